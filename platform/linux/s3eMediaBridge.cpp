// Bridge from the media modules to the configuration, error, debug, callback,
// device, timer and file modules.
#include "platform/linux/s3eMediaBridge.h"

#include <cstdio>
#include <cstring>

#include "platform/s3eCallbacks.h"
#include "platform/s3eConfig.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eError.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"
#include "platform/s3eTimer.h"

namespace s3eMedia {

bool ConfigGetString(const char* group, const char* name, std::string& value) {
    // Read into a local buffer first, so a failed lookup leaves the caller's default in value.
    char buf[S3E_CONFIG_STRING_MAX];
    if (s3eConfigGetString(group, name, buf) != S3E_RESULT_SUCCESS) return false;
    value = buf;
    return true;
}
bool ConfigGetInt(const char* group, const char* name, int& value) {
    // The configuration module writes an int32_t, so the value passes through a local one that
    // starts from the caller's default.
    int32_t v = value;
    if (s3eConfigGetInt(group, name, &v) != S3E_RESULT_SUCCESS) return false;
    value = v;
    return true;
}
bool ConfigGetInt(const char* name, int& value) { return ConfigGetInt("s3e", name, value); }
bool ConfigGetString(const char* name, std::string& value) { return ConfigGetString("s3e", name, value); }

void SetError(int device, int code, int priority) { s3eErrorSet(device, code, priority); }
int GetError(int device) { return s3eErrorGet(device); }

void FatalError(const char* message) { s3eDebugErrorShow(0, message); }

// The handler comes as void* because plain and instance handlers have different signatures; the
// cast brings both to the registry's one type.
int Register(int device, int idCount, int id, void* handler, void* user, void* instance) {
    return s3eCallbacksRegister(device, idCount, id, (s3eCallback)handler, user, false, instance);
}
int UnRegister(int device, int idCount, int id, void* handler, void* instance) {
    return s3eCallbacksUnRegister(device, idCount, id, (s3eCallback)handler, instance);
}
void UnRegisterDevice(int device, void* instance) { s3eCallbacksUnRegisterDevice(device, instance); }
bool IsRegistered(int device, int id, void* instance) { return s3eCallbacksIsRegistered(device, id, instance); }

int Enqueue(int device, int id, const void* data, size_t size, void* instance, Completion completion,
            void* completionUser) {
    return s3eCallbacksEnqueue(device, id, data, size, instance, completion, completionUser);
}
// The size is not used here; it keeps the parameters in line with Enqueue.
void Send(int device, int id, void* data, size_t, void* instance) {
    s3eCallbacksSend(device, id, data, instance, nullptr, nullptr);
}
void Process() { s3eCallbacksProcess(); }

bool QuitRequested() { return s3eDeviceCheckQuitRequest(); }
int DeviceGetInt(int property) {
    // Errors are suppressed around the read, so asking for a property that fails does not disturb
    // the error record. Suppress and restore form a pair, hence the value waits in v until after
    // the restore.
    s3eErrorSuppress();
    int v = s3eDeviceGetInt(property);
    s3eErrorRestore();
    return v;
}
void DeviceSetSoftKeyProps(int p17, int p18) { s3eDeviceSetSoftKeyEdges(p17, p18); }
void DeviceGetSoftKeyProps(int& p17, int& p18) {
    s3eErrorSuppress();
    p17 = s3eDeviceGetInt(17);
    p18 = s3eDeviceGetInt(18);
    s3eErrorRestore();
    // A failed read gives a negative value; callers get 0 instead, so both results are zero or
    // more.
    if (p17 < 0) p17 = 0;
    if (p18 < 0) p18 = 0;
}
uint64_t ClockMs() { return s3eTimerGetMs(); }

// A null name and a path that cannot be resolved both give an empty string, so callers have one
// case to test.
std::string NativePath(const char* name) {
    if (!name) return {};
    char out[1024];
    if (s3eFileNativePathForAccess(out, name, 9, sizeof out, 0) != 0) return {};
    return out;
}

// Answers false when the file cannot be opened, and bytes then keeps its old content. An empty
// file is a success with empty bytes.
bool ReadWholeFile(const char* name, std::string& bytes) {
    s3eFileHandle f = s3eFileOpen(name, "rb");
    if (!f) return false;
    int32_t size = s3eFileGetSize(f);
    bytes.clear();
    if (size > 0) {
        bytes.resize(size_t(size));
        uint32_t got = s3eFileRead(bytes.data(), 1, uint32_t(size), f);
        // Cuts the buffer to what was really read. The item size is 1, so the count is in bytes: a
        // 1000-byte file that yields 600 leaves 600, without a tail of zeros.
        bytes.resize(got);
    }
    s3eFileClose(f);
    return true;
}

}  // namespace s3eMedia
