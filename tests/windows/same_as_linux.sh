#!/usr/bin/env bash
# Plays one level with the Linux and the Windows zandrix-headless on the same
# level folder and script, and requires the same boxes, the same state JSON,
# the same pictures, the same sound (the WAV of --audio, byte for byte) and
# the same files left in the folder.
#
#   same_as_linux.sh WINE_RUN LINUX_HEADLESS WINDOWS_HEADLESS LEVEL SCRIPT [RECORD [EXTRA [PUZZLES]]]
#
# LEVEL is a level file "N.bin" (with its ".sup" marker when one lies beside
# it); RECORD (default 0) picks a pack record through the cheat dialog first;
# EXTRA is more script, run after SCRIPT (saving, opening, the menu); PUZZLES,
# a file of Sokoban puzzles, is played with --open instead of the levels.
set -euo pipefail
wine_run=$1 linux=$2 windows=$3 level=$4 script=$5 record=${6:-0} extra=${7:-} puzzles=${8:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
{
  if [ "$record" -gt 0 ]; then
    printf 'press Esc\nclick 400 90\ndialog type 1016 %d\ndialog press 1015\n' $((record + 1))
  fi
  cat "$script"
  printf '%b' "$extra"
  printf 'screenshot end.png\n'
} >"$work/script"

for side in linux windows; do
  mkdir -p "$work/$side/levels"
  cp "$level" "$work/$side/levels/1.bin"
  marker=${level%.bin}.sup
  [ -f "$marker" ] && cp "$marker" "$work/$side/levels/1.sup"
  cp "$work/script" "$work/$side/script"
  [ -z "$puzzles" ] || cp "$puzzles" "$work/$side/puzzles.xsb"
done
opened=()
[ -z "$puzzles" ] || opened=(--open puzzles.xsb)

(cd "$work/linux" && "$linux" --seed 7 --script script --state state.json \
  --screenshot final.png --audio sound.wav "${opened[@]}" >output.txt)
(cd "$work/windows" && "$wine_run" "$windows" --seed 7 --script script --state state.json \
  --screenshot final.png --audio sound.wav "${opened[@]}" >output.txt)

status=0
# The console under wine ends lines with CR LF.
tr -d '\r' <"$work/windows/output.txt" >"$work/windows/output.lf"
mv "$work/windows/output.lf" "$work/windows/output.txt"
for file in output.txt state.json sound.wav; do
  if ! cmp -s "$work/linux/$file" "$work/windows/$file"; then
    echo "$file differs:" >&2
    cmp "$work/linux/$file" "$work/windows/$file" >&2 || true
    [ "$file" = sound.wav ] || diff "$work/linux/$file" "$work/windows/$file" | head -20 >&2 || true
    status=1
  fi
done
# The two PNG coders differ; the pixels must not.
for picture in final.png end.png; do
  differing=$(compare -metric AE "$work/linux/$picture" "$work/windows/$picture" null: 2>&1 || true)
  if [ "$differing" != 0 ]; then
    echo "$picture: $differing pixels differ" >&2
    status=1
  fi
done
# Whatever else the game left in its folder (a save slot) must be the same bytes.
(cd "$work/linux" && find levels -type f | sort) >"$work/linux.files"
(cd "$work/windows" && find levels -type f | sort) >"$work/windows.files"
if ! cmp -s "$work/linux.files" "$work/windows.files"; then
  echo "the level folders hold different files:" >&2
  diff "$work/linux.files" "$work/windows.files" >&2 || true
  status=1
fi
while read -r file; do
  cmp "$work/linux/$file" "$work/windows/$file" >&2 || status=1
done <"$work/linux.files"
exit $status
