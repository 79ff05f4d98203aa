#pragma once
// Whether the machine has anywhere to play sound. Without a sound card or a
// sound server, the sound libraries would each print a screen of errors while
// they look for one; they are sent to their null outputs instead.
#include <string>

// cards: the text of /proc/asound/cards (empty when it is missing);
// soundServer: a PulseAudio or PipeWire socket (or a named server) exists.
bool s3eSoundDeviceAvailable(const std::string& cards, bool soundServer);

// Once per process, before SDL audio or OpenAL start: without an output
// device, SDL's dummy driver and OpenAL's null back end are chosen (unless
// the environment already names drivers) and one line says so. True when
// the null outputs were chosen.
bool s3eSoundChooseOutputs();
