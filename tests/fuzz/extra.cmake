# Every file of each fuzzer's corpus (crashes once found included) replayed through its
# harness by a plain program, on every build: a mended fault stays mended.
set(FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
include(${FUZZ_DIR}/Harnesses.cmake)
foreach(name ${MODSHELF_FUZZ_HARNESSES})
  add_executable(fuzz_replay_${name} ${FUZZ_DIR}/${name}_fuzz.cpp ${FUZZ_DIR}/ReplayMain.cpp)
  target_include_directories(fuzz_replay_${name} PRIVATE ${FUZZ_DIR})
  modshelf_fuzz_links(fuzz_replay_${name} ${name})
  modshelf_warnings(fuzz_replay_${name})
  add_test(NAME fuzz.replay.${name} COMMAND fuzz_replay_${name} ${FUZZ_DIR}/corpus/${name})
endforeach()
target_compile_definitions(fuzz_replay_activation PRIVATE MODSHELF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_tests_properties(fuzz.replay.activation PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")

# Hostile input through the real executable: devices and pipes given as files, values a
# double cannot hold, nesting that once overflowed the stack, and what a killed write left.
set(HOSTILE_OUT ${CMAKE_BINARY_DIR}/hostile)
set(HOSTILE_ASSETS ${CMAKE_CURRENT_SOURCE_DIR}/support/ui/assets)
set(HOSTILE_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/support/ui/scripts/widgets.script)
set(HOSTILE_EXIT sh ${CMAKE_CURRENT_SOURCE_DIR}/app/expect_exit.sh)
function(hostile_run out name)
  set(${out} ${MODSHELF_RUN} --assets ${HOSTILE_ASSETS} --data ${HOSTILE_OUT}/${name}/data
      --pictures ${HOSTILE_OUT}/${name}/pictures --headless PARENT_SCOPE)
endfunction()
hostile_run(RUN_ads_dev_zero ads_dev_zero)
add_test(NAME hostile.ads_dev_zero
         COMMAND ${HOSTILE_EXIT} 1 "/dev/zero: the ads settings file not a regular file"
                 ${RUN_ads_dev_zero} --ads /dev/zero --script ${HOSTILE_SCRIPT})
hostile_run(RUN_script_dev_zero script_dev_zero)
add_test(NAME hostile.script_dev_zero
         COMMAND ${HOSTILE_EXIT} 2 "the script /dev/zero: not a regular file" ${RUN_script_dev_zero} --script /dev/zero)
foreach(case number_overflow deep_nesting)
  hostile_run(RUN_ads_${case} ads_${case})
endforeach()
add_test(NAME hostile.ads_number_overflow
         COMMAND ${HOSTILE_EXIT} 1 "number-overflow.json: key \"initDelaySeconds\": the number 1e400 is too large"
                 ${RUN_ads_number_overflow} --ads ${CMAKE_SOURCE_DIR}/fuzz/corpus/network_settings/number-overflow.json
                 --script ${HOSTILE_SCRIPT})
add_test(NAME hostile.ads_deep_nesting
         COMMAND ${HOSTILE_EXIT} 1 "deep-nesting.json: nesting deeper than 64 levels"
                 ${RUN_ads_deep_nesting} --ads ${CMAKE_SOURCE_DIR}/fuzz/corpus/network_settings/deep-nesting.json
                 --script ${HOSTILE_SCRIPT})
add_test(NAME hostile.stale_temporaries_removed_at_start
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/stale_temporaries.sh ${MODSHELF_RUN} ${HOSTILE_ASSETS}
                 ${HOSTILE_SCRIPT} ${HOSTILE_OUT}/stale_temporaries)

# Objects of hundreds of thousands of members: a quadratic check of repeated members took
# many minutes here; read in linear time it takes a second or two.
add_executable(large_object_scene ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/large_object.cpp)
target_link_libraries(large_object_scene PRIVATE modshelf_app)
modshelf_warnings(large_object_scene)
add_test(NAME hostile.large_objects_read_in_linear_time COMMAND large_object_scene)
# Generous, and more so under emulation, yet far below what the quadratic check took.
if(CMAKE_CROSSCOMPILING)
  set_tests_properties(hostile.large_objects_read_in_linear_time PROPERTIES TIMEOUT 600)
else()
  set_tests_properties(hostile.large_objects_read_in_linear_time PROPERTIES TIMEOUT 120)
endif()
