# libFuzzer targets for the application's readers of outside files: key
# bindings, component and multi-area descriptions, bitmap fonts, particle
# libraries, PNG and JPEG images, layered images, Ogg streams, text mark-up,
# the sound table and options files. Included from tests/fuzz/CMakeLists.txt
# once clang is known to be the compiler.
#
# Each target instruments only its reader's own sources and links everything
# else from the layer libraries of the main build (CIV_MAIN_BUILD_DIR, which
# scripts/fuzz.sh builds first): compiling the layers a second time with the
# sanitizers would double the time of the short fuzzing pass.
set(CIV_MAIN_BUILD_DIR ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "The main build whose layer libraries the application fuzz targets link")
include(${CMAKE_CURRENT_SOURCE_DIR}/MainLinked.cmake)
# A source instrumented here must be compiled alone in the main build.
function(civ_check_main_linked)
  foreach(s IN LISTS ARGN)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${s})
    if(NOT rel MATCHES "^tests/" AND NOT rel IN_LIST CIV_FUZZ_MAIN_LINKED_SOURCES)
      message(FATAL_ERROR "${rel}: list it in tests/fuzz/MainLinked.cmake")
    endif()
  endforeach()
endfunction()

foreach(layer platform engine_base engine framework game)
  add_library(civ_main_${layer} STATIC IMPORTED)
  set_target_properties(civ_main_${layer} PROPERTIES IMPORTED_LOCATION ${CIV_MAIN_BUILD_DIR}/libciv_${layer}.a)
endforeach()
set(CIV_MAIN_LAYERS "$<LINK_GROUP:RESCAN,civ_main_framework,civ_main_engine,civ_main_engine_base,civ_main_platform>"
    dep::sdl2 dep::freetype dep::vorbisfile dep::mpg123 dep::gl Threads::Threads ${CMAKE_DL_LIBS}
    dep::yaml dep::pugixml dep::zlib dep::minizip dep::lz4 dep::png dep::jpeg dep::mbedtls dep::openal
    dep::sodium dep::curl dep::tre dep::gcrypt dep::glm dep::rapidjson dep::imgui)

# The game layer too, for readers of the game's own files.
set(CIV_MAIN_GAME_LAYERS
    "$<LINK_GROUP:RESCAN,civ_main_game,civ_main_framework,civ_main_engine,civ_main_engine_base,civ_main_platform>")
list(APPEND CIV_MAIN_GAME_LAYERS ${CIV_MAIN_LAYERS})
list(REMOVE_AT CIV_MAIN_GAME_LAYERS 1)

# civ_add_app_fuzzer(<name> <fuzzer file in app/> <corpus folder> [GAME] <source>...)
# GAME: the reader lies in the game layer, which is linked too.
function(civ_add_app_fuzzer name fuzzer corpus)
  cmake_parse_arguments(F "GAME" "" "" ${ARGN})
  set(srcs)
  foreach(s IN LISTS F_UNPARSED_ARGUMENTS)
    list(APPEND srcs ${PROJECT_SOURCE_DIR}/${s})
  endforeach()
  civ_check_main_linked(${srcs})
  add_executable(${name} app/${fuzzer} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${CIV_FUZZ_FLAGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize=pointer-overflow)
  if(F_GAME)
    target_link_libraries(${name} PRIVATE ${CIV_MAIN_GAME_LAYERS})
  else()
    target_link_libraries(${name} PRIVATE ${CIV_MAIN_LAYERS})
  endif()
  civ_add_fuzz_corpus_test(${name} ${corpus})
endfunction()

civ_add_app_fuzzer(fuzz_hotkeys HotkeysFuzzer.cpp hotkeys
  framework/app/hotkeys/HotkeyManager.cpp framework/app/hotkeys/HotkeyBindingFile.cpp)
civ_add_app_fuzzer(fuzz_components ComponentsFuzzer.cpp components
  framework/ui/loader/ComponentsLoader.cpp framework/ui/loader/ComponentFactory.cpp
  framework/ui/loader/AreaSetter.cpp framework/ui/loader/BasicComponentSetter.cpp)
civ_add_app_fuzzer(fuzz_bitmap_font BitmapFontFuzzer.cpp bitmap_font engine/app/text/BitmapFont.cpp)
civ_add_app_fuzzer(fuzz_particles ParticlesFuzzer.cpp particles engine/app/particles/ResParticleLib.cpp)
civ_add_app_fuzzer(fuzz_image ImageFuzzer.cpp image engine/app/image/ImageLoader.cpp)
civ_add_app_fuzzer(fuzz_psd PsdFuzzer.cpp psd engine/app/image/Psd.cpp)
civ_add_app_fuzzer(fuzz_ogg OggFuzzer.cpp ogg engine/app/sound/OggStream.cpp)
civ_add_app_fuzzer(fuzz_markup MarkupFuzzer.cpp markup engine/app/text/TextMarkup.cpp)
civ_add_app_fuzzer(fuzz_multi_area MultiAreaFuzzer.cpp multi_area framework/ui/display/MultiArea.cpp)
civ_add_app_fuzzer(fuzz_sound_table SoundTableFuzzer.cpp sound_table framework/ui/sound/SoundLoader.cpp)
civ_add_app_fuzzer(fuzz_options OptionsFuzzer.cpp options engine/app/options/Options.cpp)
civ_add_app_fuzzer(fuzz_lobby LobbyFuzzer.cpp lobby framework/lobby/LobbyData.cpp framework/lobby/LobbyMessages.cpp
  framework/lobby/MultiplayerSession.cpp framework/lobby/LobbyOnlineAccount.cpp)
civ_add_app_fuzzer(fuzz_strings StringTableFuzzer.cpp strings engine/core/StringManager.cpp)
civ_add_app_fuzzer(fuzz_atlas TextureAtlasFuzzer.cpp atlas engine/app/render/TextureAtlas.cpp)
# The atlas reader cuts a picture: one of the source tree.
target_compile_definitions(fuzz_atlas PRIVATE CIV_FUZZ_ATLAS_IMAGE="${PROJECT_SOURCE_DIR}/data/Friendlist/link_icon.png")
civ_add_app_fuzzer(fuzz_font FontFuzzer.cpp font engine/app/text/FontFT.cpp)
civ_add_app_fuzzer(fuzz_profiles ProfilesFuzzer.cpp profiles GAME framework/services/profiles/Profiles.cpp
  game/screens/profile/GameProfile.cpp)
civ_add_app_fuzzer(fuzz_news NewsFuzzer.cpp news GAME game/screens/menu/MenuNews.cpp)
civ_add_app_fuzzer(fuzz_account AccountRepliesFuzzer.cpp account engine/net/AccountMessages.cpp engine/net/OnlineAccount.cpp)
civ_add_app_fuzzer(fuzz_sign_in SignInReplyFuzzer.cpp sign_in engine/net/NetClient.cpp tests/fuzz/NoDatagrams.cpp)

# A running game's readers: saved events applied to a game, the hot-seat
# hand-over file, the server's description of a live game. The events, the
# session's start-up and the reading of the server's event lists are
# instrumented; the rest of the game is the main build's.
file(GLOB CIV_GAME_EVENT_SOURCES ${PROJECT_SOURCE_DIR}/game/session/events/*.cpp)
set(CIV_FUZZ_game_replay_SOURCES ${CIV_GAME_EVENT_SOURCES})
set(CIV_FUZZ_hot_seat_reload_SOURCES ${PROJECT_SOURCE_DIR}/game/session/session/GameSessionStart.cpp)
set(CIV_FUZZ_server_description_SOURCES ${CIV_GAME_EVENT_SOURCES}
  ${PROJECT_SOURCE_DIR}/game/session/session/GameSessionStart.cpp
  ${PROJECT_SOURCE_DIR}/game/session/session/OnlineStart.cpp
  ${PROJECT_SOURCE_DIR}/framework/session/EventSessionServer.cpp
  ${PROJECT_SOURCE_DIR}/engine/net/NetPlayerList.cpp)
foreach(reader game_replay:0 hot_seat_reload:1 server_description:2)
  string(REGEX REPLACE ":.*" "" corpus ${reader})
  string(REGEX REPLACE ".*:" "" number ${reader})
  set(name fuzz_${corpus})
  civ_check_main_linked(${CIV_FUZZ_${corpus}_SOURCES})
  add_executable(${name} GameReplayFuzzer.cpp ${CIV_FUZZ_${corpus}_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE CIV_FUZZ_READER=${number} CIV_FUZZ_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  target_compile_options(${name} PRIVATE ${CIV_FUZZ_FLAGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize=pointer-overflow)
  target_link_libraries(${name} PRIVATE ${CIV_MAIN_GAME_LAYERS})
  civ_add_fuzz_corpus_test(${name} ${corpus})
endforeach()
