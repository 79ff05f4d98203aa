#!/usr/bin/env bash
# The benchmark smoke step: runs each benchmark that bench/smoke.txt lists,
# briefly, so that they keep working and print their figures. Fails when a
# program is missing, a filter matches nothing or a benchmark reports an error.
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
[ "$status" = 0 ] || echo "benchmark smoke step: FAILED" >&2
exit "$status"
