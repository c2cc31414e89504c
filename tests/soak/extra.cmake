# The soak: a seeded random walk over the real app and the bundled catalogue, one run per
# language and theme (a switch of either is a restart), 2,500 actions each. `make soak`
# runs longer walks at full window size.
set(SOAK_RUNS en:dark:1 de:light:2 ru:dark:3 pt-BR:light:4)
# Under emulation a shorter walk of each, as it runs many times slower there.
# The emulator's code cache counts as the process's memory there, so it is allowed more.
# The figures move with the screen a lap ends on (its pictures' textures, about 20 MB for a
# mod's screenshots), so the check compares the floors of the later and earlier laps.
if(CMAKE_CROSSCOMPILING)
  set(SOAK_LAPS 3)
  set(SOAK_ACTIONS 200)
  set(SOAK_MEMORY_MB 32)
else()
  set(SOAK_MEMORY_MB 24)
  set(SOAK_LAPS 5)
  set(SOAK_ACTIONS 500)
endif()
foreach(run ${SOAK_RUNS})
  string(REPLACE ":" ";" parts ${run})
  list(GET parts 0 lang)
  list(GET parts 1 theme)
  list(GET parts 2 seed)
  add_test(NAME soak.${lang}_${theme}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/soak/run.sh ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/soak/${lang}_${theme} ${lang} ${theme} ${seed} ${SOAK_LAPS} ${SOAK_ACTIONS})
  set_tests_properties(soak.${lang}_${theme} PROPERTIES ENVIRONMENT "SOAK_MEMORY_MB=${SOAK_MEMORY_MB}")
endforeach()
