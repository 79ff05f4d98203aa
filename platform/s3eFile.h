#pragma once
// File interface of the platform layer: drives ("rom://", "ram://", "raw://",
// "tmp://", extra drives), integer file handles, directory listings and path
// helpers. Main thread only.
#include <cstdint>

// Open file handle: 1000..1127; 0 means no file.
typedef int32_t s3eFileHandle;

// Directory listing handle (opaque).
struct s3eFileList;

// Error codes, device 1 (s3eFileGetError).
enum s3eFileError {
    S3E_FILE_ERR_NONE = 0,
    S3E_FILE_ERR_PARAM = 1,
    S3E_FILE_ERR_TOO_MANY = 2,
    S3E_FILE_ERR_NOT_FOUND = 4,
    S3E_FILE_ERR_UNINITIALISED = 5,
    S3E_FILE_ERR_DEVICE = 6,
    S3E_FILE_ERR_READ_ONLY = 7,
    S3E_FILE_ERR_MEM = 8,
    S3E_FILE_ERR_GENERIC = 9,
    S3E_FILE_ERR_UNAVAIL = 10,
    S3E_FILE_ERR_INVALID_PATH = 11,
    S3E_FILE_ERR_DATA = 12,
    S3E_FILE_ERR_INVALID_MODE = 1000,
    S3E_FILE_ERR_EXISTS = 1001,
    S3E_FILE_ERR_NOT_EMPTY = 1002,
    S3E_FILE_ERR_ACCESS = 1003,
    S3E_FILE_ERR_NO_MORE_ENTRIES = 1004,
    S3E_FILE_ERR_EOF = 1005,
};

// s3eFileSeek origins.
enum s3eFileSeekOrigin {
    S3E_FILESEEK_SET = 0,
    S3E_FILESEEK_CUR = 1,
    S3E_FILESEEK_END = 2,
};

// s3eFileGetInt properties.
enum s3eFileProperty {
    S3E_FILE_ROM_EXISTS = 1,
    S3E_FILE_TOTAL_SPACE = 2,
    S3E_FILE_FREE_SPACE = 3,
};

// s3eFileGetFileInt / s3eFileGetFileString properties.
enum s3eFileStats {
    S3E_FILE_ISFILE = 0,
    S3E_FILE_ISDIR = 1,
    S3E_FILE_ISUSER = 2,
    S3E_FILE_ISWRITABLE = 3,
    S3E_FILE_SIZE = 4,
    S3E_FILE_MODIFIED_DATE = 5,
    S3E_FILE_SPACE_FREE = 6,
    S3E_FILE_DRIVE = 7,
    S3E_FILE_SPACE_TOTAL = 8,
    S3E_FILE_REAL_PATH = 9,
};

// Longest path text (exclusive) the file interface accepts.
constexpr int S3E_FILE_MAX_PATH = 256;

// --- files ---------------------------------------------------------------
// mode: "r", "w", "a", "r+", "w+", "a+", optionally with "b"/"t" (and "U").
// Without "b" the file is in text mode (CR LF read as LF).
s3eFileHandle s3eFileOpen(const char* path, const char* mode);
int s3eFileClose(s3eFileHandle file);                      // 0 ok, 1 failure
uint32_t s3eFileRead(void* buffer, uint32_t elemSize, uint32_t count, s3eFileHandle file);
uint32_t s3eFileWrite(const void* buffer, uint32_t elemSize, uint32_t count, s3eFileHandle file);
int s3eFileGetChar(s3eFileHandle file);                    // 0..255 or -1
int s3eFilePutChar(char c, s3eFileHandle file);            // byte value or -1
char* s3eFileReadString(char* buffer, uint32_t size, s3eFileHandle file);
int s3eFileSeek(s3eFileHandle file, int32_t offset, int origin);  // 0 ok, 1 failure
int32_t s3eFileTell(s3eFileHandle file);                   // -1 on failure
int32_t s3eFileGetSize(s3eFileHandle file);                // -1 on failure
int s3eFileEOF(s3eFileHandle file);                        // 1 at the end
void s3eFileFlushAll();
// Reading a file on another thread: a new descriptor of the host file behind
// an open handle (-1 when it has none), read from any thread at an offset,
// and closed by its taker. The handle itself stays on its own thread.
int s3eFileDuplicateDescriptor(s3eFileHandle file);
uint32_t s3eFileReadDescriptorAt(int descriptor, void* buffer, uint32_t count, int64_t offset);
void s3eFileCloseDescriptor(int descriptor);

// --- paths ---------------------------------------------------------------
bool s3eFileCheckExists(const char* path);
int s3eFileDelete(const char* path);
int s3eFileRename(const char* from, const char* to);
int s3eFileMakeDirectory(const char* path);
// null path lists the drives.
s3eFileList* s3eFileListDirectory(const char* path);
int s3eFileListNext(s3eFileList* list, char* buffer, int size);  // 0 name stored, 1 end
int s3eFileListClose(s3eFileList* list);
int64_t s3eFileGetFileInt(const char* path, int property);
int32_t s3eFileGetInt(int property);
// S3E_FILE_DRIVE: drive prefix; S3E_FILE_REAL_PATH: native host path.
char* s3eFileGetFileString(const char* path, int property, char* out, int size);
// Last file error (cleared by the call).
int s3eFileGetError();

// --- drives --------------------------------------------------------------
// Slots 0..5: "rom://", "ram://", "rst://", "raw://", "tmp://", "cache://";
// 6..10: extra drives from the configuration.
int s3eFileGetDriveIndex(const char* path);        // -1 when none
const char* s3eFileGetDrivePrefix(int slot);
const char* s3eFileGetDriveRoot(int slot);
int s3eFileSetDrivePath(const char* prefix, const char* folder);  // 0 ok
int s3eFileAddExtraDrive(const char* prefix, const char* folder); // 0 ok
int s3eFileRemoveDrive(int slot);                                 // 0 ok
// Native path of `path` on drive `slot` (no check that the path is the
// drive's own); 0 ok, 1 failure.
int s3eFileNativePathOnDrive(char* out, const char* path, int slot, int size, int device);
// Native path of a path resolved for reading (access 9) or writing.
int s3eFileNativePathForAccess(char* out, const char* path, int access, int size, int device);

// A path that came from outside the program (a server, an archive, a page):
// true when it is a relative path that stays inside the drive it names
// (no "..", no absolute or drive-letter path, no "raw://", no unknown
// prefix). Callers refuse it otherwise.
bool s3eFileIsContainedPath(const char* path);

// A process limit on file size makes a write fail instead of ending the
// process (the signal it raises is ignored), so a save past the limit is a
// failed save. Called once at start by every program.
void s3eFileIgnoreSizeLimitSignal();

// --- path text -----------------------------------------------------------
void IwPathNormalise(char* path, bool keepCase);
char* IwPathGetDirname(const char* path, char* out);
void IwPathJoin(char* path, const char* tail, int size);
