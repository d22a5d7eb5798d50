#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a key script into the real window under Xvfb and compares the picture at each
# "snap" with the headless snapshot of the same script, pixel for pixel.
#   run_window_case.sh CASE.keys PACKETPLAN PACKETPLAN-HEADLESS
# The working directory of both runs is a copy of the directory CASE/ beside the
# script. Keys are sent with xdotool; before each snap, and after each key, the run
# waits until the program waits for a key again. A "wait MS" sleeps that long in the
# real run; arrow keys are best kept a second apart ("wait 1000"), as the cursor
# moves faster for presses within one clock second.
set -euo pipefail
keys=$(readlink -f "$1")
packetplan=$(readlink -f "$2")
headless=$(readlink -f "$3")
here=$(dirname "$(readlink -f "$0")")
name=$(basename "$keys" .keys)
fixture="$(dirname "$keys")/$name"
tmp=$(mktemp -d)
trap 'kill "${program_pid:-}" 2>/dev/null || true; stop_xvfb; rm -rf "$tmp"' EXIT
source "$here/xvfb.sh"

mkdir -p "$tmp/headless" "$tmp/real" "$tmp/snaps" "$tmp/shots"
[ -d "$fixture" ] && cp -r "$fixture/." "$tmp/headless/" && cp -r "$fixture/." "$tmp/real/"
(cd "$tmp/headless" && "$headless" --keys "$keys" --snaps "$tmp/snaps" >/dev/null 2>&1) || true

start_xvfb "$tmp"
cd "$tmp/real"
start_program "$packetplan" "$tmp/trace"
wait_until_waiting 0

keysym() {
  case "$1" in
    PgUp) echo Prior ;; PgDn) echo Next ;; Backspace) echo BackSpace ;; Space|" ") echo space ;;
    +) echo plus ;; -) echo minus ;; "?") echo question ;; "#") echo numbersign ;; .) echo period ;;
    ,) echo comma ;; /) echo slash ;; "*") echo asterisk ;; "<") echo less ;; ">") echo greater ;;
    *) echo "$1" ;;
  esac
}

send() {
  local before
  before=$(waits_so_far)
  xdotool key --clearmodifiers "$(keysym "$1")"
  wait_until_waiting "$before"
}

failures=0
while IFS= read -r line || [ -n "$line" ]; do
  read -r verb rest <<<"$line" || true
  case "$verb" in
    ""|\#*) ;;
    key) send "$rest" ;;
    type) for ((i = 0; i < ${#rest}; i++)); do send "${rest:i:1}"; done ;;
    wait) sleep "$(awk "BEGIN { print $rest / 1000 }")" ;;
    snap)
      screenshot "$tmp/shots/$rest.png"
      if diff_pixels=$(compare -metric AE "$tmp/shots/$rest.png" "$tmp/snaps/$rest.png" null: 2>&1); then
        echo "snap $rest: the window equals the headless snapshot"
      else
        echo "snap $rest: $diff_pixels pixels differ from the headless snapshot" >&2
        failures=$((failures + 1))
      fi ;;
    *) echo "$verb: not playable in a real window" >&2; exit 2 ;;
  esac
done <"$keys"
exit $((failures > 0))
