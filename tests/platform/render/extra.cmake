# The PNG decoder's tests write their pictures with libpng.
target_link_libraries(modshelf_tests_platform_render PRIVATE PkgConfig::LIBPNG)
