#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times packetplan-check at the scale of a national network, start to exit with its
# largest resident size: clashes over a synthetic 1" DEM of 2 x 2 degrees (one tiled
# GeoTIFF, 7200 x 7200 cells, 44-46 N, 70-72 W) for lists of 1,000 and 10,000 servers
# at exact positions on the 48 channels of the plan, half of them with antennas of 60
# to 300 ft; and relay over 116 miles of it. With a second packetplan-check (an
# earlier build) given, each command is run by both, the two answers compared byte
# for byte. Each figure the median of RUNS runs (3). A benchmark to run by hand, not a
# test (the DEM takes half a minute to make, 10,000 servers a minute or two to judge):
#   [RUNS=N] bench/clashes_speed.sh [BUILD_DIR [BASELINE_CHECK [SIZES]]]   (SIZES: "1000 10000")
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
source "$top/bench/timed_runs.sh"
runs="${RUNS:-3}"
check="$(cd "${1:-$top/build}" && pwd)/tools/check/packetplan-check"
baseline="${2:+$(cd "$(dirname "$2")" && pwd)/$(basename "$2")}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Rolling hills of 100 to 700 m made at 3", then resampled to 1" (cubic).
awk 'BEGIN {
  n = 2400; lat = 44; lon = -72
  printf "ncols %d\nnrows %d\nxllcorner %d\nyllcorner %d\ncellsize %.12f\nNODATA_value -32768\n", n, n, lon, lat, 2 / n
  for (r = 0; r < n; r++) {
    y = (lat + 2 - (r + 0.5) * 2 / n) * 1200; line = ""
    for (c = 0; c < n; c++) {
      x = (lon + (c + 0.5) * 2 / n) * 1200
      h = 400 + 150 * sin(x / 70) * cos(y / 110) + 80 * sin(x / 23 + y / 31) + 40 * cos(x / 9 - y / 13)
      line = line sprintf("%d ", h)
    }
    print line
  }
}' > dem3.asc
gdal_translate -q -a_srs EPSG:4326 -ot Int16 dem3.asc dem3.tif
gdalwarp -q -r cubic -ts 7200 7200 -ot Int16 -co TILED=YES -co COMPRESS=DEFLATE dem3.tif dem.tif
rm dem3.asc dem3.tif

make_list() {  # count, file: servers over 44.05-45.95 N, 70.05-71.95 W
  awk -v n="$1" 'BEGIN { srand(7)
    split("144.91 144.93 144.95 144.97 144.99 145.01 145.03 145.05 145.07 145.09 145.51 145.53 145.55 145.57 145.59 145.61 145.63 145.65 145.67 145.69 145.71 145.73 145.75 145.77 145.79 144.92 144.94 144.96 144.98 145.00 145.02 145.04 145.06 145.08 145.52 145.54 145.56 145.58 145.60 145.62 145.64 145.66 145.68 145.70 145.72 145.74 145.76 145.78", ch, " ")
    split("60 120 120 70 90 300 110 90 150 80 100 80 60 80 100 200", tall, " ")
    for (i = 0; i < n; i++) {
      lat = 44.05 + 1.9 * rand(); lon = 70.05 + 1.9 * rand()
      la = int(lat); lm = (lat - la) * 60; lo = int(lon); lnm = (lon - lo) * 60
      h = rand() < 0.5 ? sprintf("{0/%d}", tall[1 + int(rand() * 16)]) : ""
      printf "%s S%d-BBS P <%02d%05.2f/%03d%05.2f>%s\n", ch[1 + int(rand() * 48)], i, la, lm, lo, lnm, h
    }
  }' > "$2"
}

run() {  # label, then the arguments: the median of RUNS, and the answers compared
  local label="$1"; shift
  echo "== $label"
  printf '   this build: '; timed "$runs" "$check" "$@"
  if [ -n "$baseline" ]; then
    printf '   baseline:   '; timed "$runs" "$baseline" "$@"
    "$check" "$@" > new.txt 2>&1 || true
    "$baseline" "$@" > old.txt 2>&1 || true
    cmp -s new.txt old.txt && echo "   the same answer" || echo "   ANSWERS DIFFER"
  fi
}

for n in ${3:-1000 10000}; do
  make_list "$n" "list$n.pln"
  run "clashes, $n servers" --list "list$n.pln" clashes --dem dem.tif
done
make_list 10 relay.pln
run "relay over 116 miles" --list relay.pln relay 44.2N,71.8W 45.5N,70.3W --dem dem.tif
