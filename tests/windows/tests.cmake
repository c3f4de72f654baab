# Tests of the Windows build, run under wine (the build's emulator).
#
# With ZANDRIX_LINUX_BUILD naming a Linux build tree of the same sources, the
# Windows zandrix-headless plays every shipped level's solution on the Linux
# build's level files beside the Linux program, and both must end alike.
set(windows_tests_dir ${CMAKE_CURRENT_LIST_DIR})
set(wine_run ${PROJECT_SOURCE_DIR}/scripts/wine-run)
set(ZANDRIX_LINUX_BUILD "" CACHE PATH "A Linux build tree to compare the Windows programs with")

# The game's unit tests, as on Linux one program per folder, for the folders
# that need nothing of a POSIX system; each test runs under wine.
file(GLOB support_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
add_library(zandrix_test_support STATIC ${support_sources})
target_include_directories(zandrix_test_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zandrix_test_support PUBLIC zandrix_game GTest::gtest PRIVATE zandrix_warnings)
foreach(area world grid sprite render shell platform)
  file(GLOB area_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${area}/*.cpp)
  add_executable(test_${area} ${area_sources})
  target_link_libraries(test_${area} PRIVATE zandrix_warnings zandrix_test_support
    zandrix_platform_headless zandrix_png zandrix_files GTest::gtest_main)
  target_compile_definitions(test_${area} PRIVATE
    ZANDRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZANDRIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(test_${area} DISCOVERY_TIMEOUT 120 TEST_PREFIX windows.
    PROPERTIES ENVIRONMENT "ZANDRIX_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS windows)
endforeach()

# The Windows files and processes themselves.
add_executable(test_windows_files ${windows_tests_dir}/files_test.cpp)
target_link_libraries(test_windows_files PRIVATE zandrix_warnings zandrix_files GTest::gtest_main)
gtest_discover_tests(test_windows_files DISCOVERY_TIMEOUT 120 TEST_PREFIX windows.
  PROPERTIES LABELS windows)

if(ZANDRIX_LINUX_BUILD)
  set(linux_headless ${ZANDRIX_LINUX_BUILD}/programs/zandrix-headless)
  set(linux_levels ${ZANDRIX_LINUX_BUILD}/levels)
  set(solutions ${PROJECT_SOURCE_DIR}/tests/content/solutions)

  function(same_as_linux_test name level script record extra)
    add_test(NAME windows.same_as_linux.${name}
      COMMAND bash ${windows_tests_dir}/same_as_linux.sh ${wine_run} ${linux_headless}
        $<TARGET_FILE:zandrix-headless> ${level} ${script} ${record} "${extra}" ${ARGN})
    set_tests_properties(windows.same_as_linux.${name} PROPERTIES TIMEOUT 120)
  endfunction()

  foreach(collection lands sokoban)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/levels/${collection}/*.zls)
    foreach(source IN LISTS sources)
      get_filename_component(number ${source} NAME_WE)
      same_as_linux_test(${collection}-${number} ${linux_levels}/${collection}/${number}.bin
        ${solutions}/${collection}-${number}.txt 0 "")
    endforeach()
  endforeach()
  file(GLOB pack_solutions CONFIGURE_DEPENDS ${solutions}/supaplex-*.txt)
  foreach(solution IN LISTS pack_solutions)
    get_filename_component(name ${solution} NAME_WE)
    string(REPLACE "supaplex-" "" record ${name})
    math(EXPR index "${record} - 1")
    same_as_linux_test(${name} ${linux_levels}/supaplex/1.bin ${solution} ${index} "")
  endforeach()

  # The save slot written, replaced by a second save and read back, on a
  # sprite level and on a grid record: the same slot bytes on both systems.
  set(save_twice "press Esc\\nclick 400 165\\nanswer Yes\\nanswer OK\\nwait 20\\npress Esc\\nclick 400 165\\nanswer Yes\\nanswer OK\\npress Esc\\nclick 400 140\\nanswer Yes\\nwait 5\\n")
  same_as_linux_test(save-lands-1 ${linux_levels}/lands/1.bin ${solutions}/lands-1.txt 0 "${save_twice}")
  same_as_linux_test(save-supaplex-2 ${linux_levels}/supaplex/1.bin ${solutions}/supaplex-2.txt 1 "${save_twice}")

  # A file of Sokoban puzzles opened with --open, drawn with the collection's
  # pictures and won by taps of assisted play: the same game on both systems.
  set(open_taps "answer OK\\nwait 2\\npress Right\\nwait 12\\npress Right\\nwait 12\\npress Right\\nwait 12\\npress Right\\nwait 30\\n")
  same_as_linux_test(open-sokoban-puzzles ${linux_levels}/sokoban/1.bin /dev/null 0 "${open_taps}"
    ${windows_tests_dir}/open_puzzles.xsb)

  # Links, a journal naming a link and a pipe where the slot's files belong.
  add_test(NAME windows.slot_files
    COMMAND bash ${windows_tests_dir}/slot_files_test.sh ${wine_run} $<TARGET_FILE:zandrix-headless>
      ${linux_levels}/supaplex/1.bin)
  set_tests_properties(windows.slot_files PROPERTIES TIMEOUT 600)

  # Replays recorded on either system play alike on both (the shipped ones
  # are made by the Linux build).
  add_test(NAME windows.replays_same_as_linux
    COMMAND bash ${windows_tests_dir}/replays_same_as_linux.sh ${wine_run} ${linux_headless}
      $<TARGET_FILE:zandrix-headless> ${linux_levels} ${solutions})
  set_tests_properties(windows.replays_same_as_linux PROPERTIES TIMEOUT 300)

  # The level compiler gives the same bytes on both systems, and the winning
  # replays recorded beside them under wine are the Linux build's, byte for byte.
  add_test(NAME windows.level_files_same_as_linux
    COMMAND diff -r ${PROJECT_BINARY_DIR}/levels ${linux_levels})
else()
  message(STATUS "ZANDRIX_LINUX_BUILD not set: the Windows programs are not compared with the Linux ones")
endif()

# The winning replays F3 shows travel in the zip and win under wine.
if(ZANDRIX_WITH_WIN32)
  add_test(NAME windows.shipped_replays
    COMMAND bash ${windows_tests_dir}/shipped_replays_test.sh ${wine_run}
      $<TARGET_FILE:zandrix-headless> ${PROJECT_BINARY_DIR}/zandrix-${PROJECT_VERSION}-windows.zip
      ${ZANDRIX_LEVELS_DIR})
  set_tests_properties(windows.shipped_replays PROPERTIES TIMEOUT 300)
endif()

# The game and the launcher in real windows under wine, on a private X server.
if(ZANDRIX_WITH_WIN32)
  zandrix_program(window-probe SOURCES ${windows_tests_dir}/window_probe.cpp
    LINKS zandrix_resources zandrix_launcher zandrix_platform_win32 zandrix_files user32)
endif()
if(ZANDRIX_WITH_WIN32)
  # Pads of a test's own, in the place of the system's XInput library.
  add_library(stand_in_xinput SHARED ${windows_tests_dir}/stand_in_xinput.cpp)
  set_target_properties(stand_in_xinput PROPERTIES OUTPUT_NAME xinput1_4 PREFIX "")
  target_link_options(stand_in_xinput PRIVATE -static -static-libgcc -static-libstdc++)
  target_link_libraries(stand_in_xinput PRIVATE zandrix_warnings)
endif()
if(ZANDRIX_WITH_WIN32 AND ZANDRIX_LINUX_BUILD)
  add_test(NAME windows.real_window
    COMMAND bash ${windows_tests_dir}/real_window_test.sh ${wine_run} $<TARGET_FILE:window-probe>
      ${PROJECT_BINARY_DIR}/zandrix-${PROJECT_VERSION}-windows.zip ${linux_headless} ${linux_levels}
      ${ZANDRIX_LINUX_BUILD}/tools/zandrix-level $<TARGET_FILE:stand_in_xinput>)
  set_tests_properties(windows.real_window PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77
    RESOURCE_LOCK zandrix_wine_display)
endif()
if(ZANDRIX_WITH_WIN32)
  # zandrix.exe --replay and F3 in the real window, ending as zandrix-headless.exe does.
  add_test(NAME windows.replay_window
    COMMAND bash ${windows_tests_dir}/replay_window_test.sh ${wine_run} $<TARGET_FILE:window-probe>
      ${PROJECT_BINARY_DIR}/zandrix-${PROJECT_VERSION}-windows.zip $<TARGET_FILE:zandrix-headless>)
  set_tests_properties(windows.replay_window PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
    RESOURCE_LOCK zandrix_wine_display)
endif()
if(ZANDRIX_WITH_WIN32)
  # The launcher's dialog and splash at 192 dpi.
  add_test(NAME windows.launcher_dpi
    COMMAND bash ${windows_tests_dir}/launcher_dpi_test.sh ${wine_run}
      ${PROJECT_BINARY_DIR}/zandrix-${PROJECT_VERSION}-windows.zip)
  set_tests_properties(windows.launcher_dpi PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
    RESOURCE_LOCK zandrix_wine_display)
endif()
if(ZANDRIX_WITH_WIN32)
  # F11 and Alt+Enter on a 1920 x 1080 screen with a window manager, as on Linux.
  add_test(NAME windows.full_screen
    COMMAND bash ${windows_tests_dir}/full_screen_test.sh ${wine_run} $<TARGET_FILE:window-probe>
      ${PROJECT_BINARY_DIR}/zandrix-${PROJECT_VERSION}-windows.zip)
  set_tests_properties(windows.full_screen PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77
    RESOURCE_LOCK zandrix_wine_display)
endif()
if(ZANDRIX_WITH_WIN32)
  # The installer: a silent install, a save in the player's folder, a silent
  # uninstall. Without makensis there is no installer, and the test says so.
  add_test(NAME windows.installer
    COMMAND bash ${windows_tests_dir}/installer_test.sh ${wine_run} $<TARGET_FILE:window-probe>
      ${ZANDRIX_INSTALLER_FILE})
  set_tests_properties(windows.installer PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)
endif()

# Every test of this build carries the one label of the Windows tests.
get_directory_property(windows_tests TESTS)
if(windows_tests)
  set_tests_properties(${windows_tests} PROPERTIES LABELS windows)
endif()
