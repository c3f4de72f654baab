#!/usr/bin/env bash
# Every program answers --help with its usage and --version with the version
# on stdout and status 0, and refuses what it does not know with a message on
# stderr and status 2, before it starts anything.
#   command_line_test.sh VERSION NAME=PATH...
set -uo pipefail
version=$1
shift

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
trap 'exit 1' INT TERM HUP
# Nothing here may reach a display, a player's settings or a running game.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
cd "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# program, arguments, expected status, stream (out|err) and a pattern it must
# hold, a pattern stdout must not hold (when the program is to say nothing).
check() {
  local name=$1 args=$2 want=$3 stream=$4 pattern=$5
  local path=${programs[$name]}
  # shellcheck disable=SC2086
  timeout 20 "$path" $args >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name $args ended with $got, not $want: $(cat "$work/err")"
  grep -qE -- "$pattern" "$work/$stream" ||
    fail "$name $args: std$stream lacks /$pattern/: $(cat "$work/$stream")"
  if [ "$want" -ne 0 ] && [ -s "$work/out" ]; then
    fail "$name $args wrote to stdout: $(cat "$work/out")"
  fi
  if [ "$want" -eq 0 ] && [ -s "$work/err" ]; then
    fail "$name $args wrote to stderr: $(cat "$work/err")"
  fi
}

declare -A programs
for pair in "$@"; do
  programs[${pair%%=*}]=${pair#*=}
done

for name in "${!programs[@]}"; do
  check "$name" "--help" 0 out "^usage: $name "
  check "$name" "--version" 0 out "^$name \\(Zandrix\\) $version\$"
  check "$name" "--bogus" 2 err "^$name: unknown option '--bogus'\$"
  check "$name" "--bogus" 2 err "^Try '$name --help' for more information\\.\$"
  check "$name" "-x" 2 err "^$name: unknown option '-x'\$"
  check "$name" "--help --bogus" 2 err "^$name: unknown option '--bogus'\$"
done

# The programs that take no arguments refuse any word too.
for name in zandrix start zandrix-start; do
  [ -n "${programs[$name]:-}" ] || continue
  check "$name" "play" 2 err "^$name: unexpected argument 'play'\$"
  check "$name" "--version extra" 2 err "^$name: unexpected argument 'extra'\$"
done

# zandrix-headless: every option and script command in its help; an option
# it does not know is no "missing value".
if [ -n "${programs[zandrix-headless]:-}" ]; then
  for word in --seed --script --ticks --state --screenshot --help --version \
              "tick N" "wait N" "down KEY" "up KEY" "press KEY" "move X Y" "click X Y" \
              "rclick X Y" close "answer Yes\\|No\\|OK" "dialog check ID" "dialog type ID TEXT" \
              "dialog press ID" "dialog cancel" "screenshot FILE" "state FILE"; do
    check zandrix-headless "--help" 0 out "^  $word "
  done
  check zandrix-headless "--help" 0 out "since the start"
  check zandrix-headless "--help" 0 out "N more periods"
  check zandrix-headless "--frobnicate" 2 err "unknown option '--frobnicate'"
  check zandrix-headless "--seed" 2 err "missing value for '--seed'"
  check zandrix-headless "--seed x" 2 err "bad seed 'x'"
  # A value is a value, even one that looks like an option.
  check zandrix-headless "--state --help --bogus" 2 err "unknown option '--bogus'"
  check zandrix-headless "--ticks 1 --version" 0 out "^zandrix-headless \\(Zandrix\\) "
fi

# zandrix-level: commands and their counts.
if [ -n "${programs[zandrix-level]:-}" ]; then
  check zandrix-level "" 2 err "^usage: zandrix-level "
  check zandrix-level "frob a b" 2 err "^zandrix-level: unknown command 'frob'\$"
  check zandrix-level "build a" 2 err "wrong number of arguments for 'build'"
  check zandrix-level "dump a --xml" 2 err "unknown option '--xml'"
  check zandrix-level "build --help" 0 out "^usage: zandrix-level "
  check zandrix-level "dump missing.bin" 1 err "missing.bin is no level file"
fi

# zandrix-solve: a command line without a command is a usage error.
if [ -n "${programs[zandrix-solve]:-}" ]; then
  check zandrix-solve "" 2 err "^usage: zandrix-solve "
  check zandrix-solve "route a" 2 err "^usage: zandrix-solve "
  check zandrix-solve "route a b -o --bogus" 1 err "zandrix-solve: "
fi

# Without a display the windowed programs say so and end with 1; the game
# says first when it has no level folder to play from.
if [ -n "${programs[zandrix]:-}" ]; then
  check zandrix "" 1 err "^zandrix: no display can be used"
  check zandrix "" 1 err "^zandrix: cannot read the level folder $work/levels: No such file or directory\$"
  : >"$work/levels"
  check zandrix "" 1 err "^zandrix: cannot read the level folder $work/levels: Not a directory\$"
  rm -f "$work/levels"
  mkdir "$work/levels"
  timeout 20 "${programs[zandrix]}" >/dev/null 2>"$work/err"
  grep -q "level folder" "$work/err" && fail "zandrix complained of a readable level folder"
  rmdir "$work/levels"
fi
if [ -n "${programs[start]:-}" ]; then
  check start "" 1 err "^start: no display can be used"
fi

[ "$failures" -eq 0 ] || exit 1
echo "every program answers --help, --version and unknown options"
