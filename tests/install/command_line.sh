#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line conventions of every program, with no display:
#   command_line.sh VERSION PROGRAM...
# --help on standard output with status 0, --version naming the program and VERSION
# followed by the same licence lines in every program,
# an unknown option one line on standard error naming it and --help with status 2;
# and packetplan without a display: its one line and status 1, nothing before it.
set -uo pipefail
version=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER XDG_RUNTIME_DIR
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for program in "$@"; do
  name=$(basename "$program")
  "$program" --help >out 2>err
  status=$?
  [ $status -eq 0 ] || fail "$name --help: status $status"
  grep -q -- "$name" out || fail "$name --help: no usage on standard output"
  [ -s err ] && fail "$name --help: wrote to standard error: $(head -1 err)"

  "$program" --version >out 2>err
  status=$?
  [ $status -eq 0 ] || fail "$name --version: status $status"
  [ "$(head -1 out)" = "$name $version" ] || fail "$name --version: first line \"$(head -1 out)\", not \"$name $version\""
  tail -n +2 out >licence
  grep -q "^License GPLv3+" licence || fail "$name --version: no licence lines"
  if [ -f first-licence ]; then
    cmp -s first-licence licence || fail "$name --version: licence lines not those of the other programs: $(cat licence)"
  else
    mv licence first-licence
  fi

  "$program" --no-such-option >out 2>err
  status=$?
  [ $status -eq 2 ] || fail "$name --no-such-option: status $status, not 2"
  [ "$(wc -l <err)" -eq 1 ] || fail "$name --no-such-option: $(wc -l <err) lines on standard error, not 1"
  grep -q -- "--no-such-option" err && grep -q -- "--help" err ||
    fail "$name --no-such-option: the line does not name the option and --help: $(cat err)"
  [ -s out ] && fail "$name --no-such-option: wrote to standard output"

  if [ "$name" = packetplan ]; then
    "$program" >out 2>err
    status=$?
    [ $status -eq 1 ] || fail "packetplan without a display: status $status, not 1"
    [ "$(wc -l <err)" -eq 1 ] && grep -q "^packetplan: no graphics mode" err ||
      fail "packetplan without a display: not its one line: $(cat err)"
  fi
done
[ $failures -eq 0 ] && echo "every program keeps the conventions"
exit $((failures > 0))
