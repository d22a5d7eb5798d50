#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An ending with an error in the real window: started where neither plan.ini nor
# sample.ini is, the program shows its message, repeats it on the standard error
# stream, and keeps the window up until a key, then ends with status 1. The picture
# must equal the headless device's final snapshot.
#   fatal_ending.sh PACKETPLAN PACKETPLAN-HEADLESS
set -euo pipefail
packetplan=$(readlink -f "$1")
headless=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
tmp=$(mktemp -d)
trap 'kill "${program_pid:-}" 2>/dev/null || true; stop_xvfb; rm -rf "$tmp"' EXIT
source "$here/xvfb.sh"
message="Neither sample.ini nor plan.ini files can be found"

mkdir -p "$tmp/headless" "$tmp/real" "$tmp/snaps"
(cd "$tmp/headless" && "$headless" --snaps "$tmp/snaps" >/dev/null 2>&1) || true

start_xvfb "$tmp"
cd "$tmp/real"
start_program "$packetplan" "$tmp/trace"
wait_until_waiting 0
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || { echo "the window did not stay up" >&2; exit 1; }
grep -qxF "$message" "$tmp/trace" || { echo "the message is not on standard error" >&2; exit 1; }
screenshot "$tmp/shot.png"
if ! diff_pixels=$(compare -metric AE "$tmp/shot.png" "$tmp/snaps/end.png" null: 2>&1); then
  echo "the window differs from the headless final snapshot in $diff_pixels pixels" >&2
  exit 1
fi

xdotool key --clearmodifiers Return
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 1 ] || { echo "exit status $status, not 1" >&2; exit 1; }
echo "the message stayed on the screen and on standard error until a key; exit status 1"
