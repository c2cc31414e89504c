# The dependency check of tools/install-deps.sh, against stand-ins of dpkg and apt-get.
add_test(NAME tools.install_deps_checks_the_asked_architecture
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tools/install_deps_test.sh ${CMAKE_SOURCE_DIR}/tools/install-deps.sh)
