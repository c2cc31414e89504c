# Road tests of the bundled catalogue: the guided tour (start-up, the banner, two scene
# switches, the second with an interstitial) through the real executable, and the scene check.
set(TOUR_OUT ${CMAKE_BINARY_DIR}/road/tour)
add_test(NAME road.tour_of_the_bundled_catalogue
         COMMAND $<TARGET_FILE:modshelf> --assets ${CMAKE_SOURCE_DIR}/assets --headless
                 --data ${TOUR_OUT}/data --pictures ${TOUR_OUT}/pictures --screenshots ${TOUR_OUT}/shots
                 --script ${CMAKE_SOURCE_DIR}/assets/scripts/tour.script)
add_test(NAME road.bundled_scenes_are_valid COMMAND $<TARGET_FILE:modshelf> validate --assets ${CMAKE_SOURCE_DIR}/assets)
