# The playable distribution: build/dist holds `start` and the three collection
# folders, each with its own copy of the game and its `levels`. The same tree
# is installed under <prefix>/share/zandrix with a starter script, a desktop
# entry and icons.
include(GNUInstallDirs)

set(ZANDRIX_DIST_DIR ${PROJECT_BINARY_DIR}/dist)
set(zandrix_levels_source ${ZANDRIX_LEVELS_DIR})
set(zandrix_save_slot_names ${ZANDRIX_SAVE_SLOT_FILES})
# Lists travel to the copy step with commas.
string(REPLACE ";" "," zandrix_collections_arg "${ZANDRIX_COLLECTIONS}")
string(REPLACE ";" "," zandrix_save_slot_arg "${ZANDRIX_SAVE_SLOT_FILES}")

# Run on every build: the copy step compares each file and writes only what
# changed, skipping the player's save slot files.
add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND}
    -DDIST_DIR=${ZANDRIX_DIST_DIR}
    -DLAUNCHER=$<TARGET_FILE:start>
    -DGAME=$<TARGET_FILE:zandrix>
    -DLEVELS_DIR=${zandrix_levels_source}
    -DCOLLECTIONS=${zandrix_collections_arg}
    -DSAVE_SLOT_FILES=${zandrix_save_slot_arg}
    -P ${PROJECT_SOURCE_DIR}/dist/copy_tree.cmake
  COMMENT "Updating the distribution in ${ZANDRIX_DIST_DIR}"
  VERBATIM)
add_dependencies(dist start zandrix levels)

# Desktop icons drawn by the launcher's own icon code.
set(zandrix_icon_sizes 16 32 48)
set(zandrix_icon_files)
foreach(size IN LISTS zandrix_icon_sizes)
  set(icon ${PROJECT_BINARY_DIR}/icons/zandrix-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
    COMMAND write-icon-png ${size} ${icon}
    DEPENDS write-icon-png
    VERBATIM)
  list(APPEND zandrix_icon_files ${icon})
endforeach()
add_custom_target(desktop_icons ALL DEPENDS ${zandrix_icon_files})

# Installation.
set(zandrix_install_tree ${CMAKE_INSTALL_DATADIR}/zandrix)
install(PROGRAMS $<TARGET_FILE:start> DESTINATION ${zandrix_install_tree})
set(zandrix_level_excludes PATTERN ".*" EXCLUDE)
foreach(name IN LISTS zandrix_save_slot_names)
  list(APPEND zandrix_level_excludes PATTERN ${name} EXCLUDE)
endforeach()
foreach(collection IN LISTS ZANDRIX_COLLECTIONS)
  install(PROGRAMS $<TARGET_FILE:zandrix> DESTINATION ${zandrix_install_tree}/${collection})
  install(DIRECTORY ${zandrix_levels_source}/${collection}/
    DESTINATION ${zandrix_install_tree}/${collection}/levels
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    ${zandrix_level_excludes})
endforeach()

# The starter finds the tree relative to itself, so a moved prefix still works.
string(REPLACE ";" " " ZANDRIX_COLLECTION_WORDS "${ZANDRIX_COLLECTIONS}")
string(REPLACE ";" " | " ZANDRIX_SAVE_SLOT_PATTERN "${ZANDRIX_SAVE_SLOT_FILES}")
file(RELATIVE_PATH ZANDRIX_TREE_FROM_BIN
  /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${zandrix_install_tree})
configure_file(${PROJECT_SOURCE_DIR}/dist/zandrix-start.in
  ${PROJECT_BINARY_DIR}/zandrix-start @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/zandrix-start DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/dist/zandrix.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS zandrix_icon_sizes)
  install(FILES ${PROJECT_BINARY_DIR}/icons/zandrix-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME zandrix.png)
endforeach()
