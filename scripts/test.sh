#!/usr/bin/env bash
# Sets up, builds and runs every test. Window tests run in a virtual display,
# sound goes to SDL's and OpenAL's null devices.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# A short fuzzing pass of the file readers (CIV_SKIP_FUZZ=1 skips it).
[ "${CIV_SKIP_FUZZ:-0}" = 1 ] || bash scripts/fuzz.sh
# NO_AT_BRIDGE: the web views' toolkit starts no accessibility bus for the tests.
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1
source scripts/huge-pages.sh
root=$(pwd)
cd "${BUILD_DIR:-build}"
# -noreset: the server must not reset when its last client leaves, or a test
# connecting during the reset loses its connection (SIGPIPE) under parallel runs.
# One test more than there are cores: the games played at the window's pace
# wait for their frames and leave part of a core idle.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure -j"$(($(nproc) + 1))" --timeout 300 "$@"
# The benchmark smoke step (CIV_SKIP_BENCH=1 skips it).
cd "$root"
[ "${CIV_SKIP_BENCH:-0}" = 1 ] || xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash scripts/bench-smoke.sh
