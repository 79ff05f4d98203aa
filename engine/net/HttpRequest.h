#pragma once
// The program's HTTP and HTTPS requests, run one after another over
// libcurl's multi interface. Nothing blocks: the manager's Update, once per
// frame on the main thread, moves the transfer on and runs each completion
// callback there.
//
// TLS peers are always verified: against "cacert.pem" when the working
// folder has one, else against the system's roots. Reply bodies are never
// logged (sign-in replies carry tokens and keys).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/String.h"

namespace Vesk {

extern const char kHttpFormDataTypeName[];  // "HttpFormData"

class HttpFormData {
public:
    HttpFormData(const String& fieldName, const String& fieldValue) : name(fieldName), value(fieldValue) {}
    virtual ~HttpFormData() = default;
    virtual bool IsKindOf(const char* typeName) const { return typeName == kHttpFormDataTypeName; }
    virtual const char* GetTypeName() const { return kHttpFormDataTypeName; }
    // Appends "name=value", percent-encoded, with "&" before any earlier field.
    virtual void AppendTo(String& body) const;

    String name;
    String value;
};

// The longest reply a request takes unless it says otherwise; a longer one
// ends the request with an error, as a failed transfer does.
constexpr uint32_t kDefaultMaxReplyBytes = 1u << 20;

class HttpRequest {
public:
    enum Method : int32_t { kGet = 0, kPost = 1 };
    using Callback = void (*)(HttpRequest* request, void* userData);

    HttpRequest() = default;
    virtual ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    void AddFormField(const String& fieldName, const String& fieldValue);
    void AddFormFieldBase64(const String& fieldName, const String& fieldValue);
    // The form as "application/x-www-form-urlencoded" text.
    String GetFormBody() const;
    const std::vector<std::unique_ptr<HttpFormData>>& GetForm() const { return m_form; }

    String url;
    // The body as received (bytes; may hold zeros).
    String reply;
    int32_t replyLength = 0;
    bool done = false;
    // 0, or -1 when the request could not be started or the transfer failed
    // (refused, dropped, timed out, certificate not trusted, a reply longer
    // than maxReplyBytes).
    int32_t error = 0;
    int32_t status = 0;
    bool startFailed = false;
    int32_t method = kGet;
    // The whole transfer, connection included; 0 for no limit.
    uint32_t timeoutMs = 30000;
    // The longest reply body taken, set by each kind of request.
    uint32_t maxReplyBytes = kDefaultMaxReplyBytes;
    Callback callback = nullptr;
    void* userData = nullptr;
    // libcurl's words for a failure, for the log.
    String errorText;

private:
    std::vector<std::unique_ptr<HttpFormData>> m_form;
};

class HttpRequestManager {
public:
    HttpRequestManager();
    ~HttpRequestManager();
    HttpRequestManager(const HttpRequestManager&) = delete;
    HttpRequestManager& operator=(const HttpRequestManager&) = delete;

    // The manager the application made, or null.
    static HttpRequestManager* Get();

    // Trusted roots from a PEM file read through the file layer; a missing
    // file means the system's roots. Done at construction for "cacert.pem".
    void LoadCertificates(const char* path);
    // Tests trust their own certificate without a file.
    void SetCertificates(const String& pem) { m_certificates = pem; }
    const String& GetCertificates() const { return m_certificates; }

    // Main thread only. The owner removes a request (normally in its
    // callback) before freeing it.
    void Add(HttpRequest* request);
    void Remove(HttpRequest* request);
    bool IsPending(const HttpRequest* request) const;
    size_t GetPendingCount() const { return m_pending.size(); }
    HttpRequest* GetCurrent() const { return m_current; }

    // Once per frame: moves the transfer on and runs finished requests'
    // callbacks.
    void Update();
    // Drops every pending request.
    void Clear();

private:
    bool Start(HttpRequest* request);
    void Finish(int32_t error);
    void Abort();
    static size_t OnData(char* data, size_t size, size_t count, void* self);

    std::vector<HttpRequest*> m_pending;
    HttpRequest* m_current = nullptr;
    void* m_multi = nullptr;
    void* m_easy = nullptr;
    void* m_headers = nullptr;
    String m_body;
    String m_certificates;
    bool m_replyTooLong = false;
};

// Files opened by web address are fetched through the manager: the body
// lands in a private temporary file that the File then reads. Null turns
// it off.
void InstallFileDownloads(HttpRequestManager* manager);

}  // namespace Vesk
