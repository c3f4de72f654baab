#!/bin/sh
# Checks that a pack record cannot be won without its gravity port: the
# record's replay ends with gravity switched off (only a gravity port does
# that), and the grid bot, given the record's start with every gravity port
# walled up, shows that no play reaches the exit (status 3).
#
#   needs_gravity_port.sh HEADLESS GRID_BOT PACK SCRIPT RECORD
#
# RECORD counts from 1, as the menu counts the pack's records.
set -eu
headless=$1 bot=$2 pack=$3 script=$4 record=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

ZANDRIX_KEEP=$work/kept sh "$here/run_solution.sh" "$headless" "$pack" "$script" $((record - 1))
# The gravity byte is byte 1444 of the board, two hex digits each in the state.
gravity=$(sed -n 's/^  "board": "\(.*\)",\{0,1\}$/\1/p' "$work/kept/state.json" | cut -c2889-2890)
if [ "$gravity" != 00 ]; then
  echo "record $record: the replay ends with gravity '$gravity', so it never passes a gravity port" >&2
  exit 1
fi

mkdir "$work/levels"
cp "$pack" "$work/levels/1.bin"
cp "${pack%.bin}.sup" "$work/levels/1.sup"
printf 'press Esc\nclick 400 90\ndialog type 1016 %d\ndialog press 1015\nstate start.json\n' \
  "$record" >"$work/script"
(cd "$work" && "$headless" --seed 7 --script script >/dev/null)
status=0
"$bot" "$work/start.json" --wall 13,14,15,16 >/dev/null 2>"$work/bot.txt" || status=$?
if [ "$status" != 3 ]; then
  echo "record $record: with its gravity ports walled up the bot does not show it unwinnable" >&2
  cat "$work/bot.txt" >&2
  exit 1
fi
