#!/usr/bin/env bash
# The game played with game controllers on a real window under an X server of
# our own. The pads are virtual, attached through SDL's virtual-joystick API
# by the test builds' hook (ZANDRIX_TEST_PAD names the script it follows):
# the d-pad walks, Start opens the menu, the d-pad and South choose
# "Continue Game", a pad pulled out while Right is held leaves the player
# standing, and a second pad plugged in meanwhile plays once the first is gone.
# In a goal-mode level North undoes a push and the right shoulder redoes it.
#   pad_test.sh PATH-TO-zandrix PATH-TO-zandrix-level
set -uo pipefail
game=$(realpath "${1:?usage: pad_test.sh PATH-TO-zandrix PATH-TO-zandrix-level}")
level_tool=$(realpath "${2:?usage: pad_test.sh PATH-TO-zandrix PATH-TO-zandrix-level}")
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (scripts/install-deps)"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zandrix-pad.XXXXXX")
xvfb_pid=""
game_pid=""
cleanup() {
  for pid in $game_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log" >&2
  exit 1
}
wait_for() {
  local tries=300
  while ! "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}
shoot() { import -window "$window" "$work/shot.png" 2>/dev/null; }
pixel() { shoot && convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info: 2>/dev/null; }
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
expect_pixel() {  # x y colour what
  wait_for pixel_is "$1" "$2" "$3" || fail "$4: pixel ($1, $2) is $(pixel "$1" "$2"), not $3"
}
# The left edge of the first thing of a colour on a row of the play view.
# awk reads the row to its end: leaving early would kill convert by SIGPIPE,
# and under pipefail a thing found would read as a failure.
left_edge() {  # row colour
  shoot && convert "$work/shot.png" -crop "640x1+0+$1" +repage txt:- 2>/dev/null |
    awk -F'[,:]' -v colour="$2" '$0 ~ colour && !found {print $1; found = 1}'
}
# The player is the one blue thing on its row.
player_x() { left_edge 270 '#0000FF'; }
player_right_of() { local x; x=$(player_x) && [ -n "$x" ] && [ "$x" -gt "$1" ]; }
pad() { echo "$*" >>"$work/pad"; }
# A press and its release, apart long enough for the pad to be read between.
tap() { pad "$1" press "$2"; sleep 0.2; pad "$1" release "$2"; sleep 0.1; }

pictures() {  # one 32 x 32 picture p<NAME> of each colour NAME
  for name in "$@"; do
    echo "picture p$name"
    for _ in $(seq 32); do printf "$name%.0s" $(seq 32); echo; done
    echo "end"
  done
}

# One level: a floor, the player at the left, an exit far to the right.
{
  echo "colour G 808080"
  echo "colour B 0000FF"
  pictures G B
  echo "row pG 0 288 20"
  echo "block pG 608 256 Exit"
  echo "actor Player 64 256"
  for anim in 0 1 2 3 4 5; do echo "  anim $anim pB"; done
  echo "end"
} >"$work/1.zls"
mkdir -p "$work/collection/levels"
"$level_tool" build "$work/1.zls" "$work/collection/levels/1.bin" || fail "the level did not compile"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME="$work/config"
export ZANDRIX_SCALE=1
export ZANDRIX_TEST_PAD="$work/pad"
: >"$work/pad"

(cd "$work/collection" && exec "$game") >"$work/game.log" 2>&1 &
game_pid=$!
window=$(wait_for sh -c "xdotool search --onlyvisible --name '^Zandrix  \\(press F1 for help\\)\$' | head -n1 | grep .") ||
  fail "no game window"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
wait_for player_right_of 0 || fail "no player in the play view"
start=$(player_x)

# A pad plugged in while the game runs walks the player with its d-pad.
pad attach
sleep 0.5
pad 1 press right
wait_for player_right_of $((start + 40)) || fail "the d-pad's Right did not walk the player (at $(player_x))"
pad 1 release right
sleep 0.3

# Start opens the menu; the first d-pad press shows the highlight on
# "Continue Game", South chooses it; East leaves the menu.
teal="srgb(0,130,107)"
tap 1 start
expect_pixel 320 400 "$teal" "the menu after Start"
pixel_is 328 203 "$teal" || fail "a highlight showed before the d-pad was used"
tap 1 down
expect_pixel 328 203 "srgb(255,255,0)" "the d-pad's highlight on Continue Game"
tap 1 south
expect_pixel 320 400 "srgb(190,190,190)" "the play view after South on Continue Game"
# East goes back out of the menu, as Esc does.
tap 1 start
expect_pixel 320 400 "$teal" "the menu after Start again"
tap 1 east
expect_pixel 320 400 "srgb(190,190,190)" "the play view after East in the menu"

# A second pad plugged in waits: the first one plays.
pad attach
sleep 0.3
# Pulled out while Right is held: the player stops.
pad 1 press right
wait_for player_right_of $((start + 80)) || fail "Right held did not walk the player on"
pad 1 detach
sleep 0.5
stopped=$(player_x)
sleep 0.7
[ "$(player_x)" = "$stopped" ] || fail "the player walked on after the pad was pulled out ($stopped, then $(player_x))"

# Now the second pad plays.
pad 2 stick 32767 0
wait_for player_right_of $((stopped + 30)) || fail "the second pad's stick did not walk the player"
pad 2 stick 0 0

kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the test"
echo "ok: walked by the d-pad, menu by Start, d-pad and South, stopped when pulled out, second pad's stick"
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=""

# A goal-mode level: the player beside a crate in a corridor, a goal far off.
{
  echo "mode goal"
  echo "colour S 808080"
  echo "colour K FF0000"
  echo "colour B 0000FF"
  echo "colour G 00FF00"
  pictures S K B G
  echo "legend S pS"
  echo "legend k pK Pushable"
  echo "map"
  for _ in $(seq 6); do echo; done
  echo "      SSSSSSSSSSSS"
  echo "      S k        S"
  echo "      SSSSSSSSSSSS"
  for _ in $(seq 6); do echo; done
  echo "end"
  echo "block pG 544 224 Goal"
  echo "actor Player 224 224"
  for anim in 0 1 2 3 4 5; do echo "  anim $anim pB"; done
  echo "end"
} >"$work/goal.zls"
mkdir -p "$work/goal/levels"
"$level_tool" build "$work/goal.zls" "$work/goal/levels/1.bin" || fail "the goal-mode level did not compile"
crate_x() { left_edge 240 '#FF0000'; }
crate_at() { [ "$(crate_x)" = "$1" ]; }
: >"$work/pad"
(cd "$work/goal" && exec "$game") >"$work/game.log" 2>&1 &
game_pid=$!
window=$(wait_for sh -c "xdotool search --onlyvisible --name '^Zandrix  \\(press F1 for help\\)\$' | head -n1 | grep .") ||
  fail "no game window on the goal-mode level"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
wait_for crate_at 256 || fail "the crate is not at 256 as the level starts (at $(crate_x))"
pad attach
sleep 0.5
# A tap of the d-pad's Right pushes the crate one cell (play is assisted by default).
tap 1 right
wait_for crate_at 288 || fail "the d-pad's Right did not push the crate a cell (at $(crate_x))"
tap 1 north
wait_for crate_at 256 || fail "North did not undo the push (the crate at $(crate_x))"
[ "$(left_edge 240 '#0000FF')" = 224 ] || fail "after the undo the player stands at $(left_edge 240 '#0000FF'), not 224"
tap 1 rightshoulder
wait_for crate_at 288 || fail "the right shoulder did not redo the push (the crate at $(crate_x))"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the undo"
echo "PASS: walked by the d-pad, menu by Start, d-pad and South, stopped when pulled out, second pad's stick; undo by North, redo by the right shoulder"
exit 0
