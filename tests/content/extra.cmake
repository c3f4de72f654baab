# Every shipped level is played through by its solution script in
# solutions/: "<collection>-N.txt" for native level N, "supaplex-K.txt" for
# record K of the grid pack (counted from 1, as the menu counts them). A level
# without its script fails, so no level ships unproven.
set(content_dir ${CMAKE_CURRENT_LIST_DIR})
set(content_levels ${PROJECT_BINARY_DIR}/levels)

# The level files are build outputs: make sure they and the program are there.
add_test(NAME content_build
  COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target levels zandrix-headless)
# Tests that run a build in this tree take turns: two builds of one tree at
# once race on the same outputs.
set_tests_properties(content_build PROPERTIES FIXTURES_SETUP content_files
  RESOURCE_LOCK zandrix_build_tree)

function(content_test name level record)
  add_test(NAME content_${name}
    COMMAND sh ${content_dir}/run_solution.sh $<TARGET_FILE:zandrix-headless>
      ${level} ${content_dir}/solutions/${name}.txt ${record})
  # The longest replays run for minutes of game time; under the sanitizers
  # that takes more than a minute of real time.
  set_tests_properties(content_${name} PROPERTIES FIXTURES_REQUIRED content_files TIMEOUT 300)
endfunction()

foreach(collection lands sokoban)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/levels/${collection}/*.zls)
  foreach(source IN LISTS sources)
    get_filename_component(number ${source} NAME_WE)
    content_test(${collection}-${number} ${content_levels}/${collection}/${number}.bin 0)
  endforeach()
endforeach()

# With the play aids on and the keyboard alone, every Sokoban puzzle is solved
# by one tap of an arrow per move of its solution (a tap walks one cell and a
# push moves its crate one cell, wherever the narrow body of the player stands
# in its cell), and the whole collection is played from its first level to
# its end, "Next Level..." chosen by Down and Enter each time.
file(GLOB sokoban_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/levels/sokoban/*.zls)
set(sokoban_in_order)
list(LENGTH sokoban_sources sokoban_count)
foreach(number RANGE 1 ${sokoban_count})
  list(APPEND sokoban_in_order ${content_levels}/sokoban/${number}.bin)
endforeach()
add_test(NAME content_sokoban_by_keys_alone
  COMMAND sh ${content_dir}/play_by_taps.sh $<TARGET_FILE:zandrix-headless>
    ${content_dir}/solutions ${sokoban_in_order})
set_tests_properties(content_sokoban_by_keys_alone PROPERTIES
  FIXTURES_REQUIRED content_files TIMEOUT 600)
# The push search proves every puzzle again, each in a test of its own (the
# largest take minutes under the sanitizers): the fewest pushes of its replay
# and, after the first five, the planning it asks for; the curve of fewest
# pushes never falls.
foreach(number RANGE 1 ${sokoban_count})
  add_test(NAME content_sokoban_planning-${number}
    COMMAND sh ${content_dir}/check_sokoban_planning.sh $<TARGET_FILE:zandrix-solve>
      ${content_dir}/solutions ${number} ${sokoban_count} ${content_levels}/sokoban/${number}.bin)
  set_tests_properties(content_sokoban_planning-${number} PROPERTIES
    FIXTURES_REQUIRED content_files TIMEOUT 600)
endforeach()
add_test(NAME content_sokoban_planning_curve
  COMMAND sh ${content_dir}/check_sokoban_planning.sh --curve ${content_dir}/solutions
    ${sokoban_in_order})
set_tests_properties(content_sokoban_planning_curve PROPERTIES FIXTURES_REQUIRED content_files)

# Taps at a player's pace, quicker than a walk: each waits its turn behind the
# walk under way, so that every pace from 0.2 s to 1.35 s between taps solves
# three puzzles, and one tap every 0.3 s the whole collection.
foreach(pace 7 10 20 33 45)
  add_test(NAME content_sokoban_taps_every_${pace}_periods
    COMMAND sh ${content_dir}/play_by_taps.sh --pace ${pace} $<TARGET_FILE:zandrix-headless>
      ${content_dir}/solutions ${content_levels}/sokoban/1.bin ${content_levels}/sokoban/10.bin
      ${content_levels}/sokoban/20.bin)
  set_tests_properties(content_sokoban_taps_every_${pace}_periods PROPERTIES
    FIXTURES_REQUIRED content_files TIMEOUT 600)
endforeach()
add_test(NAME content_sokoban_by_taps_every_0.3_s
  COMMAND sh ${content_dir}/play_by_taps.sh --pace 10 $<TARGET_FILE:zandrix-headless>
    ${content_dir}/solutions ${sokoban_in_order})
set_tests_properties(content_sokoban_by_taps_every_0.3_s PROPERTIES
  FIXTURES_REQUIRED content_files TIMEOUT 600)

# Every one of the pack's 111 records is played; one without its script fails.
foreach(record RANGE 1 111)
  math(EXPR index "${record} - 1")
  content_test(supaplex-${record} ${content_levels}/supaplex/1.bin ${index})
endforeach()

add_test(NAME content_supaplex_titles
  COMMAND sh ${content_dir}/check_titles.sh $<TARGET_FILE:zandrix-level>
    ${content_levels}/supaplex/1.bin)
set_tests_properties(content_supaplex_titles PROPERTIES FIXTURES_REQUIRED content_files)

add_test(NAME content_solution_headers
  COMMAND sh ${content_dir}/check_solution_headers.sh $<TARGET_FILE:zandrix-solve>
    ${content_levels}/lands/1.bin ${content_dir}/routes/lands-1.txt ${content_dir}/solutions
    ${CMAKE_CURRENT_BINARY_DIR}/solution_headers)
set_tests_properties(content_solution_headers PROPERTIES FIXTURES_REQUIRED content_files)

# "Gravity Switch" is won through its gravity port and cannot be won without it.
add_test(NAME content_supaplex_needs_gravity_port
  COMMAND sh ${content_dir}/needs_gravity_port.sh $<TARGET_FILE:zandrix-headless>
    $<TARGET_FILE:grid-bot> ${content_levels}/supaplex/1.bin
    ${content_dir}/solutions/supaplex-9.txt 9)
set_tests_properties(content_supaplex_needs_gravity_port PROPERTIES
  FIXTURES_REQUIRED content_files TIMEOUT 300)

find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  # Every side-view land is a place of its own: no two share half of their
  # wall cells (tools/lands-overlap says how that is counted).
  add_test(NAME content_lands_walls_differ
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/lands-overlap/overlap.py
      ${PROJECT_BINARY_DIR})
  set_tests_properties(content_lands_walls_differ PROPERTIES FIXTURES_REQUIRED content_files)
  # Every scenery picture of a side-view land stands on the ground, a ledge
  # or a wall it hangs on, or is a cloud in the sky (tools/lands-scenery).
  add_test(NAME content_lands_scenery_stands
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/lands-scenery/scenery.py
      ${PROJECT_SOURCE_DIR}/levels/lands)
  # No two Sokoban puzzles share four fifths of their walls on the screen
  # (tools/sokoban-walls).
  add_test(NAME content_sokoban_walls_differ
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/sokoban-walls/walls.py
      ${PROJECT_SOURCE_DIR}/levels/sokoban/puzzles)
  # At least half the lands put danger on the way of their winning replays
  # (the hero hurt, an enemy destroyed or shooting), and a replay longer than
  # a minute has something to do all the way (tools/lands-danger).
  add_test(NAME content_lands_danger
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/lands-danger/danger.py
      ${PROJECT_BINARY_DIR})
  set_tests_properties(content_lands_danger PROPERTIES FIXTURES_REQUIRED content_files)
  # No two records of the Supaplex pack are near-copies: the mean share of
  # equal cells (wall, soil, port, other) between two records stays at most a
  # half, no pair shares 85 % of its cells, and no more than two of the drawn
  # records look alike at a glance (tools/grid-forge/likeness.py).
  add_test(NAME content_supaplex_likeness
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/grid-forge/likeness.py
      ${PROJECT_SOURCE_DIR}/levels/supaplex/pack.zgs)
  add_test(NAME content_supaplex_forge
    COMMAND ${Python3_EXECUTABLE} ${content_dir}/supaplex_forge_test.py)
else()
  message(STATUS "python3 not found: the walls and scenery of the levels and the Supaplex records are not checked")
endif()
