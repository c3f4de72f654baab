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
for tool in Xvfb openbox xdotool xwininfo xprop import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zandrix-full-screen.XXXXXX")
# The test's own folder in the build tree, where a failure's screen is kept.
here=$PWD
xvfb_pid=""
wm_pid=""
game_pid=""
stop_game() {
  if [ -n "$game_pid" ]; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
  fi
}
cleanup() {
  stop_game
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*"
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"
  exit 1
}

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$work/display")"
# Full screen is the window manager's to grant, as on a player's desktop.
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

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
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Zandrix  \(press F1 for help\)$' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no game window"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
  sleep 0.3
}

window_size() {
  xwininfo -id "$window" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'
}
expect_size() {  # size, what
  local got=""
  for _ in $(seq 50); do
    got=$(window_size)
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the window is $got, not $1"
}

# A pixel of the whole screen.
screen_pixel() {
  import -window root "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info: 2>/dev/null
}
expect_screen_pixel() {  # x, y, colour, what
  local got=""
  for _ in $(seq 50); do
    got=$(screen_pixel "$1" "$2")
    [ "$got" = "$3" ] && return 0
    sleep 0.1
  done
  import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "$here/full-screen-failure.png"
  fail "$4: screen pixel ($1, $2) is $got, not $3"
}

# Full screen at scale 2 on 1920 x 1080: the picture's pixel (x, y) covers
# the screen's (316 + 2x, 35 + 2y) and its right and lower neighbours.
at_x() { echo $((316 + 2 * $1 + 1)); }
at_y() { echo $((35 + 2 * $1 + 1)); }
teal="srgb(0,130,107)"
grey="srgb(190,190,190)"
black="srgb(0,0,0)"

# --- a new player: the window at scale 2, the largest that fits
start_game
expect_size 1288x1010 "the first start"
# "Game over !" (no levels here) opens while the game starts; Enter answers
# it and Esc opens the menu. A loaded machine may show the box late, when
# the first Enter has gone to the game, so the pair is sent until the menu's
# teal shows in the window (an OK box ignores Esc).
window_pixel() {
  import -window "$window" "$work/window.png" 2>/dev/null &&
    convert "$work/window.png" -format "%[pixel:p{$1,$2}]" info: 2>/dev/null
}
menu_open=""
for _ in $(seq 10); do
  xdotool key Return
  sleep 0.5
  xdotool key Escape
  for _ in $(seq 10); do
    [ "$(window_pixel 641 801)" = "srgb(0,130,107)" ] && menu_open=yes && break
    sleep 0.1
  done
  [ -n "$menu_open" ] && break
done
[ -n "$menu_open" ] || fail "the menu did not open after the Game over box"

# --- F11: the picture fills the screen at scale 2, centred on black
xdotool key F11
expect_size 1920x1080 "after F11"
expect_screen_pixel "$(at_x 320)" "$(at_y 400)" "$teal" "the menu in full screen"
expect_screen_pixel "$(at_x 110)" "$(at_y 10)" "srgb(0,0,255)" "the menu's title bar in full screen"
expect_screen_pixel 315 540 "$black" "left of the picture"
expect_screen_pixel 1604 540 "$black" "right of the picture"
expect_screen_pixel 960 34 "$black" "above the picture"
expect_screen_pixel 960 1045 "$black" "below the picture"
expect_screen_pixel 316 35 "$(screen_pixel 317 36)" "the picture's first pixel"
grep -qx 'fullscreen=1' "$settings" 2>/dev/null || fail "full screen is not remembered in $settings"

# A click on "Continue Game" (400, 215 of the picture) still chooses it.
xdotool mousemove "$(at_x 400)" "$(at_y 215)" click 1
expect_screen_pixel "$(at_x 320)" "$(at_y 400)" "$grey" "the play view after a click on Continue Game"

# --- F11 again: the window is back
xdotool key F11
expect_size 1288x1010 "after F11 again"
grep -qx 'fullscreen=0' "$settings" || fail "the window is not remembered in $settings"

# --- Alt+Enter switches too, and its Enter does not reach the game
xdotool key alt+Return
expect_size 1920x1080 "after Alt+Enter"
expect_screen_pixel "$(at_x 320)" "$(at_y 400)" "$grey" "the play view after Alt+Enter"

# --- a restarted game comes back full screen
stop_game
start_game
expect_size 1920x1080 "a restarted game"
expect_screen_pixel 0 0 "$black" "the restarted game's border"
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
active=""
"$game" >"$work/second.log" 2>&1 || fail "the second copy ended with $?: $(cat "$work/second.log")"
for _ in $(seq 50); do
  active=$(xdotool getactivewindow 2>/dev/null)
  [ "$active" = "$window" ] && break
  sleep 0.1
done
[ "$active" = "$window" ] || fail "a second copy left the running game in the background (active: $active)"

kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the test"
echo "PASS: full screen at scale 2 centred, a menu click, the window back, the mode remembered"
exit 0
