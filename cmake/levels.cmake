# The shipped levels, compiled from their sources in levels/ by zandrix-level
# into build/levels/<collection>: "N.zls" becomes level file "N.bin"; a
# collection's "pack.zgs" becomes grid pack "1.bin" with its "1.sup" marker.
set(ZANDRIX_LEVELS_DIR ${PROJECT_BINARY_DIR}/levels)
file(GLOB zandrix_level_common CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/levels/common/*.zls)
set(zandrix_level_outputs)

foreach(collection IN LISTS ZANDRIX_COLLECTIONS)
  set(out_dir ${ZANDRIX_LEVELS_DIR}/${collection})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/levels/${collection}/*.zls)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    set(output ${out_dir}/${name}.bin)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND zandrix-level build ${source} ${output}
      DEPENDS zandrix-level ${source} ${zandrix_level_common}
      COMMENT "Compiling level ${collection}/${name}"
      VERBATIM)
    list(APPEND zandrix_level_outputs ${output})
  endforeach()
  set(pack ${PROJECT_SOURCE_DIR}/levels/${collection}/pack.zgs)
  if(EXISTS ${pack})
    add_custom_command(OUTPUT ${out_dir}/1.bin ${out_dir}/1.sup
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND zandrix-level pack ${pack} ${out_dir}/1.bin
      DEPENDS zandrix-level ${pack}
      COMMENT "Compiling the ${collection} pack"
      VERBATIM)
    list(APPEND zandrix_level_outputs ${out_dir}/1.bin)
  endif()
endforeach()

add_custom_target(levels ALL DEPENDS ${zandrix_level_outputs})
