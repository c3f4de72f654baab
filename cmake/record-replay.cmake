# Plays one level's solution script in a folder of its own and keeps the
# attempt as the level's winning replay; a script that does not win fails
# the build, so that no replay ships that loses.
#   HEADLESS LEVEL_FILE LEVEL RECORD (0: a native level, R: record R of a
#   pack) SOLUTION OUTPUT WORK, and EMULATOR (its words parted by commas)
#   when HEADLESS is a program of another system
string(REPLACE "," ";" emulator "${EMULATOR}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/levels")
get_filename_component(level_dir "${LEVEL_FILE}" DIRECTORY)
# The game starts on level 1; a later level is reached through the cheat
# dialog's level field before the first tick, so the attempt is the level's own.
foreach(number 1 ${LEVEL})
  file(COPY_FILE "${LEVEL_FILE}" "${WORK}/levels/${number}.bin")
  if(EXISTS "${level_dir}/${LEVEL}.sup")
    file(COPY_FILE "${level_dir}/${LEVEL}.sup" "${WORK}/levels/${number}.sup")
  endif()
endforeach()
set(prefix "")
if(RECORD GREATER 1)
  set(prefix "press Esc\nclick 400 90\ndialog type 1016 ${RECORD}\ndialog press 1015\n")
elseif(NOT LEVEL EQUAL 1)
  set(prefix "press Esc\nclick 400 90\ndialog type 1014 ${LEVEL}\ndialog press 1015\n")
endif()
file(READ "${SOLUTION}" solution)
file(WRITE "${WORK}/script" "${prefix}${solution}")
function(play_solution)
  execute_process(COMMAND ${emulator} "${HEADLESS}" --seed 7 --script script --state state.json
      --keep-replay replay.zrp
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  set(status "${status}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()
play_solution()
# An emulator now and then fails to start a program among many started side
# by side, and says so only on its error output; the run is tried once more,
# and a solution that truly fails fails the second time too.
if(NOT status EQUAL 0 AND emulator)
  message(WARNING "${SOLUTION} did not run (${status}), trying again:\n${errors}")
  play_solution()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOLUTION} did not run (${status}):\n${errors}")
endif()
file(READ "${WORK}/state.json" state)
string(JSON passed GET "${state}" levelPassed)
if(NOT passed EQUAL 1)
  message(FATAL_ERROR "${SOLUTION} does not pass its level: no replay for ${OUTPUT}")
endif()
file(COPY_FILE "${WORK}/replay.zrp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE_RECURSE "${WORK}")
