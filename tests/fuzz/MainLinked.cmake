# The layer sources that the application fuzz targets (AppFuzz.cmake)
# compile again with the sanitizers while everything else links from the
# main build's layer libraries. The main build compiles these outside its
# unity units: an object holding one of them beside other files would be
# linked next to the fuzz target's own copy. AppFuzz.cmake refuses a
# source that is missing here.
set(CIV_FUZZ_MAIN_LINKED_SOURCES
  framework/app/hotkeys/HotkeyManager.cpp framework/app/hotkeys/HotkeyBindingFile.cpp
  framework/ui/loader/ComponentsLoader.cpp framework/ui/loader/ComponentFactory.cpp
  framework/ui/loader/AreaSetter.cpp framework/ui/loader/BasicComponentSetter.cpp
  engine/app/text/BitmapFont.cpp engine/app/particles/ResParticleLib.cpp engine/app/image/ImageLoader.cpp
  engine/app/image/Psd.cpp engine/app/sound/OggStream.cpp engine/app/text/TextMarkup.cpp
  framework/ui/display/MultiArea.cpp framework/ui/sound/SoundLoader.cpp engine/app/options/Options.cpp
  framework/lobby/LobbyData.cpp framework/lobby/LobbyMessages.cpp framework/lobby/MultiplayerSession.cpp
  framework/lobby/LobbyOnlineAccount.cpp engine/core/StringManager.cpp engine/app/render/TextureAtlas.cpp
  engine/app/text/FontFT.cpp framework/services/profiles/Profiles.cpp game/screens/profile/GameProfile.cpp
  game/screens/menu/MenuNews.cpp engine/net/AccountMessages.cpp engine/net/OnlineAccount.cpp
  engine/net/NetClient.cpp
  game/session/session/GameSessionStart.cpp game/session/session/OnlineStart.cpp
  framework/session/EventSessionServer.cpp engine/net/NetPlayerList.cpp)
file(GLOB civ_event_sources RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game/session/events/*.cpp)
list(APPEND CIV_FUZZ_MAIN_LINKED_SOURCES ${civ_event_sources})
