target_sources(test_level_tool PRIVATE ${PROJECT_SOURCE_DIR}/tools/zandrix-level/level_source.cpp)
target_sources(test_level_tool PRIVATE ${PROJECT_SOURCE_DIR}/tools/zandrix-level/sokoban_import.cpp)
