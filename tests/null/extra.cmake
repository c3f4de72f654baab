# The game on the template backend, beside the same run on the headless one.
target_link_libraries(test_null PRIVATE zandrix_platform_null)
add_dependencies(test_null levels)
