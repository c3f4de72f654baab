# The PNG coder the Windows build uses in place of libpng, built on its own
# and checked against libpng: each reads what the other writes.
add_executable(test_portable_png ${CMAKE_CURRENT_LIST_DIR}/portable_png_test.cpp
  ${PROJECT_SOURCE_DIR}/platform/png/portable/png_file.cpp)
target_include_directories(test_portable_png PRIVATE ${PROJECT_BINARY_DIR}/layers/zandrix_png)
target_link_libraries(test_portable_png PRIVATE zandrix_warnings zandrix_gui zandrix_files PNG::PNG GTest::gtest_main)
target_compile_definitions(test_portable_png PRIVATE ZANDRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
gtest_discover_tests(test_portable_png DISCOVERY_TIMEOUT 120 PROPERTIES LABELS windows)
