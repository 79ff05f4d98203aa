# libFuzzer targets for the game's stored events and set-up records. Included
# from tests/fuzz/CMakeLists.txt once clang is known to be the compiler.
set(CIV_GAME_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize=pointer-overflow
    -fno-sanitize-recover=undefined -g)

civ_fuzz_sources(CIV_GAME_EVENT_FUZZ_SOURCES engine/core String Serialization)
civ_fuzz_sources(CIV_GAME_EVENT_FUZZ_SOURCES engine/session
  Event EventFactory EventRecord GameHost GameSession Player)
civ_fuzz_sources(CIV_GAME_EVENT_FUZZ_SOURCES framework/session EventFactory)
civ_fuzz_sources(CIV_GAME_EVENT_FUZZ_SOURCES game/session/events
  BaseGameEvent ActionEvents PoliticsEvents TableEvents GameEventFactory)

# The events name card definitions only by identifier, so the card classes'
# type information is left out and their calls are not type-checked.
add_executable(fuzz_game_event GameEventFuzzer.cpp ${CIV_GAME_EVENT_FUZZ_SOURCES})
target_include_directories(fuzz_game_event PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_game_event PRIVATE ${CIV_GAME_FUZZ_FLAGS} -fno-sanitize=vptr)
target_link_options(fuzz_game_event PRIVATE -fsanitize=fuzzer,address,undefined)
civ_add_fuzz_corpus_test(fuzz_game_event game_event)

civ_fuzz_sources(CIV_SESSION_CONFIG_FUZZ_SOURCES engine/core Random)
civ_fuzz_sources(CIV_SESSION_CONFIG_FUZZ_SOURCES engine/net NetPlayerList)
civ_fuzz_sources(CIV_SESSION_CONFIG_FUZZ_SOURCES game/session/config ConfigPlayer SessionConfig)
civ_fuzz_sources(CIV_SESSION_CONFIG_FUZZ_SOURCES game/rules/cards CardTexts)

add_executable(fuzz_session_config SessionConfigFuzzer.cpp ${CIV_SESSION_CONFIG_FUZZ_SOURCES})
target_include_directories(fuzz_session_config PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_session_config PRIVATE ${CIV_GAME_FUZZ_FLAGS})
target_link_options(fuzz_session_config PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize=pointer-overflow)
# Card texts read the string tables.
target_link_libraries(fuzz_session_config PRIVATE civ_fuzz_text)
civ_add_fuzz_corpus_test(fuzz_session_config session_config)
