#pragma once
// Ogg Vorbis sounds made in memory for the sound tests: a quiet tone of an
// exact number of frames, so lengths and sample counts are known.
#include <cstdint>
#include <string>

namespace civtest {

std::string EncodeOggTone(int channels, int rate, int frames, float frequency = 440.0f);

// An Ogg Vorbis tone written to a host file; false when it cannot be written.
bool WriteOggTone(const std::string& path, int channels, int rate, int frames);

}  // namespace civtest
