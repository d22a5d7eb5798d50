#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reports how much processor time packetplan uses while it waits for a key (over 10
# seconds, in a real window under Xvfb), and the time from start to its first
# presented frame. Exits 1 when the waiting program uses 1 % of a core or more.
#   scripts/idle-cpu.sh [build/packetplan]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
program=$(readlink -f "${1:-$top/build/packetplan}")
tmp=$(mktemp -d)
trap 'kill "${program_pid:-}" 2>/dev/null || true; stop_xvfb; rm -rf "$tmp"' EXIT
source "$top/tests/window/xvfb.sh"
start_xvfb "$tmp"
mkdir -p "$tmp/work" && cp -r "$top/tests/window/startup/." "$tmp/work/"
cd "$tmp/work"
start_program "$program" "$tmp/trace"
wait_until_waiting 0
first=$(grep -m1 'trace: frame 1 presented' "$tmp/trace" | sed 's/.* at \([0-9]*\) ms/\1/')
echo "first frame presented ${first} ms after start"

ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
measure() {  # processor time over 10 s, as a percentage of one core
  local a b
  a=$(ticks); sleep 10; b=$(ticks)
  awk -v t="$((b - a))" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", 100 * t / hz / 10 }'
}
splash=$(measure)
echo "splash screen (joke line scrolling every 125 ms): ${splash} % of a core"
before=$(waits_so_far)
xdotool key Return
wait_until_waiting "$before"
sleep 1
waiting=$(measure)
echo "waiting for a key: ${waiting} % of a core"
awk -v w="$waiting" 'BEGIN { exit !(w < 1) }'
