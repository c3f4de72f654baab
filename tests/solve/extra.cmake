target_sources(test_solve PRIVATE ${PROJECT_SOURCE_DIR}/tools/zandrix-solve/replay.cpp
  ${PROJECT_SOURCE_DIR}/tools/zandrix-solve/plans.cpp
  ${PROJECT_SOURCE_DIR}/tools/zandrix-level/level_source.cpp)

# The Sokoban forge's proposals hold up to the push search and the bound.
add_test(NAME solve_sokoban_forge
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/forge_test.sh
    ${PROJECT_SOURCE_DIR}/tools/sokoban-forge/forge.py ${PROJECT_BINARY_DIR})
set_tests_properties(solve_sokoban_forge PROPERTIES LABELS content)
