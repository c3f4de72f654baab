# Packs the page's levels: one tar file (POSIX, restricted pax) of <collection>/levels/<file>,
# compressed with gzip at its highest level and without a time stamp, so
# that builds give equal files, and with BROTLI also beside it as Brotli at
# its highest quality (....tar.br). The save slot's files are never packed.
#
#   cmake -DLEVELS=... -DCOLLECTIONS=a,b,c -DSAVE_SLOT_FILES=x,y -DWORK=...
#         -DOUTPUT=....tar.gz -DGZIP=... [-DBROTLI=...] -P web-pack.cmake
cmake_minimum_required(VERSION 3.21)
string(REPLACE "," ";" collections "${COLLECTIONS}")
string(REPLACE "," ";" save_slot_names "${SAVE_SLOT_FILES}")
file(REMOVE_RECURSE "${WORK}")
set(members)
foreach(collection IN LISTS collections)
  file(MAKE_DIRECTORY "${WORK}/${collection}/levels")
  file(GLOB levels LIST_DIRECTORIES false RELATIVE "${LEVELS}/${collection}" "${LEVELS}/${collection}/*")
  list(SORT levels)
  foreach(name IN LISTS levels)
    string(TOLOWER "${name}" lower)
    if(lower IN_LIST save_slot_names OR name MATCHES "^\\.")
      continue()
    endif()
    file(COPY_FILE "${LEVELS}/${collection}/${name}" "${WORK}/${collection}/levels/${name}")
    list(APPEND members "${collection}/levels/${name}")
  endforeach()
endforeach()
string(REGEX REPLACE "\\.gz$" "" tar "${OUTPUT}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${tar}" --format=paxr --mtime=1970-01-01 ${members}
  WORKING_DIRECTORY "${WORK}" COMMAND_ERROR_IS_FATAL ANY)
if(BROTLI)
  execute_process(COMMAND "${BROTLI}" -q 11 -kf -o "${tar}.br" "${tar}" COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND "${GZIP}" -9nf "${tar}" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${WORK}")
