#!/bin/sh
# Checks that a grid pack's 111 records each have a title of their own.
#
#   check_titles.sh LEVEL_TOOL PACK
set -eu
tool=$1 pack=$2
titles=$("$tool" dump "$pack" | sed -n 's/^level [0-9]* "\(.*\)" .*/\1/p')
count=$(printf '%s\n' "$titles" | grep -c .)
if [ "$count" != 111 ]; then
  echo "$pack: $count titled records, 111 expected" >&2
  exit 1
fi
repeated=$(printf '%s\n' "$titles" | sort | uniq -d)
if [ -n "$repeated" ]; then
  echo "$pack: titles used more than once:" >&2
  printf '%s\n' "$repeated" >&2
  exit 1
fi
