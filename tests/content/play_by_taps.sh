#!/bin/sh
# Plays Sokoban levels in a row with the play aids on and the keyboard alone:
# one quick tap of an arrow for each move of a level's solution (the move
# line "# uRd..." that zandrix-solve writes under its first line), then Down
# and Enter in the passed menu to choose "Next Level...". Every tap must walk
# exactly one cell and every push move its crate exactly one cell, or the
# moves fall out of step with the board and the level stays unsolved. Checks
# that each level was passed and that the run ended with the collection's
# ending after the last one.
#
#   play_by_taps.sh [--pace PERIODS] HEADLESS SOLUTIONS LEVEL...
#
# --pace: the timer periods of 30 ms from one tap to the next. Without it
# every walk has ended before the next tap (64 periods); a quicker pace taps
# while the player still walks, and the aids carry each tap out in its turn.
#
# LEVEL is a level file ".../sokoban/N.bin", played with SOLUTIONS/sokoban-N.txt;
# the levels become 1.bin, 2.bin, ... of the run's folder in the order given.
set -eu
pace=
if [ "${1:-}" = --pace ]; then
  pace=$2
  shift 2
fi
settle=${pace:+300}
settle=${settle:-30}
headless=$1 solutions=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/levels"

count=0
for level in "$@"; do
  count=$((count + 1))
  cp "$level" "$work/levels/$count.bin"
  solution=$solutions/sokoban-$(basename "$level" .bin).txt
  moves=$(sed -n '2s/^#[[:space:]]*//p' "$solution")
  case $moves in
    '' | *[!udlrUDLR]*)
      echo "$solution: no move line of u, d, l and r" >&2
      exit 1
      ;;
  esac
  # A cell is 32 pixels at a pixel a tick, and a push may first have to close
  # a gap of up to 18 pixels between the player's body (narrower than a cell)
  # and the crate: 64 periods leave every walk time to end before the next tap.
  # At a quicker pace the last taps may still wait their turn: the level is
  # given time to pass before the menu is answered.
  printf '%s\n' "$moves" | fold -w1 | awk -v wait="${pace:-64}" '
    { key = tolower($0) }
    key == "u" { print "press Up" } key == "d" { print "press Down" }
    key == "l" { print "press Left" } key == "r" { print "press Right" }
    { print "wait " wait }'
  printf 'wait %s\npress Down\nwait 2\npress Enter\nwait 40\n' "$settle"
done >"$work/script"

(cd "$work" && "$headless" --aids --seed 7 --script script --events events.txt --state state.json >output.txt)

# Assisted play ends the collection with its ending, never "Game over !".
passed=$(grep -c ' level-passed ' "$work/events.txt" || true)
if [ "$passed" != "$count" ] || grep -q '^box "Game over !"' "$work/output.txt" ||
    ! grep -q '"view": "ending"' "$work/state.json"; then
  echo "by taps from $solutions: $passed of $count levels passed;" \
    "the first one left unsolved is the level $(($passed + 1)) given" >&2
  cat "$work/output.txt" >&2
  exit 1
fi
