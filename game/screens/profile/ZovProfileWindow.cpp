#include "game/screens/profile/ZovProfileWindow.h"

#include <cctype>
#include <string>

#include "engine/net/ProfileDetails.h"
#include "framework/app/game/Game.h"
#include "framework/lobby/LobbyScreenServices.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/lobby/LobbyLook.h"
#include "game/screens/lobby/SettingsDropdowns.h"
#include "game/session/session/SessionEnums.h"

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
    m_text->SetSize(1300, 600);
    AddChild(m_text);
    // Pictures of the program's own, by speed names it checked.
    m_speeds = new Duv::UITextArea("", Duv::UITextArea::kFitShrinkText, kFont);
    m_speeds->SetRawText(false);
    m_speeds->SetPosition(100, 820);
    m_speeds->SetSize(1300, 140);
    AddChild(m_speeds);
    m_badgeList = new Duv::Area(0, 0, 0, 180);
    m_badgeList->SetVisible(false);
    m_badgeList->SetDrawLayer(Duv::kLayerMax);
    m_badgeList->SetAnimLayer(Duv::kLayerMax);
    Duv::Component::AddChild(m_badgeList);
}

ZovProfileWindow::~ZovProfileWindow()
{
    for (auto& badge : m_badges) badge->CloseList();
}

void ZovProfileWindow::Show(bool animated)
{
    ReportUsage("PI", {{"UID", Vesk::String::Format("%d", int(m_userId))}});
    Duv::UIWindow::Show(animated);
}

void ZovProfileWindow::Close(bool animated)
{
    ReportUsage("PIX");
    Duv::UIWindow::Close(animated);
}

Vesk::String ZovProfileWindow::FormatSpeedProfile(const Vesk::UserProfileDetail& detail, int32_t gameId)
{
    if (detail.gameId != gameId) return Vesk::String();
    Vesk::String text;
    for (const Vesk::String& name : detail.favoriteSpeeds) {
        if (!text.IsEmpty()) text += "<n/><img src='Friendlist/profile_speed_divider_light.png' h='120' /><n/>";
        text += Vesk::String("<img src='settings/") + GetSpeedNameKey(ParseSpeed(name)) + ".png' h='120' />";
    }
    return text;
}

Duv::PreviewItem ZovProfileWindow::BadgeEntry(const Vesk::ProfileBadge& badge)
{
    // The picture is one of the program's badges: its name may not leave the folder.
    std::string image;
    for (int i = 0; i < badge.image.Length(); ++i) {
        const char c = badge.image.CStr()[i];
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') image += c;
    }
    return {badge.name, badge.name, badge.description, Vesk::String(("common/badges/" + image + ".png").c_str()), ""};
}

void ZovProfileWindow::ShowBadges(const Vesk::UserProfileDetail& detail)
{
    for (auto& badge : m_badges) {
        badge->CloseList();
        badge->RemoveFromParent();
    }
    m_badges.clear();
    float x = 100;
    for (const std::vector<Vesk::ProfileBadge>* list : {&detail.superbadges, &detail.badges})
        for (const Vesk::ProfileBadge& badge : *list) {
            Vesk::RefPtr<Duv::UIDropdown> dropdown(new Duv::UIDropdown(1));
            dropdown->SetKind(Duv::kBackgroundNone);
            dropdown->SetListContainer(m_badgeList);
            dropdown->SetPosition(x, 990);
            dropdown->SetSize(150, 150);
            dropdown->SetAdapter(Vesk::RefPtr<BadgeAdapter>(new BadgeAdapter({BadgeEntry(badge)})));
            AddChild(dropdown);
            m_badges.push_back(dropdown);
            x += 170;
        }
}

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
    m_speeds->SetText(FormatSpeedProfile(detail, game ? game->GetGameId() : 0).CStr());
    ShowBadges(detail);
    if (m_badgeList) m_badgeList->SetSize(GetWidth(), GetHeight());
}

// --- badges ------------------------------------------------------------------------------------------

namespace {

std::vector<Duv::DropdownItem> BadgeItems(const std::vector<Duv::PreviewItem>& badges)
{
    std::vector<Duv::DropdownItem> items;
    for (const Duv::PreviewItem& b : badges) items.push_back({b.caption, b.description});
    return items;
}

}  // namespace

BadgeAdapter::BadgeAdapter(const std::vector<Duv::PreviewItem>& badges)
    : Duv::UIBigPreviewDropdown(BadgeItems(badges), nullptr), m_badges(badges)
{
}

void BadgeAdapter::GetItemSize(int32_t, float& width, float& height, Duv::Component* list, bool)
{
    width = (list ? list->GetWidth() : 0) - 100;
    height = 300;
}

Vesk::RefPtr<Duv::Component> BadgeAdapter::GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* list,
                                                       bool selected)
{
    Vesk::RefPtr<SettingsDetailArea> view(dynamic_cast<SettingsDetailArea*>(reuse));
    if (!view) view = new SettingsDetailArea;
    const float w = list ? list->GetWidth() : 0;
    view->SetSize(w - 100, 300);
    view->Layout(w + 200, selected, true);
    if (index >= 0 && index < int32_t(m_badges.size())) {
        const Duv::PreviewItem& badge = m_badges[size_t(index)];
        view->GetTitle()->SetText(Duv::EscapedText(badge.caption).CStr());
        view->GetDescription()->SetText(Duv::EscapedText(badge.description).CStr());
        SetPicture(*view->GetPicture(), badge.picture.CStr());
        view->GetPicture()->SetVisible(true);
        view->GetPicture()->SetSize(220, 220);
        view->GetPicture()->SetPosition(36, 35);
    }
    return Vesk::RefPtr<Duv::Component>(view.Get());
}

Vesk::RefPtr<Duv::Component> BadgeAdapter::GetPreviewView(int32_t index, Duv::Component* reuse,
                                                          Duv::UIDropdown* dropdown, bool)
{
    Vesk::RefPtr<Duv::Area> view(reuse && reuse->IsKindOf(Duv::kAreaTypeName) ? static_cast<Duv::Area*>(reuse) : nullptr);
    if (!view) view = new Duv::Area(Duv::kBackgroundImage);
    const float h = dropdown ? dropdown->GetHeight() : 0;
    view->SetSize(h, h);
    if (index >= 0 && index < int32_t(m_badges.size())) SetPicture(*view, m_badges[size_t(index)].picture.CStr());
    return Vesk::RefPtr<Duv::Component>(view.Get());
}

}  // namespace Zov
