#pragma once
// The pictures alive now, for the memory benchmarks' traces: which of them
// hold pixels, how many bytes, and how long ago each was last drawn.
#include <cstdint>
#include <string>
#include <vector>

namespace Vesk {

struct TextureCensusEntry {
    std::string path;  // of a picture from a file; "(made WxH)" for one made in memory
    int64_t bytes = 0;
    uint32_t framesSinceDrawn = 0;
};

// Every texture holding GPU pixels of its own.
std::vector<TextureCensusEntry> TakeTextureCensus();

}  // namespace Vesk
