#!/usr/bin/env bash
# A collection played through with the keyboard alone, or with a game
# controller alone, on real windows under an X server of our own: the
# launcher's buttons by the arrows (the d-pad) and Enter (South), each level
# walked to its exit, "Next Level..." reached with an arrow (the d-pad) and
# chosen with Enter (South), and "Game over !" after the last level answered
# with Enter (South). The menu shows no highlight until an arrow is pressed.
# The pad is a virtual one, attached by the test builds' hook in the launcher
# and again in the game it starts (ZANDRIX_TEST_PAD, and the game's ".next").
#   keys_only_test.sh BINARY_DIR PATH-TO-zandrix-level [keys|pad]
set -uo pipefail
binary_dir=${1:?usage: keys_only_test.sh BINARY_DIR PATH-TO-zandrix-level [keys|pad]}
level_tool=$(realpath "${2:?usage: keys_only_test.sh BINARY_DIR PATH-TO-zandrix-level [keys|pad]}")
by=${3:-keys}
case "$by" in keys | pad) ;; *) echo "keys_only_test.sh: play by keys or pad, not $by" >&2; exit 2 ;; esac
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (scripts/install-deps)"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zandrix-$by-only.XXXXXX")
xvfb_pid=""
launcher_pid=""
game_pid=""
cleanup() {
  for pid in $game_pid $launcher_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() {
  echo "FAIL: $*" >&2
  import -window root "$binary_dir/$by-only-failure.png" 2>/dev/null || true
  exit 1
}
# Waits up to 30 s for a command to succeed: a sanitizer build on a loaded
# machine can take long to show a window.
wait_for() {
  local tries=300
  while ! "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}
window_named() { xdotool search --onlyvisible --name "$1" | head -n 1 | grep .; }
pixel() {
  import -window "$game_window" "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info: 2>/dev/null
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
pixel_is_not() { local got; got=$(pixel "$1" "$2") && [ "$got" != "$3" ]; }
expect_pixel() {  # x y colour what
  wait_for pixel_is "$1" "$2" "$3" || fail "$4: pixel ($1, $2) is $(pixel "$1" "$2"), not $3"
}

# Two levels in the Lands folder of a tree of our own: a floor, the player,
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
marks=("0,255,0" "255,0,255")
for n in 1 2; do
  IFS=, read -r r g b <<<"${marks[n - 1]}"
  level "$(printf '%02X%02X%02X' "$r" "$g" "$b")" >"$work/$n.zls"
  "$level_tool" build "$work/$n.zls" "$dist/lands/levels/$n.bin" || fail "level $n did not compile"
done

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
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
launcher_window=$(wait_for window_named '^Zandrix$') || fail "no launcher window"
xdotool windowfocus --sync "$launcher_window" 2>/dev/null || xdotool windowfocus "$launcher_window"
plug_in "$work/pad"
tap Down Up Return
game_window=$(wait_for window_named '^Zandrix  \(press F1 for help\)$') || fail "no game window after Enter"
game_pid=$(xdotool getwindowpid "$game_window") || fail "the game window names no process"
[ "$(readlink "/proc/$game_pid/cwd")" = "$(cd "$dist/lands" && pwd -P)" ] ||
  fail "the game runs in $(readlink "/proc/$game_pid/cwd"), not in Lands"
xdotool windowfocus --sync "$game_window" 2>/dev/null || xdotool windowfocus "$game_window"
plug_in "$work/pad.next"

teal="srgb(0,130,107)"
yellow="srgb(255,255,0)"
for n in 1 2; do
  expect_pixel 10 10 "srgb(${marks[n - 1]})" "level $n in play"
  expect_pixel 320 400 "srgb(190,190,190)" "level $n: the play view"
  # Right held walks to the exit; the keyboard's repeats reach the menu and
  # move nothing.
  hold Right
  wait_for pixel_is 320 400 "$teal"
  passed=$?
  let_go Right
  [ "$passed" -eq 0 ] || fail "level $n: Right held did not reach the passed menu"
  expect_pixel 110 10 "srgb(0,0,255)" "level $n: the passed menu's title"
  pixel_is 328 103 "$teal" || fail "level $n: a highlight showed before any arrow was pressed"
  tap Down
  expect_pixel 328 103 "$yellow" "level $n: Down highlights Next Level..."
  expect_pixel 331 110 "srgb(190,190,190)" "level $n: the Next Level... box inside the highlight"
  tap Return
done

# After the last level the collection is over: its box, drawn over the
# menu with its navy caption bar, is answered by Enter.
navy="srgb(0,0,128)"
expect_pixel 280 215 "$navy" "the \"Game over !\" box after the last level"
tap Return
wait_for pixel_is_not 280 215 "$navy" ||
  fail "Enter ($by) did not answer the \"Game over !\" box"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the test"
echo "PASS: the launcher, two levels and the end of the collection by $by alone"
exit 0
