#pragma once
// The device module: start and stop of the platform modules, the device
// state, the quit request, the per-frame yield and the device properties.
#include "platform/s3eTypes.h"

// The platform main: 0 after a normal run and shutdown, 1 when start-up fails.
int s3eMain(int argc, char** argv);
// The application main, supplied by the layers above; called once by s3eMain.
int ApplicationMain();

s3eResult s3eDeviceInit(uint32_t mask);
// Makes the C library give every large block (a decoded picture, a software
// renderer's texture) memory of its own, returned to the system when the
// block is freed, on whichever thread; the platform main does it first.
void s3eDeviceReturnLargeBlocks();
void s3eDeviceTerminate(uint32_t mask);
bool s3eDeviceIsInitialised(uint32_t mask);

// Device states.
enum s3eDeviceState : int32_t { S3E_DEVICE_PAUSED = 3, S3E_DEVICE_EXITING = 4, S3E_DEVICE_RUNNING = 5 };

bool s3eDeviceCheckQuitRequest();
s3eResult s3eDeviceRequestQuit();
// kind 0 pause, 1 unpause, 2 exit.
void s3eDeviceNotifyState(int32_t kind, const void* data = nullptr, size_t size = 0);
bool s3eDeviceIsApplicationRunning();

// Device callbacks (device number 0).
enum s3eDeviceCallback : int32_t {
    S3E_DEVICE_PAUSE = 0,
    S3E_DEVICE_UNPAUSE = 1,
    S3E_DEVICE_EXIT = 2,
    S3E_DEVICE_VOL_UP = 17,
    S3E_DEVICE_VOL_DOWN = 18,
    S3E_DEVICE_CALLBACK_MAX = 34
};
// The data of the volume callbacks: a handler that sets `handled` stops the
// default volume step.
struct s3eDeviceVolChangeInfo {
    uint8_t direction;  // 1 up, 0 down
    uint8_t handled;
};
s3eResult s3eDeviceRegister(int32_t callbackId, s3eCallback fn, void* userData);
s3eResult s3eDeviceUnRegister(int32_t callbackId, s3eCallback fn);
void s3eDeviceChangeVolume(bool up);

// Reports "s3eDeviceExit failed" and returns; the program goes on.
void s3eDeviceExit(int32_t code);
// Stops sound output and the media library, then ends the process.
[[noreturn]] void s3eDeviceExitNow(int32_t code);

// Rests about `ms` milliseconds while pumping events, firing timers and
// delivering queued callbacks; returns the clock at return.
uint64_t s3eDeviceYield(int32_t ms = 0);
void s3eDevicePumpEvents();
// The platform key code of a media-library scancode (0 = none).
int32_t s3eKeyFromScancode(int32_t scancode);

// Device properties.
enum s3eDeviceProperty : int32_t {
    S3E_DEVICE_OS = 0,
    S3E_DEVICE_CLASS = 1,
    S3E_DEVICE_ID = 2,
    S3E_DEVICE_LANGUAGE = 4,
    S3E_DEVICE_STATE = 5,
    S3E_DEVICE_ARCHITECTURE = 8,
    S3E_DEVICE_LAYER_VERSION = 9,
    S3E_DEVICE_OS_VERSION = 13,
    S3E_DEVICE_LOCALE = 20,
    S3E_DEVICE_NUM_CPU_CORES = 28,
    S3E_DEVICE_PROCESS_ID = 33,
    S3E_DEVICE_RUNTIME = 38
};
int32_t s3eDeviceGetInt(int32_t property);
const char* s3eDeviceGetString(int32_t property);
// The language number of a locale text such as "en_US" (0 when unknown).
int32_t s3eDeviceLanguageFromLocale(const char* locale);
