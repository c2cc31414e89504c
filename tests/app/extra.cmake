# Road tests: the real modshelf executable on the small widgets assets, and the window
# tests under a virtual X server.
set(ROAD_ASSETS ${CMAKE_CURRENT_SOURCE_DIR}/support/ui/assets)
set(ROAD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/support/ui/scripts)
set(ROAD_OUT ${CMAKE_BINARY_DIR}/road)
set(EXPECT_EXIT sh ${CMAKE_CURRENT_SOURCE_DIR}/app/expect_exit.sh)
# The executable through the wrapper that carries a cross build's emulator (tests/CMakeLists.txt).
set(MODSHELF_APP ${MODSHELF_RUN})
# The app on the widgets assets, with data, pictures and screenshots of its own per test
# (tests may run in parallel).
function(road_run out name)
  set(${out} ${MODSHELF_APP} --assets ${ROAD_ASSETS} --data ${ROAD_OUT}/${name}/data
      --pictures ${ROAD_OUT}/${name}/pictures --screenshots ${ROAD_OUT}/${name}/shots PARENT_SCOPE)
endfunction()

road_run(RUN_widgets_script_passes widgets_script_passes)
add_test(NAME road.widgets_script_passes
         COMMAND ${EXPECT_EXIT} 0 "\"Slider\" shown rect" ${RUN_widgets_script_passes} --headless --script ${ROAD_SCRIPTS}/widgets.script)
road_run(RUN_failed_expectation_exits_1 failed_expectation_exits_1)
add_test(NAME road.failed_expectation_exits_1
         COMMAND ${EXPECT_EXIT} 1 "fail.script:3: expect-text Startup/Canvas/Button/Label \"Pressed\""
                 ${RUN_failed_expectation_exits_1} --headless --script ${ROAD_SCRIPTS}/fail.script)
road_run(RUN_bad_script_stops_before_running bad_script_stops_before_running)
add_test(NAME road.bad_script_stops_before_running
         COMMAND ${EXPECT_EXIT} 2 "syntax.script:2: unknown command \"tapp\""
                 ${RUN_bad_script_stops_before_running} --headless --script ${ROAD_SCRIPTS}/syntax.script)
road_run(RUN_no_display_runs_headless no_display_runs_headless)
add_test(NAME road.no_display_runs_headless
         COMMAND env -u DISPLAY -u WAYLAND_DISPLAY ${EXPECT_EXIT} 0 "no display found"
                 ${RUN_no_display_runs_headless} --script ${ROAD_SCRIPTS}/widgets.script)
add_test(NAME road.version COMMAND ${EXPECT_EXIT} 0 "^modshelf [0-9]" ${MODSHELF_APP} --version)
add_test(NAME road.validate_good_assets
         COMMAND ${EXPECT_EXIT} 0 "is valid" ${MODSHELF_APP} validate --assets ${ROAD_ASSETS})
add_test(NAME road.validate_reports_problems
         COMMAND ${EXPECT_EXIT} 1 "nothing.png"
                 ${MODSHELF_APP} validate --assets ${CMAKE_CURRENT_SOURCE_DIR}/support/ui/broken-assets)

# A window needs a display server: these run on one of their own (WITH_XVFB).
add_test(NAME render.window_under_xvfb
         COMMAND ${WITH_XVFB} 1920x1080 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:modshelf_tests_platform_render> --gtest_filter=*Window*)
road_run(RUN_window_script_under_xvfb window_script_under_xvfb)
add_test(NAME road.window_script_under_xvfb
         COMMAND ${WITH_XVFB} 1920x1080 ${EXPECT_EXIT} 0 "\"Slider\" shown rect"
                 ${RUN_window_script_under_xvfb} --script ${ROAD_SCRIPTS}/widgets.script)
set_tests_properties(road.widgets_script_passes road.failed_expectation_exits_1 road.bad_script_stops_before_running
                     road.no_display_runs_headless
                     PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
# The X11 client libraries that SDL loads at run time and unloads at exit leave a few
# allocations the leak checker cannot attribute; the headless tests keep leak checking on
# for our own code.
set_tests_properties(render.window_under_xvfb road.window_script_under_xvfb
                     PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")

# Prefab instances through the real executable: validated, named in paths and dumps, and a
# tap on an entry that another covers fails, naming the cover.
set(PREFAB_ASSETS ${CMAKE_CURRENT_SOURCE_DIR}/app/prefab-assets)
add_test(NAME road.validate_prefab_assets
         COMMAND ${EXPECT_EXIT} 0 "is valid" ${MODSHELF_APP} validate --assets ${PREFAB_ASSETS})
add_test(NAME road.validate_reports_prefab_overrides
         COMMAND ${EXPECT_EXIT} 1 "instance \"second\" of prefab .*Card.prefab.json, field \"overrides.label.Text.txt\": unknown field"
                 ${MODSHELF_APP} validate --assets ${CMAKE_CURRENT_SOURCE_DIR}/app/prefab-broken-assets)
set(ROAD_ASSETS_SAVED ${ROAD_ASSETS})
set(ROAD_ASSETS ${PREFAB_ASSETS})
road_run(RUN_prefab_instances_script prefab_instances_script)
set(ROAD_ASSETS ${ROAD_ASSETS_SAVED})
add_test(NAME road.prefab_instances_script
         COMMAND ${EXPECT_EXIT} 1
                 "\"Startup/Canvas/Second\" is covered at (800.0, 280.0): the click would go to \"Startup/Canvas/Cover\""
                 ${RUN_prefab_instances_script} --headless --script ${PREFAB_ASSETS}/instances.script)
set_tests_properties(road.prefab_instances_script PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
# Under emulation Mesa's JIT rasteriser draws no textures; its plain software one does.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set_property(TEST render.window_under_xvfb road.window_script_under_xvfb APPEND PROPERTY ENVIRONMENT
               "GALLIUM_DRIVER=softpipe")
endif()

# --window-size: the headless frame, and so every screenshot, takes the size asked for (the
# PNG header's width and height, 1024 = 0x400 and 768 = 0x300); a size that is no size
# stops before anything runs, naming what was given.
road_run(RUN_window_size_sets_the_screenshot_size window_size_sets_the_screenshot_size)
add_test(NAME road.window_size_sets_the_screenshot_size
         COMMAND sh -c "shot=\"$1/widgets.png\"; shift; rm -f \"$shot\" && \"$@\" && test \"$(od -An -tx1 -j16 -N8 \"$shot\" | tr -d ' \\n')\" = 0000040000000300"
                 window_size ${ROAD_OUT}/window_size_sets_the_screenshot_size/shots
                 ${RUN_window_size_sets_the_screenshot_size} --headless --window-size 1024x768
                 --script ${ROAD_SCRIPTS}/widgets.script)
add_test(NAME road.window_size_refuses_a_bad_size
         COMMAND ${EXPECT_EXIT} 105 "window size \"1024by768\" is not WIDTHxHEIGHT"
                 ${MODSHELF_APP} --headless --window-size 1024by768)
set_tests_properties(road.window_size_sets_the_screenshot_size road.window_size_refuses_a_bad_size
                     PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")

# Each failure that follows a user's action, caused for real, must end in a notice in the
# user's language, and the app must go on working after it.
set(NOTICES ${CMAKE_CURRENT_SOURCE_DIR}/app/notices)
function(notice_road name case lang)
  list(TRANSFORM ARGN PREPEND ${NOTICES}/)
  add_test(NAME road.notice.${name}
           COMMAND sh ${NOTICES}/run.sh ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/road/notice-${name}
                   ${case} ${lang} ${ARGN})
  set_tests_properties(road.notice.${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" SKIP_RETURN_CODE 77)
endfunction()
notice_road(install_without_space no-space en to_launch.script unlock.script install_no_space.script)
notice_road(install_into_read_only_data read-only-data ru to_launch.script unlock.script install_read_only.script)
notice_road(open_with_no_program opener-127 en to_launch.script unlock.script launch_no_app.script)
notice_road(open_with_no_tool opener-3 en to_launch.script unlock.script launch_no_app.script)
notice_road(store_page_not_opened opener-3 ru to_launch.script rate_store_fails.script)
notice_road(no_rewarded_advert none en to_launch.script no_rewarded.script)
notice_road(skin_not_saved pictures-under-file en skin_save_fails.script)

# --lang: an unknown code falls back to English with a warning naming the six; "pt" is pt-BR;
# --help lists them.
foreach(lang xx pt)
  set(script ${CMAKE_CURRENT_SOURCE_DIR}/app/language/$<IF:$<STREQUAL:${lang},xx>,unknown,portuguese>.script)
  add_test(NAME road.language_${lang}
           COMMAND ${MODSHELF_APP} --assets ${CMAKE_SOURCE_DIR}/assets --lang ${lang} --headless
                   --data ${ROAD_OUT}/language-${lang}/data --pictures ${ROAD_OUT}/language-${lang}/pictures
                   --script ${script})
  set_tests_properties(road.language_${lang} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endforeach()
add_test(NAME road.help_lists_the_languages
         COMMAND ${EXPECT_EXIT} 0 "en, de, fr, es, pt-BR or ru" ${MODSHELF_APP} --help)

# SIGTERM and SIGINT end a process whose threads are all blocked or writing, and the app in
# a long script; watchdogs, never timings. The probe runs through the emulator when cross-built.
add_executable(ending_signals_probe ${CMAKE_CURRENT_SOURCE_DIR}/app/EndingSignalsProbe.cpp)
target_link_libraries(ending_signals_probe PRIVATE modshelf_app)
modshelf_warnings(ending_signals_probe)
set(ENDING_SIGNALS_PROBE ${CMAKE_BINARY_DIR}/ending-signals-probe)
file(GENERATE OUTPUT ${ENDING_SIGNALS_PROBE}
     CONTENT "#!/bin/sh\nexec ${CMAKE_CROSSCOMPILING_EMULATOR} \"$<TARGET_FILE:ending_signals_probe>\" \"$@\"\n"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
add_test(NAME app.ending_signals
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/app/ending_signals.sh ${ENDING_SIGNALS_PROBE} ${MODSHELF_APP}
                 ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/ending_signals)

# Hostile copies of the bundled catalogue, made at run time, through `validate` and the app
# along both roads, each under a watchdog (longer under emulation). Without the sanitizers,
# whose reservations are far larger, an address-space cap stops a runaway allocation.
set(HOSTILE_CATALOGUE_ENV "HOSTILE_WATCHDOG=30" "HOSTILE_ADDRESS_SPACE_MB=4096" "SDL_AUDIODRIVER=dummy")
if(CMAKE_CROSSCOMPILING)
  set(HOSTILE_CATALOGUE_ENV "HOSTILE_WATCHDOG=300" "HOSTILE_ADDRESS_SPACE_MB=0" "SDL_AUDIODRIVER=dummy")
elseif(MODSHELF_SANITIZE OR CMAKE_CXX_FLAGS MATCHES "sanitize")
  set(HOSTILE_CATALOGUE_ENV "HOSTILE_WATCHDOG=120" "HOSTILE_ADDRESS_SPACE_MB=0" "SDL_AUDIODRIVER=dummy")
endif()
add_test(NAME hostile.catalogue
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/app/hostile/hostile_catalogue.py ${MODSHELF_APP}
                 ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/hostile_catalogue)
set_tests_properties(hostile.catalogue PROPERTIES ENVIRONMENT "${HOSTILE_CATALOGUE_ENV}" TIMEOUT 1800)
# A quiet console: warnings and errors only, unless --verbose; the log file keeps every line.
add_test(NAME road.console_is_quiet_unless_verbose
         COMMAND sh -c "set -e; rm -rf \"$1\"; \"$2\" --assets \"$3\" --headless --data \"$1/quiet\" --pictures \"$1/p\" --script \"$4\" >\"$1.quiet\" 2>&1; ! grep -q 'SDK initialized' \"$1.quiet\"; grep -q 'SDK initialized' \"$1/quiet/modshelf.log\"; \"$2\" --assets \"$3\" --headless --verbose --data \"$1/verbose\" --pictures \"$1/p\" --script \"$4\" 2>&1 | grep -q 'SDK initialized'"
                 quiet ${ROAD_OUT}/console ${MODSHELF_APP} ${CMAKE_SOURCE_DIR}/assets ${CMAKE_CURRENT_SOURCE_DIR}/app/console.script)
set_tests_properties(road.console_is_quiet_unless_verbose PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")

# The keyboard's focus through the real executable; the store page goes to an opener that
# only succeeds.
add_test(NAME road.keyboard_focus
         COMMAND ${MODSHELF_APP} --assets ${CMAKE_SOURCE_DIR}/assets --headless --data ${ROAD_OUT}/keyboard/data
                 --pictures ${ROAD_OUT}/keyboard/pictures --screenshots ${ROAD_OUT}/keyboard/shots
                 --ads ${CMAKE_SOURCE_DIR}/tests/mods/road/ads.json --opener true
                 --script ${CMAKE_CURRENT_SOURCE_DIR}/app/keyboard.script)
set_tests_properties(road.keyboard_focus PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
