# The catalogue generator's tests: Python unittest modules run with Debian's interpreter, which
# carries the imaging library the generator draws with (a python3 earlier on PATH may not).
set(CATALOGUE_PYTHON /usr/bin/python3)
foreach(module catalogue_test bundled_catalogue_test)
  add_test(NAME tools.${module}
           COMMAND ${CATALOGUE_PYTHON} -B -m unittest -v ${module}
           WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
endforeach()
# The dependency check of tools/install-deps.sh, against stand-ins of dpkg and apt-get.
add_test(NAME tools.install_deps_checks_the_asked_architecture
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tools/install_deps_test.sh ${CMAKE_SOURCE_DIR}/tools/install-deps.sh)

# A road test that hands the executable's own path to sh, env or WITH_XVFB runs an Arm binary
# natively in a cross build; they take the emulator-carrying wrapper MODSHELF_RUN instead.
add_test(NAME tools.road_tests_start_the_app_through_the_wrapper
         COMMAND sh -c "! grep -rn --include=extra.cmake --exclude-dir=tools 'TARGET_FILE:modshelf>' \"$1\"" check ${CMAKE_SOURCE_DIR}/tests)

# The two Arm builds need the same packages, each of its own architecture: a package added
# to one list alone breaks the other build's configure.
add_test(NAME tools.arm_package_lists_agree
         COMMAND bash -c "names() { grep -vE '^\\s*(#|$)' \"$1\" | sed -E \"s/(:|-)$2\\$/\\1ARCH/\" | sort; }
                          diff <(names \"$1\" armhf) <(names \"$2\" arm64)"
                 check ${CMAKE_SOURCE_DIR}/tools/packages-armhf.txt ${CMAKE_SOURCE_DIR}/tools/packages-arm64.txt)
