#!/usr/bin/env bash
# Replays cross between the systems: a replay recorded on Linux (a shipped
# winning replay, and an attempt kept from a solution script) plays on the
# Windows zandrix-headless to the same boxes, state and pixels as on Linux,
# and an attempt kept on Windows is the same file and plays the same on Linux.
#
#   replays_same_as_linux.sh WINE_RUN LINUX_HEADLESS WINDOWS_HEADLESS LEVELS SOLUTIONS
set -euo pipefail
wine_run=$1 linux=$2 windows=$3 levels=$4 solutions=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
status=0
problem() {
  echo "$*" >&2
  status=1
}

# The two folders are named alike: a replay keeps its collection folder's name.
folder() { echo "$work/$1/$2"; }
for side in linux windows; do
  for collection in lands sokoban supaplex; do
    mkdir -p "$(folder "$side" "$collection")/levels"
    cp "$levels/$collection/"* "$(folder "$side" "$collection")/levels/"
  done
done

run() {
  local side=$1 dir=$2
  shift 2
  if [ "$side" = linux ]; then
    (cd "$dir" && "$linux" "$@")
  else
    (cd "$dir" && "$wine_run" "$windows" "$@") | tr -d '\r'
  fi
}

# Plays FILE (relative to the collection folder) on both systems; both must end alike.
both_play() {
  local collection=$1 file=$2 what=$3 side
  for side in linux windows; do
    run "$side" "$(folder "$side" "$collection")" --replay "$file" --state end.json \
      --screenshot end.png >"$work/$side.out" || problem "$what: $side did not play it"
  done
  cmp -s "$work/linux.out" "$work/windows.out" || problem "$what: the boxes differ"
  grep -q '^box "The replay has ended: ' "$work/linux.out" || problem "$what: no end box"
  cmp -s "$(folder linux "$collection")/end.json" "$(folder windows "$collection")/end.json" ||
    problem "$what: the end states differ"
  local differing
  differing=$(compare -metric AE "$(folder linux "$collection")/end.png" \
    "$(folder windows "$collection")/end.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || problem "$what: $differing pixels differ"
}

# The shipped winning replays, made on Linux, pass their levels on Windows too.
for shipped in lands/1.zrp lands/14.zrp sokoban/1.zrp sokoban/20.zrp supaplex/1-1.zrp supaplex/1-57.zrp; do
  collection=${shipped%%/*}
  both_play "$collection" "levels/${shipped#*/}" "$shipped"
  grep -q 'the level is passed' "$work/windows.out" || problem "$shipped does not pass on Windows"
done

# An attempt kept on each system from one script: the same bytes, and each
# plays on the other.
for side in linux windows; do
  run "$side" "$(folder "$side" sokoban)" --seed 7 --script "$solutions/sokoban-1.txt" \
    --keep-replay "kept-$side.zrp" >/dev/null || problem "$side did not keep the attempt"
done
cmp -s "$(folder linux sokoban)/kept-linux.zrp" "$(folder windows sokoban)/kept-windows.zrp" ||
  problem "the attempt kept on Windows is another file than on Linux"
cp "$(folder linux sokoban)/kept-linux.zrp" "$(folder windows sokoban)/from-linux.zrp"
cp "$(folder windows sokoban)/kept-windows.zrp" "$(folder linux sokoban)/from-windows.zrp"
cp "$(folder linux sokoban)/kept-linux.zrp" "$(folder linux sokoban)/from-linux.zrp"
cp "$(folder windows sokoban)/kept-windows.zrp" "$(folder windows sokoban)/from-windows.zrp"
both_play sokoban from-linux.zrp "a Linux attempt"
both_play sokoban from-windows.zrp "a Windows attempt"

# A replay refused on Linux is refused alike on Windows, naming the file.
head -c 20 "$levels/lands/1.zrp" >"$(folder windows lands)/cut.zrp"
if run windows "$(folder windows lands)" --replay cut.zrp 2>"$work/err" >/dev/null; then
  problem "Windows played a replay cut short"
fi
grep -q "zandrix-headless: The replay cut.zrp is cut short" <(tr -d '\r' <"$work/err") ||
  problem "Windows refused cut.zrp without naming it: $(cat "$work/err")"

[ "$status" = 0 ] && echo "replays recorded on Linux and Windows play alike on both"
exit "$status"
