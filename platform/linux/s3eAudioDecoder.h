#pragma once
// Decoders of compressed music over a file held in memory.
#include <cstdint>
#include <memory>
#include <string>

class s3eAudioDecoder {
public:
    virtual ~s3eAudioDecoder() = default;
    virtual int Rate() const = 0;
    virtual int Channels() const = 0;
    // Interleaved 16-bit frames; 0 at the end of the stream.
    virtual int Read(int16_t* out, int frames) = 0;
    virtual bool SeekMs(int64_t ms) = 0;
    virtual int64_t PositionMs() const = 0;
    virtual int64_t DurationMs() const = 0;
};

// Ogg Vorbis (codec 10) and MP3 (codec 2); null when the data does not decode.
std::unique_ptr<s3eAudioDecoder> s3eAudioMakeDecoder(int codec, std::string bytes);
