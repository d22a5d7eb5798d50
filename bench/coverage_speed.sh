#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times packetplan-check coverage with GNU time (bench/timed_runs.sh), start to exit with its largest
# resident size, on a synthetic 3" DEM of twenty 1-degree tiles (48-52 N, 4-9 E, a
# directory of GeoTIFFs, 28.8 million cells): one site at 30 km, 60 km and 100 miles,
# the 30 km one also pinned to one core, and a channel of 20 servers at 30 km each.
# With a second packetplan-check (an earlier build) given, against it, run for run in
# one sitting. A benchmark to run by hand, not a test:
#   bench/coverage_speed.sh [BUILD_DIR [BASELINE_CHECK]]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
. "$top/bench/timed_runs.sh"
check="$(cd "${1:-$top/build}" && pwd)/tools/check/packetplan-check"
baseline="${2:+$(cd "$(dirname "$2")" && pwd)/$(basename "$2")}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Hills and valleys of 100 to 900 m, 1200 x 1200 cells of 3" a tile.
mkdir dem
for lat in 48 49 50 51; do
  for lon in 4 5 6 7 8; do
    awk -v lat="$lat" -v lon="$lon" 'BEGIN {
      n = 1200; printf "ncols %d\nnrows %d\nxllcorner %d\nyllcorner %d\ncellsize %.12f\nNODATA_value -32768\n", n, n, lon, lat, 1 / n
      for (r = 0; r < n; r++) {
        y = (lat + 1 - (r + 0.5) / n) * 1200; line = ""
        for (c = 0; c < n; c++) {
          x = (lon + (c + 0.5) / n) * 1200
          h = 450 + 250 * sin(x / 310) * cos(y / 270) + 150 * sin(x / 70) * cos(y / 110) + 60 * sin(x / 23 + y / 31)
          line = line sprintf("%d ", h)
        }
        print line
      }
    }' > "dem/t$lat$lon.asc"
    gdal_translate -q -a_srs EPSG:4326 -ot Int16 -co TILED=YES -co COMPRESS=DEFLATE "dem/t$lat$lon.asc" "dem/t$lat$lon.tif"
    rm "dem/t$lat$lon.asc"
  done
done

# One site at 50.02 N 6.54 E (the grid square JO30ga), 60 ft.
echo "145.01 SITE-BBS Hill [JO30ga]{0/60}" > site.pln
# 20 servers on 145.01 over 49.5-50.5 N, 5.5-7.5 E, west positive: grid squares.
awk 'BEGIN { srand(7)
  for (i = 0; i < 20; i++) {
    lat = 49.5 + rand(); lon = 5.5 + 2 * rand(); x = lon + 180; y = lat + 90
    printf "145.01 C%d-BBS P [%c%c%d%d%c%c]{0/60}\n", i + 1, 65 + int(x / 20), 65 + int(y / 10), int((x % 20) / 2),
           int(y % 10), 97 + int((x % 2) * 12), 97 + int((y % 1) * 24)
  }
}' > channel.pln

run() {  # label, then the command line: against the baseline when there is one
  local label="$1"; shift
  echo "== $label"
  echo "   this build: $(timed 5 "$check" "$@")"
  if [ -n "$baseline" ]; then echo "   baseline:   $(timed 5 "$baseline" "$@")"; fi
}
run "30 km (18.64 miles) around one site" --list site.pln coverage SITE-BBS --dem dem --radius 18.64
echo "== the same, pinned to one core"
echo "   this build: $(pinned 3 "$check" --list site.pln coverage SITE-BBS --dem dem --radius 18.64)"
run "60 km (37.28 miles) around one site" --list site.pln coverage SITE-BBS --dem dem --radius 37.28
run "100 miles around one site" --list site.pln coverage SITE-BBS --dem dem --radius 100
run "a channel of 20 servers at 30 km each" --list channel.pln coverage --channel 145.01 --dem dem --radius 18.64
