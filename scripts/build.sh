#!/usr/bin/env bash
# Installs what the build needs, then configures and builds packetplan in build/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh" build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev \
  console-data libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libnetcdf-dev libgdal-dev
if [ ! -f "$top/build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$top/build" --parallel "$(nproc)"
