# The game connection's transport and sealing, fed datagrams on a connected
# loopback pair. Included from tests/fuzz/CMakeLists.txt.
set(CIV_NET_FUZZ_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/LoopbackNet.cpp)
civ_fuzz_sources(CIV_NET_FUZZ_SOURCES engine/net Rudp ConnectionCrypto)
civ_add_input_fuzzer(fuzz_rudp rudp RudpFuzzer.cpp LIBS dep::sodium SOURCES ${CIV_NET_FUZZ_SOURCES})
