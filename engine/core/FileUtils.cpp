#include "engine/core/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "engine/core/File.h"
#include "platform/s3eFile.h"

namespace Vesk {

void CreateRamDirectories(const char* path) {
    if (!path) return;
    // A path that already names "ram://" is taken relative to it.
    if (std::strncmp(path, "ram://", 6) == 0) path += 6;
    char buf[256] = "ram://";
    size_t used = std::strlen(buf);
    for (const char* p = path; *p && used < sizeof(buf) - 1; ++p) {
        if (*p == '/' || *p == '\\') {
            buf[used] = 0;
            s3eFileMakeDirectory(buf);
            s3eFileGetError();
        }
        buf[used++] = *p;
    }
}

void CopyFile(const char* source, const char* target) {
    s3eFileHandle in = s3eFileOpen(source, "rb");
    if (!in) {
        s3eFileGetError();
        return;
    }
    int32_t size = s3eFileGetSize(in);
    std::vector<char> data(size > 0 ? (size_t)size : 0, 0);
    if (size > 0 && s3eFileRead(data.data(), (uint32_t)size, 1, in) != 1) {
        s3eFileGetError();
        s3eFileClose(in);
        return;
    }
    // Opened only after the source was read in full, so a failed read leaves an existing target as
    // it was. An empty source makes an empty target.
    s3eFileHandle out = s3eFileOpen(target, "wb");
    if (!out) {
        s3eFileGetError();
        s3eFileClose(in);
        return;
    }
    if (size > 0 && s3eFileWrite(data.data(), (uint32_t)size, 1, out) != 1) s3eFileGetError();
    s3eFileClose(out);
    s3eFileClose(in);
}

void CopyDirectory(const char* source, const char* target) {
    if (!source || !target) return;
    std::string to(target);
    // The slash is needed for CreateRamDirectories to make the last folder too.
    if (to.empty() || to.back() != '/') to += '/';
    CreateRamDirectories(to.c_str());
    s3eFileList* list = s3eFileListDirectory(source);
    if (!list) {
        s3eFileGetError();
        return;
    }
    // Names are gathered and the listing closed before any copying, so no listing stays open
    // through the recursion.
    std::vector<std::string> names;
    char name[1024];
    while (s3eFileListNext(list, name, sizeof(name)) == 0) names.emplace_back(name);
    s3eFileListClose(list);
    s3eFileGetError();
    std::string from(source);
    if (from.empty() || from.back() != '/') from += '/';
    for (const std::string& n : names) {
        std::string s = from + n;
        std::string t = to + n;
        if (s3eFileGetFileInt(s.c_str(), S3E_FILE_ISDIR) == 1) CopyDirectory(s.c_str(), t.c_str());
        else CopyFile(s.c_str(), t.c_str());
    }
}

std::vector<String> ListDirectory(const char* folder) {
    std::vector<String> names;
    s3eFileList* list = s3eFileListDirectory(folder);
    if (!list) {
        s3eFileGetError();
        return names;
    }
    // Room for any file name, so a listed name is always the whole name.
    char name[1024];
    while (s3eFileListNext(list, name, sizeof(name)) == 0) names.emplace_back(name);
    s3eFileListClose(list);
    s3eFileGetError();
    return names;
}

// Gives -1 when the folder cannot be opened, 1 when it is gone and 0 when it remains. Failures on
// entries are not reported one by one; they show as 0, because a folder that still has contents
// cannot be removed.
int RemoveDirectoryTree(const char* hostPath) {
    if (!hostPath) return -1;
    DIR* dir = opendir(hostPath);
    if (!dir) return -1;
    std::vector<std::string> entries;
    while (struct dirent* e = readdir(dir)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        entries.push_back(std::string(hostPath) + "/" + e->d_name);
    }
    closedir(dir);
    for (const std::string& path : entries) {
        struct stat st;
        // lstat: a link to a folder is removed as a link, never followed out
        // of the tree.
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) RemoveDirectoryTree(path.c_str());
        else std::remove(path.c_str());
    }
    return std::remove(hostPath) == 0 ? 1 : 0;
}

// Reads up to the end in pieces of 4096, with an item size of 1 so that the count is in bytes.
// False means the file did not open; an empty file gives true and an empty out.
bool ReadFileBytes(const char* path, std::string& out) {
    out.clear();
    s3eFileHandle f = s3eFileOpen(path, "rb");
    if (!f) return false;
    char buf[4096];
    uint32_t n;
    while ((n = s3eFileRead(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    s3eFileClose(f);
    return true;
}

std::string RamFolderHostPath(const String& folder) {
    std::string host;
    if (!HostPathForWriting((String("ram://") + folder + "x").CStr(), host)) return std::string();
    host.resize(host.size() - 1);
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

void RemoveRamFolder(const String& folder) {
    const std::string host = RamFolderHostPath(folder);
    if (!host.empty()) RemoveDirectoryTree(host.c_str());
}

void ReadFileToStream(std::stringstream& out, const char* path, const char* mode) {
    out.str(std::string());
    // str() does not reset the state flags, and an end-of-file flag from earlier use would make
    // the write below fail.
    out.clear();
    File file;
    if (file.Open(path, mode, false)) {
        int32_t size = file.GetSize();
        if (size > 0) {
            std::string data((size_t)size, '\0');
            if (file.Read(data.data(), (uint32_t)size)) out.write(data.data(), size);
        }
        file.Close();
    }
    out.seekg(0);
}

void WriteStreamToFile(std::stringstream& stream, const char* path, const char* mode) {
    File file;
    if (!file.Open(path, mode, false)) return;
    std::string data = stream.str();
    std::streamoff end = stream.tellp();
    // Only what lies before the write position is saved. A stream rewound and rewritten with 3
    // bytes still holds the tail of its longer old text, which is cut here. A position of -1 keeps
    // everything.
    if (end >= 0 && (size_t)end < data.size()) data.resize((size_t)end);
    if (!data.empty()) file.Write(data.data(), (uint32_t)data.size());
    file.Close();
}

// "a.tar.gz" gives "gz". Without a dot the whole path comes back, not an empty string.
String GetExtension(const String& path) {
    int dot = path.LastIndexOf('.');
    if (dot < 0) return path;
    return path.Substring(dot + 1);
}

namespace {

bool IsBare(const char* path) { return !std::strstr(path, "://"); }

// The host path at which a drive path is written (a bare name on "ram://")
bool HostPathOnWritableDrive(const char* path, std::string& host)
{
    // "raw://" names a host path itself
    if (strncasecmp(path, "raw://", 6) == 0) {
        host = path + 6;
        return !host.empty();
    }
    const String drivePath = WritablePath(path);
    const int slot = s3eFileGetDriveIndex(drivePath.CStr());
    char out[1024];
    // Fails for a drive that has no host path; host is then left unchanged and callers can fall
    // back to the drive's own calls.
    if (slot < 0 || s3eFileNativePathOnDrive(out, drivePath.CStr(), slot, sizeof(out), 1) != 0 || !out[0]) {
        s3eFileGetError();
        return false;
    }
    host = out;
    return true;
}

// User data is the user's alone: the profiles index holds sign-in tokens,
// and saved games are private too. A temporary file left by an earlier
// run keeps its old mode through O_TRUNC, so the mode is set again.
int OpenOwnerOnly(const char* hostPath)
{
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so the
    // write cannot land in the file it points to.
    const int fd = ::open(hostPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && ::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The host file of a drive path, opened as OpenPrivateFileForWriting does.
int OpenPrivateHostFile(const char* path, std::string& host)
{
    // Resolving a bare name for writing makes its folder on "ram://" when a
    // data drive has that folder, as an ordinary write would
    char resolved[1024];
    if (s3eFileNativePathForAccess(resolved, path, 20, sizeof(resolved), 1) != 0) s3eFileGetError();
    if (!HostPathOnWritableDrive(path, host)) return -1;
    return OpenOwnerOnly(host.c_str());
}

// Syncing the folder makes a rename in it last through a power loss. It is best effort, with no
// result. "/a/b.txt" syncs "/a/", and a name without a slash syncs ".".
void SyncFolderOf(const std::string& hostPath)
{
    const size_t slash = hostPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : hostPath.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

String WritablePath(const char* path)
{
    if (!path) return String("");
    return IsBare(path) ? String("ram://") + String(path) : String(path);
}

// write may take only part of the data, so the loop goes on from where it stopped and retries when
// a signal interrupts. A result of 0 counts as failure, or the loop could spin forever.
bool WriteToDescriptor(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t w = ::write(fd, p, size);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        size -= size_t(w);
    }
    return true;
}

void CreatePrivateDirectories(const char* path)
{
    if (!path) return;
    const std::string whole = WritablePath(path).CStr();
    const size_t mark = whole.find("://");
    const size_t start = mark == std::string::npos ? 0 : mark + 3;
    for (size_t i = start + 1; i < whole.size(); ++i) {
        if (whole[i] != '/' && whole[i] != '\\') continue;
        const std::string folder = whole.substr(0, i);
        std::string host;
        if (HostPathOnWritableDrive(folder.c_str(), host)) {
            // An existing folder (EEXIST) keeps its mode.
            ::mkdir(host.c_str(), 0700);
        } else {
            s3eFileMakeDirectory(folder.c_str());
            s3eFileGetError();
        }
    }
}

// The caller owns the descriptor and must close it; -1 means failure.
int OpenPrivateFileForWriting(const char* path)
{
    std::string host;
    return path ? OpenPrivateHostFile(path, host) : -1;
}

bool WriteFileSynced(const char* path, const void* data, size_t size)
{
    if (!path || (!data && size > 0)) return false;
    std::string host;
    const int fd = OpenPrivateHostFile(path, host);
    if (fd < 0) return false;
    bool ok = WriteToDescriptor(fd, data, size);
    // The system call stands before ok so that it runs even after a failed write. For close below,
    // the other order would leak the descriptor.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(host.c_str());
    return ok;
}

bool ReplaceFile(const char* tempPath, const char* path)
{
    if (!tempPath || !path) return false;
    std::string from, to;
    if (HostPathOnWritableDrive(tempPath, from) && HostPathOnWritableDrive(path, to)) {
        // rename replaces an existing target in one step, and on failure leaves it as it was. Both
        // paths must be on the same file system.
        if (std::rename(from.c_str(), to.c_str()) != 0) return false;
        SyncFolderOf(to);
        return true;
    }
    // A drive without host paths: the drive's own rename refuses an existing
    // target, so the old file goes first
    const String target = WritablePath(path);
    if (s3eFileCheckExists(target.CStr()) && s3eFileDelete(target.CStr()) != 0) {
        s3eFileGetError();
        return false;
    }
    const bool renamed = s3eFileRename(WritablePath(tempPath).CStr(), target.CStr()) == 0;
    s3eFileGetError();
    return renamed;
}

// On a drive with host paths, path holds either the old or the new contents, never a part. The
// temporary file sits beside the target, "a.dat.tmp" for "a.dat", which keeps the rename within
// one folder. The name is fixed, so two saves of one path must not overlap.
bool SaveFileAtomically(const char* path, const void* data, size_t size)
{
    if (!path) return false;
    const String tempPath = String(path) + String(".tmp");
    if (WriteFileSynced(tempPath.CStr(), data, size) && ReplaceFile(tempPath.CStr(), path)) return true;
    s3eFileDelete(WritablePath(tempPath.CStr()).CStr());
    s3eFileGetError();
    return false;
}

// Resolves a path as OpenPrivateHostFile does, but opens nothing. The first call is made for its
// effect on folders; the result comes from HostPathOnWritableDrive.
bool HostPathForWriting(const char* path, std::string& host)
{
    if (!path) return false;
    char resolved[1024];
    if (s3eFileNativePathForAccess(resolved, path, 20, sizeof(resolved), 1) != 0) s3eFileGetError();
    return HostPathOnWritableDrive(path, host);
}

bool WriteHostFileSynced(const std::string& host, const void* data, size_t size)
{
    if (host.empty() || (!data && size > 0)) return false;
    const int fd = OpenOwnerOnly(host.c_str());
    if (fd < 0) return false;
    bool ok = WriteToDescriptor(fd, data, size);
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(host.c_str());
    return ok;
}

bool ReplaceHostFile(const std::string& tempHost, const std::string& host)
{
    if (std::rename(tempHost.c_str(), host.c_str()) != 0) return false;
    SyncFolderOf(host);
    return true;
}

// The steps of SaveFileAtomically for a host path, with no drive lookup and no fallback. A failed
// save removes the temporary file and leaves the old one in place.
bool SaveHostFileAtomically(const std::string& host, const void* data, size_t size)
{
    if (host.empty()) return false;
    const std::string temp = host + ".tmp";
    if (WriteHostFileSynced(temp, data, size) && ReplaceHostFile(temp, host)) return true;
    ::unlink(temp.c_str());
    return false;
}

}  // namespace Vesk
