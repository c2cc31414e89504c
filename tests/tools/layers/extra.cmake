# The compiler refuses an include that points up or sideways: each probe is one source that
# includes one header from one folder's library, built only by this test. The probes that
# point up must fail for want of the header; those that point down must build, so a probe
# fails for no other reason.
set(LAYER_PROBES
    # library          header                           builds
    platform_base      platform/core/Engine.h           no
    platform_base      mods/ModData.h                   no
    platform_scene     platform/core/Component.h        no
    platform_render    platform/services/File.h         no
    ui                 mods/Mod.h                       no
    mods               skins/Skin.h                     no
    platform_core      platform/scene/ComponentRegistry.h yes
    mods               shell/SceneUtils.h               yes
    app                platform/render/Display.h        yes)
set(probe_args)
list(LENGTH LAYER_PROBES probe_items)
math(EXPR probe_last "${probe_items} - 1")
foreach(i RANGE 0 ${probe_last} 3)
  math(EXPR h "${i} + 1")
  math(EXPR b "${i} + 2")
  list(GET LAYER_PROBES ${i} library)
  list(GET LAYER_PROBES ${h} header)
  list(GET LAYER_PROBES ${b} builds)
  string(REGEX REPLACE "[/.]" "_" stem "${library}_${header}")
  set(probe modshelf_layer_probe_${stem})
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/layer-probes/${stem}.cpp CONTENT "#include \"${header}\"\n")
  add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_BINARY_DIR}/layer-probes/${stem}.cpp)
  target_link_libraries(${probe} PRIVATE modshelf_${library})
  list(APPEND probe_args ${probe} ${header} ${builds})
endforeach()
add_test(NAME tools.layers_refuse_an_include_that_points_up
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/probe.sh ${CMAKE_BINARY_DIR} ${probe_args})
