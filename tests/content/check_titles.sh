#!/bin/sh
# Checks that a grid pack's 111 records each have a title of their own and
# that no word but the small ones stands in more than two titles.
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
# A player tells records by their titles: no word but the small ones stands
# in more than two of them.
small=$(printf '%s\n' a an and at by do for in of on the to will)
crowded=$(printf '%s\n' "$titles" | while read -r title; do
  printf '%s\n' "$title" | tr 'A-Z' 'a-z' | tr -cs "a-z'" '\n' | grep . | sort -u
done | grep -vxF "$small" | sort | uniq -c | awk '$1 > 2 { print $2 }')
if [ -n "$crowded" ]; then
  echo "$pack: words in more than two titles:" >&2
  printf '%s\n' "$crowded" >&2
  exit 1
fi
