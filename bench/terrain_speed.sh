#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times packetplan-check's terrain answers with GNU time (bench/timed_runs.sh), start to exit with their
# largest resident size, on a synthetic 3" DEM of four 1-degree tiles (a directory of
# GeoTIFFs, 5.8 million cells): every named link of a 60-link list, all 1,225 pairs of
# 50 servers on one channel (clashes), one profile with its picture, relay over a
# 45-mile path; and one profile in a directory of 1,000 small tiles, most of the time
# their indexing. Each on all cores, then pinned to one core (the same work without
# the threads); with a second packetplan-check (an earlier build) given, against it,
# run for run in one sitting. A benchmark to run by hand, not a test:
#   bench/terrain_speed.sh [BUILD_DIR [BASELINE_CHECK]]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
. "$top/bench/timed_runs.sh"
check="$(cd "${1:-$top/build}" && pwd)/tools/check/packetplan-check"
baseline="${2:+$(cd "$(dirname "$2")" && pwd)/$(basename "$2")}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Rolling hills of 100 to 700 m, different in every tile, 1200 x 1200 cells of 3".
mkdir dem
for tile in "49 5" "49 6" "50 5" "50 6"; do
  set -- $tile
  awk -v lat="$1" -v lon="$2" 'BEGIN {
    n = 1200; printf "ncols %d\nnrows %d\nxllcorner %d\nyllcorner %d\ncellsize %.12f\nNODATA_value -32768\n", n, n, lon, lat, 1 / n
    for (r = 0; r < n; r++) {
      y = (lat + 1 - (r + 0.5) / n) * 1200; line = ""
      for (c = 0; c < n; c++) {
        x = (lon + (c + 0.5) / n) * 1200
        h = 400 + 150 * sin(x / 70) * cos(y / 110) + 80 * sin(x / 23 + y / 31) + 40 * cos(x / 9 - y / 13)
        line = line sprintf("%d ", h)
      }
      print line
    }
  }' > "dem/t$1$2.asc"
  gdal_translate -q -a_srs EPSG:4326 -ot Int16 -co TILED=YES -co COMPRESS=DEFLATE "dem/t$1$2.asc" "dem/t$1$2.tif"
  rm "dem/t$1$2.asc"
done

# Grid squares over the tiles (49.1-50.9 N, 5.1-6.9 E); west positive as the lists
# write positions.
grid() {  # lat lon_east: the six characters
  awk -v lat="$1" -v lon="$2" 'BEGIN { x = lon + 180; y = lat + 90
    printf "%c%c%d%d%c%c", 65 + int(x / 20), 65 + int(y / 10), int((x % 20) / 2), int(y % 10), 97 + int((x % 2) * 12), 97 + int((y % 1) * 24) }'
}
# 40 servers; links L (each to the next) and M (each of the first 21 to the third
# after it): 60 named links, 2 to 20 miles.
awk 'BEGIN { srand(3)
  for (i = 0; i < 40; i++) { lat[i] = 49.3 + 1.4 * rand(); lon[i] = 5.3 + 1.4 * rand() }
  for (i = 0; i < 40; i++) {
    links = ""
    if (i < 39) links = links "L" i
    if (i > 0) links = links (links == "" ? "" : ",") "L" (i - 1)
    if (i < 21) links = links ",M" i
    if (i >= 3 && i < 24) links = links ",M" (i - 3)
    printf "%s %s\n", lat[i], lon[i] > "positions"
    names[i] = links
  }
  for (i = 0; i < 40; i++) print names[i] > "names"
}'
paste -d' ' positions names | while read -r lat lon links; do
  echo "145.0$((RANDOM % 10)) S$((n = ${n:-0} + 1))-BBS P [$(grid "$lat" "$lon")]~$links~"
done > links.pln
# 50 servers on one channel: every pair is a clash to judge.
awk 'BEGIN { srand(5); for (i = 0; i < 50; i++) printf "%s %s\n", 49.2 + 1.6 * rand(), 5.2 + 1.6 * rand() }' |
  while read -r lat lon; do echo "145.01 C$((m = ${m:-0} + 1))-BBS P [$(grid "$lat" "$lon")]"; done > pairs.pln
echo "$(grep -o '~[^~]*~' links.pln | tr ',~' '\n\n' | grep -c .) link entries in links.pln"

run() {  # label, then the command line: all cores (against the baseline), then one
  local label="$1"; shift
  echo "== $label"
  echo "   this build: $(timed 7 "$check" "$@")"
  if [ -n "$baseline" ]; then echo "   baseline:   $(timed 7 "$baseline" "$@")"; fi
  echo "   pinned to one core: $(pinned 3 "$check" "$@")"
}
run "60 named links" --list links.pln links --dem dem
run "1,225 pairs of 50 servers (clashes)" --list pairs.pln clashes --dem dem
run "profile with its PNG (30 miles)" --list pairs.pln profile 49.5N,5.3E 49.9N,5.8E --dem dem --png p.png
run "relay over 45 miles" --list pairs.pln relay 49.5N,5.3E 50.0N,5.95E --dem dem

# 1,000 tiles of one degree (120 x 120 cells each), 0-40 E, 0-25 N.
mkdir many
gdal_translate -q -outsize 120 120 dem/t495.tif many/base.tif
seq 0 999 | xargs -P 8 -I{} sh -c 'i={}; lat=$((i / 40)); lon=$((i % 40));
  gdal_translate -q -a_ullr $lon $((lat + 1)) $((lon + 1)) $lat many/base.tif many/t$i.tif'
rm many/base.tif
run "profile in a directory of 1,000 tiles" --list pairs.pln profile 10.5N,20.2E 10.6N,20.7E --dem many
