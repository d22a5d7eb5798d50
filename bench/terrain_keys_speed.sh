#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the program's terrain colours (t) as a whole run of packetplan-headless, start
# to exit, on the Luxembourg example's map with a list of 300 BBSes (about 600 links,
# 1 to 25 miles) over a synthetic 3" DEM of two 1-degree tiles (2.9 million cells):
#   plain   the BBS LANs drawn, no t: the program as it starts without a DEM;
#   first   the same, then t: GDAL loaded, the DEM opened and every link judged;
#   kept    the same, then 10 redraws (Space) with the verdicts kept.
# first - plain is what the first t costs; (kept - first) / 10 a redraw with the
# colours. With a second packetplan-headless given (an earlier build), plain is timed
# for it too. The median of 7 runs each, by the shell's clock in microseconds (not
# timed_runs.sh's GNU time, whose 10 ms steps would not show a redraw). A benchmark to
# run by hand, not a test:
#   bench/terrain_keys_speed.sh [BUILD_DIR [BASELINE_HEADLESS]]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
headless="$(cd "${1:-$top/build}" && pwd)/packetplan-headless"
baseline="${2:+$(cd "$(dirname "$2")" && pwd)/$(basename "$2")}"
work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cp "$top/data/luxembourg/luxembourg.map" "$top/data/luxembourg/maplist.usa" "$work/"
cd "$work"

# Hills of 150 to 650 m over 49-50 N, 5-7 E, as two GeoTIFF tiles of 1200 x 1200 cells.
mkdir dem
for lon in 5 6; do
  awk -v lon="$lon" 'BEGIN {
    n = 1200; printf "ncols %d\nnrows %d\nxllcorner %d\nyllcorner 49\ncellsize %.12f\n", n, n, lon, 1 / n
    for (r = 0; r < n; r++) {
      row = ""
      for (c = 0; c < n; c++) {
        e = lon * n + c; s = r
        row = row int(400 + 180 * sin(e / 97) * sin(s / 61) + 70 * cos((e + s) / 17)) " "
      }
      print row
    }
  }' > "dem/h$lon.asc"
  gdal_translate -q -a_srs EPSG:4326 -ot Int16 -co TILED=YES -co COMPRESS=DEFLATE "dem/h$lon.asc" "dem/h$lon.tif"
  rm "dem/h$lon.asc"
done

# 300 BBSes over 49.45-49.95 N, 5.55-6.75 E: link A<i> to the next, B<i> to the third after.
awk 'BEGIN { srand(11)
  for (i = 0; i < 300; i++) {
    lat = 49.45 + 0.5 * rand(); lon = 5.55 + 1.2 * rand(); x = lon + 180; y = lat + 90
    grid = sprintf("%c%c%d%d%c%c", 65 + int(x / 20), 65 + int(y / 10), int((x % 20) / 2), int(y % 10),
                   97 + int((x % 2) * 12), 97 + int((y % 1) * 24))
    links = (i < 299 ? "A" i : "") (i > 0 ? ",A" (i - 1) : "") (i < 297 ? ",B" i : "") (i >= 3 ? ",B" (i - 3) : "")
    sub(/^,/, "", links)
    printf "145.0%d BBS%d P [%s]~%s~\n", i % 10, i, grid, links
  }
}' > luxembourg.lst
printf 'JN39bo {0/50} luxembourg.map\ndem=dem\n' > plan.ini

lans='key Space\nkey Return\nkey b\nkey L\n'
printf "$lans"'key Escape\n' > plain.keys
printf "$lans"'key t\nkey Escape\n' > first.keys
printf "$lans"'key t\n'"$(printf 'key Space\\n%.0s' $(seq 10))"'key Escape\n' > kept.keys

median_ms() {  # the program, the key script: the median wall time of 7 runs, in ms
  local times=()
  "$1" --time 2026-01-01T12:00:00 --keys "$2" --snaps snaps >/dev/null 2>&1  # warm-up
  for _ in 1 2 3 4 5 6 7; do
    local start end
    start=$(date +%s%N)
    "$1" --time 2026-01-01T12:00:00 --keys "$2" --snaps snaps >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 4p | awk '{ printf "%.1f", $1 / 1000 }'
}

plain=$(median_ms "$headless" plain.keys)
first=$(median_ms "$headless" first.keys)
kept=$(median_ms "$headless" kept.keys)
echo "plain (no t): $plain ms"
echo "first t:      $first ms (the first t: $(awk -v a="$first" -v b="$plain" 'BEGIN { printf "%.1f", a - b }') ms)"
echo "10 redraws:   $kept ms (a redraw with the colours kept: $(awk -v a="$kept" -v b="$first" 'BEGIN { printf "%.1f", (a - b) / 10 }') ms)"
grep -o 'Links over terrain: [^.]*' snaps/end.txt 2>/dev/null || true
if [ -n "$baseline" ]; then echo "plain, the earlier build: $(median_ms "$baseline" plain.keys) ms"; fi
