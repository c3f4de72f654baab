# The shipped winning replays that F3 shows: each level's solution script in
# tests/content/solutions is played on the game's rules by zandrix-headless,
# and the attempt its recorder kept is written beside the level, as
# build/levels/<collection>/N.zrp for level N and N-R.zrp for record R
# (from 1) of a grid pack. They are made again whenever the level, its
# solution or the game changes, so that they stay true.
#
# A replay plays alike on every system, and so is recorded alike: a cross
# build records its own with its own zandrix-headless, run by the build's
# emulator (wine for Windows), and ships them without a native build beside it.
set(zandrix_solutions ${PROJECT_SOURCE_DIR}/tests/content/solutions)
# Which levels have a replay is settled when the build is configured; a
# solution added or taken away configures it again, or a level made before
# its solution would ship without its replay, or with a stale one.
file(GLOB zandrix_solution_files CONFIGURE_DEPENDS ${zandrix_solutions}/*.txt)
set(zandrix_replay_outputs)
set(zandrix_replay_emulator)
if(CMAKE_CROSSCOMPILING)
  string(REPLACE ";" "," zandrix_replay_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
endif()

function(zandrix_shipped_replay collection level record solution output)
  set(level_file ${ZANDRIX_LEVELS_DIR}/${collection}/${level}.bin)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DEMULATOR=${zandrix_replay_emulator}
      -DHEADLESS=$<TARGET_FILE:zandrix-headless> -DLEVEL_FILE=${level_file}
      -DLEVEL=${level} -DRECORD=${record} -DSOLUTION=${solution} -DOUTPUT=${output}
      -DWORK=${PROJECT_BINARY_DIR}/replay-making/${collection}-${level}-${record}
      -P ${PROJECT_SOURCE_DIR}/cmake/record-replay.cmake
    DEPENDS zandrix-headless ${level_file} ${solution} ${PROJECT_SOURCE_DIR}/cmake/record-replay.cmake
    COMMENT "Recording the winning replay of ${collection} ${level} ${record}"
    VERBATIM)
  set(zandrix_replay_outputs ${zandrix_replay_outputs} ${output} PARENT_SCOPE)
endfunction()

foreach(collection IN LISTS ZANDRIX_COLLECTIONS)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/levels/${collection}/*.zls)
  foreach(source IN LISTS sources)
    get_filename_component(number ${source} NAME_WE)
    set(solution ${zandrix_solutions}/${collection}-${number}.txt)
    if(EXISTS ${solution})
      zandrix_shipped_replay(${collection} ${number} 0 ${solution}
        ${ZANDRIX_LEVELS_DIR}/${collection}/${number}.zrp)
    endif()
  endforeach()
  if(EXISTS ${PROJECT_SOURCE_DIR}/levels/${collection}/pack.zgs)
    foreach(record RANGE 1 111)
      set(solution ${zandrix_solutions}/${collection}-${record}.txt)
      if(EXISTS ${solution})
        zandrix_shipped_replay(${collection} 1 ${record} ${solution}
          ${ZANDRIX_LEVELS_DIR}/${collection}/1-${record}.zrp)
      endif()
    endforeach()
  endif()
endforeach()

add_custom_target(replays ALL DEPENDS ${zandrix_replay_outputs})
add_dependencies(replays levels)

# Each collection's catalogue beside its levels, build/levels/<collection>/
# catalogue.txt: every level's title and one-line idea from its sources, and
# its par from its winning replay (and, for goal-mode levels, the push
# search's fewest pushes and moves from the first line of the solution).
set(zandrix_catalogue_outputs)
foreach(collection IN LISTS ZANDRIX_COLLECTIONS)
  set(catalogue ${ZANDRIX_LEVELS_DIR}/${collection}/catalogue.txt)
  file(GLOB catalogue_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/levels/${collection}/*.zls
    ${PROJECT_SOURCE_DIR}/levels/${collection}/*.zgs
    ${PROJECT_SOURCE_DIR}/levels/${collection}/puzzles/*.txt
    ${zandrix_solutions}/${collection}-*.txt)
  add_custom_command(OUTPUT ${catalogue}
    COMMAND zandrix-level catalogue ${PROJECT_SOURCE_DIR}/levels/${collection} ${zandrix_solutions}
      ${ZANDRIX_LEVELS_DIR}/${collection} ${catalogue}
    DEPENDS zandrix-level ${catalogue_sources} ${zandrix_replay_outputs}
    COMMENT "Writing the ${collection} catalogue"
    VERBATIM)
  list(APPEND zandrix_catalogue_outputs ${catalogue})
endforeach()
add_custom_target(catalogues ALL DEPENDS ${zandrix_catalogue_outputs})
add_dependencies(catalogues replays)
