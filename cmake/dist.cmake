# The playable distribution: build/dist holds `start` and the three collection
# folders, each with its own copy of the game and its `levels`. The install
# holds the game program once, in <prefix>/games beside the starter, the
# launcher in <prefix>/libexec/zandrix and the levels under
# <prefix>/share/games/zandrix, all read-only to the player; the starter runs
# the launcher in the player's data directory, where each collection keeps
# the player's own files. Desktop entry, icons, AppStream metadata and
# manual pages go where the desktop looks for them, and `cpack -G DEB` makes
# a Debian package of it all.
include(GNUInstallDirs)
# Two packages: the programs (`game`, named zandrix) and the levels and
# pictures they read, the same on every architecture (`data`, zandrix-data).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)

set(ZANDRIX_DIST_DIR ${PROJECT_BINARY_DIR}/dist)
set(zandrix_levels_source ${ZANDRIX_LEVELS_DIR})
set(zandrix_save_slot_names ${ZANDRIX_SAVE_SLOT_FILES})
include(${CMAKE_CURRENT_LIST_DIR}/dist-tree.cmake)

# Run on every build.
zandrix_copy_tree_command(zandrix_copy_tree ${ZANDRIX_DIST_DIR})
add_custom_target(dist ALL
  COMMAND ${zandrix_copy_tree}
  COMMENT "Updating the distribution in ${ZANDRIX_DIST_DIR}"
  VERBATIM)
add_dependencies(dist start zandrix levels)
if(TARGET replays)
  add_dependencies(dist replays)
  add_dependencies(dist catalogues)
endif()

# Desktop icons: the launcher's own drawing with transparent corners.
set(zandrix_icon_sizes 16 32 48 64 128 256)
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

# Manual pages and the package's changelog, compressed as Debian wants them:
# at the highest level and without a time stamp, so builds give equal files.
find_program(ZANDRIX_GZIP gzip REQUIRED)
set(ZANDRIX_PACKAGE_MAINTAINER "The Zandrix developers <zandrix@example.org>"
  CACHE STRING "Name and address of the Debian package's maintainer")
set(zandrix_docs ${PROJECT_BINARY_DIR}/desktop)
set(zandrix_compressed)
foreach(page zandrix.6 zandrix-start.6 zandrix-level.1 debian/changelog)
  get_filename_component(name ${page} NAME)
  configure_file(${PROJECT_SOURCE_DIR}/dist/${page} ${zandrix_docs}/${name} @ONLY)
  add_custom_command(OUTPUT ${zandrix_docs}/${name}.gz
    COMMAND ${ZANDRIX_GZIP} -9nf -k ${zandrix_docs}/${name}
    DEPENDS ${zandrix_docs}/${name}
    VERBATIM)
  list(APPEND zandrix_compressed ${zandrix_docs}/${name}.gz)
endforeach()
add_custom_target(desktop_docs ALL DEPENDS ${zandrix_compressed})
set(ZANDRIX_HOMEPAGE "https://zandrix.example.org/" CACHE STRING
  "Where the page is served, with the screenshots beside it (ends with a slash)")
configure_file(${PROJECT_SOURCE_DIR}/dist/org.zandrix.zandrix.metainfo.xml.in
  ${zandrix_docs}/org.zandrix.zandrix.metainfo.xml @ONLY)

# Installation. Programs are stripped unless asked otherwise: a player needs
# no debugging symbols, and they make the game ten times its size.
option(ZANDRIX_STRIP_INSTALL "Strip the installed programs" ON)
if(ZANDRIX_STRIP_INSTALL)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()
# Games start from games/, as Debian has them; the desktop entry names the
# starter by its full path, so it needs no such folder on the PATH.
set(ZANDRIX_INSTALL_GAMESDIR games CACHE STRING "Where the starter zandrix-start is installed")
set(zandrix_program_dir ${CMAKE_INSTALL_LIBEXECDIR}/zandrix)
set(zandrix_install_tree ${CMAKE_INSTALL_DATADIR}/games/zandrix)
install(TARGETS start RUNTIME DESTINATION ${zandrix_program_dir})
install(TARGETS zandrix RUNTIME DESTINATION ${ZANDRIX_INSTALL_GAMESDIR})
# The level maker's tool belongs to the game: it goes with the starter, as
# Debian keeps a games package's programs in /usr/games.
install(TARGETS zandrix-level RUNTIME DESTINATION ${ZANDRIX_INSTALL_GAMESDIR})
# Nothing in the installed programs that a player's system never reads: the
# compiler's notes go, as Debian's own packaging tools strip them.
if(ZANDRIX_STRIP_INSTALL AND CMAKE_STRIP)
  foreach(installed ${zandrix_program_dir}/start ${ZANDRIX_INSTALL_GAMESDIR}/zandrix
                    ${ZANDRIX_INSTALL_GAMESDIR}/zandrix-level)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${installed}\")")
  endforeach()
endif()
set(zandrix_level_excludes PATTERN ".*" EXCLUDE)
foreach(name IN LISTS zandrix_save_slot_names)
  list(APPEND zandrix_level_excludes PATTERN ${name} EXCLUDE)
endforeach()
foreach(collection IN LISTS ZANDRIX_COLLECTIONS)
  install(DIRECTORY ${zandrix_levels_source}/${collection}/
    DESTINATION ${zandrix_install_tree}/${collection}/levels
    COMPONENT data
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    ${zandrix_level_excludes})
endforeach()

# The starter finds the tree relative to itself, so a moved prefix still works.
file(RELATIVE_PATH ZANDRIX_TREE_FROM_BIN
  /prefix/${ZANDRIX_INSTALL_GAMESDIR} /prefix/${zandrix_install_tree})
file(RELATIVE_PATH ZANDRIX_PROGRAMS_FROM_BIN
  /prefix/${ZANDRIX_INSTALL_GAMESDIR} /prefix/${zandrix_program_dir})
configure_file(${PROJECT_SOURCE_DIR}/dist/zandrix-start.in
  ${PROJECT_BINARY_DIR}/zandrix-start @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(PROGRAMS ${PROJECT_BINARY_DIR}/zandrix-start DESTINATION ${ZANDRIX_INSTALL_GAMESDIR})

# The desktop entry names the starter by its absolute path, which only the
# install knows: `cmake --install --prefix` may choose another prefix than
# the configured one.
install(CODE "
  set(zandrix_start_command \"\${CMAKE_INSTALL_PREFIX}/${ZANDRIX_INSTALL_GAMESDIR}/zandrix-start\")
  file(READ \"${PROJECT_SOURCE_DIR}/dist/org.zandrix.zandrix.desktop.in\" zandrix_desktop)
  string(REPLACE \"@ZANDRIX_START_COMMAND@\" \"\${zandrix_start_command}\" zandrix_desktop \"\${zandrix_desktop}\")
  file(WRITE \"${zandrix_docs}/install/org.zandrix.zandrix.desktop\" \"\${zandrix_desktop}\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
    TYPE FILE FILES \"${zandrix_docs}/install/org.zandrix.zandrix.desktop\")
")
install(FILES ${zandrix_docs}/org.zandrix.zandrix.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Replays are a file type of their own, which the desktop entry opens.
install(FILES ${PROJECT_SOURCE_DIR}/dist/org.zandrix.zandrix.mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME org.zandrix.zandrix.xml)
foreach(size IN LISTS zandrix_icon_sizes)
  install(FILES ${PROJECT_BINARY_DIR}/icons/zandrix-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME zandrix.png COMPONENT data)
endforeach()
install(FILES ${zandrix_docs}/zandrix.6.gz ${zandrix_docs}/zandrix-start.6.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${zandrix_docs}/zandrix-level.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zandrix)
install(FILES ${zandrix_docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zandrix)
install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/copyright ${zandrix_docs}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zandrix-data COMPONENT data)
install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zandrix)

# The Debian package: `cpack -G DEB` in a release build.
set(CPACK_PACKAGE_NAME zandrix)
set(CPACK_PACKAGE_VENDOR "The Zandrix developers")
set(CPACK_PACKAGE_CONTACT "${ZANDRIX_PACKAGE_MAINTAINER}")
# Each package's description begins with its own synopsis line; CPack adds
# no summary of its own when none is set.
set(zandrix_summary "action and puzzle game with three collections of levels")
set(CPACK_PACKAGE_DESCRIPTION "Zandrix is a small single-player action and puzzle game.
A launcher offers three collections of levels: Lands, a free world of
climbing, pushing and fighting; Sokoban, crates to be pushed onto their goal
squares; and Supaplex, boards to be eaten through while boulders fall. Each
collection keeps its saved game in the player's own directory.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME zandrix)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME zandrix-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
# The programs read the levels of their own version; the libraries they
# need are added to this by dpkg-shlibdeps.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "zandrix-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_GAME_DESCRIPTION "${zandrix_summary}
${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_DATA_DESCRIPTION "levels and pictures of Zandrix
The three collections of levels of Zandrix, a small single-player action and
puzzle game, with their winning replays and the game's icons. The same on
every architecture; the game itself is in the package zandrix.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZANDRIX_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_GAME_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_DATA_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
