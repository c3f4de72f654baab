#!/usr/bin/env bash
# check_game_text.sh DIR PATTERN MESSAGE: fails, with MESSAGE, when a file
# under DIR has a line matching the extended regular expression PATTERN.
set -euo pipefail
dir=$1 pattern=$2 message=$3
if grep -rEn "$pattern" "$dir"; then
  echo "$message" >&2
  exit 1
fi
echo "1 passed, 0 failed"
