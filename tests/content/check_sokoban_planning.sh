#!/bin/sh
# Proves one Sokoban puzzle again with the push search: its replay header
# gives the fewest pushes the search finds, and from the sixth puzzle to the
# last before the closing screen it asks for planning (its fewest pushes
# exceed what its crates need each alone by four or more). With --curve it
# reads the replay headers of the whole collection instead, given in order,
# and checks that the fewest pushes never fall from one puzzle to the next
# before the closing screen.
#
#   check_sokoban_planning.sh SOLVER SOLUTIONS INDEX COUNT LEVEL
#   check_sokoban_planning.sh --curve SOLUTIONS LEVEL...
#
# LEVEL is ".../sokoban/N.bin", INDEX its place in the collection (from 1)
# and COUNT the number of levels, the closing screen last.
set -eu
header_pushes() { sed -n '1s/.*fewest pushes \([0-9]*\),.*/\1/p' "$1"; }

if [ "$1" = --curve ]; then
  solutions=$2
  shift 2
  count=$# index=0 before=0 status=0
  for level in "$@"; do
    index=$((index + 1))
    [ "$index" -eq "$count" ] && break
    n=$(basename "$level" .bin)
    pushes=$(header_pushes "$solutions/sokoban-$n.txt")
    if [ "$pushes" -lt "$before" ]; then
      echo "sokoban $n: $pushes fewest pushes, fewer than the $before of the puzzle before it" >&2
      status=1
    fi
    before=$pushes
  done
  exit $status
fi

solver=$1 solutions=$2 index=$3 count=$4 level=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
n=$(basename "$level" .bin)
"$solver" sokoban "$level" -o "$work/replay.txt" 2>/dev/null
pushes=$(header_pushes "$work/replay.txt")
shipped=$(header_pushes "$solutions/sokoban-$n.txt")
alone=$("$solver" bound "$level")
echo "sokoban $n: fewest pushes $pushes, alone $alone, extra $((pushes - alone))"
status=0
if [ "$pushes" != "$shipped" ]; then
  echo "sokoban $n: the replay says $shipped fewest pushes, the search finds $pushes" >&2
  status=1
fi
if [ "$index" -ge 6 ] && [ "$index" -lt "$count" ] && [ $((pushes - alone)) -lt 4 ]; then
  echo "sokoban $n asks for no planning" >&2
  status=1
fi
exit $status
