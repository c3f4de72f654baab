target_sources(test_solve PRIVATE ${PROJECT_SOURCE_DIR}/tools/zandrix-solve/sokoban.cpp)
