#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a packager and a user get it:
#   package.sh BUILD_DIR
# CPack builds it; lintian finds no error in it; unpacked into a scratch root, its
# programs run on its own sample data (so an install step missing from the package
# fails here), and its menu entry, AppStream metainfo and man pages pass their
# validators.
set -uo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; exit 1; }
deb=$(ls "$scratch"/out/packetplan_*_*.deb)
echo "built $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q "console-data" <<<"$depends" || fail "Depends lacks console-data"
grep -q "libsdl2" <<<"$depends" || fail "Depends lacks the SDL library the program links"
grep -q "libgdal" <<<"$depends" || fail "Depends lacks GDAL, which packetplan-check loads"
grep -q "libjs-leaflet" <<<"$depends" || fail "Depends lacks libjs-leaflet, which packetplan-check's web page carries"
# Read once: grep -q leaving a pipe early would fail the pipeline under pipefail.
description=$(dpkg-deb -f "$deb" Description)
for program in packetplan-check packetplan-mkmap packetplan-headless; do
  grep -q "$program" <<<"$description" || fail "the Description does not name $program"
done
lintian --fail-on error --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
  fail "lintian: $(grep '^E:' "$scratch/lintian.log")"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
for path in bin/packetplan bin/packetplan-headless bin/packetplan-mkmap bin/packetplan-check \
  share/packetplan/sample.ini share/packetplan/neweng.map share/packetplan/twometer.pln \
  share/man/man1/packetplan.1.gz share/man/man1/packetplan-headless.1.gz share/man/man1/packetplan-mkmap.1.gz \
  share/applications/io.github.packetplan.packetplan.desktop \
  share/metainfo/io.github.packetplan.packetplan.metainfo.xml \
  share/icons/hicolor/scalable/apps/packetplan.svg share/icons/hicolor/128x128/apps/packetplan.png \
  share/doc/packetplan/README.md share/doc/packetplan/NOTICE share/doc/packetplan/LICENSE \
  share/doc/packetplan/copyright; do
  [ -e "$usr/$path" ] || fail "the package lacks /usr/$path"
done

# The unpacked headless program, started from elsewhere, fills its working
# directory from the unpacked sample data and shows the first map.
mkdir "$scratch/snaps" "$scratch/elsewhere"
cd "$scratch/elsewhere"
printf 'key Return\nkey F1\nsnap map\nkey Escape\n' |
  HOME="$scratch/home" "$usr/bin/packetplan-headless" --workdir --keys - --snaps "$scratch/snaps" >/dev/null 2>"$scratch/err"
status=$?
[ $status -eq 0 ] || fail "the unpacked packetplan-headless: status $status: $(cat "$scratch/err")"
cmp -s "$usr/share/packetplan/neweng.map" "$scratch/home/packetplan/neweng.map" ||
  fail "the working directory is not filled from the unpacked sample data"
grep -q "Map is neweng.map" "$scratch/snaps/map.txt" 2>/dev/null || fail "the unpacked program does not show the first map"
"$usr/bin/packetplan-mkmap" --help >"$scratch/log" 2>&1 || fail "the unpacked packetplan-mkmap --help: $(cat "$scratch/log")"
# The unpacked planner writes the network's page with its own script inside.
(cd "$scratch/home/packetplan" && "$usr/bin/packetplan-check" export --format html --output network.html) \
  >"$scratch/log" 2>&1 || fail "the unpacked packetplan-check export --format html: $(cat "$scratch/log")"
grep -q 'id="network-data"' "$scratch/home/packetplan/network.html" 2>/dev/null &&
  grep -q "window.L = exports" "$scratch/home/packetplan/network.html" ||
  fail "the unpacked packetplan-check's page lacks its data or Leaflet"

desktop-file-validate "$usr/share/applications/io.github.packetplan.packetplan.desktop" >"$scratch/log" 2>&1
[ $? -eq 0 ] && [ ! -s "$scratch/log" ] || fail "desktop-file-validate: $(cat "$scratch/log")"
grep -q "^Exec=packetplan --workdir$" "$usr/share/applications/io.github.packetplan.packetplan.desktop" ||
  fail "the menu entry does not start packetplan in its working directory"
appstreamcli validate --no-net "$usr/share/metainfo/io.github.packetplan.packetplan.metainfo.xml" >"$scratch/log" 2>&1 ||
  fail "appstreamcli: $(cat "$scratch/log")"
grep -E -q "^[EW]: " "$scratch/log" && fail "appstreamcli: $(grep -E '^[EW]: ' "$scratch/log")"
for page in "$usr"/share/man/man1/*.1.gz; do
  mandoc -T lint "$page" >"$scratch/log" 2>&1 || fail "mandoc -T lint $(basename "$page"): $(cat "$scratch/log")"
  [ -s "$scratch/log" ] && fail "mandoc -T lint $(basename "$page"): $(cat "$scratch/log")"
done

[ $failures -eq 0 ] && echo "the package installs, runs and validates"
exit $((failures > 0))
