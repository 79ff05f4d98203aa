#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# short while over its kept inputs (FUZZ_SECONDS each, default 10). New inputs
# go to a scratch folder, never into the repository. Run longer by hand with
# FUZZ_SECONDS=600.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-10}
if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCIV_BUILD_FUZZERS=ON -DCIV_BUILD_BENCHMARKS=OFF >/dev/null
fi
targets=(fuzz_config_yaml:yaml fuzz_config_xml:xml fuzz_config_binary:binary fuzz_events_file:events
  fuzz_game_event:game_event fuzz_session_config:session_config)
# Settings, bracket expressions, archives, card data and audio files
targets+=(fuzz_icf:icf fuzz_brackets:brackets fuzz_unzip:unzip fuzz_cards:cards fuzz_audio:audio)
# Skeleton files
targets+=(fuzz_skeleton:skeleton)
cmake --build "$FUZZ_DIR" -j"$(nproc)" --target "${targets[@]%%:*}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for t in "${targets[@]}"; do
  name=${t%%:*} corpus=${t##*:}
  mkdir -p "$scratch/$corpus"
  echo "fuzzing $name for ${SECONDS_EACH}s"
  (cd "$scratch" && "$OLDPWD/$FUZZ_DIR/tests/fuzz/$name" -max_total_time="$SECONDS_EACH" \
      -print_final_stats=0 "$scratch/$corpus" "$OLDPWD/tests/fuzz/corpus/$corpus" 2>&1 | tail -n 2)
done
