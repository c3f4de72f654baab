#!/usr/bin/env bash
# The game in a real window on a private X server: the window's title and
# size, the single-instance rule, and a key reaching the game.
# Then the menu as a player sees it, "Continue Game" back to the play view,
# and a level chosen by typing its number into the cheat dialog.
#   real_window_test.sh PATH-TO-zandrix PATH-TO-zandrix-level
set -uo pipefail

game=$(realpath "${1:?usage: real_window_test.sh PATH-TO-zandrix PATH-TO-zandrix-level}")
level_tool=$(realpath "${2:?usage: real_window_test.sh PATH-TO-zandrix PATH-TO-zandrix-level}")
. "$(dirname "$0")/../support/real_window.sh"
need_tools Xvfb xdotool xwininfo import convert
start_display

# The single-instance lock of this run, apart from any game running elsewhere.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export ZANDRIX_SCALE=1
# The display settings of this run, apart from the player's own.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$work/collection/levels"
cd "$work/collection" || fail "no collection folder"

# Level 2 only: the game starts on "Game over !", and the dialog brings
# level 2, whose red block fills the top-left cell of the play area.
{
  echo "colour R FF0000"
  echo "picture red"
  for _ in $(seq 32); do echo "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR"; done
  echo "end"
  echo "block red 0 0"
  echo "actor Player 300 200"
  echo "  anim 0 red"
  echo "end"
} >"$work/red.zls"
"$level_tool" build "$work/red.zls" "$work/collection/levels/2.bin" || fail "the test level did not compile"

"$game" >"$work/game.log" 2>&1 &
game_pid=$!
ends_at_exit "$game_pid"
title='Zandrix  (press F1 for help)'
window=$(wait_for_window "$title" "$game_pid") || fail "no window titled '$title'"

size=$(window_size "$window")
[ "$size" = "644x505" ] || fail "client area is $size, not 644x505"

# A second copy ends at once, with status 0, and leaves the first running.
start=$(date +%s%N)
timeout 10 "$game" >"$work/second.log" 2>&1
second=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$second" -eq 0 ] || fail "the second copy ended with status $second"
[ "$elapsed_ms" -lt 2000 ] || fail "the second copy took $elapsed_ms ms to end"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy ended when the second started"
grep -q '^zandrix: another copy of Zandrix is running' "$work/second.log" ||
  fail "the second copy said nothing on stderr: $(cat "$work/second.log")"

# Without levels the game opens on "Game over !": Enter answers it, then Esc
# opens the menu, whose background is teal.
focus_window "$window"
sleep 0.3
xdotool key --delay 100 Return
sleep 0.5
xdotool key Escape
expect_pixel 320 400 "srgb(0,130,107)" "after Enter and Esc, the menu's teal" "$window"

# The menu: the blue title bar and the light grey command boxes.
expect_pixel 110 10 "srgb(0,0,255)" "menu title bar" "$window"
expect_pixel 335 110 "srgb(190,190,190)" "Restart Level box" "$window"
expect_pixel 335 35 "srgb(0,0,0)" "Quality box" "$window"

# "Continue Game" goes back to the grey play view.
xdotool mousemove --window "$window" 400 215 click 1
expect_pixel 320 400 "srgb(190,190,190)" "play view after Continue Game" "$window"

# Esc, "Cheat codes...", the digit 2 typed into "Level :", then "Start...".
xdotool key Escape
expect_pixel 320 400 "srgb(0,130,107)" "menu again" "$window"
xdotool mousemove --window "$window" 400 90 click 1
sleep 0.5
xdotool mousemove --window "$window" 460 197 click 1
sleep 0.2
xdotool type --delay 50 "2"
sleep 0.2
xdotool mousemove --window "$window" 458 297 click 1
expect_pixel 10 10 "srgb(255,0,0)" "level 2 after typing 2 and Start..." "$window"
expect_pixel 320 400 "srgb(190,190,190)" "play resumed after Start..." "$window"

kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the test"
echo "PASS: window $window of 644x505, second copy ended in ${elapsed_ms} ms, menu, Continue Game and the typed level work"
exit 0
