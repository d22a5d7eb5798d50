# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: whole processes timed start to exit by GNU time.
#   timed RUNS COMMAND...   prints the median wall seconds and the largest resident size
#   pinned RUNS COMMAND...  the same on one core (taskset), for the single-thread cost
timed() {
  local runs="$1"; shift
  local out; out="$(mktemp)"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$out" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$out"  # GNU time puts a line about a non-zero exit status first
  done | sort -n | awk '{ t[NR] = $1; if ($2 > m) m = $2 }
    END { printf "%.3f s (min %.3f, max %.3f), %.0f MB\n", t[int((NR + 1) / 2)], t[1], t[NR], m / 1024 }'
  rm -f "$out"
}
pinned() {
  local runs="$1"; shift
  timed "$runs" taskset -c 0 "$@"
}
