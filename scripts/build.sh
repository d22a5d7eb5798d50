#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build needs, then configures and builds packetplan in build/, or
# with "sanitize" the headless program and the unit, golden and DEM tests under ASan and
# UBSan in build-asan/; in both, warnings are errors.
#   scripts/build.sh [sanitize]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build" options=(-DPACKETPLAN_WERROR=ON)
if [ "${1:-}" = sanitize ]; then
  build="$top/build-asan" options=(-DPACKETPLAN_WERROR=ON -DPACKETPLAN_SANITIZE=ON)
elif [ $# -gt 0 ]; then
  echo "usage: scripts/build.sh [sanitize]" >&2
  exit 2
fi
"$top/scripts/deps.sh" build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev \
  console-data libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libnetcdf-dev libgdal-dev libjs-leaflet libzip-dev
# configured when new, or when made before warnings were errors only on request
if ! grep -qs '^PACKETPLAN_WERROR:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
