/*
 * Fetches player details from an account service and keeps them in a cache by user id.
 * RequestDetails answers from the cache while the entry is fresh and otherwise queues a form POST,
 * which m_pending owns until OnReply passes it to HandleReply. That parses the reply as a tree,
 * and StoreDetails writes the entry and notifies. A failed, empty or unreadable reply stores
 * nothing and raises no event.
 */
#include "engine/net/ProfileDetails.h"

#include <algorithm>
#include <string_view>

#include "engine/core/File.h"
#include "engine/net/HttpRequest.h"
#include "platform/s3eTimer.h"

namespace Vesk {

namespace {

// A player's details: what a reply may be, and what it may make.
constexpr uint32_t kDetailsReplyBytes = 1u << 20;
// Both caps go to the parsers too, so a small reply cannot unfold into a huge tree: 65536 nodes at
// most.
constexpr size_t kDetailsReplyNodes = 64u << 10;

}  // namespace

// --- provider ------------------------------------------------------------------------

OnlineProfileDetailsData::OnlineProfileDetailsData(HttpRequestManager* http, const String& accountService,
                                                   int32_t gameId)
    : m_http(http), m_accountService(accountService), m_gameId(gameId)
{
}

// Each request carries a raw pointer to this object as userData, so it is withdrawn from the
// manager before m_pending frees it.
OnlineProfileDetailsData::~OnlineProfileDetailsData()
{
    HttpRequestManager* http = Http();
    for (auto& request : m_pending)
        if (http) http->Remove(request.get());
}

HttpRequestManager* OnlineProfileDetailsData::Http() const { return m_http ? m_http : HttpRequestManager::Get(); }

int64_t OnlineProfileDetailsData::Now() const { return m_clock ? m_clock() : int64_t(s3eTimerGetUTC()); }

const UserProfileDetail* OnlineProfileDetailsData::GetCached(int32_t userId) const
{
    auto found = m_cache.find(userId);
    return found == m_cache.end() ? nullptr : &found->second.detail;
}

bool OnlineProfileDetailsData::IsFresh(int32_t userId) const
{
    auto found = m_cache.find(userId);
    // The end is exclusive: at exactly fetchedAt + kFreshForMs the entry is stale.
    return found != m_cache.end() && Now() < found->second.fetchedAt + kFreshForMs;
}

void OnlineProfileDetailsData::RequestDetails(int32_t userId)
{
    // IsFresh has just found the entry, so the operator[] below cannot insert an empty one.
    if (IsFresh(userId))
        Notify(RefPtr<DataEvent>(new OnlineProfileDetailEvent(&m_cache[userId].detail, userId)));
    else
        FetchDetails(userId);
}

void OnlineProfileDetailsData::FetchDetails(int32_t userId)
{
    HttpRequestManager* http = Http();
    if (!http || !File::IsHttpsUrl(m_accountService)) return;
    auto request = std::make_unique<HttpRequest>();
    request->method = HttpRequest::kPost;
    request->url = m_accountService;
    // User 42 in game 7 gives the service address, kUserInfoPath and then "42/7".
    request->url += kUserInfoPath;
    request->url += String(int(userId));
    request->url += "/";
    request->url += String(int(m_gameId));
    request->maxReplyBytes = kDetailsReplyBytes;
    request->AddFormField("timestamp", String((long long)m_layoutTimestamp));
    // The link's server, read at each fetch: a sign-in may change it.
    const String server = serverNameSource ? serverNameSource() : m_serverName;
    if (server != String("production")) request->AddFormField("server", server);
    request->callback = &OnlineProfileDetailsData::OnReply;
    request->userData = this;
    http->Add(request.get());
    // The manager was given the raw address; moving the unique_ptr keeps it, so HandleReply can
    // find the request by it.
    m_pending.push_back(std::move(request));
}

void OnlineProfileDetailsData::OnReply(HttpRequest* request, void* self)
{
    static_cast<OnlineProfileDetailsData*>(self)->HandleReply(request);
}

namespace {

// The reply text as a tree, or null when the reply is to be ignored.
RefPtr<Config> ParseReply(const HttpRequest* request)
{
    const String& reply = request->reply;
    if (request->error != 0 || request->status != 200 || reply.Length() == 0) return nullptr;
    const char* text = reply.CStr();
    // A reply with status 200 may still hold this refusal, so the body is searched too.
    if (std::string_view(text, reply.Length()).find("unknown server") != std::string_view::npos) return nullptr;
    // Server JSON; the YAML reader stays for any older YAML reply.
    ReadBudget json{kDetailsReplyBytes, kDetailsReplyNodes};
    RefPtr<Config> tree = ParseJson(text, reply.Length(), &json);
    if (!tree) tree = ParseBoundedYaml(reply, kDetailsReplyNodes);
    return tree && tree->IsMapping() ? tree : nullptr;
}

}  // namespace

void OnlineProfileDetailsData::HandleReply(HttpRequest* request)
{
    auto found = std::find_if(m_pending.begin(), m_pending.end(), [&](const auto& p) { return p.get() == request; });
    if (found == m_pending.end()) return;
    // Ownership moves to a local, so the request outlives its removal from m_pending and can still
    // be parsed below.
    std::unique_ptr<HttpRequest> owned = std::move(*found);
    m_pending.erase(found);
    if (HttpRequestManager* http = Http()) http->Remove(request);
    if (RefPtr<Config> tree = ParseReply(request)) StoreDetails(tree.Get());
}

void OnlineProfileDetailsData::StoreDetails(const Config* tree)
{
    if (!tree) return;
    UserProfileDetail detail;
    detail.FromConfig(tree);
    // The entry goes under the id named in the reply, not the one asked for.
    const int32_t userId = tree->GetInt("userID", 0);
    Entry& entry = m_cache[userId];
    entry.detail = detail;
    entry.fetchedAt = Now();
    // The event points into the cache entry, since the local detail ends with this call.
    Notify(RefPtr<DataEvent>(new OnlineProfileDetailEvent(&entry.detail, userId)));
}

}  // namespace Vesk
