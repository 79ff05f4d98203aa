#pragma once
// Types and numbers shared by every platform module and its callers.
#include <cstddef>
#include <cstdint>

typedef int32_t s3eResult;
enum : s3eResult { S3E_RESULT_SUCCESS = 0, S3E_RESULT_ERROR = 1 };

typedef uint8_t s3eBool;
#define S3E_TRUE ((s3eBool)1)
#define S3E_FALSE ((s3eBool)0)

// Handler of a platform callback: (event data from the module, user data
// given at registration). The result is not used.
typedef int32_t (*s3eCallback)(void* systemData, void* userData);

// Device numbers: the keys of the error records and of the callback registry.
enum s3eDeviceNumber : int32_t {
    S3E_DEVICE_DEVICE = 0,
    S3E_DEVICE_FILE = 1,
    S3E_DEVICE_SURFACE = 2,
    S3E_DEVICE_AUDIO = 3,
    S3E_DEVICE_POINTER = 6,
    S3E_DEVICE_DEBUG = 7,
    S3E_DEVICE_SOUND = 11,
    S3E_DEVICE_KEYBOARD = 13,
    S3E_DEVICE_TIMER = 14,
    S3E_DEVICE_CONFIG = 18,
    S3E_DEVICE_VIDEO = 26,
    S3E_DEVICE_COUNT = 30
};

// Error codes used across the layer (each module may add its own numbers).
enum s3eErrorCode : int32_t {
    S3E_ERR_NONE = 0,
    S3E_ERR_PARAM = 1,          // an argument is invalid or null
    S3E_ERR_TOO_MANY = 2,       // a fixed table is full
    S3E_ERR_ALREADY_REG = 3,    // the handler is already registered
    S3E_ERR_NOT_FOUND = 4,      // the requested item does not exist
    S3E_ERR_UNINITIALISED = 5,  // the module is not started
    S3E_ERR_NOT_A_NUMBER = 6,   // a configuration value is not a number
    S3E_ERR_UNSUPPORTED = 7,    // the property or operation is not supported
    S3E_ERR_UNAVAILABLE = 9     // the system could not answer
};

enum s3eErrorPriority : int32_t {
    S3E_ERR_PRIORITY_INFO = 0,
    S3E_ERR_PRIORITY_WARN = 1,
    S3E_ERR_PRIORITY_ERROR = 2
};

// Module bits of the device's initialised mask.
enum : uint32_t {
    S3E_DEVICE_INIT_DEVICE = 0x10000000,
    S3E_DEVICE_INIT_CALLBACKS = 0x01000000,
    S3E_DEVICE_INIT_FILE = 0x00004000,
    S3E_DEVICE_INIT_DEBUG = 0x00002000,
    S3E_DEVICE_INIT_SURFACE = 0x00000040,
    S3E_DEVICE_INIT_CONFIG = 0x00010000,
    S3E_DEVICE_INIT_ERROR = 0x00100000,
    S3E_DEVICE_INIT_TIMER = 0x00000100,
    S3E_DEVICE_INIT_KEYBOARD = 0x00000020,
    S3E_DEVICE_INIT_POINTER = 0x00000010,
    S3E_DEVICE_INIT_SOUND = 0x00000002,
    S3E_DEVICE_INIT_AUDIO = 0x00000004,
    S3E_DEVICE_INIT_PRESTART = S3E_DEVICE_INIT_FILE | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                               S3E_DEVICE_INIT_TIMER,
    S3E_DEVICE_INIT_ALL = 0xFFFFFFFF
};
