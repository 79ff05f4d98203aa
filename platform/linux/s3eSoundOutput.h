#pragma once
// The sound output: streams the mixer's samples to the audio device from the
// device's own thread, which calls the pull function.
#include <cstdint>

using s3eSoundPullFn = void (*)(void* user, int16_t* samples, int frames);

// False when already started or the device cannot be opened; true when
// started, or when "SoundEnabled" is 0 (then nothing streams).
bool s3eSoundOutputStart(s3eSoundPullFn pull, void* user, bool stereo);
void s3eSoundOutputStop();
void s3eSoundOutputResume();
void s3eSoundOutputTerminate();
// Output rate: "SoundSampleRate" once the format is known, else 22050.
int s3eSoundOutputGetRate();
// Frames kept queued ahead of playback.
int s3eSoundOutputGetFillAhead();
// True while the output thread pulls from the mixer.
bool s3eSoundOutputIsStreaming();
// Tests: the device stops asking for samples while the output still counts
// as streaming (a device that hangs); false lets it go on.
void s3eSoundOutputStallForTest(bool stalled);
