#pragma once
// Internal contract between the device module and the other platform modules.
// Each module keeps its state in one static block; the device module alone
// starts (Init: 0 success, 1 failure) and stops (Terminate) them, in the order
// of the start-up table.
#include <cstddef>
#include <cstdint>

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
// An SDL event's time stamp on s3eTimerGetMs's clock.
uint64_t s3eTimerMsOfTicks(uint32_t ticks);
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

// File module (drives): "rom://" + "ram://" set-up (always true), the temporary
// drive, and the configuration's file settings (extra drives, data options).
bool s3eFileSetUpDataDrives();
void s3eFileSetupTempDrive();
void s3eFileReadDriveConfig();

// Event pump → input and window modules (main thread, inside s3eDeviceYield).
void s3eKeyboardOnSDLEvent(const SDL_Event& e);
void s3ePointerOnSDLEvent(const SDL_Event& e);
void s3eSurfaceOnSDLEvent(const SDL_Event& e);
void s3eIMEOnSDLEvent(const SDL_Event& e);

// ---- Device module internals (s3eDevice*.cpp) --------------------------------

// Module state blocks: the first register of a module number zeroes its block.
void s3eModuleBlockRegister(int32_t module, void* block, size_t size);
void s3eModuleBlockClear(int32_t module, void* block, size_t size);

// The arguments of the platform main, kept for the configuration module.
void s3eConfigSetArgs(int argc, char** argv);
// The application-running flag (set by s3eMain around the application main).
void s3eDeviceSetApplicationRunning(bool running);
// Called for each module start (start = true) and stop, with its mask bit and
// whether it succeeded; null for none. Used to check the start-up order.
typedef void (*s3eDeviceModuleTrace)(uint32_t bit, bool start, bool ok);
void s3eDeviceSetModuleTrace(s3eDeviceModuleTrace trace);
// The device state (5 running, 3 paused, 4 exiting).
int32_t s3eDeviceCurrentState();
// Sets the yield's last full yield and last timer check times (timer start).
void s3eDeviceSetYieldTimes(uint64_t now);
// The architecture family of an architecture number ("X86_64" for 11).
const char* s3eDeviceArchFamily(int32_t arch);
// Soft-key edge numbers of device properties 17 and 18 (set by the keyboard).
void s3eDeviceSetSoftKeyEdges(int32_t left, int32_t right);

// The pump's event hook: sees every SDL event first and answers whether the
// pump goes on with it (the text-input module is its only user).
typedef bool (*s3eHandleEventHook)(const SDL_Event& e);
s3eHandleEventHook s3eGetHandleEventHook();
void s3eSetHandleEventHook(s3eHandleEventHook hook);

// ---- Event pump and device → input, window and sound modules -----------------
// The pump translates key, text, pointer and window events itself (the
// scancode table lives with it) and hands the translated data over here.
// The raw SDL hand-offs above receive only what it does not translate:
// s3eSurfaceOnSDLEvent gets the window events other than resize, minimise,
// maximise, restore and focus gain; the others are not called by the pump.
void s3eKeyboardOnKey(int32_t key, bool pressed);
void s3eKeyboardOnChar(uint32_t ch);
// Releases every held key and clears the keyboard state (unpause, quit).
void s3eKeyboardReleaseAll();
void s3ePointerOnMotion(int32_t x, int32_t y);
// button: 0 left/other, 1 right, 2 middle, 3 wheel up, 4 wheel down.
// timeMs: when the system saw it, on s3eTimerGetMs's clock (0: unknown).
void s3ePointerOnButton(int32_t button, bool pressed, int32_t x, int32_t y, uint64_t timeMs = 0);
void s3eSurfaceOnWindowResized(int32_t width, int32_t height);
// Marks the whole surface dirty when the surface is started.
void s3eSurfaceMarkDirty();
// Applies pending surface changes (once per full yield).
void s3eSurfaceApplyPending();
// Reads the window settings (start-up, after the configuration).
void s3eSurfaceReadSettings();
// Surface size and its quantised form, for the ".icf" screen-size tests.
void s3eSurfaceGetConfigSize(int32_t* width, int32_t* height, int32_t* widthQ, int32_t* heightQ);
// Leaves full screen so that a message box is visible.
void s3eSurfaceSetWindowed();
// The blit direction 0..3 (turns the soft-key edge properties).
int32_t s3eSurfaceGetBlitDirection();
// The sound module's per-yield step with the clock time.
void s3eSoundOnYield(uint64_t now);
// Stops the sound output thread (shutdown and s3eDeviceExitNow).
void s3eSoundOutputStop();
// Volumes 0..256 of the sound module (property 0) and of the audio module.
int32_t s3eSoundGetVolume();
void s3eSoundSetVolume(int32_t volume);
int32_t s3eAudioGetVolume();
void s3eAudioSetVolume(int32_t volume);
// Text input's event hook: attached at the end of every module start,
// detached at shutdown.
void s3eIMEAttachHook();
void s3eIMEDetachHook();
// The pump read a pointer release: the text read with it waits for the click.
void s3eIMEOnPointerRelease();
