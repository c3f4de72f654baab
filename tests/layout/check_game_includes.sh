#!/usr/bin/env bash
# Fails when a file under game/ includes SDL, a POSIX or Windows header, or a
# header of a backend.
set -euo pipefail
dir=$1
pattern='^\s*#\s*include\s*[<"](SDL|unistd\.h|windows\.h|sys/|fcntl\.h|dirent\.h|pthread\.h|dlfcn\.h|platform/(sdl|headless)/)'
if grep -rEn "$pattern" "$dir"; then
  echo "game/ must see the layer only through platform's own headers" >&2
  exit 1
fi
echo "1 passed, 0 failed"
