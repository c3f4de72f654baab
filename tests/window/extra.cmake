# The game in a real window on a private X server (skipped without Xvfb).
add_test(NAME window.real_game
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/real_window_test.sh $<TARGET_FILE:zandrix> $<TARGET_FILE:zandrix-level>)
set_tests_properties(window.real_game PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# The display settings' file handling needs no window system.
target_sources(test_window PRIVATE ${PROJECT_SOURCE_DIR}/platform/sdl/display_settings.cpp)
