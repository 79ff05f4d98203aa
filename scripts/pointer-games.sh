#!/usr/bin/env bash
# Whole seeded games played by the pointer-driven test player on the real
# table (2, 3 and 4 seats, one or two people, computer players on the other
# seats), each to its final score and then continued from its save to the
# same end; prints each game, then the dialog kinds and menu command words
# no game showed. Not part of scripts/test.sh: minutes, not seconds.
#   scripts/pointer-games.sh [games [first]]   (default 20 from 0; needs a built build/)
# The whole output goes to build/pointer-games.log, or with a first game k
# other than 0 to build/pointer-games-k.log (slices may run side by side).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
export CIV_POINTER_GAMES="${1:-20}" CIV_POINTER_GAMES_FROM="${2:-0}"
log=pointer-games.log
[ "$CIV_POINTER_GAMES_FROM" = 0 ] || log="pointer-games-$CIV_POINTER_GAMES_FROM.log"
cd "${BUILD_DIR:-build}"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ./tests/game_tests --gtest_filter='PointerGamesTest.SeededWholeGames' 2>&1 | tee "$log" |
  grep --line-buffered -E '^(game seed|dialog kinds|menu command|menu text|\[ *(OK|FAILED|RUN) *\]|.*Failure|  [a-z]+: |Expected|  Actual|Which is|nothing happened|not done|scenes:|control buttons)'
