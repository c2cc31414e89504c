# Road tests of the tagged mod and skin scenes: each renders through the real executable,
# coloured by a theme and labelled in a language, with no error in its log. Dark with
# English and light with German between them cover both themes and both tables.
foreach(variant "dark;en" "light;de")
  list(GET variant 0 theme)
  list(GET variant 1 lang)
  add_test(NAME road.tagged_scenes_in_the_${theme}_theme_${lang}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/shots.sh ${MODSHELF_RUN} ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/road/tagged-${theme}-${lang} ${theme} ${lang})
endforeach()
