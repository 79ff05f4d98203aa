#pragma once
// Compressed audio: one music track at a time per channel, played from a
// file, with looping, volume and a stop notice.
#include "platform/s3eTypes.h"

enum s3eAudioCodec {
    S3E_AUDIO_CODEC_MIDI = 1,
    S3E_AUDIO_CODEC_MP3 = 2,
    S3E_AUDIO_CODEC_AAC = 3,
    S3E_AUDIO_CODEC_AACPLUS = 4,
    S3E_AUDIO_CODEC_QCP = 5,
    S3E_AUDIO_CODEC_PCM = 6,
    S3E_AUDIO_CODEC_SPF = 7,
    S3E_AUDIO_CODEC_AMR = 8,
    S3E_AUDIO_CODEC_MP4 = 9,
    S3E_AUDIO_CODEC_OGG = 10,
};

enum s3eAudioProperty {
    S3E_AUDIO_VOLUME = 0,
    S3E_AUDIO_STATUS = 1,
    S3E_AUDIO_POSITION = 2,
    S3E_AUDIO_VOLUME_DEFAULT = 3,
    S3E_AUDIO_CHANNEL = 4,
    S3E_AUDIO_NUM_CHANNELS = 5,
    S3E_AUDIO_AVAILABLE = 6,
    S3E_AUDIO_MUTES_S3ESOUND = 7,
    S3E_AUDIO_DURATION = 8,
    S3E_AUDIO_PLAYBACK_FROM_HTTP_AVAILABLE = 9,
};

enum s3eAudioStatus { S3E_AUDIO_STOPPED = 0, S3E_AUDIO_PLAYING = 1, S3E_AUDIO_PAUSED = 2, S3E_AUDIO_FAILED = 3 };

enum s3eAudioCallback { S3E_AUDIO_STOP = 2, S3E_AUDIO_CALLBACK_MAX = 3 };

// Error codes of the audio device beyond the common ones.
enum s3eAudioError : int32_t {
    S3E_AUDIO_ERR_FILE = 6,
    S3E_AUDIO_ERR_STREAM = 7,
    S3E_AUDIO_ERR_FORMAT = 1000,
    S3E_AUDIO_ERR_NOT_PAUSED = 1001,
};

struct s3eAudioCallbackData {
    int32_t m_ChannelID;
};

s3eResult s3eAudioPlay(const char* filename, uint32_t repeatCount);
s3eResult s3eAudioPlayFromBuffer(void* buffer, uint32_t size, uint32_t repeatCount);
void s3eAudioStop();
s3eResult s3eAudioResume();
bool s3eAudioIsPlaying();
bool s3eAudioIsCodecSupported(int codec);
int32_t s3eAudioGetInt(int property);
s3eResult s3eAudioSetInt(int property, int32_t value);
int32_t s3eAudioGetError();
s3eResult s3eAudioRegister(int callbackId, s3eCallback fn, void* userData);
s3eResult s3eAudioUnRegister(int callbackId, s3eCallback fn);

// Codec of the first bytes of a file (0 when unknown; fewer than 32 bytes
// are unknown).
int s3eAudioDetectFormat(const void* head, uint32_t size);
// Attenuation in hundredths of a decibel for a volume 0..256.
int32_t s3eAudioVolumeToAttenuation(int32_t volume);
// Hands the playback events of the decoder threads (loops, track ends) to
// the main thread: stop notices are queued for the next callback drain.
void s3eAudioHandleEvents();
