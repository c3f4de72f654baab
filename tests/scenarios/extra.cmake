# The scenarios run the built game program on level folders made by the tests.
add_dependencies(test_scenarios zandrix-headless)
target_compile_definitions(test_scenarios PRIVATE
  ZANDRIX_HEADLESS="$<TARGET_FILE:zandrix-headless>")
add_dependencies(test_scenarios levels)
