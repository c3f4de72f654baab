# The web backend is plain C++ over the page's calls (platform/web/page.h):
# tested here natively against a page the tests make. The browser tests of
# the page itself, its store of the saved games included, run from
# scripts/test-web.
target_sources(test_web PRIVATE ${PROJECT_SOURCE_DIR}/platform/web/web_platform.cpp
  ${PROJECT_SOURCE_DIR}/platform/web/shown_picture.cpp)
