#pragma once
// Small file and folder helpers over the drives (and, for tree removal,
// over host paths).
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/String.h"

namespace Vesk {

// Makes every folder of path on "ram://" that is followed by a separator:
// "a/b/c/" makes a, a/b and a/b/c; a last part without one is not made.
void CreateRamDirectories(const char* path);
// The same for the user's private data (a bare path is on "ram://", another
// drive's prefix is kept): the folders it makes are their owner's alone
// (0700); folders that exist keep their mode.
void CreatePrivateDirectories(const char* path);
// Copies one file between drive paths; a missing source copies nothing.
void CopyFile(const char* source, const char* target);
// Copies a folder tree; target is made on "ram://" first.
void CopyDirectory(const char* source, const char* target);
// Entry names of a folder (sorted, from both data drives for bare paths).
std::vector<String> ListDirectory(const char* folder);
// Removes a host folder and everything under it: 1 removed, 0 the final
// removal failed, -1 the folder could not be listed.
int RemoveDirectoryTree(const char* hostPath);
// The whole file as the stream's content (empty when it cannot be read).
void ReadFileToStream(std::stringstream& out, const char* path, const char* mode);
// The whole file's bytes; false when it cannot be opened.
bool ReadFileBytes(const char* path, std::string& out);
// The host path of a folder of the user's data ("profiles/Ann/"), without
// its last separator; "" when the drive has no host paths.
std::string RamFolderHostPath(const String& folder);
// Removes such a folder with everything in it.
void RemoveRamFolder(const String& folder);
// The stream's bytes (up to its write position) as the file's content.
void WriteStreamToFile(std::stringstream& stream, const char* path, const char* mode);
// Text after the last ".", or the whole text when there is none.
String GetExtension(const String& path);

// Saving a file whole or not at all. Writes go to the writable drive: a bare
// name is written on "ram://", never where it happens to be found first.
// Prefixes a bare name with "ram://"; any other name is kept.
String WritablePath(const char* path);
// A new file with exactly these bytes, flushed and synced to the disk,
// readable and writable by its owner only. False on any failure, and then no
// file is left at path.
bool WriteFileSynced(const char* path, const void* data, size_t size);
// The file of a drive path opened for writing from its start (made, or
// emptied), readable and writable by its owner only, as a host file
// descriptor for the caller to close; -1 when it cannot be opened.
int OpenPrivateFileForWriting(const char* path);
// Writes all the bytes to a descriptor; false on a failure.
bool WriteToDescriptor(int fd, const void* data, size_t size);
// Renames a finished temporary file over path in one step (same drive, same
// folder); the folder is synced afterwards. False when it could not.
bool ReplaceFile(const char* tempPath, const char* path);
// path + ".tmp" written with WriteFileSynced, then moved over path with
// ReplaceFile; a failure removes the temporary file and leaves the previous
// file untouched.
bool SaveFileAtomically(const char* path, const void* data, size_t size);
// The host file a drive path is written to (its folder made on "ram://" as a
// write would); false for a drive without host paths. Main thread only: it
// goes through the platform's drives.
bool HostPathForWriting(const char* path, std::string& host);
// SaveFileAtomically on a host path, through the operating system alone, so
// any thread may call it.
bool SaveHostFileAtomically(const std::string& host, const void* data, size_t size);
// WriteFileSynced and ReplaceFile on host paths, for any thread.
bool WriteHostFileSynced(const std::string& host, const void* data, size_t size);
bool ReplaceHostFile(const std::string& tempHost, const std::string& host);

}  // namespace Vesk
