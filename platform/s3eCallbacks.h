#pragma once
// One registry of handlers keyed by (device number, callback id), and one
// queue of events that the main thread drains inside s3eDeviceYield.
#include "platform/s3eTypes.h"

// Handler with an instance (web views): (instance, event data, user data).
typedef int32_t (*s3eInstanceCallback)(void* instance, void* systemData, void* userData);
// Runs after the handlers of an event, or instead of them when none is registered.
typedef void (*s3eCallbackCompletion)(int32_t device, int32_t callbackId, void* systemData, void* instance,
                                      int32_t reserved, void* userData);

// `handler` is called as s3eCallback, or as s3eInstanceCallback (cast) when
// `instance` is not null.
s3eResult s3eCallbacksRegister(int32_t device, int32_t idCount, int32_t callbackId, s3eCallback handler,
                               void* userData, bool onlyOne, void* instance);
// callbackId -1 removes every handler of the device for the instance (all when null).
s3eResult s3eCallbacksUnRegister(int32_t device, int32_t idCount, int32_t callbackId, s3eCallback handler,
                                 void* instance);
void s3eCallbacksUnRegisterDevice(int32_t device, void* instance);
bool s3eCallbacksIsRegistered(int32_t device, int32_t callbackId, void* instance);
// Copies `size` bytes of `data` and delivers them at the next drain.
s3eResult s3eCallbacksEnqueue(int32_t device, int32_t callbackId, const void* data, size_t size, void* instance,
                              s3eCallbackCompletion completion, void* completionUserData);
// Delivers at once.
s3eResult s3eCallbacksSend(int32_t device, int32_t callbackId, void* data, void* instance,
                           s3eCallbackCompletion completion, void* completionUserData);
// Drains the queue (inside s3eDeviceYield); events queued by handlers are
// delivered in the same drain.
void s3eCallbacksProcess();
// How many times the queue has been drained: what was read before a drain
// has had its callbacks.
uint32_t s3eCallbacksDrains();
// Calls fn with the five arguments and returns its result.
typedef intptr_t (*s3eCallbacksCallFn)(void* a, void* b, void* c, void* d, void* e);
intptr_t s3eCallbacksCall(s3eCallbacksCallFn fn, void* a, void* b, void* c, void* d, void* e);
