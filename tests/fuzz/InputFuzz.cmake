# libFuzzer targets for the other inputs that come from outside: ".icf"
# settings and the command line, bracket expressions of string tables, zip
# archives, card data and audio files. Included from tests/fuzz/CMakeLists.txt
# once clang is known to be the compiler; uses its helpers and flags.

# The settings store and the file drives, over quiet stand-ins for the debug,
# error and device modules.
set(CIV_FUZZ_PLATFORM_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PlatformStubs.cpp)
civ_fuzz_sources(CIV_FUZZ_PLATFORM_SOURCES platform s3eConfig s3eFile s3eFileDrives)
civ_fuzz_sources(CIV_FUZZ_PLATFORM_SOURCES platform/linux FileBackend)
add_library(civ_fuzz_platform STATIC ${CIV_FUZZ_PLATFORM_SOURCES})
target_include_directories(civ_fuzz_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(civ_fuzz_platform PRIVATE ${CIV_FUZZ_FLAGS})

# String tables, files by name and archives, over the data tree readers.
civ_fuzz_sources(CIV_FUZZ_TEXT_SOURCES engine/core
  ConfigFile File FileUtils StringManager BracketExpr WordLists Archive)
add_library(civ_fuzz_text STATIC ${CIV_FUZZ_TEXT_SOURCES})
target_compile_options(civ_fuzz_text PRIVATE ${CIV_FUZZ_FLAGS})
target_link_libraries(civ_fuzz_text PUBLIC civ_fuzz_core civ_fuzz_platform dep::minizip)

# civ_add_input_fuzzer(<name> <corpus folder> <source> LIBS <target>... SOURCES <file>...)
function(civ_add_input_fuzzer name corpus source)
  cmake_parse_arguments(F "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${source} ${F_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${CIV_FUZZ_FLAGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize=pointer-overflow)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  civ_add_fuzz_corpus_test(${name} ${corpus})
endfunction()

civ_add_input_fuzzer(fuzz_icf icf IcfFuzzer.cpp LIBS civ_fuzz_platform)
civ_add_input_fuzzer(fuzz_brackets brackets BracketFuzzer.cpp LIBS civ_fuzz_text)
civ_add_input_fuzzer(fuzz_unzip unzip UnzipFuzzer.cpp LIBS civ_fuzz_text)
if(CIV_BUILD_TESTS)
  # Refused entries are what it expects (the kept inputs hold some): no line
  # each, or a long run's capped output is full before libFuzzer's report.
  set_tests_properties(fuzz_unzip_corpus PROPERTIES FAIL_REGULAR_EXPRESSION "Unzip: refused")
endif()
set(CIV_CARD_FUZZ_SOURCES)
civ_fuzz_sources(CIV_CARD_FUZZ_SOURCES game/rules/cards
  CardDefinition MilitaryCardDefinition CardDatabase CardTexts CardKeys)
civ_add_input_fuzzer(fuzz_cards cards CardFuzzer.cpp LIBS civ_fuzz_text SOURCES ${CIV_CARD_FUZZ_SOURCES})
set(CIV_AUDIO_FUZZ_SOURCES)
civ_fuzz_sources(CIV_AUDIO_FUZZ_SOURCES platform/linux s3eAudioFormat s3eAudioDecoder)
civ_add_input_fuzzer(fuzz_audio audio AudioFuzzer.cpp LIBS dep::vorbisfile dep::mpg123
  SOURCES ${CIV_AUDIO_FUZZ_SOURCES})
# Skeleton files of the skeletal animations.
set(CIV_SKELETON_FUZZ_SOURCES)
civ_fuzz_sources(CIV_SKELETON_FUZZ_SOURCES framework/ui/skeleton SkeletonData SkeletonJson Skeleton)
civ_add_input_fuzzer(fuzz_skeleton skeleton SkeletonFuzzer.cpp LIBS dep::rapidjson SOURCES ${CIV_SKELETON_FUZZ_SOURCES})
