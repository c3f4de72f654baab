#!/usr/bin/env bash
# The game's sound through SDL's disk driver on a private X server: a shot
# and an explosion of a short played run are found in the written sound
# where their keys were pressed, each of its own length, and nothing sounds
# before them. The time from the key to the start of its sound is printed
# (it includes the key's way through the X server and the wait for the next
# 30 ms tick; bench/sound_latency_bench.cpp measures the sound's own part). Then a sound driver that
# fails: the game still runs and answers its keys.
#   sound_test.sh PATH-TO-zandrix PATH-TO-zandrix-level
set -uo pipefail

game=$(realpath "${1:?usage: sound_test.sh PATH-TO-zandrix PATH-TO-zandrix-level}")
level_tool=$(realpath "${2:?usage: sound_test.sh PATH-TO-zandrix PATH-TO-zandrix-level}")
for tool in Xvfb xdotool python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zandrix-sound.XXXXXX")
xvfb_pid=""
game_pid=""
stop_game() {
  if [ -n "$game_pid" ]; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
  fi
}
cleanup() {
  stop_game
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*"
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"
  exit 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export ZANDRIX_SCALE=1
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$work/config/zandrix" "$work/collection/levels"
printf 'fullscreen=0\nvolume=4\nmute=0\n' >"$work/config/zandrix/display"
cd "$work/collection" || fail "no collection folder"

# A player on the floor with patrons and bombs, beside a wall.
{
  echo "colour R FF0000"
  echo "picture red"
  for _ in $(seq 32); do echo "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR"; done
  echo "end"
  echo "block red 0 447"
  echo "actor Player 300 447 patrons=5 bombs=2"
  echo "  anim 0 red"
  echo "end"
} >"$work/level.zls"
"$level_tool" build "$work/level.zls" "$work/collection/levels/1.bin" || fail "the test level did not compile"

# Starts the game and sets $window to its window.
start_game() {
  "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Zandrix  \(press F1 for help\)$' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled 'Zandrix  (press F1 for help)'"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# Keys held together for a few ticks, as a player presses them.
press() {
  xdotool keydown "$@"
  sleep 0.2
  xdotool keyup "$@"
}

# The samples written so far (16-bit mono).
written() { echo $(( $(stat -c %s "$work/sound.raw") / 2 )); }

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
start_game
for _ in $(seq 50); do [ -s "$work/sound.raw" ] && break; sleep 0.1; done
[ -s "$work/sound.raw" ] || fail "the disk driver wrote nothing"
sleep 0.5
shot_at=$(written)
# A shot flies the way the player faces: right, once it has walked.
press Right Return
sleep 1.1
bomb_at=$(written)
press space
sleep 0.5
blast_at=$(written)
press space
sleep 1.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the run"
stop_game

python3 - "$work/sound.raw" "$shot_at" "$bomb_at" "$blast_at" <<'PY' || fail "the written sound is not the run's"
import struct, sys
path, shot_at, bomb_at, blast_at = sys.argv[1], *map(int, sys.argv[2:])
data = open(path, "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
rate = 22050
def onset(start, end):
    for i in range(start, min(end, len(samples))):
        if abs(samples[i]) > 64:
            return i
    return None
def sounding_until(start):
    # The end of a sound: the first tenth of a second without a loud sample.
    quiet, i = 0, start
    while i < len(samples) and quiet < rate // 10:
        quiet = quiet + 1 if abs(samples[i]) <= 64 else 0
        i += 1
    return i - quiet
errors = []
if onset(0, shot_at) is not None:
    errors.append("sound before the first key")
shot = onset(shot_at, bomb_at)
bomb = onset(bomb_at, blast_at)
blast = onset(blast_at, len(samples))
if shot is None or bomb is None or blast is None:
    errors.append("no sound after a key: shot %s, bomb %s, blast %s" % (shot, bomb, blast))
else:
    shot_len = (sounding_until(shot) - shot) / rate
    blast_len = (sounding_until(blast) - blast) / rate
    # The shot lasts 0.105 s; the explosion 0.535 s (and the player's death
    # after it, 0.7 s, as the blast takes the player too).
    if not 0.07 <= shot_len <= 0.14:
        errors.append("the shot sounds %.3f s" % shot_len)
    if blast_len < 0.45:
        errors.append("the explosion sounds %.3f s" % blast_len)
    for name, key, start in (("shot", shot_at, shot), ("bomb", bomb_at, bomb), ("explosion", blast_at, blast)):
        latency = (start - key) * 1000 / rate
        print("%s: %.1f ms from the key to its sound" % (name, latency))
        # Found after its key and well before the next; how soon is the
        # benchmark's to say (a loaded machine delays keys and ticks).
        if latency > 400:
            errors.append("the %s came %.1f ms after its key" % (name, latency))
for e in errors:
    print(e)
sys.exit(1 if errors else 0)
PY

# A driver that cannot open: the game plays on silently.
export SDL_AUDIODRIVER=no-such-driver
start_game
sleep 0.5
xdotool key Return
sleep 0.3
xdotool key F1
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended without a sound device"
grep -q "no sound" "$work/game.log" || fail "the game did not say that it has no sound"
box=$(xdotool search --name '^Zandrix  \(press F1 for help\)$' 2>/dev/null | head -n1)
[ -n "$box" ] || fail "the window went away without a sound device"
stop_game
echo "PASS: the shot and the explosion sound at their keys; without a device the game plays on"
