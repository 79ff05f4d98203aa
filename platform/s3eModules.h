#pragma once
// Internal contract between the device module and the other platform modules.
// Each module keeps its state in one static block; the device module alone
// starts (Init: 0 success, 1 failure) and stops (Terminate) them, in the order
// of the start-up table.

int s3eCallbacksInit();
void s3eCallbacksTerminate();
int s3eFileInit();
void s3eFileTerminate();
int s3eDebugInit();
void s3eDebugTerminate();
int s3eSurfaceInit();
void s3eSurfaceTerminate();
int s3eConfigInit();
void s3eConfigTerminate();
int s3eErrorInit();
int s3eTimerInit();
void s3eTimerTerminate();
int s3eKeyboardInit();
void s3eKeyboardTerminate();
int s3ePointerInit();
void s3ePointerTerminate();
int s3eSoundInit();
void s3eSoundTerminate();
int s3eAudioInit();
void s3eAudioTerminate();

// Hand-offs between modules built by different files. The device module's
// start-up calls the file module's drive set-up; the event pump inside the
// yield hands each SDL event to the module that owns it.
union SDL_Event;

// File module (drives): "rom://" + "ram://" set-up (0 ok), the temporary
// drive, and the configuration's file settings (extra drives, data options).
int s3eFileSetupDataPaths();
void s3eFileSetupTempDrive();
void s3eFileApplyConfig();

// Event pump → input and window modules (main thread, inside s3eDeviceYield).
void s3eKeyboardOnSDLEvent(const SDL_Event& e);
void s3ePointerOnSDLEvent(const SDL_Event& e);
void s3eSurfaceOnSDLEvent(const SDL_Event& e);
void s3eIMEOnSDLEvent(const SDL_Event& e);
