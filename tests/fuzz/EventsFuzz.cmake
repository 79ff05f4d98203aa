# libFuzzer target for the saved-game (".events") reader. Included from
# tests/fuzz/CMakeLists.txt once clang is known to be the compiler.
civ_fuzz_sources(CIV_EVENTS_FUZZ_SOURCES engine/core String Serialization)
civ_fuzz_sources(CIV_EVENTS_FUZZ_SOURCES engine/session
  Event EventFactory EventRecord EventsFile GameHost GameSession Player)
civ_fuzz_sources(CIV_EVENTS_FUZZ_SOURCES framework/session EventFactory)

add_executable(fuzz_events_file EventsFileFuzzer.cpp ${CIV_EVENTS_FUZZ_SOURCES})
target_include_directories(fuzz_events_file PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_events_file PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g)
target_link_options(fuzz_events_file PRIVATE -fsanitize=fuzzer,address,undefined)

civ_add_fuzz_corpus_test(fuzz_events_file events)
