#pragma once
// File module internals shared by the drive table, the file interface and
// the host back end. Not for use outside the platform layer (tests aside).
#include <cstdint>

#include "platform/s3eFile.h"
#include "platform/s3eHandlePool.h"

struct s3eFileDrive;

// Back-end table; every entry receives the drive first. A null entry makes
// the file interface give the operation's failure value.
struct s3eFileSystemType {
    int32_t m_Kind;      // 0 host files, 1 application callbacks, 3 memory
    uint8_t m_Callback;  // entries must go through the callback caller
    void* (*m_Open)(s3eFileDrive* d, const char* path, const char* mode, int32_t access);
    uint32_t (*m_Read)(s3eFileDrive* d, void* buffer, uint32_t count, void* handle);
    int64_t (*m_Seek)(s3eFileDrive* d, void* handle, int64_t offset, int origin);
    int (*m_Close)(s3eFileDrive* d, void* handle);
    void* (*m_ListOpen)(s3eFileDrive* d, const char* path);
    int (*m_ListNext)(s3eFileDrive* d, void* state, char* name, int size);
    int (*m_ListClose)(s3eFileDrive* d, void* state);
    uint32_t (*m_Write)(s3eFileDrive* d, const void* buffer, uint32_t count, void* handle);
    int (*m_Delete)(s3eFileDrive* d, const char* path);
    int (*m_MakeDir)(s3eFileDrive* d, const char* path);
    int (*m_RemoveDir)(s3eFileDrive* d, const char* path);
    bool (*m_IsDir)(s3eFileDrive* d, const char* path);
    int (*m_Truncate)(s3eFileDrive* d, const char* path, int64_t length);
    int64_t (*m_ModTime)(s3eFileDrive* d, const char* path);
    bool (*m_Exists)(s3eFileDrive* d, const char* path);
    int (*m_Flush)(s3eFileDrive* d, void* handle);
    int (*m_Rename)(s3eFileDrive* d, const char* from, const char* to);
    int64_t (*m_Size)(s3eFileDrive* d, const char* path);
    int64_t (*m_FreeSpace)(s3eFileDrive* d, const char* path);
    int64_t (*m_TotalSpace)(s3eFileDrive* d, const char* path);
    // A new descriptor of an open host file (-1 when the back end has none).
    int (*m_Duplicate)(s3eFileDrive* d, void* handle);
};

struct s3eFileDrive {
    uint8_t m_Valid;
    uint8_t m_ReadOnly;
    int32_t m_Index;
    const s3eFileSystemType* m_Type;
    char m_Prefix[16];
    char m_Root[256];
};

enum {
    S3E_FILE_DRIVE_ROM = 0,
    S3E_FILE_DRIVE_RAM = 1,
    S3E_FILE_DRIVE_RST = 2,
    S3E_FILE_DRIVE_RAW = 3,
    S3E_FILE_DRIVE_TMP = 4,
    S3E_FILE_DRIVE_CACHE = 5,
    S3E_FILE_DRIVE_FIRST_EXTRA = 6,
    S3E_FILE_DRIVE_COUNT = 11,
};

// Drive resolution flags.
enum : uint32_t {
    S3E_FILE_RESOLVE_WRITE = 0x001,
    S3E_FILE_RESOLVE_NO_CALLBACK = 0x002,
    S3E_FILE_RESOLVE_CREATE = 0x004,
    S3E_FILE_RESOLVE_DIR = 0x010,
    S3E_FILE_RESOLVE_ANY = 0x020,
    S3E_FILE_RESOLVE_QUIET = 0x100,
    S3E_FILE_RESOLVE_NO_COPY = 0x200,
};

// Record flags.
enum : uint8_t { S3E_FILE_FLAG_TEXT = 0x10, S3E_FILE_FLAG_EOF = 0x20 };

struct s3eFileRecord {
    uint8_t m_Flags;
    void* m_Handle;
    s3eFileDrive* m_Drive;
    int32_t m_PushBack;
    uint8_t m_Modified;
    uint32_t m_PathHash;
    int32_t m_Access;
};

struct s3eFileListRecord {
    char* m_Names;
    char* m_Cursor;
};

constexpr int S3E_FILE_HANDLE_BASE = 1000;
constexpr int S3E_FILE_BUFFER_SIZE = 512;

struct s3eFileGlobals {
    bool m_Started;
    bool m_KeepCase;
    s3eFileDrive m_Drives[S3E_FILE_DRIVE_COUNT];
    s3eHandlePool<s3eFileRecord, 128> m_Files;
    s3eHandlePool<s3eFileListRecord, 4> m_Lists;
    // The one shared buffer, attached to at most one file.
    s3eFileRecord* m_BufFile;
    int64_t m_BufCursor;
    int64_t m_BufEnd;
    int64_t m_BufFill;
    bool m_BufDirty;
    uint8_t m_Buf[S3E_FILE_BUFFER_SIZE];
};
extern s3eFileGlobals g_s3eFileGlobals;
inline s3eFileGlobals& FileGlobals() { return g_s3eFileGlobals; }

// Error reports on a device (1 = file); dropped while reports are suspended.
void s3eFileReport(int32_t code, int32_t priority, int32_t device = 1);

int s3eFileCopyPath(char* out, const char* path, int device);
s3eFileDrive* s3eFileResolveDrive(const char* path, uint32_t flags, int device);
int s3eFileNativePath(s3eFileDrive* drive, const char* path, char* out, int size);
int s3eFileRegisterDrive(int slot, bool writable);
void s3eFileMakeDirectories(const char* path, s3eFileDrive* drive);
int s3eFileCopyRomToRam(const char* path);
// Path hash of the file records: djb2 over ASCII-lowered bytes.
uint32_t s3eFilePathHash(const char* path);
// Closes one open file record (flush, back-end close, free).
void s3eFileCloseRecord(s3eFileRecord* rec);
// Gives the shared buffer back to its file.
void s3eFileFlushBuffer();

// The C stream mode ("rb", "r+b", ...) of a parsed access value; "" for one
// no stream mode serves.
const char* s3eFileHostModeText(int32_t access);

// Keep-case flag (from "FileUseCase" once the drive configuration ran).
void s3eFileSetKeepCase(bool keep);
bool s3eFileGetKeepCase();

// The drive configuration step, reading settings of group "s3e" through the
// given getters (0 = found, like the configuration module).
typedef int (*s3eFileConfigString)(const char* name, char* out);  // out holds 1024 bytes
typedef bool (*s3eFileConfigBool)(const char* name, bool defaultValue);
void s3eFileReadDriveConfig(s3eFileConfigString getString, s3eFileConfigBool getBool);

// The private folder behind "tmp://" made by s3eFileSetupTempDrive, or "".
const char* s3eFileTempFolder();

// Number of open file records (tests, leak checks).
int s3eFileOpenCount();
