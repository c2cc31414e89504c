# The content opener through the real executable: a file handed to it, then a clean exit
# (the class handles it keeps are released while the engine that made them still runs).
add_test(NAME road.content.open_file_then_exit
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/content/road/run.sh ${MODSHELF_RUN}
                 ${CMAKE_BINARY_DIR}/road/content-open-file ${CMAKE_CURRENT_SOURCE_DIR}/content/road/open_file.script)
set_tests_properties(road.content.open_file_then_exit PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")

# The served catalogue against Debian's nginx on a free loopback port: the road from an empty
# cache, a new version without a restart, offline from the cache, 304, and every refusal.
add_test(NAME road.content.served_catalogue
         COMMAND /usr/bin/python3 -B -m unittest -v served_catalogue_test
         WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/content/served)
set_tests_properties(road.content.served_catalogue PROPERTIES ENVIRONMENT "MODSHELF=${MODSHELF_RUN};SDL_AUDIODRIVER=dummy")

# Installs streamed from the served catalogue: resumed with a Range request after nginx's
# worker is killed mid-file, refused when the add-on differs, cancelled with nothing left.
add_test(NAME road.content.served_install
         COMMAND /usr/bin/python3 -B -m unittest -v served_install_test
         WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/content/served)
set_tests_properties(road.content.served_install PROPERTIES ENVIRONMENT "MODSHELF=${MODSHELF_RUN};SDL_AUDIODRIVER=dummy")

# Search as one types in German and Russian (case, accents, the sharp s), a category and a
# sort remembered across a restart in the data folder's settings file, a broken one ignored.
add_test(NAME road.content.search_category_and_sort
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/content/search/run.sh ${MODSHELF_RUN} ${CMAKE_BINARY_DIR}/road/content-search)
set_tests_properties(road.content.search_category_and_sort PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")

# Pictures of the served catalogue fetched when shown: kept in the disk cache and shown from
# it offline, a damaged one left as a placeholder, a server gone told once.
add_test(NAME road.content.served_pictures
         COMMAND /usr/bin/python3 -B -m unittest -v served_pictures_test
         WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/content/served)
set_tests_properties(road.content.served_pictures PROPERTIES ENVIRONMENT "MODSHELF=${MODSHELF_RUN};SDL_AUDIODRIVER=dummy")
