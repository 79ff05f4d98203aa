/*
 * Packs files into zip archives and unpacks or lists archives held in memory, with minizip doing
 * the format work. Packing goes from FileList, which collects names and sources, through
 * ZipWriter, whose calls run Open, AddEntry, WriteFromStream, Close. Unpacking and listing read
 * through callbacks over a MemoryStream on the caller's stack, which has to outlive the open
 * archive. When limits are given, the entry headers are scanned against them before the first byte
 * is written. Unzip then checks each entry's name and target again and reports how far it came.
 */
#include "engine/core/Archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/core/ArchiveLog.h"
#include "engine/core/FileUtils.h"
#include "platform/s3eFile.h"

namespace Vesk {
namespace {

// --- minizip over a block of memory (read only) -----------------------------

struct MemoryStream {
    const unsigned char* data;
    ZPOS64_T size;
    ZPOS64_T pos;
};

// The handle is the MemoryStream itself, so there is one read position for one open archive.
// Opening rewinds it, and a mode other than reading fails.
voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    auto* stream = static_cast<MemoryStream*>(opaque);
    stream->pos = 0;
    return stream;
}

uLong ZCALLBACK MemRead(voidpf, voidpf handle, void* buf, uLong size)
{
    auto* s = static_cast<MemoryStream*>(handle);
    // Reads near the end come back short, and at the end empty, instead of running past the block.
    ZPOS64_T left = s->pos < s->size ? s->size - s->pos : 0;
    uLong n = uLong(size < left ? size : left);
    std::memcpy(buf, s->data + s->pos, n);
    s->pos += n;
    return n;
}

uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf handle) { return static_cast<MemoryStream*>(handle)->pos; }

long ZCALLBACK MemSeek(voidpf, voidpf handle, ZPOS64_T offset, int origin)
{
    auto* s = static_cast<MemoryStream*>(handle);
    ZPOS64_T base;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->size; break;
    default: return -1;
    }
    // The offset is unsigned, and testing it alone first keeps the sum from wrapping round. With
    // size 100 and pos 90, a step of 20 reaches 110 and fails, leaving pos as it was; landing
    // exactly on 100 is allowed.
    if (offset > s->size || base + offset > s->size) return -1;
    s->pos = base + offset;
    return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

// --- file helpers over the drives -------------------------------------------

bool HasDrivePrefix(const char* path) { return std::strstr(path, "://") != nullptr; }

}  // namespace

// --- writer ------------------------------------------------------------------

bool ZipWriter::Open(const char* path, bool append)
{
    Close();
    if (!path) return false;
    char native[512] = "";
    // Made through the file drives, which keep it private (and close one an
    // older build left open to others), before minizip opens it by name.
    if (s3eFileHandle f = s3eFileOpen(path, "a")) s3eFileClose(f);
    if (!s3eFileGetFileString(path, S3E_FILE_REAL_PATH, native, sizeof native) || !native[0]) return false;
    m_archive = zipOpen64(native, append ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
    return m_archive != nullptr;
}

bool ZipWriter::AddEntry(const char* name)
{
    if (!m_archive) return m_entryOpen;
    // minizip writes one entry at a time, so starting a new one ends the last, even when the name
    // is null and nothing new is opened.
    if (m_entryOpen) {
        zipCloseFileInZip(m_archive);
        m_entryOpen = false;
    }
    if (!name) return false;
    while (*name == '/' || *name == '\\') ++name;
    zip_fileinfo info{};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = uInt(local.tm_sec);
    info.tmz_date.tm_min = uInt(local.tm_min);
    info.tmz_date.tm_hour = uInt(local.tm_hour);
    info.tmz_date.tm_mday = uInt(local.tm_mday);
    // tm counts months from 0 and years from 1900; minizip takes the month as it is but wants the
    // full year.
    info.tmz_date.tm_mon = uInt(local.tm_mon);
    info.tmz_date.tm_year = uInt(local.tm_year + 1900);
    m_entryOpen = zipOpenNewFileInZip(m_archive, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION) == ZIP_OK;
    return m_entryOpen;
}

void ZipWriter::WriteFromStream(std::istream& input)
{
    if (!m_archive || !m_entryOpen) return;
    char buf[2048];
    while (input) {
        input.read(buf, sizeof buf);
        // A short last read puts the stream in its fail state but still delivers bytes, so the
        // count decides: 5000 bytes go out as 2048, 2048 and 904.
        std::streamsize n = input.gcount();
        if (n <= 0) break;
        if (zipWriteInFileInZip(m_archive, buf, unsigned(n)) != ZIP_OK) break;
    }
}

void ZipWriter::Close()
{
    if (!m_archive) return;
    // The entry has to end before zipClose writes the central directory, which readers need to
    // find the entries. A repeated call finds no archive and does nothing.
    if (m_entryOpen) zipCloseFileInZip(m_archive);
    m_entryOpen = false;
    zipClose(m_archive, nullptr);
    m_archive = nullptr;
}

// --- folder lister ---------------------------------------------------------------

void FileList::AddDirectory(const String& folder, bool recursive)
{
    // Folders wait in a queue, so one listing is open at a time and depth costs no stack. Names
    // are joined without a separator, so a folder that is not empty has to end in a slash.
    std::deque<std::string> pending{folder.CStr()};
    while (!pending.empty()) {
        std::string current = pending.front();
        pending.pop_front();
        s3eFileList* list = s3eFileListDirectory((std::string(m_base.CStr()) + current).c_str());
        if (!list) continue;
        char name[50];
        while (s3eFileListNext(list, name, sizeof name) == 0) {
            std::string relative = current + name;
            std::string full = std::string(m_base.CStr()) + relative;
            // A folder met in a recursive run is queued but not listed itself, so an empty one
            // leaves no entry.
            if (recursive && s3eFileGetFileInt(full.c_str(), S3E_FILE_ISDIR) == 1) {
                pending.push_back(relative + "/");
            } else {
                m_entries.push_back({String(relative.c_str()), String(full.c_str())});
            }
        }
        s3eFileListClose(list);
    }
}

void FileList::AddFile(const String& name)
{
    m_entries.push_back({name, m_base + name});
}

void FileList::WriteZip(const char* zipPath) const
{
    ZipWriter writer;
    if (!writer.Open(zipPath, false)) return;
    for (const Entry& entry : m_entries) {
        if (entry.source.IsEmpty()) continue;
        std::string bytes;
        ReadFileBytes(entry.source.CStr(), bytes);  // an unreadable file packs as empty
        std::istringstream stream(bytes);
        writer.AddEntry(entry.name.CStr());
        writer.WriteFromStream(stream);
    }
    writer.Close();
}

// --- unpacking -----------------------------------------------------------------

bool IsSafeArchiveEntryName(const char* name)
{
    if (!name || !*name) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    if (std::strstr(name, "://")) return false;
    if (std::strchr(name, ':')) return false;  // drive letters and drive names
    std::string s(name);
    for (char& c : s)
        if (c == '\\') c = '/';
    // Refuses two dots anywhere, not just as a whole path part, so 'a..b' is turned down too.
    if (s.find("..") != std::string::npos) return false;
    return true;
}

namespace {

bool IsLinkEntry(const unz_file_info64& info)
{
    // Unix-made entries keep the file mode in the high half of the attributes.
    const unsigned madeOn = unsigned(info.version >> 8);
    const unsigned mode = unsigned(info.external_fa >> 16);
    // The high byte of the version names the system that made the entry, 3 for Unix. A mode of
    // 0120777 masks to 0120000, a symbolic link; 0100644 masks to 0100000, a regular file.
    return madeOn == 3 && (mode & 0170000u) == 0120000u;
}

// Every entry within the limits, before anything is written.
bool EntriesWithin(unzFile archive, const UnzipLimits& limits, std::vector<String>* names = nullptr)
{
    // Goes by the sizes the headers declare; Unzip compares the real byte counts while it writes.
    // On failure, names may hold the entries read so far.
    int entries = 0;
    uint64_t total = 0;
    for (int status = unzGoToFirstFile(archive); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(archive)) {
        if (status != UNZ_OK) return false;
        char name[256];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        if (info.size_filename >= sizeof name) return false;  // a cut name is not the name
        if (++entries > limits.maxEntries) return false;
        if (!IsSafeArchiveEntryName(name) || std::strchr(name, '\\') || IsLinkEntry(info)) return false;
        if (info.uncompressed_size > limits.maxEntryBytes) return false;
        total += info.uncompressed_size;
        if (total > limits.maxTotalBytes) return false;
        if (names) names->push_back(String(name));
    }
    return true;
}

unzFile OpenInMemory(MemoryStream& memory, zlib_filefunc64_def& functions)
{
    functions = {};
    functions.zopen64_file = MemOpen;
    functions.zread_file = MemRead;
    functions.zwrite_file = MemWrite;
    functions.ztell64_file = MemTell;
    functions.zseek64_file = MemSeek;
    functions.zclose_file = MemClose;
    functions.zerror_file = MemError;
    // The callbacks reach the bytes through this pointer; the file name passed below is a dummy
    // that MemOpen ignores.
    functions.opaque = &memory;
    return unzOpen2_64("memory", &functions);
}

// Entries with a refused name or target, and files that cannot be opened for writing, are passed
// over, but a read, write or checksum error ends the run. What was written before that stays in
// place, including part of the failing file.
UnzipReport Unzip(const void* bytes, int count, const char* destination, const UnzipLimits* limits)
{
    UnzipReport report;
    if (!bytes || count <= 0 || !destination) return report;
    MemoryStream memory{static_cast<const unsigned char*>(bytes), ZPOS64_T(count), 0};
    zlib_filefunc64_def functions{};
    unzFile archive = OpenInMemory(memory, functions);
    if (!archive) return report;
    report.opened = true;
    // A refusal here counts as one for the whole archive, however many entries break the limits.
    if (limits && !EntriesWithin(archive, *limits)) {
        LogUnzipRefusal(("refused an archive for '" + std::string(destination) + "' that breaks its limits").c_str());
        report.refused = 1;
        unzClose(archive);
        return report;
    }

    // Bare destinations are folders of the user's data.
    std::string base = HasDrivePrefix(destination) ? std::string(destination) : "ram://" + std::string(destination);

    int status = unzGoToFirstFile(archive);
    while (status == UNZ_OK) {
        char name[256];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        std::string target = base + name;
        if (!IsSafeArchiveEntryName(name) || !s3eFileIsContainedPath(target.c_str())) {
            LogUnzipRefusal(("refused entry '" + std::string(name) + "', which leaves '" + destination + "'").c_str());
            ++report.refused;
            status = unzGoToNextFile(archive);
            continue;
        }
        const char* slash = std::strrchr(name, '/');
        const char* backslash = std::strrchr(name, '\\');
        // Takes the part behind whichever separator comes last: 'a/b.txt' gives 'b.txt', and
        // 'docs/' gives an empty string, the mark of a folder entry.
        const char* filePart = slash > backslash ? slash + 1 : backslash ? backslash + 1 : name;
        // What is unpacked is the user's alone, like the rest of the user's
        // data (archives bring profiles and language packs).
        if (!*filePart) {  // a folder entry
            CreatePrivateDirectories(target.c_str());
            status = unzGoToNextFile(archive);
            continue;
        }
        if (unzOpenCurrentFile(archive) != UNZ_OK) {
            unzCloseCurrentFile(archive);
            report.stoppedOnError = true;
            break;
        }
        if (filePart != name) CreatePrivateDirectories(target.c_str());
        const int out = OpenPrivateFileForWriting(target.c_str());
        if (out < 0) {
            unzCloseCurrentFile(archive);
            status = unzGoToNextFile(archive);
            continue;
        }
        bool failed = false;
        uint64_t written = 0;
        char buf[1024];
        for (;;) {
            // Zero is the end of the entry and a negative count an error. The test for n < 0 has
            // to stay first below, so that a negative count is not converted to a huge size.
            int n = unzReadCurrentFile(archive, buf, sizeof buf);
            if (n == 0) break;
            written += uint64_t(n > 0 ? n : 0);
            // Data running past the size its header gave is not trusted.
            if (n < 0 || (limits && written > info.uncompressed_size) || !WriteToDescriptor(out, buf, size_t(n))) {
                failed = true;
                break;
            }
        }
        // A delayed write error may first show up on close.
        if (::close(out) != 0) failed = true;
        if (failed) {
            unzCloseCurrentFile(archive);
            report.stoppedOnError = true;
            break;
        }
        if (unzCloseCurrentFile(archive) != UNZ_OK) {  // for example a checksum mismatch
            report.stoppedOnError = true;
            break;
        }
        ++report.filesWritten;
        status = unzGoToNextFile(archive);
    }
    unzClose(archive);
    return report;
}

}  // namespace

UnzipReport UnzipToFolder(const void* bytes, int count, const char* destination)
{
    // Without limits the scan ahead and the check against the declared size are skipped, but each
    // entry's name and target are still tested.
    return Unzip(bytes, count, destination, nullptr);
}

UnzipReport UnzipToFolder(const void* bytes, int count, const char* destination, const UnzipLimits& limits)
{
    return Unzip(bytes, count, destination, &limits);
}

bool ListArchiveEntries(const void* bytes, int count, const UnzipLimits& limits, std::vector<String>& names)
{
    names.clear();
    if (!bytes || count <= 0) return false;
    MemoryStream memory{static_cast<const unsigned char*>(bytes), ZPOS64_T(count), 0};
    zlib_filefunc64_def functions{};
    unzFile archive = OpenInMemory(memory, functions);
    if (!archive) return false;
    const bool within = EntriesWithin(archive, limits, &names);
    unzClose(archive);
    // The caller gets all the names or none, since the scan may have stopped halfway.
    if (!within) names.clear();
    return within;
}

}  // namespace Vesk
