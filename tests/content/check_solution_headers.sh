#!/bin/sh
# The replays' header lines name no machine path: none of the shipped ones
# does, and the solver names a route given by its full path from the
# working directory.
#
#   check_solution_headers.sh SOLVER LEVEL ROUTE SOLUTIONS_DIR WORK_DIR
set -eu
solver=$1 level=$2 route=$3 solutions=$4 work=$5
status=0
if grep -l '^#.*\( /\|[A-Za-z]:[\\/]\)' "$solutions"/*.txt; then
  echo "the replays above name a path of a machine" >&2
  status=1
fi
rm -rf "$work"
mkdir -p "$work/routes" "$work/solutions"
cp "$route" "$work/routes/route.txt"
(cd "$work" && "$solver" route "$level" "$work/routes/route.txt" -o solutions/replay.txt 2>/dev/null)
header=$(sed -n 1p "$work/solutions/replay.txt")
if [ "$header" != "# Written by zandrix-solve from routes/route.txt." ]; then
  echo "the solver wrote the header: $header" >&2
  status=1
fi
exit $status
