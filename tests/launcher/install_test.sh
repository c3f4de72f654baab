#!/usr/bin/env bash
# Installing twice into one prefix gives the same tree, and the starter runs
# `start` in the player's data directory with the installed levels and game
# program named, copying nothing there. The install holds stripped programs,
# no program among the shared data, a desktop entry that names the starter by
# its absolute path, icons with transparency, AppStream metadata and manual
# pages.
#   install_test.sh BINARY_DIR, with the build's collections in ZANDRIX_COLLECTIONS
set -euo pipefail
binary_dir=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
trap 'exit 1' INT TERM HUP
prefix=$work/prefix
tree=$prefix/share/games/zandrix
programs=$prefix/libexec/zandrix
game=$prefix/games/zandrix

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_content() {
  [ -f "$1" ] || fail "$1 is missing"
  [ "$(cat -- "$1")" = "$2" ] || fail "$1 holds '$(cat -- "$1")', expected '$2'"
}
# The width and height of a PNG from its header.
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$1 is no PNG"
  local bytes
  bytes=$(od -An -j16 -N8 -tu1 "$1")
  set -- $bytes
  echo "$(( ($1 << 24) | ($2 << 16) | ($3 << 8) | $4 ))x$(( ($5 << 24) | ($6 << 16) | ($7 << 8) | $8 ))"
}

install_tree() {
  cmake --install "$binary_dir" --prefix "$prefix" >/dev/null
  # In place of the real launcher: a program that notes where and how it was
  # started.
  cat >"$programs/start" <<'START'
#!/bin/sh
echo "$(pwd) $*" >"$ZANDRIX_TEST_LOG"
START
  chmod 755 "$programs/start"
}

run_starter() {  # data home, or empty to leave XDG_DATA_HOME unset
  rm -f "$work/started"
  if [ -n "$1" ]; then
    env HOME="$work/home" XDG_DATA_HOME="$1" ZANDRIX_TEST_LOG="$work/started" "$prefix/games/zandrix-start"
  else
    env -u XDG_DATA_HOME HOME="$work/home" ZANDRIX_TEST_LOG="$work/started" "$prefix/games/zandrix-start"
  fi
}

install_tree
install_tree
[ -x "$prefix/games/zandrix-start" ] || fail "zandrix-start is not installed"
[ -x "$game" ] || fail "the game program is not installed"
[ -x "$prefix/games/zandrix-level" ] || fail "zandrix-level is not installed"
for collection in $ZANDRIX_COLLECTIONS; do
  [ -d "$tree/$collection/levels" ] || fail "$collection/levels is not installed"
done
# One copy of the game, and no program at all among the shared data.
if find "$prefix/share" -type f -perm -u+x | grep .; then fail "programs under share/"; fi
for program in "$game" "$prefix/games/zandrix-level"; do
  if command -v file >/dev/null; then
    file -b "$program" | grep -q 'not stripped' && fail "$program is not stripped"
  fi
done
desktop=$prefix/share/applications/org.zandrix.zandrix.desktop
grep -qx "Exec=$prefix/games/zandrix-start %f" "$desktop" ||
  fail "the desktop entry does not start $prefix/games/zandrix-start: $(grep '^Exec' "$desktop")"
grep -qx 'Icon=zandrix' "$desktop" || fail "the desktop entry names no icon"
grep -qx 'MimeType=application/x-zandrix-replay;' "$desktop" || fail "the desktop entry opens no replays"
grep -qx 'StartupWMClass=org.zandrix.zandrix' "$desktop" || fail "the desktop entry names no window class"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
fi
# PNG colour type 6: RGBA, the icons have transparency.
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/zandrix.png
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
  [ "$(od -An -j25 -N1 -tu1 "$icon" | tr -d ' ')" = 6 ] || fail "$icon has no alpha channel"
done
mime=$prefix/share/mime/packages/org.zandrix.zandrix.xml
grep -q '<mime-type type="application/x-zandrix-replay">' "$mime" || fail "no replay file type in $mime"
grep -q '<glob pattern="\*.zrp"/>' "$mime" || fail "the replay file type names no *.zrp"
if command -v update-mime-database >/dev/null; then
  cp -r "$prefix/share/mime" "$work/mime"
  update-mime-database "$work/mime" 2>"$work/mime.log" || fail "update-mime-database rejects $mime: $(cat "$work/mime.log")"
  grep -q 'application/x-zandrix-replay' "$work/mime/globs2" || fail "the file type is not in the database"
fi
metainfo=$prefix/share/metainfo/org.zandrix.zandrix.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metadata"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/validate.log" 2>&1 ||
    fail "appstreamcli rejects the metadata: $(cat "$work/validate.log")"
fi
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metadata names no MIT licence"
# Every screenshot named is one of the repository's, a picture of the game's size.
shots=$(sed -n 's|.*<image[^>]*>[^<]*/screenshots/\([a-z]*\.png\)</image>.*|\1|p' "$metainfo")
[ "$(echo "$shots" | wc -w)" = 3 ] || fail "the metadata names $(echo "$shots" | wc -w) screenshots, not 3"
for shot in $shots; do
  [ "$(png_size "$source_dir/dist/screenshots/$shot")" = 644x505 ] ||
    fail "the screenshot $shot is no 644x505 picture in dist/screenshots"
done
for page in man6/zandrix.6.gz man6/zandrix-start.6.gz man1/zandrix-level.1.gz; do
  gzip -dc "$prefix/share/man/$page" | grep -qE '^\.(TH|so) ' || fail "no manual page $page"
done

# The starter runs the launcher in the data directory, naming the installed
# levels and game, and leaves nothing there but the folder.
data=$work/data/zandrix
run_starter "$work/data"
expect_content "$work/started" "$data --data $tree --game $game"
[ -z "$(ls -A "$data")" ] || fail "the starter put files into $data: $(ls -A "$data")"

# Without XDG_DATA_HOME, and with a relative one, the data lives in ~/.local/share.
run_starter ""
expect_content "$work/started" "$work/home/.local/share/zandrix --data $tree --game $game"
(cd "$work" && run_starter "relative")
expect_content "$work/started" "$work/home/.local/share/zandrix --data $tree --game $game"
[ ! -e "$work/relative" ] || fail "a relative XDG_DATA_HOME was used"
echo "install and starter keep the player's folder to the player's files"
