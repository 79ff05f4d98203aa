// Quiet stand-ins for the platform's debug, error, device and surface
// modules in the fuzz targets: assertion channels are off, errors are not
// recorded, and nothing is shown or printed, so a run measures the readers.
#include <cstdarg>
#include <cstdlib>

#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"

bool IwAssertChannelEnabled(const char*) { return false; }
void IwAssertClearChannels() {}
void IwAssertSetNumber(uint32_t) {}
void IwAssertSetMessage(const char*, ...) {}
IwAssertContextFunction IwAssertSetContextFunction(IwAssertContextFunction fn)
{
    static IwAssertContextFunction current = nullptr;
    IwAssertContextFunction previous = current;
    current = fn;
    return previous;
}
int32_t IwAssertReport(const char*, const char*, int32_t, bool) { return 0; }
void IwAssertStop() { std::abort(); }
void s3eDebugErrorPrintf(const char*, ...) {}
int32_t s3eDebugErrorShow(int32_t, const char*) { return 0; }

void s3eErrorSet(int32_t, int32_t, int32_t) {}
int32_t s3eErrorGet(int32_t) { return 0; }
int32_t s3eErrorGetPriority(int32_t) { return 0; }
void s3eErrorSuppress() {}
void s3eErrorRestore() {}

int32_t s3eDeviceGetInt(int32_t) { return 0; }
const char* s3eDeviceGetString(int32_t) { return ""; }
const char* s3eDeviceArchFamily(int32_t) { return "X86"; }
uint64_t s3eDeviceYield(int32_t) { return 0; }
void s3eSurfaceGetConfigSize(int32_t* width, int32_t* height, int32_t* widthQ, int32_t* heightQ)
{
    if (width) *width = 0;
    if (height) *height = 0;
    if (widthQ) *widthQ = 0;
    if (heightQ) *heightQ = 0;
}
