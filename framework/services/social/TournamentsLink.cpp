/*
 * Polls the account service for the signed-in user's tournament count and shows it on a badge.
 * UpdateTimer starts a request when one is due; the manager later calls OnTournamentsInfoReply,
 * which applies the reply and frees the request. The reply may change the count, the page and the
 * polling interval, so it steers the next round. m_request is non-null exactly while a request is
 * outstanding.
 */
#include "framework/services/social/TournamentsLink.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Config.h"
#include "engine/net/OnlineAccount.h"
#include "framework/services/social/SafeLinks.h"

namespace Duv {

TournamentsLink::TournamentsLink(AccountSource account, std::function<Vesk::String()> serverName)
    : m_account(std::move(account)), m_serverName(std::move(serverName))
{
    SetName("tournamentsLink");
    m_url = AccountServiceAddress(m_serverName ? m_serverName() : Vesk::String("production")) + "/tournaments";
    m_button = new UITextButton();
    m_button->SetName("tournamentsButton");
    m_button->SetSize(100, 100);
    AddChild(m_button.Get());
    Vesk::RefPtr<Area> icon(new Area("Friendlist/link_icon.png", kBackgroundImage));
    icon->SetName("linkIcon");
    icon->SetSize(100, 100);
    icon->SetTapIgnored(true);
    m_button->AddChild(icon.Get());
    m_badge = new NotifCircle("Friendlist/redcircle.png");
    m_badge->SetName("tournamentsBadge");
    m_badge->SetSize(50, 50);
    m_badge->SetPosition(70, -10);
    m_button->AddChild(m_badge.Get());
    SetSize(100, 100);
}

TournamentsLink::~TournamentsLink()
{
    // The manager was given a bare pointer to the request, and the request one to this object, so
    // it must be withdrawn before both go.
    if (m_request)
        if (Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get()) manager->Remove(m_request.get());
}

void TournamentsLink::UpdateTimer(float elapsedMs)
{
    if (m_interval <= 0) return;
    if (m_due) {
        m_due = false;
        m_elapsed = 0;
        RequestTournamentsInfo();
        return;
    }
    // With 16 ms frames and an interval of 30000, 1875 calls reach exactly 30000, the next one
    // sets m_due, and the one after that sends.
    m_elapsed += elapsedMs;
    if (m_elapsed > m_interval) m_due = true;
}

void TournamentsLink::RequestTournamentsInfo()
{
    Vesk::OnlineAccount* account = m_account ? m_account() : nullptr;
    Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get();
    // One request at a time: a slow reply is not answered by a pile of others.
    if (!account || !manager || m_request) return;
    const Vesk::String base = AccountServiceAddress(m_serverName ? m_serverName() : Vesk::String("production"));
    if (HttpsHost(base).IsEmpty()) return;
    m_request = std::make_unique<Vesk::HttpRequest>();
    m_request->method = Vesk::HttpRequest::kPost;
    m_request->url = base + Vesk::String::Format("/api/tournamentsinfo/%d", int(account->userId));
    m_request->callback = &TournamentsLink::OnTournamentsInfoReply;
    m_request->userData = this;
    manager->Add(m_request.get());
}

void TournamentsLink::OnTournamentsInfoReply(Vesk::HttpRequest* request, void* self)
{
    auto* link = static_cast<TournamentsLink*>(self);
    if (!link || request != link->m_request.get()) return;
    link->ApplyReply(*request);
    // Taken out of the manager before reset frees it.
    if (Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get()) manager->Remove(request);
    link->m_request.reset();
}

void TournamentsLink::ApplyReply(const Vesk::HttpRequest& request)
{
    if (request.error != 0 || request.status != 200) {
        std::fprintf(stderr, "FriendList: HTTP response - error\n");
        return;
    }
    Vesk::RefPtr<Vesk::Config> tree = Vesk::ParseJson(request.reply.CStr(), request.reply.Length());
    if (!tree) tree = Vesk::ParseYaml(request.reply);
    if (!tree || !tree->IsMapping()) return;
    // Each field stands alone: one that is absent, or a page that is refused, keeps its earlier
    // value.
    if (tree->HasScalar("count")) SetTournamentsCount(std::max(0, tree->GetInt("count", 0)));
    if (tree->HasScalar("url")) {
        const Vesk::String url = tree->GetString("url", "");
        if (IsAllowedLink(url)) m_url = url;
    }
    if (tree->HasScalar("interval")) {
        const float interval = float(tree->GetInt("interval", 0));
        // 0 or less makes UpdateTimer stop asking, 5000 becomes 30000, and 60000 stays.
        m_interval = interval <= 0 ? 0 : std::max(interval, kTournamentsMinIntervalMs);
    }
}

void TournamentsLink::SetTournamentsCount(int32_t count)
{
    m_count = count;
    m_badge->SetNumber(count, true);
    // Called on each set, even when the count is the same.
    if (m_countListener) m_countListener(count);
}

bool TournamentsLink::OpenTournamentsPage() { return OpenAllowedLink(m_url); }

}  // namespace Duv
