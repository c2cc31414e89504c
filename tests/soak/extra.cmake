# The soak: a seeded random walk over the real app and the bundled catalogue, one run per
# language and theme (a switch of either is a restart), 2,500 actions each. `make soak`
# runs longer walks at full window size.
set(SOAK_RUNS en:dark:1 de:light:2 ru:dark:3 pt-BR:light:4)
foreach(run ${SOAK_RUNS})
  string(REPLACE ":" ";" parts ${run})
  list(GET parts 0 lang)
  list(GET parts 1 theme)
  list(GET parts 2 seed)
  add_test(NAME soak.${lang}_${theme}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/soak/run.sh ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/soak/${lang}_${theme} ${lang} ${theme} ${seed} 5 500)
endforeach()
