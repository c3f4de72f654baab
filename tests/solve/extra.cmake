target_sources(test_solve PRIVATE ${PROJECT_SOURCE_DIR}/tools/zandrix-solve/sokoban.cpp
  ${PROJECT_SOURCE_DIR}/tools/zandrix-solve/bound.cpp
  ${PROJECT_SOURCE_DIR}/tools/zandrix-solve/replay.cpp
  ${PROJECT_SOURCE_DIR}/tools/zandrix-solve/plans.cpp
  ${PROJECT_SOURCE_DIR}/tools/zandrix-level/level_source.cpp)
