/*
 * Draws a player's portrait from image and label children that the constructor builds once and
 * that the rest of the code moves, retextures, shows or hides. LayoutSmall and LayoutLarge place
 * the permanent elements, and the m_large flag they set also picks the frame art and the name
 * plate's place. Colour, status and picture setters hand the value to the base class first and
 * then load the matching image. SetPlayer and ShowProfile fill the portrait from a game player or
 * a user profile through those same setters. Tokens and reminders are created the first time they
 * are needed and kept by reference for later calls.
 */
#include "game/table/views/panels/Avatar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>

#include "engine/app/text/TextMarkup.h"
#include "engine/core/NameTables.h"
#include "engine/net/OnlineAccount.h"
#include "framework/ui/display/LobbyUser.h"
#include "framework/services/profiles/Profiles.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"

namespace Zov {

using namespace faceart;

namespace {

// With centred set, x and y name the middle of the image; otherwise they name its top left corner.
Duv::Area* Element(const char* name, const char* image, float x, float y, float w, float h, bool centred, bool shown)
{
    Duv::Area* area = MakeImage(name, image, w, h, centred);
    area->SetPosition(x, y);
    area->SetVisible(shown);
    return area;
}

}  // namespace

// Builds the permanent children hidden or shown as a fresh portrait needs them, then lets
// LayoutSmall give them their working positions. The elements already carry green art, so nothing
// has to be retextured here.
Avatar::Avatar()
{
    SetName("avatar");
    SetNamePlateShown(false);
    const float H = 219;
    m_topFrame = Element("top_frame", "avatars/frame_green.png", 64, 7, 157, 158, false, true);
    // The base version is called by name because the picture element does not exist yet; it is
    // made on the next line without an image and hidden.
    Duv::Avatar::SetPictureName("avatars/void_avatar.png");
    m_picture = Element("picture", nullptr, 140, 90, 136, 136, true, false);
    m_bottomFrame = Element("bottom_frame", "avatars/frame_green_bottom.png", 64, 7, 157, 158, false, false);
    m_plate = Element("name_plate", "avatars/name_green.png", 0, H - 66, 256, 66, false, true);
    m_name = MakeLabel("name", 9);
    m_name->SetSize(216, 46);
    m_status = Element("status", "avatars/status_none.png", 180, 129, 32, 32, false, false);
    m_rankBadge = Element("rank", "avatars/rank.png", 60, 140, 45, 45, true, false);
    m_rankLabel = new Duv::BMLabel;
    m_rankLabel->SetName("rank_label");
    m_rankLabel->SetFont("#benguiat");
    m_rankLabel->SetTextColorRGBA(0, 0, 0, 255);
    m_rankLabel->SetHAlign(2);
    m_rankLabel->SetVAlign(3);
    m_rankLabel->SetByCenter(true);
    m_rankLabel->SetSize(25, 25);
    m_rankLabel->SetRawText("1");
    m_rankLabel->SetVisible(false);
    m_rankBadge->AddChildAt(m_rankLabel, 22.5f, 20.5f);
    m_sandClock = Element("sand_clock", "avatars/sand_clock.png", 204.8f, 39.42f, 65.7f, 82.344f, true, false);
    m_strength = Element("strength", "avatars/strength_green.png", 0.3f * H, H - 0.45f * H, 0.3f * H, 0.3f * H, true,
                         false);
    // The strength icon is centred, so half its size is taken off to get its top left corner: 65.7
    // - 32.85 = 32.85 across and 120.45 - 32.85 = 87.6 down. This is measured once, before
    // LayoutSmall moves the icon, and the Himeji and Tovarik tokens are placed from these two
    // numbers.
    m_anchorX = m_strength->GetX() - m_strength->GetWidth() / 2;
    m_anchorY = m_strength->GetY() - m_strength->GetHeight() / 2;
    m_anchor = MakePanel("token_anchor", m_strength->GetWidth(), m_strength->GetHeight());
    m_anchor->SetPosition(m_anchorX, m_anchorY);
    m_anchor->SetDrawLayer(7);
    m_anchor->SetAnimLayer(7);
    m_colonisation = Element("colonisation", "avatars/colonization_bonus.png", 0.3f * H, 0.2f * H, 0.3f * H, 0.3f * H,
                             true, false);
    for (Duv::Component* c : {static_cast<Duv::Component*>(m_topFrame.Get()), static_cast<Duv::Component*>(m_picture.Get()),
                              static_cast<Duv::Component*>(m_bottomFrame.Get()), static_cast<Duv::Component*>(m_plate.Get()),
                              static_cast<Duv::Component*>(m_status.Get()), static_cast<Duv::Component*>(m_rankBadge.Get()),
                              static_cast<Duv::Component*>(m_sandClock.Get()), static_cast<Duv::Component*>(m_strength.Get()),
                              static_cast<Duv::Component*>(m_anchor.Get()), static_cast<Duv::Component*>(m_colonisation.Get())})
        AddChild(c);
    AddChildAt(m_name, 20, H - 66);
    SetSize(256, 219);
    // Colour 3 is recorded through the base class only, which skips reloading the green images set
    // above.
    Duv::Avatar::SetUserData(3);
    LayoutSmall();
}

Avatar::~Avatar() = default;

bool Avatar::IsKindOf(const char* typeName) const
{
    // A null name must not reach strcmp, so it goes straight to the base class, which also answers
    // for its own type names.
    return (typeName && !std::strcmp(typeName, "Avatar")) || Duv::Avatar::IsKindOf(typeName);
}

void Avatar::SetImage(Duv::Area* area, const Vesk::String& name)
{
    if (!area) return;
    area->SetTexture(faceart::LoadTexture(name.CStr()));
    area->SetKind(Duv::kBackgroundImage);
}

// Arranges the permanent elements on a 256 by 219 area. Tokens and reminders made on demand are
// not moved.
void Avatar::LayoutSmall()
{
    m_large = false;
    SetSize(256, 219);
    m_topFrame->SetPosition(64, 7);
    m_topFrame->SetSize(157, 158);
    m_plate->SetByCenter(true);
    m_plate->SetPosition(140, 219 - m_plate->GetHeight() / 2);
    m_plate->SetSize(256, 66);
    // The constructor hangs the label on the avatar itself; from here on it is a child of the
    // plate, so it moves along whenever PlaceNamePlate shifts the plate.
    m_name->RemoveFromParent();
    m_name->SetSize(216, 56);
    m_name->SetFontSize(kSmallNameFontSize);
    m_plate->AddChildAt(m_name, 20, 0);
    m_picture->SetByCenter(true);
    m_picture->SetPosition(140, 105);
    m_picture->SetSize(171, 171);
    m_bottomFrame->SetPosition(64, 7);
    m_bottomFrame->SetSize(157, 158);
    m_status->SetPosition(180, 129);
    m_status->SetSize(32, 32);
    m_rankBadge->SetPosition(60, 120);
    m_rankBadge->SetSize(70, 55);
    m_rankLabel->SetPosition(35, 31.5f);
    m_rankLabel->SetSize(50, 35);
    m_rankLabel->SetFontSize(24);
    m_strength->SetPosition(0.25f * 219, 0.55f * 219);
    m_strength->SetSize(0.35f * 219, 0.35f * 219);
    m_colonisation->SetPosition(0.25f * 219, 0.2f * 219);
    m_colonisation->SetSize(0.3f * 219, 0.3f * 219);
    PlaceNamePlate();
}

// Scales a 659 by 601 design by s: with s = 0.5 the avatar is 329.5 by 300.5 and the name's font
// size is int(35) = 35. The size has to be set before W and H are read, since the plate, name,
// strength and colonisation positions derive from them.
void Avatar::LayoutLarge(float s)
{
    m_large = true;
    SetSize(659 * s, 601 * s);
    const float W = GetWidth(), H = GetHeight();
    m_topFrame->SetPosition(20 * s, 36 * s);
    m_topFrame->SetSize(600 * s, 455 * s);
    // Setting the colour to itself reloads the frame images. It works only after m_large is true,
    // because SetColourImages picks the large frame files by that flag.
    SetUserData(GetUserData());
    m_plate->SetByCenter(true);
    m_plate->SetPosition(W / 2, H - 87.45f * s);
    m_plate->SetSize(W, 165 * s);
    m_name->RemoveFromParent();
    m_name->SetSize(W - 100 * s, 130 * s);
    m_name->SetFontSize(int(70 * s));
    m_plate->AddChildAt(m_name, 50 * s, 8 * s);
    m_picture->SetPosition(W / 2, 250 * s);
    m_picture->SetSize(555 * s, 555 * s);
    // Both frames end at the same height: 36 + 455 and 263.5 + 227.5 are both 491 before scaling.
    m_bottomFrame->SetPosition(20 * s, 263.5f * s);
    m_bottomFrame->SetSize(600 * s, 227.5f * s);
    m_status->SetPosition(430 * s, 365 * s);
    m_status->SetSize(94 * s, 94 * s);
    RefreshStatusIcon();
    m_rankBadge->SetPosition(120 * s, 390 * s);
    m_rankBadge->SetSize(192 * s, 151 * s);
    m_rankLabel->SetPosition(96 * s, 85.5f * s);
    m_rankLabel->SetSize(172 * s, 131 * s);
    m_rankLabel->SetFontSize(int(60 * s));
    m_strength->SetPosition(H / 6, 0.55f * H);
    m_strength->SetSize(0.35f * H, 0.35f * H);
    m_colonisation->SetPosition(H / 6, 0.2f * H);
    m_colonisation->SetSize(0.3f * H, 0.3f * H);
    PlaceNamePlate();
}

// The name is recorded by the base class even while there is no picture element. Setting a picture
// also shows it, which undoes the hiding done by HideStatus; a null name is treated as empty.
void Avatar::SetPictureName(const char* name)
{
    Duv::Avatar::SetPictureName(name);
    if (!m_picture) return;
    SetImage(m_picture, Vesk::String(name ? name : ""));
    m_picture->SetVisible(true);
}

void Avatar::SetColourImages(const Vesk::String& w)
{
    const bool optional = w == "optional";
    if (optional) SetImage(m_topFrame, Vesk::String("avatars/frame_optional.png"));
    else SetImage(m_topFrame, Vesk::String(m_large ? "avatars/frame_this_" : "avatars/frame_") + w + ".png");
    SetImage(m_plate, Vesk::String("avatars/name_") + w + ".png");
    // An empty word has no bottom frame, so the element is hidden; any other word shows it again.
    if (w.IsEmpty()) {
        m_bottomFrame->SetVisible(false);
    } else {
        m_bottomFrame->SetVisible(true);
        SetImage(m_bottomFrame, Vesk::String(m_large && !optional ? "avatars/frame_this_" : "avatars/frame_") + w +
                                    "_bottom.png");
    }
}

void Avatar::SetUserData(int32_t colour)
{
    Duv::Avatar::SetUserData(colour);
    if (!m_topFrame) return;
    // Colour 0 stands for an open seat and takes the "optional" art. It returns before the
    // strength icon is touched, so that icon keeps its previous colour.
    if (colour == 0) {
        SetColourImages(Vesk::String("optional"));
        return;
    }
    const Vesk::String w = Vesk::GetColorName(colour);
    SetColourImages(w);
    SetImage(m_strength, Vesk::String("avatars/strength_") + w + ".png");
}

void Avatar::SetStatus(int32_t status)
{
    // The base class must store the status first, because RefreshStatusIcon reads it back through
    // GetStatus.
    Duv::Avatar::SetStatus(status);
    RefreshStatusIcon();
}

void Avatar::RefreshStatusIcon()
{
    if (!m_status) return;
    // Offline mode overrides whatever status is stored. Only the texture changes here; showing the
    // icon is left to SetStatusVisible.
    SetImage(m_status, m_offlineMode ? Vesk::String("avatars/status_offline_mode.png") : GetStatusIconPath(GetStatus()));
}

void Avatar::SetOfflineMode(bool offline)
{
    // The flag is set before SetStatus, which redraws the icon and would otherwise still use the
    // old mode. Leaving offline mode also goes through status 3, so the red icon stays until
    // another status is set.
    m_offlineMode = offline;
    SetStatus(3);
}

// These are LayoutLarge's numbers at scale 1, without its rounding of fonts or any change to the
// other elements.
void Avatar::PlaceStatusAndRankLarge()
{
    m_status->SetPosition(430, 365);
    m_status->SetSize(94, 94);
    m_rankBadge->SetPosition(120, 390);
    m_rankBadge->SetSize(192, 151);
}

// The scale is set to 1.3 and handed to the animation, then set back to 1 and handed over again,
// so the badge's own scale ends at 1.
void Avatar::PulseRankBadge()
{
    if (!m_rankBadge) return;
    m_rankBadge->ApplyChanges();
    m_rankBadge->SetScale(1.3f, 1.3f);
    m_rankBadge->AnimateAllProperties(0.4f, 1, 0);
    m_rankBadge->SetScale(1, 1);
    m_rankBadge->AnimateAllProperties(0.4f, 1, 0);
}

// Translates an online state into a status and then into its icon. State 1 gives green for the
// local user but orange for others; states 0 and 2 give orange, and any other value gives red.
Vesk::String Avatar::GetOnlineStateIconPath(int8_t onlineState, bool isLocalUser)
{
    int status = 3;
    if (onlineState == 0) status = 1;
    else if (onlineState == 1) status = isLocalUser ? 0 : 2;
    else if (onlineState == 2) status = 2;
    return GetStatusIconPath(status);
}

Vesk::String Avatar::GetStatusIconPath(int status)
{
    switch (status) {
    case 0: return Vesk::String("avatars/status_green.png");
    case 1: case 2: return Vesk::String("avatars/status_orange.png");
    case 3: return Vesk::String("avatars/status_red.png");
    default: return Vesk::String("avatars/status_none.png");
    }
}

// Empties the whole portrait: picture, name and rank go away. The status icon is switched to
// status 3 but its visibility is left as it was.
void Avatar::HideStatus()
{
    m_picture->SetVisible(false);
    SetStatus(3);
    SetNameText("");
    SetRank(0);
    m_rankBadge->SetVisible(false);
    m_rankLabel->SetVisible(false);
    PlaceNamePlate();
}

void Avatar::SetNameText(const char* text)
{
    // Shown as given: callers escape what comes from outside (DisplayName).
    if (m_name) m_name->SetText(text ? text : "");
}

void Avatar::SetUser(const Duv::LobbyUser* user, int32_t localUserId)
{
    Duv::Avatar::SetUser(user, localUserId);
    // Done after the base call so that the escaped login is the text that stays. A null user
    // leaves the name as the base class left it.
    if (user) SetNameText(Vesk::text::EscapeMarkup(user->login.CStr()).CStr());
}

Vesk::String Avatar::GetNameText() const { return m_name ? m_name->GetText() : Vesk::String(""); }

Vesk::String Avatar::DisplayName(Player* player)
{
    if (!player) return Vesk::String("");
    const uint32_t c = player->GetColor();
    char colour[8];
    // The lowest byte of the packed colour is written first: 0x00FF8040 becomes "4080ff". Six
    // digits and the terminator fit the eight bytes.
    std::snprintf(colour, sizeof colour, "%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    Vesk::String name("<div color='");
    name += colour;
    name += "'>";
    // The name is placed inside mark-up, so any tags typed into it must be escaped or they would
    // be read as part of the plate's formatting.
    name += Vesk::text::EscapeMarkup(player->Vesk::Player::GetName().CStr());
    name += "</div>";
    return name;
}

// An empty id, "NONE", an absent database or an unknown card all give the empty picture. Otherwise
// the file is named after the card's base id rather than the id passed in.
Vesk::String Avatar::GetPicturePath(const Vesk::String& id)
{
    CardDatabase* db = GetCardDatabase();
    const CardDefinition* card = id.IsEmpty() || id == "NONE" || !db ? nullptr : db->FindCivilCard(id);
    return card ? Vesk::String("avatars/common/") + card->GetBaseId() + ".png" : Vesk::String("avatars/void_avatar.png");
}

// Refreshes everything from the player's current state. A null player only gets the plate
// repositioned, so the earlier name and picture remain, and a player without an image keeps the
// earlier numbers.
void Avatar::SetPlayer(Player* player, PlayerArea* board, bool skipWhileReplaying, bool replaying)
{
    if (replaying && skipWhileReplaying) return;
    if (!player) {
        PlaceNamePlate();
        return;
    }
    Vesk::String name = DisplayName(player);
    if (player->m_markedForAIReplacement) name = Vesk::String("<img src='avatars/replaced_by_ai.png' h='55' valign='b' />") + name;
    SetNameText(name.CStr());
    Vesk::String leader("NONE");
    // If the slot holds no civil card, the leader stays "NONE" and GetPicturePath returns the
    // empty picture.
    if (board)
        if (auto* card = dynamic_cast<CivilCard*>(board->GetLeaderSlot())) leader = card->GetDefinition()->GetBaseId();
    SetPictureName(GetPicturePath(leader).CStr());
    SetUserData(player->GetColorIndex());
    if (PlayerImage* image = player->GetImage()) {
        SetStrength(image->strength);
        SetBelvamorBonus(image->IsLeaderBelvamor() ? image->leaderCounter : 0);
        SetColonisationBonus(image->colonizationBonus);
    }
    PlaceNamePlate();
}

void Avatar::ShowProfile(const Duv::Profile* profile, const Vesk::OnlineAccount* linkedAccount)
{
    if (!profile) {
        SetPictureName("avatars/void_avatar.png");
        SetUserData(3);
        SetNameText(faceart::Text("common", Vesk::String("green")).CStr());
        return;
    }
    SetUserData(profile->GetFavouriteColour());
    // The rank must be set before SetGenderPicture below, which chooses the picture from it.
    SetRank(linkedAccount ? linkedAccount->rank : 1);
    if (linkedAccount) SetStatus(linkedAccount->onlineStatus);
    SetRankVisible(linkedAccount != nullptr);
    PlaceNamePlate();
    SetNameText(Vesk::text::EscapeMarkup(profile->GetName().CStr()).CStr());
    // The stored picture name is not used: a profile shows its rank's picture.
    SetGenderPicture(profile->GetGender());
    RefreshStatusIcon();
    PlaceNamePlate();
}

void Avatar::SetRank(int rank)
{
    m_rank = rank;
    m_rankLabel->SetRawText(std::to_string(rank).c_str());
}

// The old digits are removed first so numbers do not pile up. The new ones are centred by the
// icon's size at this moment, so choose the layout before setting the number.
void Avatar::SetStrength(int strength)
{
    m_strength->RemoveAllChildren();
    MakeNumberImage(strength, m_strength, m_strength->GetWidth() / 2, m_strength->GetHeight() / 2, "Cards/img/big_",
                    0.5f, false, false);
    PlaceNamePlate();
}

void Avatar::SetColonisationBonus(int bonus)
{
    m_colonisation->RemoveAllChildren();
    MakeNumberImage(bonus, m_colonisation, m_colonisation->GetWidth() / 2, m_colonisation->GetHeight() / 2,
                    "Cards/img/big_", 0.5f, false, false);
    // Unlike the strength icon, this badge decides its own visibility: a bonus of 0 hides it.
    m_colonisation->SetVisible(bonus != 0);
    PlaceNamePlate();
}

void Avatar::SetBelvamorBonus(int bonus)
{
    // Nothing is done when the value is unchanged and the token's presence agrees with it: 0 with
    // no token, or a nonzero bonus with one.
    if (bonus == m_belvamorBonus && (bonus == 0) == !m_belvamor) return;
    if (m_belvamor) m_belvamor->RemoveFromParent();
    m_belvamor.Reset();
    m_belvamorBonus = bonus;
    if (bonus == 0) return;
    // A token of the bonus shown now: a changed bonus makes a new one.
    char image[64];
    std::snprintf(image, sizeof image, "Cards/img/belvamor_plus%d.png", bonus);
    const float sw = m_strength->GetWidth(), sh = m_strength->GetHeight();
    // Left and bottom edges of the centred strength icon. In the small layout it is 76.65 wide and
    // high at (54.75, 120.45), so L is 16.425 and B is 158.775. The token is then 43.8 high at
    // about (73.9, 115.0), with its bottom level with the icon's and its left edge at three
    // quarters of the width.
    const float L = m_strength->GetX() - sw / 2, B = m_strength->GetY() + sh / 2;
    m_belvamor = MakeImageByHeight("belvamor", image, 4.0f / 7 * sh, false);
    m_belvamor->SetPosition(L + 0.75f * sw, B - 4.0f / 7 * sh);
    m_belvamor->SetVisible(m_strength->IsVisible());
    AddChild(m_belvamor);
}

void Avatar::SetStrengthVisible(bool visible)
{
    m_strength->SetVisible(visible);
    // The shown strength explains itself on a tap.
    m_strength->SetTapIgnored(!visible);
    if (m_belvamor) m_belvamor->SetVisible(visible);
    PlaceNamePlate();
}

bool Avatar::IsStrengthVisible() const { return m_strength && m_strength->IsVisible(); }

void Avatar::SetSandClockVisible(bool visible) { m_sandClock->SetVisible(visible); }

// Shares one column with the Tovarik token. A lone token is centred 50 below the anchor; when both
// show, Tovarik moves up to 15 and Himeji down to 85. The centres are then 70 apart, exactly one
// token height, so the two touch without overlapping.
void Avatar::ShowHimejiToken(bool show)
{
    const float x = m_anchorX - 40;
    float y = m_anchorY + 50;
    const bool tovarik = m_tovarik && m_tovarik->IsVisible();
    if (show && tovarik) {
        y = m_anchorY + 85;
        m_tovarik->SetPosition(x, m_anchorY + 15);
    } else if (m_himeji && m_himeji->IsVisible() && !show && tovarik) {
        m_tovarik->SetPosition(x, m_anchorY + 50);
    }
    if (m_himeji) {
        if (show) m_himeji->SetPosition(x, y);
        m_himeji->SetVisible(show);
    } else if (show) {
        m_himeji = Element("himeji", "GameScene/himeji_token.png", x, y, 70, 70, true, true);
        m_himeji->SetDrawLayer(3);
        m_himeji->SetAnimLayer(3);
        AddChild(m_himeji);
    }
}

// The mirror of ShowHimejiToken: this token takes the upper place, and the two methods must keep
// the same offsets.
void Avatar::ShowTovarikToken(bool show)
{
    const float x = m_anchorX - 40;
    float y = m_anchorY + 50;
    const bool himeji = m_himeji && m_himeji->IsVisible();
    if (show && himeji) {
        y = m_anchorY + 15;
        m_himeji->SetPosition(x, m_anchorY + 85);
    } else if (m_tovarik && m_tovarik->IsVisible() && !show && himeji) {
        m_himeji->SetPosition(x, m_anchorY + 50);
    }
    if (m_tovarik) {
        if (show) m_tovarik->SetPosition(x, y);
        m_tovarik->SetVisible(show);
    } else if (show) {
        m_tovarik = Element("tovarik", "GameScene/tovarik_token.png", x, y, 70, 70, true, true);
        m_tovarik->SetDrawLayer(3);
        m_tovarik->SetAnimLayer(3);
        AddChild(m_tovarik);
    }
}

// Moves the plate sideways only. In the small layout, 256 wide, its centre is at 123 when the
// strength icon shows and at 140.8 when it does not; in the large layout it is always the middle.
// Methods that change the layout or the strength icon's visibility call this afterwards.
void Avatar::PlaceNamePlate()
{
    if (!m_plate) return;
    const float W = GetWidth();
    const float x = m_large ? W / 2 : m_strength && m_strength->IsVisible() ? W / 2 - 5 : W / 2 + W / 20;
    m_plate->SetPosition(x, m_plate->GetY());
}

}  // namespace Zov

namespace Zov {

void Avatar::SetGenderPicture(int gender)
{
    // Every five ranks bring the next picture, up to number 11: rank 4 gives 1, rank 12 gives 3,
    // and rank 50 or more gives 11. A gender other than 0, 1 or 2 keeps the current picture.
    const int k = std::min(m_rank / 5 + 1, 11);
    if (gender == 0) SetPictureName(("avatars/user/male" + std::to_string(k) + ".png").c_str());
    else if (gender == 1) SetPictureName(("avatars/user/female" + std::to_string(k) + ".png").c_str());
    else if (gender == 2) SetPictureName("avatars/void_avatar.png");
    m_rankLabel->SetRawText(std::to_string(m_rank).c_str());
    PlaceNamePlate();
}

void Avatar::SetNameVisible(bool visible)
{
    m_plate->SetVisible(visible);
    m_name->SetVisible(visible);
    PlaceNamePlate();
}

void Avatar::SetRankVisible(bool visible)
{
    m_rankBadge->SetVisible(visible);
    m_rankLabel->SetVisible(visible);
    PlaceNamePlate();
}

void Avatar::SetColonisationBonusVisible(bool visible)
{
    m_colonisation->SetVisible(visible);
    PlaceNamePlate();
}

void Avatar::SetStatusVisible(bool visible)
{
    if (m_status) m_status->SetVisible(visible);
}

// The effect call receives the inverse of on: switching pulsing on passes false.
void Avatar::SetPulsing(bool on) { SetEffect("pulsing", !on); }

// Negating the horizontal scale flips the picture, so a second call turns it back.
void Avatar::MirrorPicture() { m_picture->SetScale(-m_picture->GetScaleX(), m_picture->GetScaleY()); }

// Puts the marker before the present text, so it belongs after the name has been set; a later
// SetNameText replaces both. SetPlayer adds the marker itself for a player flagged for
// replacement.
void Avatar::MarkReplacedByAI()
{
    SetNameText((Vesk::String("<img src='avatars/replaced_by_ai.png' h='55' valign='b' /> ") + GetNameText()).CStr());
}

// Changes only the art and not the stored colour, so a later LayoutLarge or SetUserData replaces
// it with the colour's images.
void Avatar::SetSeatType(int type)
{
    static const char* const kWords[] = {"required", "reserved", "optional"};
    if (type == 3) {
        SetImage(m_topFrame, Vesk::String("avatars/none.png"));
        m_bottomFrame->SetVisible(false);
        SetImage(m_plate, Vesk::String("avatars/name_red.png"));
        return;
    }
    SetColourImages(Vesk::String(type >= 0 && type < 3 ? kWords[type] : ""));
}

// The suffix counts only when the image is created; later calls merely show or hide it. Call
// RemoveReminder first to get one with another suffix.
void Avatar::ShowReminder(bool show, const Vesk::String& suffix)
{
    if (m_reminder) {
        m_reminder->SetVisible(show);
    } else if (show) {
        m_reminder = Element("reminder", (Vesk::String("GameScene/reminder") + suffix + ".png").CStr(), GetWidth() - 70,
                             GetHeight() / 5.3f, 70, 70, true, true);
        AddChild(m_reminder);
    }
    if (m_sandClock) {
        // Taking the clock out and adding it again makes it the last child, after a newly added
        // reminder. The member reference keeps it alive while it has no parent.
        m_sandClock->RemoveFromParent();
        AddChild(m_sandClock);
    }
}

void Avatar::RemoveReminder()
{
    if (m_reminder) m_reminder->RemoveFromParent();
    m_reminder.Reset();
}

void Avatar::ShowRedCrossReminder(bool show)
{
    if (m_redCross) {
        m_redCross->SetVisible(show);
    } else if (show) {
        m_redCross = Element("red_cross", "GameScene/redCrossReminder.png", -50, GetHeight() / 2, 102, 76, true, true);
        AddChild(m_redCross);
    }
    // A shown cross takes its own taps (it stands in the avatar's widened left margin).
    if (m_redCross) m_redCross->SetTapIgnored(!show);
    // The cross is 102 wide and centred at -50, so it reaches from -101 to 1, outside the avatar's
    // own area. The left margin is widened by 100 while it shows and reset to 0 when hidden; the
    // other three margins are passed back unchanged.
    SetExtensionMargins(show ? 100 : 0, GetExtensionTop(), GetExtensionRight(), GetExtensionBottom());
}

}  // namespace Zov
