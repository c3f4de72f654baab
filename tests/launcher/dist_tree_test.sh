#!/usr/bin/env bash
# The distribution's copy step keeps every save slot file: first the copy
# script on a small tree built here, then a real rebuild of build/dist.
#   dist_tree_test.sh SOURCE_DIR BINARY_DIR, with the build's lists in
#   ZANDRIX_COLLECTIONS and ZANDRIX_SAVE_SLOT_FILES (words)
set -euo pipefail
source_dir=$1
binary_dir=$2
work=$(mktemp -d)
placed=()
cleanup() {
  for file in "${placed[@]}"; do rm -f -- "$file"; done
  rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_content() {  # file text
  [ -f "$1" ] || fail "$1 is missing"
  [ "$(cat -- "$1")" = "$2" ] || fail "$1 holds '$(cat -- "$1")', expected '$2'"
}

copy_tree() {
  cmake -DDIST_DIR="$work/dist" -DLAUNCHER="$work/bin/start" -DGAME="$work/bin/zandrix" \
    -DLEVELS_DIR="$work/levels" -DCOLLECTIONS="${ZANDRIX_COLLECTIONS// /,}" \
    -DSAVE_SLOT_FILES="${ZANDRIX_SAVE_SLOT_FILES// /,}" -P "$source_dir/dist/copy_tree.cmake"
}

# --- the copy script on a tree of its own
mkdir -p "$work/bin" "$work/levels/lands" "$work/levels/sokoban" "$work/dist/lands/levels"
printf 'launcher 1' >"$work/bin/start"
printf 'game 1' >"$work/bin/zandrix"
printf 'level one' >"$work/levels/lands/1.bin"
printf 'pack' >"$work/levels/sokoban/5.sup"
# Save slot names that must never be shipped, in any spelling.
printf 'shipped' >"$work/levels/lands/999999.bin"
printf 'shipped' >"$work/levels/lands/USER.BIN"
printf 'shipped' >"$work/levels/lands/user_sup.bin"
printf 'hidden' >"$work/levels/lands/.gitkeep"
# The player's files in the tree.
printf 'my save' >"$work/dist/lands/levels/999999.bin"
printf 'my side' >"$work/dist/lands/levels/999999.sup"
printf 'my own level' >"$work/dist/lands/levels/77.bin"

copy_tree
expect_content "$work/dist/start" 'launcher 1'
for collection in $ZANDRIX_COLLECTIONS; do
  expect_content "$work/dist/$collection/zandrix" 'game 1'
  [ -x "$work/dist/$collection/zandrix" ] || fail "$collection/zandrix is not executable"
  [ -d "$work/dist/$collection/levels" ] || fail "$collection/levels is missing"
done
[ -x "$work/dist/start" ] || fail "start is not executable"
expect_content "$work/dist/lands/levels/1.bin" 'level one'
expect_content "$work/dist/sokoban/levels/5.sup" 'pack'
expect_content "$work/dist/lands/levels/999999.bin" 'my save'
expect_content "$work/dist/lands/levels/999999.sup" 'my side'
expect_content "$work/dist/lands/levels/77.bin" 'my own level'
for absent in USER.BIN user_sup.bin .gitkeep; do
  [ ! -e "$work/dist/lands/levels/$absent" ] || fail "$absent was shipped"
done

# A second run updates what changed, keeps what did not, and still keeps saves.
printf 'level one, new' >"$work/levels/lands/1.bin"
printf 'game 2' >"$work/bin/zandrix"
touch -d '2001-01-01' "$work/dist/sokoban/levels/5.sup"
copy_tree
expect_content "$work/dist/lands/levels/1.bin" 'level one, new'
expect_content "$work/dist/supaplex/zandrix" 'game 2'
expect_content "$work/dist/lands/levels/999999.bin" 'my save'
[ "$(date -r "$work/dist/sokoban/levels/5.sup" +%Y)" = 2001 ] || fail "an unchanged level was rewritten"
[ -z "$(find "$work/dist" -name '*.new')" ] || fail "a temporary copy was left behind"

# --- a real rebuild of build/dist: every save slot file there stays as it is.
dist="$binary_dir/dist"
[ -d "$dist/lands/levels" ] || fail "$dist/lands/levels was not built"
declare -A before
for name in $ZANDRIX_SAVE_SLOT_FILES; do
  file="$dist/lands/levels/$name"
  if [ ! -e "$file" ]; then  # never touch a save slot that a player made
    printf 'saved by the rebuild test: %s' "$name" >"$file"
    placed+=("$file")
  fi
  before[$name]=$(sha256sum <"$file")
done
cmake --build "$binary_dir" --target dist >/dev/null
for name in "${!before[@]}"; do
  [ "$(sha256sum <"$dist/lands/levels/$name")" = "${before[$name]}" ] || fail "rebuild changed $name"
done
[ -x "$dist/start" ] && [ -x "$dist/sokoban/zandrix" ] || fail "the rebuilt tree lacks its programs"
echo "distribution tree keeps save slots"
