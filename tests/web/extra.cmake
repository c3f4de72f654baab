# The page's kept files are plain POSIX code: tested here, natively. The
# browser tests of the page run from scripts/test-web.
target_sources(test_web PRIVATE ${PROJECT_SOURCE_DIR}/platform/web/kept_files.cpp)
