#!/usr/bin/env bash
# The launcher on a real window, under an X server of its own: a click on
# "Sokoban" starts the game in dist/sokoban and ends the launcher; Esc on a
# fresh launcher ends it without starting a game.
#   window_test.sh BINARY_DIR LAYOUT_PROGRAM
set -euo pipefail
binary_dir=$1
layout_program=$2
dist=$binary_dir/dist
game_title='Zandrix  (press F1 for help)'

. "$(dirname "$0")/../support/real_window.sh"
need_tools Xvfb xdotool
launcher_pid=""
game_pid=""
at_exit 'end_process $game_pid $launcher_pid'
start_display
# The game's single-instance lock lives here: a game of the player's own
# elsewhere must not stop ours, nor ours theirs.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
export ZANDRIX_SCALE=1
export XDG_CONFIG_HOME=$work/config

start_launcher() {
  (cd "$dist" && exec ./start) &
  launcher_pid=$!
  launcher_window=$(wait_for_window Zandrix "$launcher_pid") || fail "no launcher window"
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
game_window=$(wait_for_window "$game_title") || fail "no game window after Sokoban"
game_pid=$(xdotool getwindowpid "$game_window") || fail "the game window names no process"
cwd=$(readlink "/proc/$game_pid/cwd")
[ "$cwd" = "$(cd "$dist/sokoban" && pwd -P)" ] || fail "the game runs in $cwd"
wait_for_exit "$launcher_pid" || fail "the launcher is still running"
wait "$launcher_pid" || fail "the launcher ended with $?"
launcher_pid=""
screenshot "$binary_dir/launcher-window-game.png" || true
kill "$game_pid"
wait_for_exit "$game_pid" || fail "the game did not end"
game_pid=""

# --- Esc on a fresh launcher
start_launcher
screenshot "$binary_dir/launcher-window.png" || true
send_keys "$launcher_window" Escape
wait_for_exit "$launcher_pid" || fail "Esc did not close the launcher"
wait "$launcher_pid" || fail "the launcher ended with $?"
launcher_pid=""
sleep 1
if window_shown "$game_title"; then fail "Esc started a game"; fi
# --- a launcher away from the collections says which program it tried
mkdir "$work/elsewhere"
cp "$dist/start" "$work/elsewhere/start"
(cd "$work/elsewhere" && exec ./start 2>"$work/elsewhere.log") &
launcher_pid=$!
launcher_window=$(wait_for_window Zandrix "$launcher_pid") ||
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
