#include "game/table/views/detail/CardDetailArea.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/app/input/Gesture.h"
#include "framework/session/SessionPlayers.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/TableEvents.h"
#include "engine/app/camera/Camera.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/board/BoardCamera.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/faces/TacticDisplays.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/row/CardRow.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

using namespace faceart;

namespace {

// A card without a player gives -1, the same value an ActionMenuRequest starts with.
int SeatOf(Vesk::Player* player) { return player ? player->GetId() : -1; }

}  // namespace

// The type name is compared before the static_cast, so a null or any other gesture gives false.
// From x 400 to 300 with 30 of vertical travel, dx is -100 and the swipe counts; a dx of exactly
// -80 does not.
bool IsSwipeLeft(const Vesk::GestureEvent* gesture)
{
    if (!gesture || std::strcmp(gesture->GetTypeName(), Vesk::kSwipeGestureEvent) != 0) return false;
    auto* swipe = static_cast<const Vesk::SwipeGestureEvent*>(gesture);
    const float dx = swipe->endX - swipe->startX, dy = swipe->endY - swipe->startY;
    return std::fabs(dx) > std::fabs(dy) && dx < -80;
}

// Mirror of IsSwipeLeft: from x 300 to 400 with 30 of vertical travel gives dx 100 and true, while
// the same dx with 100 or more of vertical travel gives false.
bool IsSwipeRight(const Vesk::GestureEvent* gesture)
{
    if (!gesture || std::strcmp(gesture->GetTypeName(), Vesk::kSwipeGestureEvent) != 0) return false;
    auto* swipe = static_cast<const Vesk::SwipeGestureEvent*>(gesture);
    const float dx = swipe->endX - swipe->startX, dy = swipe->endY - swipe->startY;
    return std::fabs(dx) > std::fabs(dy) && dx > 80;
}

namespace {

// How long a tapped button shows its pressed picture.
constexpr float kPressedFlashMs = 400.0f;

// A button of the area with its pressed picture.
Button* MakeButton(const char* name, const char* normal, const char* pressed, float w, float h)
{
    auto* button = new Button(normal, pressed);
    button->SetName(name);
    button->SetSize(w, h);
    return button;
}

// A tapped button shows its pressed picture for a moment.
void FlashPressed(Duv::Area* area)
{
    // The arrows and edit buttons are held as plain areas, so the cast finds the Button again; an
    // area of another type is left as it is.
    if (auto* button = dynamic_cast<Button*>(area)) button->FlashPressed(Button::Normal, kPressedFlashMs);
}

}  // namespace

// Builds every control once and reuses it for each card shown. The arrows and the page circle
// become children here, while the edit buttons are only created: RefreshControls adds those the
// current card needs. The area starts invisible with alpha 0, the state Close also leaves behind.
CardDetailArea::CardDetailArea(float width, float height) : Duv::Area(0, 0, 0, 166)
{
    SetName("card_detail");
    SetSize(width, height);
    m_closeFrame = MakeButton("close_frame", "common/close_frame.png", "common/close_frame_pushed.png", 100, 100);
    AddChildAt(m_closeFrame, width - 100, 0);
    const float ui = GetFaceEnvironment().GetUiScale();
    m_previous = MakeButton("previous", "GameScene/ZOV_arrow_left.png", "GameScene/ZOV_arrow_left.png", 150, 150);
    m_next = MakeButton("next", "GameScene/ZOV_arrow_right.png", "GameScene/ZOV_arrow_right.png", 150, 150);
    m_circle = MakeImage("page_circle", "GameScene/ZOV_colony_circle.png", 150, 150, true);
    for (Duv::Area* c : {m_previous.Get(), m_next.Get(), m_circle.Get()}) {
        c->SetScale(ui, ui);
        AddChild(c);
    }
    m_pageLabel = MakeLabel("page", 7);
    m_pageLabel->SetByCenter(true);
    m_pageLabel->SetSize(150, 80);
    m_pageLabel->SetRawText("");
    // The label is a child of the circle, so it moves, scales and hides with it.
    m_circle->AddChildAt(m_pageLabel, 75, 65);
    // The order must match the EditButton enum, because HandleGesture and RefreshControls treat
    // the array index as the enum value: 0 to 3 replace a card, 4 and 5 are yellow, 6 and 7 are
    // blue.
    const struct {
        const char* name;
        const char* image;
        const char* pressed;
        float w, h;
    } edits[8] = {{"edit_previous", "common/leftBtn.png", "common/leftBtnPushed.png", 100, 160},
                  {"edit_next", "common/rightBtn.png", "common/rightBtnPushed.png", 100, 160},
                  {"edit_previous2", "common/leftBtn2.png", "common/leftBtnPushed2.png", 100, 160},
                  {"edit_next2", "common/rightBtn2.png", "common/rightBtnPushed2.png", 100, 160},
                  {"yellow_plus", "common/yellow_plus.png", "common/plus.png", 100, 100},
                  {"yellow_minus", "common/yellow_minus.png", "common/minus.png", 100, 100},
                  {"blue_plus", "common/blue_plus.png", "common/plus.png", 100, 100},
                  {"blue_minus", "common/blue_minus.png", "common/minus.png", 100, 100}};
    for (int i = 0; i < 8; ++i)
        m_edit[i] = MakeButton(edits[i].name, edits[i].image, edits[i].pressed, edits[i].w, edits[i].h);
    SetVisible(false);
    SetAlpha(0);
}

CardDetailArea::~CardDetailArea() = default;

bool CardDetailArea::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, "CardDetailArea")) || Duv::Area::IsKindOf(typeName);
}

// A card's owner: its own player link, else the nearest parent's.
PlayerTableParts* CardDetailArea::PartsOf(MyCard* card) const
{
    // Null for a null card or while SetPartsOf has not been called, so callers test the result
    // before using it.
    return card && m_parts ? m_parts(card->GetPlayer()) : nullptr;
}

HandManager* CardDetailArea::HandsOf(MyCard* card) const
{
    PlayerTableParts* parts = PartsOf(card);
    return parts ? parts->GetHands() : nullptr;
}

// Zero-based place of the source in its row or hand. With no source, or a card that lies
// elsewhere, it is 0, which together with a collection size of 1 hides the paging controls.
int CardDetailArea::GetCardIndex() const
{
    if (!m_source) return 0;
    if (m_source->IsAtLocation(1) && m_row) return m_row->IndexOfCard(m_source);
    if (m_source->IsAtLocation(0))
        if (HandManager* hands = HandsOf(m_source)) return hands->GetCardIndex(m_source);
    return 0;
}

// In the row this counts slots, filled or not, because the index is a slot number too. In a hand
// it counts only cards of the source's kind, so civil and military cards page separately.
int CardDetailArea::GetCollectionSize() const
{
    if (!m_source) return 1;
    if (m_source->IsAtLocation(1) && m_row) return CardRow::kSlots;
    if (m_source->IsAtLocation(0))
        if (HandManager* hands = HandsOf(m_source))
            return m_source->IsKindOf(kCivilCardTypeName) ? hands->GetCivilCardCount() : hands->GetMilitaryCardCount();
    return 1;
}

// Steps one place on and, in the row, walks over empty slots: from slot 4 with 5 and 6 empty and 7
// filled it returns the card in 7. Null means that no filled slot follows. At the last place the
// index stays put, so the source itself comes back.
MyCard* CardDetailArea::GetNextCard() const
{
    if (!m_source) return nullptr;
    const int size = GetCollectionSize();
    int i = GetCardIndex();
    if (i + 1 < size) ++i;
    if (m_source->IsAtLocation(1) && m_row) {
        for (; i < CardRow::kSlots; ++i)
            if (auto* card = dynamic_cast<MyCard*>(m_row->GetCardAt(i))) return card;
        return nullptr;
    }
    if (m_source->IsAtLocation(0))
        if (HandManager* hands = HandsOf(m_source)) {
            // The index from GetCardIndex is used on the fan that holds the source, so both must
            // count the same cards in the same order.
            Duv::PlayerHand* fan = hands->FanOf(m_source);
            return fan ? dynamic_cast<MyCard*>(fan->GetCard(i)) : nullptr;
        }
    return nullptr;
}

// Walks the other way from GetNextCard: from slot 3 with 2 empty and 1 filled it returns the card
// in 1. At place 0 the index is not lowered, so the source itself comes back.
MyCard* CardDetailArea::GetPreviousCard() const
{
    if (!m_source) return nullptr;
    int n = GetCardIndex();
    if (n > 0) --n;
    if (m_source->IsAtLocation(1) && m_row) {
        for (; n >= 0; --n)
            if (auto* card = dynamic_cast<MyCard*>(m_row->GetCardAt(n))) return card;
        return nullptr;
    }
    if (m_source->IsAtLocation(0))
        if (HandManager* hands = HandsOf(m_source)) {
            Duv::PlayerHand* fan = hands->FanOf(m_source);
            return fan ? dynamic_cast<MyCard*>(fan->GetCard(n)) : nullptr;
        }
    return nullptr;
}

// Adds or removes tokens on the copy until it carries the given numbers; the source is not
// touched. With 1 yellow on the copy and 3 asked for, two new ones are added. The removing loops
// clamp the target to 0, since a count cannot fall below zero and a negative target would keep
// them running.
void CardDetailArea::SyncTokens(int yellow, int blue)
{
    if (!m_copy) return;
    while (m_copy->GetYellowTokenCount() > std::max(yellow, 0))
        if (auto token = m_copy->PopYellowToken()) token->RemoveFromParent();
    while (m_copy->GetYellowTokenCount() < yellow)
        m_copy->AddYellowToken(Vesk::RefPtr<Duv::Token>(new Duv::Token(faceart::LoadTexture("GameScene/TokenYellow.png"))));
    while (m_copy->GetBlueTokenCount() > std::max(blue, 0))
        if (auto token = m_copy->PopBlueToken()) token->RemoveFromParent();
    while (m_copy->GetBlueTokenCount() < blue)
        m_copy->AddBlueToken(Vesk::RefPtr<Duv::Token>(new Duv::Token(faceart::LoadTexture("GameScene/TokenBlue.png"))));
    m_copy->SetYellowTokenDetail(true);
}

// Shows the card in the zoom. The order matters: the source is set first because the companion,
// menu and paging all read it, and the copy gets its final place before the controls are laid out
// around it. Decision is passed on to the action menu request; -1 means none.
void CardDetailArea::Open(MyCard* card, bool animate, int decision)
{
    if (!card) return;
    // A closing still running ends now: its end would hide the detail opened again.
    StopAnimations();
    if (Sounds* sounds = Sounds::Get()) sounds->PlayShowCardDetailSound();
    m_source = card;
    m_decision = decision;
    if (auto* civil = dynamic_cast<CivilCard*>(card)) {
        m_copy = new CivilCard(civil->GetDefinition());
        m_copy->SetPlayer(card->GetPlayer());
        SyncTokens(card->GetYellowTokenCount(), card->GetBlueTokenCount());
    } else if (auto* military = dynamic_cast<MilitaryCard*>(card)) {
        auto* copy = new MilitaryCard(military->GetDefinition());
        m_copy = copy;
        // The copy receives the source's own tokens, not new ones as a civil copy does. ReturnCard
        // attaches them to the source again, so the copy must not be dropped without going through
        // it.
        for (const auto& token : military->GetAttachedTokens()) copy->AttachToken(token);
    } else {
        return;
    }
    // A card of the tilted board is seen through a copy of the board's
    // camera, which then turns to the straight view.
    if (auto* board = dynamic_cast<Vesk::Camera3D*>(card->GetCamera())) {
        // A separate camera lets the copy turn flat while the board keeps its tilt. For a card not
        // seen through a 3D camera m_copyCamera stays empty, which ReturnCard tests before turning
        // anything back.
        m_copyCamera = boardcamera::Clone(board);
        m_copy->SetCamera(m_copyCamera);
        // The owner turns it flat (his FlattenCardCamera).
        if (PlayerTableParts* parts = PartsOf(card)) parts->FlattenCamera(m_copyCamera);
    }
    MakeCompanionCard();
    m_copy->SetLocation(card->GetLocation());
    m_copy->ShowLarge();
    m_copy->SetFacing(Duv::kFacingUp);
    m_copy->SetByCenter(true);
    // The companion is added before the copy so that it lies behind it.
    if (m_companion) {
        m_companion->ShowLarge();
        m_companion->SetFacing(Duv::kFacingUp);
        m_companion->SetByCenter(true);
        AddChild(m_companion);
    }
    AddChild(m_copy);
    if (animate) {
        // The card and this area have different parents, so the card's centre goes through world
        // coordinates to become a place in this area.
        const Duv::Vec2f from = card->LocalToWorld(card->GetWidth() / 2, card->GetHeight() / 2);
        const Duv::Vec3f local = WorldToLocal(from.x, from.y, 0);
        m_copy->SetPosition(local.x, local.y);
        m_copy->SetScale(card->GetWorldScaleX(), card->GetWorldScaleY());
        // Fixes the card's own place and size as the start of the flight; the values set below
        // become its end, and AnimateChanges moves between the two.
        m_copy->ApplyChanges();
    }
    FaceEnvironment& environment = GetFaceEnvironment();
    // The square root softens the interface scale: with a height factor of 1, an interface scale
    // of 1 gives 2.4 and one of 0.81 gives 2.4 * 0.9 = 2.16.
    const float scale = environment.GetScreenHeightFactor() * 2.4f * std::sqrt(environment.GetUiScale());
    m_copy->SetScale(scale, scale);
    // Positions are centres here, so this keeps the right edge at 747 whatever the card's width,
    // clear of the menu that starts at 825. A width of 200 at scale 2 puts the centre at 547.
    m_copy->SetPosition(747 - m_copy->GetWidth() * scale / 2, GetHeight() / 2);
    m_copy->SetAlpha(255);
    if (animate) m_copy->AnimateChanges(0.6f, 2, false);
    if (m_companion) {
        m_companion->SetPosition(m_copy->GetX(), m_copy->GetY() + 100);
        m_companion->SetScale(scale, scale);
        m_companion->SetAlpha(255);
        if (animate) m_companion->AnimateChanges(0.6f, 2, false);
    }
    BuildActionMenu();
    SetVisible(true);
    if (animate) ApplyChanges();
    SetAlpha(255);
    if (animate) AnimateChanges(0.4f, 0, false);
    m_shown = true;
    // Only the colour is dimmed; the card keeps its own alpha, and ReturnCard sets the colour back
    // to full white in the same way.
    const uint8_t alpha = card->GetColor().a;
    card->SetColor(128, 128, 128, alpha);
    if (Sounds* sounds = Sounds::Get()) {
        // Stays empty for a card that has no player, such as one nobody owns yet.
        std::vector<Player*> owner;
        if (auto* player = dynamic_cast<Player*>(card->GetPlayer())) owner.push_back(player);
        if (auto* civil = dynamic_cast<CivilCard*>(card))
            sounds->PlayBoardCardSound(civil->GetDefinition(), card->GetLocation(), owner);
    }
    // Paging controls under the copy.
    const float copyW = m_copy->GetWidth() * scale, copyH = m_copy->GetHeight() * scale;
    const float cx = m_copy->GetX(), bottom = m_copy->GetY() + copyH / 2;
    const float circleH = m_circle->GetHeight() * m_circle->GetScaleY();
    m_circle->SetPosition(cx, bottom + 20 + circleH / 2);
    const float circleW = m_circle->GetWidth() * m_circle->GetScaleX();
    const float arrowW = m_previous->GetWidth() * m_previous->GetScaleX();
    // The arrows overlap the circle by 10 on each side. At an interface scale of 1 the previous
    // arrow runs from cx - 215 to cx - 65, while the circle begins at cx - 75.
    m_previous->SetPosition(cx - circleW / 2 - arrowW + 10, bottom + 20);
    m_next->SetPosition(cx + circleW / 2 - 10, bottom + 20);
    (void)copyW;
    // Comes last because it measures the copy's edges, which need the final scale and position set
    // above.
    RefreshControls();
}

// Picks the leader card shown with the copy, if there is one: for a military card with the
// improved mark, or for a civil card at location 2 that its owner's image names as the adorned
// wonder. It reads m_source, so that must be set first. The old companion is removed in every
// case.
void CardDetailArea::MakeCompanionCard()
{
    if (m_companion) m_companion->RemoveFromParent();
    m_companion.Reset();
    CardDatabase* db = GetCardDatabase();
    if (!db || !m_source) return;
    const CardDefinition* leader = nullptr;
    if (auto* military = dynamic_cast<MilitaryCard*>(m_source.Get()); military && military->HasImprovedMark()) {
        leader = db->FindCivilCard(Vesk::String("HESKU_VORLU"));
    } else if (auto* civil = dynamic_cast<CivilCard*>(m_source.Get()); civil && civil->IsAtLocation(2)) {
        auto* owner = dynamic_cast<Player*>(civil->GetPlayer());
        PlayerImage* image = owner ? owner->GetImage() : nullptr;
        // Compares definition pointers, so both sides must refer to the same definition object.
        if (image && image->adornedWonder && image->adornedWonder == civil->GetDefinition())
            leader = db->FindCivilCard(Vesk::String("SULKIRO"));
    }
    if (leader) m_companion = new CivilCard(leader);
}

// Switches the zoom to another card. The current one is returned first, because Open overwrites
// m_source and m_copy and the old source would stay dimmed and lose its tokens. A null card, as
// paging gives when nothing follows, changes nothing. The new card opens without a pending
// decision.
void CardDetailArea::ShowCard(MyCard* card, bool animate)
{
    if (!card) return;
    ReturnCard(animate);
    Open(card, animate, -1);
}

// Brings the controls in line with the source and the edit mode; it can be called again while a
// card is shown, for instance after its tokens or its place have changed.
void CardDetailArea::RefreshControls()
{
    // The area must receive gestures itself, since HandleGesture closes and swipes only when the
    // area is the target.
    SetTapIgnored(false);
    SetDoubleTapIgnored(false);
    SetDragIgnored(false);
    SetSwipeIgnored(false);
    SetMouseoverIgnored(false);
    if (!m_source || !m_copy) return;
    // The edit buttons, for the edit mode only.
    const float scale = m_copy->GetScaleX();
    const float L = m_copy->GetX() - m_copy->GetWidth() * scale / 2, R = m_copy->GetX() + m_copy->GetWidth() * scale / 2;
    const float T = m_copy->GetY() - m_copy->GetHeight() * scale / 2, B = m_copy->GetY() + m_copy->GetHeight() * scale / 2;
    const bool cardEdits = m_editMode && (m_source->IsAtLocation(0) || m_source->IsAtLocation(1));
    const CardDefinition* d = m_source->IsKindOf(kCivilCardTypeName) ? static_cast<CivilCard*>(m_source.Get())->GetDefinition() : nullptr;
    // The definition is part of this test, so the yellow and blue conditions below never read a
    // null one; a military card has none here and gets no token buttons.
    const bool onBoard = m_editMode && m_source->IsAtLocation(2) && d;
    const bool yellow = onBoard && (d->IsProductionTech() || d->IsUrbanTech() || d->IsMilitaryUnitTech());
    const bool blue = onBoard && d->IsProductionTech();
    // Taken from the copy's edges: the replace buttons lie 100 below it, the plus buttons on its
    // right and the minus buttons on its left. The blue pair sits 120 under the yellow one, which
    // leaves 20 between buttons 100 high.
    const float places[8][2] = {{L, B + 100},       {R - 100, B + 100}, {L, B + 100},         {R - 100, B + 100},
                                {R, T + 300},       {L - 100, T + 300}, {R, T + 420},         {L - 100, T + 420}};
    for (int i = 0; i < 8; ++i) {
        const bool shown = i < 4 ? cardEdits : i < 6 ? yellow : blue;
        Duv::Area* button = m_edit[i];
        // Each button is taken out first and added again only when shown, so repeated calls
        // neither add it twice nor leave one from the previous card.
        button->RemoveFromParent();
        button->SetTapIgnored(!shown);
        if (!shown) continue;
        float x = places[i][0];
        // The single-step buttons move inward to make room for the two-step ones: those cover L to
        // L + 100, then comes a gap of 50, and this one starts at L + 150.
        if (i == kPrevious) x = L + 100 + 50;
        if (i == kNext) x = R - 100 - 150;
        AddChildAt(button, x, places[i][1]);
    }
    // Copies the source's present token counts, so the zoom follows a change made while it is
    // open.
    if (m_copy->IsKindOf(kCivilCardTypeName))
        SyncTokens(m_source->GetYellowTokenCount(), m_source->GetBlueTokenCount());
    BuildActionMenu();
    if (!m_paging) return;
    const int index = GetCardIndex(), size = GetCollectionSize();
    FaceEnvironment& environment = GetFaceEnvironment();
    m_previous->SetTapIgnored(false);
    m_next->SetTapIgnored(false);
    environment.RegisterHotkeyComponent(m_previous);
    environment.RegisterHotkeyComponent(m_next);
    environment.SetFocusHint(m_previous, Text(kTooltips, Vesk::String("tooltip_prev_card")));
    environment.SetFocusHint(m_next, Text(kTooltips, Vesk::String("tooltip_next_card")));
    // The keys page the detail while it is shown (the zoom takes them back on closing).
    environment.BindHotkeyTap("prev", m_previous);
    environment.BindHotkeyTap("next", m_next);
    // The first card has no previous arrow and the last no next one. Swipes test the same
    // visibility, so hiding an arrow also stops the swipe in that direction.
    m_previous->SetVisible(index != 0 && size > 1);
    m_next->SetVisible(size > 1 && index + 1 != size);
    m_circle->SetVisible(size > 1);
    // The index counts from 0 and the label from 1: index 2 of 5 reads "3/5".
    m_pageLabel->SetRawText((std::to_string(index + 1) + "/" + std::to_string(size)).c_str());
}

// Shows or hides the paging controls as a group. While paging is off, RefreshControls stops before
// its paging part, so the arrows stay hidden and swipes turn no page.
void CardDetailArea::SetPaging(bool enabled, bool animate)
{
    m_paging = enabled;
    for (Duv::Component* c : {static_cast<Duv::Component*>(m_previous.Get()), static_cast<Duv::Component*>(m_next.Get()),
                              static_cast<Duv::Component*>(m_circle.Get()), static_cast<Duv::Component*>(m_pageLabel.Get())}) {
        if (animate) c->ApplyChanges();
        c->SetVisible(enabled);
        if (animate) c->AnimateChanges(0.4f, 0, false);
    }
}

// Replaces the menu with one made for the current source. The old one is removed first, so calling
// this repeatedly, as Open does through RefreshControls, leaves a single menu. Without a maker or
// a source, or when the maker returns null, there is no menu.
void CardDetailArea::BuildActionMenu()
{
    if (m_menu) m_menu->RemoveFromParent();
    m_menu.Reset();
    if (!m_menuMaker || !m_source) return;
    ActionMenuRequest request;
    request.cardKey = m_source->GetUniqueKey();
    request.location = m_source->GetLocation();
    request.index = GetCardIndex();
    // The card's own owner first: a face lifted into the zoom has left the area that holds it.
    request.seat = SeatOf(m_source->GetPlayer());
    request.decision = m_decision;
    m_menu = m_menuMaker(request);
    if (!m_menu) return;
    const float top = m_copy ? m_copy->GetY() - m_copy->GetHeight() * m_copy->GetScaleY() / 2 : 0;
    // Damped as the table's other menus are: at the game's own scale its
    // captions would be too small to read on a window of 1024 x 768.
    const float ui = GetFaceEnvironment().GetDampedUiScale();
    m_menu->SetScale(ui, ui);
    float y = top - 30;
    // On a low screen the menu is centred vertically instead of following the copy's top, but
    // starts no higher than 90. With an area height of 768 and a scaled menu height of 600, the
    // centre gives 84, so 90 is used.
    if (GetFaceEnvironment().GetScreenHeightFactor() < 0.89f) {
        y = (GetHeight() - m_menu->GetHeight() * ui) / 2;
        if (y < 90) y = 90;
    }
    AddChildAt(m_menu, 825, y);
}

void CardDetailArea::Close(bool animate)
{
    // A second call while closed does nothing, so the sound and the relayout happen once per
    // opening.
    if (!m_shown) return;
    m_shown = false;
    // The fans take back the room the detail's card left.
    Vesk::Player* shown = GetFaceEnvironment().GetViewer();
    PlayerTableParts* shownParts = m_parts && shown ? m_parts(shown) : nullptr;
    if (HandManager* hands = shownParts ? shownParts->GetHands() : nullptr) hands->Relayout(true, true);
    if (Sounds* sounds = Sounds::Get()) sounds->PlayHideCardDetailSound();
    if (animate) ApplyChanges();
    SetAlpha(0);
    SetVisible(false);
    if (animate) AnimateChanges(0.4f, 0, false);
    // Strips the copy before it flies back; the source has kept its own yellow and blue tokens all
    // along.
    SyncTokens(0, 0);
    ReturnCard(animate);
    if (m_menu) m_menu->RemoveFromParent();
    m_menu.Reset();
}

// Ends the life of the copy and restores the source, with or without a flight. The source is
// released last, because its tokens, camera, place, size and colour are all read before that.
void CardDetailArea::ReturnCard(bool animate)
{
    if (!m_copy) return;
    auto* military = dynamic_cast<MilitaryCard*>(m_source.Get());
    if (military)
        for (const auto& token : static_cast<MilitaryCard*>(m_copy.Get())->GetAttachedTokens()) military->AttachToken(token);
    if (animate && m_source) {
        // Back to the board's view when the card came from the tilted board.
        auto* board = dynamic_cast<Vesk::Camera3D*>(m_source->GetCamera());
        PlayerTableParts* parts = PartsOf(m_source);
        // A board whose theta is 0 is already seen straight, so the copy needs no turn back.
        if (board && parts && m_copyCamera && board->GetLogical().theta != 0) parts->RestoreCamera(m_copyCamera);
        m_copy->ApplyChanges();
        const Duv::Vec2f to = m_source->LocalToWorld(m_source->GetWidth() / 2, m_source->GetHeight() / 2);
        const Duv::Vec3f local = WorldToLocal(to.x, to.y, 0);
        m_copy->SetPosition(local.x, local.y);
        m_copy->SetScale(m_source->GetWorldScaleX(), m_source->GetWorldScaleY());
        m_copy->AnimateChanges(0.4f, 2, false);
        // Removal is put off so that the flight can be seen; without animation the copy goes at
        // once.
        m_copy->RemoveFromParentLater();
    } else {
        m_copy->RemoveFromParent();
    }
    if (m_companion) m_companion->RemoveFromParent();
    m_companion.Reset();
    if (m_source) m_source->SetColor(255, 255, 255, m_source->GetColor().a);
    m_copy.Reset();
    m_copyCamera.Reset();
    m_source.Reset();
}

// Handles a gesture by the component it hit. Only a tap on the area itself closes the zoom; a tap
// on the copy matches no case here and returns false.
bool CardDetailArea::HandleGesture(Duv::Component* target, Vesk::GestureEvent* gesture)
{
    if (!gesture) return false;
    const char* type = gesture->GetTypeName();
    const bool tap = !std::strcmp(type, Vesk::kTapGestureEvent);
    if (target == this && tap) {
        Close(true);
        return true;
    }
    if (target == m_previous && tap) {
        FlashPressed(m_previous);
        ShowCard(GetPreviousCard(), false);
        return true;
    }
    if (target == m_next && tap) {
        FlashPressed(m_next);
        ShowCard(GetNextCard(), false);
        return true;
    }
    for (int i = 0; i < 8 && tap; ++i) {
        if (target != m_edit[i].Get()) continue;
        FlashPressed(m_edit[i]);
        Vesk::RefPtr<BaseGameEvent> event;
        if (i < 4) {
            // In the order of the first four EditButton values: back one, on one, back two, on
            // two.
            static const int kSteps[4] = {-1, 1, -2, 2};
            const int rowIndex = m_row ? m_row->IndexOfCard(m_source) : -1;
            HandManager* hands = HandsOf(m_source);
            event = MakeEditCardEvent(m_source, kSteps[i], rowIndex, hands ? hands->GetCardIndex(m_source) : -1);
        } else {
            // Without a bank source both counts are 0, so the plus buttons produce no event while
            // the minus buttons still work from the card's own tokens.
            const std::pair<int, int> banks =
                m_bankCounts && m_source ? m_bankCounts(m_source->GetPlayer()) : std::pair<int, int>{0, 0};
            const bool plus = i == kYellowPlus || i == kBluePlus;
            event = MakeEditCubesEvent(m_source, plus ? 1 : -1, i < kBluePlus ? 'y' : 'b', banks.first, banks.second);
        }
        // A null event means the edit is not possible now; nothing is posted, but the tap still
        // counts as handled.
        if (event && m_poster) m_poster(event);
        return true;
    }
    if (target == this && !std::strcmp(type, Vesk::kSwipeGestureEvent)) {
        // Swiping left brings the next card and swiping right the previous one. A swipe on the
        // area is used up even when it turns no page.
        if (IsSwipeLeft(gesture) && m_next->IsVisible()) ShowCard(GetNextCard(), false);
        else if (IsSwipeRight(gesture) && m_previous->IsVisible()) ShowCard(GetPreviousCard(), false);
        return true;
    }
    return false;
}

// A row card is named by its slot, with seat -1 and kind 'c'; a hand card by its place in the
// hand, its owner's seat and 'm' or 'c'. A null card, a hand card without an owner or a card at
// another location gives null.
Vesk::RefPtr<BaseGameEvent> CardDetailArea::MakeEditCardEvent(MyCard* card, int step, int rowIndex, int handIndex)
{
    if (!card) return nullptr;
    if (card->IsAtLocation(1)) return new EventEditCard(rowIndex, EventEditCard::kCardRow, -1, step, 'c');
    if (card->IsAtLocation(0)) {
        Vesk::Player* owner = card->GetPlayer();
        if (!owner) return nullptr;
        return new EventEditCard(handIndex, EventEditCard::kHand, owner->GetId(), step,
                                 card->IsKindOf(kMilitaryCardTypeName) ? 'm' : 'c');
    }
    return nullptr;
}

// Adding needs a token of that colour in the bank and removing needs one on the card: delta 1 with
// 'b' and blueInBank 0 gives null, while delta -1 with 'y' and two yellow tokens on the card gives
// an event. The card must lie at location 2 and have an owner. Blue comes before yellow in the
// arguments, as in the pair from m_bankCounts.
Vesk::RefPtr<BaseGameEvent> CardDetailArea::MakeEditCubesEvent(MyCard* card, int delta, char kind, int blueInBank,
                                                                int yellowInBank)
{
    if (!card || !card->IsAtLocation(2)) return nullptr;
    Vesk::Player* owner = card->GetPlayer();
    if (!owner) return nullptr;
    if (delta > 0 && kind == 'b' && blueInBank <= 0) return nullptr;
    if (delta > 0 && kind == 'y' && yellowInBank <= 0) return nullptr;
    if (delta < 0 && kind == 'b' && card->GetBlueTokenCount() == 0) return nullptr;
    if (delta < 0 && kind == 'y' && card->GetYellowTokenCount() == 0) return nullptr;
    return new EventEditCubes(card->GetUniqueKey(), owner->GetId(), delta, kind);
}

}  // namespace Zov
