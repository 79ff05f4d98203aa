// libFuzzer entry point for audio files: the format is told from the first
// bytes as the player does, and a file taken for Ogg Vorbis or MP3 goes to
// that decoder, which reads, seeks and reads again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/linux/s3eAudioDecoder.h"
#include "platform/s3eAudio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (256u << 10)) return 0;
    const int codec = s3eAudioDetectFormat(data, uint32_t(size < 32 ? size : 32));
    if (codec != S3E_AUDIO_CODEC_OGG && codec != S3E_AUDIO_CODEC_MP3) return 0;
    std::unique_ptr<s3eAudioDecoder> decoder =
        s3eAudioMakeDecoder(codec, std::string(reinterpret_cast<const char*>(data), size));
    if (!decoder) return 0;
    int16_t frames[2 * 1024];
    const int channels = decoder->Channels();
    if (channels < 1 || channels > 2 || decoder->Rate() <= 0) return 0;
    for (int i = 0; i < 8 && decoder->Read(frames, 1024 / channels) > 0; ++i) {
    }
    decoder->DurationMs();
    decoder->SeekMs(decoder->PositionMs() / 2);
    decoder->Read(frames, 1024 / channels);
    return 0;
}
