#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets of tests/fuzz (clang, libFuzzer, ASan and UBSan) in
# build-fuzz/ and runs one of them for SECONDS, or with "all" every one at once,
# each in a process of its own. Further words go to libFuzzer.
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options]    e.g. scripts/fuzz.sh map 3600
#   scripts/fuzz.sh all SECONDS
# New inputs are kept in build-fuzz/corpus/TARGET, inputs that fail in
# build-fuzz/faults/; the committed seeds stay as they are.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
targets=(config server_list map map_list help link_list key_script device_options
         check check_channels check_png mkmap_places mkmap_topojson mkmap_map_list dem)
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS [libFuzzer options]; targets: ${targets[*]}" >&2
  exit 2
fi
which="$1" seconds="$2"
shift 2
if [ "$which" != all ] && [[ " ${targets[*]} " != *" $which "* ]]; then
  echo "scripts/fuzz.sh: no fuzz target $which; targets: ${targets[*]}" >&2
  exit 2
fi
"$top/scripts/deps.sh" clang libclang-rt-14-dev
build="$top/build-fuzz"
# warnings are errors here too, as in the other builds of the scripts
if ! grep -qs '^PACKETPLAN_WERROR:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DPACKETPLAN_FUZZ=ON -DBUILD_TESTING=OFF \
    -DPACKETPLAN_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
mkdir -p "$build/logs" "$build/faults"
if ! cmake --build "$build" --parallel "$(nproc)" >"$build/logs/build.log" 2>&1; then
  tail -30 "$build/logs/build.log" >&2
  echo "scripts/fuzz.sh: the fuzz targets do not build; see $build/logs/build.log" >&2
  exit 1
fi

# Runs one target; its log goes to build-fuzz/logs/TARGET.log.
run_target() {
  local name="$1"
  shift
  mkdir -p "$build/corpus/$name"
  "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -dict="$top/tests/fuzz/$name.dict" -artifact_prefix="$build/faults/$name-" -print_final_stats=1 -close_fd_mask=3 "$@" \
    "$build/corpus/$name" "$top/tests/fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1
}

# One line about a finished run: its executions, or the fault and the input kept.
summary() {
  local name="$1" status="$2" log="$build/logs/$1.log"
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  [ -n "$runs" ] || runs=$( (grep -o '^#[0-9]*' "$log" || true) | tail -1 | tr -d '#')
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: ${runs:-0} executions in $seconds s, no fault"
  else
    echo "fuzz $name: FAULT after ${runs:-?} executions (status $status), see $log:"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -5 | sed 's/^/  /'
  fi
}

if [ "$which" != all ]; then
  status=0
  run_target "$which" "$@" || status=$?
  summary "$which" "$status"
  exit "$status"
fi
pids=()
for name in "${targets[@]}"; do
  run_target "$name" "$@" &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  summary "${targets[$i]}" "$status"
  [ "$status" -eq 0 ] || failed=1
done
exit "$failed"
