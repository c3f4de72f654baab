#!/usr/bin/env bash
# The Debian package: made by CPack from this build, accepted by lintian
# without errors, installed into a scratch root by dpkg, started from the
# installed desktop entry's command on a private X server (the launcher in the
# player's folder, Lands played from the installed program and levels, a game
# saved), also on a home folder that runs no program, and removed again,
# leaving nothing of ours but the player's saved game.
#   package_test.sh BINARY_DIR
set -uo pipefail
binary_dir=$(realpath "${1:?usage: package_test.sh BINARY_DIR}")
for tool in cpack dpkg dpkg-deb lintian Xvfb xdotool xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zandrix-package.XXXXXX")
xvfb_pid=""
launcher_pid=""
game_pid=""
cleanup() {
  for pid in $game_pid $launcher_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  [ -z "${noexec:-}" ] || umount "$noexec" 2>/dev/null
  rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() {
  echo "FAIL: $*"
  exit 1
}
wait_for() {
  local tries=100
  while ! "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}
window_named() { xdotool search --onlyvisible --name "$1" | head -n 1 | grep .; }
no_window_named() { ! window_named "$1" >/dev/null; }

# --- the package
cpack -G DEB -B "$work/package" --config "$binary_dir/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(find "$work/package" -maxdepth 1 -name 'zandrix_*.deb' | head -n 1)
data_deb=$(find "$work/package" -maxdepth 1 -name 'zandrix-data_*_all.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no zandrix package"
[ -n "$data_deb" ] || fail "cpack made no architecture-independent zandrix-data package"
# No error and no warning, pedantic tags included; of the notes, none on
# hardening or needless sections in the programs.
lintian --fail-on error,warning,pedantic --pedantic --display-info --tag-display-limit 0 "$deb" "$data_deb" \
  >"$work/lintian.log" 2>&1 || fail "lintian rejects the packages: $(cat "$work/lintian.log")"
if grep -E '^I: .*(hardening-no-|binary-has-unneeded-section)' "$work/lintian.log"; then
  fail "lintian finds programs built without Debian's hardening or with needless sections"
fi
sed 's/^/lintian: /' "$work/lintian.log"
for package in "$deb" "$data_deb"; do
  dpkg-deb -f "$package" Section | grep -qx games || fail "$(basename "$package") is not in section games"
  dpkg-deb -f "$package" Homepage | grep -q . || fail "$(basename "$package") names no Homepage"
done
dpkg-deb -f "$deb" Depends | grep -q 'zandrix-data (= ' || fail "zandrix does not depend on zandrix-data"
# The listing is read whole first: grep -q ending early would break the pipe
# under dpkg-deb, which pipefail then takes for a failure.
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents" || fail "dpkg-deb cannot list the package"
dpkg-deb -c "$data_deb" | awk '{print $6}' >"$work/data-contents" || fail "dpkg-deb cannot list zandrix-data"
grep -q '^\./usr/games/zandrix-start$' "$work/contents" ||
  fail "the package does not install /usr/games/zandrix-start"
grep -q '^\./usr/games/zandrix$' "$work/contents" || fail "the package does not install /usr/games/zandrix"
grep -q '^\./usr/share/games/zandrix/' "$work/contents" && fail "the levels are in the architecture-dependent package"
grep -q '^\./usr/share/games/zandrix/lands/levels/1\.bin$' "$work/data-contents" ||
  fail "zandrix-data does not install the levels in /usr/share/games/zandrix"
grep -q '^\./usr/bin/' "$work/contents" && fail "the package installs into /usr/bin"
if cat "$work/contents" "$work/data-contents" | grep -qv '^\./usr/'; then
  fail "the packages install outside /usr"
fi
echo "installed sizes: $(dpkg-deb -f "$deb" Installed-Size) KiB zandrix, $(dpkg-deb -f "$data_deb" Installed-Size) KiB zandrix-data"

# --- installed into a scratch root with a database of its own; the
# libraries it depends on are the host's, not the scratch root's.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
dpkg_root() { dpkg --root="$root" --force-depends --force-not-root --log=/dev/null "$@"; }
dpkg_root -i "$data_deb" "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg cannot install the packages: $(cat "$work/dpkg.log")"
dpkg_root -s zandrix 2>/dev/null | grep -qx 'Status: install ok installed' ||
  fail "dpkg does not list the package as installed"

desktop=$root/usr/share/applications/org.zandrix.zandrix.desktop
[ -f "$desktop" ] || fail "no desktop entry installed"
command=$(sed -n 's/^Exec=//p' "$desktop")
[ "$command" = "/usr/games/zandrix-start %f" ] || fail "the desktop entry starts '$command'"
command=${command% %f}

# --- started from the desktop entry's command, inside the scratch root
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
export ZANDRIX_SCALE=1
data=$XDG_DATA_HOME/zandrix

no_programs_in() {  # folder: nothing executable may lie there
  local found
  found=$(find "$1" -type f -perm /111 2>/dev/null | head -n 3)
  [ -z "$found" ] || fail "programs in the player's folder: $found"
}
game_window_title='^Zandrix  \(press F1 for help\)$'
# Both windows carry the class the desktop entry names, and the game its icon
# in every size the desktop draws.
desktop_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$desktop_class" ] || fail "the desktop entry names no StartupWMClass"
window_class() { xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p'; }
game_icons=""
for size in 16 24 32 48 64 128 256; do game_icons="${game_icons}Icon ($size x $size) "; done

# The launcher from the desktop entry's command; Enter on its first button
# plays Lands; the game saves through its menu.
play_and_save() {  # the player's data folder
  local data=$1
  "$root$command" >"$work/start.log" 2>&1 &
  launcher_pid=$!
  launcher_window=$(wait_for window_named '^Zandrix$') || fail "no launcher window: $(cat "$work/start.log")"
  [ "$(readlink "/proc/$launcher_pid/cwd")" = "$data" ] || fail "the launcher does not run in $data"
  window_class "$launcher_window" | grep -qx "$desktop_class" ||
    fail "the launcher's window class $(window_class "$launcher_window") is not the desktop entry's"
  no_programs_in "$data"
  xdotool windowfocus "$launcher_window" 2>/dev/null
  xdotool key --window "$launcher_window" Return 2>/dev/null
  wait "$launcher_pid" || fail "the launcher ended with $?"
  launcher_pid=""
  game_window=$(wait_for window_named "$game_window_title") ||
    fail "the installed game shows no window: $(cat "$work/start.log")"
  game_pid=$(xdotool getwindowpid "$game_window")
  [ "$(readlink "/proc/$game_pid/cwd")" = "$data/lands" ] || fail "the game does not play in $data/lands"
  [ "$(readlink "/proc/$game_pid/exe")" = "$root/usr/games/zandrix" ] ||
    fail "the game runs from $(readlink "/proc/$game_pid/exe")"
  grep -q 'level folder' "$work/start.log" && fail "the game found no levels: $(cat "$work/start.log")"
  window_class "$game_window" | grep -qx "$desktop_class" ||
    fail "the game's window class $(window_class "$game_window") is not the desktop entry's"
  icons=$(xprop -len 1000000 -id "$game_window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [ "$icons" = "$game_icons" ] || fail "the game window's icons are '$icons'"
  # Esc opens the menu, "Save" asks, Enter says Yes and then OK to "Ok !";
  # a key sent before the window takes keys is lost, so the round is repeated
  # until the save is there.
  local round
  for round in 1 2 3; do
    sleep 0.5
    xdotool windowfocus "$game_window" 2>/dev/null
    xdotool key --window "$game_window" Escape
    sleep 0.3
    xdotool mousemove --window "$game_window" 400 165 click 1
    sleep 0.3
    xdotool key --window "$game_window" Return
    sleep 0.3
    xdotool key --window "$game_window" Return
    wait_for test -s "$data/lands/levels/999999.bin" && break
  done
  [ -s "$data/lands/levels/999999.bin" ] ||
    fail "the game saved nothing in $data/lands/levels: $(ls -A "$data/lands/levels")"
  kill "$game_pid"
  wait_for no_window_named "$game_window_title" || fail "the game does not end"
  game_pid=""
  no_programs_in "$data"
}
play_and_save "$data"

# A replay opened from the desktop plays in the collection it was recorded in.
"$root$command" "$root/usr/share/games/zandrix/sokoban/levels/1.zrp" >"$work/replay.log" 2>&1 ||
  fail "the replay does not start: $(cat "$work/replay.log")"
game_window=$(wait_for window_named "$game_window_title") ||
  fail "the replay shows no window: $(cat "$work/replay.log")"
game_pid=$(xdotool getwindowpid "$game_window")
[ "$(readlink "/proc/$game_pid/cwd")" = "$data/sokoban" ] || fail "the replay does not play in $data/sokoban"
tr '\0' ' ' <"/proc/$game_pid/cmdline" | grep -q -- '--replay ' || fail "the game was not given the replay"
kill "$game_pid"
wait_for no_window_named "$game_window_title" || fail "the game does not end"
game_pid=""

# The game started outside any collection opens the launcher's choice.
(cd "$HOME" && exec "$root/usr/games/zandrix") >"$work/outside.log" 2>&1
launcher_window=$(wait_for window_named '^Zandrix$') ||
  fail "the game started outside a collection opens no launcher: $(cat "$work/outside.log")"
launcher_pid=$(xdotool getwindowpid "$launcher_window")
xdotool windowfocus "$launcher_window" 2>/dev/null
xdotool key --window "$launcher_window" Escape 2>/dev/null
wait_for no_window_named '^Zandrix$' || fail "the launcher does not end on Esc"
launcher_pid=""

# A home folder that runs no program plays as well.
noexec=""
if [ "$(id -u)" = 0 ] && mkdir "$work/noexec" && mount -t tmpfs -o noexec,size=256m tmpfs "$work/noexec" 2>/dev/null; then
  noexec=$work/noexec
  XDG_DATA_HOME=$noexec play_and_save "$noexec/zandrix"
  echo "a noexec home plays"
fi

# --- removed: nothing of it stays in the root, the player's files stay and
# they are all the player's: the saved game and its side files
saved=$(cat "$data/lands/levels/999999.bin" | md5sum)
dpkg_root -P zandrix zandrix-data >"$work/remove.log" 2>&1 ||
  fail "dpkg cannot remove the packages: $(cat "$work/remove.log")"
left=$(find "$root/usr" -mindepth 1 ! -type d 2>/dev/null | head -n 5)
[ -z "$left" ] || fail "files stay after the removal: $left"
dpkg_root -s zandrix 2>/dev/null | grep -q 'Status: install ok installed' && fail "still listed as installed"
[ "$(cat "$data/lands/levels/999999.bin" | md5sum)" = "$saved" ] || fail "the removal touched the player's save"
no_programs_in "$data"
# Each game started takes the slot's lock, which is the player's as the slot is.
others=$(cd "$data" && find . -type f | grep -vE '^\./(lands/levels/(999999\.bin|user\.bin)|[a-z]+/levels/999999\.lock)$' | head -n 5)
[ -z "$others" ] || fail "files of ours stay in the player's folder: $others"
echo "after the removal the player's folder holds: $(cd "$data" && find . -type f | sort | tr '\n' ' ')"
[ -z "$noexec" ] || umount "$noexec"
echo "PASS: $(basename "$deb") and $(basename "$data_deb") pass lintian, installs, plays and saves from its desktop entry and removes cleanly"
