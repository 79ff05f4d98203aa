// Host file system back end over POSIX: unbuffered C streams, directory
// reading, stat, mkdir, rmdir, truncate and statvfs. Native paths use "/".
//
// The shipped data was written for a case-insensitive file system, so on
// "rom://" a name that is missing as written is looked up again letter-case
// blind, folder by folder, with each folder's listing cached.
#include "platform/linux/FileBackend.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/s3eDebug.h"

namespace {

struct s3eSysFile {
    FILE* m_Stream;
};

struct HostListing {
    DIR* m_Dir;
};

// The pool bounds the number of files open at once to 129 and lets CheckHandle recognise handles
// that are not in use.
s3eHandlePool<s3eSysFile, 129> g_s3eSysFileAllocator;

constexpr int kNative = 256;

// The entries that take a file handle call this before touching m_Stream; a handle the pool does
// not know asserts and the entry returns its failure value.
bool CheckHandle(void* h) {
    bool ok = g_s3eSysFileAllocator.IsValid(static_cast<s3eSysFile*>(h));
    S3E_ASSERT_X("S3E_INTERNAL", ok,
                 "((s3eFileGlobals*)&g_s3eFileGlobals)->g_s3eSysFileAllocator.IsValid((s3eSysFile*)file)", 0,
                 nullptr);
    return ok;
}

// --- letter-case blind lookup on "rom://" ----------------------------------

struct FolderNames {
    struct timespec m_Time;
    std::vector<std::string> m_Names;
};
std::unordered_map<std::string, FolderNames> g_folderCache;

// Folds A to Z only, whatever the locale. Bytes outside ASCII, such as those of UTF-8 letters,
// have to match exactly.
bool AsciiEqualNoCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x = (unsigned char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = (unsigned char)(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Returns the names in a folder, or null when it is no folder or cannot be read. The pointer leads
// into g_folderCache and holds until that folder is read again or the cache is cleared.
const std::vector<std::string>* FolderListing(const std::string& folder) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    auto it = g_folderCache.find(folder);
    // Adding, removing or renaming an entry changes the folder's modification time, so an equal
    // time means the cached names can be used.
    if (it != g_folderCache.end() && it->second.m_Time.tv_sec == st.st_mtim.tv_sec &&
        it->second.m_Time.tv_nsec == st.st_mtim.tv_nsec)
        return &it->second.m_Names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return nullptr;
    FolderNames entry;
    // This time was taken before the folder was read. If the folder changes during the reading,
    // the stored time is the older one and the next call reads the folder again.
    entry.m_Time = st.st_mtim;
    while (struct dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        entry.m_Names.emplace_back(e->d_name);
    }
    closedir(dir);
    auto& slot = g_folderCache[folder];
    slot = std::move(entry);
    return &slot.m_Names;
}

// The host path to use for a native path: the path itself when it exists or
// the drive is not "rom://", else its letter-case blind match when one exists.
std::string HostPath(const s3eFileDrive* d, const char* native) {
    std::string path(native);
    if (!d || d->m_Index != S3E_FILE_DRIVE_ROM || path.empty()) return path;
    struct stat st;
    // A name spelled as on disk costs one lstat and never reaches the folder walk.
    if (lstat(native, &st) == 0) return path;
    std::string root(d->m_Root);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // The walk starts at the drive's root, so a path that does not begin with it is returned as
    // written.
    if (path.compare(0, root.size(), root) != 0) return path;
    size_t pos = root.size();
    std::string cur = root;
    // Resolves one folder name per turn. With root /r and data/a.txt on disk, /r/Data/A.TXT first
    // gives /r/data and then /r/data/a.txt. If any part has no match, the whole path is returned
    // as it came, and the caller's own call then fails on it.
    while (pos < path.size()) {
        while (pos < path.size() && path[pos] == '/') ++pos;
        if (pos >= path.size()) break;
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(pos, end - pos);
        std::string next = cur + "/" + part;
        // The exact spelling is tried first, so it wins over another entry that differs only in
        // letter case.
        if (lstat(next.c_str(), &st) != 0) {
            const std::vector<std::string>* names = FolderListing(cur);
            if (!names) return path;
            const std::string* match = nullptr;
            for (const std::string& n : *names)
                if (AsciiEqualNoCase(n, part.c_str())) {
                    match = &n;
                    break;
                }
            if (!match) return path;
            next = cur + "/" + *match;
        }
        cur = next;
        pos = end;
    }
    return cur;
}

// False when the path has no native form that fits the buffer. out must hold kNative bytes. An
// empty result can still count as success, so callers that need a name test native[0] as well.
bool Native(s3eFileDrive* d, const char* path, char* out) {
    out[0] = 0;
    return s3eFileNativePath(d, path, out, kNative) == 0;
}

const char* HostMode(int32_t access) {
    const char* mode = s3eFileHostModeText(access);
    if (!mode[0]) S3E_ASSERT_X("S3E_INTERNAL", false, "false", 0, "Invalid file access mode %i", (int)access);
    return mode;
}

// The open(2) flags of a C stream mode ("rb", "w+b", "ab", ...).
int OpenFlags(const char* mode) {
    const bool both = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'w': return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return both ? O_RDWR : O_RDONLY;
    }
}

// What the program writes is the user's alone (profiles, statistics, the
// archives made of them): a file it makes is 0600 whatever the umask, and
// one of its data folder that an older build left readable by others is
// closed to them when written again.
FILE* OpenStream(s3eFileDrive* d, const std::string& host, const char* mode) {
    // fdopen neither creates nor truncates a file, so these flags have to do what the stream mode
    // promises.
    const int flags = OpenFlags(mode);
    const int fd = open(host.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    struct stat st;
    // Asks about the open descriptor and not the path, so the answer concerns the very file that
    // was opened.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {  // a folder opens on Linux but is not a file
        close(fd);
        return nullptr;
    }
    // Applies only to regular files on the RAM drive that belong to the user and are opened for
    // writing. Mode 0644 has group and other bits set and becomes 0600; 0755 becomes 0700.
    if ((flags & O_ACCMODE) != O_RDONLY && d->m_Index == S3E_FILE_DRIVE_RAM && S_ISREG(st.st_mode) &&
        st.st_uid == geteuid() && (st.st_mode & 077))
        fchmod(fd, st.st_mode & 07700);
    FILE* f = fdopen(fd, mode);
    // After a successful fdopen the stream owns the descriptor and fclose closes it; after a
    // failed one it must be closed here.
    if (!f) close(fd);
    return f;
}

// --- entries ----------------------------------------------------------------

void* HostOpen(s3eFileDrive* d, const char* path, const char* mode, int32_t access) {
    // The record is taken before the file is touched, so a full pool cannot leave a file newly
    // created or truncated. Each later failure gives the record back.
    s3eSysFile* rec = g_s3eSysFileAllocator.Allocate();
    if (!rec) {
        S3E_ASSERT_X("S3E_INTERNAL", false, "false", 0, nullptr);
        return nullptr;
    }
    char native[kNative];
    const char* hostMode = HostMode(access);
    FILE* f = nullptr;
    if (Native(d, path, native) && native[0] && hostMode[0]) {
        f = OpenStream(d, HostPath(d, native), hostMode);
    }
    if (!f) {
        g_s3eSysFileAllocator.Free(rec);
        return nullptr;
    }
    // Must come before the first read or write on the stream. Without a buffer, written bytes
    // reach the descriptor at once, where a duplicate of it can see them.
    std::setvbuf(f, nullptr, _IONBF, 0);
    rec->m_Stream = f;
    return rec;
}

uint32_t HostRead(s3eFileDrive*, void* buffer, uint32_t count, void* h) {
    if (!CheckHandle(h)) return 0;
    FILE* f = static_cast<s3eSysFile*>(h)->m_Stream;
    size_t got = std::fread(buffer, 1, count, f);
    // A short count at the end of the file is a normal result; only a stream error is reported.
    if (!std::feof(f) && std::ferror(f)) s3eFileReport(S3E_FILE_ERR_GENERIC, 1);
    return (uint32_t)got;
}

int64_t HostSeek(s3eFileDrive*, void* h, int64_t offset, int origin) {
    if (!CheckHandle(h)) return -1;
    FILE* f = static_cast<s3eSysFile*>(h)->m_Stream;
    // Moving by 0 from the current place merely asks for the position. Skipping fseeko keeps the
    // end-of-file flag, which a successful seek would clear.
    if (!(origin == SEEK_CUR && offset == 0)) {
        if (fseeko(f, (off_t)offset, origin) != 0) {
            if (std::ferror(f) && !std::feof(f)) s3eFileReport(S3E_FILE_ERR_GENERIC, 1);
            return -1;
        }
    }
    off_t pos = ftello(f);
    return pos < 0 ? -1 : (int64_t)pos;
}

int HostClose(s3eFileDrive*, void* h) {
    if (!CheckHandle(h)) return 0;
    s3eSysFile* rec = static_cast<s3eSysFile*>(h);
    if (rec->m_Stream) std::fclose(rec->m_Stream);
    g_s3eSysFileAllocator.Free(rec);
    return 0;
}

// Gives the caller a second descriptor on the same open file, which stays usable after HostClose.
// The caller has to close it, for which s3eFileCloseDescriptor serves; -1 means there is none.
int HostDuplicate(s3eFileDrive*, void* h) {
    if (!CheckHandle(h)) return -1;
    s3eSysFile* rec = static_cast<s3eSysFile*>(h);
    return rec->m_Stream ? fcntl(fileno(rec->m_Stream), F_DUPFD_CLOEXEC, 0) : -1;
}

void* HostListOpen(s3eFileDrive* d, const char* path) {
    char native[kNative];
    if (!Native(d, path, native)) return nullptr;
    // An empty native path stands for the working folder here.
    std::string host = HostPath(d, native[0] ? native : ".");
    DIR* dir = opendir(host.c_str());
    if (!dir) return nullptr;
    HostListing* st = new HostListing{dir};
    return st;
}

// Returns 0 with a name written and 1 when no more come. A name longer than the buffer is cut to
// fit, and IwPathNormalise then works on it in place.
int HostListNext(s3eFileDrive*, void* state, char* name, int size) {
    HostListing* st = static_cast<HostListing*>(state);
    if (!st || !st->m_Dir) return 1;
    while (struct dirent* e = readdir(st->m_Dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        if (size <= 0) return 1;
        std::snprintf(name, (size_t)size, "%s", e->d_name);
        IwPathNormalise(name, s3eFileGetKeepCase());
        return 0;
    }
    return 1;
}

int HostListClose(s3eFileDrive*, void* state) {
    HostListing* st = static_cast<HostListing*>(state);
    if (st) {
        if (st->m_Dir) closedir(st->m_Dir);
        delete st;
    }
    return 0;
}

uint32_t HostWrite(s3eFileDrive*, const void* buffer, uint32_t count, void* h) {
    if (!CheckHandle(h)) return 0;
    return (uint32_t)std::fwrite(buffer, 1, count, static_cast<s3eSysFile*>(h)->m_Stream);
}

// Runs a POSIX call on the native form of path; a failure is reported with
// the file error that errorOf picks for errno.
template <class Call, class ErrorOf>
int NativeCall(s3eFileDrive* d, const char* path, Call call, ErrorOf errorOf) {
    // The path goes to the call as written, without HostPath, so deleting and removing need the
    // exact letter case.
    char native[kNative];
    if (!Native(d, path, native)) return 1;
    if (call(native) != 0) {
        // errno is read directly after the failed call, before anything else can overwrite it.
        s3eFileReport(errorOf(errno), 1);
        return 1;
    }
    return 0;
}

int HostDelete(s3eFileDrive* d, const char* path) {
    return NativeCall(d, path, [](const char* native) { return unlink(native); }, [](int e) {
        return e == ENOENT ? S3E_FILE_ERR_NOT_FOUND : e == EACCES ? S3E_FILE_ERR_ACCESS : S3E_FILE_ERR_DEVICE;
    });
}

int HostMakeDir(s3eFileDrive* d, const char* path) {
    // Folders are private as the files in them are (profile names show in them).
    return NativeCall(d, path, [](const char* native) { return mkdir(native, 0700); }, [](int e) {
        return e == ENOENT ? S3E_FILE_ERR_NOT_FOUND : e == EEXIST ? S3E_FILE_ERR_EXISTS : S3E_FILE_ERR_DEVICE;
    });
}

int HostRemoveDir(s3eFileDrive* d, const char* path) {
    return NativeCall(d, path, [](const char* native) { return rmdir(native); }, [](int e) {
        if (e == ENOENT || e == ENOTDIR) return S3E_FILE_ERR_NOT_FOUND;
        // POSIX lets rmdir answer either ENOTEMPTY or EEXIST for a folder that still has entries.
        if (e == ENOTEMPTY || e == EEXIST || e == EBUSY) return S3E_FILE_ERR_NOT_EMPTY;
        return S3E_FILE_ERR_DEVICE;
    });
}

bool HostIsDir(s3eFileDrive* d, const char* path) {
    char native[kNative];
    if (!Native(d, path, native)) return false;
    size_t n = std::strlen(native);
    // Drops one trailing slash, so data/ becomes data, but keeps it after a colon, as in x:/,
    // where it marks a root.
    if (n > 2 && native[n - 1] == '/' && native[n - 2] != ':') native[n - 1] = 0;
    if (!native[0]) return false;
    std::string host = HostPath(d, native);
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int HostTruncate(s3eFileDrive* d, const char* path, int64_t length) {
    char native[kNative];
    if (!Native(d, path, native)) return 1;
    if (truncate(native, (off_t)length) != 0) {
        // A file that cannot be opened is "not found"; a length the file
        // cannot take is a device error.
        if (errno == EINVAL || errno == EFBIG || errno == EIO) s3eFileReport(S3E_FILE_ERR_DEVICE, 2);
        else s3eFileReport(S3E_FILE_ERR_NOT_FOUND, 1);
        return 1;
    }
    return 0;
}

int64_t HostModTime(s3eFileDrive* d, const char* path) {
    char native[kNative];
    if (!Native(d, path, native)) return -1;
    struct stat st;
    if (!native[0] || stat(HostPath(d, native).c_str(), &st) != 0) return -1;
    // Milliseconds since the epoch: 5 s and 250000000 ns give 5250.
    return (int64_t)st.st_mtim.tv_sec * 1000 + st.st_mtim.tv_nsec / 1000000;
}

bool HostExists(s3eFileDrive* d, const char* path) {
    char native[kNative];
    if (!Native(d, path, native) || !native[0]) return false;
    std::string host = HostPath(d, native);
    struct stat st;
    // A folder does not count as an existing file, and neither does a file the user cannot read.
    return stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && access(host.c_str(), R_OK) == 0;
}

int HostFlush(s3eFileDrive*, void* h) {
    if (!CheckHandle(h)) return 1;
    if (std::fflush(static_cast<s3eSysFile*>(h)->m_Stream) != 0) {
        s3eFileReport(S3E_FILE_ERR_DEVICE, 1);
        return 1;
    }
    return 0;
}

int HostRename(s3eFileDrive* d, const char* from, const char* to) {
    char a[kNative], b[kNative];
    if (!Native(d, from, a) || !Native(d, to, b)) return 1;
    // Only the source goes through the letter-case lookup, since it must exist already; the target
    // gets the spelling asked for. An existing target file is replaced, as POSIX rename does.
    if (std::rename(HostPath(d, a).c_str(), b) != 0) {
        s3eFileReport(S3E_FILE_ERR_DEVICE, 1);
        return 1;
    }
    return 0;
}

int64_t HostSize(s3eFileDrive* d, const char* path) {
    char native[kNative];
    if (!Native(d, path, native)) return 0;
    struct stat st;
    if (!native[0] || stat(HostPath(d, native).c_str(), &st) != 0) return -1;
    return (int64_t)st.st_size;
}

// Only a "rom://" path answers 0; a bare path served from the working
// folder asks the disk like any other.
bool OnRom(const char* path) { return s3eFileGetDriveIndex(path) == S3E_FILE_DRIVE_ROM; }

int64_t HostSpace(s3eFileDrive* d, const char* path, bool total) {
    // Only free space is answered without the disk; the total for a rom path still comes from
    // statvfs.
    if (!total && OnRom(path)) return 0;
    char native[kNative];
    if (!Native(d, path, native)) return 0;
    struct statvfs vfs;
    if (!native[0] || statvfs(HostPath(d, native).c_str(), &vfs) != 0) {
        s3eFileReport(S3E_FILE_ERR_DEVICE, 1);
        return 0;
    }
    // Widened before multiplying: 2000000 blocks of 4096 bytes are 8192000000 bytes, too many for
    // 32 bits. f_bavail counts the blocks open to ordinary users, without those reserved for root.
    unsigned long long bytes = (unsigned long long)(total ? vfs.f_blocks : vfs.f_bavail) * vfs.f_frsize;
    const unsigned long long top = (unsigned long long)std::numeric_limits<int64_t>::max();
    // Held at the largest int64_t, as a bigger value would turn negative in the cast.
    return bytes > top ? std::numeric_limits<int64_t>::max() : (int64_t)bytes;
}

int64_t HostFreeSpace(s3eFileDrive* d, const char* path) { return HostSpace(d, path, false); }
int64_t HostTotalSpace(s3eFileDrive* d, const char* path) { return HostSpace(d, path, true); }

// Filled by position, so the entries must stay in the order of the members of s3eFileSystemType.
const s3eFileSystemType g_hostType = {
    0,
    0,
    HostOpen,
    HostRead,
    HostSeek,
    HostClose,
    HostListOpen,
    HostListNext,
    HostListClose,
    HostWrite,
    HostDelete,
    HostMakeDir,
    HostRemoveDir,
    HostIsDir,
    HostTruncate,
    HostModTime,
    HostExists,
    HostFlush,
    HostRename,
    HostSize,
    HostFreeSpace,
    HostTotalSpace,
    HostDuplicate,
};

}  // namespace

const s3eFileSystemType* s3eFileHostFileSystem() { return &g_hostType; }

// Reads at a given offset without moving the descriptor's own position, which a duplicate shares
// with the stream it came from. Returns the bytes read, fewer than count at the end of the file or
// after an error, and 0 for bad arguments.
uint32_t s3eFileReadDescriptorAt(int descriptor, void* buffer, uint32_t count, int64_t offset) {
    if (descriptor < 0 || !buffer || offset < 0) return 0;
    uint32_t got = 0;
    // pread may deliver less than asked, so the loop goes on behind the bytes already read. A call
    // interrupted by a signal is repeated.
    while (got < count) {
        const ssize_t n = pread(descriptor, static_cast<uint8_t*>(buffer) + got, count - got, off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += uint32_t(n);
    }
    return got;
}

void s3eFileCloseDescriptor(int descriptor) {
    if (descriptor >= 0) close(descriptor);
}

void s3eFileHostReset() {
    g_s3eSysFileAllocator.Reset();
    g_folderCache.clear();
}

void s3eFileHostCloseAll() {
    g_s3eSysFileAllocator.CloseAll([](s3eSysFile* rec) {
        if (rec->m_Stream) std::fclose(rec->m_Stream);
    });
    // Later lookups read their folders afresh.
    g_folderCache.clear();
}
