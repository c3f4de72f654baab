#!/bin/sh
# Plays a Sokoban level with the play aids on, by one quick tap of an arrow
# for each move of its solution (the move line "# uRd..." that zandrix-solve
# writes under its first line), and checks that the level is passed. Every
# tap must walk exactly one cell and every push move its crate exactly one
# cell, or the moves fall out of step with the board and the level stays
# unsolved.
#
#   play_by_taps.sh HEADLESS LEVEL SOLUTION
set -eu
headless=$1 level=$2 solution=$3

moves=$(sed -n '2s/^#[[:space:]]*//p' "$solution")
case $moves in
  '' | *[!udlrUDLR]*)
    echo "$solution: no move line of u, d, l and r" >&2
    exit 1
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/levels"
cp "$level" "$work/levels/1.bin"

# A cell is 32 pixels at a pixel a tick, and a push may first have to close
# a gap of up to 18 pixels between the player's body (narrower than a cell)
# and the crate: 64 periods leave every walk time to end before the next tap.
printf '%s\n' "$moves" | fold -w1 | awk '
  { key = tolower($0) }
  key == "u" { print "press Up" } key == "d" { print "press Down" }
  key == "l" { print "press Left" } key == "r" { print "press Right" }
  { print "wait 64" }' >"$work/script"

(cd "$work" && "$headless" --aids --seed 7 --script script --state state.json >output.txt)

field() { sed -n "s/^  \"$1\": \(-\{0,1\}[0-9]*\),\{0,1\}\$/\1/p" "$work/state.json"; }
passed=$(field levelPassed)
if [ "$passed" != 1 ]; then
  echo "$level by taps from $solution: levelPassed=$passed" >&2
  cat "$work/output.txt" >&2
  exit 1
fi
