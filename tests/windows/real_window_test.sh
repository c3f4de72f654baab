#!/usr/bin/env bash
# The Windows distribution in real windows under wine, on a private X server,
# unpacked from its zip into a scratch wine prefix:
#   - the game's window by its exact title, with a 644 x 505 client area,
#     centred on the screen;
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
  grep -q "^usage: $name .*--help | --version" "$work/help.txt" ||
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
# Centred on the 1280 x 1024 screen, the frame's few pixels aside.
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "left=" $4} /Absolute upper-left Y/ {print "top=" $4}')"
off_x=$((left + 644 / 2 - 1280 / 2)) off_y=$((top + 505 / 2 - 1024 / 2))
[ "${off_x#-}" -le 16 ] && [ "${off_y#-}" -le 24 ] ||
  fail "the window is not centred on the screen: its client area starts at $left,$top"
echo "ok: the window opens centred on its monitor (client area at $left,$top)"

(cd "$tree/lands" && timeout 30 "$wine_run" ./zandrix.exe >"$work/second.log" 2>&1)
second=$?
[ "$second" = 0 ] || fail "the second copy ended with $second"
[ "$(xdotool search --onlyvisible --name "$(title_pattern "$title")" | wc -l)" = 1 ] ||
  fail "a second game window showed"
echo "ok: a second copy ends at once"

send_keys "$window" F1
box=$(wait_for_window "Controls...") || fail "F1 showed no box titled 'Controls...'"
window_probe texts "Controls..." >"$work/box.txt"
# Assisted play (the default) tells the collection's controls and the level's idea.
grep -qF 'Static 65535 "Cursor - Move player, climb ladders\nEnter - Fire\nSpace - Set/Detonate bomb\nEsc - Pause/Menu    L - Choose a level' \
  "$work/box.txt" || fail "the box reads: $(cat "$work/box.txt")"
grep -q '^Button 1 "OK"$' "$work/box.txt" || fail "the box has no OK button: $(cat "$work/box.txt")"
send_keys "$box" Return
wait_until_gone "Controls..." || fail "Enter left the box open"
echo "ok: F1 shows the system's box with the collection's controls; Enter closes it"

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
echo "ok: the game would play pads through $(window_probe xinput)"
no_xinput="xinput1_4,xinput1_3,xinput9_1_0=d"
found=$(WINEDLLOVERRIDES=$no_xinput window_probe xinput)
[ "$found" = none ] || fail "with every XInput library hidden the game still finds $found"
# The player's left edge; awk reads the whole row, so that convert is never
# cut off under pipefail.
player_x() {
  screenshot "$work/walk.png" "$window" &&
    convert "$work/walk.png" -crop 640x1+0+270 +repage txt:- 2>/dev/null |
    awk -F'[,:]' '/#0000FF/ && !found {print $1; found = 1}'
}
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
(cd "$work/walk" && WINEDLLOVERRIDES=$no_xinput exec "$wine_run" ./zandrix.exe >"$work/walk.log" 2>&1) &
game_pid=$!
window=$(wait_for_window "$title") || fail "without XInput the game showed no window"
start=$(wait_for_player 0) || fail "without XInput the play view shows no player"
xdotool windowfocus --sync "$window" keydown Right
walked=$(wait_for_player $((start + 40)))
walked_far=$?
xdotool windowfocus --sync "$window" keyup Right
[ "$walked_far" -eq 0 ] || fail "without XInput Right did not walk the player (from $start to $walked)"
echo "ok: with no XInput library the game starts and the player walks by keyboard ($start to $walked)"

# --- Assisted and classic play ----------------------------------------------------
appdata=$(WINEPREFIX=$ZANDRIX_WINEPREFIX WINEDEBUG=-all winepath -u "$("$wine_run" cmd /c 'echo %APPDATA%' | tr -d '\r')" 2>/dev/null)
settings=$appdata/Zandrix/display
# F2 says which play it switched to in a box; Enter closes it.
switch_play() {  # the play F2 should switch to
  local box
  send_keys "$window" F2
  box=$(wait_for_window "Zandrix...") || fail "F2 showed no box"
  window_probe texts "Zandrix..." >"$work/play.txt"
  grep -qF "Static 65535 \"$1\n" "$work/play.txt" || fail "F2 should have said $1: $(cat "$work/play.txt")"
  send_keys "$box" Return
  wait_until_gone "Zandrix..." || fail "Enter left the play box open"
}
switch_play "Classic play"
grep -qx 'play=classic' "$settings" 2>/dev/null || fail "classic play is not kept in $settings: $(cat "$settings" 2>&1)"
window_probe end "$title" || fail "the game without XInput could not be ended"
wait "$game_pid" 2>/dev/null
(cd "$work/walk" && exec "$wine_run" ./zandrix.exe >"$work/walk.log" 2>&1) &
game_pid=$!
window=$(wait_for_window "$title") || fail "the game did not start again"
# Started in classic play, F2 switches to assisted play.
switch_play "Assisted play"
grep -qx 'play=assisted' "$settings" || fail "assisted play is not kept in $settings: $(cat "$settings")"
echo "ok: F2 switches from assisted to classic play, kept in %APPDATA%\\Zandrix\\display and honoured by the next start"
window_probe end "$title" || fail "the game could not be ended"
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
found=$(WINEDLLOVERRIDES=xinput1_4=n window_probe xinput)
[ "$found" = xinput1_4.dll ] || fail "the stand-in XInput was not found ($found)"
(cd "$work/walk" && WINEDLLOVERRIDES=xinput1_4=n exec "$wine_run" ./zandrix.exe >"$work/walk.log" 2>&1) &
game_pid=$!
window=$(wait_for_window "$title") || fail "with the stand-in XInput the game showed no window"
focus_window "$window"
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
expect_pixel 600 400 "srgb(0,130,107)" "Start showed no menu" "$window"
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
wait_until_gone "Controls..." || fail "South left the system's box open"
echo "ok: XInput pads: Start opens the menu, Back shows the controls box, South closes it"
window_probe end "$title" || fail "the game with pads could not be ended"
wait "$game_pid" 2>/dev/null
game_pid=""

# --- The launcher ----------------------------------------------------------------
# What the Linux game shows on each collection's level 1 in assisted play
# once the level's title, shown for 100 ticks as it starts, has gone.
for collection in lands sokoban supaplex; do
  mkdir -p "$work/linux-$collection/levels"
  cp "$linux_levels/$collection"/* "$work/linux-$collection/levels/"
  (cd "$work/linux-$collection" && "$linux_headless" --aids --seed 1 --ticks 130 --screenshot start.png >/dev/null) ||
    fail "the Linux game did not start on $collection"
done

# The game window GAME shows what the Linux game shows on COLLECTION's level 1:
# moving monsters and the clock's seed change a few places, another level nearly all.
#   shows_level_one GAME COLLECTION PICTURE-NAME; prints how many pixels differ
title_gone() {  # GAME COLLECTION: the title's box is no longer drawn
  [ "$(pixel_at 320 41 "$1")" = "$(convert "$work/linux-$2/start.png" -format '%[pixel:p{320,41}]' info:)" ]
}
shows_level_one() {
  local differing
  wait_for 20 title_gone "$1" "$2"
  screenshot "$work/$3.png" "$1"
  differing=$(compare -metric AE -fuzz 1% "$work/$3.png" "$work/linux-$2/start.png" null: 2>&1)
  echo "$differing"
  [ "${differing%%.*}" -lt 8000 ] 2>/dev/null
}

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
  differing=$(shows_level_one "$game" "$collection" "$collection") ||
    fail "the $collection button's game shows other than level 1 of $collection ($differing pixels differ)"
  echo "ok: the $collection button starts $collection level 1 ($differing pixels differ from Linux)"
  window_probe end "$title" || fail "the $collection game could not be ended"
  wait_until_gone "$title" || fail "the $collection game did not end"
done

# The launcher by an XInput pad: the d-pad's Down moves to "Sokoban", South starts it.
: >"$pads"
(cd "$tree" && WINEDLLOVERRIDES=xinput1_4=n exec "$wine_run" ./start.exe >"$work/launcher.log" 2>&1) &
launcher_pid=$!
launcher=$(wait_for_window Zandrix) || fail "the launcher showed no window"
focus_window "$launcher"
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
differing=$(shows_level_one "$game" sokoban pad-sokoban) ||
  fail "the pad's choice in the launcher started other than Sokoban's level 1 ($differing pixels differ)"
echo "ok: an XInput pad's Down and South in the launcher start Sokoban"
window_probe end "$title" || fail "the Sokoban game could not be ended"
rm -f "$system32/xinput1_4.dll"
echo "PASS"
