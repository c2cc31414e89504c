# TextMeasure_test drives the text renderer on an SDL software renderer of its own.
target_link_libraries(modshelf_tests_platform_render PRIVATE PkgConfig::SDL2)
