#pragma once
// The support-data report: the user's text, device information and, when
// asked, the profiles folder packed as "dataram.zip", posted as a form to
// the support service.
//
// The report goes out over HTTPS only, and files that hold the player's
// account credentials are never packed.
#include <vector>

#include "engine/core/String.h"

namespace Vesk {

class SupportReport;

struct FormField {
    String name;
    String value;
};

// The HTTP side the report posts through (the engine's request manager
// provides it, engine/net/SupportReportPost.h). PostForm queues a form post
// and answers whether it was queued; when the reply has arrived the
// transport calls SupportReport::OnReply on the main thread. A report that
// goes away first is withdrawn.
class SupportReportTransport {
public:
    virtual ~SupportReportTransport() = default;
    virtual bool PostForm(const String& url, const std::vector<FormField>& fields, SupportReport& report) = 0;
    virtual void Withdraw(SupportReport& report) {}
};

void SetSupportReportTransport(SupportReportTransport* transport);
SupportReportTransport* GetSupportReportTransport();

class SupportReport {
public:
    using CompletionFunction = void (*)(void* object, bool success);

    SupportReport() = default;
    ~SupportReport();
    SupportReport(const SupportReport&) = delete;
    SupportReport& operator=(const SupportReport&) = delete;

    static constexpr const char* kArchiveName = "dataram.zip";

    // Does nothing without a URL; packs the profiles when asked; posts.
    void Send();
    // Packs "ram://profiles/" (credential files left out) into "dataram.zip".
    void ZipUserData();
    // Builds the form and hands it to the transport.
    void Post();
    // The fields of the form, in order: "info", "gameID" (when set), "data"
    // (when attaching and the archive can be read).
    std::vector<FormField> BuildForm() const;
    // Reply: success is no transport error and HTTP status 200.
    void OnReply(bool transportError, int httpStatus);

    // Whether an archive entry (a path below the profiles folder) holds
    // credentials: the profiles index with the stored online account.
    static bool HoldsCredentials(const char* path);

    void SetCompletion(void* object, CompletionFunction function)
    {
        completionObject = object;
        completionFunction = function;
    }

    void* completionObject = nullptr;
    CompletionFunction completionFunction = nullptr;
    bool attachData = true;
    std::vector<String> attachments;
    String url;
    String text;
    String gameId;

private:
    void Complete(bool success);
};

}  // namespace Vesk
