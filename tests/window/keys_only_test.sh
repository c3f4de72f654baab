#!/usr/bin/env bash
# A collection played through with the keyboard alone, or with a game
# controller alone, on real windows under an X server of our own: the
# launcher's buttons by the arrows (the d-pad) and Enter (South), each level
# walked to its exit, "Next Level..." reached with an arrow (the d-pad) and
# chosen with Enter (South), the ending after the last level and the level
# select after it by Enter (South). The menu shows no highlight until an arrow is pressed.
# The pad is a virtual one, attached by the test builds' hook in the launcher
# and again in the game it starts (ZANDRIX_TEST_PAD, and the game's ".next").
#   keys_only_test.sh BINARY_DIR PATH-TO-zandrix-level [keys|pad]
set -uo pipefail
binary_dir=${1:?usage: keys_only_test.sh BINARY_DIR PATH-TO-zandrix-level [keys|pad]}
level_tool=$(realpath "${2:?usage: keys_only_test.sh BINARY_DIR PATH-TO-zandrix-level [keys|pad]}")
by=${3:-keys}
case "$by" in keys | pad) ;; *) echo "keys_only_test.sh: play by keys or pad, not $by" >&2; exit 2 ;; esac
. "$(dirname "$0")/../support/real_window.sh"
need_tools Xvfb xdotool import convert
launcher_pid=""
game_pid=""
at_exit 'end_process $game_pid $launcher_pid'
game_window=""
pixel_is() { [ "$(pixel_at "$1" "$2" "$game_window")" = "$3" ]; }
pixel_is_not() { local got; got=$(pixel_at "$1" "$2" "$game_window") && [ "$got" != "$3" ]; }

# Three levels in the Lands folder of a tree of our own: a floor, the player,
# an exit two steps to the player's right, and a mark in the top-left cell
# that tells the levels apart.
level() {  # mark-colour
  echo "colour M $1"
  echo "colour G 808080"
  echo "colour B 0000FF"
  for name in M G B; do
    echo "picture p$name"
    for _ in $(seq 32); do printf "$name%.0s" $(seq 32); echo; done
    echo "end"
  done
  echo "block pM 0 0"
  echo "row pG 0 288 20"
  echo "block pB 352 256 Exit"
  echo "actor Player 300 256"
  for anim in 0 1 2 3 4 5; do echo "  anim $anim pB"; done
  echo "end"
}
dist=$work/dist
mkdir -p "$dist/lands/levels"
cp "$binary_dir/dist/start" "$dist/" || fail "no launcher in $binary_dir/dist"
cp "$binary_dir/dist/lands/zandrix" "$dist/lands/" || fail "no game in $binary_dir/dist/lands"
marks=("0,255,0" "255,0,255" "0,255,255")
for n in 1 2 3; do
  IFS=, read -r r g b <<<"${marks[n - 1]}"
  level "$(printf '%02X%02X%02X' "$r" "$g" "$b")" >"$work/$n.zls"
  "$level_tool" build "$work/$n.zls" "$dist/lands/levels/$n.bin" || fail "level $n did not compile"
done

start_display
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME="$work/config"
export ZANDRIX_SCALE=1

# The player's hands: the keyboard's keys, or the pad's buttons. The launcher's
# pad follows $work/pad, the game's $work/pad.next; a keyboard player's
# programs follow no pad script at all.
if [ "$by" = pad ]; then
  export ZANDRIX_TEST_PAD="$work/pad"
  : >"$work/pad"
  : >"$work/pad.next"
fi
pad_file="$work/pad"
button_of() {
  case "$1" in Return) echo south ;; Down) echo down ;; Up) echo up ;; Right) echo right ;; esac
}
# A press and its release, apart long enough for the pad to be read between.
tap() {
  local key
  for key in "$@"; do
    if [ "$by" = keys ]; then
      xdotool key "$key"
    else
      echo "1 press $(button_of "$key")" >>"$pad_file"
      sleep 0.2
      echo "1 release $(button_of "$key")" >>"$pad_file"
    fi
    sleep 0.1
  done
}
hold() {
  if [ "$by" = keys ]; then xdotool keydown "$1"; else echo "1 press $(button_of "$1")" >>"$pad_file"; fi
}
let_go() {
  if [ "$by" = keys ]; then xdotool keyup "$1"; else echo "1 release $(button_of "$1")" >>"$pad_file"; fi
}
plug_in() {  # a pad into the program that follows this file
  pad_file=$1
  if [ "$by" = pad ]; then
    echo attach >>"$pad_file"
    sleep 0.5
  fi
}

# The launcher: Down moves to "Sokoban", Up back to "Lands", Enter starts it.
(cd "$dist" && exec ./start) &
launcher_pid=$!
launcher_window=$(wait_for_window Zandrix "$launcher_pid") || fail "no launcher window"
focus_window "$launcher_window"
plug_in "$work/pad"
tap Down Up Return
game_window=$(wait_for_window 'Zandrix  (press F1 for help)') || fail "no game window after Enter"
game_pid=$(xdotool getwindowpid "$game_window") || fail "the game window names no process"
[ "$(readlink "/proc/$game_pid/cwd")" = "$(cd "$dist/lands" && pwd -P)" ] ||
  fail "the game runs in $(readlink "/proc/$game_pid/cwd"), not in Lands"
focus_window "$game_window"
plug_in "$work/pad.next"

teal="srgb(0,130,107)"
yellow="srgb(255,255,0)"
for n in 1 2 3; do
  expect_pixel 10 10 "srgb(${marks[n - 1]})" "level $n in play" "$game_window"
  expect_pixel 320 400 "srgb(190,190,190)" "level $n: the play view" "$game_window"
  # Right held walks to the exit; the keyboard's repeats reach the menu and
  # move nothing.
  hold Right
  wait_for 30 pixel_is 320 400 "$teal"
  passed=$?
  let_go Right
  [ "$passed" -eq 0 ] || fail "level $n: Right held did not reach the passed menu"
  expect_pixel 110 10 "srgb(0,0,255)" "level $n: the passed menu's title" "$game_window"
  pixel_is 328 103 "$teal" || fail "level $n: a highlight showed before any arrow was pressed"
  tap Down
  expect_pixel 328 103 "$yellow" "level $n: Down highlights Next Level..." "$game_window"
  expect_pixel 331 110 "srgb(190,190,190)" "level $n: the Next Level... box inside the highlight" "$game_window"
  tap Return
done

# After the last level the collection is over: its ending, on navy, goes
# on to the level select by Enter (South), which opens on the level just
# played and starts it by Enter (South) again.
ending="srgb(0,0,96)"
expect_pixel 20 300 "$ending" "the ending after the last level" "$game_window"
tap Return
wait_for 30 pixel_is 300 2 "srgb(0,0,255)" ||
  fail "Enter ($by) did not go on from the ending to the level select"
expect_pixel 20 300 "$teal" "the level select" "$game_window"
tap Return
wait_for 30 pixel_is 10 10 "srgb(${marks[2]})" ||
  fail "Enter ($by) in the level select did not start the last level again"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the test"
echo "PASS: the launcher, three levels, the ending and the level select by $by alone"
exit 0
