#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# short while over its kept inputs (FUZZ_SECONDS each, default 5). New inputs
# go to a scratch folder, never into the repository. Run longer by hand with
# FUZZ_SECONDS=600. An input that takes longer than FUZZ_INPUT_SECONDS
# (default 20) fails the pass.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-5}
# The application's readers link the layer libraries of the main build.
MAIN_DIR=$(pwd)/${BUILD_DIR:-build}
if [ ! -f "$MAIN_DIR/build.ninja" ]; then
  cmake -S . -B "$MAIN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} >/dev/null
fi
# The harnesses read shipped data too: the card data, and the pictures the
# art generator draws (the atlas harness's image).
cmake --build "$MAIN_DIR" -j"$(nproc)" --target civ_platform civ_engine_base civ_engine civ_framework civ_game \
  civ_card_data civ_images
if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCIV_BUILD_FUZZERS=ON -DCIV_BUILD_BENCHMARKS=OFF -DCIV_MAIN_BUILD_DIR="$MAIN_DIR" >/dev/null
fi
targets=(fuzz_config_yaml:yaml fuzz_config_xml:xml fuzz_config_binary:binary fuzz_events_file:events
  fuzz_game_event:game_event fuzz_session_config:session_config)
# Settings, bracket expressions, archives, card data and audio files
targets+=(fuzz_icf:icf fuzz_brackets:brackets fuzz_unzip:unzip fuzz_cards:cards fuzz_audio:audio)
# Skeleton files
targets+=(fuzz_skeleton:skeleton)
# Key bindings, component and multi-area descriptions, bitmap fonts, particle
# libraries, images, layered images, Ogg streams, text mark-up, the sound
# table and options files
targets+=(fuzz_hotkeys:hotkeys fuzz_components:components fuzz_bitmap_font:bitmap_font
  fuzz_particles:particles fuzz_image:image fuzz_psd:psd fuzz_ogg:ogg fuzz_markup:markup
  fuzz_multi_area:multi_area fuzz_sound_table:sound_table fuzz_options:options)
# Datagrams of the game connection and the server's message packets and JSON
targets+=(fuzz_rudp:rudp fuzz_net_messages:net_messages)
# Lobby updates applied to the lobby model
targets+=(fuzz_lobby:lobby)
# String tables, texture atlases, fonts, the profiles index and records, the
# news reply and the seen-news file, the account service's replies, the
# sign-in reply
targets+=(fuzz_strings:strings fuzz_atlas:atlas fuzz_font:font fuzz_profiles:profiles fuzz_news:news
  fuzz_account:account fuzz_sign_in:sign_in)
# Events applied to a running game, the hot-seat hand-over file, the
# server's description of a live game
targets+=(fuzz_game_replay:game_replay fuzz_hot_seat_reload:hot_seat_reload
  fuzz_server_description:server_description)
cmake --build "$FUZZ_DIR" -j"$(nproc)" --target "${targets[@]%%:*}"
mkdir -p "$FUZZ_DIR/failures"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# One fuzzer per processor at a time; each prints its last lines when done.
fuzz_one() {
  local name=${1%%:*} corpus=${1##*:}
  mkdir -p "$scratch/$corpus"
  local out
  # A failing input is kept outside the scratch folder, to be replayed and
  # added to the corpus.
  # An input that keeps a reader busy for seconds is a fault too (a few
  # bytes must not ask for unbounded work), not only a crash.
  out=$(cd "$scratch" && "$ROOT/$FUZZ_DIR/tests/fuzz/$name" -max_total_time="$SECONDS_EACH" \
      -timeout="${FUZZ_INPUT_SECONDS:-20}" \
      -artifact_prefix="$ROOT/$FUZZ_DIR/failures/$name-" \
      -print_final_stats=0 "$scratch/$corpus" "$ROOT/tests/fuzz/corpus/$corpus" 2>&1) || {
    echo "fuzzing $name FAILED (its input is kept in $FUZZ_DIR/failures):"; echo "$out" | tail -n 40; return 1; }
  echo "fuzzed $name for ${SECONDS_EACH}s: $(echo "$out" | tail -n 1)"
}
export -f fuzz_one
export ROOT=$(pwd) FUZZ_DIR SECONDS_EACH scratch
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'fuzz_one "$@"' _ {}
