#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The network page in a real browser: Debian's chromium, headless, loads from a file
# the pages of the sample data, of data/nederland and of the hand-made record of
# tools/check/tests/page_fixture.h (across the date line, with a coverage overlay),
# on a desktop's window and on a phone's. For each: the page's script draws all and
# says so in the body's data-drawn, the console holds no message, and the screenshot
# shows a server's and a link's colour where the page says they stand (and the
# overlay's where it lies). A page whose script fails must be seen to fail.
#   network_page.sh CHECK FIXTURE DATA_DIR OUT_DIR   (the screenshots go to OUT_DIR)
set -uo pipefail
check=$1 fixture=$2 data=$3 out=$4
command -v chromium >/dev/null || { echo "FAIL: chromium is not installed (scripts/deps.sh chromium)" >&2; exit 1; }
command -v convert >/dev/null || { echo "FAIL: ImageMagick is not installed (scripts/deps.sh imagemagick)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
  --disable-component-update --disable-sync)
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
# browser WIDTH HEIGHT PAGE ARGS...: one run on a profile of its own
browser() {
  local width=$1 height=$2 page=$3 profile status
  shift 3
  profile=$(mktemp -d "$scratch/profile.XXXXXX")
  timeout 90 chromium "${flags[@]}" --user-data-dir="$profile" --window-size="$width,$height" "$@" "file://$page"
  status=$?
  rm -rf "$profile"
  return $status
}

# A screenshot is taken of the whole window, but the page is laid out first in the
# window less the browser's frame, and --dump-dom keeps that frame; the page fits
# itself again to the larger view. So the page is read in a window taller by the frame,
# which this measures, to see the view the screenshot shows.
printf '<!DOCTYPE html><body><script>document.body.setAttribute("data-height", innerHeight)</script></body>\n' \
  >"$scratch/height.html"
inner=$(browser 1200 900 "$scratch/height.html" --dump-dom 2>/dev/null | sed -n 's/.*data-height="\([0-9]*\)".*/\1/p')
[ -n "$inner" ] || { echo "FAIL: chromium reads no page: $(browser 1200 900 "$scratch/height.html" --dump-dom 2>&1 | tail -3)" >&2; exit 1; }
frame=$((900 - inner))

# attribute NAME: the body's data-NAME as the last page read left it
attribute() { sed -n "s/.*<body[^>]* data-$1=\"\([^\"]*\)\".*/\1/p" <<<"$body"; }

# near_colour SHOT X Y #RRGGBB: a pixel of the 5 x 5 around (X, Y) within 20 a channel of the colour
near_colour() {
  local shot=$1 x=$2 y=$3 want=${4#\#}
  convert "$shot" -crop "5x5+$((x - 2))+$((y - 2))" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' |
    while read -r got; do
      local d=0 i
      for i in 0 2 4; do
        local a=$((16#${got:i:2})) b=$((16#${want:i:2}))
        d=$((d > (a - b) * (a - b) ? d : (a - b) * (a - b)))
      done
      [ $d -le 400 ] && echo near && break
    done | grep -q near
}

# look NAME PAGE WIDTH HEIGHT: the page read (body) and its screenshot checked
look() {
  local name=$1 page=$2 width=$3 height=$4
  local shot="$out/$name.png"
  body=$(browser "$width" $((height + frame)) "$page" --dump-dom 2>"$scratch/$name.dom.log" | grep -o '<body[^>]*>')
  [ "$(attribute size)" = "${width}x$height" ] || fail "$name: the page was read at $(attribute size), not ${width}x$height"
  [ -n "$(attribute drawn)" ] || fail "$name: the page's script did not finish drawing: $(grep CONSOLE "$scratch/$name.dom.log")"
  rm -f "$shot"
  browser "$width" "$height" "$page" --enable-logging=stderr --v=0 --screenshot="$shot" >/dev/null 2>"$scratch/$name.log"
  if grep -q CONSOLE "$scratch/$name.log"; then
    fail "$name: the console says: $(grep CONSOLE "$scratch/$name.log" | cut -c1-300)"
  fi
  [ "$(identify -format %wx%h "$shot" 2>/dev/null)" = "${width}x$height" ] || { fail "$name: no ${width}x$height screenshot"; return; }
  local what x y colour
  for what in server link; do
    IFS=, read -r x y colour <<<"$(attribute $what-at)"
    if [ -z "$colour" ]; then
      fail "$name: the page names no $what clear of its boxes"
    elif ! near_colour "$shot" "$x" "$y" "$colour"; then
      fail "$name: no $what's colour $colour at $x,$y of the screenshot"
    fi
  done
}

# The sample data and data/nederland, written by the planner as a user writes them.
mkdir -p "$scratch/sample" "$scratch/nederland"
cp -r "$data"/. "$scratch/sample/"
cp "$data/sample.ini" "$scratch/sample/plan.ini"
cp -r "$data/nederland"/. "$scratch/nederland/"
for region in sample nederland; do
  (cd "$scratch/$region" && "$check" export --format html --output network.html) ||
    { fail "$region: export --format html"; continue; }
  csv=$(cd "$scratch/$region" && "$check" export --format csv)
  servers=$(grep -c ',server,' <<<"$csv") links=$(grep -c ',link,' <<<"$csv")
  [ "$servers" -gt 0 ] && [ "$links" -gt 0 ] || fail "$region: the export has $servers servers and $links links"
  look "$region" "$scratch/$region/network.html" 1200 900
  drawn=$(attribute drawn)
  [[ $drawn == "servers=$servers links=$links lines="* ]] || fail "$region: drawn $drawn, expected $servers servers and $links links"
  [[ $drawn =~ lines=[1-9] && $drawn =~ labels=[1-9] ]] || fail "$region: no map lines or no names: $drawn"
  [ "$(attribute legend)" = open ] || fail "$region: the legend is not open on a desktop"
done

# The sample network with a coverage laid over it: the planner's own GeoTIFF of a
# site near Boston over a flat DEM, in Web Mercator, read back by export --coverage;
# over that DEM the links in the colours of their verdicts.
(cd "$scratch/sample" &&
  gdal_create -q -of GTiff -outsize 240 200 -bands 1 -ot Float32 -burn 30 -a_srs EPSG:4326 -a_ullr -71.6 42.75 -70.6 41.95 flat.tif &&
  "$check" coverage 42.36,71.06 --dem flat.tif --radius 12 --geotiff boston.tif --geotiff-crs EPSG:3857 >/dev/null 2>&1 &&
  "$check" export --format html --dem flat.tif --coverage boston.tif --output covered.html) ||
  fail "covered: coverage and export --coverage"
look covered "$scratch/sample/covered.html" 1200 900
[[ $(attribute drawn) == "servers="*" coverage=1" ]] || fail "covered: drawn $(attribute drawn)"
grep -q '"links":{"keys":\[{"word":"works"' "$scratch/sample/covered.html" || fail "covered: the links are not by their verdicts"
IFS=, read -r x0 y0 x1 y1 <<<"$(attribute coverage-box)"
if [ -z "$y1" ]; then
  fail "covered: the page names no coverage box"
else
  # in sight over flat ground, 20 dB or more: #55ff55 at 69 % and the layer's 60 % over #0b1020
  found=0
  for at in "$(((3 * x0 + x1) / 4)) $(((y0 + y1) / 2))" "$(((x0 + 3 * x1) / 4)) $(((y0 + y1) / 2))" \
    "$(((x0 + x1) / 2)) $(((3 * y0 + y1) / 4))" "$(((x0 + x1) / 2)) $(((y0 + 3 * y1) / 4))"; do
    near_colour "$out/covered.png" $at '#2a7336' && found=1
  done
  [ $found -eq 1 ] || fail "covered: no overlay's colour within its box $x0,$y0,$x1,$y1"
  near_colour "$out/covered.png" $((x0 + 2)) $((y0 + 2)) '#2a7336' && fail "covered: the overlay's corner, outside the disc, is not clear"
fi

# On a phone (as narrow as chromium makes a window): the legend folded away, the
# servers and links still there.
look phone "$scratch/sample/network.html" 500 900
[ "$(attribute legend)" = collapsed ] || fail "phone: the legend is not folded on a phone"

# The hand-made record: drawn in one piece across the date line, the overlay on it,
# the names that would end a script shown as text.
"$fixture" "$scratch/pacific.html" || fail "the fixture's page"
look pacific "$scratch/pacific.html" 1200 900
[[ $(attribute drawn) == "servers=5 links=4 lines=1 labels="*" coverage=1" ]] || fail "pacific: drawn $(attribute drawn)"
IFS=, read -r south west north east <<<"$(attribute view)"
awk -v w="$west" -v e="$east" 'BEGIN { exit !(e - w > 5 && e - w < 40) }' ||
  fail "pacific: the view spans $west to $east: not drawn in one piece across the date line"
IFS=, read -r x0 y0 x1 y1 <<<"$(attribute coverage-box)"
if [ -z "$y1" ]; then
  fail "pacific: the page names no coverage box"
else
  middle=$(((y0 + y1) / 2)) quarter=$(((x1 - x0) / 4))
  # the overlay at 60 % over the ground #0b1020: #22c55e becomes #18803f
  near_colour "$out/pacific.png" $((x0 + quarter)) $middle '#18803f' || fail "pacific: no overlay west of the date line"
  near_colour "$out/pacific.png" $((x1 - quarter)) $middle '#0b1020' || fail "pacific: the overlay's transparent half is not clear"
fi
title=$(browser 1200 $((900 + frame)) "$scratch/pacific.html" --dump-dom 2>/dev/null | grep -o '<title>[^<]*</title>')
[ "$title" = "<title>Réseau du Pacifique &lt;/script&gt;&lt;b&gt;bold&lt;/b&gt;</title>" ] ||
  fail "pacific: the title reads $title"

# A page whose script fails is seen to fail: the checks above can fail.
sed 's/var map = L.map(/var map = L.nomap(/' "$scratch/sample/network.html" >"$scratch/broken.html"
body=$(browser 1200 $((900 + frame)) "$scratch/broken.html" --dump-dom 2>/dev/null | grep -o '<body[^>]*>')
browser 1200 900 "$scratch/broken.html" --enable-logging=stderr --v=0 --screenshot="$scratch/broken.png" >/dev/null 2>"$scratch/broken.log"
[ -z "$(attribute drawn)" ] || fail "a broken page says it drew all"
grep -q 'CONSOLE.*Uncaught TypeError' "$scratch/broken.log" || fail "a broken page's error is not seen on the console"

[ $failures -eq 0 ] && echo "the pages open from files and draw the servers, links, map and overlay ($out)"
exit $((failures > 0))
