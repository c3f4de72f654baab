#!/usr/bin/env bash
# The Windows distribution in real windows under wine, on a private X server,
# unpacked from its zip into a scratch wine prefix:
#   - the game's window by its exact title, with a 644 x 505 client area;
#   - a second copy ends at once;
#   - F1 shows the system's message box with the four control lines;
#   - Esc shows the menu; "Cheat codes..." opens the system's dialog with
#     every control of the template in place; Esc closes it;
#   - Esc leaves a Yes/No box open;
#   - the launcher's dialog with its controls in place, and each of its
#     buttons starting its collection's game in the collection's folder,
#     showing what the Linux game shows on that collection's level 1.
#   real_window_test.sh WINE_RUN WINDOW_PROBE ZIP LINUX_HEADLESS LINUX_LEVELS
set -uo pipefail
wine_run=$1 probe=$2 zip=$3 linux_headless=$4 linux_levels=$5
. "$(dirname "$0")/../support/real_window.sh"
need_tools Xvfb xdotool xwininfo import convert compare wine
start_display
start_wine "$wine_run" "$probe"
game_pid="" launcher_pid=""
at_exit 'end_process $game_pid $launcher_pid'

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
tree="$work/unpacked/Zandrix"
for file in start.exe README.txt LICENSE.txt lands/zandrix.exe lands/levels/1.bin sokoban/zandrix.exe supaplex/levels/1.sup; do
  [ -f "$tree/$file" ] || fail "the zip holds no $file"
done

# --help and --version write to the output they are given, though the
# programs have no console of their own.
for program in start.exe lands/zandrix.exe; do
  name=$(basename "$program" .exe)
  "$wine_run" "$tree/$program" --help 2>"$work/help.log" | tr -d '\r' >"$work/help.txt"
  grep -q "^usage: $name \[--help | --version\]" "$work/help.txt" ||
    fail "$program --help wrote: $(head -n 3 "$work/help.txt")"
  "$wine_run" "$tree/$program" --version 2>>"$work/help.log" | tr -d '\r' >"$work/version.txt"
  grep -q "^$name (Zandrix) " "$work/version.txt" || fail "$program --version wrote: $(cat "$work/version.txt")"
done
echo "ok: --help and --version reach the output the programs are given"

# --- The game ------------------------------------------------------------------
title='Zandrix  (press F1 for help)'
(cd "$tree/lands" && exec "$wine_run" ./zandrix.exe >"$work/game.log" 2>&1) &
game_pid=$!
window=$(wait_for_window "$title") || fail "no window titled '$title'"
size=$(window_size "$window")
[ "$size" = 644x505 ] || fail "the window shows $size, not 644x505"
client=$(window_probe client "$title")
[ "$client" = 644x505 ] || fail "the client area is $client, not 644x505"
echo "ok: window '$title', client area $client"

(cd "$tree/lands" && timeout 30 "$wine_run" ./zandrix.exe >"$work/second.log" 2>&1)
second=$?
[ "$second" = 0 ] || fail "the second copy ended with $second"
[ "$(xdotool search --onlyvisible --name "$(title_pattern "$title")" | wc -l)" = 1 ] ||
  fail "a second game window showed"
echo "ok: a second copy ends at once"

send_keys "$window" F1
box=$(wait_for_window "Controls...") || fail "F1 showed no box titled 'Controls...'"
window_probe texts "Controls..." >"$work/box.txt"
grep -qF 'Static 65535 "Cursor - Move player\nEnter - Fire\nSpace - Set/Detonated Bomb\nEsc - Pause/Menu"' \
  "$work/box.txt" || fail "the box reads: $(cat "$work/box.txt")"
grep -q '^Button 1 "OK"$' "$work/box.txt" || fail "the box has no OK button: $(cat "$work/box.txt")"
send_keys "$box" Return
wait_until_gone "Controls..." || fail "Enter left the box open"
echo "ok: F1 shows the system's box with the four control lines; Enter closes it"

send_keys "$window" Escape
sleep 1
menu_bar=$(pixel_at 335 90 "$window")
menu_ground=$(pixel_at 600 400 "$window")
[ "$menu_bar" = "srgb(0,0,0)" ] && [ "$menu_ground" = "srgb(0,130,107)" ] ||
  fail "Esc showed no menu: $menu_bar at the 'Cheat codes...' bar, $menu_ground below"
echo "ok: Esc shows the menu"

eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "left=" $4} /Absolute upper-left Y/ {print "top=" $4}')"
xdotool mousemove --sync $((left + 400)) $((top + 90)) click 1
dialog=$(wait_for_window "Cheat codes...") || fail "'Cheat codes...' opened no dialog"
window_probe dialog "Cheat codes..." cheat >"$work/controls.txt" || fail "the dialog's controls: $(grep -v '^ok' "$work/controls.txt")"
echo "ok: the system's dialog 'Cheat codes...' with every control in place ($(grep -c '^ok' "$work/controls.txt") controls; $(window_probe units "Cheat codes..." cheat))"
send_keys "$dialog" Escape
wait_until_gone "Cheat codes..." || fail "Esc left the dialog open"
echo "ok: Esc closes the dialog"

# A Yes/No box has no Cancel: the system's box ignores Esc, as our layer's does.
xdotool mousemove --sync $((left + 400)) $((top + 190)) click 1
question=$(wait_for_window Zandrix) || fail "'New Game' asked nothing"
send_keys "$question" Escape
sleep 0.5
window_shown Zandrix || fail "Esc answered the Yes/No box"
send_keys "$question" n
wait_until_gone Zandrix || fail "N left the Yes/No box open"
echo "ok: Esc leaves the system's Yes/No box open, N answers it"

window_probe end "$title" || fail "the game could not be ended"
wait "$game_pid" 2>/dev/null
game_pid=""

# --- The launcher ----------------------------------------------------------------
# What the Linux game shows on each collection's level 1 a moment after start.
for collection in lands sokoban supaplex; do
  mkdir -p "$work/linux-$collection/levels"
  cp "$linux_levels/$collection"/* "$work/linux-$collection/levels/"
  (cd "$work/linux-$collection" && "$linux_headless" --seed 1 --ticks 20 --screenshot start.png >/dev/null) ||
    fail "the Linux game did not start on $collection"
done

checked_launcher=""
for entry in lands:1004 sokoban:1005 supaplex:1003; do
  collection=${entry%%:*} button=${entry##*:}
  (cd "$tree" && exec "$wine_run" ./start.exe >"$work/launcher.log" 2>&1) &
  launcher_pid=$!
  wait_for_window Zandrix >/dev/null || fail "the launcher showed no window"
  if [ -z "$checked_launcher" ]; then
    window_probe dialog Zandrix launcher >"$work/launcher.txt" ||
      fail "the launcher's controls: $(grep -v '^ok' "$work/launcher.txt")"
    echo "ok: the launcher's dialog with every control in place ($(window_probe units Zandrix launcher))"
    checked_launcher=yes
  fi
  window_probe click Zandrix "$button" || fail "the launcher has no button $button"
  game=$(wait_for_window "$title") || fail "the $collection button started no game"
  wait_for_exit "$launcher_pid" || fail "the launcher did not end after its button"
  launcher_pid=""
  sleep 1
  screenshot "$work/$collection.png" "$game"
  differing=$(compare -metric AE -fuzz 1% "$work/$collection.png" "$work/linux-$collection/start.png" null: 2>&1)
  # Moving monsters and the clock's seed change a few places, another level nearly all.
  [ "${differing%%.*}" -lt 8000 ] 2>/dev/null ||
    fail "the $collection button's game shows other than level 1 of $collection ($differing pixels differ)"
  echo "ok: the $collection button starts $collection level 1 ($differing pixels differ from Linux)"
  window_probe end "$title" || fail "the $collection game could not be ended"
  wait_until_gone "$title" || fail "the $collection game did not end"
done
echo "PASS"
