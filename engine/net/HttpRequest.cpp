/*
 * Runs queued HTTP requests one at a time over libcurl's multi interface, driven by repeated calls
 * to Update. Update starts the first request that is not done, moves the transfer along, and at
 * its end Finish stores the result and calls the callback. The manager holds requests by bare
 * pointer, and a finished one stays listed until Remove or Clear. The last part serves File: it
 * downloads a web address into a temporary file and hands File an open handle to it.
 */
#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Encodings.h"
#include "engine/core/File.h"
#include "engine/net/ReceivedFiles.h"
#include "platform/s3eFile.h"

namespace Vesk {

const char kHttpFormDataTypeName[] = "HttpFormData";

namespace {

// Keeps letters, digits and - . _ ~ and writes other bytes as % and two hex digits: a space (0x20)
// becomes %20. The byte is made unsigned first, because a negative char would index kHex out of
// range for bytes from 0x80 up.
void PercentEncode(String& out, const String& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    const char* s = text.CStr();
    for (int i = 0; i < text.Length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    out += encoded.c_str();
}

// Neither pointer owns its manager. They are separate because InstallFileDownloads can give file
// downloads to a manager other than the one Get returns.
HttpRequestManager* g_manager = nullptr;
HttpRequestManager* g_downloads = nullptr;

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

// Adds one name=value pair, with & in front unless it is the first. Name "q" with value "a&b"
// gives q=a%26b, so the value cannot be taken for a new field.
void HttpFormData::AppendTo(String& body) const
{
    if (!body.IsEmpty()) body += "&";
    PercentEncode(body, name);
    body += "=";
    PercentEncode(body, value);
}

// Does not take the request off a manager's list, so the owner calls Remove before deleting it, as
// DestroyFileDownload does.
HttpRequest::~HttpRequest()
{
    callback = nullptr;
    userData = nullptr;
}

void HttpRequest::AddFormField(const String& fieldName, const String& fieldValue)
{
    m_form.push_back(std::make_unique<HttpFormData>(fieldName, fieldValue));
}

// The Base64 text is still percent-encoded when the body is built, so a + in it goes out as %2B.
void HttpRequest::AddFormFieldBase64(const String& fieldName, const String& fieldValue)
{
    AddFormField(fieldName, ToBase64(fieldValue));
}

String HttpRequest::GetFormBody() const
{
    String body;
    for (const auto& field : m_form) field->AppendTo(body);
    return body;
}

HttpRequestManager::HttpRequestManager()
{
    // Set up with the first manager and shared by later ones; it must run before other libcurl
    // calls and is cleaned up at program exit.
    static CurlGlobal global;
    m_multi = curl_multi_init();
    LoadCertificates("cacert.pem");
    // Only a manager made while none is registered becomes the one Get returns and takes over file
    // downloads.
    if (!g_manager) {
        g_manager = this;
        InstallFileDownloads(this);
    }
}

HttpRequestManager::~HttpRequestManager()
{
    // The running transfer must leave the multi handle before that handle is cleaned up.
    Abort();
    m_pending.clear();
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    if (g_manager == this) g_manager = nullptr;
    if (g_downloads == this) InstallFileDownloads(nullptr);
}

HttpRequestManager* HttpRequestManager::Get() { return g_manager; }

// Clears the old certificates first, so a missing, empty or unreadable file leaves none. Start
// then sets no CA data and libcurl uses its own default store, with verification still on.
void HttpRequestManager::LoadCertificates(const char* path)
{
    m_certificates = String();
    if (!File::Exists(path)) return;
    File file;
    if (!file.Open(path, "r", false)) return;
    const int32_t size = file.GetSize();
    if (size <= 0) return;
    std::string text(size_t(size), '\0');
    if (file.Read(text.data(), uint32_t(size))) m_certificates = String(text.c_str());
}

// Ignores null and a request already listed. A request that is done still counts as listed, so
// remove it before adding it again.
void HttpRequestManager::Add(HttpRequest* request)
{
    if (!request || IsPending(request)) return;
    m_pending.push_back(request);
}

void HttpRequestManager::Remove(HttpRequest* request)
{
    // Stops the transfer first, so libcurl no longer delivers data for a request its owner may be
    // about to delete.
    if (request == m_current) Abort();
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), request), m_pending.end());
}

bool HttpRequestManager::IsPending(const HttpRequest* request) const
{
    return std::find(m_pending.begin(), m_pending.end(), request) != m_pending.end();
}

void HttpRequestManager::Clear()
{
    Abort();
    m_pending.clear();
}

size_t HttpRequestManager::OnData(char* data, size_t size, size_t count, void* self)
{
    auto* manager = static_cast<HttpRequestManager*>(self);
    const size_t bytes = size * count;
    if (HttpRequest* request = manager->m_current) {
        // A reply longer than its kind may be ends the transfer (libcurl
        // stops when fewer bytes are taken than it offered).
        if (size_t(request->replyLength) + bytes > request->maxReplyBytes) {
            manager->m_replyTooLong = true;
            return 0;
        }
        request->reply.Append(data, int(bytes));
        request->replyLength += int32_t(bytes);
    }
    return bytes;
}

bool HttpRequestManager::Start(HttpRequest* request)
{
    CURL* easy = curl_easy_init();
    if (!easy || !m_multi) {
        if (easy) curl_easy_cleanup(easy);
        return false;
    }
    // Set before the transfer is added, so that Abort can release everything if adding fails.
    m_current = request;
    m_easy = easy;
    m_replyTooLong = false;
    // Clears the results of an earlier run. The done flag is not reset here; whoever queues the
    // request again does that.
    request->reply = String();
    request->replyLength = 0;
    request->status = 0;
    request->error = 0;
    curl_easy_setopt(easy, CURLOPT_URL, request->url.CStr());
    // Only web addresses: nothing else a server may name is fetched.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequestManager::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 65536L);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_certificates.IsEmpty()) {
        // CURL_BLOB_COPY makes libcurl take its own copy, so m_certificates may be loaded again
        // during a transfer.
        curl_blob blob{const_cast<char*>(m_certificates.CStr()), size_t(m_certificates.Length()), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    // At 0 the option is not set and libcurl puts no limit on the total time.
    if (request->timeoutMs) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request->timeoutMs));
    if (request->method == HttpRequest::kPost) {
        // Held in a member because libcurl does not copy CURLOPT_POSTFIELDS: the text must stay in
        // place until the transfer ends. The header list is kept in m_headers for the same reason.
        m_body = request->GetFormBody();
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_body.CStr());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(m_body.Length()));
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        m_headers = headers;
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy) != CURLM_OK) {
        Abort();
        return false;
    }
    return true;
}

// Releases the transfer without calling the callback or marking the request done. It stays listed,
// so Update would start it again unless it is also removed. The easy handle goes first because it
// still points to the headers and the body.
void HttpRequestManager::Abort()
{
    if (m_easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), static_cast<CURL*>(m_easy));
        curl_easy_cleanup(static_cast<CURL*>(m_easy));
        m_easy = nullptr;
    }
    if (m_headers) {
        curl_slist_free_all(static_cast<curl_slist*>(m_headers));
        m_headers = nullptr;
    }
    m_body = String();
    m_current = nullptr;
}

void HttpRequestManager::Finish(int32_t error)
{
    HttpRequest* request = m_current;
    long status = 0;
    // The status must be read before Abort, which destroys the easy handle.
    curl_easy_getinfo(static_cast<CURL*>(m_easy), CURLINFO_RESPONSE_CODE, &status);
    Abort();
    request->status = int32_t(status);
    request->error = error;
    request->done = true;
    // Comes last, when the manager is already idle and no longer uses the request, so the callback
    // may add, remove or delete requests.
    if (request->callback) request->callback(request, request->userData);
}

void HttpRequestManager::Update()
{
    if (!m_multi) return;
    if (!m_current) {
        // The next request that is not done, in the order added.
        for (HttpRequest* request : m_pending) {
            if (request->done) continue;
            // Start has set m_current on success, so leaving the loop goes straight on to the
            // first perform.
            if (Start(request)) break;
            request->startFailed = true;
            request->error = -1;
            request->done = true;
            if (request->callback) request->callback(request, request->userData);
            // The callback may have changed the list: look again next frame.
            return;
        }
        if (!m_current) return;
    }
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(m_multi), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(m_multi), &left)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != m_easy) continue;
        // Copied out now because the message does not survive the removal of its handle in Finish.
        const CURLcode code = message->data.result;
        if (code != CURLE_OK && m_current) {
            m_current->errorText = m_replyTooLong ? "reply longer than the request takes" : curl_easy_strerror(code);
            std::fprintf(stderr, "HTTP request failed: %s\n", m_current->errorText.CStr());
        }
        Finish(code == CURLE_OK ? 0 : -1);
        // The next request starts on a later call.
        return;
    }
}

namespace {

int g_downloadCount = 0;

// Receives the finished request and always answers the File, with a handle or with kOpenFailed. An
// HTTP error such as 404 is a successful transfer to libcurl, hence the separate test of the
// status.
void OnFileDownloaded(HttpRequest* request, void* userData)
{
    File* file = static_cast<File*>(userData);
    if (request->error != 0 || request->status < 200 || request->status >= 300) {
        file->CompleteDownload(File::kOpenFailed, 0);
        return;
    }
    char path[64];
    // The counter gives each download its own name, so a later one does not overwrite a file still
    // open for reading.
    std::snprintf(path, sizeof(path), "tmp://download_%d.bin", ++g_downloadCount);
    s3eFileHandle out = s3eFileOpen(path, "wb");
    bool written = out != 0;
    if (out) {
        // An empty reply skips the write and still counts as written, which yields an empty file.
        if (request->replyLength > 0)
            written = s3eFileWrite(request->reply.CStr(), 1, uint32_t(request->replyLength), out) ==
                      uint32_t(request->replyLength);
        s3eFileClose(out);
    }
    s3eFileHandle in = written ? s3eFileOpen(path, "rb") : 0;
    file->CompleteDownload(in ? File::kNoError : File::kOpenFailed, in);
}

// Returns null when no manager is installed. A given request is reused: Remove stops it if it is
// running, and it then joins the end of the queue. The request keeps a bare pointer to the File,
// which must stay alive until the request is destroyed.
HttpRequest* StartFileDownload(File& file, HttpRequest* existing)
{
    if (!g_downloads) return nullptr;
    HttpRequest* request = existing;
    if (request) {
        g_downloads->Remove(request);
    } else {
        request = new HttpRequest();
    }
    request->url = file.GetPath();
    request->method = HttpRequest::kGet;
    // Files opened by web address take the cap of files from the server.
    request->maxReplyBytes = kMaxReceivedFileBytes;
    request->done = false;
    request->callback = &OnFileDownloaded;
    request->userData = &file;
    g_downloads->Add(request);
    return request;
}

void UpdateFileDownloads()
{
    if (g_downloads) g_downloads->Update();
}

void DestroyFileDownload(HttpRequest* request)
{
    if (g_downloads) g_downloads->Remove(request);
    delete request;
}

const File::DownloadHooks kDownloadHooks = {&StartFileDownload, &UpdateFileDownloads, &DestroyFileDownload};

}  // namespace

// Passing null takes the hooks away again, as the destructor does for the manager in use. The
// manager is not owned.
void InstallFileDownloads(HttpRequestManager* manager)
{
    g_downloads = manager;
    File::SetDownloadHooks(manager ? &kDownloadHooks : nullptr);
}

}  // namespace Vesk
