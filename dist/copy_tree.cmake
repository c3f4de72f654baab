# Brings a distribution tree up to date without touching what a player made.
#
#   cmake -DDIST_DIR=... -DLAUNCHER=... -DGAME=... -DLEVELS_DIR=...
#         -DCOLLECTIONS=a,b,c -DSAVE_SLOT_FILES=x,y [-DPROGRAM_SUFFIX=.exe] -P copy_tree.cmake
#
# The tree is never deleted: programs and level files are copied one by one,
# only when their content differs, and the save slot's files are never written.
# A file is replaced by renaming a fresh copy over it, so a game that is
# running while the tree is rebuilt keeps its program.
cmake_minimum_required(VERSION 3.21)

foreach(required DIST_DIR LAUNCHER GAME LEVELS_DIR COLLECTIONS SAVE_SLOT_FILES)
  if(NOT DEFINED ${required} OR "${${required}}" STREQUAL "")
    message(FATAL_ERROR "copy_tree.cmake: ${required} is not set")
  endif()
endforeach()

string(REPLACE "," ";" collections "${COLLECTIONS}")
string(REPLACE "," ";" save_slot_names "${SAVE_SLOT_FILES}")

# The names are compared without case, so that no spelling of a save slot
# name from the repository can replace a player's file.
function(is_save_slot_file name result)
  string(TOLOWER "${name}" lower)
  if(lower IN_LIST save_slot_names)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(update_file source destination permissions)
  if(IS_DIRECTORY "${destination}")
    message(FATAL_ERROR "copy_tree.cmake: ${destination} is a directory")
  endif()
  if(EXISTS "${destination}")
    file(SHA256 "${source}" source_hash)
    file(SHA256 "${destination}" destination_hash)
    if(source_hash STREQUAL destination_hash)
      return()
    endif()
  endif()
  set(fresh "${destination}.new")
  file(COPY_FILE "${source}" "${fresh}")
  file(CHMOD "${fresh}" PERMISSIONS ${permissions})
  file(RENAME "${fresh}" "${destination}")
endfunction()

set(program_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(MAKE_DIRECTORY "${DIST_DIR}")
# The programs' names end as the system wants them: "start.exe" on Windows.
if(NOT DEFINED PROGRAM_SUFFIX)
  set(PROGRAM_SUFFIX "")
endif()
update_file("${LAUNCHER}" "${DIST_DIR}/start${PROGRAM_SUFFIX}" "${program_permissions}")

foreach(collection IN LISTS collections)
  set(target_levels "${DIST_DIR}/${collection}/levels")
  file(MAKE_DIRECTORY "${target_levels}")
  update_file("${GAME}" "${DIST_DIR}/${collection}/zandrix${PROGRAM_SUFFIX}" "${program_permissions}")

  file(GLOB level_files LIST_DIRECTORIES false "${LEVELS_DIR}/${collection}/*")
  foreach(level IN LISTS level_files)
    get_filename_component(name "${level}" NAME)
    is_save_slot_file("${name}" is_save)
    if(is_save OR name MATCHES "^\\.")
      continue()
    endif()
    update_file("${level}" "${target_levels}/${name}" "${data_permissions}")
  endforeach()
endforeach()
