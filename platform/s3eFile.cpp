// File interface: integer handles over the drive back ends, one shared
// 512-byte buffer for small transfers, text-mode line ends, listings and
// questions about files by path.
#include "platform/s3eFile.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/s3eDebug.h"
#include "platform/s3eError.h"
#include "platform/s3eFileInternal.h"

namespace {

// Set in every access value from ParseMode that can write (20, 25, 28, 50 and 58) and clear in 9,
// plain reading.
constexpr int32_t kWriteBit = 0x10;

// Turns a caller's handle into its record and reports a bad one itself, so callers only return
// their own failure value.
s3eFileRecord* Record(s3eFileHandle h) {
    s3eFileRecord* r = FileGlobals().m_Files.RecordOfHandle(h, S3E_FILE_HANDLE_BASE);
    if (!r) s3eFileReport(S3E_FILE_ERR_PARAM, 2);
    return r;
}

// Every back-end call checks that the drive still exists.
bool DriveAlive(s3eFileDrive* d) {
    bool ok = d && d->m_Valid;
    S3E_ASSERT_X("S3E", ok, "fs->m_Valid", 0, "File system function invoked on deleted file system");
    if (!ok) s3eFileReport(S3E_FILE_ERR_GENERIC, 2);
    // A drive that is valid but has no back end also counts as unusable, though without a report.
    return ok && d->m_Type;
}

// This and the two helpers below work at the back end's own position, which differs from the
// caller's while the shared buffer holds read-ahead or unwritten bytes. A missing back-end
// operation gives -1 here and 0 bytes in the other two.
int64_t BackSeek(s3eFileRecord* f, int64_t off, int origin) {
    if (!DriveAlive(f->m_Drive) || !f->m_Drive->m_Type->m_Seek) return -1;
    return f->m_Drive->m_Type->m_Seek(f->m_Drive, f->m_Handle, off, origin);
}

uint32_t BackRead(s3eFileRecord* f, void* buf, uint32_t n) {
    if (!DriveAlive(f->m_Drive) || !f->m_Drive->m_Type->m_Read) return 0;
    return f->m_Drive->m_Type->m_Read(f->m_Drive, buf, n, f->m_Handle);
}

uint32_t BackWrite(s3eFileRecord* f, const void* buf, uint32_t n) {
    if (!DriveAlive(f->m_Drive) || !f->m_Drive->m_Type->m_Write) return 0;
    return f->m_Drive->m_Type->m_Write(f->m_Drive, buf, n, f->m_Handle);
}

// At most one record owns the shared buffer at a time; the cursor, end and fill counts belong to
// that record alone.
bool Holds(const s3eFileRecord* f) { return FileGlobals().m_BufFile == f; }

// Flushing first writes the former owner's pending bytes and puts its back end where its caller
// left off. Calling this for the file that already owns the buffer is also useful: it empties the
// buffer and starts again at the same place.
void Attach(s3eFileRecord* f) {
    s3eFileFlushBuffer();
    FileGlobals().m_BufFile = f;
    FileGlobals().m_BufCursor = FileGlobals().m_BufEnd = FileGlobals().m_BufFill = 0;
    FileGlobals().m_BufDirty = false;
}

// Hands out buffered bytes first, then refills or reads directly. With 12 bytes left and 100
// wanted, it copies 12, reads a block of 512, copies 88 of it and leaves the cursor at 88.
uint32_t BufferedRead(s3eFileRecord* f, uint8_t* dst, uint32_t n) {
    s3eFileGlobals& g = FileGlobals();
    uint32_t delivered = 0;
    // Written bytes are given to the back end before reading over them.
    if (Holds(f) && g.m_BufDirty) Attach(f);
    if (Holds(f)) {
        int64_t avail = g.m_BufEnd - g.m_BufCursor;
        if (avail >= (int64_t)n) {
            std::memcpy(dst, g.m_Buf + g.m_BufCursor, n);
            g.m_BufCursor += n;
            return n;
        }
        if (avail > 0) {
            std::memcpy(dst, g.m_Buf + g.m_BufCursor, (size_t)avail);
            delivered = (uint32_t)avail;
            // All buffered bytes are used up, so the back end now stands exactly where the caller
            // does and the rest can be read from there.
            g.m_BufCursor = g.m_BufEnd = g.m_BufFill = 0;
        }
    } else {
        Attach(f);
    }
    uint32_t rest = n - delivered;
    if (rest < S3E_FILE_BUFFER_SIZE) {
        // Asks for a whole block however little is wanted, so that the small reads that follow are
        // served from memory.
        uint32_t got = BackRead(f, g.m_Buf, S3E_FILE_BUFFER_SIZE);
        if (got > 0) {
            g.m_BufCursor = 0;
            g.m_BufEnd = g.m_BufFill = got;
            uint32_t k = rest < got ? rest : got;
            std::memcpy(dst + delivered, g.m_Buf, k);
            g.m_BufCursor = k;
            delivered += k;
        }
    } else {
        // A remainder of 512 bytes or more goes straight to the caller's memory and skips the
        // buffer.
        delivered += BackRead(f, dst + delivered, rest);
    }
    // Set by any short delivery, which includes a back-end read that failed.
    if (delivered < n) f->m_Flags |= S3E_FILE_FLAG_EOF;
    return delivered;
}

uint32_t BufferedWrite(s3eFileRecord* f, const uint8_t* src, uint32_t n) {
    s3eFileGlobals& g = FileGlobals();
    f->m_Modified = 1;
    // A write larger than the buffer goes straight to the back end. Earlier buffered bytes must be
    // flushed first, or they would land after it. Exactly 512 bytes still take the buffered way.
    if (n > (uint32_t)S3E_FILE_BUFFER_SIZE) {
        if (Holds(f)) s3eFileFlushBuffer();
        if (f->m_Drive->m_ReadOnly) return 0;
        return BackWrite(f, src, n);
    }
    if (!Holds(f)) Attach(f);
    // The bytes must fit behind the cursor in one piece: with the cursor at 500, a write of 20
    // flushes and starts again at 0.
    if (g.m_BufCursor + n > S3E_FILE_BUFFER_SIZE) Attach(f);
    std::memcpy(g.m_Buf + g.m_BufCursor, src, n);
    g.m_BufDirty = true;
    g.m_BufCursor += n;
    // The end moves only when the write passes it, so overwriting the middle of a block that was
    // read in keeps the bytes behind it.
    if (g.m_BufCursor > g.m_BufEnd) g.m_BufEnd = g.m_BufCursor;
    // Success here means the bytes are stored in the buffer; a back end that refuses them shows up
    // later, in s3eFileFlushBuffer.
    return n;
}

bool HasUnreadBuffered(const s3eFileRecord* f) { return Holds(f) && FileGlobals().m_BufEnd - FileGlobals().m_BufCursor > 0; }

// One character of a text-mode read: CR LF gives LF, a final lone CR is dropped.
int TextGetc(s3eFileRecord* f) {
    int c;
    // A byte put back goes through the same CR test as a fresh one, so CR CR LF comes out as CR,
    // then LF.
    if (f->m_PushBack >= 0) {
        c = f->m_PushBack;
        f->m_PushBack = -1;
    } else {
        uint8_t b;
        if (BufferedRead(f, &b, 1) != 1) return -1;
        c = b;
    }
    if (c == 13) {
        uint8_t b;
        if (BufferedRead(f, &b, 1) != 1) return -1;
        if (b == 10) return 10;
        f->m_PushBack = b;
        return 13;
    }
    return c;
}

// The back end stands m_BufFill bytes past the start of the buffer, the caller m_BufCursor bytes.
// After a 512-byte block read at 0 with 100 bytes used, that is 512 + 100 - 512 = 100; with 30
// bytes written at 200 the fill is 0 and the result is 230.
int64_t LogicalPos(s3eFileRecord* f) {
    int64_t pos = BackSeek(f, 0, 1);
    if (pos < 0) return -1;
    if (Holds(f)) pos += FileGlobals().m_BufCursor - FileGlobals().m_BufFill;
    return pos;
}

// Parses a mode text into its access value; 0 on failure (reported).
int32_t ParseMode(const char* mode, bool* text, bool* skipCallbacks) {
    char m[10];
    // Only nine characters are looked at; strncpy adds no NUL when it cuts, so the next line does.
    std::strncpy(m, mode, 9);
    m[9] = 0;
    if (std::strpbrk(m, "MVCR"))
        S3E_ASSERT_X("S3E", false, "false", 0, "Use of filepath mode chars (M,V,C,R) with s3eFileOpen is deprecated");
    // Text is the default: without a 'b' the file is opened as text, and an explicit 't' changes
    // nothing.
    bool binary = false, textAsked = false;
    *skipCallbacks = false;
    // A qualifier in second place is taken out so the table can match: "rb+" becomes "r+" with
    // binary noted.
    if (m[0] && (m[1] == 'U' || m[1] == 'b' || m[1] == 't')) {
        if (m[1] == 'U') *skipCallbacks = true;
        else if (m[1] == 'b') binary = true;
        else textAsked = true;
        std::memmove(m + 1, m + 2, std::strlen(m + 2) + 1);
    }
    struct Access {
        const char* text;
        int32_t value;
    };
    // Matching is by prefix, so the forms with '+' must come first; otherwise "r" would match "r+"
    // and leave the '+' over as an error.
    static const Access kModes[] = {{"r+", 25}, {"w+", 28}, {"a+", 58}, {"r", 9}, {"w", 20}, {"a", 50}};
    int32_t access = 0;
    const char* rest = nullptr;
    for (const Access& a : kModes) {
        size_t n = std::strlen(a.text);
        if (std::strncmp(m, a.text, n) == 0) {
            access = a.value;
            rest = m + n;
            break;
        }
    }
    if (access && (*rest == 'b' || *rest == 't')) {
        if (*rest == 'b') binary = true;
        else textAsked = true;
        ++rest;
    }
    if (access && *rest == 'U') {
        *skipCallbacks = true;
        ++rest;
    }
    // Characters left after the access text and its qualifiers make the whole mode invalid.
    if (!access || *rest) {
        s3eFileReport(S3E_FILE_ERR_INVALID_MODE, 2);
        return 0;
    }
    (void)textAsked;
    *text = !binary;
    return access;
}

// --- listing names ---------------------------------------------------------

struct NameList {
    // One block of NUL-terminated names closed by an empty one, such as a NUL b NUL NUL. The
    // struct does not free it: s3eFileListDirectory either frees it or passes it on to a list
    // record.
    char* buf = nullptr;
    size_t used = 1;  // the final NUL
    size_t cap = 0;
    // Once set, further names are ignored; the block built so far stays valid and still has to be
    // freed.
    bool outOfMemory = false;

    // Names kept sorted by unsigned bytes, each once.
    void Add(const char* name) {
        // An empty name would read as the end of the list.
        if (outOfMemory || !name[0]) return;
        size_t len = std::strlen(name);
        if (used + len + 1 > cap) {
            // Starts at 512 bytes and at least doubles, so adding many names takes few
            // reallocations.
            size_t want = cap * 2 > 512 ? cap * 2 : 512;
            while (want < used + len + 1) want *= 2;
            char* grown = static_cast<char*>(std::realloc(buf, want));
            if (!grown) {
                outOfMemory = true;
                return;
            }
            // A fresh block needs its closing NUL before the search below can walk it.
            if (!buf) grown[0] = 0;
            buf = grown;
            cap = want;
        }
        char* p = buf;
        while (*p) {
            int c = std::strcmp(p, name);
            if (c == 0) return;
            if (c > 0) break;
            p += std::strlen(p) + 1;
        }
        // The tail includes the closing NUL. Adding "b" to a NUL c NUL NUL finds offset 2, moves 3
        // bytes up by 2 and raises used from 5 to 7.
        size_t tail = (size_t)((buf + used) - p);
        std::memmove(p + len + 1, p, tail);
        std::memcpy(p, name, len + 1);
        used += len + 1;
    }
};

// Adds one drive's names to a list that may already hold another's. False means the path could not
// be listed; an empty directory still gives true.
bool ListDrive(s3eFileDrive* d, const char* path, NameList& names) {
    const s3eFileSystemType* t = d->m_Type;
    if (!t || !t->m_ListOpen || !t->m_ListNext || !t->m_ListClose) return false;
    void* st = t->m_ListOpen(d, path);
    if (!st) return false;
    char name[512];
    while (t->m_ListNext(d, st, name, sizeof(name)) == 0) names.Add(name);
    t->m_ListClose(d, st);
    return true;
}

}  // namespace

// The host mode is binary even for text handles, since line ends are handled in TextGetc.
const char* s3eFileHostModeText(int32_t access) {
    switch (access) {
    case 9: return "rb";
    case 20: return "wb";
    case 25: return "r+b";
    case 28: return "w+b";
    case 50: return "ab";
    case 58: return "a+b";
    default: return "";
    }
}

void s3eFileFlushBuffer() {
    s3eFileGlobals& g = FileGlobals();
    s3eFileRecord* f = g.m_BufFile;
    if (!f) return;
    // From here no record owns the buffer; the file's next small transfer has to attach again.
    g.m_BufFile = nullptr;
    int64_t pos = BackSeek(f, 0, 1);
    // The file offset of the buffer's first byte: a block of 512 read at 1024 leaves the back end
    // at 1536, and 1536 - 512 gives 1024 again.
    int64_t start = pos < 0 ? 0 : pos - g.m_BufFill;
    if (g.m_BufDirty) {
        if (!f->m_Drive->m_ReadOnly) {
            BackSeek(f, start, 0);
            // Writes everything up to the end mark, read-in bytes included, because the buffer
            // does not track which of them changed.
            uint32_t wrote = BackWrite(f, g.m_Buf, (uint32_t)g.m_BufEnd);
            if (wrote < (uint32_t)g.m_BufEnd) s3eFileReport(S3E_FILE_ERR_DATA, 1);
        }
        g.m_BufDirty = false;
    }
    // Puts the back end at the caller's position. Without this, read-ahead the caller has not seen
    // would be skipped by the next transfer.
    BackSeek(f, start + g.m_BufCursor, 0);
    g.m_BufCursor = g.m_BufEnd = g.m_BufFill = 0;
}

void s3eFileCloseRecord(s3eFileRecord* rec) {
    // Has to come before the back end closes the file, since the flush still seeks and writes
    // through its handle.
    if (Holds(rec)) s3eFileFlushBuffer();
    if (rec->m_Drive && rec->m_Drive->m_Type && rec->m_Drive->m_Type->m_Close && rec->m_Handle)
        rec->m_Drive->m_Type->m_Close(rec->m_Drive, rec->m_Handle);
    FileGlobals().m_Files.Free(rec);
}

int s3eFileOpenCount() {
    int n = 0;
    for (int i = 0; i < 128; ++i) n += FileGlobals().m_Files.InUse(i) ? 1 : 0;
    return n;
}

s3eFileHandle s3eFileOpen(const char* path, const char* mode) {
    if (!FileGlobals().m_Started) {
        s3eFileReport(S3E_FILE_ERR_UNINITIALISED, 1);
        return 0;
    }
    if (!mode) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 2);
        return 0;
    }
    char p[S3E_FILE_MAX_PATH + 4];
    if (s3eFileCopyPath(p, path, 1) != 0) return 0;
    // The slot is taken before the mode is parsed, so every failure from here on must free it.
    s3eFileRecord* rec = FileGlobals().m_Files.Allocate();
    if (!rec) {
        s3eFileReport(S3E_FILE_ERR_TOO_MANY, 2);
        return 0;
    }
    rec->m_Handle = nullptr;
    rec->m_PushBack = -1;
    bool text = false, skipCallbacks = false;
    int32_t access = ParseMode(mode, &text, &skipCallbacks);
    if (!access) {
        FileGlobals().m_Files.Free(rec);
        return 0;
    }
    if (text) rec->m_Flags |= S3E_FILE_FLAG_TEXT;
    uint32_t flags = access == 9 ? 0x000u : access == 25 ? 0x001u : 0x005u;
    if (skipCallbacks) flags |= S3E_FILE_RESOLVE_NO_CALLBACK;
    s3eFileDrive* d = s3eFileResolveDrive(path, flags, 1);
    if (!d) {
        FileGlobals().m_Files.Free(rec);
        return 0;
    }
    rec->m_PathHash = s3eFilePathHash(p);
    rec->m_Access = access;
    // A file may have many readers, or one handle that can write and no others. The new record is
    // already in use at this point and must skip itself.
    for (int i = 0; i < 128; ++i) {
        if (!FileGlobals().m_Files.InUse(i)) continue;
        s3eFileRecord& other = FileGlobals().m_Files.At(i);
        if (&other == rec || other.m_PathHash != rec->m_PathHash) continue;
        if ((other.m_Access & kWriteBit) || (access & kWriteBit)) {
            S3E_ASSERT_X("S3E", false, "false", 0,
                         "Simultaneous read and write handles to the same file (%s) is not supported.", p);
            s3eFileReport(S3E_FILE_ERR_ACCESS, 1);
            FileGlobals().m_Files.Free(rec);
            return 0;
        }
    }
    void* h = nullptr;
    if (d->m_Type && d->m_Type->m_Open) h = d->m_Type->m_Open(d, p, s3eFileHostModeText(access), access);
    if (!h) {
        s3eFileReport(S3E_FILE_ERR_DEVICE, 1);
        FileGlobals().m_Files.Free(rec);
        return 0;
    }
    rec->m_Handle = h;
    // The drive is stored only once the file is open. The handle returned is the record's slot
    // number plus a fixed base, which Record undoes.
    rec->m_Drive = d;
    return S3E_FILE_HANDLE_BASE + FileGlobals().m_Files.IndexOf(rec);
}

int s3eFileClose(s3eFileHandle file) {
    s3eFileRecord* f = Record(file);
    if (!f) return 1;
    s3eFileCloseRecord(f);
    return 0;
}

uint32_t s3eFileRead(void* buffer, uint32_t elemSize, uint32_t count, s3eFileHandle file) {
    s3eFileRecord* f = Record(file);
    if (!f) return 0;
    if (!buffer) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 2);
        return 0;
    }
    // The product is taken in 64 bits so that it cannot wrap, then limited to what a 32-bit count
    // can hold. The test for zero also protects the division at the end.
    uint64_t total64 = (uint64_t)elemSize * count;
    if (total64 == 0) return 0;
    uint32_t total = total64 > 0xFFFFFFFFull ? 0xFFFFFFFFu : (uint32_t)total64;
    uint8_t* dst = static_cast<uint8_t*>(buffer);
    uint32_t got = 0;
    if (f->m_Flags & S3E_FILE_FLAG_TEXT) {
        // Counts characters after line-end conversion: a file holding a CR LF b delivers three
        // bytes, not four.
        while (got < total) {
            int c = TextGetc(f);
            if (c < 0) break;
            dst[got++] = (uint8_t)c;
        }
    } else {
        got = BufferedRead(f, dst, total);
    }
    if (got < total) {
        f->m_Flags |= S3E_FILE_FLAG_EOF;
        if (!HasUnreadBuffered(f)) s3eFileReport(S3E_FILE_ERR_EOF, 0);
    }
    // Only whole elements count: 10 bytes with an element size of 4 return 2, although all 10 were
    // stored and the position has moved past them.
    return got / elemSize;
}

uint32_t s3eFileWrite(const void* buffer, uint32_t elemSize, uint32_t count, s3eFileHandle file) {
    s3eFileRecord* f = Record(file);
    if (!f) return 0;
    if (!buffer) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 1);
        return 0;
    }
    if (elemSize == 0 || count == 0) return 0;
    uint64_t total64 = (uint64_t)elemSize * count;
    // An oversized request is refused outright here, where s3eFileRead limits it.
    if (total64 > 0xFFFFFFFFull) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 1);
        return 0;
    }
    // A character read ahead by TextGetc no longer applies once the caller writes.
    if (f->m_Flags & S3E_FILE_FLAG_TEXT) f->m_PushBack = -1;
    if (f->m_Drive->m_ReadOnly) {
        s3eFileReport(S3E_FILE_ERR_READ_ONLY, 1);
        return 0;
    }
    uint32_t total = (uint32_t)total64;
    if (BufferedWrite(f, static_cast<const uint8_t*>(buffer), total) != total) {
        s3eFileReport(S3E_FILE_ERR_DATA, 2);
        return 0;
    }
    // The result is all or nothing: the full count or 0.
    return count;
}

int s3eFileGetChar(s3eFileHandle file) {
    s3eFileRecord* f = Record(file);
    if (!f) return -1;
    int c;
    if (f->m_Flags & S3E_FILE_FLAG_TEXT) {
        c = TextGetc(f);
    } else {
        // The byte is unsigned, so 0xFF comes back as 255 and stays distinct from the -1 for the
        // end.
        uint8_t b;
        c = BufferedRead(f, &b, 1) == 1 ? b : -1;
    }
    if (c < 0) {
        f->m_Flags |= S3E_FILE_FLAG_EOF;
        s3eFileReport(S3E_FILE_ERR_EOF, 0);
    }
    return c;
}

int s3eFilePutChar(char c, s3eFileHandle file) {
    s3eFileRecord* f = Record(file);
    if (!f) return -1;
    if (f->m_Drive->m_ReadOnly) {
        s3eFileReport(S3E_FILE_ERR_READ_ONLY, 1);
        return -1;
    }
    uint8_t b = (uint8_t)c;
    if (BufferedWrite(f, &b, 1) != 1) {
        s3eFileReport(S3E_FILE_ERR_DATA, 1);
        return -1;
    }
    // Returned as an unsigned value, so a successful write is never mistaken for -1.
    return b;
}

char* s3eFileReadString(char* buffer, uint32_t size, s3eFileHandle file) {
    s3eFileRecord* f = Record(file);
    if (!f) return nullptr;
    if (!buffer) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 2);
        return nullptr;
    }
    if (size == 0) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 1);
        return nullptr;
    }
    uint32_t n = 0;
    // Leaves room for the NUL, so a size of 1 gives an empty text without reading. The newline is
    // kept, and null for the end comes only when nothing at all was read.
    while (n + 1 < size) {
        uint8_t b;
        if (BufferedRead(f, &b, 1) != 1) {
            if (n == 0) return nullptr;
            break;
        }
        buffer[n++] = (char)b;
        if (b == '\n') break;
    }
    buffer[n] = 0;
    return buffer;
}

int s3eFileSeek(s3eFileHandle file, int32_t offset, int origin) {
    s3eFileRecord* f = Record(file);
    if (!f) return 1;
    if (origin < 0 || origin > 2) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 1);
        return 1;
    }
    if (offset < 0) {
        // Works out the target first and refuses one before the start: at position 100, an offset
        // of -150 from the current place gives -50.
        int64_t target = offset;
        if (origin == 1) target = LogicalPos(f) + offset;
        else if (origin == 2) target = (int64_t)s3eFileGetSize(file) + offset;
        if (target < 0) {
            s3eFileReport(S3E_FILE_ERR_PARAM, 1);
            return 1;
        }
    }
    // The flush moves the back end to the caller's position, so an offset from the current place
    // counts from there and not from the end of the read-ahead.
    if (Holds(f)) s3eFileFlushBuffer();
    if (f->m_Flags & S3E_FILE_FLAG_TEXT) f->m_PushBack = -1;
    if (BackSeek(f, offset, origin) < 0) {
        s3eFileReport(S3E_FILE_ERR_DEVICE, 1);
        return 1;
    }
    f->m_Flags &= (uint8_t)~S3E_FILE_FLAG_EOF;
    return 0;
}

int32_t s3eFileTell(s3eFileHandle file) {
    s3eFileRecord* f = Record(file);
    if (!f) return -1;
    return (int32_t)LogicalPos(f);
}

int s3eFileDuplicateDescriptor(s3eFileHandle file) {
    s3eFileRecord* f = Record(file);
    if (!f || !DriveAlive(f->m_Drive) || !f->m_Drive->m_Type->m_Duplicate) return -1;
    return f->m_Drive->m_Type->m_Duplicate(f->m_Drive, f->m_Handle);
}

int32_t s3eFileGetSize(s3eFileHandle file) {
    s3eFileRecord* f = Record(file);
    if (!f) return -1;
    // The size is found by seeking to the end and back. Errors of the single steps are held back
    // so that a failure gives one report below.
    s3eErrorSuppress();
    // The position must be taken before the flush, and the flush must come before the seek to the
    // end so that buffered writes count in the size.
    int64_t pos = LogicalPos(f);
    if (Holds(f)) s3eFileFlushBuffer();
    f->m_PushBack = -1;
    int64_t size = pos < 0 ? -1 : BackSeek(f, 0, 2);
    bool back = pos >= 0 && BackSeek(f, pos, 0) >= 0;
    s3eErrorRestore();
    if (size < 0 || !back) {
        s3eFileReport(S3E_FILE_ERR_DEVICE, 1);
        return -1;
    }
    return (int32_t)size;
}

// Tells whether a read has already come up short: reading exactly the last byte still gives 0. A
// bad handle gives 1, so a loop that waits for the end stops.
int s3eFileEOF(s3eFileHandle file) {
    s3eFileRecord* f = FileGlobals().m_Files.RecordOfHandle(file, S3E_FILE_HANDLE_BASE);
    if (!f) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 2);
        return 1;
    }
    if (HasUnreadBuffered(f)) return 0;
    return (f->m_Flags & S3E_FILE_FLAG_EOF) ? 1 : 0;
}

void s3eFileFlushAll() {
    // Buffered bytes must reach the back end before the back ends are asked to flush.
    s3eFileFlushBuffer();
    for (int i = 0; i < 128; ++i) {
        if (!FileGlobals().m_Files.InUse(i)) continue;
        s3eFileRecord& f = FileGlobals().m_Files.At(i);
        if (!f.m_Modified || !f.m_Drive || !f.m_Drive->m_Type || !f.m_Drive->m_Type->m_Flush) continue;
        // The mark stays set when the flush fails, so the next call tries that file again.
        if (f.m_Drive->m_Type->m_Flush(f.m_Drive, f.m_Handle) == 0) f.m_Modified = 0;
    }
}

// --- questions by path -------------------------------------------------------

bool s3eFileCheckExists(const char* path) {
    char p[S3E_FILE_MAX_PATH + 4];
    if (s3eFileCopyPath(p, path, 1) != 0) return false;
    s3eFileDrive* d = s3eFileResolveDrive(path, S3E_FILE_RESOLVE_QUIET, 1);
    if (!d || !d->m_Type || !d->m_Type->m_Exists) return false;
    // The raw drive gets the path just as the caller wrote it; other drives get the copy from
    // s3eFileCopyPath. The functions below follow the same rule.
    return d->m_Type->m_Exists(d, d->m_Index == S3E_FILE_DRIVE_RAW ? path : p);
}

int s3eFileDelete(const char* path) {
    char p[S3E_FILE_MAX_PATH + 4];
    if (s3eFileCopyPath(p, path, 1) != 0) return 1;
    s3eFileDrive* d = s3eFileResolveDrive(path, 0x201, 1);
    if (!d || d->m_ReadOnly || !d->m_Type->m_Delete) return 1;
    return d->m_Type->m_Delete(d, d->m_Index == S3E_FILE_DRIVE_RAW ? path : p);
}

int s3eFileMakeDirectory(const char* path) {
    char p[S3E_FILE_MAX_PATH + 4];
    if (s3eFileCopyPath(p, path, 1) != 0) return 1;
    s3eFileDrive* d = s3eFileResolveDrive(path, 0x005, 1);
    if (!d) return 1;
    const char* q = d->m_Index == S3E_FILE_DRIVE_RAW ? path : p;
    const s3eFileSystemType* t = d->m_Type;
    bool isFile = t->m_Exists && t->m_Exists(d, q);
    bool isDir = t->m_IsDir && t->m_IsDir(d, q);
    // An existing directory is a failure too, so callers that only want it to be there must allow
    // for S3E_FILE_ERR_EXISTS.
    if (isFile || isDir) {
        s3eFileReport(S3E_FILE_ERR_EXISTS, 1);
        return 1;
    }
    return t->m_MakeDir ? t->m_MakeDir(d, q) : 1;
}

int s3eFileRename(const char* from, const char* to) {
    char a[S3E_FILE_MAX_PATH + 4], b[S3E_FILE_MAX_PATH + 4];
    if (s3eFileCopyPath(a, from, 1) != 0 || s3eFileCopyPath(b, to, 1) != 0) return 1;
    // Equal paths succeed at once, without checking that the file exists.
    if (std::strcmp(a, b) == 0) return 0;
    // Pending writes reach their files before any name changes.
    s3eFileFlushAll();
    if (s3eFileResolveDrive(to, 0x120, 1)) {
        s3eFileReport(S3E_FILE_ERR_EXISTS, 1);
        return 1;
    }
    // These are the flags S3E_FILE_ISDIR and S3E_FILE_ISFILE use, so the source must be a file; a
    // directory is reported as not found.
    if (s3eFileResolveDrive(from, 0x110, 1) || !s3eFileResolveDrive(from, 0x100, 1)) {
        s3eFileReport(S3E_FILE_ERR_NOT_FOUND, 1);
        return 1;
    }
    s3eErrorSuppress();
    s3eFileDrive* dt = s3eFileResolveDrive(to, 0x205, 1);
    s3eFileDrive* df = s3eFileResolveDrive(from, 0x000, 1);
    s3eErrorRestore();
    if (!dt || !df) {
        s3eFileReport(S3E_FILE_ERR_NOT_FOUND, 1);
        return 1;
    }
    // A rename stays within one drive; nothing is copied from one to another.
    if (dt != df) {
        s3eFileReport(S3E_FILE_ERR_ACCESS, 1);
        return 1;
    }
    if (!df->m_Type->m_Rename) return 1;
    bool raw = df->m_Index == S3E_FILE_DRIVE_RAW;
    return df->m_Type->m_Rename(df, raw ? from : a, raw ? to : b);
}

s3eFileList* s3eFileListDirectory(const char* path) {
    char p[S3E_FILE_MAX_PATH + 4];
    if (path) {
        if (s3eFileCopyPath(p, path, 1) != 0) return nullptr;
        if (!p[0]) {
            s3eFileReport(S3E_FILE_ERR_INVALID_PATH, 1);
            return nullptr;
        }
    }
    // Filled in one of three ways: the drive prefixes for a null path, the ROM and RAM drives
    // merged for a path without "://", and otherwise the one drive named. A name found on both ROM
    // and RAM appears once.
    NameList names;
    bool any = false;
    s3eFileDrive* drives = FileGlobals().m_Drives;
    if (!path) {
        for (int i = 0; i < S3E_FILE_DRIVE_COUNT; ++i)
            if (drives[i].m_Valid && i != S3E_FILE_DRIVE_RAW) {
                names.Add(drives[i].m_Prefix);
                any = true;
            }
    } else if (!std::strstr(path, "://")) {
        for (int i : {S3E_FILE_DRIVE_ROM, S3E_FILE_DRIVE_RAM})
            if (drives[i].m_Valid && ListDrive(&drives[i], p, names)) any = true;
    } else {
        int slot = s3eFileGetDriveIndex(path);
        if (slot >= 0) any = ListDrive(&drives[slot], slot == S3E_FILE_DRIVE_RAW ? path : p, names);
    }
    if (!any) {
        std::free(names.buf);
        s3eFileReport(S3E_FILE_ERR_NOT_FOUND, 1);
        return nullptr;
    }
    if (names.outOfMemory) {
        std::free(names.buf);
        s3eFileReport(S3E_FILE_ERR_MEM, 2);
        return nullptr;
    }
    // An empty directory added no names, so a single NUL serves as a list that is already at its
    // end.
    if (!names.buf) {
        names.buf = static_cast<char*>(std::calloc(1, 1));
        if (!names.buf) {
            s3eFileReport(S3E_FILE_ERR_MEM, 2);
            return nullptr;
        }
    }
    s3eFileListRecord* rec = FileGlobals().m_Lists.Allocate();
    if (!rec) {
        s3eFileReport(S3E_FILE_ERR_TOO_MANY, 2);
        S3E_ASSERT_X("S3E", false, "false", 0, "Too many open directory list handles");
        std::free(names.buf);
        return nullptr;
    }
    // The record now owns the block, and s3eFileListClose frees it. The cursor points into the
    // same block.
    rec->m_Names = names.buf;
    rec->m_Cursor = names.buf;
    return reinterpret_cast<s3eFileList*>(rec);
}

int s3eFileListNext(s3eFileList* list, char* buffer, int size) {
    s3eFileListRecord* rec = reinterpret_cast<s3eFileListRecord*>(list);
    if (!FileGlobals().m_Lists.IsValid(rec) || !buffer) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 2);
        return 1;
    }
    if (!*rec->m_Cursor) {
        s3eFileReport(S3E_FILE_ERR_NO_MORE_ENTRIES, 0);
        return 1;
    }
    // A name too long for the buffer is cut, and the cursor still moves on, so that entry cannot
    // be fetched again.
    if (size > 0) std::snprintf(buffer, (size_t)size, "%s", rec->m_Cursor);
    rec->m_Cursor += std::strlen(rec->m_Cursor) + 1;
    return 0;
}

int s3eFileListClose(s3eFileList* list) {
    s3eFileListRecord* rec = reinterpret_cast<s3eFileListRecord*>(list);
    // The pointer is checked against the list records before anything behind it is read or freed.
    if (!FileGlobals().m_Lists.IsValid(rec)) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 2);
        return 1;
    }
    std::free(rec->m_Names);
    FileGlobals().m_Lists.Free(rec);
    return 0;
}

int64_t s3eFileGetFileInt(const char* path, int property) {
    if (!path) {
        s3eFileReport(S3E_FILE_ERR_PARAM, 1);
        return -1;
    }
    // Sizes and dates come from the back end by path, so bytes still waiting in the buffer must be
    // written first.
    s3eFileFlushAll();
    char p[S3E_FILE_MAX_PATH + 4];
    if (s3eFileCopyPath(p, path, 1) != 0) return -1;
    auto q = [&](s3eFileDrive* d) { return d->m_Index == S3E_FILE_DRIVE_RAW ? path : (const char*)p; };
    switch (property) {
    case S3E_FILE_ISFILE: {
        // For a yes or no question a failed lookup is the answer, so it must not be left behind as
        // an error.
        s3eErrorSuppress();
        bool r = s3eFileResolveDrive(path, 0x100, 1) != nullptr;
        s3eErrorRestore();
        return r ? 1 : 0;
    }
    case S3E_FILE_ISDIR: {
        s3eErrorSuppress();
        bool r = s3eFileResolveDrive(path, 0x110, 1) != nullptr;
        s3eErrorRestore();
        return r ? 1 : 0;
    }
    case S3E_FILE_ISUSER: return 0;
    case S3E_FILE_ISWRITABLE: {
        s3eErrorSuppress();
        bool exists = s3eFileResolveDrive(path, 0x100, 1) || s3eFileResolveDrive(path, 0x110, 1);
        s3eErrorRestore();
        // Existence is settled first so that a missing path gives -1 with an error, while one that
        // exists but cannot be written gives 0.
        if (!exists) {
            s3eFileReport(S3E_FILE_ERR_NOT_FOUND, 1);
            return -1;
        }
        s3eErrorSuppress();
        bool writable = s3eFileResolveDrive(path, 0x101, 1) != nullptr;
        s3eErrorRestore();
        return writable ? 1 : 0;
    }
    case S3E_FILE_SIZE: {
        s3eFileDrive* d = s3eFileResolveDrive(path, 0x100, 1);
        int64_t size = (d && d->m_Type->m_Size) ? d->m_Type->m_Size(d, q(d)) : -1;
        if (size < 0) {
            s3eFileReport(S3E_FILE_ERR_NOT_FOUND, 1);
            return -1;
        }
        return size;
    }
    case S3E_FILE_MODIFIED_DATE: {
        s3eFileDrive* d = s3eFileResolveDrive(path, 0x020, 1);
        if (!d || !d->m_Type->m_ModTime) return -1;
        return d->m_Type->m_ModTime(d, q(d));
    }
    case S3E_FILE_SPACE_FREE:
    case S3E_FILE_SPACE_TOTAL: {
        s3eFileDrive* d = s3eFileResolveDrive(path, 0x010, 1);
        // No matching drive reads as 0 bytes, the same as a back end that cannot tell.
        if (!d) return 0;
        auto fn = property == S3E_FILE_SPACE_FREE ? d->m_Type->m_FreeSpace : d->m_Type->m_TotalSpace;
        return fn ? fn(d, q(d)) : 0;
    }
    default: s3eFileReport(S3E_FILE_ERR_PARAM, 1); return -1;
    }
}

int32_t s3eFileGetInt(int property) {
    s3eFileDrive* drives = FileGlobals().m_Drives;
    switch (property) {
    case S3E_FILE_ROM_EXISTS: {
        // A valid ROM drive counts only if it also has a root that is not empty.
        const char* root = drives[S3E_FILE_DRIVE_ROM].m_Valid ? s3eFileGetDriveRoot(S3E_FILE_DRIVE_ROM) : nullptr;
        return root && root[0] ? 1 : 0;
    }
    case S3E_FILE_TOTAL_SPACE:
    case S3E_FILE_FREE_SPACE: {
        s3eFileFlushAll();
        s3eFileDrive* ram = &drives[S3E_FILE_DRIVE_RAM];
        if (!ram->m_Valid || !ram->m_Type->m_IsDir || !ram->m_Type->m_IsDir(ram, "ram://")) return 0;
        auto fn = property == S3E_FILE_TOTAL_SPACE ? ram->m_Type->m_TotalSpace : ram->m_Type->m_FreeSpace;
        int64_t v = fn ? fn(ram, "ram://") : 0;
        // The result has 32 bits, so 8 GiB of free space is returned as 2147483647 instead of
        // wrapping.
        return v > 2147483647 ? 2147483647 : (int32_t)v;
    }
    default: s3eFileReport(S3E_FILE_ERR_PARAM, 1); return -1;
    }
}

// Files report under device number 1. Asking clears the code, so a second call gives 0 until
// something fails again.
int s3eFileGetError() { return s3eErrorGet(1); }

// By default this signal ends the process when a write passes the file size limit. Ignored, the
// write fails instead and can be reported like any other error. The setting holds for the whole
// process.
void s3eFileIgnoreSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }
