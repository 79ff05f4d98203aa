// The main menu's news: how many news items are unread, asked of the news
// service over https only, and the moment the news page was last read.
#include <ctime>
#include <memory>
#include <string>

#include "engine/app/options/Options.h"
#include "engine/core/Config.h"
#include "engine/core/File.h"
#include "engine/core/NameTables.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/ServiceAddresses.h"
#include "framework/ui/widgets/UITextArea.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/scene/TableDecor.h"
#include "game/table/widgets/Web.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "platform/s3eSurface.h"

namespace Zov {

namespace {

// Written by MarkNewsSeen and read back by GetSeenNewsTime; both go through this one name, so the
// stamp saved is the stamp found.
constexpr char kSeenNewsFile[] = "last_seen_news_time";
// Sent when no stamp was saved. It has twelve digits like the stamps MarkNewsSeen writes, so the
// news query keeps its shape on a first start.
constexpr char kNeverSeen[] = "140901010101";
// The count reply is a small mapping.
constexpr uint32_t kNewsReplyBytes = 16u << 10;
// The byte limit above is set only on the manager's request; this limit on parsed nodes holds for
// a reply from the fetcher as well, since both end in ParseUnreadNews.
constexpr size_t kNewsReplyNodes = 256;

}  // namespace

// A missing file, a file that is no mapping and a mapping without the key all lead to kNeverSeen,
// so callers need no check of their own.
Vesk::String MenuScene1::GetSeenNewsTime()
{
    Vesk::RefPtr<Vesk::Config> seen = Vesk::Config::LoadBinary(kSeenNewsFile);
    if (!seen || !seen->IsMapping() || !seen->Has("timestamp")) return kNeverSeen;
    return seen->GetString("timestamp", kNeverSeen);
}

void MenuScene1::MarkNewsSeen()
{
    char stamp[80] = {0};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Six zero-padded fields of two digits, largest unit first, so within a century a later stamp
    // is also the greater text. It is taken in UTC, which keeps it independent of the device's
    // time zone.
    std::strftime(stamp, sizeof(stamp), "%y%m%d%H%M%S", &utc);
    Vesk::RefPtr<Vesk::Config> seen(new Vesk::ConfigMapping());
    seen->Set("timestamp", new Vesk::ConfigScalar(stamp));
    seen->SaveBinary(kSeenNewsFile);
}

// The fields carry no names, so their order is all that tells them apart. With no stamp saved, no
// options and a surface of 1920 by 1080 the result is "140901010101&EN&", the system's name, then
// "&380&1920&1080&jex". The temporaries behind the CStr calls live until Format has returned.
Vesk::String MenuScene1::BuildNewsQuery() const
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    const Vesk::String language = options ? options->GetLanguage() : Vesk::String("EN");
    return Vesk::String::Format("%s&%s&%s&380&%d&%d&jex", GetSeenNewsTime().CStr(), language.CStr(),
                                Vesk::GetOSName().CStr(), int(s3eSurfaceGetInt(S3E_SURFACE_WIDTH)),
                                int(s3eSurfaceGetInt(S3E_SURFACE_HEIGHT)));
}

Vesk::String MenuScene1::GetNewsCountUrl() const
{
    return Vesk::GetServiceAddress(Vesk::kNewsServiceSetting) + "/news_countZOV.php?" + BuildNewsQuery();
}

Vesk::String MenuScene1::GetNewsPageUrl() const
{
    return Vesk::GetServiceAddress(Vesk::kNewsServiceSetting) + "/indexZOV.php?" + BuildNewsQuery();
}

// Returns -1 for no usable answer, which differs from 0, an answer that nothing is unread. A reply
// "unread: 3" gives 3 with status 200 and -1 with status 404.
int MenuScene1::ParseUnreadNews(int status, const Vesk::String& body)
{
    if (status != 200) return -1;
    Vesk::RefPtr<Vesk::Config> reply = Vesk::ParseBoundedYaml(body, kNewsReplyNodes);
    if (!reply || !reply->IsMapping() || !reply->Has("unread")) return -1;
    return reply->GetInt("unread", 0);
}

// At most one question is under way at a time. Every early return comes before the pending flag is
// set, so a start that fails does not block the next one.
void MenuScene1::StartNewsCountRequest()
{
    if (m_newsRequestPending) return;
    const Vesk::String url = GetNewsCountUrl();
    // The service is a setting: anything but https is never asked.
    if (!Vesk::File::IsHttpsUrl(url)) return;
    if (s_newsFetcher) {
        // Set before the fetcher runs: if it answers at once, OnNewsCountReply clears the flag,
        // and setting it afterwards would block all later requests.
        m_newsRequestPending = true;
        s_newsFetcher(url, this);
        return;
    }
    Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get();
    if (!manager) return;
    m_newsRequest = std::make_unique<Vesk::HttpRequest>();
    m_newsRequest->url = url;
    m_newsRequest->method = Vesk::HttpRequest::kGet;
    m_newsRequest->maxReplyBytes = kNewsReplyBytes;
    m_newsRequest->callback = &MenuScene1::OnNewsRequestDone;
    // A plain pointer to this menu, which is why the destructor has to cancel a request still
    // under way.
    m_newsRequest->userData = this;
    m_newsRequestPending = true;
    manager->Add(m_newsRequest.get());
}

void MenuScene1::OnNewsRequestDone(Vesk::HttpRequest* request, void* user)
{
    auto* menu = static_cast<MenuScene1*>(user);
    if (!menu || request != menu->m_newsRequest.get()) return;
    // A transport error is turned into status 0, which ParseUnreadNews rejects like any status
    // other than 200.
    const int status = request->error == 0 ? request->status : 0;
    const Vesk::String body = request->reply;
    // The request is the menu's: freed here, after the manager let go of it.
    if (Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get()) manager->Remove(request);
    // Moved out of the member, so the menu holds no request while the reply is handled; the object
    // itself is freed at the end of this function.
    std::unique_ptr<Vesk::HttpRequest> done = std::move(menu->m_newsRequest);
    menu->OnNewsCountReply(status, body);
}

void MenuScene1::CancelNewsRequest()
{
    if (!m_newsRequest) return;
    if (Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get()) manager->Remove(m_newsRequest.get());
    m_newsRequest.reset();
    m_newsRequestPending = false;
}

// The flag is cleared before the reply is judged, so a failed answer still allows another try. On
// failure the last known count and its badge stay as they are.
void MenuScene1::OnNewsCountReply(int status, const Vesk::String& body)
{
    m_newsRequestPending = false;
    const int unread = ParseUnreadNews(status, body);
    if (unread < 0) return;
    m_unreadNews = unread;
    RefreshNewsButton();
}

void MenuScene1::Activate()
{
    Duv::Scene::Activate();
    // Back from a screen over the menu: news may have come, or been read, meanwhile.
    StartNewsCountRequest();
}

// One badge serves two places: the news entry, or the extras header while that section is folded.
// What changed is worked out before PlaceBadge runs, since that call may alter the parent the
// comparison needs.
void MenuScene1::RefreshNewsButton(bool fade)
{
    m_newsPollCounter = 0;
    Duv::UITextButton* news = GetButton("news");
    if (!news) return;
    if (ScreenHost* host = ScreenHost::Get()) news->SetText(host->CommonText("news").CStr());
    if (m_unreadNews <= 0) {
        HideNewsBadge();
        return;
    }
    Duv::Component* extras = GetButton("extras");
    const bool folded = m_mainMenu && extras && !m_mainMenu->IsOpenSection(extras);
    Duv::Component* parent = folded ? extras : news;
    const bool moved = m_newsBadge && m_newsBadge->GetParent() != parent;
    // A badge faded out comes back at once.
    const bool hidden = !m_newsBadge || m_newsBadgeShown <= 0;
    // Going from 2 shown to 5 pulses the badge; going from none to 5 does not, because a hidden
    // badge is simply brought back.
    const bool grew = !hidden && m_unreadNews > m_newsBadgeShown;
    PlaceBadge(m_newsBadge, "newsBadge", parent, parent->GetWidth() - 140, parent->GetHeight() - 10, m_unreadNews);
    m_newsBadgeShown = m_unreadNews;
    if (hidden) {
        m_newsBadge->StopAnimations();
        m_newsBadge->SetAlpha(255);
        m_newsBadge->SetScale(1, 1);
        m_newsBadge->ApplyChanges();
    }
    if (fade && moved) {
        m_newsBadge->StopAnimations();
        m_newsBadge->SetAlpha(0);
        m_newsBadge->ApplyChanges();
        m_newsBadge->SetAlpha(255);
        m_newsBadge->AnimateColor(0.5f, 2, 2);
    } else if (grew) {
        // A larger number pulses the badge.
        m_newsBadge->StopAnimations();
        m_newsBadge->SetScale(1.6f, 1.6f);
        m_newsBadge->ApplyChanges();
        m_newsBadge->SetScale(1, 1);
        m_newsBadge->AnimateChanges(1.4f, 0, false);
    }
}

void MenuScene1::HideNewsBadge()
{
    m_unreadNews = 0;
    // Read before the shown count is cleared on the next line, otherwise the fade below would
    // never run.
    const bool shown = m_newsBadge && m_newsBadge->IsVisible() && m_newsBadgeShown > 0;
    m_newsBadgeShown = 0;
    if (!shown) return;
    // It fades out where it is.
    m_newsBadge->StopAnimations();
    m_newsBadge->SetScale(1, 1);
    m_newsBadge->SetAlpha(0);
    m_newsBadge->AnimateChanges(0.4f, 0, false);
}

// Moves the badge onto the pages' root when the page changes: beside the arrow to the extras page,
// or on the news entry when that page is shown. An arrow at (1800, 700) with height 200 puts it at
// (1885, 850).
void MenuScene1::PlaceNewsBadgeForPage()
{
    if (!m_newsBadge || !m_menuRoot || m_newsBadgeShown <= 0 || !m_newsBadge->IsVisible()) return;
    m_newsBadge->StopAnimations();
    m_newsBadge->SetScale(1, 1);
    m_newsBadge->SetAlpha(0);
    m_newsBadge->ApplyChanges();
    float x = 0, y = 0;
    if (m_page != kExtrasPage) {
        Duv::Component* arrow = Find("arrowExtra");
        if (!arrow) return;
        const Duv::Vec2f at = m_menuRoot->GetLocalPositionOf(arrow);
        x = at.x + 85;
        y = at.y + arrow->GetHeight() - 50;
    } else {
        Duv::Component* news = GetButton("news");
        if (!news) return;
        Duv::Game* game = Duv::Game::Get();
        const float scale = game ? game->GetUIScale() : 1.0f;
        const Duv::Vec2f at = m_menuRoot->GetLocalPositionOf(news);
        x = at.x + news->GetWidth() * scale * 0.5f + 5;
        y = at.y + news->GetHeight() * 0.5f;
    }
    // It rides on the pages' root, so it pans with them.
    if (m_newsBadge->GetParent() != m_menuRoot.Get()) {
        m_newsBadge->RemoveFromParent();
        m_menuRoot->AddChild(m_newsBadge);
    }
    m_newsBadge->SetPosition(x, y);
    m_newsBadge->ApplyChanges();
    m_newsBadge->SetAlpha(255);
    m_newsBadge->AnimateColor(0.4f, 2, 2);
}

void MenuScene1::OpenNewsPage(bool open)
{
    Duv::Game* game = Duv::Game::Get();
    if (!open) {
        if (m_newsPage && game) game->RemoveScene(m_newsPage.Get());
        m_newsPage.Reset();
        return;
    }
    if (!game) return;
    // No news service is set: there is no page to open, and the entry says why.
    if (!Vesk::File::IsHttpsUrl(Vesk::GetServiceAddress(Vesk::kNewsServiceSetting))) {
        ShowCommonMessage("web_link_no_service");
        return;
    }
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage("NE");
    MarkNewsSeen();
    // With the count at zero RefreshNewsButton takes its hiding branch and fades the badge out.
    m_unreadNews = 0;
    RefreshNewsButton();
    const float width = m_root->GetWidth(), height = m_root->GetHeight();
    Vesk::RefPtr<Web> page(new Web(this, 100, 100, int(width) - 200, int(height) - 200));
    // Its closing is told as the news page's: an address of the news service.
    page->SetNewsHost(Vesk::GetServiceAddress(Vesk::kNewsServiceSetting).CStr());
    m_newsPage = page.Get();
    game->PushScene(page.Get());
    page->Open(GetNewsPageUrl().CStr());
}

}  // namespace Zov
