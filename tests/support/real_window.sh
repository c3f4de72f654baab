# What every test of a real window shares: a private X server, a window
# manager when the test wants one, windows found by their title, pixels,
# screenshots and keys, every wait bounded, and all of it ended on EXIT.
#
# A test sources it first and then asks for what it needs:
#
#   . "$(dirname "$0")/../support/real_window.sh"
#   need_tools Xvfb xdotool import convert  # ends the test as skipped (77) without one
#   start_display 1280x1024                 # an X server on a free number; DISPLAY set
#   start_window_manager                    # openbox, once it manages the screen
#   "$game" >"$work/game.log" 2>&1 &
#   ends_at_exit $!                         # ended when the test ends
#   window=$(wait_for_window 'Zandrix  (press F1 for help)' $!) || fail "no game window"
#   send_keys "$window" Return
#   expect_pixel 320 400 "srgb(0,130,107)" "the menu" "$window"
#
# What it gives:
#   $work                          the test's own scratch folder, removed at exit;
#                                  every "$work"/*.log is shown when the test fails
#   fail MESSAGE                   "FAIL: MESSAGE", the logs, a screenshot of the
#                                  screen kept as FOLDER-SCRIPT-failure.png (say
#                                  window-full_screen_test-failure.png) in the folder
#                                  the test started in, its build folder; exit 1
#   need_tools TOOL...             skip the test unless every TOOL is installed
#   start_display [WxH]            Xvfb at 24 bits, 1280x1024 unless given
#   start_window_manager           openbox, for what only a window manager grants
#                                  (full screen, the active window)
#   ends_at_exit PID...            processes the test started, ended at exit
#   end_process PID...             ends them now and waits for them
#   at_exit COMMAND...             run at exit before those processes end, the
#                                  latest first (a game's own way to end, say)
#   wait_for SECONDS COMMAND...    until COMMAND succeeds; status 1 when it never did
#   wait_for_exit PID [SECONDS]    until PID has ended (10 s unless given)
#   wait_for_window TITLE [PID]    prints the id of the visible window of exactly that
#                                  title; status 1 after 30 s or when PID ends first
#   wait_for_window_matching REGEX [PID]   the same for a window whose title matches
#   title_pattern TITLE            the regular expression xdotool takes for exactly TITLE
#   window_shown TITLE             status 0 when a visible window has that title
#   wait_until_gone TITLE          until no visible window has that title (10 s)
#   focus_window WINDOW            gives WINDOW the keyboard
#   send_keys WINDOW KEY...        focuses WINDOW and presses the keys (xdotool names)
#   window_size WINDOW             prints WIDTHxHEIGHT of its inside
#   screenshot FILE [WINDOW]       the window, or the whole screen, as PNG
#   pixel_at X Y [WINDOW]          prints the colour there as "srgb(R,G,B)"; the
#                                  whole screen's without WINDOW
#   expect_pixel X Y COLOUR WHAT [WINDOW]   waits up to 10 s for that colour there,
#                                  else fails naming WHAT
# and for the Windows programs under wine, after start_display:
#   start_wine WINE_RUN [PROBE]    a wine prefix of the test's own ($work/prefix, as
#                                  ZANDRIX_WINEPREFIX for scripts/wine-run), its wine
#                                  server ended at exit; skips the test when wine
#                                  cannot start here. PROBE: the window probe program
#   window_probe ARGS...           runs PROBE under wine, its line ends made plain
#
# Nothing here uses a fixed file name or display number, so tests run side by
# side. Sourced under "set -uo pipefail" or "set -euo pipefail".

# The test's name, from its folder and its script: window-full_screen_test.
real_window_test_name="$(basename "$(dirname "$0")")-$(basename "$0" .sh)"
work=$(mktemp -d "${TMPDIR:-/tmp}/zandrix-$real_window_test_name.XXXXXX")
real_window_started_in=$PWD
real_window_pids=()
real_window_exit_commands=()

real_window_cleanup() {
  local i
  for ((i = ${#real_window_exit_commands[@]} - 1; i >= 0; i--)); do
    eval "${real_window_exit_commands[i]}" >/dev/null 2>&1 || true
  done
  for ((i = ${#real_window_pids[@]} - 1; i >= 0; i--)); do
    end_process "${real_window_pids[i]}"
  done
  rm -rf -- "$work"
}
trap real_window_cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  local log
  echo "FAIL: $*"
  for log in "$work"/*.log; do
    if [ -s "$log" ]; then sed "s|^|  $(basename "$log"): |" "$log"; fi
  done
  if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null 2>&1; then
    import -window root "$real_window_started_in/$real_window_test_name-failure.png" 2>/dev/null || true
  fi
  exit 1
}

need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/install-deps test)"
      exit 77
    fi
  done
}

ends_at_exit() { real_window_pids+=("$@"); }
end_process() {
  local pid
  for pid in "$@"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
at_exit() { real_window_exit_commands+=("$*"); }

wait_for() {
  local tries=$(($1 * 10))
  shift
  until "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

wait_for_exit() {
  local tries=$((${2:-10} * 10))
  while kill -0 "$1" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# The server picks a free display number and writes it to the descriptor given.
# -noreset: by default the server resets when its last client leaves, and a
# program connecting in that moment (the next launcher after the last one
# ended) finds no display.
start_display() {
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  ends_at_exit $!
  local xvfb=$! tries=100
  until [ -s "$work/display" ]; do
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start"
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "Xvfb gave no display number"
    sleep 0.1
  done
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
}

real_window_manager_is_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_window_manager() {
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  ends_at_exit $!
  wait_for 5 real_window_manager_is_up || fail "the window manager did not start"
}

wait_for_window_matching() {
  local pattern=$1 pid=${2:-} window tries=300
  while :; do
    window=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then return 1; fi
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# xdotool takes a regular expression: the title's own signs are escaped.
title_pattern() { printf '^%s$' "$(printf '%s' "$1" | sed 's/[].[()*+?{}|^$\\]/\\&/g')"; }

wait_for_window() { wait_for_window_matching "$(title_pattern "$1")" "${2:-}"; }

window_shown() {
  [ -n "$(xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null || true)" ]
}
real_window_not_shown() { ! window_shown "$1"; }
wait_until_gone() { wait_for 10 real_window_not_shown "$1"; }

focus_window() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true; }

send_keys() {
  local window=$1
  shift
  focus_window "$window"
  xdotool key "$@"
}

window_size() { xwininfo -id "$1" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'; }

screenshot() { import -window "${2:-root}" "$1" 2>/dev/null; }

pixel_at() {
  screenshot "$work/pixel.png" "${3:-root}" &&
    convert "$work/pixel.png" -format "%[pixel:p{$1,$2}]" info: 2>/dev/null
}

expect_pixel() {
  local x=$1 y=$2 want=$3 what=$4 window=${5:-root} got="" tries=100
  while :; do
    got=$(pixel_at "$x" "$y" "$window" || true)
    [ "$got" = "$want" ] && return 0
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "$what: pixel ($x, $y) is $got, not $want"
    sleep 0.1
  done
}

start_wine() {
  real_window_wine_run=$1
  real_window_probe=${2:-}
  export ZANDRIX_WINEPREFIX="$work/prefix"
  at_exit '[ ! -d "$ZANDRIX_WINEPREFIX" ] || WINEPREFIX="$ZANDRIX_WINEPREFIX" wineserver -k'
  if ! "$real_window_wine_run" cmd /c exit >/dev/null 2>"$work/wineboot.log" &&
      ! [ -f "$ZANDRIX_WINEPREFIX/system.reg" ]; then
    echo "SKIP: wine cannot start here: $(head -n3 "$work/wineboot.log")"
    exit 77
  fi
  : >"$work/wineboot.log"
}

window_probe() { "$real_window_wine_run" "$real_window_probe" "$@" 2>>"$work/probe.log" | tr -d '\r'; }
