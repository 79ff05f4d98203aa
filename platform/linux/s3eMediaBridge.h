#pragma once
// What the window, input, sound, music and web-view modules need of the rest
// of the platform layer (configuration, errors, callbacks, clock, files),
// gathered in one place so that those modules do not depend on how the
// neighbouring modules spell their interfaces.
#include <cstddef>
#include <cstdint>
#include <string>

namespace s3eMedia {

// Configuration, group "s3e" unless named. False when the key is absent
// (the caller's value is left alone).
bool ConfigGetInt(const char* name, int& value);
bool ConfigGetString(const char* name, std::string& value);
bool ConfigGetInt(const char* group, const char* name, int& value);
bool ConfigGetString(const char* group, const char* name, std::string& value);

// Error record on a device number (kept for the device's error getter).
void SetError(int device, int code, int priority);
int GetError(int device);  // last code, then cleared
void FatalError(const char* message);

// Callback registry and queue.
using Handler = int32_t (*)(void* data, void* user);
using InstanceHandler = int32_t (*)(void* instance, void* data, void* user);
using Completion = void (*)(int device, int id, void* data, void* instance, int unused, void* user);
int Register(int device, int idCount, int id, void* handler, void* user, void* instance = nullptr);
int UnRegister(int device, int idCount, int id, void* handler, void* instance = nullptr);
void UnRegisterDevice(int device, void* instance = nullptr);
bool IsRegistered(int device, int id, void* instance = nullptr);
// Queued until the main thread drains the queue in the yield.
int Enqueue(int device, int id, const void* data, size_t size, void* instance = nullptr,
            Completion completion = nullptr, void* completionUser = nullptr);
// Delivered at once, on the calling (main) thread.
void Send(int device, int id, void* data, size_t size, void* instance = nullptr);
// Drains the queue (the yield does this; tests call it in place of a yield).
void Process();

// Device.
bool QuitRequested();
int DeviceGetInt(int property);
void DeviceSetSoftKeyProps(int p17, int p18);
void DeviceGetSoftKeyProps(int& p17, int& p18);
uint64_t ClockMs();

// Files through the file interface; a whole file read into memory.
bool ReadWholeFile(const char* name, std::string& bytes);
// Host path of a drive file, empty when there is none.
std::string NativePath(const char* name);

}  // namespace s3eMedia
