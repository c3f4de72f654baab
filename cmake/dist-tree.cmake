# The step that brings a distribution tree up to date from the built programs
# and levels (dist/copy_tree.cmake), shared by the Linux and the Windows
# trees and the Windows zip. It compares each file and writes only what
# changed, skipping the player's save slot files. Lists travel to the step
# with commas.
string(REPLACE ";" "," zandrix_collections_arg "${ZANDRIX_COLLECTIONS}")
string(REPLACE ";" "," zandrix_save_slot_arg "${ZANDRIX_SAVE_SLOT_FILES}")

# VARIABLE receives the command that fills DIST_DIR, for a custom target.
function(zandrix_copy_tree_command variable dist_dir)
  set(${variable} ${CMAKE_COMMAND}
    -DDIST_DIR=${dist_dir}
    -DLAUNCHER=$<TARGET_FILE:start>
    -DGAME=$<TARGET_FILE:zandrix>
    -DLEVELS_DIR=${ZANDRIX_LEVELS_DIR}
    -DCOLLECTIONS=${zandrix_collections_arg}
    -DSAVE_SLOT_FILES=${zandrix_save_slot_arg}
    -DPROGRAM_SUFFIX=${CMAKE_EXECUTABLE_SUFFIX}
    -P ${PROJECT_SOURCE_DIR}/dist/copy_tree.cmake
    PARENT_SCOPE)
endfunction()
