#pragma once
// Text input: the text typed into the focused text field, with a cursor,
// fed by the media library's composed text-input events.
#include "platform/s3eTypes.h"

constexpr int S3E_DEVICE_IME = 29;
enum s3eIMECallback { S3E_IME_TEXT_CHANGED = 0, S3E_IME_CALLBACK_MAX = 3 };
enum s3eIMEProperty { S3E_IME_CURSOR = 0, S3E_IME_LENGTH = 1 };

using s3eIMECallbackFn = int32_t (*)(void* systemData, void* userData);

// The device start attaches the text-input hook and shutdown detaches it
// (s3eIMEAttachHook, s3eIMEDetachHook in platform/s3eModules.h).
void s3eIMEStart();
void s3eIMEStop();
void s3eIMEGetText(char* out, int size);
int s3eIMEGetInt(int property);
void s3eIMESetText(const char* text);
int s3eIMESetInt(int property, int value);
int s3eIMERegister(int callbackId, s3eIMECallbackFn fn, void* userData);
