#!/usr/bin/env bash
# check_labels.sh CTEST BUILD_DIR LABEL...: fails, naming them, when a test of
# the build tree carries none of the LABELs or more than one, so that running
# the tests label by label runs each test once.
set -euo pipefail
ctest=$1 dir=$2
shift 2
known=$(printf '%s\n' "$@" | jq -R . | jq -s .)
wrong=$(cd "$dir" && "$ctest" --show-only=json-v1 | jq -r --argjson known "$known" '
  .tests[]
  | select([.properties[]? | select(.name == "LABELS") | .value[]
            | select(IN($known[]))] | length != 1)
  | .name')
if [ -n "$wrong" ]; then
  echo "tests without exactly one of the labels $*:" >&2
  echo "$wrong" >&2
  exit 1
fi
echo "every test carries one of the labels $*"
