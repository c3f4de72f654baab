# The game's picture at full screen on a 1920 x 1080 screen, as the Linux and
# the Windows game both show it: at scale 2, centred on black. Sourced after
# real_window.sh, by the full-screen tests of both.
#   at_x X, at_y Y                 print the screen's pixel that shows the
#                                  picture's (X, Y)
#   expect_menu_at_full_screen     the menu inside the picture, black around it
#   until_menu_shows COMMAND...    runs COMMAND (keys that open the menu) until the
#                                  menu shows in $window, the game's window at
#                                  scale 2, ten times at most, else fails
#   $teal $grey $black             the menu's ground, the play view's, the border's

# The picture's pixel (x, y) covers the screen's (316 + 2x, 35 + 2y) and its
# right and lower neighbours.
at_x() { echo $((316 + 2 * $1 + 1)); }
at_y() { echo $((35 + 2 * $1 + 1)); }
teal="srgb(0,130,107)"
grey="srgb(190,190,190)"
black="srgb(0,0,0)"

expect_menu_at_full_screen() {
  expect_pixel "$(at_x 320)" "$(at_y 400)" "$teal" "the menu in full screen"
  expect_pixel "$(at_x 110)" "$(at_y 10)" "srgb(0,0,255)" "the menu's title bar in full screen"
  expect_pixel 315 540 "$black" "left of the picture"
  expect_pixel 1604 540 "$black" "right of the picture"
  expect_pixel 960 34 "$black" "above the picture"
  expect_pixel 960 1045 "$black" "below the picture"
}

# A loaded machine may show the "Game over !" box late, when a key meant for
# it has gone to the game, so the keys are sent again until the menu shows.
menu_shows_in_window() { [ "$(pixel_at 641 801 "$window")" = "$teal" ]; }
until_menu_shows() {
  local try
  for try in $(seq 10); do
    "$@"
    wait_for 1 menu_shows_in_window && return 0
  done
  fail "the menu did not open after the Game over box ($try tries)"
}
