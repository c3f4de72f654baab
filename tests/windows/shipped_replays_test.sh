#!/usr/bin/env bash
# The winning replays F3 shows, in the Windows distribution: the zip holds
# every replay the build recorded beside its levels, and F3 on the first
# level of each collection, played by the Windows zandrix-headless in the
# zip's own collection folder, shows its box, passes the level and gives it
# back at its start.
#   shipped_replays_test.sh WINE_RUN WINDOWS_HEADLESS ZIP LEVELS
set -euo pipefail
wine_run=$1 headless=$2 zip=$3 levels=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$work" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
tree=$work/Zandrix
for collection in lands sokoban supaplex; do
  made=$(cd "$levels/$collection" && ls -- *.zrp | sort)
  [ -n "$made" ] || fail "the build recorded no replay for $collection"
  shipped=$(cd "$tree/$collection/levels" && ls -- *.zrp 2>/dev/null | sort || true)
  [ "$made" = "$shipped" ] ||
    fail "the zip's $collection holds other replays than the build made: $(diff <(echo "$made") <(echo "$shipped") | head -5)"
  for replay in $made; do
    cmp -s "$levels/$collection/$replay" "$tree/$collection/levels/$replay" ||
      fail "the zip's $collection/levels/$replay is not the one recorded"
  done
  echo "ok: the zip holds the $(echo "$made" | wc -l) winning replays of $collection"
done

play() {  # collection script-text output-name
  printf "$2" >"$work/script"
  (cd "$tree/$1" && "$wine_run" "$headless" --seed 5 --script "$work/script" --state "$3.json") |
    tr -d '\r' >"$tree/$1/$3.txt" || fail "$1: the script did not run"
}
for collection in lands sokoban supaplex; do
  dir=$tree/$collection
  play "$collection" 'wait 3\npress F3\nanswer OK\ndown Tab\nwait 3000\nup Tab\n' shown
  grep -q '^box "Show me how\\n\\nThe winning replay of this level plays' "$dir/shown.txt" ||
    fail "$collection: no box before the replay: $(cat "$dir/shown.txt")"
  grep -q '^box "The replay has ended: the level is passed.' "$dir/shown.txt" ||
    fail "$collection: the shown replay did not pass the level: $(cat "$dir/shown.txt")"
  play "$collection" 'wait 3\npress F3\nanswer OK\ndown Tab\nwait 3000\nup Tab\nanswer OK\n' back
  tr -d '\r' <"$dir/back.json" >"$dir/back.plain"
  grep -q '^  "levelPassed": 0,$' "$dir/back.plain" || fail "$collection: the level was not given back"
  grep -q '^  "started": 0,$' "$dir/back.plain" || fail "$collection: the level was not given back at its start"
  echo "ok: F3 on Windows passes $collection level 1 and gives it back at its start"
done
