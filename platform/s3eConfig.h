#pragma once
// The ".icf" settings store: groups of name = value lines read from
// "app.icf" (or "game.icf"), chained files and the command line.
// Getters leave the caller's value unchanged on failure, which is how every
// caller supplies its default. Group and name are case-insensitive.
#include "platform/s3eFile.h"
#include "platform/s3eTypes.h"

// A value read with s3eConfigGetString fits in this many bytes.
#define S3E_CONFIG_STRING_MAX 1024

s3eResult s3eConfigGetString(const char* group, const char* name, char* out);
s3eResult s3eConfigGetInt(const char* group, const char* name, int32_t* out);
int32_t s3eConfigGetSettingInt(const char* name, int32_t defaultValue);
bool s3eConfigGetSettingBool(const char* name, bool defaultValue);
s3eResult s3eConfigGetSettingString(const char* name, char* out);

// Stores a value; an existing key keeps its value unless `overwrite`.
s3eResult s3eConfigSet(const char* group, const char* name, const char* value, bool overwrite);

// The texts and numbers that conditional blocks compare with.
struct s3eConfigDevice {
    const char* osName;       // "OS" and "ID" tests
    const char* deviceClass;  // "CLASS"
    int32_t deviceId;         // "ID"
    const char* runtime;      // "RUNTIME"
    const char* arch;         // "ARCH" (architecture family)
};
// The comparison texts of this machine (from the device properties).
s3eConfigDevice s3eConfigThisDevice();

// Parses one ".icf" text into the store. `fileName` names the file in the
// context of parse messages.
s3eResult s3eConfigReadText(const char* text, size_t size, const s3eConfigDevice& device, const char* fileName);

// Parses the rest of an open ".icf" file with the given comparison texts.
s3eResult s3eConfigReadFile(s3eFileHandle file, const char* osName, const char* deviceClass, int32_t deviceId,
                            const char* runtime, const char* arch, const char* fileName);

// Parses a command line (the arguments joined by single blanks) with overwrite.
void s3eConfigParseCommandLine(const char* text);

// Start-up reading: the main file, the chained files, then the command line.
void s3eConfigLoadAll();
