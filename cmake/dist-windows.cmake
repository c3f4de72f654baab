# The Windows distribution: build-windows/dist-windows holds start.exe and the
# three collection folders, each with its own zandrix.exe and its levels, as
# the launcher expects them ("lands\zandrix.exe" started in "lands"); and
# zandrix-windows.zip holds the same tree under one folder.
set(ZANDRIX_DIST_DIR ${PROJECT_BINARY_DIR}/dist-windows)

# The shipped programs: each with its resource section, and stripped in a
# release build (a player needs no debugging information).
include(${CMAKE_CURRENT_LIST_DIR}/windows-resources.cmake)
zandrix_windows_resources(zandrix "Zandrix")
zandrix_windows_resources(start "Zandrix launcher")
zandrix_windows_resources(zandrix-headless "Zandrix on the virtual clock")
zandrix_windows_resources(zandrix-level "Zandrix level tool")
foreach(program zandrix start zandrix-headless zandrix-level)
  target_link_options(${program} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endforeach()
set(zandrix_zip ${PROJECT_BINARY_DIR}/zandrix-${PROJECT_VERSION}-windows.zip)
include(${CMAKE_CURRENT_LIST_DIR}/dist-tree.cmake)

zandrix_copy_tree_command(zandrix_copy_tree ${ZANDRIX_DIST_DIR})
add_custom_target(dist ALL
  COMMAND ${zandrix_copy_tree}
  COMMENT "Updating the distribution in ${ZANDRIX_DIST_DIR}"
  VERBATIM)
add_dependencies(dist start zandrix levels)
# The winning replays F3 shows lie beside the levels and travel with them.
if(TARGET replays)
  add_dependencies(dist replays)
  add_dependencies(dist catalogues)
endif()

set(zandrix_readme ${PROJECT_BINARY_DIR}/README.txt)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/README.txt.in ${zandrix_readme} @ONLY)
file(READ ${zandrix_readme} zandrix_readme_text)
string(REPLACE "\n" "\r\n" zandrix_readme_text "${zandrix_readme_text}")
file(WRITE ${zandrix_readme} "${zandrix_readme_text}")

# The zip is made from a fresh copy of the programs and levels, never from
# the tree a player may have played in (its save slots stay out).
set(zandrix_zip_root ${PROJECT_BINARY_DIR}/zip-windows/Zandrix)
zandrix_copy_tree_command(zandrix_copy_zip_tree ${zandrix_zip_root})
add_custom_target(dist_zip ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/zip-windows
  COMMAND ${zandrix_copy_zip_tree}
  COMMAND ${CMAKE_COMMAND} -E copy ${zandrix_readme} ${zandrix_zip_root}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${zandrix_zip_root}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/zip-windows
    ${CMAKE_COMMAND} -E tar cf ${zandrix_zip} --format=zip Zandrix
  COMMENT "Packing ${zandrix_zip}"
  VERBATIM)
add_dependencies(dist_zip start zandrix levels)
if(TARGET replays)
  add_dependencies(dist_zip replays)
  add_dependencies(dist_zip catalogues)
endif()

# The installer, with Debian's nsis: the programs once, the levels, a Start
# menu entry, an optional desktop shortcut and an uninstaller.
find_program(ZANDRIX_MAKENSIS makensis)
set(ZANDRIX_INSTALLER_FILE ${PROJECT_BINARY_DIR}/zandrix-${PROJECT_VERSION}-setup.exe)
if(ZANDRIX_MAKENSIS)
  add_custom_target(installer ALL
    COMMAND ${CMAKE_COMMAND}
      -DTREE=${PROJECT_BINARY_DIR}/install-windows
      -DLAUNCHER=$<TARGET_FILE:start>
      -DGAME=$<TARGET_FILE:zandrix>
      -DLEVELS_DIR=${ZANDRIX_LEVELS_DIR}
      -DCOLLECTIONS=${zandrix_collections_arg}
      -DSAVE_SLOT_FILES=${zandrix_save_slot_arg}
      -DREADME=${zandrix_readme}
      -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
      -DICON=${zandrix_icon_file}
      -DTEMPLATE=${PROJECT_SOURCE_DIR}/dist/windows/zandrix.nsi.in
      -DSCRIPT=${PROJECT_BINARY_DIR}/zandrix.nsi
      -DOUTPUT=${ZANDRIX_INSTALLER_FILE}
      -DMAKENSIS=${ZANDRIX_MAKENSIS}
      -DVERSION=${PROJECT_VERSION}
      -DVERSION4=${ZANDRIX_RC_VERSION4}
      -P ${PROJECT_SOURCE_DIR}/dist/windows/installer.cmake
    BYPRODUCTS ${ZANDRIX_INSTALLER_FILE}
    COMMENT "Making ${ZANDRIX_INSTALLER_FILE}"
    VERBATIM)
  add_dependencies(installer start zandrix levels windows_icon)
  if(TARGET replays)
    add_dependencies(installer replays)
    add_dependencies(installer catalogues)
  endif()
else()
  message(STATUS "makensis not found (Debian: nsis): no Windows installer")
endif()
