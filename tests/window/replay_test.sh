#!/usr/bin/env bash
# A replay recorded in the real window: keys sent by xdotool play the first
# Lands level, F5 keeps the attempt, and zandrix-headless --replay plays that
# file to the picture the window showed; then zandrix --replay plays it in the
# window to the same end, pixel for pixel, as zandrix-headless does.
#   replay_test.sh PATH-TO-zandrix PATH-TO-zandrix-headless LEVELS-OF-A-COLLECTION
set -uo pipefail

game=$(realpath "${1:?usage: replay_test.sh zandrix zandrix-headless LEVELS}")
headless=$(realpath "${2:?usage: replay_test.sh zandrix zandrix-headless LEVELS}")
levels=$(realpath "${3:?usage: replay_test.sh zandrix zandrix-headless LEVELS}")
. "$(dirname "$0")/../support/real_window.sh"
need_tools Xvfb xdotool xwininfo import convert compare
game_pid=""
at_exit 'end_process $game_pid'
# ZANDRIX_KEEP names a folder that receives the test's pictures.
at_exit '[ -z "${ZANDRIX_KEEP:-}" ] || cp "$work"/*.png "$ZANDRIX_KEEP"/'
stop_game() {
  end_process $game_pid
  game_pid=""
}

start_display
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export ZANDRIX_SCALE=1
export XDG_CONFIG_HOME="$work/config"
export SDL_AUDIODRIVER=dummy
mkdir -p "$work/lands/levels"
cp "$levels"/*.bin "$work/lands/levels/"
cd "$work/lands" || fail "no collection folder"

start_game() {
  "$game" "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(wait_for_window 'Zandrix  (press F1 for help)' "$game_pid") || fail "no game window"
  focus_window "$window"
  sleep 0.3
}

shot() { screenshot "$1" "$window"; }
# The pixels in which two pictures differ, within an area WxH+X+Y.
differing() {
  convert "$1" -crop "$3" +repage "$work/a.png" && convert "$2" -crop "$3" +repage "$work/b.png" &&
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}

# Played as a player would: walking, stopping, jumping, a shot, turning back.
start_game
began=$(date +%s%N)
xdotool keydown Right; sleep 1.2; xdotool keyup Right
xdotool key Up; sleep 0.4
xdotool keydown Right; sleep 0.6; xdotool key Return; sleep 0.5; xdotool keyup Right
xdotool keydown Left; sleep 0.3; xdotool keyup Left
xdotool key --delay 120 Right Right Right Up
sleep 0.5
played_ms=$(( ($(date +%s%N) - began) / 1000000 ))
xdotool key F5
kept=""
for _ in $(seq 50); do
  kept=$(ls replay-1-*.zrp 2>/dev/null | head -n1)
  [ -n "$kept" ] && break
  sleep 0.1
done
[ -n "$kept" ] || fail "F5 kept no replay in $(pwd)"
sleep 0.5
shot "$work/window-kept.png" || fail "no picture of the window"
stop_game

"$headless" --replay "$kept" --state "$work/replayed.json" --screenshot "$work/headless-end.png" \
  >"$work/headless.log" 2>&1 || fail "zandrix-headless did not play $kept: $(cat "$work/headless.log")"
grep -q '^box "The replay has ended: ' "$work/headless.log" || fail "no end box: $(cat "$work/headless.log")"
ticks=$(sed -n 's/^  "tickCount": \([0-9]*\),$/\1/p' "$work/replayed.json")
[ "${ticks:-0}" -gt 100 ] || fail "the replay ran only ${ticks:-0} ticks"
# Above and below the boxes, the window at F5 and the replay's end show one picture.
for area in 644x170+0+0 644x150+0+355; do
  n=$(differing "$work/window-kept.png" "$work/headless-end.png" "$area")
  [ "$n" = 0 ] || fail "the headless replay ends elsewhere than the window: $n pixels differ in $area"
done

# The player has gone somewhere: the end is not the level's start.
"$headless" --ticks 10 --screenshot "$work/headless-start.png" >/dev/null 2>&1
n=$(differing "$work/headless-start.png" "$work/headless-end.png" 644x150+0+355)
[ "${n:-0}" -gt 100 ] || fail "the keys moved nobody: the end looks like the start"

# The same file in the window: its end box over the same picture as headless.
start_game --replay "$kept"
same=""
for _ in $(seq 200); do
  sleep 0.1
  shot "$work/window-end.png" || continue
  n=$(differing "$work/window-end.png" "$work/headless-end.png" 644x505+0+0)
  [ "$n" = 0 ] && { same=1; break; }
done
[ -n "$same" ] || fail "zandrix --replay did not end on zandrix-headless's picture ($n pixels differ)"
# Tab fast-forwards: the file's ticks take less than their time.
xdotool key Return
stop_game
start_game --replay "$kept"
fast_began=$(date +%s%N)
xdotool keydown Tab
for _ in $(seq 200); do
  shot "$work/window-fast.png" || continue
  n=$(differing "$work/window-fast.png" "$work/headless-end.png" 644x505+0+0)
  [ "$n" = 0 ] && break
  sleep 0.05
done
xdotool keyup Tab
fast_ms=$(( ($(date +%s%N) - fast_began) / 1000000 ))
[ "$n" = 0 ] || fail "with Tab held the replay did not reach its end"
[ "$fast_ms" -lt $((ticks * 30 / 2)) ] || fail "with Tab held $ticks ticks took $fast_ms ms"
stop_game

bytes=$(wc -c <"$kept")
echo "PASS: $ticks ticks played in the window (${played_ms} ms of keys) kept in $bytes bytes" \
  "($((bytes * 60000 / (ticks * 30))) bytes a minute); zandrix-headless and zandrix --replay end alike;" \
  "Tab played it in $fast_ms ms"
exit 0
