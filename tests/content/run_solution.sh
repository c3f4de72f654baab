#!/bin/sh
# Plays one shipped level with a solution script and checks that it is passed.
#
#   run_solution.sh HEADLESS LEVEL SCRIPT [RECORD]
#
# LEVEL is a level file "N.bin"; when a grid pack marker "N.sup" lies beside
# it, both are copied. RECORD (default 0) picks a pack record through the
# cheat dialog's sub level field before the script runs. The script may not
# switch any cheat on. Set ZANDRIX_KEEP=DIR to keep the state and picture.
set -eu
headless=$1 level=$2 script=$3 record=${4:-0}
seed=7

if grep -q '^[[:space:]]*dialog[[:space:]]\{1,\}check' "$script"; then
  echo "$script switches a cheat on" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/levels"
cp "$level" "$work/levels/1.bin"
marker=${level%.bin}.sup
[ -f "$marker" ] && cp "$marker" "$work/levels/1.sup"

{
  if [ "$record" -gt 0 ]; then
    printf 'press Esc\nclick 400 90\ndialog type 1016 %d\ndialog press 1015\n' $((record + 1))
  fi
  cat "$script"
} >"$work/script"

(cd "$work" && "$headless" --seed "$seed" --script script \
  --state state.json --screenshot final.png >output.txt)

if [ -n "${ZANDRIX_KEEP:-}" ]; then
  mkdir -p "$ZANDRIX_KEEP"
  cp "$work/state.json" "$work/final.png" "$work/output.txt" "$ZANDRIX_KEEP/"
fi

field() { sed -n "s/^  \"$1\": \(-\{0,1\}[0-9]*\),\{0,1\}\$/\1/p" "$work/state.json"; }
passed=$(field levelPassed)
dead=$(field playerDead)
if [ "$passed" != 1 ] || [ "$dead" != 0 ]; then
  echo "$level record $record with $script: levelPassed=$passed playerDead=$dead" >&2
  cat "$work/output.txt" >&2
  exit 1
fi
