/*
 * Opens, reads and writes one file through the platform layer, or hands a web address to the
 * download hooks. Open picks the route from the path: a local file is ready on return, while a
 * download ends when CompleteDownload stores the handle and the error. Both routes finish by
 * setting m_done and running the callback, except that a download which cannot start sets only the
 * error and m_done. Read, Write and GetSize then work on m_handle whichever way it came.
 */
#include "engine/core/File.h"

#include <cstring>
#include <strings.h>

#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"

namespace Vesk {

namespace {
// Borrowed and shared by all File objects, so the table must outlive its use; null means no
// downloads.
const File::DownloadHooks* g_downloadHooks = nullptr;
}

void File::SetDownloadHooks(const DownloadHooks* hooks) { g_downloadHooks = hooks; }

File::File() = default;

File::File(const char* path) { SetPath(path); }

File::~File() {
    if (m_request && g_downloadHooks && g_downloadHooks->destroy) g_downloadHooks->destroy(m_request);
    m_request = nullptr;
    Close();
}

void File::SetPath(const char* path) {
    if (path) m_path = path;
    else m_path = String();
}

void File::SetCompletionCallback(CompletionCallback callback, void* userData) {
    m_callback = callback;
    m_userData = userData;
}

bool File::IsUrl(const char* text, int length) {
    if (!text || length < 10) return false;
    bool http = std::strncmp(text, "http", 4) == 0 || std::strncmp(text, "HTTP", 4) == 0;
    return http && (text[4] == ':' || text[5] == ':');
}

bool File::IsHttpsUrl(const String& text)
{
    return text.Length() > 8 && strncasecmp(text.CStr(), "https://", 8) == 0;
}

void File::StartDownload() {
    m_done = false;
    if (!g_downloadHooks || !g_downloadHooks->start) {
        // Nothing can fetch web addresses in this build: the open ends here.
        m_error = kOpenFailed;
        m_done = true;
        return;
    }
    // Cleared before the hook runs, so a result reported from inside start is not overwritten.
    m_error = kNoError;
    HttpRequest* request = g_downloadHooks->start(*this, m_request);
    if (!request) {
        m_error = kOpenFailed;
        m_done = true;
        return;
    }
    m_request = request;
}

bool File::Open(const char* path, const char* mode, bool wait) {
    if (m_handle) {
        m_error = kAlreadyOpen;
        return false;
    }
    m_done = false;
    if (path) m_path = path;
    if (!m_path.IsSet() || m_path.IsEmpty()) {
        m_error = kNoPath;
        return false;
    }
    if (IsUrl(m_path.CStr(), m_path.Length())) {
        StartDownload();
        // True here means only that the download was handed over; GetError and IsDone tell how it
        // went.
        if (!wait) return true;
        while (!m_done) {
            if (g_downloadHooks && g_downloadHooks->update) g_downloadHooks->update();
            if (!m_done) s3eDeviceYield(0);
        }
        return m_error == kNoError;
    }
    if (!mode) {
        m_error = kNoMode;
        return false;
    }
    s3eFileHandle h = s3eFileOpen(m_path.CStr(), mode);
    if (!h) {
        m_error = kOpenFailed;
        return false;
    }
    m_handle = h;
    m_done = true;
    if (m_callback) m_callback(this, m_userData);
    return true;
}

// Takes ownership of handle in every case: it is kept if the file has none, and otherwise closed
// so that it does not leak. The callback runs last, when the error and m_done are final.
void File::CompleteDownload(int error, int32_t handle) {
    if (handle && !m_handle) m_handle = handle;
    else if (handle) s3eFileClose(handle);
    m_error = error;
    m_done = true;
    if (m_callback) m_callback(this, m_userData);
}

bool File::Read(void* buffer, uint32_t size) {
    if (!m_handle) return false;
    if (size == 0) return true;
    // Asks for one item of size bytes, so a result of 1 means the whole block arrived.
    if (s3eFileRead(buffer, size, 1, m_handle) == 1) return true;
    Close();
    return false;
}

bool File::Write(const void* buffer, uint32_t size) {
    if (!m_handle) return false;
    if (size == 0) return true;
    return s3eFileWrite(buffer, size, 1, m_handle) == 1;
}

int32_t File::GetSize() const { return m_handle ? s3eFileGetSize(m_handle) : -1; }

void File::Close() {
    if (m_handle) s3eFileClose(m_handle);
    m_handle = 0;
}

bool File::Exists(const char* path) { return s3eFileCheckExists(path); }

bool File::Delete(const char* path) { return s3eFileDelete(path) != 0; }

void File::CreateEmpty(const char* path) {
    File f;
    f.Open(path, "w", false);
    f.Close();
}

String File::NativePath(const char* path) {
    char out[512];
    out[0] = 0;
    if (s3eFileGetFileString(path, S3E_FILE_REAL_PATH, out, sizeof(out)) && out[0]) return String(out);
    out[0] = 0;
    s3eFileGetFileString("ram://", S3E_FILE_REAL_PATH, out, sizeof(out));
    String result(out);
    result += "/";
    result += path ? path : "";
    return result;
}

}  // namespace Vesk
