#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A packager's build: configured with nothing but the build type, as a packaging
# recipe or a first try does, the tree builds whatever the compiler warns about, as
# warnings are errors only where the project's own scripts ask for it:
#   release_build.sh SOURCE_DIR TREE
# The tree is kept between runs, so only what changed is built again; it is
# configured afresh each time, from its defaults. The planner is what it builds: its
# sources are those where GCC 12's -O3 warned inside the standard library, and it
# links most layers of the program.
set -euo pipefail
source_dir=$1 tree=$2
rm -f "$tree/CMakeCache.txt"
cmake -S "$source_dir" -B "$tree" -DCMAKE_BUILD_TYPE=Release >"$tree.configure.log" 2>&1 ||
  { cat "$tree.configure.log" >&2; echo "FAIL: the configure with the defaults" >&2; exit 1; }
grep -q '^PACKETPLAN_WERROR:BOOL=OFF$' "$tree/CMakeCache.txt" ||
  { echo "FAIL: warnings are errors by default: $(grep PACKETPLAN_WERROR "$tree/CMakeCache.txt")" >&2; exit 1; }
cmake --build "$tree" --target packetplan-check --parallel 4 >"$tree.build.log" 2>&1 ||
  { tail -30 "$tree.build.log" >&2; echo "FAIL: the build with the defaults" >&2; exit 1; }
"$tree/tools/check/packetplan-check" --version >/dev/null ||
  { echo "FAIL: the planner of the Release tree does not run" >&2; exit 1; }
echo "the Release tree with the defaults builds; warnings: $(grep -c 'warning:' "$tree.build.log" || true)"
