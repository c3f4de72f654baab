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
#     showing what the Linux game shows on that collection's level 1;
#   - with every XInput library hidden the game starts and walks by keyboard;
#   - F2 switches from assisted play (the default) to classic play, kept in
#     %APPDATA%\Zandrix\display and honoured by the next start;
#   - pads read through XInput (a stand-in library in the prefix's system
#     folder): the d-pad walks, a pad pulled out lets go of its keys, the
#     second pad then plays with its stick, Start opens the menu, Back shows
#     the system's controls box and South closes it.
#   real_window_test.sh WINE_RUN WINDOW_PROBE ZIP LINUX_HEADLESS LINUX_LEVELS LINUX_LEVEL_TOOL STAND_IN_XINPUT
set -uo pipefail
wine_run=$1 probe=$2 zip=$3 linux_headless=$4 linux_levels=$5 level_tool=$6 stand_in_xinput=$7
for tool in Xvfb xdotool xwininfo import compare wine; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps test)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zandrix-wine.XXXXXX")
xvfb_pid="" game_pid="" launcher_pid=""
export ZANDRIX_WINEPREFIX="$work/prefix"
cleanup() {
  for pid in $game_pid $launcher_pid; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  # Only this test's own wine server, by its prefix.
  [ -d "$ZANDRIX_WINEPREFIX" ] && WINEPREFIX="$ZANDRIX_WINEPREFIX" wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do [ -f "$log" ] && sed "s|^|  $(basename "$log"): |" "$log"; done
  exit 1
}
probe() { "$wine_run" "$probe" "$@" 2>>"$work/probe.log" | tr -d '\r'; }

# Waits until a window of that exact title shows; prints its X window id.
wait_for_window() {
  local title=$1 pattern window
  pattern="^$(printf '%s' "$title" | sed 's/[].[()*^$\\]/\\&/g')\$"
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1)
    if [ -n "$window" ]; then echo "$window"; return 0; fi
    sleep 0.1
  done
  return 1
}
wait_until_gone() {
  local title=$1
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}
# The colour of a client pixel of an X window, as "srgb(r,g,b)".
pixel_at() { import -window "$1" "$work/shot.png" && convert "$work/shot.png" -format "%[pixel:p{$2,$3}]" info:; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"

if ! "$wine_run" "$probe" >/dev/null 2>"$work/wineboot.log" && ! [ -f "$ZANDRIX_WINEPREFIX/system.reg" ]; then
  echo "SKIP: wine cannot start here: $(head -n3 "$work/wineboot.log")"
  exit 77
fi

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
size=$(xwininfo -id "$window" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}')
[ "$size" = 644x505 ] || fail "the window shows $size, not 644x505"
client=$(probe client "$title")
[ "$client" = 644x505 ] || fail "the client area is $client, not 644x505"
echo "ok: window '$title', client area $client"

(cd "$tree/lands" && timeout 30 "$wine_run" ./zandrix.exe >"$work/second.log" 2>&1)
second=$?
[ "$second" = 0 ] || fail "the second copy ended with $second"
[ "$(xdotool search --onlyvisible --name '^Zandrix  \(press F1 for help\)$' | wc -l)" = 1 ] ||
  fail "a second game window showed"
echo "ok: a second copy ends at once"

xdotool windowfocus --sync "$window" key F1
box=$(wait_for_window "Controls...") || fail "F1 showed no box titled 'Controls...'"
probe texts "Controls..." >"$work/box.txt"
grep -qF 'Static 65535 "Cursor - Move player\nEnter - Fire\nSpace - Set/Detonated Bomb\nEsc - Pause/Menu"' \
  "$work/box.txt" || fail "the box reads: $(cat "$work/box.txt")"
grep -q '^Button 1 "OK"$' "$work/box.txt" || fail "the box has no OK button: $(cat "$work/box.txt")"
xdotool windowfocus --sync "$box" key Return
wait_until_gone "Controls\.\.\." || fail "Enter left the box open"
echo "ok: F1 shows the system's box with the four control lines; Enter closes it"

xdotool windowfocus --sync "$window" key Escape
sleep 1
menu_bar=$(pixel_at "$window" 335 90)
menu_ground=$(pixel_at "$window" 600 400)
[ "$menu_bar" = "srgb(0,0,0)" ] && [ "$menu_ground" = "srgb(0,130,107)" ] ||
  fail "Esc showed no menu: $menu_bar at the 'Cheat codes...' bar, $menu_ground below"
echo "ok: Esc shows the menu"

eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "left=" $4} /Absolute upper-left Y/ {print "top=" $4}')"
xdotool mousemove --sync $((left + 400)) $((top + 90)) click 1
dialog=$(wait_for_window "Cheat codes...") || fail "'Cheat codes...' opened no dialog"
probe dialog "Cheat codes..." cheat >"$work/controls.txt" || fail "the dialog's controls: $(grep -v '^ok' "$work/controls.txt")"
echo "ok: the system's dialog 'Cheat codes...' with every control in place ($(grep -c '^ok' "$work/controls.txt") controls; $(probe units "Cheat codes..." cheat))"
xdotool windowfocus --sync "$dialog" key Escape
wait_until_gone "Cheat codes\.\.\." || fail "Esc left the dialog open"
echo "ok: Esc closes the dialog"

# A Yes/No box has no Cancel: the system's box ignores Esc, as our layer's does.
xdotool mousemove --sync $((left + 400)) $((top + 190)) click 1
question=$(wait_for_window Zandrix) || fail "'New Game' asked nothing"
xdotool windowfocus --sync "$question" key Escape
sleep 0.5
[ -n "$(xdotool search --onlyvisible --name '^Zandrix$' 2>/dev/null)" ] || fail "Esc answered the Yes/No box"
xdotool windowfocus --sync "$question" key n
wait_until_gone Zandrix || fail "N left the Yes/No box open"
echo "ok: Esc leaves the system's Yes/No box open, N answers it"

probe end "$title" || fail "the game could not be ended"
wait "$game_pid" 2>/dev/null
game_pid=""

# --- No XInput ------------------------------------------------------------------
# A system without any XInput library: the game starts and plays by keyboard.
# The level: a floor, the player (the one blue thing on its row) at the left.
{
  echo "colour G 808080"
  echo "colour B 0000FF"
  for name in G B; do
    echo "picture p$name"
    for _ in $(seq 32); do printf "$name%.0s" $(seq 32); echo; done
    echo "end"
  done
  echo "row pG 0 288 20"
  echo "block pG 608 256 Exit"
  echo "actor Player 64 256"
  for anim in 0 1 2 3 4 5; do echo "  anim $anim pB"; done
  echo "end"
} >"$work/walk.zls"
mkdir -p "$work/walk/levels"
"$level_tool" build "$work/walk.zls" "$work/walk/levels/1.bin" >/dev/null || fail "the walking level did not compile"
cp "$tree/lands/zandrix.exe" "$work/walk/"
echo "ok: the game would play pads through $(probe xinput)"
no_xinput="xinput1_4,xinput1_3,xinput9_1_0=d"
found=$(WINEDLLOVERRIDES=$no_xinput probe xinput)
[ "$found" = none ] || fail "with every XInput library hidden the game still finds $found"
# The player's left edge; awk reads the whole row, so that convert is never
# cut off under pipefail.
player_x() {
  import -window "$window" "$work/walk.png" 2>/dev/null &&
    convert "$work/walk.png" -crop 640x1+0+270 +repage txt:- 2>/dev/null |
    awk -F'[,:]' '/#0000FF/ && !found {print $1; found = 1}'
}
(cd "$work/walk" && WINEDLLOVERRIDES=$no_xinput exec "$wine_run" ./zandrix.exe >"$work/walk.log" 2>&1) &
game_pid=$!
window=$(wait_for_window "$title") || fail "without XInput the game showed no window"
start=""
for _ in $(seq 100); do
  start=$(player_x)
  [ -n "$start" ] && break
  sleep 0.1
done
[ -n "$start" ] || fail "without XInput the play view shows no player"
xdotool windowfocus --sync "$window" keydown Right
walked=""
for _ in $(seq 100); do
  walked=$(player_x)
  [ -n "$walked" ] && [ "$walked" -gt $((start + 40)) ] && break
  sleep 0.1
done
xdotool windowfocus --sync "$window" keyup Right
[ -n "$walked" ] && [ "$walked" -gt $((start + 40)) ] ||
  fail "without XInput Right did not walk the player (from $start to ${walked:-nowhere})"
echo "ok: with no XInput library the game starts and the player walks by keyboard ($start to $walked)"

# --- Assisted and classic play ----------------------------------------------------
appdata=$(WINEPREFIX=$ZANDRIX_WINEPREFIX WINEDEBUG=-all winepath -u "$("$wine_run" cmd /c 'echo %APPDATA%' | tr -d '\r')" 2>/dev/null)
settings=$appdata/Zandrix/display
# F2 says which play it switched to in a box; Enter closes it.
switch_play() {  # the play F2 should switch to
  local box
  xdotool windowfocus --sync "$window" key F2
  box=$(wait_for_window "Zandrix...") || fail "F2 showed no box"
  probe texts "Zandrix..." >"$work/play.txt"
  grep -qF "Static 65535 \"$1\n" "$work/play.txt" || fail "F2 should have said $1: $(cat "$work/play.txt")"
  xdotool windowfocus --sync "$box" key Return
  wait_until_gone "Zandrix\.\.\." || fail "Enter left the play box open"
}
switch_play "Classic play"
grep -qx 'play=classic' "$settings" 2>/dev/null || fail "classic play is not kept in $settings: $(cat "$settings" 2>&1)"
probe end "$title" || fail "the game without XInput could not be ended"
wait "$game_pid" 2>/dev/null
(cd "$work/walk" && exec "$wine_run" ./zandrix.exe >"$work/walk.log" 2>&1) &
game_pid=$!
window=$(wait_for_window "$title") || fail "the game did not start again"
# Started in classic play, F2 switches to assisted play.
switch_play "Assisted play"
grep -qx 'play=assisted' "$settings" || fail "assisted play is not kept in $settings: $(cat "$settings")"
echo "ok: F2 switches from assisted to classic play, kept in %APPDATA%\\Zandrix\\display and honoured by the next start"
probe end "$title" || fail "the game could not be ended"
wait "$game_pid" 2>/dev/null
game_pid=""

# --- Pads through XInput -------------------------------------------------------------
system32=$ZANDRIX_WINEPREFIX/drive_c/windows/system32
[ -d "$system32" ] || fail "the prefix has no system folder at $system32"
cp "$stand_in_xinput" "$system32/xinput1_4.dll" || fail "the stand-in XInput could not be put in place"
pads=$work/pads.txt
: >"$pads"
export ZANDRIX_STAND_IN_PADS
ZANDRIX_STAND_IN_PADS=$(WINEPREFIX=$ZANDRIX_WINEPREFIX WINEDEBUG=-all winepath -w "$pads" 2>/dev/null)
pads_say() { printf '%s\n' "$@" >"$pads"; }  # one line per pad: SLOT BUTTONS X Y
found=$(WINEDLLOVERRIDES=xinput1_4=n probe xinput)
[ "$found" = xinput1_4.dll ] || fail "the stand-in XInput was not found ($found)"
(cd "$work/walk" && WINEDLLOVERRIDES=xinput1_4=n exec "$wine_run" ./zandrix.exe >"$work/walk.log" 2>&1) &
game_pid=$!
window=$(wait_for_window "$title") || fail "with the stand-in XInput the game showed no window"
xdotool windowfocus --sync "$window"
wait_for_player() {  # the player's left edge beyond this
  local x=""
  for _ in $(seq 100); do
    x=$(player_x)
    [ -n "$x" ] && [ "$x" -gt "$1" ] && { echo "$x"; return 0; }
    sleep 0.1
  done
  echo "${x:-nowhere}"
  return 1
}
start=$(wait_for_player 0) || fail "with the stand-in XInput the play view shows no player"
pads_say "0 0008 0 0"  # the first pad's d-pad Right
walked=$(wait_for_player $((start + 40))) || fail "the d-pad's Right did not walk the player (at $walked)"
pads_say "0 0008 0 0" "1 0000 0 0"  # a second pad plugged in waits
sleep 2
pads_say "1 0000 0 0"  # the first one pulled out while Right is held
sleep 0.5
stopped=$(player_x)
sleep 0.7
[ "$(player_x)" = "$stopped" ] || fail "the player walked on after the pad was pulled out ($stopped, then $(player_x))"
pads_say "1 0000 32767 0"  # the second pad's stick, to the right
walked=$(wait_for_player $((stopped + 30))) || fail "the second pad's stick did not walk the player (at $walked)"
pads_say "1 0000 0 0"
echo "ok: XInput pads: the d-pad walks, one pulled out lets go, the second one's stick walks on"
pads_say "1 0010 0 0"  # Start
sleep 0.3
pads_say "1 0000 0 0"
for _ in $(seq 50); do
  [ "$(pixel_at "$window" 600 400)" = "srgb(0,130,107)" ] && break
  sleep 0.1
done
[ "$(pixel_at "$window" 600 400)" = "srgb(0,130,107)" ] || fail "Start showed no menu"
pads_say "1 0010 0 0"  # Start again: back to play
sleep 0.3
pads_say "1 0000 0 0"
sleep 0.5
pads_say "1 0020 0 0"  # Back: the controls
sleep 0.3
pads_say "1 0000 0 0"
wait_for_window "Controls..." >/dev/null || fail "Back showed no box titled 'Controls...'"
pads_say "1 1000 0 0"  # South in the system's box: its OK
sleep 0.3
pads_say "1 0000 0 0"
wait_until_gone "Controls\.\.\." || fail "South left the system's box open"
echo "ok: XInput pads: Start opens the menu, Back shows the controls box, South closes it"
probe end "$title" || fail "the game with pads could not be ended"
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
    probe dialog Zandrix launcher >"$work/launcher.txt" ||
      fail "the launcher's controls: $(grep -v '^ok' "$work/launcher.txt")"
    echo "ok: the launcher's dialog with every control in place ($(probe units Zandrix launcher))"
    checked_launcher=yes
  fi
  probe click Zandrix "$button" || fail "the launcher has no button $button"
  game=$(wait_for_window "$title") || fail "the $collection button started no game"
  for _ in $(seq 100); do kill -0 "$launcher_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$launcher_pid" 2>/dev/null && fail "the launcher did not end after its button"
  launcher_pid=""
  sleep 1
  import -window "$game" "$work/$collection.png"
  differing=$(compare -metric AE -fuzz 1% "$work/$collection.png" "$work/linux-$collection/start.png" null: 2>&1)
  # Moving monsters and the clock's seed change a few places, another level nearly all.
  [ "${differing%%.*}" -lt 8000 ] 2>/dev/null ||
    fail "the $collection button's game shows other than level 1 of $collection ($differing pixels differ)"
  echo "ok: the $collection button starts $collection level 1 ($differing pixels differ from Linux)"
  probe end "$title" || fail "the $collection game could not be ended"
  wait_until_gone "Zandrix  \(press F1 for help\)" || fail "the $collection game did not end"
done

# The launcher by an XInput pad: the d-pad's Down moves to "Sokoban", South starts it.
: >"$pads"
(cd "$tree" && WINEDLLOVERRIDES=xinput1_4=n exec "$wine_run" ./start.exe >"$work/launcher.log" 2>&1) &
launcher_pid=$!
launcher=$(wait_for_window Zandrix) || fail "the launcher showed no window"
xdotool windowfocus --sync "$launcher"
pads_say "0 0000 0 0"  # plugged in: an empty slot is asked about once a second
sleep 2
pads_say "0 0002 0 0"  # Down
sleep 0.3
pads_say "0 0000 0 0"
sleep 0.3
pads_say "0 1000 0 0"  # South
sleep 0.3
pads_say "0 0000 0 0"
game=$(wait_for_window "$title") || fail "the pad's Down and South started no game from the launcher"
launcher_pid=""
sleep 1
import -window "$game" "$work/pad-sokoban.png"
differing=$(compare -metric AE -fuzz 1% "$work/pad-sokoban.png" "$work/linux-sokoban/start.png" null: 2>&1)
[ "${differing%%.*}" -lt 8000 ] 2>/dev/null ||
  fail "the pad's choice in the launcher started other than Sokoban's level 1 ($differing pixels differ)"
echo "ok: an XInput pad's Down and South in the launcher start Sokoban"
probe end "$title" || fail "the Sokoban game could not be ended"
rm -f "$system32/xinput1_4.dll"
echo "PASS"
