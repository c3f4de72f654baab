#!/bin/sh
# The Sokoban forge proposes puzzles that the push search proves, with the
# figures it prints, and mending a proposal never asks for less planning.
#
#   forge_test.sh FORGE BUILD_DIR
set -eu
forge=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
fail() { echo "forge_test: $*" >&2; exit 1; }

cat >"$work/room.txt" <<'ROOM'
#########
#   #   #
#       #
## # ## #
#       #
#########
ROOM

# The figures of a proposal: "pushes alone extra" from its first line.
figures() { sed -n '1s/^; fewest pushes \([0-9]*\), alone \([0-9]*\), extra \([0-9]*\)$/\1 \2 \3/p' "$1"; }

# The push search and the bound, run again on the proposal as a level.
proved() {
  mkdir -p "$work/sokoban"
  ln -sfn "$(cd "$(dirname "$forge")/../../levels/common" && pwd)" "$work/common"
  "$build/tools/zandrix-level" import "$1" "$work/sokoban/p.zls"
  "$build/tools/zandrix-level" build "$work/sokoban/p.zls" "$work/p.bin" >/dev/null
  pushes=$("$build/tools/zandrix-solve" sokoban "$work/p.bin" -o "$work/p.script" 2>&1 |
           sed -n 's/.*fewest pushes \([0-9]*\),.*/\1/p')
  alone=$("$build/tools/zandrix-solve" bound "$work/p.bin")
  echo "$pushes $alone $((pushes - alone))"
}

python3 "$forge" "$build" "$work/room.txt" --crates 3 --tries 40 --seed 2 >"$work/made.txt" ||
  fail "no proposal"
[ "$(grep -c '[$*]' "$work/made.txt")" -gt 0 ] || fail "a proposal without crates"
made=$(figures "$work/made.txt")
[ -n "$made" ] || fail "no figures in: $(head -1 "$work/made.txt")"
[ "$(proved "$work/made.txt")" = "$made" ] || fail "proposal $made, proved $(proved "$work/made.txt")"

python3 "$forge" "$build" "$work/made.txt" --mend --tries 3 --seed 2 >"$work/mended.txt" ||
  fail "mending found nothing"
mended=$(figures "$work/mended.txt")
[ "$(proved "$work/mended.txt")" = "$mended" ] || fail "mended $mended, proved otherwise"
[ "${mended##* }" -ge "${made##* }" ] || fail "mending lowered the planning from $made to $mended"

# A room that marks goals of its own (a store) keeps them: the proposal's
# goals, with or without a crate on them, stand where the room put them.
cat >"$work/store.txt" <<'ROOM'
#########
#   #   #
#       #
## # ## #
#..     #
#########
ROOM
python3 "$forge" "$build" "$work/store.txt" --tries 20 --seed 3 >"$work/stored.txt" ||
  fail "no proposal for the store"
goals() { grep -v '^;' "$1" | awk '{ for (i = 1; i <= length($0); ++i) if (index(".*+", substr($0, i, 1))) print NR, i }'; }
[ "$(goals "$work/stored.txt")" = "$(goals "$work/store.txt")" ] ||
  fail "the store's goals moved: $(cat "$work/stored.txt")"
[ "$(grep -v '^;' "$work/stored.txt" | grep -o '[$*]' | wc -l)" -eq 2 ] ||
  fail "a store of two goals without two crates"
