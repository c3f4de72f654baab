# zandrix-headless with replays: kept attempts played back, F3's shipped
# replays, and the files it refuses.
foreach(mode round-trip show-me-how refusals)
  add_test(NAME replays_program_${mode}
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/program_test.sh ${mode} $<TARGET_FILE:zandrix-headless>
      ${PROJECT_BINARY_DIR}/levels ${PROJECT_SOURCE_DIR}/tests/content/solutions)
  set_tests_properties(replays_program_${mode} PROPERTIES TIMEOUT 300 LABELS content)
endforeach()
