# Road tests of the colour schemes and the back key through the real executable.
set(UI_OUT ${CMAKE_BINARY_DIR}/road/ui)
set(UI_EXPECT_EXIT sh ${CMAKE_CURRENT_SOURCE_DIR}/app/expect_exit.sh)
foreach(theme dark light)
  add_test(NAME road.startup_in_the_${theme}_theme
           COMMAND ${MODSHELF_RUN} --assets ${CMAKE_SOURCE_DIR}/assets --headless --theme ${theme}
                   --data ${UI_OUT}/${theme}/data --pictures ${UI_OUT}/${theme}/pictures
                   --screenshots ${UI_OUT}/${theme}/shots --script ${CMAKE_CURRENT_SOURCE_DIR}/ui/scripts/startup.script)
endforeach()
add_test(NAME road.unknown_theme_is_a_clear_error
         COMMAND ${UI_EXPECT_EXIT} 1 "unknown theme \"pink\": .*themes/pink.json does not exist"
                 ${MODSHELF_RUN} --assets ${CMAKE_SOURCE_DIR}/assets --headless --theme pink
                 --data ${UI_OUT}/pink/data --script ${CMAKE_CURRENT_SOURCE_DIR}/ui/scripts/startup.script)
add_test(NAME road.german_labels
         COMMAND ${UI_EXPECT_EXIT} 0 "Mods und Skins"
                 ${MODSHELF_RUN} --assets ${CMAKE_SOURCE_DIR}/assets --headless --lang de
                 --data ${UI_OUT}/de/data --script ${CMAKE_CURRENT_SOURCE_DIR}/ui/scripts/dump.script)
set_tests_properties(road.startup_in_the_dark_theme road.startup_in_the_light_theme road.unknown_theme_is_a_clear_error
                     road.german_labels PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")

# tests/ui/window is the one test program that sees SDL: it pushes key events.
target_link_libraries(modshelf_tests_ui_window PRIVATE PkgConfig::SDL2)

# A window taller than its display: a 1280x800 virtual screen for a 720x1280 window.
add_test(NAME ui.window_shape_under_xvfb
         COMMAND ${WITH_XVFB} 1280x800 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:modshelf_tests_ui_window> --gtest_filter=*Window_*)
set_tests_properties(ui.window_shape_under_xvfb PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
