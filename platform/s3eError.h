#pragma once
// Per-device error records: failed platform calls store a code on their
// device number; callers may ask for (and so clear) the last one.
#include "platform/s3eTypes.h"

// Stores code and priority on the device while recording is on.
void s3eErrorSet(int32_t device, int32_t code, int32_t priority);
// The device's last code, cleared by the call (0 for an unknown device).
int32_t s3eErrorGet(int32_t device);
// The priority stored with the device's last code.
int32_t s3eErrorGetPriority(int32_t device);
// Bracket calls whose errors must not be recorded.
void s3eErrorSuppress();
void s3eErrorRestore();
