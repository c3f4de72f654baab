# --help, --version and unknown options of every program, and what the
# windowed programs say when they cannot run.
set(command_line_programs
  zandrix-headless=$<TARGET_FILE:zandrix-headless>
  zandrix-level=$<TARGET_FILE:zandrix-level>
  zandrix-solve=$<TARGET_FILE:zandrix-solve>)
if(ZANDRIX_WITH_SDL)
  list(APPEND command_line_programs
    zandrix=$<TARGET_FILE:zandrix>
    start=$<TARGET_FILE:start>
    zandrix-start=${PROJECT_BINARY_DIR}/zandrix-start)
endif()
add_test(NAME programs.command_line
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line_test.sh ${PROJECT_VERSION} ${command_line_programs})
set_tests_properties(programs.command_line PROPERTIES TIMEOUT 120)

# What the programs write replaces its target whole, and special files are
# neither read nor written.
add_test(NAME programs.written_files
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/written_files_test.sh $<TARGET_FILE:zandrix-headless>
    $<TARGET_FILE:zandrix-level> $<TARGET_FILE:zandrix-solve>)
set_tests_properties(programs.written_files PROPERTIES TIMEOUT 120)

# No output of the game is written through a link, planted or dangling, or
# into a special file.
add_test(NAME programs.output_targets
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/output_targets_test.sh $<TARGET_FILE:zandrix-headless>)
set_tests_properties(programs.output_targets PROPERTIES TIMEOUT 120)
