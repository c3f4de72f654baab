# The web backend and its kept files are plain C++ over the page's calls
# (platform/web/page.h): tested here natively against a page the tests make.
# The browser tests of the page itself run from scripts/test-web.
target_sources(test_web PRIVATE ${PROJECT_SOURCE_DIR}/platform/web/kept_files.cpp
                                ${PROJECT_SOURCE_DIR}/platform/web/web_platform.cpp)
