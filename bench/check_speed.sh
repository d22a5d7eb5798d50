#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times packetplan-check, start to exit, with its largest resident size: every command
# on generated lists at the density of the sample list and at a hundred times it, and
# every command on the sample list itself. A benchmark to run by hand, not a test:
#   bench/check_speed.sh [BUILD_DIR] [SIZES]     (SIZES: default "10000 100000 1000000")
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
check="$(cd "${1:-$top/build}" && pwd)/tools/check/packetplan-check"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The sample list: 156 servers on about 134,000 square miles (41-47 N, 67-73.5 W),
# one to 860 square miles. A list of N servers at that density covers a band around
# the equator of N * 860 square miles; past about 229,000 servers that is more than
# the Earth, and the servers cover the whole globe, more densely.
# Antenna heights are drawn from those of the sample list (most 50 ft, a few up to
# 3,000 ft), channels from the 48 of the plan; positions are grid squares. A third
# argument gives another density, in square miles a server: 8 is a hundred times
# the sample's, where 100,000 servers clash in about 400,000 pairs.
make_list() {
  awk -v n="$1" -v area="${3:-860}" 'BEGIN {
    srand(1); pi = atan2(0, -1); r = 3958.8
    split("144.91 144.93 144.95 144.97 144.99 145.01 145.03 145.05 145.07 145.09 145.51 145.53 145.55 145.57 145.59 145.61 145.63 145.65 145.67 145.69 145.71 145.73 145.75 145.77 145.79 144.92 144.94 144.96 144.98 145.00 145.02 145.04 145.06 145.08 145.52 145.54 145.56 145.58 145.60 145.62 145.64 145.66 145.68 145.70 145.72 145.74 145.76 145.78", ch, " ")
    split("60 120 120 70 90 3000 110 90 150 80 100 80 60 80 100 900", tall, " ")
    s = n * area / (4 * pi * r * r); if (s > 1) s = 1   # the sine of the band edge
    for (i = 0; i < n; i++) {
      lat = atan2(y = (2 * rand() - 1) * s, sqrt(1 - y * y)) * 180 / pi
      lon = rand() * 360 - 180
      x = lon + 180; t = lat + 90
      g = sprintf("%c%c%d%d%c%c", 65 + int(x / 20), 65 + int(t / 10), int((x % 20) / 2), int(t % 10),
                  97 + int((x % 2) * 12), 97 + int((t % 1) * 24))
      h = rand() < 0.1 ? sprintf("{0/%d}", tall[1 + int(rand() * 16)]) : ""
      printf "%s S%d-BBS P [%s]%s~L%d,L%d~\n", ch[1 + int(rand() * 48)], i, g, h, int(i / 2), int((i + 1) / 2)
    }
  }' > "$2"
}

measure() {  # label, then the command line: elapsed time and largest resident size
  local label="$1"; shift
  local start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/time" "$@" > /dev/null || true
  local ms=$(( ($(date +%s%N) - start) / 1000000 ))
  printf '%-32s %6d ms %5d MB\n' "$label" "$ms" $(( $(tail -1 "$work/time") / 1024 ))
}

for n in ${2:-10000 100000 1000000}; do
  for density in 860 8; do
    make_list "$n" "$work/list.pln" "$density"
    for command in lint clashes links "channel FN42ab" export; do
      measure "${command%% *}, $n at $density sq mi" "$check" --list "$work/list.pln" $command
    done
  done
done

# Each command on the sample list: the best of ten runs, in milliseconds.
cp -r "$top/data/." "$work/sample"
cp "$work/sample/sample.ini" "$work/sample/plan.ini"
cd "$work/sample"
for command in lint clashes links "channel home" "channel FN42ab --format json" export "export --format kml" \
               "clashes --png $work/c.png" "links --png $work/l.png"; do
  best=999999
  for run in 1 2 3 4 5 6 7 8 9 10; do
    start=$(date +%s%N)
    "$check" $command > /dev/null || true
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    [ "$ms" -lt "$best" ] && best=$ms
  done
  printf '%-30s %4d ms (sample list, best of 10)\n' "${command/$work\//}" "$best"
done
