#pragma once
// Where files from the server land: plain names below one folder of the
// user's data, never anywhere else, and only up to a size cap.
#include <cstdint>

#include "engine/core/String.h"

namespace Vesk {

extern const char kReceivedFilesFolder[];  // "ram://server_files/"
constexpr uint32_t kMaxReceivedFileBytes = 16u * 1024u * 1024u;

// Where a received file of that name is kept; empty when the name would
// leave the folder.
String GetReceivedFilePath(const char* fileName);

}  // namespace Vesk
