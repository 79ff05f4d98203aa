// The main menu's news: how many news items are unread, asked of the news
// service over https only, and the moment the news page was last read.
#include <ctime>

#include "engine/app/options/Options.h"
#include "engine/core/Config.h"
#include "engine/core/NameTables.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/app/Game.h"
#include "platform/s3eSurface.h"

namespace Zov {

namespace {

constexpr char kSeenNewsFile[] = "last_seen_news_time";
constexpr char kNeverSeen[] = "140901010101";

bool IsHttps(const Vesk::String& url) { return url.Length() > 8 && url.Substring(0, 8) == Vesk::String("https://"); }

}  // namespace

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
    std::strftime(stamp, sizeof(stamp), "%y%m%d%H%M%S", &utc);
    Vesk::RefPtr<Vesk::Config> seen(new Vesk::ConfigMapping());
    seen->Set("timestamp", new Vesk::ConfigScalar(stamp));
    seen->SaveBinary(kSeenNewsFile);
}

Vesk::String MenuScene1::BuildNewsQuery() const
{
    Game* game = Game::Get();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    const Vesk::String language = options ? options->GetLanguage() : Vesk::String("EN");
    return Vesk::String::Format("%s&%s&%s&380&%d&%d&jex", GetSeenNewsTime().CStr(), language.CStr(),
                                Vesk::GetOSName().CStr(), int(s3eSurfaceGetInt(S3E_SURFACE_WIDTH)),
                                int(s3eSurfaceGetInt(S3E_SURFACE_HEIGHT)));
}

Vesk::String MenuScene1::GetNewsCountUrl() const { return s_newsService + "/news_countZOV.php?" + BuildNewsQuery(); }

Vesk::String MenuScene1::GetNewsPageUrl() const { return s_newsService + "/indexZOV.php?" + BuildNewsQuery(); }

int MenuScene1::ParseUnreadNews(int status, const Vesk::String& body)
{
    if (status != 200) return -1;
    Vesk::RefPtr<Vesk::Config> reply = Vesk::ParseYaml(body);
    if (!reply || !reply->IsMapping() || !reply->Has("unread")) return -1;
    return reply->GetInt("unread", 0);
}

void MenuScene1::StartNewsCountRequest()
{
    if (m_newsRequestPending || !s_newsFetcher) return;
    const Vesk::String url = GetNewsCountUrl();
    // The service is a setting: anything but https is never asked.
    if (!IsHttps(url)) return;
    m_newsRequestPending = true;
    s_newsFetcher(url, this);
}

void MenuScene1::OnNewsCountReply(int status, const Vesk::String& body)
{
    m_newsRequestPending = false;
    const int unread = ParseUnreadNews(status, body);
    if (unread >= 0) m_unreadNews = unread;
}

}  // namespace Zov
