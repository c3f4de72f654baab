#!/usr/bin/env bash
# The Windows game under wine on a 1920 x 1080 screen with a window manager,
# as the Linux game's full-screen test has it: the window opens at the
# largest whole scale that fits the work area, F11 shows the picture at
# scale 2 centred on black over the whole monitor and a click on a menu box
# still chooses it, F11 gives the window back, Alt+Enter switches as well,
# and a restarted game comes back in the mode it was left in, remembered in
# %APPDATA%\Zandrix\display in the Linux game's format.
#   full_screen_test.sh WINE_RUN WINDOW_PROBE ZIP [SCREENSHOT]
# SCREENSHOT, when given, receives the screen in full screen.
set -uo pipefail
wine_run=$1 probe=$2 zip=$3 screenshot=${4:-}
for tool in Xvfb openbox xdotool xwininfo xprop import convert wine; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps test)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zandrix-wine-full-screen.XXXXXX")
xvfb_pid="" wm_pid="" game_pid=""
export ZANDRIX_WINEPREFIX="$work/prefix"
title='Zandrix  (press F1 for help)'
stop_game() {
  if [ -n "$game_pid" ]; then
    "$wine_run" "$probe" end "$title" >/dev/null 2>&1
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
  fi
}
cleanup() {
  stop_game
  [ -d "$ZANDRIX_WINEPREFIX" ] && WINEPREFIX="$ZANDRIX_WINEPREFIX" wineserver -k 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do [ -f "$log" ] && sed "s|^|  $(basename "$log"): |" "$log"; done
  exit 1
}
probe() { "$wine_run" "$probe" "$@" 2>>"$work/probe.log" | tr -d '\r'; }

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"
# Full screen is the window manager's to grant, as on a player's desktop.
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

if ! "$wine_run" "$probe" >/dev/null 2>"$work/wineboot.log" && ! [ -f "$ZANDRIX_WINEPREFIX/system.reg" ]; then
  echo "SKIP: wine cannot start here: $(head -n3 "$work/wineboot.log")"
  exit 77
fi
: >"$work/wineboot.log"

# The game alone in a collection folder without levels, as the Linux test has it.
mkdir -p "$work/unpacked" "$work/collection/levels"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
cp "$work/unpacked/Zandrix/lands/zandrix.exe" "$work/collection/" || fail "the zip holds no lands/zandrix.exe"
appdata=$(WINEPREFIX=$ZANDRIX_WINEPREFIX WINEDEBUG=-all winepath -u "$("$wine_run" cmd /c 'echo %APPDATA%' | tr -d '\r')" 2>/dev/null)
[ -d "$appdata" ] || fail "no %APPDATA% folder in the prefix ($appdata)"
settings=$appdata/Zandrix/display

window=""
start_game() {
  (cd "$work/collection" && exec "$wine_run" ./zandrix.exe >"$work/game.log" 2>&1) &
  game_pid=$!
  window=""
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "^Zandrix  \\(press F1 for help\\)\$" 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no game window"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
  sleep 0.5
}
expect_client() {  # size, what
  local got=""
  for _ in $(seq 50); do
    got=$(probe client "$title")
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the client area is $got, not $1"
}
expect_frame() {  # frame, what
  local got=""
  for _ in $(seq 50); do
    got=$(probe frame "$title")
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the window is $got, not $1"
}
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
  fail "$4: screen pixel ($1, $2) is $got, not $3"
}
window_pixel() {
  import -window "$window" "$work/window.png" 2>/dev/null &&
    convert "$work/window.png" -format "%[pixel:p{$1,$2}]" info: 2>/dev/null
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
expect_client 1288x1010 "the first start"
# "Game over !" (no levels here) opens while the game starts, in a box of
# the system's that takes the keys while it is open; Enter answers it.
answer_game_over() {
  local box=""
  for _ in $(seq 50); do
    box=$(xdotool search --onlyvisible --name '^Zandrix\.\.\.$' 2>/dev/null | head -n1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no 'Game over !' box: $(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | tr "\n" "|")"
  xdotool windowfocus --sync "$box" key Return 2>/dev/null
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name '^Zandrix\.\.\.$' 2>/dev/null)" ] && break
    sleep 0.1
  done
  xdotool windowfocus --sync "$window" 2>/dev/null
}
answer_game_over
# Esc opens the menu, sent until the menu's teal shows.
menu_open=""
for _ in $(seq 10); do
  xdotool windowfocus --sync "$window" key Escape 2>/dev/null
  for _ in $(seq 10); do
    [ "$(window_pixel 641 801)" = "$teal" ] && menu_open=yes && break
    sleep 0.1
  done
  [ -n "$menu_open" ] && break
done
[ -n "$menu_open" ] || fail "the menu did not open after the Game over box"

# --- F11: the picture fills the monitor at scale 2, centred on black
xdotool key F11
expect_frame "1920x1080+0+0 no-caption" "after F11"
expect_screen_pixel "$(at_x 320)" "$(at_y 400)" "$teal" "the menu in full screen"
expect_screen_pixel "$(at_x 110)" "$(at_y 10)" "srgb(0,0,255)" "the menu's title bar in full screen"
expect_screen_pixel 315 540 "$black" "left of the picture"
expect_screen_pixel 1604 540 "$black" "right of the picture"
expect_screen_pixel 960 34 "$black" "above the picture"
expect_screen_pixel 960 1045 "$black" "below the picture"
grep -qx 'fullscreen=1' "$settings" 2>/dev/null || fail "full screen is not remembered in $settings"
grep -qx 'scale=2' "$settings" || fail "the scale is not remembered in $settings"
[ -n "$screenshot" ] && import -window root "$screenshot"
echo "ok: F11 shows the picture at scale 2 centred on black over the whole monitor"

# A click on "Continue Game" (400, 215 of the picture) still chooses it.
xdotool mousemove "$(at_x 400)" "$(at_y 215)" click 1
expect_screen_pixel "$(at_x 320)" "$(at_y 400)" "$grey" "the play view after a click on Continue Game"
echo "ok: a click in full screen lands on the picture's pixel under it"

# --- F11 again: the window is back, with its caption
xdotool key F11
expect_client 1288x1010 "after F11 again"
probe frame "$title" | grep -q ' caption$' || fail "the window came back without its caption"
grep -qx 'fullscreen=0' "$settings" || fail "the window is not remembered in $settings"
echo "ok: F11 again gives the window back at scale 2"

# --- Alt+Enter switches too, and its Enter does not reach the game
xdotool key alt+Return
expect_frame "1920x1080+0+0 no-caption" "after Alt+Enter"
expect_screen_pixel "$(at_x 320)" "$(at_y 400)" "$grey" "the play view after Alt+Enter"
echo "ok: Alt+Enter switches to full screen"

# --- a restarted game comes back full screen
stop_game
start_game
expect_frame "1920x1080+0+0 no-caption" "a restarted game"
expect_screen_pixel 0 0 "$black" "the restarted game's border"
answer_game_over
xdotool key F11
expect_client 1288x1010 "the restarted game after F11"
stop_game
echo "ok: the mode is remembered across starts"

# --- ZANDRIX_SCALE never makes the window larger than the work area
ZANDRIX_SCALE=3 start_game
expect_client 1288x1010 "ZANDRIX_SCALE=3 on 1920x1080"
stop_game
echo "PASS"
