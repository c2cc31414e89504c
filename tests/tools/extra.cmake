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
