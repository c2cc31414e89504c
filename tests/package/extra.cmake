# The Debian package as a user gets it: built by CPack from this build tree, unpacked into a
# scratch root, its dependencies checked by apt, and the validator and the guided tour run
# from the unpacked copy with the current folder at / and no --assets. Native builds only: a
# cross build's package would need the Arm architecture's dpkg-shlibdeps, and a sanitizer
# build's tour is already the tour test's.
if(NOT CMAKE_CROSSCOMPILING AND NOT MODSHELF_SANITIZE AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_test(NAME package.unpacked_package_runs_from_anywhere
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/unpacked_package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package.unpacked_package_runs_from_anywhere PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 600)
endif()
