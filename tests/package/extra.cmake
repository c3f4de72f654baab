# The Debian package, from this build (a sanitizer build is no package).
if(ZANDRIX_WITH_SDL AND NOT ZANDRIX_SANITIZE)
  add_test(NAME package.debian COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(package.debian PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
    RESOURCE_LOCK "zandrix_dist;zandrix_build_tree")
endif()
