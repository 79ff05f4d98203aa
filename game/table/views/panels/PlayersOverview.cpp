/*
 * Shows the players as a column of avatars in a holder at the right, with a window that slides out
 * to compare their positions row by row. The constructor makes the fixed parts, Build makes an
 * avatar, a panel and a background per seat, and Refresh fills and aligns the rows. Open and Close
 * move the window and turn the button. The avatars, panels, backgrounds and ratings are matched by
 * seat index, so their order must follow the seat list. Build has to run before calls that address
 * avatars.
 */
#include "game/table/views/panels/PlayersOverview.h"

#include <algorithm>
#include <cstring>
#include <numbers>

#include "engine/app/render/Texture.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/core/UIEvent.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/NationRatingsArea.h"
#include "game/table/views/panels/PlayerOverview.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"

namespace Zov {

using namespace faceart;

namespace {

// Gives the lower edge as drawn, in the parent's coordinates, so that parts can be stacked below
// one another.
float Bottom(Duv::Component* c) { return c->GetY() + c->GetHeight() * c->GetScaleY(); }

}  // namespace

PlayersOverview::PlayersOverview(Seats seats, bool online, bool twoPlayerTutorial)
    : m_seats(std::move(seats)), m_online(online)
{
    SetName("players_overview");
    FaceEnvironment& environment = GetFaceEnvironment();
    const float Ws = environment.GetDesignWidth(), Hs = environment.GetDesignHeight();
    const bool notch = environment.IsNotchedScreen();
    const size_t n = m_seats ? m_seats().size() : 0;
    const float available = Hs - 430;
    float list = float(n) * 160;
    if (list > available) {
        // The rows shrink when 160 per seat does not fit. With Hs = 1080 there is room for 650, so
        // four seats (640) keep their size and five (800) get 650 / 800 * 0.7, about 0.57.
        m_scale = available / list * 0.7f;
        list = available;
    }
    // Below the height factor of 0.89 the list is centred in what remains of the height: with Hs =
    // 1080 and three seats, (634 - 480) / 2 gives 77.
    m_top = environment.GetScreenHeightFactor() >= 0.89f ? 270 : ((Hs - 446) - list) / 2 + (twoPlayerTutorial && n == 2 ? 80 : 0);
    // A notched screen takes 90 off the width, which is why positions meant for the true screen
    // edge add 90 back.
    const float width = Ws - (notch ? 90 : 0);
    SetSize(width, Hs);
    const float x0 = width - 93;
    m_holderTop = notch ? MakeImage("holder_top", "GameScene/avatar_holder_top_iphonex.png", 193, 90)
                        : MakeImage("holder_top", "GameScene/avatar_holder_top.png", 93, 82);
    if (notch) m_holderTop->SetColor(255, 255, 255, 170);
    m_holderTop->SetPosition(x0, m_top + 10);
    m_body = new Duv::Area(53, 33, 26, notch ? 170 : 255);
    m_body->SetName("body");
    m_body->SetSize(m_holderTop->GetWidth(), 100);
    m_body->SetPosition(x0, Bottom(m_holderTop));
    m_body->SetExtensionMargins(50, 0, 0, 0);
    m_holderBottom = MakeImage("holder_bottom", "GameScene/avatar_holder_bottom.png", m_holderTop->GetWidth(), 72);
    m_holderBottom->SetPosition(x0, Bottom(m_body) - 20);
    m_slot = notch ? MakeImage("slot", "GameScene/player_overview_slot_iphonex.png", 275, 191)
                   : MakeImage("slot", "GameScene/player_overview_slot.png", 175, 136);
    m_button = new Duv::Button(kToggleCommand);
    m_button->SetName("overview_button");
    m_button->GetStateLook(0).image = LoadTexture("GameScene/player_overview_button.png");
    m_button->GetStateLook(1).image = LoadTexture("GameScene/player_overview_button_pushed.png");
    m_button->GetStateLook(2).image = LoadTexture("GameScene/player_overview_button_disabled.png");
    m_button->SetByCenter(true);
    m_button->SetSize(106, 106);
    m_button->SetTapIgnored(false);
    m_slot->AddChildAt(m_button, 66, 68 + (notch ? 23 : 0));
    m_window = MakeImage("details", "common/frames/beige.png", 850, 150);
    m_window->SetKind(Duv::kBackgroundNinePatch);
    m_window->SetPosition(width + (notch ? 90 : 0), m_holderTop->GetHeight() + m_top - 25);
    m_turnMarker = MakeImage("turn_marker", "avatars/turn_pl.png", 33, 64, true);
    m_turnMarker->SetPosition(width - 16.5f, 0);
    // The window has a lower layer than the holder parts and the avatars, which Build also puts on
    // 5, because it slides across the holder's place. The turn marker goes above them all.
    m_window->SetDrawLayer(4), m_window->SetAnimLayer(4);
    for (Duv::Area* c : {m_body.Get(), m_holderTop.Get(), m_holderBottom.Get(), m_slot.Get()})
        c->SetDrawLayer(5), c->SetAnimLayer(5);
    m_turnMarker->SetDrawLayer(6), m_turnMarker->SetAnimLayer(6);
    for (Duv::Area* c : {m_window.Get(), m_body.Get(), m_holderTop.Get(), m_holderBottom.Get(), m_slot.Get(),
                         m_turnMarker.Get()})
        AddChild(c);
}

// Defaulted here, where the includes make Avatar, PlayerOverview and NationRatingsArea complete
// types for the destruction of the members.
PlayersOverview::~PlayersOverview() = default;

bool PlayersOverview::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, "PlayersOverview")) || Duv::Area::IsKindOf(typeName);
}

void PlayersOverview::Build()
{
    for (auto& avatar : m_avatars) avatar->RemoveFromParent();
    m_avatars.clear();
    m_panels.clear();
    m_backgrounds.clear();
    FaceEnvironment& environment = GetFaceEnvironment();
    const float gap = environment.IsExtraWideScreen() ? 20 : 49;
    const std::vector<OverviewSeat> seats = m_seats ? m_seats() : std::vector<OverviewSeat>{};
    // The body's height follows the seat count, and the holder's lower end and the slot hang below
    // it, so these three are set in this order.
    m_body->SetSize(m_body->GetWidth(), (float(seats.size()) * 228 - gap) * m_scale);
    m_holderBottom->SetPosition(m_holderBottom->GetX(), Bottom(m_body));
    const float ui = environment.GetUiScale();
    m_slot->SetScale(ui, ui);
    m_slot->SetPosition(GetWidth() - m_slot->GetWidth() * ui + 23 + (environment.IsNotchedScreen() ? 100 : 0),
                        Bottom(m_holderBottom) - m_slot->GetHeight() / 2);
    // Avatars and rows advance by the same 228 * m_scale, which keeps each row level with its
    // avatar. y is in this component's coordinates, py in the window's.
    float y = Bottom(m_holderTop) + 50, py = 7, w = 0;
    for (const OverviewSeat& seat : seats) {
        Vesk::RefPtr<Avatar> avatar(new Avatar);
        avatar->SetPlayer(seat.player, seat.board, true, m_replaying);
        avatar->SetByCenter(true);
        avatar->SetPosition(m_body->GetX() + 15, y);
        if (m_online) avatar->SetStatus(avatar->GetStatus());
        avatar->SetStrengthVisible(m_strengthShown);
        avatar->SetDrawLayer(5), avatar->SetAnimLayer(5);
        avatar->SetScale(m_scale, m_scale);
        AddChild(avatar);
        m_avatars.push_back(avatar);
        Vesk::RefPtr<PlayerOverview> panel(new PlayerOverview);
        panel->SetPosition(m_window->GetWidth() - panel->GetWidth(), py);
        w = std::max(w, panel->GetWidth());
        m_panels.push_back(panel);
        Vesk::RefPtr<Duv::Area> background(new Duv::Area(Duv::kBackgroundColor));
        background->SetName("slot_background");
        background->SetSize(w, 150);
        background->SetByCenter(true);
        background->SetPosition(m_window->GetWidth() / 2, panel->GetHeight() / 2 + py + 14);
        m_backgrounds.push_back(background);
        y += 228 * m_scale;
        py += 228 * m_scale;
    }
    Refresh();
    Close();
}

void PlayersOverview::Refresh()
{
    // During a replay the rows stay as they were last filled, also when Open calls this.
    if (m_replaying) return;
    const std::vector<OverviewSeat> seats = m_seats ? m_seats() : std::vector<OverviewSeat>{};
    // The seats and the panels stay in step; never past the end of either.
    const size_t n = std::min({seats.size(), m_panels.size(), m_backgrounds.size()});
    // Two passes are needed: the first builds the columns and finds the widest of each, and the
    // second lays out the rows, which is possible once the maxima over all players are known.
    float happiness = 0, actions = 0, wonders = 0, pacts = 0;
    const int age = GetFaceEnvironment().GetTableAge();
    bool previousCards = false, currentCards = false;
    for (size_t i = 0; i < n; ++i) {
        PlayerOverview& panel = *m_panels[i];
        panel.RemoveFromParent();
        if (PlayerImage* image = seats[i].player ? seats[i].player->GetImage() : nullptr) {
            panel.BuildActions(*image);
            panel.BuildHappiness(*image);
            panel.BuildPacts(*image);
            pacts = std::max(pacts, panel.GetPacts()->GetWidth());
            for (const auto& entry : image->civilHand)
                if (entry && entry->card) {
                    currentCards = currentCards || entry->card->GetAge() == age;
                    previousCards = previousCards || entry->card->GetAge() == age - 1;
                }
            for (const auto& entry : image->militaryHand)
                if (entry.card) {
                    currentCards = currentCards || entry.card->GetAge() == age;
                    previousCards = previousCards || entry.card->GetAge() == age - 1;
                }
        } else {
            panel.BuildActions(0, 0);
            panel.BuildHappiness(0, 0, 0, 0);
        }
        if (seats[i].board) panel.BuildWonders(*seats[i].board);
        else panel.BuildWonderCount(0);
        happiness = std::max(happiness, panel.GetHappiness()->GetWidth());
        actions = std::max(actions, panel.GetActions()->GetWidth());
        wonders = std::max(wonders, panel.GetWonders()->GetWidth());
        m_backgrounds[i]->RemoveFromParent();
        // The lowest byte is red, then green, then blue: 0x00112233 becomes 0x33, 0x22, 0x11. The
        // top byte is dropped for a faint alpha of 20, and a seat without a player is tinted
        // white.
        const uint32_t c = seats[i].player ? seats[i].player->GetColor() : 0xFFFFFFFFu;
        m_backgrounds[i]->SetAreaColor({uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF), 20});
    }
    // Two icons of 50 and a gap of 10 make 110. If the hands of all players together hold just one
    // of the two ages, 50 is enough.
    const float ageWidth = previousCards && currentCards ? 110.0f : previousCards || currentCards ? 50.0f : 0.0f;
    const float s = GetFaceEnvironment().GetDampedUiScale();
    for (size_t i = 0; i < n; ++i) {
        PlayerOverview& panel = *m_panels[i];
        if (PlayerImage* image = seats[i].player ? seats[i].player->GetImage() : nullptr) {
            panel.BuildAgeCards(*image, age, ageWidth);
            // Build does not clear the ratings, so existing areas are updated and used again.
            // SetRatings must come before Layout, which places them.
            if (i >= m_ratings.size()) m_ratings.emplace_back(new NationRatingsArea(true, false));
            m_ratings[i]->Update(*image, seats[i].player->GetColorIndex(), image->GetLouvreResourceGain());
            panel.SetRatings(m_ratings[i]);
        }
        panel.Layout(happiness, actions, wonders, ageWidth, pacts);
        const float w = panel.GetWidth();
        // The window leaves 70 beside the scaled row. With s = 1 and w = 800 it is 870 wide, the
        // background of 810 is centred at 435, and the panel starts at the background's left edge,
        // 30.
        m_window->SetSize(s * w + 70, m_body->GetHeight() + 62);
        Duv::Area& background = *m_backgrounds[i];
        background.SetSize(w + 10, background.GetHeight());
        background.SetPosition(m_window->GetWidth() / 2, background.GetY());
        background.SetScale(s, s);
        panel.SetScale(s, s);
        panel.SetPosition(background.GetX() - background.GetWidth() * s / 2,
                          background.GetY() - background.GetHeight() * s / 2);
        m_window->AddChild(&background);
        // Added after its background so that it is drawn on top of the tint.
        m_window->AddChild(&panel);
    }
}

void PlayersOverview::Close()
{
    m_open = false;
    m_window->StopAnimations();
    m_window->ApplyChanges();
    // Closed, the window's left edge rests a third of the way into the holder body; on a notched
    // screen it goes out to the true screen edge.
    const float x = GetFaceEnvironment().IsNotchedScreen() ? GetWidth() + 90 : m_body->GetX() + m_body->GetWidth() / 3;
    m_window->SetPosition(x, m_window->GetY());
    m_window->AnimateChanges(0.4f, 0, false);
    m_button->StopAnimations();
    m_button->ApplyChanges();
    m_button->SetRotation(0);
    m_button->AnimateChanges(0.4f, 0, false);
}

void PlayersOverview::Open()
{
    // Refresh comes first because it sets the window width that x depends on. With the body at
    // 1827, 93 wide, and a window of 870, x is 988 and the right edge lies at 1858, just where the
    // left edge rests when closed. Notched screens move it 90 further left.
    Refresh();
    m_open = true;
    m_window->StopAnimations();
    m_window->ApplyChanges();
    float x = m_body->GetX() - m_window->GetWidth() + m_body->GetWidth() / 3;
    if (GetFaceEnvironment().IsNotchedScreen()) x -= 90;
    m_window->SetPosition(x, m_window->GetY());
    m_window->AnimateChanges(0.4f, 0, false);
    m_button->StopAnimations();
    m_button->ApplyChanges();
    m_button->SetRotation(std::numbers::pi_v<float>);
    m_button->AnimateChanges(0.4f, 0, false);
}

void PlayersOverview::ShowSlot(bool visible, bool animate)
{
    const float x = visible ? GetWidth() - m_slot->GetWidth() + 23 : 0;
    // Made visible before the move starts, so that the slide in can be seen.
    if (visible) m_slot->SetVisible(true);
    if (animate) m_slot->ApplyChanges();
    m_slot->SetPosition(x, m_slot->GetY());
    if (animate) m_slot->AnimateChanges(0.7f, 0, false);
    if (!visible) m_slot->SetVisible(false);
}

void PlayersOverview::SetStrengthVisible(bool visible)
{
    // Kept so that avatars made by a later Build start with the same setting.
    m_strengthShown = visible;
    for (auto& avatar : m_avatars) avatar->SetStrengthVisible(visible);
}

void PlayersOverview::MoveTurnMarker(size_t seat)
{
    // A seat beyond the avatars is ignored. Build does not move the marker, so call this again
    // after a rebuild that shifts the avatars.
    if (seat >= m_avatars.size()) return;
    m_turnMarker->SetPosition(m_turnMarker->GetX(), m_avatars[seat]->GetY() - 20);
}

void PlayersOverview::SetAvatarListener(Duv::UIListener* listener)
{
    // Reaches the avatars that exist now. Build makes new ones without the listener, so set it
    // again after each Build.
    for (auto& avatar : m_avatars) {
        avatar->AddListener(Duv::kUIButtonEvent, listener);
        avatar->Enable();
    }
}

}  // namespace Zov
