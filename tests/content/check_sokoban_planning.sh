#!/bin/sh
# Proves the Sokoban collection again with the push search: every puzzle's
# replay header gives the fewest pushes the search finds, from the sixth
# puzzle to the last before the closing screen each asks for planning (its
# fewest pushes exceed what its crates need each alone by four or more), and
# the fewest pushes never fall from one puzzle to the next.
#
#   check_sokoban_planning.sh SOLVER SOLUTIONS LEVEL...
#
# LEVEL is ".../sokoban/N.bin", given in the order of the collection, the
# closing screen last (it is left out of the curve and the planning rule).
set -eu
solver=$1 solutions=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
status=0 count=$# index=0 before=0
for level in "$@"; do
  index=$((index + 1))
  n=$(basename "$level" .bin)
  "$solver" sokoban "$level" -o "$work/replay.txt" 2>/dev/null
  pushes=$(sed -n '1s/.*fewest pushes \([0-9]*\),.*/\1/p' "$work/replay.txt")
  shipped=$(sed -n '1s/.*fewest pushes \([0-9]*\),.*/\1/p' "$solutions/sokoban-$n.txt")
  alone=$("$solver" bound "$level")
  echo "sokoban $n: fewest pushes $pushes, alone $alone, extra $((pushes - alone))"
  if [ "$pushes" != "$shipped" ]; then
    echo "sokoban $n: the replay says $shipped fewest pushes, the search finds $pushes" >&2
    status=1
  fi
  [ "$index" -eq "$count" ] && break
  if [ "$index" -ge 6 ] && [ $((pushes - alone)) -lt 4 ]; then
    echo "sokoban $n asks for no planning" >&2
    status=1
  fi
  if [ "$pushes" -lt "$before" ]; then
    echo "sokoban $n: fewer pushes than the puzzle before it" >&2
    status=1
  fi
  before=$pushes
done
exit $status
