#!/usr/bin/env bash
# Sets up, builds and starts the program; the shipped data folder is its working folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BIN="$PWD/${BUILD_DIR:-build}/app/civcards"
# No huge pages here (scripts/huge-pages.sh): on them the heap's freed pages
# come back whole, some 10 MB more over a long game.
cd data
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: run in a virtual one.
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BIN" "$@"
fi
exec "$BIN" "$@"
