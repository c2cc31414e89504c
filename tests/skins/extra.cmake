# Road test of one skin through the real executable on the bundled catalogue: start-up lands
# on the skins catalogue, a drag scrolls it, a tap opens the prompt, a rewarded advert
# watched to the end saves the texture into the gallery, and the entry's label shows for 5
# seconds. The saved picture must be the streaming texture byte for byte. Pictures of an
# earlier run are removed first, so the script's "no file yet" check means something.
set(SKIN_ROAD_OUT ${CMAKE_BINARY_DIR}/road/skin_road)
add_test(NAME road.skin_unlocked_and_saved_to_the_gallery
         COMMAND sh -c "rm -rf \"$1/pictures\" && \"$2\" --assets \"$3\" --headless --lang en --data \"$1/data\" --pictures \"$1/pictures\" --screenshots \"$1/shots\" --script \"$4\" && cmp \"$1/pictures/Skins Minecraft/detective.png\" \"$3/streaming/skins/detective.png\""
                 skin_road ${SKIN_ROAD_OUT} ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR}/assets
                 ${CMAKE_CURRENT_LIST_DIR}/skin_road.script)
set_tests_properties(road.skin_unlocked_and_saved_to_the_gallery PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
