# The game connection's transport and sealing, fed datagrams on a connected
# loopback pair. Included from tests/fuzz/CMakeLists.txt.
set(CIV_NET_FUZZ_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/LoopbackNet.cpp)
civ_fuzz_sources(CIV_NET_FUZZ_SOURCES engine/net Rudp ConnectionCrypto)
civ_add_input_fuzzer(fuzz_rudp rudp RudpFuzzer.cpp LIBS dep::sodium SOURCES ${CIV_NET_FUZZ_SOURCES})
# Received message packets and server JSON documents.
set(CIV_MESSAGE_FUZZ_SOURCES ${PROJECT_SOURCE_DIR}/engine/net/NetMessage.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PlatformStubs.cpp)
civ_fuzz_sources(CIV_MESSAGE_FUZZ_SOURCES engine/net NetMessages ChatMessages ProfileDetails BitStream AccountMessages
  OnlineAccount)
civ_fuzz_sources(CIV_MESSAGE_FUZZ_SOURCES engine/core NameTables DataProvider)
civ_fuzz_sources(CIV_MESSAGE_FUZZ_SOURCES engine/session Event EventFactory EventRecord GameHost GameSession Player
  PlayerStat)
civ_add_input_fuzzer(fuzz_net_messages net_messages NetMessageFuzzer.cpp LIBS civ_fuzz_core
  SOURCES ${CIV_MESSAGE_FUZZ_SOURCES})
