/*
 * Sends a support report as an HTTP form post and routes the outcome back to the report. PostForm
 * stores each post in m_posts, where it stays until OnDone takes it out, because the manager and
 * the callback work with raw pointers into it. Withdraw only cuts the link to the report; the
 * request itself still runs to its end.
 */
#include "engine/net/SupportReportPost.h"

#include <algorithm>

namespace Vesk {

HttpSupportReportTransport::~HttpSupportReportTransport()
{
    // Must come before m_posts is destroyed, which frees the requests the manager was given.
    for (const auto& post : m_posts) m_manager.Remove(&post->request);
    if (GetSupportReportTransport() == this) SetSupportReportTransport(nullptr);
}

bool HttpSupportReportTransport::PostForm(const String& url, const std::vector<FormField>& fields,
                                          SupportReport& report)
{
    auto post = std::make_unique<Post>();
    post->transport = this;
    post->report = &report;
    post->request.url = url;
    post->request.method = HttpRequest::kPost;
    for (const FormField& field : fields) post->request.AddFormField(field.name, field.value);
    post->request.callback = &HttpSupportReportTransport::OnDone;
    // The post's heap address stays the same when m_posts grows, so OnDone can cast it back.
    post->request.userData = post.get();
    m_manager.Add(&post->request);
    m_posts.push_back(std::move(post));
    return true;
}

void HttpSupportReportTransport::Withdraw(SupportReport& report)
{
    for (const auto& post : m_posts)
        if (post->report == &report) post->report = nullptr;
}

void HttpSupportReportTransport::OnDone(HttpRequest* request, void* user)
{
    auto* post = static_cast<Post*>(user);
    HttpSupportReportTransport* self = post->transport;
    self->m_manager.Remove(request);
    SupportReport* report = post->report;
    const bool failed = request->error != 0 || request->startFailed;
    const int status = request->status;
    // The post is freed before the report hears of it: its answer may post again.
    auto it = std::find_if(self->m_posts.begin(), self->m_posts.end(),
                           [post](const std::unique_ptr<Post>& p) { return p.get() == post; });
    // Holds the post and its request until this function returns, while m_posts already no longer
    // counts it when OnReply runs.
    std::unique_ptr<Post> done;
    if (it != self->m_posts.end()) {
        done = std::move(*it);
        self->m_posts.erase(it);
    }
    if (report) report->OnReply(failed, status);
}

}  // namespace Vesk
