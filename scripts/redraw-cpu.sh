#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reports the processor time packetplan takes for one redraw key on the map of the
# sample data, in a real window under Xvfb, on a screen of 640 x 480 and on one of
# 3840 x 2160 (the picture at scale 1 and at scale 4), and the ratio of the two.
#   scripts/redraw-cpu.sh [build/packetplan] [KEYS]
# Each size has a fresh Xvfb and program; after ten untimed keys, KEYS Space keys
# (default 200) and then KEYS PgDn and PgUp keys in turn are timed, by the process's
# own time on the processor.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
program=$(readlink -f "${1:-$top/build/packetplan}")
keys=${2:-200}
tmp=$(mktemp -d)
program_pid= xvfb_pid=
trap 'kill "${program_pid:-}" 2>/dev/null || true; stop_xvfb; rm -rf "$tmp"' EXIT
source "$top/tests/window/xvfb.sh"

on_cpu_ns() { awk '{ print $1 }' "/proc/$program_pid/schedstat"; }

send() {
  local before
  before=$(waits_so_far)
  xdotool key --clearmodifiers "$1"
  wait_until_waiting "$before"
}

# Sets space_us and zoom_us: the microseconds of processor time per redraw key on a
# screen of size $1, for Space (the same view drawn again) and for PgDn and PgUp in
# turn (the view zoomed in and out: every pixel of the map changes).
per_key() {
  local size=$1 dir="$tmp/$1" a b c
  mkdir -p "$dir/work"
  cp -r "$top/data/." "$dir/work/"
  cp "$dir/work/sample.ini" "$dir/work/plan.ini"
  start_xvfb "$dir" "${size}x24"
  cd "$dir/work"
  start_program "$program" "$dir/trace"
  wait_until_waiting 0
  send space  # the greeting
  send space  # the frequency plan, to the map
  for _ in $(seq 10); do send space; done
  a=$(on_cpu_ns)
  for _ in $(seq "$keys"); do send space; done
  b=$(on_cpu_ns)
  for _ in $(seq $((keys / 2))); do send Next; send Prior; done
  c=$(on_cpu_ns)
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=
  cd "$top"
  stop_xvfb
  xvfb_pid=
  space_us=$(awk -v t="$((b - a))" -v n="$keys" 'BEGIN { printf "%.0f", t / n / 1000 }')
  zoom_us=$(awk -v t="$((c - b))" -v n="$((keys / 2 * 2))" 'BEGIN { printf "%.0f", t / n / 1000 }')
}

per_key 640x480
small_space=$space_us small_zoom=$zoom_us
per_key 3840x2160
echo "processor time per redraw key, in microseconds:"
echo "                       640 x 480 (scale 1)   3840 x 2160 (scale 4)   ratio"
awk -v s="$small_space" -v l="$space_us" 'BEGIN { printf "Space (same view)      %8d              %8d             %.2f\n", s, l, l / s }'
awk -v s="$small_zoom" -v l="$zoom_us" 'BEGIN { printf "PgDn/PgUp (new view)   %8d              %8d             %.2f\n", s, l, l / s }'
