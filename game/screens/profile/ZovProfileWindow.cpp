#include "game/screens/profile/ZovProfileWindow.h"

#include <string>

#include "engine/net/ProfileDetails.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"

namespace Zov {

namespace {

constexpr char kFont[] = "#merri";

// One "label: value" line (appended: GCC 12 warns wrongly on chained "+").
void AddLine(std::string& out, const Vesk::String& label, long long value)
{
    if (!out.empty()) out.append("\n");
    out.append(label.CStr());
    out.append(": ");
    out.append(std::to_string(value));
}

}  // namespace

ZovProfileWindow::ZovProfileWindow(int32_t userId, const OnlineProfileWindowData& data)
    : Duv::UIWindow(data.frameImage.CStr()), m_userId(userId), m_data(data)
{
    SetName("online_profile_window");
    m_title = new Duv::UITextArea(m_data.details.CStr(), Duv::UITextArea::kFitShrinkText, kFont);
    m_title->SetRawText(true);
    m_title->SetPosition(100, 60);
    m_title->SetSize(1300, 100);
    AddChild(m_title);
    // Everything shown comes from the server: plain text, never mark-up.
    m_text = new Duv::UITextArea(m_data.loading.CStr(), Duv::UITextArea::kFitShrinkText, kFont);
    m_text->SetRawText(true);
    m_text->SetPosition(100, 200);
    m_text->SetSize(1300, 900);
    AddChild(m_text);
}

ZovProfileWindow::~ZovProfileWindow() = default;

void ZovProfileWindow::Refresh()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Vesk::DataProvider> found =
        game ? game->FindDataProvider(Vesk::kOnlineProfileDetailsDataTypeName) : nullptr;
    auto* details = dynamic_cast<Vesk::OnlineProfileDetailsData*>(found.Get());
    if (!details) return;
    details->AddListener(this);
    details->RequestDetails(m_userId);
}

void ZovProfileWindow::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*)
{
    if (!event || !event->IsKindOf(Vesk::kOnlineProfileDetailEventTypeName)) return;
    auto* detail = static_cast<Vesk::OnlineProfileDetailEvent*>(event.Get());
    if (detail->userId != m_userId || !detail->detail) return;
    ShowDetail(*detail->detail);
}

void ZovProfileWindow::ShowDetail(const Vesk::UserProfileDetail& detail)
{
    m_loading = false;
    Duv::Game* game = Duv::Game::Get();
    const auto text = [game](const char* key) { return game ? game->LocalizeKey(key) : Vesk::String(key); };
    std::string lines;
    AddLine(lines, text("prof_rank_label"), detail.onlineRank);
    AddLine(lines, m_data.friends, detail.friendsCount);
    if (detail.finishedOnlineGames >= 0) AddLine(lines, text("onlineprof_finished_games"), detail.finishedOnlineGames);
    if (detail.currentlyPlaying >= 0) AddLine(lines, text("onlineprof_playing_now"), detail.currentlyPlaying);
    AddLine(lines, text("onlineprof_achievements"), detail.completedAchievementsCount);
    lines.append(" / ");
    lines.append(std::to_string(detail.achievementsTotalCount));
    if (!detail.lastCompletedAchievement.IsEmpty()) {
        lines.append("\n");
        lines.append(detail.lastCompletedAchievement.CStr());
    }
    m_text->SetText(lines.c_str());
}

}  // namespace Zov
