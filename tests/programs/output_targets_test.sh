#!/usr/bin/env bash
# No file the game writes is written through a link or into a special file:
# for every output of the headless game (screenshot, state, events, sound,
# kept replay, exported progress), the progress and its best replay that a
# passed level writes, and the replay F5 keeps, a link planted in the
# output's place to a file outside leaves that file as it was, and a dangling
# link makes nothing outside; either way the output stands in the link's place
# as a file of its own. A FIFO, a device, a folder or a missing folder in an
# output's place fails the run at once and is left as it was.
#   output_targets_test.sh HEADLESS [RUNNER]
# RUNNER runs the program (wine for the Windows build); none on Linux.
set -uo pipefail
headless=$1
runner=()
[ -n "${2:-}" ] && runner=("$2")

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
trap 'exit 1' INT TERM HUP
cd "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A goal-mode level without goal squares: one block, one player of kind 7,
# passed at its first tick, so that every output has something to write.
# The header (version 2, one block, one actor), a block record of 4116 zero
# bytes, the 64-byte actor header with its kind at byte 10, and the one
# frame each of its six animations promises.
passed_at_once() {
  printf '\x02\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00'
  head -c 4116 /dev/zero
  head -c 10 /dev/zero
  printf '\x07'
  head -c $((53 + 6 * 4096)) /dev/zero
}

fresh_folder() {
  rm -rf game
  mkdir -p game/levels
  passed_at_once >game/levels/1.bin
  printf 'tick 5\n' >game/script
}

# Runs the game in game/ with its script and the given options.
play() {
  (cd game && timeout 120 "${runner[@]}" "$headless" --seed 7 --script script "$@" >out 2>err)
}

outputs=(
  screenshot:shot.png:--screenshot
  state:state.json:--state
  events:events.txt:--events
  audio:sound.wav:--audio
  kept-replay:kept.zrp:--keep-replay
  exported-progress:carried.txt:--export-progress
  progress:levels/progress.txt:--aids
  best-replay:levels/best-1.zrp:--aids
  F5-replay:replay-1-1.zrp:
)

for output in "${outputs[@]}"; do
  IFS=: read -r name file option <<<"$output"
  for link in planted dangling; do
    fresh_folder
    rm -f outside made-outside
    args=()
    case $option in
      --aids) args=(--aids) ;;
      "") printf 'tick 5\npress F5\nanswer OK\n' >game/script ;;
      *) args=("$option" "$file") ;;
    esac
    # A planted link to a file elsewhere takes the place of an earlier
    # output; F5 keeps a replay beside an earlier one, so only a dangling
    # link can stand in its place.
    if [ $link = planted ]; then
      [ -z "$option" ] && continue
      echo outside >outside
      ln -s "$work/outside" "game/$file"
    else
      ln -s "$work/made-outside" "game/$file"
    fi
    play "${args[@]}"
    [ -f "game/$file" ] && [ ! -L "game/$file" ] ||
      fail "the $name onto a $link link: no file of its own in its place: $(cat game/err)"
    if [ $link = planted ]; then
      [ "$(cat outside 2>/dev/null)" = outside ] || fail "the $name onto a planted link wrote through it"
    else
      [ ! -e made-outside ] || fail "the $name onto a dangling link made its target outside the folder"
    fi
  done
done

# Targets that are no regular file, for the outputs named on the command line.
fresh_folder
mkfifo game/fifo
mkdir game/folder
ln -s /dev/full game/full
for output in "${outputs[@]}"; do
  IFS=: read -r name file option <<<"$output"
  case $option in --aids | "") continue ;; esac
  for target in fifo full folder missing/out; do
    play "$option" "$target"
    status=$?
    [ $status -eq 1 ] || fail "the $name into $target ended with $status, not 1: $(cat game/err)"
  done
  [ -p game/fifo ] && [ -d game/folder ] && [ -L game/full ] || fail "the $name removed a special file"
  [ ! -e game/missing ] || fail "the $name made a missing folder"
done

[ "$failures" -eq 0 ] || exit 1
echo "no output of the game was written through a link or into a special file"
