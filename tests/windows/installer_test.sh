#!/usr/bin/env bash
# The Windows installer under wine, in a scratch prefix on a private X server:
#   - a silent install (/S) puts the programs, the levels and their winning
#     replays into Program Files,
#     a Start menu entry and a desktop shortcut for the launcher, and an entry
#     in the system's list of programs;
#     and the replay file type;
#   - the launcher started from the Start menu entry's target plays each
#     collection in the player's folder %LOCALAPPDATA%\Zandrix\<collection>
#     with the installed program and levels, copying nothing there: its Lands
#     button starts the installed game there, and a game saved from the menu
#     lands there;
#   - a replay opened as the file type plays in its collection, and the game
#     started from Program Files outside any collection opens the launcher;
#   - a silent uninstall removes what the installer put in place, the file
#     type included, and leaves only the player's files: the save.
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
"$wine_run" reg query 'HKLM\Software\Classes\.zrp' >"$work/zrp.txt" 2>/dev/null || fail "no .zrp file type"
grep -q 'Zandrix.Replay' "$work/zrp.txt" || fail ".zrp names no Zandrix.Replay: $(cat "$work/zrp.txt")"
"$wine_run" reg query 'HKLM\Software\Classes\Zandrix.Replay\shell\open\command' >"$work/open.txt" 2>/dev/null ||
  fail "the replay file type has no command"
grep -qi 'start.exe" --replay "%1"' "$work/open.txt" || fail "replays open with $(cat "$work/open.txt")"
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
  [ -d "$player/$collection/levels" ] || fail "no folder of the player's for $collection in $player"
done
programs_in_player=$(find "$player" -iname '*.exe' | head -n 3)
[ -z "$programs_in_player" ] || fail "programs in the player's folder: $programs_in_player"
[ -z "$(find "$player" -type f | head -n 1)" ] || fail "files copied into $player: $(find "$player" -type f | head -n 3)"
window_probe click Zandrix 1004 || fail "the launcher has no Lands button"
game=$(wait_for_window "$title") || fail "the Lands button started no game"
wait "$launcher_pid" 2>/dev/null
launcher_pid=""
echo "ok: the launcher from the Start menu plays in $player, with nothing copied there"

# --- a game saved from the menu lands in the player's folder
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

# --- a replay opened as its file type plays in its collection
# The shell opens it as the desktop does, by its file type's command.
"$wine_run" cmd /c start "" 'C:\Program Files\Zandrix\sokoban\levels\1.zrp' >"$work/replay.log" 2>&1
replay_game=$(wait_for_window "$title") || fail "the replay shows no game: $(cat "$work/replay.log")"
window_probe end "$title" || fail "the replay's game could not be ended"
echo "ok: a replay opened from its file type plays"

# --- the game started in Program Files, outside any collection, opens the launcher
(cd "$work" && exec "$wine_run" "$installed/zandrix.exe" >"$work/outside.log" 2>&1)
wait_for_window Zandrix >/dev/null || fail "zandrix.exe outside a collection opens no launcher: $(cat "$work/outside.log")"
window_probe end Zandrix || fail "the launcher could not be ended"
echo "ok: zandrix.exe outside any collection opens the launcher"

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
"$wine_run" reg query 'HKLM\Software\Classes\.zrp' >/dev/null 2>&1 && fail "the .zrp file type stays after the uninstall"
"$wine_run" reg query 'HKLM\Software\Classes\Zandrix.Replay' >/dev/null 2>&1 &&
  fail "the replay file type stays after the uninstall"
programs_in_player=$(find "$player" -iname '*.exe' | head -n 3)
[ -z "$programs_in_player" ] || fail "programs stay in the player's folder: $programs_in_player"
others=$(cd "$player" && find . -type f | grep -viE '^\./[a-z]+/levels/(999999\.(bin|lock|sup)|user(_sup)?\.bin)$' | head -n 3)
[ -z "$others" ] || fail "files of ours stay in the player's folder: $others"
echo "ok: the silent uninstall removes the game and its file type and leaves the player's files: $(cd "$player" && find . -type f | sort | tr '\n' ' ')"
echo "PASS"
