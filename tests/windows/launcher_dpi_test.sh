#!/usr/bin/env bash
# The launcher at 192 dpi under wine, unpacked from the zip into a scratch
# prefix on a private X server: its dialog grows with the dpi, and so does its
# splash picture, drawn at twice its size instead of at its own in a corner.
#   launcher_dpi_test.sh WINE_RUN ZIP
set -uo pipefail
wine_run=$1 zip=$2
. "$(dirname "$0")/../support/real_window.sh"
need_tools Xvfb xdotool xwininfo import convert wine
start_display
start_wine "$wine_run"
launcher_pid=""
at_exit 'end_process $launcher_pid'

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
tree="$work/unpacked/Zandrix"
"$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1 ||
  fail "the dpi cannot be set"
# The dpi counts from the next start of the prefix's server.
WINEPREFIX=$ZANDRIX_WINEPREFIX wineserver -k 2>/dev/null
WINEPREFIX=$ZANDRIX_WINEPREFIX wineserver -w 2>/dev/null

(cd "$tree" && exec "$wine_run" ./start.exe >"$work/launcher.log" 2>&1) &
launcher_pid=$!
launcher=$(wait_for_window Zandrix "$launcher_pid") || fail "no launcher window: $(cat "$work/launcher.log")"
sleep 1
width=$(xwininfo -id "$launcher" | awk '/Width:/ {print $2}')
[ "$width" -ge 600 ] || fail "at 192 dpi the launcher is $width pixels wide, as at 96 dpi"
# The splash at its own size ends 262 pixels right of its corner at (24, 24);
# at twice its size this point lies on its sky, not on the dialog's ground.
ground=$(pixel_at 5 5 "$launcher")
splash=$(pixel_at 450 150 "$launcher")
[ -n "$splash" ] && [ "$splash" != "$ground" ] || fail "the splash is not drawn at twice its size: $splash at (450, 150)"
echo "ok: at 192 dpi the launcher is $width pixels wide with its splash at twice its size"
echo "PASS"
