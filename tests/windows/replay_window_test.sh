#!/usr/bin/env bash
# Replays in the Windows game's real window under wine, on a private X server,
# from the distribution's zip:
#   - zandrix.exe --replay FILE plays the file (Tab held plays it fast) and
#     ends with the box zandrix-headless.exe ends the same file with;
#   - F3 shows its box, plays the level's shipped winning replay to a passed
#     level and gives the level back;
#   - a replay cut short is refused on the output, naming the file, before
#     any window shows.
#   replay_window_test.sh WINE_RUN WINDOW_PROBE ZIP WINDOWS_HEADLESS
set -uo pipefail
wine_run=$1 probe=$2 zip=$3 headless=$4
. "$(dirname "$0")/../support/real_window.sh"
need_tools Xvfb xdotool xwininfo wine
start_display
start_wine "$wine_run" "$probe"
game_pid=""
at_exit 'end_process $game_pid'
title='Zandrix  (press F1 for help)'

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
lands="$work/unpacked/Zandrix/lands"
[ -f "$lands/levels/1.zrp" ] || fail "the zip holds no lands/levels/1.zrp"

# Every box of the replays bears this caption.
caption=Replay...
# The box the game shows now, as "Static 65535 TEXT" lines.
box_text() {
  wait_for_window "$caption" "$game_pid" >/dev/null || fail "$1: no box showed"
  window_probe texts "$caption" >"$work/box.txt"
  grep '^Static 65535 ' "$work/box.txt"
}
close_box() {
  send_keys "$(wait_for_window "$caption")" Return
  wait_until_gone "$caption" || fail "Enter left the box open"
}
# Tab held until the end box shows; the box is read, then the game ended.
fast_to_end_box() {  # what
  focus_window "$window"
  xdotool keydown Tab
  wait_for 120 window_shown "$caption"
  xdotool keyup Tab
  box_text "$1"
}
start_game() {
  (cd "$lands" && exec "$wine_run" ./zandrix.exe "$@" >"$work/game.log" 2>&1) &
  game_pid=$!
  window=$(wait_for_window "$title" "$game_pid") || fail "no window titled '$title'"
  sleep 1
}
end_game() {
  window_probe end "$title" || fail "the game could not be ended"
  wait_for_exit "$game_pid" 20 || fail "the game did not end"
  game_pid=""
}

# --- zandrix.exe --replay: the end box zandrix-headless.exe gives.
(cd "$lands" && "$wine_run" "$headless" --replay levels/1.zrp) | tr -d '\r' >"$work/headless.txt" ||
  fail "zandrix-headless.exe did not play levels/1.zrp"
expected=$(sed -n "s/^box \"\\(The replay has ended: [^\"]*\\)\" \"$caption\" OK$/\\1/p" "$work/headless.txt")
case "$expected" in
  "The replay has ended: the level is passed."*) ;;
  *) fail "zandrix-headless.exe ended levels/1.zrp with: $(cat "$work/headless.txt")" ;;
esac
start_game --replay levels/1.zrp
shown=$(fast_to_end_box "--replay")
[ "$shown" = "Static 65535 \"$expected\"" ] ||
  fail "zandrix.exe --replay ended with $shown, zandrix-headless.exe with \"$expected\""
close_box
end_game
echo "ok: zandrix.exe --replay levels/1.zrp ends with zandrix-headless.exe's box: $expected"

# --- F3: the shipped winning replay, announced, passes the level.
start_game
send_keys "$window" F3
box_text F3 | grep -qF 'Static 65535 "Show me how\n\nThe winning replay of this level plays' ||
  fail "F3 showed: $(cat "$work/box.txt")"
close_box
shown=$(fast_to_end_box F3)
[ "$shown" = "Static 65535 \"$expected\"" ] || fail "the replay F3 showed ended with $shown"
close_box
end_game
echo "ok: F3 shows its box and the winning replay passes Lands level 1"

# --- a replay cut short: refused on the output given, naming the file.
head -c 20 "$lands/levels/1.zrp" >"$lands/cut.zrp"
(cd "$lands" && timeout 60 "$wine_run" ./zandrix.exe --replay cut.zrp >"$work/cut.out" 2>"$work/cut.err")
status=$?
[ "$status" = 1 ] || fail "zandrix.exe --replay cut.zrp ended with $status"
tr -d '\r' <"$work/cut.err" | grep -qx "zandrix: The replay cut.zrp is cut short.*" ||
  fail "zandrix.exe refused cut.zrp with: $(cat "$work/cut.err")"
window_shown "$title" && fail "a window showed for a replay that is refused"
echo "ok: zandrix.exe refuses a replay cut short, naming it"
echo "PASS"
