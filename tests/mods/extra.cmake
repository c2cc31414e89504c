# Road tests of the mod windows: the real executable on the bundled assets, reached from a
# launcher scene; the rate button must hand the store URL to the opener.
set(MODS_ROAD ${CMAKE_CURRENT_SOURCE_DIR}/mods/road)
add_test(NAME road.mods.game_launch_and_unlock_prompt
         COMMAND sh ${MODS_ROAD}/run.sh ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/road/mods-game-launch
                 ${MODS_ROAD}/game_launch_and_prompt.script)
add_test(NAME road.mods.launch_window_and_rate_prompt
         COMMAND sh ${MODS_ROAD}/run.sh ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/road/mods-launch
                 ${MODS_ROAD}/mod_launch.script "market://details?id=${MODSHELF_PACKAGE_ID}")
