# The content opener through the real executable: a file handed to it, then a clean exit
# (the class handles it keeps are released while the engine that made them still runs).
add_test(NAME road.content.open_file_then_exit
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/content/road/run.sh ${MODSHELF_RUN}
                 ${CMAKE_BINARY_DIR}/road/content-open-file ${CMAKE_CURRENT_SOURCE_DIR}/content/road/open_file.script)
set_tests_properties(road.content.open_file_then_exit PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
