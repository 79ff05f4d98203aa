// Placeholder starts for the window, input and sound modules until they land.
#include "platform/s3eModules.h"

int s3eSurfaceInit() { return 0; }
void s3eSurfaceTerminate() {}
int s3eKeyboardInit() { return 0; }
void s3eKeyboardTerminate() {}
int s3ePointerInit() { return 0; }
void s3ePointerTerminate() {}
int s3eSoundInit() { return 0; }
void s3eSoundTerminate() {}
int s3eAudioInit() { return 0; }
void s3eAudioTerminate() {}
void s3eKeyboardOnSDLEvent(const SDL_Event&) {}
void s3ePointerOnSDLEvent(const SDL_Event&) {}
void s3eSurfaceOnSDLEvent(const SDL_Event&) {}
void s3eIMEOnSDLEvent(const SDL_Event&) {}
