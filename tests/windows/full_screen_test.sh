#!/usr/bin/env bash
# The Windows game under wine on a 1920 x 1080 screen with a window manager,
# as the Linux game's full-screen test has it: the window opens at the
# largest whole scale that fits the work area, F11 shows the picture at
# scale 2 centred on black over the whole monitor and a click on a menu box
# still chooses it, F11 gives the window back, Alt+Enter switches as well,
# and a restarted game comes back in the mode it was left in, remembered in
# %APPDATA%\Zandrix\display in the Linux game's format, which replaces a
# link in its place, planted or dangling, and never writes through it; a
# pipe in its place keeps no start waiting.
#   full_screen_test.sh WINE_RUN WINDOW_PROBE ZIP [SCREENSHOT]
# SCREENSHOT, when given, receives the screen in full screen.
set -uo pipefail
wine_run=$1 probe=$2 zip=$3 screen_file=${4:-}
. "$(dirname "$0")/../support/real_window.sh"
. "$(dirname "$0")/../support/full_screen_picture.sh"
need_tools Xvfb openbox xdotool xwininfo xprop import convert wine
title='Zandrix  (press F1 for help)'
start_display 1920x1080
# Full screen is the window manager's to grant, as on a player's desktop.
start_window_manager
start_wine "$wine_run" "$probe"
game_pid=""
stop_game() {
  if [ -n "$game_pid" ]; then
    window_probe end "$title" >/dev/null 2>&1
    end_process "$game_pid"
    game_pid=""
  fi
}
at_exit stop_game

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
  window=$(wait_for_window "$title" "$game_pid") || fail "no game window"
  focus_window "$window"
  sleep 0.5
}
client_is() { [ "$(window_probe client "$title")" = "$1" ]; }
expect_client() {  # size, what
  wait_for 5 client_is "$1" || fail "$2: the client area is $(window_probe client "$title"), not $1"
}
frame_is() { [ "$(window_probe frame "$title")" = "$1" ]; }
expect_frame() {  # frame, what
  wait_for 5 frame_is "$1" || fail "$2: the window is $(window_probe frame "$title"), not $1"
}

# --- a new player: the window at scale 2, the largest that fits
start_game
expect_client 1288x1010 "the first start"
# "Game over !" (no levels here) opens while the game starts, in a box of
# the system's that takes the keys while it is open; Enter answers it.
answer_game_over() {
  local box
  box=$(wait_for_window Zandrix...) ||
    fail "no 'Game over !' box: $(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | tr "\n" "|")"
  send_keys "$box" Return
  wait_until_gone Zandrix...
  focus_window "$window"
}
answer_game_over
# Esc opens the menu, sent until the menu shows.
until_menu_shows send_keys "$window" Escape

# --- F11: the picture fills the monitor at scale 2, centred on black
xdotool key F11
expect_frame "1920x1080+0+0 no-caption" "after F11"
expect_menu_at_full_screen
grep -qx 'fullscreen=1' "$settings" 2>/dev/null || fail "full screen is not remembered in $settings"
grep -qx 'scale=2' "$settings" || fail "the scale is not remembered in $settings"
[ -n "$screen_file" ] && screenshot "$screen_file"
echo "ok: F11 shows the picture at scale 2 centred on black over the whole monitor"

# A click on "Continue Game" (400, 215 of the picture) still chooses it.
xdotool mousemove "$(at_x 400)" "$(at_y 215)" click 1
expect_pixel "$(at_x 320)" "$(at_y 400)" "$grey" "the play view after a click on Continue Game"
echo "ok: a click in full screen lands on the picture's pixel under it"

# --- F11 again: the window is back, with its caption
xdotool key F11
expect_client 1288x1010 "after F11 again"
window_probe frame "$title" | grep -q ' caption$' || fail "the window came back without its caption"
grep -qx 'fullscreen=0' "$settings" || fail "the window is not remembered in $settings"
echo "ok: F11 again gives the window back at scale 2"

# --- Alt+Enter switches too, and its Enter does not reach the game
xdotool key alt+Return
expect_frame "1920x1080+0+0 no-caption" "after Alt+Enter"
expect_pixel "$(at_x 320)" "$(at_y 400)" "$grey" "the play view after Alt+Enter"
echo "ok: Alt+Enter switches to full screen"

# --- a restarted game comes back full screen
stop_game
start_game
expect_frame "1920x1080+0+0 no-caption" "a restarted game"
expect_pixel 0 0 "$black" "the restarted game's border"
answer_game_over
xdotool key F11
expect_client 1288x1010 "the restarted game after F11"
stop_game
echo "ok: the mode is remembered across starts"

# --- ZANDRIX_SCALE never makes the window larger than the work area
ZANDRIX_SCALE=3 start_game
expect_client 1288x1010 "ZANDRIX_SCALE=3 on 1920x1080"
stop_game

# --- the settings' file as a link, to a file elsewhere or to nothing: the
# game replaces the link with its own file and never writes or makes what
# the link names
settings_are_a_file() { [ -f "$settings" ] && [ ! -L "$settings" ]; }
for link in planted dangling; do
  outside=$work/outside-settings
  rm -f "$settings" "$outside"
  [ $link = planted ] && printf 'fullscreen=0\nscale=1\n' >"$outside"
  ln -s "$outside" "$settings"
  start_game
  answer_game_over
  xdotool key F11
  wait_for 5 settings_are_a_file || fail "the settings onto a $link link: no file of their own in its place"
  xdotool key F11
  stop_game
  if [ $link = planted ]; then
    [ "$(cat "$outside")" = $'fullscreen=0\nscale=1' ] || fail "the settings were written through a planted link"
  else
    [ ! -e "$outside" ] || fail "the settings onto a dangling link made its target"
  fi
  grep -qx 'fullscreen=0' "$settings" || fail "the settings onto a $link link do not keep the window"
done
echo "ok: the settings replace a link in their place and never write through it"

# --- a pipe as the settings: read before the window opens, while the
# single-copy lock is held, it gives the defaults at once and stays a pipe
rm -f "$settings"
mkfifo "$settings"
start_game
answer_game_over
stop_game
[ -p "$settings" ] || fail "the pipe as the settings is gone"
rm -f "$settings"
echo "ok: a pipe as the settings does not keep the game from starting"
echo "PASS"
