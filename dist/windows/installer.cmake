# Makes the Windows installer: puts the install tree together (the launcher
# and the game program once, each collection's levels, the read-me and the
# licence), writes the installer's script from its template with a line for
# every file, so that the uninstaller removes exactly those, and runs makensis.
#
#   cmake -DTREE=... -DLAUNCHER=... -DGAME=... -DLEVELS_DIR=... -DCOLLECTIONS=a,b,c
#         -DSAVE_SLOT_FILES=x,y -DREADME=... -DLICENSE=... -DICON=... -DTEMPLATE=...
#         -DSCRIPT=... -DOUTPUT=... -DMAKENSIS=... -DVERSION=... -DVERSION4=...
#         -P installer.cmake
cmake_minimum_required(VERSION 3.21)
foreach(required TREE LAUNCHER GAME LEVELS_DIR COLLECTIONS SAVE_SLOT_FILES README LICENSE ICON
                 TEMPLATE SCRIPT OUTPUT MAKENSIS VERSION VERSION4)
  if(NOT DEFINED ${required} OR "${${required}}" STREQUAL "")
    message(FATAL_ERROR "installer.cmake: ${required} is not set")
  endif()
endforeach()
string(REPLACE "," ";" collections "${COLLECTIONS}")
string(REPLACE "," ";" save_slot_names "${SAVE_SLOT_FILES}")

file(REMOVE_RECURSE "${TREE}")
file(MAKE_DIRECTORY "${TREE}")
file(COPY_FILE "${LAUNCHER}" "${TREE}/start.exe")
file(COPY_FILE "${GAME}" "${TREE}/zandrix.exe")
file(COPY_FILE "${README}" "${TREE}/README.txt")
file(COPY_FILE "${LICENSE}" "${TREE}/LICENSE.txt")

set(install_lines "")
set(uninstall_lines "")
set(size 0)
foreach(name start.exe zandrix.exe README.txt LICENSE.txt)
  file(SIZE "${TREE}/${name}" bytes)
  math(EXPR size "${size} + ${bytes}")
endforeach()
foreach(collection IN LISTS collections)
  file(MAKE_DIRECTORY "${TREE}/${collection}/levels")
  string(APPEND install_lines "  SetOutPath \"$INSTDIR\\${collection}\\levels\"\n")
  file(GLOB levels LIST_DIRECTORIES false "${LEVELS_DIR}/${collection}/*")
  list(SORT levels)
  foreach(level IN LISTS levels)
    get_filename_component(name "${level}" NAME)
    string(TOLOWER "${name}" lower)
    # No save slot file is ever shipped: it would be a player's.
    if(lower IN_LIST save_slot_names OR name MATCHES "^\\.")
      continue()
    endif()
    file(COPY_FILE "${level}" "${TREE}/${collection}/levels/${name}")
    file(SIZE "${level}" bytes)
    math(EXPR size "${size} + ${bytes}")
    string(APPEND install_lines "  File \"\${TREE}\\${collection}\\levels\\${name}\"\n")
    string(APPEND uninstall_lines "  Delete \"$INSTDIR\\${collection}\\levels\\${name}\"\n")
  endforeach()
  string(APPEND uninstall_lines "  RMDir \"$INSTDIR\\${collection}\\levels\"\n")
  string(APPEND uninstall_lines "  RMDir \"$INSTDIR\\${collection}\"\n")
endforeach()
string(APPEND install_lines "  SetOutPath \"$INSTDIR\"")
math(EXPR ZANDRIX_INSTALLED_KB "(${size} + 1023) / 1024")

set(ZANDRIX_NSIS_LEVELS "${install_lines}")
set(ZANDRIX_NSIS_UNLEVELS "${uninstall_lines}")
set(ZANDRIX_INSTALL_TREE "${TREE}")
set(ZANDRIX_INSTALLER "${OUTPUT}")
set(ZANDRIX_ICON "${ICON}")
set(PROJECT_VERSION "${VERSION}")
set(ZANDRIX_RC_VERSION4 "${VERSION4}")
configure_file("${TEMPLATE}" "${SCRIPT}" @ONLY)

execute_process(COMMAND "${MAKENSIS}" -V2 -NOCD "${SCRIPT}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "makensis failed:\n${output}")
endif()
