# Road tests of the bundled catalogue: the guided tour (start-up, the banner, two scene
# switches, the second with an interstitial) through the real executable, and the catalogue check.
set(TOUR_OUT ${CMAKE_BINARY_DIR}/road/tour)
# Named directly, CMake puts a cross build's emulator in front of the program itself.
add_test(NAME road.tour_of_the_bundled_catalogue
         COMMAND modshelf --assets ${CMAKE_SOURCE_DIR}/assets --headless
                 --data ${TOUR_OUT}/data --pictures ${TOUR_OUT}/pictures --screenshots ${TOUR_OUT}/shots
                 --opener true --script ${CMAKE_SOURCE_DIR}/assets/scripts/tour.script)
# Screenshots of an earlier run never stand in for this one's.
add_test(NAME road.tour_starts_clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${TOUR_OUT})
set_tests_properties(road.tour_starts_clean PROPERTIES FIXTURES_SETUP tour_clean)
set_tests_properties(road.tour_of_the_bundled_catalogue PROPERTIES FIXTURES_REQUIRED tour_clean)
# The catalogue check: every scene and prefab, and every record's texts, screenshots, mod
# file and skin texture.
add_test(NAME road.bundled_scenes_are_valid
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/app/expect_exit.sh 0 "every scene and the catalogue under .* is valid"
                 ${MODSHELF_RUN} validate --assets ${CMAKE_SOURCE_DIR}/assets)

# In a cross build the tour runs under emulation, and its screenshots must match those of
# the native debug build's tour (`make test-armhf` runs that first).
if(CMAKE_CROSSCOMPILING)
  set(MODSHELF_NATIVE_TOUR_SHOTS ${CMAKE_SOURCE_DIR}/build/debug/road/tour/shots
      CACHE PATH "The native tour's screenshots that the emulated tour is compared with")
  add_executable(modshelf_compare_shots ${CMAKE_CURRENT_SOURCE_DIR}/shell/compare_shots.cpp)
  target_link_libraries(modshelf_compare_shots PRIVATE modshelf_platform)
  modshelf_warnings(modshelf_compare_shots)
  set_tests_properties(road.tour_of_the_bundled_catalogue PROPERTIES FIXTURES_SETUP emulated_tour)
  add_test(NAME road.emulated_tour_matches_the_native_screenshots
           COMMAND modshelf_compare_shots ${MODSHELF_NATIVE_TOUR_SHOTS} ${TOUR_OUT}/shots)
  set_tests_properties(road.emulated_tour_matches_the_native_screenshots PROPERTIES FIXTURES_REQUIRED emulated_tour)
endif()

# Screens of every shape: the tour at portrait, tall and wide landscape and tablet sizes,
# every shown button of each screen on it and reachable, no label smaller than on the 16:9
# screen of the same short side; and the phone turned while the app runs.
set(SHAPES_OUT ${CMAKE_BINARY_DIR}/road/shapes)
add_test(NAME road.every_screen_fits_every_shape
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/shell/shapes.sh ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR}/assets ${SHAPES_OUT})
add_test(NAME road.turning_the_phone_lays_out_again
         COMMAND ${MODSHELF_RUN} --assets ${CMAKE_SOURCE_DIR}/assets --headless --data ${SHAPES_OUT}-turn/data
                 --pictures ${SHAPES_OUT}-turn/pictures --opener true
                 --script ${CMAKE_CURRENT_SOURCE_DIR}/shell/scripts/turn.script)
add_test(NAME road.turning_starts_clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${SHAPES_OUT}-turn)
set_tests_properties(road.turning_starts_clean PROPERTIES FIXTURES_SETUP turning_clean)
set_tests_properties(road.turning_the_phone_lays_out_again PROPERTIES FIXTURES_REQUIRED turning_clean)
set_tests_properties(road.every_screen_fits_every_shape road.turning_the_phone_lays_out_again
                     PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 900)
