#!/usr/bin/env bash
# The Windows game's save slot among files that are not what they seem, under
# wine: a link in place of a slot file is replaced and what it points to is
# left alone; a journal naming a link moves nothing; a pipe in place of a slot
# file fails the save with its box, leaves no temporary behind and no
# "Game over !" at the next start; the lock is never taken through a link.
#   slot_files_test.sh WINE_RUN WINDOWS_HEADLESS PACK
set -uo pipefail
wine_run=$1 windows=$2 pack=$3

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
trap 'exit 1' INT TERM HUP
cd "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A grid level's save: the slot's four files. A start with a slot opens on
# the menu, where "Save" is at once.
save_script=$'wait 5\npress Esc\nclick 400 165\nanswer Yes\nanswer OK\n'
save_again=$'wait 5\nclick 400 165\nanswer Yes\nanswer OK\n'
ok_box='box "Ok !" "Saving..." OK'

fresh_folder() {
  rm -rf game
  mkdir -p game/levels
  cp "$pack" game/levels/1.bin
  cp "${pack%.bin}.sup" game/levels/1.sup
}

# Runs the Windows game in game/ with a script; its boxes land in game/out.
play() {
  printf '%s' "$1" >game/script
  (cd game && timeout 120 "$wine_run" "$windows" --seed 7 --script script >out.crlf 2>err; echo $? >status)
  tr -d '\r' <game/out.crlf >game/out
}

leftovers() {
  (cd game/levels && ls -A | grep -E '\.tmp|^rf.*\.tmp$|\.journal' || true)
}

for name in 999999.bin 999999.sup user.bin user_sup.bin; do
  fresh_folder
  play "$save_script"
  grep -qF "$ok_box" game/out || fail "$name: the first save did not say Ok: $(cat game/out game/err)"
  cp "game/levels/$name" outside
  chmod 444 outside
  before=$(sha256sum <outside)
  rm "game/levels/$name"
  ln -s "$work/outside" "game/levels/$name"
  play "$save_again"
  grep -qF "$ok_box" game/out || fail "$name as a link: the save did not say Ok: $(cat game/out)"
  [ -f outside ] && [ "$(sha256sum <outside)" = "$before" ] || fail "$name as a link: its target changed or went"
  [ -f "game/levels/$name" ] && [ ! -L "game/levels/$name" ] || fail "$name as a link: not replaced by a file"
  [ -z "$(leftovers)" ] || fail "$name as a link: left $(leftovers)"
  rm -f outside
done

# A journal whose old copy is a link to a file elsewhere: the start moves
# nothing into the slot and leaves the file where it is.
fresh_folder
play "$save_script"
slot=$(sha256sum <game/levels/999999.bin)
echo elsewhere >outside
ln -s "$work/outside" 'game/levels/999999.bin.tmp-Old123'
printf 'Zandrix replacement journal 2\nlevels\\999999.bin\tlevels\\999999.bin.tmp-New123\tlevels\\999999.bin.tmp-Old123\nend\n' \
  >game/levels/999999.journal
play $'wait 2\n'
[ "$(cat outside 2>/dev/null)" = elsewhere ] || fail "the journal's link: the file it points to moved"
[ "$(sha256sum <game/levels/999999.bin)" = "$slot" ] && [ ! -L game/levels/999999.bin ] ||
  fail "the journal's link: the slot changed"
[ ! -e game/levels/999999.journal ] || fail "the journal's link: the journal stayed"
rm -f outside game/levels/999999.bin.tmp-Old123

# A pipe in place of a slot file.
fresh_folder
play "$save_script"
rm game/levels/user.bin
mkfifo game/levels/user.bin
play "$save_again"
grep -qF 'box "Could not save the game: a special file is in the way." "Saving..." OK' game/out ||
  fail "a pipe as user.bin: no failure box: $(cat game/out)"
[ -z "$(leftovers)" ] || fail "a pipe as user.bin: left $(leftovers)"
play $'wait 2\n'
grep -q "Game over" game/out && fail "a pipe as user.bin: the next start says Game over"
[ -p game/levels/user.bin ] || fail "a pipe as user.bin: the pipe is gone"

# The lock file as a dangling link and as a link planted to a file
# elsewhere: neither is followed out of the folder, so the save fails with
# its box and nothing is made or changed there. A lock file the player may
# only read is locked as it is.
for lock in dangling planted; do
  fresh_folder
  play "$save_script"
  rm -f game/levels/999999.lock made-by-lock
  echo elsewhere >outside
  if [ $lock = dangling ]; then
    ln -s "$work/made-by-lock" game/levels/999999.lock
  else
    ln -s "$work/outside" game/levels/999999.lock
  fi
  play "$save_again"
  grep -qF "$ok_box" game/out && fail "the lock as a $lock link: the save went through it"
  [ ! -e made-by-lock ] || fail "the lock as a $lock link: its target was made outside the folder"
  [ "$(cat outside)" = elsewhere ] || fail "the lock as a $lock link: the file it points to changed"
  [ -L game/levels/999999.lock ] || fail "the lock as a $lock link: the link is gone"
  rm -f outside
done
fresh_folder
play "$save_script"
chmod 444 game/levels/999999.lock
play "$save_again"
grep -qF "$ok_box" game/out || fail "a read-only lock file: the save did not say Ok: $(cat game/out)"

[ "$failures" -eq 0 ] || exit 1
echo "links, journals naming links and pipes in the slot leave every file as they should"
