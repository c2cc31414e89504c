# The include graph between the platform's folders points down only: the real tree passes,
# and a tree with one include that points up fails, naming it.
set(INCLUDE_GRAPH sh ${CMAKE_SOURCE_DIR}/tools/include-graph.sh)
set(GRAPH_EXPECT sh ${CMAKE_SOURCE_DIR}/tests/app/expect_exit.sh)
add_test(NAME tools.include_graph_points_down
         COMMAND ${GRAPH_EXPECT} 0 "^core -> scene" ${INCLUDE_GRAPH} ${CMAKE_SOURCE_DIR}/src)
add_test(NAME tools.include_graph_names_an_edge_that_points_up
         COMMAND ${GRAPH_EXPECT} 1 "points up: platform/base/Low.h: core/Thing.h"
                 ${INCLUDE_GRAPH} ${CMAKE_CURRENT_LIST_DIR}/upward)
