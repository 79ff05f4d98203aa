/*
 * Adds usage reports, speed pictures and badge drop-downs to the framework's online profile
 * window. Button events are reported first and then handed to the base class, which does the
 * actual work. A badge becomes a preview entry in BadgeEntry, and a BadgeAdapter holding that
 * entry supplies both the closed and the open view of its drop-down. The picture path is built and
 * filtered in BadgeEntry, so the adapter uses it as it stands.
 */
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

ZovProfileWindow::ZovProfileWindow(int32_t userId, const Duv::OnlineProfileTexts& texts)
    : Duv::UIOnlineProfileWindow(userId, texts)
{
    SetName("online_profile_window");
}

void ZovProfileWindow::Show(bool animated)
{
    ReportUsage("PI", {{"UID", Vesk::String::Format("%d", int(GetUserId()))}});
    Duv::UIWindow::Show(animated);
}

void ZovProfileWindow::Close(bool animated)
{
    ReportUsage("PIX");
    Duv::UIWindow::Close(animated);
}

bool ZovProfileWindow::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (sender && event && Vesk::String(event->GetTypeName()) == Duv::kUIButtonEvent) {
        // IsFriend and IsIgnored are read here, ahead of the base call at the end, because that
        // call may change them. Since sender is not null, a null from FindPart matches no button.
        if (sender == FindPart("friendBtn")) {
            ReportUsage(IsFriend() ? "PIRF" : "PIAF");
        } else if (sender == FindPart("ignoreBtn")) {
            // A friend is neither ignored nor made one: nothing to report.
            if (IsIgnored()) ReportUsage("PIRI");
            else if (!IsFriend()) ReportUsage("PII");
        } else if (sender == FindPart("moreBtn")) {
            if (GetDetails() && !GetDetails()->accountUrl.IsEmpty()) ReportUsage("PIM");
        }
    }
    return Duv::UIOnlineProfileWindow::OnUIEvent(sender, event);
}

Vesk::String ZovProfileWindow::FormatSpeedProfile(const Vesk::UserProfileDetail& details)
{
    Duv::Game* game = Duv::Game::Get();
    // Without a game the id is 0, so a player whose details carry another id gets an empty text.
    return FormatSpeedProfile(details, game ? game->GetGameId() : 0);
}

Vesk::RefPtr<Duv::Component> ZovProfileWindow::CreateBadgesArea(const Vesk::ProfileBadge& badge)
{
    Vesk::RefPtr<Duv::UIDropdown> dropdown(new Duv::UIDropdown(1));
    dropdown->SetKind(Duv::kBackgroundNone);
    dropdown->SetSize(150, 150);
    dropdown->SetAdapter(Vesk::RefPtr<BadgeAdapter>(new BadgeAdapter({BadgeEntry(badge)})));
    // The new reference is made from the raw pointer, which relies on the count living in the
    // object: the drop-down outlives the local reference.
    return Vesk::RefPtr<Duv::Component>(dropdown.Get());
}

Vesk::String ZovProfileWindow::FormatSpeedProfile(const Vesk::UserProfileDetail& detail, int32_t gameId)
{
    if (detail.gameId != gameId) return Vesk::String();
    Vesk::String text;
    for (const Vesk::String& name : detail.favoriteSpeeds) {
        // The divider goes in front of each picture but the first, so three speeds give two
        // dividers. The received name is turned into a key by way of ParseSpeed and does not enter
        // the markup itself.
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
        // Other characters are dropped, dots and slashes included: "../a b.png" becomes "abpng"
        // and the path "common/badges/abpng.png". The cast matters because isalnum is undefined
        // for negative char values.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') image += c;
    }
    return {badge.name, badge.name, badge.description, Vesk::String(("common/badges/" + image + ".png").c_str()), ""};
}

// --- badges ------------------------------------------------------------------------------------------

namespace {

// The base drop-down gets the texts, while the pictures stay in m_badges. Both are looked up by
// the same index, so the order must be kept.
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
    // Must agree with the size GetItemView gives the row: a list 900 wide has rows of 800 by 300.
    width = (list ? list->GetWidth() : 0) - 100;
    height = 300;
}

Vesk::RefPtr<Duv::Component> BadgeAdapter::GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* list,
                                                       bool selected)
{
    // A null or differently typed view gives null here, and a new one is made.
    Vesk::RefPtr<SettingsDetailArea> view(dynamic_cast<SettingsDetailArea*>(reuse));
    if (!view) view = new SettingsDetailArea;
    const float w = list ? list->GetWidth() : 0;
    view->SetSize(w - 100, 300);
    view->Layout(w + 200, selected, true);
    // An index out of range still returns a sized view, but its texts and picture are not set.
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
    // The kind is checked by name before the static_cast; a view of another kind is replaced by a
    // new area.
    Vesk::RefPtr<Duv::Area> view(reuse && reuse->IsKindOf(Duv::kAreaTypeName) ? static_cast<Duv::Area*>(reuse) : nullptr);
    if (!view) view = new Duv::Area(Duv::kBackgroundImage);
    const float h = dropdown ? dropdown->GetHeight() : 0;
    // A square with the drop-down's height as its side: the 150 set in CreateBadgesArea gives 150
    // by 150.
    view->SetSize(h, h);
    if (index >= 0 && index < int32_t(m_badges.size())) SetPicture(*view, m_badges[size_t(index)].picture.CStr());
    return Vesk::RefPtr<Duv::Component>(view.Get());
}

}  // namespace Zov
