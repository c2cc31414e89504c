# Road tests of the bundled catalogue: the guided tour (start-up, the banner, two scene
# switches, the second with an interstitial) through the real executable, and the catalogue check.
set(TOUR_OUT ${CMAKE_BINARY_DIR}/road/tour)
add_test(NAME road.tour_of_the_bundled_catalogue
         COMMAND $<TARGET_FILE:modshelf> --assets ${CMAKE_SOURCE_DIR}/assets --headless
                 --data ${TOUR_OUT}/data --pictures ${TOUR_OUT}/pictures --screenshots ${TOUR_OUT}/shots
                 --script ${CMAKE_SOURCE_DIR}/assets/scripts/tour.script)
# The catalogue check: every scene and prefab, and every record's texts, screenshots, mod
# file and skin texture.
add_test(NAME road.bundled_scenes_are_valid
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/app/expect_exit.sh 0 "every scene and the catalogue under .* is valid"
                 $<TARGET_FILE:modshelf> validate --assets ${CMAKE_SOURCE_DIR}/assets)
