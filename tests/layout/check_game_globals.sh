#!/usr/bin/env bash
# Fails when a file under game/ reaches the layer or the shell through a
# process-wide hook instead of what it is handed: the platform comes down from
# runGame, input arrives as an event, and the rules report what happened.
set -euo pipefail
dir=$1
pattern='platform::current|setCurrent|lastMessage|rulesHost|RulesHost'
if grep -rEn "$pattern" "$dir"; then
  echo "game/ must use the platform, the event and the report it is given" >&2
  exit 1
fi
echo "1 passed, 0 failed"
