#!/usr/bin/env bash
# The launcher on a real window, under an X server of its own: a click on
# "Sokoban" starts the game in dist/sokoban and ends the launcher; Esc on a
# fresh launcher ends it without starting a game.
#   window_test.sh BINARY_DIR LAYOUT_PROGRAM
set -euo pipefail
binary_dir=$1
layout_program=$2
dist=$binary_dir/dist
game_title='^Zandrix  \(press F1 for help\)$'

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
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
  command -v import >/dev/null && import -window root "$binary_dir/launcher-window-failure.png" 2>/dev/null || true
  exit 1
}

# Waits up to 30 s for a command to succeed, printing its output: a
# sanitizer build on a loaded machine can take long to show a window.
wait_for() {
  local tries=300
  while ! "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}
wait_for_exit() {  # pid
  local tries=100
  while kill -0 "$1" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}
window_named() { xdotool search --onlyvisible --name "$1" | head -n 1 | grep .; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
# The game's single-instance lock lives here: a game of the player's own
# elsewhere must not stop ours, nor ours theirs.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
export ZANDRIX_SCALE=1
export XDG_CONFIG_HOME=$work/config

start_launcher() {
  (cd "$dist" && exec ./start) &
  launcher_pid=$!
  launcher_window=$(wait_for window_named '^Zandrix$') || fail "no launcher window"
}

# --- a click on "Sokoban"
start_launcher
read -r _ bx by bw bh < <("$layout_program" | grep '^1005 ')
read -r _ _ _ client_width client_height < <("$layout_program" | grep '^dialog ')
eval "$(xdotool getwindowgeometry --shell "$launcher_window")"
# The controls lie inside the dialog's frame, which has no caption bar.
frame=$(( (WIDTH - client_width) / 2 ))
[ "$frame" -ge 0 ] && [ "$((HEIGHT - client_height))" -eq $((2 * frame)) ] ||
  fail "the launcher window is ${WIDTH}x${HEIGHT} for a dialog of ${client_width}x${client_height}"
xdotool mousemove --window "$launcher_window" $((frame + bx + bw / 2)) $((frame + by + bh / 2))
sleep 0.2
xdotool click 1
game_window=$(wait_for window_named "$game_title") || fail "no game window after Sokoban"
game_pid=$(xdotool getwindowpid "$game_window") || fail "the game window names no process"
cwd=$(readlink "/proc/$game_pid/cwd")
[ "$cwd" = "$(cd "$dist/sokoban" && pwd -P)" ] || fail "the game runs in $cwd"
wait_for_exit "$launcher_pid" || fail "the launcher is still running"
wait "$launcher_pid" || fail "the launcher ended with $?"
launcher_pid=""
command -v import >/dev/null && import -window root "$binary_dir/launcher-window-game.png" 2>/dev/null || true
kill "$game_pid"
wait_for_exit "$game_pid" || fail "the game did not end"
game_pid=""

# --- Esc on a fresh launcher
start_launcher
command -v import >/dev/null && import -window root "$binary_dir/launcher-window.png" 2>/dev/null || true
xdotool windowfocus --sync "$launcher_window" 2>/dev/null || xdotool windowfocus "$launcher_window"
xdotool key Escape
wait_for_exit "$launcher_pid" || fail "Esc did not close the launcher"
wait "$launcher_pid" || fail "the launcher ended with $?"
launcher_pid=""
sleep 1
if window_named "$game_title" >/dev/null; then fail "Esc started a game"; fi
# --- a launcher away from the collections says which program it tried
mkdir "$work/elsewhere"
cp "$dist/start" "$work/elsewhere/start"
(cd "$work/elsewhere" && exec ./start 2>"$work/elsewhere.log") &
launcher_pid=$!
launcher_window=$(wait_for window_named '^Zandrix$') ||
  fail "no launcher window elsewhere ($(kill -0 "$launcher_pid" 2>/dev/null && echo running ||
    echo ended); it said: $(cat "$work/elsewhere.log"))"
eval "$(xdotool getwindowgeometry --shell "$launcher_window")"
xdotool mousemove --window "$launcher_window" $((frame + bx + bw / 2)) $((frame + by + bh / 2))
sleep 0.2
xdotool click 1
wait_for_exit "$launcher_pid" || fail "the launcher elsewhere is still running"
wait "$launcher_pid" || fail "the launcher elsewhere ended with $?"
launcher_pid=""
grep -qx "start: cannot start the game $work/elsewhere/sokoban/zandrix: No such file or directory" \
  "$work/elsewhere.log" || fail "the launcher elsewhere said: $(cat "$work/elsewhere.log")"

echo "launcher window starts the game and closes"
