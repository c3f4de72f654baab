# The game on the template backend, beside the same run on the headless one.
add_dependencies(test_null levels)
