#!/usr/bin/env bash
# The game in a real window on a private X server: the window's title and
# size, the single-instance rule, and a key reaching the game.
#   real_window_test.sh PATH-TO-zandrix
set -uo pipefail

game=$(realpath "${1:?usage: real_window_test.sh PATH-TO-zandrix}")
for tool in Xvfb xdotool xwininfo import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zandrix-window.XXXXXX")
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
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

# A display of our own: the server picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$work/display")"

# The single-instance lock of this run, apart from any game running elsewhere.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export ZANDRIX_SCALE=1
mkdir -p "$work/collection/levels"
cd "$work/collection" || fail "no collection folder"

"$game" >"$work/game.log" 2>&1 &
game_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Zandrix  \(press F1 for help\)$' 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled 'Zandrix  (press F1 for help)'"

size=$(xwininfo -id "$window" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "644x505" ] || fail "client area is $size, not 644x505"

# A second copy ends at once, with status 0, and leaves the first running.
start=$(date +%s%N)
timeout 10 "$game" >"$work/second.log" 2>&1
second=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$second" -eq 0 ] || fail "the second copy ended with status $second"
[ "$elapsed_ms" -lt 2000 ] || fail "the second copy took $elapsed_ms ms to end"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy ended when the second started"

pixel() {
  import -window "$window" "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info: 2>/dev/null
}

# Without levels the game opens on "Game over !": Enter answers it, then Esc
# opens the menu, whose background is teal.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.3
xdotool key --delay 100 Return
sleep 0.5
xdotool key Escape
colour=""
for _ in $(seq 50); do
  colour=$(pixel 320 400)
  [ "$colour" = "srgb(0,130,107)" ] && break
  sleep 0.1
done
[ "$colour" = "srgb(0,130,107)" ] || fail "after Enter and Esc the window shows $colour, not the menu's teal"

kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the test"
echo "PASS: window $window of 644x505, second copy ended in ${elapsed_ms} ms, Esc opened the menu"
exit 0
