# The include graph between the folders of src points down only: the real tree passes, and a
# tree with includes that point up (within the platform, and from it into the app's folders)
# or climb out of their folder fails, naming each.
set(INCLUDE_GRAPH sh ${CMAKE_SOURCE_DIR}/tools/include-graph.sh)
set(GRAPH_EXPECT sh ${CMAKE_SOURCE_DIR}/tests/app/expect_exit.sh)
add_test(NAME tools.include_graph_points_down
         COMMAND ${GRAPH_EXPECT} 0 "^platform/core -> platform/scene" ${INCLUDE_GRAPH} ${CMAKE_SOURCE_DIR}/src)
foreach(offence "points up: platform/base/Low.h: platform/core/Thing.h" "points up: platform/base/Low.h: mods/ModData.h"
                "climbs out of its folder: platform/base/Low.h: ../core/Thing.h")
  string(REGEX REPLACE "[^A-Za-z]+" "_" name "${offence}")
  add_test(NAME tools.include_graph_names_${name}
           COMMAND ${GRAPH_EXPECT} 1 "${offence}" ${INCLUDE_GRAPH} ${CMAKE_CURRENT_LIST_DIR}/upward)
endforeach()
