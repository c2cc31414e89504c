# The libFuzzer harnesses and the library each exercises (with what that library links; the
# app's library where none is named). The fuzz preset builds them with the fuzzer; every
# build replays their corpora (tests/fuzz).
set(MODSHELF_FUZZ_HARNESSES network_settings string_table script scene prefab activation theme catalogue_document)
set(MODSHELF_FUZZ_LINKS_network_settings modshelf_platform_adsdk)
set(MODSHELF_FUZZ_LINKS_string_table modshelf_platform_services)
set(MODSHELF_FUZZ_LINKS_theme modshelf_ui)
set(MODSHELF_FUZZ_LINKS_catalogue_document modshelf_content)
function(modshelf_fuzz_links target name)
  if(DEFINED MODSHELF_FUZZ_LINKS_${name})
    target_link_libraries(${target} PRIVATE ${MODSHELF_FUZZ_LINKS_${name}})
  else()
    target_link_libraries(${target} PRIVATE modshelf_app)
  endif()
endfunction()
