// Error records per device number. Recording is on from the start so that
// the per-device getters report what failed; Suppress/Restore bracket calls
// whose failures are expected.
#include "platform/s3eError.h"

#include "platform/s3eDebug.h"
#include "platform/s3eModules.h"

namespace {
// Static storage starts at zero, so a device that has not failed yet reads as code 0.
struct ErrorRecord {
    int32_t code;
    int32_t priority;
};
ErrorRecord g_records[S3E_DEVICE_COUNT];
// Recording is on only at 1. Suppress calls nest: two of them bring it to -1, and it takes two
// Restore calls to record again.
int32_t g_enableErrors = 1;
uint8_t g_suppressDepth = 0;

bool KnownDevice(int32_t device) {
    bool ok = device >= 0 && device < S3E_DEVICE_COUNT;
    S3E_ASSERT_X("S3E", ok, "false", 0, "attempt to access error info for unknown deviceid: %u",
                 (unsigned)device);
    return ok;
}
}  // namespace

int s3eErrorInit() { return 0; }

// Keeps only the latest failure per device; a newer one overwrites a code nobody has read.
void s3eErrorSet(int32_t device, int32_t code, int32_t priority) {
    if (g_enableErrors <= 0) return;
    if (!KnownDevice(device)) return;
    s3eErrorSuppress();
    g_records[device] = {code, priority};
    s3eErrorRestore();
}

// Clears the code but leaves the priority, so s3eErrorGetPriority still answers after this call.
int32_t s3eErrorGet(int32_t device) {
    if (!KnownDevice(device)) return 0;
    int32_t code = g_records[device].code;
    g_records[device].code = 0;
    return code;
}

int32_t s3eErrorGetPriority(int32_t device) {
    if (!KnownDevice(device)) return 0;
    return g_records[device].priority;
}

void s3eErrorSuppress() {
    --g_enableErrors;
    ++g_suppressDepth;
}

void s3eErrorRestore() {
    // Holds only while a Suppress is outstanding, so an unpaired Restore trips it.
    S3E_ASSERT_X("S3E", g_enableErrors <= 0, "g->g_EnableErrors <= 0", 0, "%d", g_enableErrors);
    ++g_enableErrors;
    --g_suppressDepth;
    S3E_ASSERT_X("S3E", g_enableErrors <= 1, "g->g_EnableErrors <= 1", 0, "%d", g_enableErrors);
}
