#pragma once
// The support report's form post over the program's HTTP request manager.
#include <memory>
#include <vector>

#include "engine/core/SupportReport.h"
#include "engine/net/HttpRequest.h"

namespace Vesk {

class HttpSupportReportTransport : public SupportReportTransport {
public:
    explicit HttpSupportReportTransport(HttpRequestManager& manager) : m_manager(manager) {}
    ~HttpSupportReportTransport() override;
    HttpSupportReportTransport(const HttpSupportReportTransport&) = delete;
    HttpSupportReportTransport& operator=(const HttpSupportReportTransport&) = delete;

    // A form post to the url, the reply handed to the report's OnReply.
    bool PostForm(const String& url, const std::vector<FormField>& fields, SupportReport& report) override;
    // The report goes away: its reply, when it comes, is dropped.
    void Withdraw(SupportReport& report) override;
    size_t GetPendingCount() const { return m_posts.size(); }

private:
    struct Post {
        HttpSupportReportTransport* transport;
        SupportReport* report;
        HttpRequest request;
    };
    static void OnDone(HttpRequest* request, void* post);

    HttpRequestManager& m_manager;
    std::vector<std::unique_ptr<Post>> m_posts;
};

}  // namespace Vesk
