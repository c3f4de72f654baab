#!/usr/bin/env bash
# The files the programs write for a player or a level maker (screenshots,
# states, pictures, replays, imported sources) replace their targets whole:
# a write that fails leaves the target as it was, a target that is no regular
# file is refused and left alone, and the inputs the tools read are regular
# files of a source's size.
#   written_files_test.sh ZANDRIX_HEADLESS ZANDRIX_LEVEL ZANDRIX_SOLVE
set -uo pipefail
headless=$1
level_tool=$2
solve=$3

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
trap 'exit 1' INT TERM HUP
cd "$work" || exit 1
mkdir levels

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs a command with a file-size limit of 1 KiB, smaller than any picture.
limited() {
  (ulimit -f 1 && exec timeout 20 "$@")
}

expect_status() {
  local want=$1 got=$2 what=$3
  [ "$got" -eq "$want" ] || fail "$what ended with $got, not $want: $(cat err 2>/dev/null)"
}

expect_kept() {
  local file=$1 what=$2
  [ -f "$file" ] && [ ! -L "$file" ] && echo old | cmp -s - "$file" || fail "$what did not leave $file as it was"
}

# A target whose write fails (the limit) keeps its old content.
for how in option script; do
  echo old >shot.png
  if [ $how = option ]; then
    limited "$headless" --ticks 1 --screenshot shot.png >/dev/null 2>err
  else
    printf 'tick 1\nscreenshot shot.png\n' >script.txt
    limited "$headless" --script script.txt >/dev/null 2>err
  fi
  expect_status 1 $? "the screenshot by $how under a size limit"
  grep -q "cannot write the screenshot 'shot.png'" err || fail "no word of the screenshot by $how: $(cat err)"
  expect_kept shot.png "the screenshot by $how"
done
echo old >state.json
printf 'tick 1\n%s\n' "$(printf 'press Right\n%.0s' $(seq 200))" >script.txt
limited "$headless" --script script.txt --state state.json >/dev/null 2>err
expect_status 1 $? "the state under a size limit"
expect_kept state.json "the state"

# Targets that are no regular file: a pipe, a link to a device.
mkfifo pipe
ln -s /dev/null device
for target in pipe device; do
  timeout 20 "$headless" --ticks 1 --screenshot $target >/dev/null 2>err
  expect_status 1 $? "a screenshot into $target"
  grep -q "cannot write the screenshot '$target'" err || fail "no word of the screenshot into $target: $(cat err)"
done
[ -p pipe ] || fail "the pipe is gone"
[ -L device ] && [ "$(readlink device)" = /dev/null ] || fail "the link to a device is gone"
[ -c /dev/null ] || fail "/dev/null is no device any more"
# A device node of its own, where the user may make one: the full disk.
if mknod full c 1 7 2>/dev/null; then
  timeout 20 "$headless" --ticks 1 --screenshot full >/dev/null 2>err
  expect_status 1 $? "a screenshot into a device"
  [ -c full ] || fail "a screenshot into a device removed the device"
  rm -f full
fi

# Every output of the game program, one table: each is refused into a FIFO,
# a device, a folder and a missing folder, keeps its old content under a size
# limit, and replaces a link with a file of its own, leaving what the link
# named as it was. The run plays the first level's winning replay, so every
# output has something to write; the kept replay is of a run that plays.
lands=$(cd "$(dirname "$headless")/../levels/lands" && pwd)
outputs=(screenshot:--screenshot state:--state events:--events audio:--audio replay:--keep-replay)
run_output() {  # OPTION TARGET [limit]
  local option=$1 target=$2 run=(--replay levels/1.zrp)
  [ "$option" = --keep-replay ] && run=(--ticks 30)
  if [ "${3:-}" = limit ]; then
    (cd play && ulimit -f 0 && exec timeout 20 "$headless" "${run[@]}" "$option" "$target") >/dev/null 2>err
  else
    (cd play && exec timeout 20 "$headless" "${run[@]}" "$option" "$target") >/dev/null 2>err
  fi
}
mkdir play
cp -r "$lands" play/levels
mkfifo play/fifo
mkdir play/folder
mknod play/full c 1 7 2>/dev/null || ln -s /dev/full play/full
echo outside >outside.txt
for output in "${outputs[@]}"; do
  name=${output%%:*} option=${output#*:}
  for target in fifo full folder missing/out; do
    run_output "$option" "$target"
    expect_status 1 $? "the $name into $target"
    grep -q "cannot write the $name '$target'" err || fail "no word of the $name into $target: $(cat err)"
  done
  [ -p play/fifo ] && [ -d play/folder ] && [ -e play/full ] || fail "the $name removed a special file"
  [ -e play/missing ] && fail "the $name made a missing folder"
  echo old >play/kept
  run_output "$option" kept limit
  expect_status 1 $? "the $name under a size limit"
  expect_kept play/kept "the $name under a size limit"
  ln -sf ../outside.txt play/link
  run_output "$option" link
  expect_status 0 $? "the $name onto a link"
  [ -f play/link ] && [ ! -L play/link ] || fail "the $name did not replace the link with a file"
  echo outside | cmp -s - outside.txt || fail "the $name wrote through a link"
  rm -f play/link
done

# The level tool's pictures and imports.
: >pack.zgs
"$level_tool" pack pack.zgs 7.bin 2>err || fail "no pack to draw: $(cat err)"
echo old >picture.png
limited "$level_tool" show 7.bin -o picture.png 2>err
expect_status 1 $? "show -o under a size limit"
expect_kept picture.png "show -o"
timeout 20 "$level_tool" show 7.bin -o pipe 2>err
expect_status 1 $? "show -o into a pipe"
[ -p pipe ] || fail "show -o removed the pipe"

printf '#####\n#@$.#\n#####\n' >puzzle.txt
head -c $((4 * 1024 * 1024 + 1)) /dev/zero | tr '\0' ' ' >huge.txt
for input in /dev/zero pipe huge.txt levels; do
  echo old >imported.zls
  timeout 20 "$level_tool" import $input imported.zls 2>err
  expect_status 1 $? "import of $input"
  case $input in
    huge.txt) grep -q "^zandrix-level: huge.txt: is larger than 4 MiB$" err ;;
    *) grep -q "^zandrix-level: $input: is not a regular file$" err ;;
  esac || fail "import of $input: no clear word: $(cat err)"
  expect_kept imported.zls "import of $input"
done
timeout 20 "$level_tool" import puzzle.txt pipe 2>err
expect_status 1 $? "import into a pipe"
[ -p pipe ] || fail "import removed the pipe"
timeout 20 "$level_tool" import puzzle.txt - >imported.zls 2>err
expect_status 0 $? "import to the standard output"
grep -q "goal" imported.zls || fail "import to the standard output wrote no source: $(head -3 imported.zls)"

# The route reader: a route is a regular file of a source's size.
for route in /dev/zero pipe huge.txt; do
  timeout 20 "$solve" route 7.bin $route >out 2>err
  expect_status 1 $? "a route read from $route"
  grep -q "passed" err && fail "a route read from $route passed: $(cat err)"
  grep -qE "^zandrix-solve: $route: is (not a regular file|larger than 4 MiB)$" err ||
    fail "a route read from $route: no clear word: $(cat err)"
done

[ "$failures" -eq 0 ] || exit 1
echo "every written file replaces its target whole, and no special file is read or written"
