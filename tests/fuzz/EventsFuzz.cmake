# libFuzzer target for the saved-game (".events") reader. Included from
# tests/fuzz/CMakeLists.txt once clang is known to be the compiler.
set(CIV_EVENTS_FUZZ_SOURCES
  ${PROJECT_SOURCE_DIR}/engine/core/String.cpp
  ${PROJECT_SOURCE_DIR}/engine/session/Event.cpp
  ${PROJECT_SOURCE_DIR}/engine/session/EventFactory.cpp
  ${PROJECT_SOURCE_DIR}/engine/session/EventRecord.cpp
  ${PROJECT_SOURCE_DIR}/engine/session/EventsFile.cpp
  ${PROJECT_SOURCE_DIR}/engine/session/GameHost.cpp
  ${PROJECT_SOURCE_DIR}/engine/session/GameSession.cpp
  ${PROJECT_SOURCE_DIR}/engine/session/Player.cpp
  ${PROJECT_SOURCE_DIR}/engine/session/Serialization.cpp
  ${PROJECT_SOURCE_DIR}/framework/session/EventFactory.cpp)

add_executable(fuzz_events_file EventsFileFuzzer.cpp ${CIV_EVENTS_FUZZ_SOURCES})
target_include_directories(fuzz_events_file PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_events_file PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g)
target_link_options(fuzz_events_file PRIVATE -fsanitize=fuzzer,address,undefined)

if(CIV_BUILD_TESTS)
  add_test(NAME fuzz_events_file_corpus
    COMMAND fuzz_events_file -runs=0 ${CMAKE_CURRENT_SOURCE_DIR}/corpus/events)
endif()
