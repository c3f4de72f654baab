# The portable game includes no window-system or operating-system header.
add_test(NAME game_includes_no_platform_header
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_game_includes.sh ${PROJECT_SOURCE_DIR}/game)
