#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the radio model's answers at the scale of a national network, whole processes
# start to exit with GNU time, the median of the runs and the largest resident size: clashes --dem among 1,000 and 10,000
# servers over a synthetic 2 x 2 degree DEM of 1" (7,200 x 7,200 cells, 841 blocks),
# relay over 115 miles of it, coverage of one site out to 20 miles, and the 14 links of
# the Luxembourg example over its real DEM (when the tests have fetched it into the
# build tree). With a second packetplan-check (an earlier build) given, against it, run
# for run in turn in one sitting; EXTRA (say "--model bullington") is added to this
# build's command lines only. A benchmark to run by hand, not a test:
#   bench/model_speed.sh [BUILD_DIR [BASELINE_CHECK [EXTRA]]]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
check="$build/tools/check/packetplan-check"
baseline="${2:+$(cd "$(dirname "$2")" && pwd)/$(basename "$2")}"
extra="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Hills and valleys of 100 to 900 m over 49-51 N, 5-7 E: 3" cells written by awk,
# made 1" by cubic resampling, tiled in blocks of 256 x 256 cells.
awk 'BEGIN {
  n = 2400; printf "ncols %d\nnrows %d\nxllcorner 5\nyllcorner 49\ncellsize %.12f\nNODATA_value -32768\n", n, n, 2 / n
  for (r = 0; r < n; r++) {
    y = (51 - (r + 0.5) * 2 / n) * 1200; line = ""
    for (c = 0; c < n; c++) {
      x = (5 + (c + 0.5) * 2 / n) * 1200
      h = 450 + 250 * sin(x / 310) * cos(y / 270) + 150 * sin(x / 70) * cos(y / 110) + 60 * sin(x / 23 + y / 31)
      line = line sprintf("%d ", h)
    }
    print line
  }
}' > dem3.asc
gdal_translate -q -a_srs EPSG:4326 -ot Int16 -outsize 7200 7200 -r cubic -co TILED=YES -co COMPRESS=DEFLATE \
  dem3.asc dem.tif
rm dem3.asc

# N servers over 49.05-50.95 N, 5.05-6.95 E on the program's 48 channels, their
# antennas drawn from those of the sample list (most 50 ft, a few up to 3,000 ft), as
# grid squares; west positive as the lists write positions.
make_list() {
  awk -v n="$1" 'BEGIN {
    srand(11)
    split("144.91 144.93 144.95 144.97 144.99 145.01 145.03 145.05 145.07 145.09 145.51 145.53 145.55 145.57 145.59 145.61 145.63 145.65 145.67 145.69 145.71 145.73 145.75 145.77 145.79 144.92 144.94 144.96 144.98 145.00 145.02 145.04 145.06 145.08 145.52 145.54 145.56 145.58 145.60 145.62 145.64 145.66 145.68 145.70 145.72 145.74 145.76 145.78", ch, " ")
    split("60 120 120 70 90 3000 110 90 150 80 100 80 60 80 100 900", tall, " ")
    for (i = 0; i < n; i++) {
      lat = 49.05 + 1.9 * rand(); lon = 5.05 + 1.9 * rand(); x = lon + 180; t = lat + 90
      g = sprintf("%c%c%d%d%c%c", 65 + int(x / 20), 65 + int(t / 10), int((x % 20) / 2), int(t % 10),
                  97 + int((x % 2) * 12), 97 + int((t % 1) * 24))
      h = rand() < 0.1 ? sprintf("{0/%d}", tall[1 + int(rand() * 16)]) : ""
      printf "%s S%d-BBS P [%s]%s\n", ch[1 + int(rand() * 48)], i, g, h
    }
  }' > "$2"
}
make_list 1000 servers1000.pln
make_list 10000 servers10000.pln
echo "145.01 SITE-BBS Hill [JO30ga]{0/60}" > site.pln

# The median wall seconds and the largest resident size of the runs of a command line.
timed() {
  local runs="$1"; shift
  for _ in $(seq "$runs"); do /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true; cat "$work/time"; done |
    sort -n | awk '{ t[NR] = $1; if ($2 > m) m = $2 } END { printf "%.3f s, %.0f MB", t[int((NR + 1) / 2)], m / 1024 }'
}

run() {  # label, then the command line: against the baseline when there is one
  local label="$1"; shift
  local n="${runs:-3}"
  echo "== $label"
  echo "   this build: $(timed "$n" "$check" "$@" $extra)"
  if [ -n "$baseline" ]; then echo "   baseline:   $(timed "$n" "$baseline" "$@")"; fi
}
run "clashes among 1,000 servers" --list servers1000.pln clashes --dem dem.tif
runs=1 run "clashes among 10,000 servers" --list servers10000.pln clashes --dem dem.tif
run "relay over 115 miles" --list site.pln relay 49.2N,5.3E 50.8N,6.1E --dem dem.tif
run "coverage out to 20 miles" --list site.pln coverage 50.02N,6.54E --dem dem.tif --radius 20

terra="$build/terra/x/usr/lib/R/site-library/terra/ex/elev.tif"
if [ -f "$terra" ]; then
  cp -r "$top/data/luxembourg" lux
  cp "$terra" lux/elev.tif
  cd lux
  runs=7 run "the 14 links of the Luxembourg example" links
fi
