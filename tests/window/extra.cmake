# The game in a real window on a private X server (skipped without Xvfb).
add_test(NAME window.real_game
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/real_window_test.sh $<TARGET_FILE:zandrix> $<TARGET_FILE:zandrix-level>)
set_tests_properties(window.real_game PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# The display settings' file handling needs no window system.
target_sources(test_window PRIVATE ${PROJECT_SOURCE_DIR}/platform/sdl/display_settings.cpp)

# Full screen and the remembered mode on a 1920 x 1080 screen.
add_test(NAME window.full_screen
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/full_screen_test.sh $<TARGET_FILE:zandrix>)
set_tests_properties(window.full_screen PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)

# A collection from the launcher to its end by keys alone, on real windows.
add_test(NAME window.keys_only
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/keys_only_test.sh ${PROJECT_BINARY_DIR} $<TARGET_FILE:zandrix-level>)
set_tests_properties(window.keys_only PROPERTIES
  RESOURCE_LOCK zandrix_dist SKIP_RETURN_CODE 77 TIMEOUT 180)
# The same by a game controller alone.
add_test(NAME window.pad_only
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/keys_only_test.sh ${PROJECT_BINARY_DIR} $<TARGET_FILE:zandrix-level> pad)
set_tests_properties(window.pad_only PROPERTIES
  RESOURCE_LOCK zandrix_dist SKIP_RETURN_CODE 77 TIMEOUT 180)

# Game controllers on a real window, attached by the test builds' hook.
add_test(NAME window.game_controller
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/pad_test.sh $<TARGET_FILE:zandrix> $<TARGET_FILE:zandrix-level>)
set_tests_properties(window.game_controller PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
# The sound of a short run through SDL's disk driver, and a driver that fails.
add_test(NAME window.sound
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sound_test.sh $<TARGET_FILE:zandrix> $<TARGET_FILE:zandrix-level>)
set_tests_properties(window.sound PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# A replay recorded in the window with xdotool's keys plays to the same end in
# zandrix-headless and in the window.
add_test(NAME window.replay
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/replay_test.sh $<TARGET_FILE:zandrix>
    $<TARGET_FILE:zandrix-headless> ${PROJECT_BINARY_DIR}/levels/lands)
set_tests_properties(window.replay PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
