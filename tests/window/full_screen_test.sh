#!/usr/bin/env bash
# The game on a 1920 x 1080 screen of a private X server: the window opens at
# the largest scale that fits, F11 shows the picture at scale 2 centred on
# black and a click on a menu box still chooses it, F11 gives the window back,
# Alt+Enter switches as well, and a restarted game comes back in the mode it
# was left in, remembered in the configuration directory; a second copy
# brings the running one to the front.
#   full_screen_test.sh PATH-TO-zandrix
set -uo pipefail

game=$(realpath "${1:?usage: full_screen_test.sh PATH-TO-zandrix}")
. "$(dirname "$0")/../support/real_window.sh"
. "$(dirname "$0")/../support/full_screen_picture.sh"
need_tools Xvfb openbox xdotool xwininfo xprop import convert
game_pid=""
stop_game() {
  if [ -n "$game_pid" ]; then end_process "$game_pid"; fi
  game_pid=""
}
at_exit stop_game
start_display 1920x1080
# Full screen is the window manager's to grant, as on a player's desktop.
start_window_manager

export XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/config"
export HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset ZANDRIX_SCALE
settings=$XDG_CONFIG_HOME/zandrix/display
mkdir -p "$work/collection/levels"
cd "$work/collection" || fail "no collection folder"

window=""
start_game() {
  "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(wait_for_window 'Zandrix  (press F1 for help)' "$game_pid") || fail "no game window"
  focus_window "$window"
  sleep 0.3
}

window_is() { [ "$(window_size "$window")" = "$1" ]; }
expect_size() {  # size, what
  wait_for 5 window_is "$1" || fail "$2: the window is $(window_size "$window"), not $1"
}

# --- a new player: the window at scale 2, the largest that fits
start_game
expect_size 1288x1010 "the first start"
# "Game over !" (no levels here) opens while the game starts; Enter answers
# it and Esc opens the menu; the pair is sent until the menu shows (an OK
# box ignores Esc).
enter_then_esc() {
  xdotool key Return
  sleep 0.5
  xdotool key Escape
}
until_menu_shows enter_then_esc

# --- F11: the picture fills the screen at scale 2, centred on black
xdotool key F11
expect_size 1920x1080 "after F11"
expect_menu_at_full_screen
expect_pixel 316 35 "$(pixel_at 317 36)" "the picture's first pixel"
grep -qx 'fullscreen=1' "$settings" 2>/dev/null || fail "full screen is not remembered in $settings"

# A click on "Continue Game" (400, 215 of the picture) still chooses it.
xdotool mousemove "$(at_x 400)" "$(at_y 215)" click 1
expect_pixel "$(at_x 320)" "$(at_y 400)" "$grey" "the play view after a click on Continue Game"

# --- F11 again: the window is back
xdotool key F11
expect_size 1288x1010 "after F11 again"
grep -qx 'fullscreen=0' "$settings" || fail "the window is not remembered in $settings"

# --- Alt+Enter switches too, and its Enter does not reach the game
xdotool key alt+Return
expect_size 1920x1080 "after Alt+Enter"
expect_pixel "$(at_x 320)" "$(at_y 400)" "$grey" "the play view after Alt+Enter"

# --- a restarted game comes back full screen
stop_game
start_game
expect_size 1920x1080 "a restarted game"
expect_pixel 0 0 "$black" "the restarted game's border"
xdotool key F11
expect_size 1288x1010 "the restarted game after F11"
stop_game

# --- and back in a window after a run that ended in one
start_game
expect_size 1288x1010 "a game restarted after leaving full screen"

# --- ZANDRIX_SCALE never makes the window larger than the screen
stop_game
ZANDRIX_SCALE=3 start_game
expect_size 1288x1010 "ZANDRIX_SCALE=3 on 1920x1080"
grep -q 'ZANDRIX_SCALE=3 does not fit' "$work/game.log" || fail "no word on stderr of the cut scale"

# --- a second copy brings the first, minimised, back to the front and ends
xdotool windowminimize --sync "$window" 2>/dev/null || xdotool windowminimize "$window"
"$game" >"$work/second.log" 2>&1 || fail "the second copy ended with $?: $(cat "$work/second.log")"
game_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
wait_for 5 game_is_active ||
  fail "a second copy left the running game in the background (active: $(xdotool getactivewindow 2>/dev/null))"

kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the test"
echo "PASS: full screen at scale 2 centred, a menu click, the window back, the mode remembered"
exit 0
