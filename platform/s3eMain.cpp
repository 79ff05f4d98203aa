// The platform main: pre-start, drives, configuration, full start, the
// application main, shutdown.
#include "platform/s3eConfig.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"

// Starts the platform in two device passes, with drives and settings set up between them, then
// runs the application main and shuts the device down. A failed start step returns 1 before the
// application is entered.
int s3eMain(int argc, char** argv) {
    s3eDeviceReturnLargeBlocks();
    s3eConfigSetArgs(argc, argv);
    s3eFileIgnoreSizeLimitSignal();
    if (s3eDeviceInit(S3E_DEVICE_INIT_PRESTART) != S3E_RESULT_SUCCESS) return 1;
    if (!s3eFileSetUpDataDrives()) {
        S3E_ASSERT_X("S3E", false, "false", 0, "Setting data paths failed");
        return 1;
    }
    // The configuration has to be loaded before the drive and surface settings below are read from
    // it.
    s3eConfigLoadAll();
    s3eFileSetupTempDrive();
    s3eDebugReadSettings();
    s3eFileReadDriveConfig();
    s3eSurfaceReadSettings();
    // "SysHandleCpuExceptions" is read for compatibility; no handler is installed.
    (void)s3eConfigGetSettingBool("SysHandleCpuExceptions", false);
    if (s3eDeviceInit(S3E_DEVICE_INIT_ALL) != S3E_RESULT_SUCCESS) return 1;

    s3eDeviceSetApplicationRunning(true);
    int result = ApplicationMain();
    if (result == 1) return 1;
    s3eDeviceSetApplicationRunning(false);
    s3eDeviceTerminate(S3E_DEVICE_INIT_ALL);
    return 0;
}
