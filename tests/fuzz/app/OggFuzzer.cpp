// Ogg Vorbis streams, read in both sample forms.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/app/sound/OggStream.h"
#include "tests/fuzz/AppFuzzSupport.h"

// Opens the input as a stream and reads it into one reused buffer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    Vesk::OggStream stream;
    if (!stream.OpenMemory(data, uint32_t(size))) return 0;
    std::vector<uint8_t> pcm(16384);
    // The flag alternates from false at 0; a result of zero or less, or 64 reads, ends the loop.
    for (int i = 0; i < 64 && stream.Read(i % 2 == 1, pcm.data(), int32_t(pcm.size())) > 0; ++i) {
    }
    return 0;
}
