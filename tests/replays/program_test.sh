#!/bin/sh
# zandrix-headless and replays, as a player's files meet them.
#
#   program_test.sh round-trip|show-me-how|refusals HEADLESS LEVELS SOLUTIONS
#
# round-trip: a level's solution is played (classic, and with the aids) and
# its attempt kept with --keep-replay; --replay of that file ends in the same
# state and picture as the attempt did. show-me-how: F3 on the first level of
# each collection plays its shipped replay to a passed level, then gives the
# level back at its start. refusals: a replay cut short, too large, garbled,
# or made on another level file is refused with a message naming the file.
set -eu
mode=$1 headless=$2 levels=$3 solutions=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
fail() {
  echo "$*" >&2
  exit 1
}

# A collection's levels in a folder of their own.
collection() {
  rm -rf "$work/$1"
  mkdir -p "$work/$1/levels"
  cp "$levels/$1/"* "$work/$1/levels/"
}

# The state without what only the window's own life holds: the passed menu a
# live attempt opens (a replay ends in its box instead), and the saved game
# and the progress it writes, which a replay does not.
rules_state() {
  sed -e '/^  "progress": \[\],\{0,1\}$/d' -e '/^  "progress": \[$/,/^  \],\{0,1\}$/d' "$1" |
    grep -v -E '^  "(menuShown|paused|saveSlotExists|view)": '
}

round_trip() {
  name=$1 record=$2 aids=$3
  col=${name%-*} number=${name##*-}
  collection "$col"
  dir="$work/$col"
  if [ "$record" -gt 0 ]; then
    printf 'press Esc\nclick 400 90\ndialog type 1016 %d\ndialog press 1015\n' $((record + 1)) >"$dir/script"
  else
    [ "$number" = 1 ] || cp "$dir/levels/$number.bin" "$dir/levels/1.bin"
    : >"$dir/script"
  fi
  cat "$solutions/$name.txt" >>"$dir/script"
  (cd "$dir" && "$headless" --seed 7 $aids --script script --state played.json \
    --keep-replay kept.zrp >/dev/null) || fail "$name $aids: the attempt did not run"
  # Played again on another seed: the replay brings its own.
  (cd "$dir" && "$headless" --seed 99 --replay kept.zrp --state replayed.json \
    --screenshot replayed.png >replayed.txt) || fail "$name $aids: the replay did not run"
  rules_state "$dir/played.json" >"$dir/played.rules"
  rules_state "$dir/replayed.json" >"$dir/replayed.rules"
  cmp -s "$dir/played.rules" "$dir/replayed.rules" ||
    fail "$name $aids: the replay ends elsewhere: $(diff "$dir/played.rules" "$dir/replayed.rules" | head -20)"
  grep -q '^box "The replay has ended: ' "$dir/replayed.txt" || fail "$name $aids: no end box"
  # Played twice, a replay gives the same picture.
  (cd "$dir" && "$headless" --replay kept.zrp --screenshot again.png >/dev/null)
  cmp -s "$dir/replayed.png" "$dir/again.png" || fail "$name $aids: two pictures of one replay"
  size=$(wc -c <"$dir/kept.zrp")
  ticks=$(sed -n 's/^  "tickCount": \([0-9]*\),$/\1/p' "$dir/played.json")
  echo "$name $aids: $ticks ticks in $size bytes"
}

show_me_how() {
  for col in lands sokoban supaplex; do
    collection "$col"
    dir="$work/$col"
    printf 'wait 3\npress F3\nanswer OK\ndown Tab\nwait 3000\nup Tab\n' >"$dir/script"
    (cd "$dir" && "$headless" --seed 5 --script script --state shown.json >shown.txt) ||
      fail "$col: F3 did not run"
    grep -q '^box "Show me how\\n\\nThe winning replay of this level plays' "$dir/shown.txt" ||
      fail "$col: no box before the replay: $(cat "$dir/shown.txt")"
    grep -q '^box "The replay has ended: the level is passed.' "$dir/shown.txt" ||
      fail "$col: the shown replay did not pass the level: $(cat "$dir/shown.txt")"
    # Answered, the box gives the level back at its start to the player.
    printf 'wait 3\npress F3\nanswer OK\ndown Tab\nwait 3000\nup Tab\nanswer OK\n' >"$dir/script"
    (cd "$dir" && "$headless" --seed 5 --script script --state back.json >/dev/null)
    grep -q '^  "levelPassed": 0,$' "$dir/back.json" || fail "$col: the level was not given back"
    grep -q '^  "started": 0,$' "$dir/back.json" || fail "$col: the level was not given back at its start"
    echo "$col: F3 passes level 1 and gives it back"
  done
}

# The program's refusal: status 1 and one line naming the file.
refused() {
  file=$1 why=$2
  if (cd "$work/sokoban" && "$headless" --replay "$file" >"$work/out" 2>"$work/err"); then
    fail "$file was played: $(cat "$work/out")"
  fi
  grep -qF "zandrix-headless: The replay $file $why" "$work/err" || fail "$file: $(cat "$work/err")"
}

refusals() {
  collection sokoban
  dir="$work/sokoban"
  cp "$dir/levels/3.zrp" "$dir/good.zrp"
  size=$(wc -c <"$dir/good.zrp")
  head -c $((size - 7)) "$dir/good.zrp" >"$dir/cut.zrp"
  refused cut.zrp "is cut short"
  head -c 17000000 /dev/zero >"$dir/huge.zrp"
  refused huge.zrp "is larger than 16 MiB."
  { head -c 30 "$dir/good.zrp"; printf 'garbled'; tail -c +38 "$dir/good.zrp"; } >"$dir/garbled.zrp"
  refused garbled.zrp "is cut short or damaged"
  printf 'P6 not a replay at all' >"$dir/other.zrp"
  refused other.zrp "is no Zandrix replay."
  refused missing.zrp "cannot be read."
  cp "$dir/levels/4.bin" "$dir/levels/3.bin"
  refused good.zrp "was recorded on another levels\\3.bin: that level file has changed since."
  rm "$dir/levels/3.bin"
  refused good.zrp "was recorded on levels\\3.bin, which cannot be read here."
  # A run that played no tick has no attempt to keep.
  if (cd "$dir" && "$headless" --keep-replay none.zrp 2>"$work/err"); then fail "kept a replay of nothing"; fi
  grep -q "cannot write the replay 'none.zrp'" "$work/err" || fail "no attempt: $(cat "$work/err")"
  echo "every bad replay refused"
}

case $mode in
  round-trip)
    for aids in "" --aids; do
      round_trip lands-1 0 "$aids"
      round_trip lands-20 0 "$aids"
      round_trip sokoban-5 0 "$aids"
      round_trip supaplex-3 2 "$aids"
      round_trip supaplex-40 39 "$aids"
    done
    ;;
  show-me-how) show_me_how ;;
  refusals) refusals ;;
  *) fail "unknown mode $mode" ;;
esac
