#pragma once
// Zip archives: a writer over a file on the drives, a folder lister that
// feeds it, and unpacking of an archive held in memory into a folder of the
// user's data.
#include <cstdint>
#include <istream>
#include <vector>

#include "engine/core/String.h"

namespace Vesk {

class ZipWriter {
public:
    ZipWriter() = default;
    ~ZipWriter() { Close(); }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Creates the archive (or adds to an existing one when append is set).
    bool Open(const char* path, bool append);
    // Starts an entry; leading "/" and "\" are dropped from the name.
    bool AddEntry(const char* name);
    // Copies the stream into the open entry.
    void WriteFromStream(std::istream& input);
    void Close();
    bool IsOpen() const { return m_archive != nullptr; }

private:
    void* m_archive = nullptr;
    bool m_entryOpen = false;
};

class FileList {
public:
    struct Entry {
        String name;    // in the archive
        String source;  // path of the file to pack
    };

    explicit FileList(const String& base = String("")) : m_base(base) {}

    // Lists base + folder; with recursive, the files of each folder come
    // before those of its sub-folders.
    void AddDirectory(const String& folder, bool recursive);
    void AddFile(const String& name);
    void WriteZip(const char* zipPath) const;

    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    String m_base;
};

// Outcome of unpacking, for callers and tests; the unpacker itself carries on
// past refused or unwritable entries and stops at the first unreadable one.
struct UnzipReport {
    bool opened = false;
    int filesWritten = 0;
    int refused = 0;         // names that would leave the destination
    bool stoppedOnError = false;
};

// Unpacks an archive held in memory below destination (a bare folder such
// as "langTemp/", which lands on "ram://"). Entry names that climb out of
// the destination, are absolute or name a drive are refused and reported.
UnzipReport UnzipToFolder(const void* bytes, int count, const char* destination);

// Bounds for archives from outside. With them the whole archive is checked
// before anything is written, and one bad entry refuses all of it: a name
// that leaves the folder or holds a backslash, a link, too many entries, or
// sizes beyond the caps (also when the data runs longer than its header).
struct UnzipLimits {
    int maxEntries = 256;
    uint64_t maxEntryBytes = 8u << 20;
    uint64_t maxTotalBytes = 32u << 20;
};
UnzipReport UnzipToFolder(const void* bytes, int count, const char* destination, const UnzipLimits& limits);
// The entry names of an archive within the limits; false (and no names)
// when it does not open or breaks them.
bool ListArchiveEntries(const void* bytes, int count, const UnzipLimits& limits, std::vector<String>& names);

// True when an archive entry name stays inside the folder it is unpacked to.
bool IsSafeArchiveEntryName(const char* name);

}  // namespace Vesk
