#!/usr/bin/env bash
# The benchmark smoke step: runs each benchmark that bench/smoke.txt lists,
# briefly, so that they keep working and print their figures. Fails when a
# program is missing, a filter matches nothing or a benchmark reports an error,
# or when a benchmark of bench/alone.txt gives other figures after another
# one of its program than alone.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
source scripts/huge-pages.sh
status=0
while read -r program filter; do
  case "$program" in '' | '#'*) continue ;; esac
  echo "== $program $filter"
  if ! out=$("$BUILD_DIR/bench/$program" --benchmark_filter="$filter" --benchmark_min_time=0.01 2>&1); then
    status=1
  fi
  echo "$out"
  if grep -q -e "ERROR OCCURRED" -e "Failed to match any benchmarks" <<<"$out"; then status=1; fi
done < bench/smoke.txt
# The named counters of a benchmark's line ("name=value ...").
counters() {
  local line=$1 counter
  shift
  for counter in "$@"; do
    grep -o -E "(^| )$counter=[^ ]+" <<<"$line" | tr -d ' '
  done
}
while read -r program first second names; do
  case "$program" in '' | '#'*) continue ;; esac
  echo "== $program $second alone and after $first"
  # The second's result line starts with its name: the filter without its anchors.
  name=${second#^}
  name=${name%\$}
  alone=$("$BUILD_DIR/bench/$program" --benchmark_filter="$second" --benchmark_min_time=0.01 2>&1 | grep -E "^$name")
  after=$("$BUILD_DIR/bench/$program" --benchmark_filter="$first|$second" --benchmark_min_time=0.01 2>&1 |
    grep -E "^$name")
  read -r -a wanted <<<"$names"
  if [ -z "$alone" ] || [ "$(counters "$alone" "${wanted[@]}")" != "$(counters "$after" "${wanted[@]}")" ]; then
    echo "alone:  $alone"
    echo "after:  $after"
    echo "$second gives other figures after $first" >&2
    status=1
  else
    counters "$alone" "${wanted[@]}" | tr '\n' ' '
    echo
  fi
done < bench/alone.txt
[ "$status" = 0 ] || echo "benchmark smoke step: FAILED" >&2
exit "$status"
