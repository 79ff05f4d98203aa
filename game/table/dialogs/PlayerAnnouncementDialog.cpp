/*
 * Turns the basic info dialog into an announcement about one player: what the base class built is
 * hidden, then portrait, title, body text and OK are stacked from the top down. The title text is
 * looked up with the player as its argument before the base class is constructed. Layout happens
 * once, in the constructor, each part placed from the bottom edge of the one above it.
 */
#include "game/table/dialogs/PlayerAnnouncementDialog.h"

#include <algorithm>
#include <string>

#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "game/rules/player/Player.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/PlayerNames.h"

namespace Zov {

Vesk::String GameStringsWithPlayer(const char* key, const Player* player)
{
    // With no running game or no string table the key itself is returned, so the caller still has
    // text to show.
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    if (!strings) return Vesk::String(key);
    const Vesk::TextPlayer who =
        AsTextPlayer(player);
    return strings->GetString(key, "", who);
}

PlayerAnnouncementDialog::PlayerAnnouncementDialog(Player* player, const char* titleKey, const char* text)
    : BasicInfoDialog(GameStringsWithPlayer(titleKey, player).CStr(), 1400, 880)
{
    SetFrameVisible(false);
    // Has to run before the body and the avatar are added, or they would be hidden too.
    for (const auto& child : GetChildren()) child->SetVisible(false);
    if (m_titleFrame) m_titleFrame->SetVisible(true);
    GetOkButton()->SetVisible(true);

    m_body = AddTextFrame(Vesk::String(text ? text : ""), 1200);

    // The table's avatar of the player, large, without its name plate.
    m_avatar = new Avatar();
    m_avatar->LayoutLarge(1);
    m_avatar->SetPlayer(player, nullptr, false);
    m_avatar->SetNameVisible(false);
    m_avatar->SetColonisationBonusVisible(false);
    m_avatar->ClearAcceptedGestures();
    AddChild(m_avatar);
    m_avatar->CenterHorizontally();
    m_avatar->SetPosition(m_avatar->GetX(), 0);

    const float titleHeight = m_titleFrame ? m_titleFrame->GetHeight() : 0;
    Duv::Area* ok = GetOkButton();
    // The 90 is the title's 150 overlap onto the avatar less the two gaps of 30 around the body,
    // so with an unscaled avatar the OK button ends at the dialog's bottom edge.
    SetSize(1400, titleHeight + m_avatar->GetHeight() + m_body->GetHeight() + ok->GetHeight() - 90);
    const float avatarBottom = m_avatar->GetY() + m_avatar->GetHeight() * m_avatar->GetScaleY();
    float titleBottom = avatarBottom - 150;
    if (m_titleFrame) {
        m_titleFrame->CenterHorizontally();
        m_titleFrame->SetPosition(m_titleFrame->GetX(), avatarBottom - 150);
        titleBottom = m_titleFrame->GetY() + titleHeight;
    }
    m_body->CenterHorizontally();
    m_body->SetPosition(m_body->GetX(), titleBottom + 30);
    ok->SetPosition(GetWidth() / 2, m_body->GetY() + m_body->GetHeight() + 30 + ok->GetHeight() / 2);
}

PlayerAnnouncementDialog::~PlayerAnnouncementDialog() = default;

}  // namespace Zov
