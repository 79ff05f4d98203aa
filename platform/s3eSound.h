#pragma once
// The software sound mixer: channels, master volume and the command ring
// through which the main thread talks to the output thread.
#include "platform/s3eTypes.h"

enum s3eSoundProperty {
    S3E_SOUND_VOLUME = 0,
    S3E_SOUND_OUTPUT_FREQ = 1,
    S3E_SOUND_DEFAULT_FREQ = 2,
    S3E_SOUND_NUM_CHANNELS = 3,
    S3E_SOUND_USED = 4,
    S3E_SOUND_AVAILABLE = 5,
    S3E_SOUND_VOLUME_DEFAULT = 6,
    S3E_SOUND_STEREO_ENABLED = 7,
};

int32_t s3eSoundGetInt(int property);
int s3eSoundSetInt(int property, int32_t value);

// The per-yield step (s3eSoundOnYield) and the volume entries are declared
// in platform/s3eModules.h.
// The output's pull: consumes queued commands, then mixes frames (16-bit,
// interleaved when stereo) into the buffer when one is given.
void s3eSoundPull(void* mixer, int16_t* samples, int frames);
