#!/usr/bin/env bash
# The Windows installer under wine, in a scratch prefix on a private X server:
#   - a silent install (/S) puts the programs, the levels and their winning
#     replays into Program Files,
#     a Start menu entry and a desktop shortcut for the launcher, and an entry
#     in the system's list of programs;
#   - the launcher started from the Start menu entry's target plays from the
#     player's own copy in %LOCALAPPDATA%\Zandrix: its Lands button starts the
#     game there, and a game saved from the menu lands there;
#   - a silent uninstall removes what the installer put in place and leaves
#     the save.
#   installer_test.sh WINE_RUN WINDOW_PROBE SETUP
set -uo pipefail
wine_run=$1 probe=$2 setup=$3
. "$(dirname "$0")/../support/real_window.sh"
need_tools Xvfb xdotool xwininfo wine strings
if [ ! -f "$setup" ]; then
  echo "SKIP: no installer $setup: makensis is not installed (scripts/install-deps test)"
  exit 77
fi

title='Zandrix  (press F1 for help)'
windows_path() { WINEPREFIX=$ZANDRIX_WINEPREFIX WINEDEBUG=-all winepath -u "$1" 2>/dev/null; }
folder_of() { windows_path "$("$wine_run" cmd /c "echo $1" 2>/dev/null | tr -d '\r')"; }

start_display
start_wine "$wine_run" "$probe"
launcher_pid=""
at_exit 'end_process $launcher_pid'

# --- the silent install
"$wine_run" "$setup" /S >"$work/setup.log" 2>&1 || fail "the silent install ended with $?"
program_files=$(folder_of '%ProgramW6432%')
installed="$program_files/Zandrix"
for file in start.exe zandrix.exe README.txt LICENSE.txt uninstall.exe lands/levels/1.bin \
            sokoban/levels/1.bin supaplex/levels/1.sup lands/levels/1.zrp sokoban/levels/1.zrp \
            supaplex/levels/1-1.zrp; do
  [ -f "$installed/$file" ] || fail "the install holds no $file in $installed"
done
[ -e "$installed/lands/zandrix.exe" ] && fail "the install holds a game program per collection"
menu=$(folder_of '%ProgramData%')/Microsoft/Windows/Start\ Menu/Programs/Zandrix.lnk
desktop=$(folder_of '%PUBLIC%')/Desktop/Zandrix.lnk
[ -f "$menu" ] || fail "no Start menu entry $menu"
[ -f "$desktop" ] || fail "no desktop shortcut $desktop"
"$wine_run" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zandrix' \
  >"$work/uninstall-entry.txt" 2>/dev/null || fail "no entry in the system's list of programs"
grep -q 'DisplayName.*Zandrix' "$work/uninstall-entry.txt" || fail "the entry has no name: $(cat "$work/uninstall-entry.txt")"
grep -q 'UninstallString.*uninstall.exe' "$work/uninstall-entry.txt" || fail "the entry has no uninstaller"
echo "ok: the silent install puts the game into $installed with its Start menu entry, desktop shortcut and uninstaller"

# --- the launcher from the Start menu entry's target, started elsewhere
target=$(strings "$menu" | grep -m1 -i '^[A-Z]:\\.*\\start\.exe$')
[ -n "$target" ] || fail "the Start menu entry names no start.exe: $(strings "$menu" | head -n 5)"
[ "$(windows_path "$target")" = "$installed/start.exe" ] || fail "the Start menu entry starts $target"
(cd "$work" && exec "$wine_run" "$target" >"$work/launcher.log" 2>&1) &
launcher_pid=$!
wait_for_window Zandrix >/dev/null || fail "the launcher showed no window"
player=$(folder_of '%LOCALAPPDATA%')/Zandrix
for collection in lands sokoban supaplex; do
  [ -f "$player/$collection/zandrix.exe" ] || fail "no game program in the player's copy $player/$collection"
  [ -f "$player/$collection/levels/1.bin" ] || fail "no levels in the player's copy $player/$collection"
  ls "$player/$collection/levels/"1*.zrp >/dev/null 2>&1 ||
    fail "no winning replays in the player's copy $player/$collection"
done
window_probe click Zandrix 1004 || fail "the launcher has no Lands button"
game=$(wait_for_window "$title") || fail "the Lands button started no game"
wait "$launcher_pid" 2>/dev/null
launcher_pid=""
echo "ok: the launcher from the Start menu plays from $player"

# --- a game saved from the menu lands in the player's copy
save=$player/lands/levels/999999.bin
sleep 1
send_keys "$game" Escape
sleep 1
eval "$(xwininfo -id "$game" | awk '/Absolute upper-left X/ {print "left=" $4} /Absolute upper-left Y/ {print "top=" $4}')"
xdotool mousemove --sync $((left + 400)) $((top + 165)) click 1
question=$(wait_for_window Zandrix) || fail "'Save' asked nothing"
send_keys "$question" y
for _ in $(seq 100); do [ -f "$save" ] && break; sleep 0.1; done
[ -f "$save" ] || fail "no save in $save: $(ls -R "$player/lands" | tr '\n' ' ')"
confirmation=$(wait_for_window_matching '^Zandrix') && send_keys "$confirmation" Return 2>/dev/null
window_probe end "$title" || fail "the game could not be ended"
cp "$save" "$work/save.bin"
[ -e "$installed/lands/levels/999999.bin" ] && fail "the save was written into the install"
echo "ok: the save lands in $save"

# --- the silent uninstall leaves the save
"$wine_run" "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the silent uninstall ended with $?"
# The uninstaller runs on from a copy of itself in the temporary folder.
for _ in $(seq 300); do [ -e "$installed" ] || break; sleep 0.1; done
[ -e "$installed" ] && fail "the install stays after the uninstall: $(find "$installed" | head -n 5 | tr '\n' ' ')"
[ -e "$menu" ] && fail "the Start menu entry stays after the uninstall"
[ -e "$desktop" ] && fail "the desktop shortcut stays after the uninstall"
"$wine_run" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zandrix' >/dev/null 2>&1 &&
  fail "the system's list of programs still holds Zandrix"
cmp -s "$save" "$work/save.bin" || fail "the uninstall touched the save in $save"
echo "ok: the silent uninstall removes the game and leaves the save"
echo "PASS"
