#pragma once
// The engine's handle on one file: a platform file handle and the path it
// was opened with. A path that is a web address is fetched through the
// networking subsystem instead (see DownloadHooks).
#include <cstdint>

#include "engine/core/String.h"

namespace Vesk {

class HttpRequest;

class File {
public:
    enum Error { kNoError = 0, kNoPath = 1, kOpenFailed = 2, kAlreadyOpen = 3, kNoMode = 4 };
    typedef int (*CompletionCallback)(File* file, void* userData);

    // The networking subsystem fills these in to serve web-address paths.
    // start: begin (or restart) the download of file.GetPath() using the
    //   file's request (null the first time), give the request the file now
    //   owns, or null when the download cannot start;
    // update: one step of the request manager while a waiting Open polls;
    // destroy: delete a request when its file goes away.
    // A finished download reports through CompleteDownload.
    struct DownloadHooks {
        HttpRequest* (*start)(File& file, HttpRequest* existing);
        void (*update)();
        void (*destroy)(HttpRequest* request);
    };
    static void SetDownloadHooks(const DownloadHooks* hooks);

    File();
    explicit File(const char* path);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    void SetPath(const char* path);
    const String& GetPath() const { return m_path; }
    void SetCompletionCallback(CompletionCallback callback, void* userData);

    // Opens path (or the stored path when null) with mode; a web address
    // starts its download instead, and with wait the call polls until done.
    bool Open(const char* path, const char* mode, bool wait);
    // Exactly size bytes; a short read closes the file.
    bool Read(void* buffer, uint32_t size);
    bool Write(const void* buffer, uint32_t size);
    int32_t GetSize() const;
    void Close();

    bool IsOpen() const { return m_handle != 0; }
    int32_t GetHandle() const { return m_handle; }
    int GetError() const { return m_error; }
    bool IsDone() const { return m_done; }
    HttpRequest* GetRequest() const { return m_request; }

    // Called by the networking side when a download ends: error 0 success;
    // handle, when not 0, is an open platform file holding the body, which
    // this object then owns and reads.
    void CompleteDownload(int error, int32_t handle);

    static bool Exists(const char* path);
    // True when the file could NOT be deleted.
    static bool Delete(const char* path);
    // Makes path an existing, empty file (marker files).
    static void CreateEmpty(const char* path);
    // Native host path of path; a missing one is placed on "ram://".
    static String NativePath(const char* path);
    static bool IsUrl(const char* text, int length);
    // An "https://" address with something after the scheme (any case).
    static bool IsHttpsUrl(const String& text);

private:
    void StartDownload();

    HttpRequest* m_request = nullptr;
    int32_t m_handle = 0;
    String m_path;
    CompletionCallback m_callback = nullptr;
    void* m_userData = nullptr;
    int m_error = kNoError;
    bool m_done = false;
};

}  // namespace Vesk
