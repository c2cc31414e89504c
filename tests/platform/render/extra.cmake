# TextMeasure_test and CoverageBlend_test drive SDL's software renderer themselves; the PNG
# decoder's tests write their pictures with libpng.
target_link_libraries(modshelf_tests_platform_render PRIVATE PkgConfig::SDL2 PkgConfig::LIBPNG PkgConfig::TURBOJPEG)
