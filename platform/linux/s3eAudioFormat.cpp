// Telling an audio file's format from its first bytes. Kept apart from the
// player so that the check can be exercised on its own.
#include <cstring>

#include "platform/s3eAudio.h"

int s3eAudioDetectFormat(const void* head, uint32_t size) {
    if (!head || size < 32) return 0;
    const unsigned char* b = static_cast<const unsigned char*>(head);
    auto is = [&](int off, const char* t) { return std::memcmp(b + off, t, std::strlen(t)) == 0; };
    if (is(0, "ID3")) return S3E_AUDIO_CODEC_MP3;
    if (b[0] == 0xFF && (b[1] == 0xF2 || b[1] == 0xF3 || b[1] == 0xFA || b[1] == 0xFB)) return S3E_AUDIO_CODEC_MP3;
    if (is(0, "RIFF") && is(8, "WAVE") && is(12, "fmt ")) return S3E_AUDIO_CODEC_PCM;
    if (is(0, "MThd")) return S3E_AUDIO_CODEC_MIDI;
    if (is(0, "RIFF") && is(8, "QLCM") && is(12, "fmt ")) return S3E_AUDIO_CODEC_QCP;
    if (is(0, "#!AMR\n")) return S3E_AUDIO_CODEC_AMR;
    if (is(0, "MMMD")) return S3E_AUDIO_CODEC_SPF;
    if (b[0] == 0xFF && (b[1] & 0xF6) == 0xF0 && b[2] < 0xC0 && (b[2] & 0x3C)) return S3E_AUDIO_CODEC_AAC;
    if (is(0, "ADIF")) return S3E_AUDIO_CODEC_AAC;
    if (is(0, "OggS")) return S3E_AUDIO_CODEC_OGG;
    return 0;
}
