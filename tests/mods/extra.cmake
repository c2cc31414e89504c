# Road tests of the mod windows: the real executable on the bundled assets, reached from a
# launcher scene; the rate button must hand the store URL to the opener.
set(MODS_ROAD ${CMAKE_CURRENT_SOURCE_DIR}/mods/road)
add_test(NAME road.mods.game_launch_and_unlock_prompt
         COMMAND sh ${MODS_ROAD}/run.sh ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/road/mods-game-launch
                 ${MODS_ROAD}/game_launch_and_prompt.script)
add_test(NAME road.mods.launch_window_and_rate_prompt
         COMMAND sh ${MODS_ROAD}/run.sh ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/road/mods-launch
                 ${MODS_ROAD}/mod_launch.script "market://details?id=${MODSHELF_PACKAGE_ID}")

# The road of one mod on the bundled catalogue, from the mods catalogue to the game: the
# installed file must be the streaming asset and the opener must get its data path.
set(MODS_CATALOGUE sh ${MODS_ROAD}/catalogue.sh ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR})
add_test(NAME road.mods.from_the_catalogue_to_the_game
         COMMAND ${MODS_CATALOGUE} ${CMAKE_BINARY_DIR}/road/mods-road ${MODS_ROAD}/mod_road.script en lumberjack.mcaddon)
# Every second tracker call asks for an interstitial, counted across the road's windows and
# the scene-switch button from start-up.
add_test(NAME road.mods.advert_rhythm_of_the_road
         COMMAND ${MODS_CATALOGUE} ${CMAKE_BINARY_DIR}/road/mods-rhythm ${MODS_ROAD}/advert_rhythm.script en)
add_test(NAME road.mods.catalogue_in_german
         COMMAND ${MODS_CATALOGUE} ${CMAKE_BINARY_DIR}/road/mods-de ${MODS_ROAD}/catalogue_de.script de)
set_tests_properties(road.mods.from_the_catalogue_to_the_game road.mods.advert_rhythm_of_the_road
                     road.mods.catalogue_in_german PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")

# The installed state: badges for an installed and an earlier version, My mods opening,
# removing after a confirmation, and a removal that fails.
add_test(NAME road.mods.my_mods_and_badges
         COMMAND sh ${MODS_ROAD}/my_mods.sh ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/road/my-mods
                 ${MODS_ROAD}/my_mods.script)
add_test(NAME road.mods.my_mods_empty_in_german
         COMMAND ${MODS_CATALOGUE} ${CMAKE_BINARY_DIR}/road/my-mods-empty ${MODS_ROAD}/my_mods_empty.script de)
set_tests_properties(road.mods.my_mods_and_badges road.mods.my_mods_empty_in_german
                     PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
