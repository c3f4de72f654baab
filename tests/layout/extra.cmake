# The portable game includes no SDL, no POSIX or Windows header and no header of
# a backend.
add_test(NAME game_includes_no_platform_header
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_game_text.sh ${PROJECT_SOURCE_DIR}/game
    "^\\s*#\\s*include\\s*[<\"](SDL|unistd\\.h|windows\\.h|sys/|fcntl\\.h|dirent\\.h|pthread\\.h|dlfcn\\.h|platform/(sdl|headless)/)"
    "game/ must see the layer only through platform's own headers")
# Nor does it reach the layer or the shell through a process-wide hook: the
# platform comes down from runGame, input arrives as an event, and the rules
# report what happened.
add_test(NAME game_reaches_no_global_layer
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_game_text.sh ${PROJECT_SOURCE_DIR}/game
    "platform::current|setCurrent|lastMessage|rulesHost|RulesHost"
    "game/ must use the platform, the event and the report it is given")

# The build itself keeps the layers apart: a file compiled as part of a layer
# sees only the headers of that layer and of what it links. Each probe is a
# one-line file of a layer that includes a header; those that reach up or
# into a backend must fail to compile for want of the header, and those that
# include what the layer stands on must compile.
#   name          layer            header                            outcome
set(layer_probes
  "rule_to_shell|zandrix_sprite|game/shell/shell.h|fails"
  "grid_to_own_layer|zandrix_grid|game/grid/grid.h|compiles"
  "grid_rule_to_shell|zandrix_grid|game/shell/shell.h|fails"
  "loader_to_render|zandrix_levels|game/render/render.h|fails"
  "world_to_platform|zandrix_world|platform/platform.h|fails"
  "shell_to_sdl|zandrix_shell|platform/sdl/sdl_platform.h|fails"
  "shell_to_headless|zandrix_shell|platform/headless/headless_platform.h|fails"
  "shell_to_seam|zandrix_shell|platform/platform.h|compiles"
  "render_to_seam|zandrix_render|platform/platform.h|fails"
  "render_to_surface|zandrix_render|platform/gui/surface.h|compiles"
  "sprite_to_levels|zandrix_sprite|game/levels/levels.h|compiles"
  "shell_to_sprite_steps|zandrix_shell|game/sprite/sprite.h|compiles"
  "shell_to_sprite_local|zandrix_shell|game/sprite/sprite_local.h|fails"
  "shell_to_grid_local|zandrix_shell|game/grid/grid_local.h|fails"
  "gui_to_seam|zandrix_gui|platform/platform.h|fails")
foreach(probe IN LISTS layer_probes)
  string(REPLACE "|" ";" probe "${probe}")
  list(GET probe 0 probe_name)
  list(GET probe 1 probe_layer)
  list(GET probe 2 probe_header)
  list(GET probe 3 probe_outcome)
  set(probe_source ${PROJECT_BINARY_DIR}/layer_probes/${probe_name}.cpp)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/probes/probe.cpp.in ${probe_source} @ONLY)
  add_library(layer_probe_${probe_name} OBJECT EXCLUDE_FROM_ALL ${probe_source})
  # What the layer shows and stands on, and nothing else.
  target_link_libraries(layer_probe_${probe_name} PRIVATE ${probe_layer})
  add_test(NAME layout.${probe_name}_${probe_outcome}
    COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target layer_probe_${probe_name})
  set_tests_properties(layout.${probe_name}_${probe_outcome} PROPERTIES
    RESOURCE_LOCK zandrix_build_tree)
  get_filename_component(header_name ${probe_header} NAME)
  if(probe_outcome STREQUAL "fails")
    string(REPLACE "." "\\." header_pattern "${header_name}")
    set_tests_properties(layout.${probe_name}_${probe_outcome} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header_pattern}.*(No such file|not found)")
  endif()
endforeach()

# Each test of the tree is in exactly one of the parts that ctest -L selects.
add_test(NAME layout.every_test_has_one_label
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_labels.sh ${CMAKE_CTEST_COMMAND} ${PROJECT_BINARY_DIR}
    ${ZANDRIX_TEST_LABELS})
