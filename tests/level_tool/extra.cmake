target_sources(test_level_tool PRIVATE ${PROJECT_SOURCE_DIR}/tools/zandrix-level/level_source.cpp
  ${PROJECT_SOURCE_DIR}/tools/zandrix-level/sokoban_import.cpp
  ${PROJECT_SOURCE_DIR}/tools/zandrix-level/catalogue.cpp)
target_compile_definitions(test_level_tool PRIVATE ZANDRIX_LEVEL="$<TARGET_FILE:zandrix-level>")
add_dependencies(test_level_tool zandrix-level)
