# The built program is run by the tests of this folder, and the state writer
# is tested on worlds built in code.
add_dependencies(test_headless zandrix-headless)
target_sources(test_headless PRIVATE ${PROJECT_SOURCE_DIR}/programs/zandrix-headless/state_json.cpp)
target_compile_definitions(test_headless PRIVATE
  ZANDRIX_HEADLESS_PROGRAM="$<TARGET_FILE:zandrix-headless>")
