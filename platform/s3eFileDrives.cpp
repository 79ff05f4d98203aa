// File drives: the drive table, path text, choosing the drive that serves a
// path, native paths, and the drive set-up at start (data folders, the
// temporary drive, the configured extra drives).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/FileBackend.h"
#include "platform/s3eDebug.h"
#include "platform/s3eError.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"

#if __has_include("platform/s3eConfig.h")
#include "platform/s3eConfig.h"
#define S3E_FILE_HAVE_CONFIG 1
#endif

// Zeroed as raw bytes by both s3eFileInit and s3eFileTerminate, so a new member must be valid when
// all zero or be reset in s3eFileInit after the memset, as m_Files and m_Lists are.
s3eFileGlobals g_s3eFileGlobals;

namespace {

// The position in this array is the slot number: s3eFileSetDrivePath uses the matching index
// directly as the slot, so the order must stay in step with the S3E_FILE_DRIVE_ constants.
const char* const kBuiltinPrefixes[6] = {"rom://", "ram://", "rst://", "raw://", "tmp://", "cache://"};

std::string g_tempFolder;  // private folder behind "tmp://" made at start

// Cuts the text silently to size - 1 characters and ends it with a zero; a null input gives an
// empty string. With size 0 nothing is written at all.
void CopyBounded(char* out, const char* in, size_t size) {
    if (size == 0) return;
    size_t n = in ? std::strlen(in) : 0;
    if (n > size - 1) n = size - 1;
    if (n) std::memmove(out, in, n);
    out[n] = 0;
}

bool IsPrefixed(const char* path) { return path && std::strstr(path, "://") != nullptr; }

// D: the directory part used for create-style tests.
std::string CreateDir(const char* p) {
    char d[S3E_FILE_MAX_PATH + 4];
    IwPathGetDirname(p, d);
    std::string dir(d);
    if (dir.empty()) dir.assign(1, '/');
    else if (dir.back() == ':') dir.append(2, '/');
    return dir;
}

// Depth first: a folder can only be removed once it is empty. The results for the children are not
// looked at, because one that stays behind makes the final rmdir fail and so shows in the return
// value.
bool RemoveTree(const std::string& path) {
    struct stat st;
    // lstat rather than stat, so a link to a folder is unlinked itself and the tree it points to
    // is not entered.
    if (lstat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        if (DIR* dir = opendir(path.c_str())) {
            while (struct dirent* e = readdir(dir)) {
                if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
                RemoveTree(path + "/" + e->d_name);
            }
            closedir(dir);
        }
        return rmdir(path.c_str()) == 0;
    }
    return unlink(path.c_str()) == 0;
}

}  // namespace

void s3eFileReport(int32_t code, int32_t priority, int32_t device) { s3eErrorSet(device, code, priority); }

void s3eFileSetKeepCase(bool keep) { FileGlobals().m_KeepCase = keep; }
bool s3eFileGetKeepCase() { return FileGlobals().m_KeepCase; }
const char* s3eFileTempFolder() { return g_tempFolder.c_str(); }

// Case is folded here whatever the keep-case flag says, so "A" and "a" both give 5381 * 33 + 97 =
// 177670. Slashes are not unified, the sum wraps at 32 bits, and two different paths may share a
// value. The path must not be null.
uint32_t s3eFilePathHash(const char* path) {
    uint32_t h = 5381;
    for (const unsigned char* p = (const unsigned char*)path; *p; ++p) {
        unsigned char c = *p;
        if (c >= 'A' && c <= 'Z') c = (unsigned char)(c - 'A' + 'a');
        h = h * 33u + c;
    }
    return h;
}

// --- path text ---------------------------------------------------------------

void IwPathNormalise(char* path, bool keepCase) {
    // Works in place and never makes the text longer, so the caller's buffer is always big enough.
    // Without keepCase, "Data\.\a//b/../c.txt" turns into "data/./a//b/../c.txt", then
    // "data/a//b/../c.txt", then "data/a/b/../c.txt", and ends as "data/a/c.txt".
    if (!path || !path[0]) return;
    std::string s(path);
    // Remembered because the leading slashes are dropped below: "/a" becomes "a", and only a path
    // with nothing left needs to know whether it was "/" or ".".
    bool beganWithSlash = s[0] == '/' || s[0] == '\\';
    for (char& c : s) {
        if (c == '\\') c = '/';
        else if (!keepCase && c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    }
    // The drive prefix is set aside so that its own two slashes are not collapsed and a ".."
    // cannot fold into it.
    size_t mark = s.find("://");
    std::string head = mark == std::string::npos ? std::string() : s.substr(0, mark + 3);
    std::string body = mark == std::string::npos ? s : s.substr(mark + 3);

    size_t lead = body.find_first_not_of('/');
    body.erase(0, lead == std::string::npos ? body.size() : lead);

    // Only a whole "." segment goes. "/.hidden" is kept, and "/.." is left for the later pass.
    // After an erase the search resumes at the same spot, which handles "/././".
    for (size_t i = body.find("/."); i != std::string::npos; i = body.find("/.", i)) {
        if (i + 2 == body.size() || body[i + 2] == '/') body.erase(i, 2);
        else i += 2;
    }
    if (body.compare(0, 2, "./") == 0) body.erase(0, 2);
    if (body == ".") body.clear();

    // Must come before the ".." pass, which would otherwise take the gap between two slashes for a
    // segment: "a//../b" would end as "a/b" instead of "b".
    std::string collapsed;
    for (char c : body)
        if (!(c == '/' && !collapsed.empty() && collapsed.back() == '/')) collapsed += c;
    body.swap(collapsed);

    size_t from = 0;
    for (;;) {
        size_t i = body.find("/..", from);
        if (i == std::string::npos) break;
        // A name that merely starts with two dots, such as "a/..b", is not a parent step.
        if (!(i + 3 == body.size() || body[i + 3] == '/')) {
            from = i + 3;
            continue;
        }
        size_t segStart = body.rfind('/', i == 0 ? 0 : i - 1);
        segStart = (segStart == std::string::npos || segStart >= i) ? 0 : segStart + 1;
        std::string seg = body.substr(segStart, i - segStart);
        // A leading "c:" is never folded away, so callers can still see it and refuse the path.
        bool driveLetter = segStart == 0 && body.size() > 1 && body[1] == ':';
        // A ".." with no real segment before it stays in the text. As all others are folded, what
        // remains stands at the front, and s3eFileNativePathOnDrive relies on this to detect a
        // climb.
        if (seg == ".." || driveLetter) {
            from = i + 3;
            continue;
        }
        size_t end = i + 3;
        if (end < body.size() && body[end] == '/') ++end;
        body.erase(segStart, end - segStart);
        // Starts over because an erase can bring a new pair together: "a/b/../../c" becomes
        // "a/../c" and then "c".
        from = 0;
    }

    while (!body.empty()) {
        char c = body.back();
        if (c == '/' || c == '\r' || std::isspace((unsigned char)c)) body.pop_back();
        else break;
    }
    if (body.empty() && mark == std::string::npos) body.assign(1, beganWithSlash ? '/' : '.');

    std::string out = head + body;
    // The tail of a longer result is lost without an error, so a caller that cares checks the
    // length first, as s3eFileCopyPath does.
    if (out.size() > 255) out.resize(255);
    std::memcpy(path, out.c_str(), out.size() + 1);
}

char* IwPathGetDirname(const char* path, char* out) {
    S3E_ASSERT_X("CORE", path != nullptr, "filename", 0, "IwPathGetDirname pass NULL input");
    S3E_ASSERT_X("CORE", out != nullptr, "dirname", 0, "IwPathGetDirname pass NULL input");
    if (!path || !out) return out;
    std::string s(path);
    size_t k = s.find_last_of("/\\");
    if (k == std::string::npos) {
        out[0] = 0;
        return out;
    }
    s.resize(k);
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// Puts exactly one separator between the parts when one side has it or neither does: "a/" with
// "/b" and "a" with "b" both give "a/b". An empty tail adds none, so joining nothing to a drive
// root leaves the root as it is. The size is that of the whole buffer, and a longer result is cut
// to fit.
void IwPathJoin(char* path, const char* tail, int size) {
    if (!path || size <= 0) return;
    size_t len = std::strlen(path);
    // No room for even one more character: the text stays and only the terminator is made certain.
    if ((int)len + 1 >= size) {
        path[size - 1] = 0;
        return;
    }
    std::string s(path);
    std::string t(tail ? tail : "");
    if (!s.empty() && !t.empty()) {
        bool a = s.back() == '/' || s.back() == '\\';
        bool b = t[0] == '/' || t[0] == '\\';
        if (a && b) t.erase(0, 1);
        else if (!a && !b) s += '/';
    }
    s += t;
    if ((int)s.size() > size - 1) s.resize((size_t)size - 1);
    std::memcpy(path, s.c_str(), s.size() + 1);
}

// --- drive table -------------------------------------------------------------

int s3eFileCopyPath(char* out, const char* path, int device) {
    if (!path) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 2, device);
        return 1;
    }
    // The longest accepted path has 255 characters. Refusing here keeps the copy inside the
    // caller's buffer, which must hold at least S3E_FILE_MAX_PATH bytes, and keeps IwPathNormalise
    // from cutting a name short.
    if (std::strlen(path) >= S3E_FILE_MAX_PATH) {
        s3eFileReport(S3E_FILE_ERR_INVALID_PATH, 1, device);
        return 1;
    }
    std::strcpy(out, path);
    if (std::strncmp(path, "raw://", 6) == 0) return 0;
    IwPathNormalise(out, FileGlobals().m_KeepCase);
    size_t lead = 0;
    size_t len = std::strlen(out);
    while (len - lead > 1 && out[lead] == '/') ++lead;
    if (lead) std::memmove(out, out + lead, len - lead + 1);
    return 0;
}

// Compares without regard to case and sees only drives in use, so the prefix of an unmounted drive
// gives -1 just like a bare path.
int s3eFileGetDriveIndex(const char* path) {
    if (!path || !IsPrefixed(path)) return -1;
    for (int i = 0; i < S3E_FILE_DRIVE_COUNT; ++i) {
        const s3eFileDrive& d = FileGlobals().m_Drives[i];
        if (!d.m_Valid) continue;
        size_t n = std::strlen(d.m_Prefix);
        // An empty prefix would match every path, hence the test on n.
        if (n && strncasecmp(d.m_Prefix, path, n) == 0) return i;
    }
    return -1;
}

const char* s3eFileGetDrivePrefix(int slot) {
    S3E_ASSERT_X("S3E_INTERNAL", slot >= 0, "driveIndex >= 0", 0, "Invalid drive");
    if (slot < 0 || slot >= S3E_FILE_DRIVE_COUNT || !FileGlobals().m_Drives[slot].m_Valid) return nullptr;
    if (slot == S3E_FILE_DRIVE_RAW) return "";
    return FileGlobals().m_Drives[slot].m_Prefix;
}

// Null means that the drive has no host folder: not in use, or served by another kind of file
// system. The raw drive's empty string makes s3eFileNativePathOnDrive refuse that slot, as raw
// paths are handled in s3eFileNativePath.
const char* s3eFileGetDriveRoot(int slot) {
    S3E_ASSERT_X("S3E_INTERNAL", slot >= 0, "driveIndex >= 0", 0, "Invalid drive");
    if (slot < 0 || slot >= S3E_FILE_DRIVE_COUNT) return nullptr;
    const s3eFileDrive& d = FileGlobals().m_Drives[slot];
    if (!d.m_Valid || d.m_Type != s3eFileHostFileSystem()) return nullptr;
    if (slot == S3E_FILE_DRIVE_RAW) return "";
    return d.m_Root;
}

// Expects the caller to have stored prefix and root in the slot already, and puts the drive into
// use. A slot in use is refused with S3E_FILE_ERR_TOO_MANY; it has to be removed first.
int s3eFileRegisterDrive(int slot, bool writable) {
    if (slot < 0 || slot >= S3E_FILE_DRIVE_COUNT) return 1;
    s3eFileDrive& d = FileGlobals().m_Drives[slot];
    if (d.m_Valid) {
        s3eFileReport(S3E_FILE_ERR_TOO_MANY, 1);
        return 1;
    }
    d.m_Type = s3eFileHostFileSystem();
    S3E_ASSERT_X("S3E_INTERNAL", d.m_Type != nullptr, "fs->m_Type", 0, nullptr);
    d.m_Index = slot;
    d.m_ReadOnly = writable ? 0 : 1;
    d.m_Valid = 1;
    return 0;
}

// Mounts, moves or, with a null folder, removes one of the six built-in drives. Neither the
// existence of the folder nor its length is checked, and text too long for m_Root is cut.
int s3eFileSetDrivePath(const char* prefix, const char* folder) {
    if (!prefix) return 1;
    int slot = -1;
    for (int i = 0; i <= S3E_FILE_DRIVE_CACHE; ++i)
        if (strcasecmp(kBuiltinPrefixes[i], prefix) == 0) slot = i;
    if (slot < 0) return 1;
    if (!folder) return s3eFileRemoveDrive(slot);
    s3eFileDrive& d = FileGlobals().m_Drives[slot];
    CopyBounded(d.m_Root, folder, sizeof(d.m_Root));
    // Written again each time because s3eFileRemoveDrive wipes the prefix along with the rest of
    // the slot.
    CopyBounded(d.m_Prefix, kBuiltinPrefixes[slot], sizeof(d.m_Prefix));
    // A drive already in use only gets its new root; files open on it are not closed and its
    // read-only state stays.
    if (d.m_Valid) return 0;
    return s3eFileRegisterDrive(slot, slot != S3E_FILE_DRIVE_ROM);
}

// Takes the first free slot after the built-in ones. Unlike s3eFileSetDrivePath it demands a
// folder that exists, and the prefix may have at most 15 characters so that it is stored whole.
int s3eFileAddExtraDrive(const char* prefix, const char* folder) {
    if (!prefix || !folder || std::strlen(prefix) >= 16) return 1;
    int slot = -1;
    for (int i = S3E_FILE_DRIVE_FIRST_EXTRA; i < S3E_FILE_DRIVE_COUNT && slot < 0; ++i)
        if (!FileGlobals().m_Drives[i].m_Valid) slot = i;
    if (slot < 0) return 1;
    s3eFileDrive& d = FileGlobals().m_Drives[slot];
    CopyBounded(d.m_Prefix, prefix, sizeof(d.m_Prefix));
    CopyBounded(d.m_Root, folder, sizeof(d.m_Root));
    struct stat st;
    // Tests the stored copy, not the argument, so a folder name cut to fit is judged by the text
    // the drive would really use. On failure the slot's text is cleared, leaving it free.
    if (stat(d.m_Root, &st) != 0 || !S_ISDIR(st.st_mode)) {
        d.m_Prefix[0] = 0;
        d.m_Root[0] = 0;
        return 1;
    }
    return s3eFileRegisterDrive(slot, true);
}

int s3eFileRemoveDrive(int slot) {
    if (slot < 0 || slot >= S3E_FILE_DRIVE_COUNT || !FileGlobals().m_Drives[slot].m_Valid) {
        S3E_ASSERT_X("S3E_INTERNAL", false, "false", 0, "Attempt to remove include filesystem.");
        return 1;
    }
    s3eFileDrive* d = &FileGlobals().m_Drives[slot];
    // Open records point at their drive, so they are closed while its entry is still intact; after
    // the memset the close would work on an empty drive.
    for (int i = 0; i < 128; ++i)
        if (FileGlobals().m_Files.InUse(i) && FileGlobals().m_Files.At(i).m_Drive == d) s3eFileCloseRecord(&FileGlobals().m_Files.At(i));
    std::memset(d, 0, sizeof(*d));
    return 0;
}

// --- resolution ----------------------------------------------------------------

int s3eFileMakeDirectoriesImpl(const char* path, s3eFileDrive* drive);

// Gives no result: s3eFileResolveDrive learns of a failure when it tests the drive afterwards. The
// wrapper also keeps suppress and restore paired whichever way the inner function returns.
void s3eFileMakeDirectories(const char* path, s3eFileDrive* drive) {
    s3eErrorSuppress();
    s3eFileMakeDirectoriesImpl(path, drive);
    s3eErrorRestore();
}

int s3eFileMakeDirectoriesImpl(const char* path, s3eFileDrive* drive) {
    const s3eFileSystemType* t = drive->m_Type;
    if (!t || !t->m_MakeDir) return 1;
    if (t->m_IsDir && t->m_IsDir(drive, path)) return 0;
    char p[S3E_FILE_MAX_PATH + 4];
    CopyBounded(p, path, sizeof(p));
    IwPathNormalise(p, FileGlobals().m_KeepCase);
    size_t len = std::strlen(p), lead = 0;
    while (len - lead > 1 && p[lead] == '/') ++lead;
    std::memmove(p, p + lead, len - lead + 1);
    std::string s(p);
    t->m_MakeDir(drive, "");
    const char* mark = std::strstr(p, "://");
    size_t start = mark ? (size_t)(mark - p) + 3 : 1;
    for (size_t i = start; i < s.size(); ++i)
        if (s[i] == '/') t->m_MakeDir(drive, s.substr(0, i).c_str());
    t->m_MakeDir(drive, s.c_str());
    return 0;
}

int s3eFileCopyRomToRam(const char* path) {
    s3eErrorSuppress();
    int result = 1;
    // The path must be bare, as both prefixes are put in front of it. Being prefixed, these names
    // also do not set off the copy step in s3eFileResolveDrive again.
    std::string ram = std::string("ram://") + path;
    std::string rom = std::string("rom://") + path;
    s3eFileHandle out = s3eFileOpen(ram.c_str(), "wb");
    if (out) {
        s3eFileHandle in = s3eFileOpen(rom.c_str(), "rb");
        if (in) {
            int32_t size = s3eFileGetSize(in);
            int64_t total = 0;
            bool complete = true;
            uint8_t block[256];
            for (;;) {
                uint32_t got = s3eFileRead(block, 1, sizeof(block), in);
                total += got;
                if (got && s3eFileWrite(block, 1, got, out) != got) {
                    complete = false;
                    break;
                }
                // A block that is not full ends the copy: 600 bytes arrive as 256, 256 and 88. A
                // file of exactly 512 bytes needs a third read, which returns 0.
                if (got < sizeof(block)) break;
            }
            s3eFileClose(in);
            // A read error also looks like a short block, so the byte count is compared with the
            // file's size before the copy counts as complete.
            result = (complete && total == size) ? 0 : 1;
        }
        s3eFileClose(out);
    }
    s3eErrorRestore();
    return result;
}

namespace {
// The flags are tried in a fixed order and the first one set decides. For creation the file itself
// need not exist, only its folder. A file system that lacks the needed function counts as a plain
// no.
bool BackendTest(s3eFileDrive* d, uint32_t flags, const char* p, const std::string& dir) {
    const s3eFileSystemType* t = d->m_Type;
    if (!t) return false;
    if (flags & S3E_FILE_RESOLVE_CREATE) return t->m_IsDir && t->m_IsDir(d, dir.c_str());
    if (flags & S3E_FILE_RESOLVE_DIR) return t->m_IsDir && t->m_IsDir(d, p);
    if (flags & S3E_FILE_RESOLVE_ANY)
        return (t->m_IsDir && t->m_IsDir(d, p)) || (t->m_Exists && t->m_Exists(d, p));
    return t->m_Exists && t->m_Exists(d, p);
}
}  // namespace

// Chooses the drive for a path: raw paths are settled at once, a bare path to be written may first
// be copied to the ram drive, then the drives are tested from the highest slot down. For a bare
// path the ram drive thus comes before the rom drive, and a changed copy hides the original. Null
// means failure, reported unless S3E_FILE_RESOLVE_QUIET is set; a null or overlong path is
// reported even then.
s3eFileDrive* s3eFileResolveDrive(const char* path, uint32_t flags, int device) {
    s3eFileDrive* drives = FileGlobals().m_Drives;
    if (s3eFileGetDriveIndex(path) == S3E_FILE_DRIVE_RAW) {
        s3eFileDrive* raw = &drives[S3E_FILE_DRIVE_RAW];
        // Only a folder request checks the host here. Otherwise the raw drive is returned whether
        // or not the file exists, and the caller finds out on use.
        if (flags & S3E_FILE_RESOLVE_DIR)
            return (raw->m_Type && raw->m_Type->m_IsDir && raw->m_Type->m_IsDir(raw, path)) ? raw : nullptr;
        return raw;
    }
    char p[S3E_FILE_MAX_PATH + 4];
    if (s3eFileCopyPath(p, path, device) != 0) return nullptr;
    bool bare = !IsPrefixed(path);
    std::string dir = CreateDir(p);

    // Bare paths are written on the ram drive only. Its folder and the present contents of the
    // file are brought over first, so that appending or updating starts from the existing data.
    if ((flags & S3E_FILE_RESOLVE_WRITE) && bare && !(flags & S3E_FILE_RESOLVE_NO_COPY) &&
        drives[S3E_FILE_DRIVE_RAM].m_Valid) {
        s3eFileDrive* ram = &drives[S3E_FILE_DRIVE_RAM];
        s3eErrorSuppress();
        // Creating a file needs its folder on the ram drive, so a folder known to some other drive
        // is made there too. One that no drive has is not invented, and the search below then
        // fails.
        if (!(ram->m_Type->m_IsDir && ram->m_Type->m_IsDir(ram, dir.c_str()))) {
            for (int i = S3E_FILE_DRIVE_COUNT - 1; i >= 0; --i) {
                s3eFileDrive* d = &drives[i];
                if (d->m_Valid && d->m_Type->m_IsDir && d->m_Type->m_IsDir(d, dir.c_str())) {
                    s3eFileMakeDirectories(dir.c_str(), ram);
                    break;
                }
            }
        }
        // Copies only when the ram drive has no such file yet; otherwise each write would begin by
        // replacing earlier changes with the original.
        if (!(ram->m_Type->m_Exists && ram->m_Type->m_Exists(ram, p))) {
            for (int i = S3E_FILE_DRIVE_COUNT - 1; i >= 0; --i) {
                s3eFileDrive* d = &drives[i];
                if (d->m_Valid && d->m_Type->m_Exists && d->m_Type->m_Exists(d, p) &&
                    !(d->m_Type->m_IsDir && d->m_Type->m_IsDir(d, p))) {
                    s3eFileCopyRomToRam(path);
                    break;
                }
            }
        }
        s3eErrorRestore();
    }

    s3eFileDrive* found = nullptr;
    for (int i = S3E_FILE_DRIVE_COUNT - 1; i >= 0 && !found; --i) {
        s3eFileDrive* d = &drives[i];
        if (i == S3E_FILE_DRIVE_RAW || !d->m_Valid) continue;
        if ((flags & S3E_FILE_RESOLVE_NO_CALLBACK) && d->m_Type->m_Kind == 1) continue;
        if ((flags & S3E_FILE_RESOLVE_WRITE) && bare && i != S3E_FILE_DRIVE_RAM) continue;
        if (BackendTest(d, flags, p, dir)) found = d;
    }
    if (found) {
        if ((flags & S3E_FILE_RESOLVE_WRITE) && found->m_ReadOnly) {
            if (!(flags & S3E_FILE_RESOLVE_QUIET)) s3eFileReport(S3E_FILE_ERR_ACCESS, 1, device);
            return nullptr;
        }
        return found;
    }
    if (!(flags & S3E_FILE_RESOLVE_QUIET)) s3eFileReport(S3E_FILE_ERR_NOT_FOUND, 1, device);
    return nullptr;
}

// --- native paths ------------------------------------------------------------

int s3eFileNativePathOnDrive(char* out, const char* path, int slot, int size, int device) {
    if (!out || size <= 0) return 1;
    out[0] = 0;
    if (!path || !path[0]) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 2, device);
        return 1;
    }
    if (std::strlen(path) >= 512) {
        s3eFileReport(S3E_FILE_ERR_INVALID_PATH, 2, device);
        return 1;
    }
    const char* mark = std::strstr(path, "://");
    char rel[520];
    CopyBounded(rel, mark ? mark + 3 : path, sizeof(rel));
    // Normalising before the check below lets a look at the front suffice: "a/../../x" folds to
    // "../x" and is refused.
    IwPathNormalise(rel, FileGlobals().m_KeepCase);
    if (!std::strcmp(rel, ".") || !std::strcmp(rel, "/")) rel[0] = 0;
    // ".." alone climbs out of the drive as surely as "../x" does.
    if (!std::strncmp(rel, "../", 3) || !std::strcmp(rel, "..") || (rel[0] && rel[1] == ':')) {
        // The buffer holds this marker rather than an empty string after a refusal, so callers
        // must go by the return value.
        CopyBounded(out, " <invalid path>", (size_t)size);
        s3eFileReport(S3E_FILE_ERR_INVALID_PATH, 1, device);
        return 1;
    }
    const char* root = slot >= 0 && slot < S3E_FILE_DRIVE_COUNT ? s3eFileGetDriveRoot(slot) : nullptr;
    if (!root || !root[0]) {
        s3eFileReport(S3E_FILE_ERR_UNAVAIL, 1, device);
        return 1;
    }
    CopyBounded(out, root, (size_t)size);
    IwPathJoin(out, rel, size);
    return 0;
}

// Raw paths are passed on as they are, less their prefix. For the others, 1 without an error
// report means that the path belongs to a different drive.
int s3eFileNativePath(s3eFileDrive* drive, const char* path, char* out, int size) {
    if (!drive || !path || !out || size <= 0) return 1;
    if (drive->m_Index == S3E_FILE_DRIVE_RAW) {
        const char* body = std::strstr(path, "://") ? path + 6 : path;
        CopyBounded(out, body, (size_t)size);
        return 0;
    }
    bool bare = !IsPrefixed(path);
    // A bare path can be served by the built-in slots only; an extra drive is reached solely
    // through its own prefix.
    bool own = bare ? drive->m_Index <= S3E_FILE_DRIVE_CACHE : s3eFileGetDriveIndex(path) == drive->m_Index;
    if (!own) return 1;
    return s3eFileNativePathOnDrive(out, path, drive->m_Index, size, 1);
}

int s3eFileNativePathForAccess(char* out, const char* path, int access, int size, int device) {
    s3eFileDrive* d = s3eFileResolveDrive(path, access == 9 ? 0x002u : 0x007u, device);
    if (!d) return 1;
    char p[S3E_FILE_MAX_PATH + 4];
    if (s3eFileCopyPath(p, path, device) != 0) return 1;
    // Raw paths are handed over in their original form, the rest in the normalised copy.
    return s3eFileNativePath(d, d->m_Index == S3E_FILE_DRIVE_RAW ? path : p, out, size);
}

// Returns out on success and null with an error set on failure. Apart from raw paths, asking for
// the drive needs a file that exists, since the lookup with flags 0 tests for it.
char* s3eFileGetFileString(const char* path, int property, char* out, int size) {
    if (!path || !out) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 2);
        return nullptr;
    }
    char p[S3E_FILE_MAX_PATH + 4];
    if (s3eFileCopyPath(p, path, 1) != 0) return nullptr;
    if (property == S3E_FILE_DRIVE) {
        s3eFileDrive* d = s3eFileResolveDrive(path, 0, 1);
        if (!d) return nullptr;
        CopyBounded(out, d->m_Index == S3E_FILE_DRIVE_RAW ? "raw://" : d->m_Prefix, (size_t)size);
        return out;
    }
    if (property == S3E_FILE_REAL_PATH) {
        s3eFileDrive* d = nullptr;
        if (s3eFileCheckExists(path)) {
            d = s3eFileResolveDrive(path, 0x100, 1);
            if (!d) d = s3eFileResolveDrive(path, 0x110, 1);
        } else {
            s3eFileFlushAll();
            // Errors from this lookup are held back, and a single S3E_FILE_ERR_NOT_FOUND is
            // reported in their place.
            s3eErrorSuppress();
            d = s3eFileResolveDrive(path, 0x110, 1);
            s3eErrorRestore();
            if (!d) {
                s3eFileReport(S3E_FILE_ERR_NOT_FOUND, 1);
                return nullptr;
            }
        }
        if (!d) return nullptr;
        if (s3eFileNativePath(d, d->m_Index == S3E_FILE_DRIVE_RAW ? path : p, out, size) != 0) {
            s3eFileReport(S3E_FILE_ERR_PARAM, 1);
            return nullptr;
        }
        return out;
    }
    s3eFileReport(S3E_FILE_ERR_PARAM, 1);
    return nullptr;
}

namespace {
bool ContainedPath(const char* path) {
    if (!path || !path[0] || std::strlen(path) >= S3E_FILE_MAX_PATH) return false;
    const char* body = path;
    if (const char* mark = std::strstr(path, "://")) {
        int slot = s3eFileGetDriveIndex(path);
        if (slot < 0 || slot == S3E_FILE_DRIVE_RAW) return false;
        body = mark + 3;
        if (std::strstr(body, "://")) return false;
    }
    if (body[0] == '/' || body[0] == '\\' || (body[0] && body[1] == ':')) return false;
    // Any ".." segment is refused, even one that would fold away, so that a
    // name means the same thing on every drive and host.
    std::string s(body);
    // IwPathNormalise later treats a backslash as a separator, so "a\..\b" has to be split the
    // same way here.
    for (char& c : s)
        if (c == '\\') c = '/';
    size_t start = 0;
    // The bound includes the end of the text, and the last segment is tested even without a slash
    // after it, as in "a/..".
    while (start <= s.size()) {
        size_t end = s.find('/', start);
        if (end == std::string::npos) end = s.size();
        if (s.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

// A refusal also leaves S3E_FILE_ERR_INVALID_PATH as the error, so callers need not report it
// themselves.
bool s3eFileIsContainedPath(const char* path) {
    if (ContainedPath(path)) return true;
    s3eFileReport(S3E_FILE_ERR_INVALID_PATH, 1);
    return false;
}

// --- lifecycle -----------------------------------------------------------------

int s3eFileInit() {
    // Host files are closed before the memset wipes the tables, so that a repeated start does not
    // leave them open.
    s3eFileHostCloseAll();
    s3eFileHostReset();
    std::memset((void*)&g_s3eFileGlobals, 0, sizeof(g_s3eFileGlobals));
    FileGlobals().m_Files.Reset();
    FileGlobals().m_Lists.Reset();
    // Only the names are filled in. Of the built-in drives just the raw one is put into use here;
    // the others stay unmounted until s3eFileSetDrivePath gives them a folder.
    for (int i = 0; i <= S3E_FILE_DRIVE_CACHE; ++i) CopyBounded(FileGlobals().m_Drives[i].m_Prefix, kBuiltinPrefixes[i], 16);
    FileGlobals().m_Drives[S3E_FILE_DRIVE_RAW].m_Root[0] = 0;
    s3eFileRegisterDrive(S3E_FILE_DRIVE_RAW, true);
    FileGlobals().m_Started = true;
    return 0;
}

void s3eFileTerminate() {
    // Makes a call without a start, or a second call, do nothing. The order below matters:
    // buffered data is flushed while its file is open, files are closed before their folder is
    // deleted, and the tables are cleared last.
    if (!FileGlobals().m_Started) return;
    s3eFileFlushBuffer();
    for (int i = 0; i < 128; ++i)
        if (FileGlobals().m_Files.InUse(i)) s3eFileCloseRecord(&FileGlobals().m_Files.At(i));
    // The name arrays of listings still open are released here, because the memset below would
    // lose the pointers.
    for (int i = 0; i < 4; ++i)
        if (FileGlobals().m_Lists.InUse(i)) std::free(FileGlobals().m_Lists.At(i).m_Names);
    s3eFileHostCloseAll();
    s3eFileHostReset();
    // The private temporary folder belongs to this run alone.
    if (!g_tempFolder.empty()) RemoveTree(g_tempFolder);
    g_tempFolder.clear();
    std::memset((void*)&g_s3eFileGlobals, 0, sizeof(g_s3eFileGlobals));
}

namespace {
// The user's data folder is the user's alone (profile names show in it):
// made private, and one an older build made readable by others is closed to
// them; a link or another user's folder is left as it is.
void MakePrivateFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) == 0 || errno != EEXIST) return;
    // Working through a descriptor makes the check and the change apply to the same folder, even
    // if the name is switched in between. O_NOFOLLOW makes the open fail on a link.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    // Only bits for group and others call for a change: 0755 has 055 set there and becomes 0700.
    // The owner's own bits are kept as found.
    if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077)) fchmod(fd, st.st_mode & 07700);
    close(fd);
}
}  // namespace

bool s3eFileSetUpDataDrives() {
    char cwd[S3E_FILE_MAX_PATH];
    // When the current folder cannot be read or does not fit, the rom drive gets an empty root,
    // and native paths on it fail with S3E_FILE_ERR_UNAVAIL.
    if (!getcwd(cwd, sizeof(cwd))) cwd[0] = 0;
    s3eFileSetDrivePath("rom://", cwd);
    std::string ram = std::string(cwd) + "/data_ram";
    MakePrivateFolder(ram);
    s3eFileSetDrivePath("ram://", ram.c_str());
    // Always succeeds: a failure to make the folder (it exists) is ignored.
    return true;
}

namespace {
// The probe is made with O_EXCL | O_NOFOLLOW so that nothing planted in
// the folder beforehand can take its place.
bool ProbeFolder(const std::string& folder) {
    // Proves that the folder takes data, not merely that it exists: one byte is written and the
    // size on disk must then be 1. The probe is removed whether or not that worked.
    std::string probe = folder + "/_velk_temp_test_";
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool ok = write(fd, "x", 1) == 1;
    // The close stands first so that it runs even after a failed write; its result counts because
    // some write errors only show up there.
    ok = close(fd) == 0 && ok;
    struct stat st;
    ok = ok && lstat(probe.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 1;
    unlink(probe.c_str());
    return ok;
}
}  // namespace

void s3eFileSetupTempDrive() {
    if (!g_tempFolder.empty()) RemoveTree(g_tempFolder);
    g_tempFolder.clear();
    const char* base = std::getenv("TMPDIR");
    std::string root = (base && base[0]) ? base : P_tmpdir;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::string templ = root + "/civtmp-XXXXXX";
    std::string folder;
    // mkdtemp fills in the X characters in place, so made points into templ; the strings assigned
    // below hold their own copies.
    if (char* made = mkdtemp(templ.data())) {
        chmod(made, 0700);
        if (ProbeFolder(made)) {
            folder = made;
            g_tempFolder = made;
        } else {
            // A plain rmdir is enough, as ProbeFolder has removed its file.
            rmdir(made);
        }
    }
    if (folder.empty()) {
        s3eFileDrive* ram = &FileGlobals().m_Drives[S3E_FILE_DRIVE_RAM];
        if (ram->m_Valid) {
            s3eErrorSuppress();
            s3eFileMakeDirectory("ram://__temp__");
            s3eErrorRestore();
            char native[512];
            if (s3eFileGetFileString("ram://__temp__", S3E_FILE_REAL_PATH, native, sizeof(native))) folder = native;
        }
    }
    if (folder.empty()) {
        S3E_ASSERT_X("S3E", false, "false", 0, "Could not create __temp__ directory on ram drive");
        return;
    }
    s3eFileSetDrivePath("tmp://", folder.c_str());
}

// Reads numbered drives from 0 and stops at the first missing ID, so with 0, 1 and 3 configured
// the last is ignored. A getString result of 0 means found, and the function must keep its text
// within the 1024-byte buffers.
void s3eFileReadDriveConfig(s3eFileConfigString getString, s3eFileConfigBool getBool) {
    char name[64];
    char id[1024], folder[1024];
    for (int n = 0;; ++n) {
        std::snprintf(name, sizeof(name), "FileExtraDrive%dID", n);
        if (!getString || getString(name, id) != 0) break;
        std::snprintf(name, sizeof(name), "FileExtraDrive%dPrefix", n);
        if (getString(name, folder) != 0) {
            S3E_ASSERT_X("S3E", false, "false", 0, "Extra drive specified without specifying prefix");
            return;
        }
        // 15 characters is the longest prefix s3eFileAddExtraDrive accepts, so a longer one is
        // shortened instead of refused.
        id[15] = 0;
        folder[255] = 0;
        // The ID setting serves as the drive prefix and the Prefix setting as the folder. One bad
        // drive does not stop the following ones from being read.
        if (s3eFileAddExtraDrive(id, folder) != 0)
            S3E_ASSERT_X("S3E", false, "false", 0, "Error adding extra drive: %s -> %s", id, folder);
    }
    if (getBool && getBool("DataDirIsRAM", false)) {
        char rom[256];
        CopyBounded(rom, FileGlobals().m_Drives[S3E_FILE_DRIVE_ROM].m_Root, sizeof(rom));
        if (FileGlobals().m_Drives[S3E_FILE_DRIVE_ROM].m_Valid) s3eFileRemoveDrive(S3E_FILE_DRIVE_ROM);
        s3eFileSetDrivePath("ram://", rom);
    }
    // s3eFileInit leaves this flag false, so unless it is set elsewhere, paths are folded to lower
    // case until this line has run.
    FileGlobals().m_KeepCase = getBool ? getBool("FileUseCase", true) : true;
    s3eFileDrive* ram = &FileGlobals().m_Drives[S3E_FILE_DRIVE_RAM];
    if (ram->m_Valid && ram->m_Root[0]) {
        struct stat st;
        // Makes only the last folder of the path, so its parent must exist. This also covers a
        // root that was changed just above.
        if (stat(ram->m_Root, &st) != 0 || !S_ISDIR(st.st_mode)) mkdir(ram->m_Root, 0700);
    }
}

namespace {
#ifdef S3E_FILE_HAVE_CONFIG
int ConfigString(const char* name, char* out) { return s3eConfigGetSettingString(name, out); }
bool ConfigBool(const char* name, bool def) { return s3eConfigGetSettingBool(name, def); }
#else
// A nonzero result means "not set", which ends the drive loop at its first step.
int ConfigString(const char*, char*) { return 1; }
bool ConfigBool(const char*, bool def) { return def; }
#endif
}  // namespace

// Looking for the next drive number ends with a setting that is not there, a normal outcome, so
// errors are held back during the whole read.
void s3eFileReadDriveConfig() {
    s3eErrorSuppress();
    s3eFileReadDriveConfig(ConfigString, ConfigBool);
    s3eErrorRestore();
}
