#include "engine/net/ReceivedFiles.h"

#include <cstring>

#include "engine/core/Archive.h"
#include "platform/s3eFile.h"

namespace Vesk {

const char kReceivedFilesFolder[] = "ram://server_files/";

String GetReceivedFilePath(const char* fileName)
{
    // Names come from the server: they may only name a file inside the folder.
    if (!fileName || !IsSafeArchiveEntryName(fileName)) return String();
    const size_t length = std::strlen(fileName);
    if (fileName[length - 1] == '/' || fileName[length - 1] == '\\') return String();
    String path = String(kReceivedFilesFolder) + String(fileName);
    if (!s3eFileIsContainedPath(path.CStr())) return String();
    return path;
}

}  // namespace Vesk
