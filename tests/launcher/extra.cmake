
# The distribution tree and the installer keep a player's saves.
add_test(NAME launcher_dist_tree
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/dist_tree_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
add_test(NAME launcher_install
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_BINARY_DIR})
string(REPLACE ";" " " collection_words "${ZANDRIX_COLLECTIONS}")
string(REPLACE ";" " " save_slot_words "${ZANDRIX_SAVE_SLOT_FILES}")
set_tests_properties(launcher_dist_tree launcher_install PROPERTIES
  RESOURCE_LOCK zandrix_dist TIMEOUT 300 LABELS package
  ENVIRONMENT "ZANDRIX_COLLECTIONS=${collection_words};ZANDRIX_SAVE_SLOT_FILES=${save_slot_words}")

# The launcher on a real window; meaningful only with the real backend.
add_executable(launcher_layout ${CMAKE_CURRENT_LIST_DIR}/layout/print_layout.cpp)
target_link_libraries(launcher_layout PRIVATE zandrix_launcher)
add_test(NAME launcher_window
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh ${PROJECT_BINARY_DIR}
    $<TARGET_FILE:launcher_layout>)
set_tests_properties(launcher_window PROPERTIES
  RESOURCE_LOCK zandrix_dist TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS window)
# The tree test rebuilds the distribution: it takes its turn with the other builds.
set_tests_properties(launcher_dist_tree PROPERTIES RESOURCE_LOCK "zandrix_dist;zandrix_build_tree")
