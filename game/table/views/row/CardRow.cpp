/*
 * Lays out thirteen card positions and moves cards into, along and out of them. Each slot holds
 * its card, cost balls, cross and taken mark, and the row finds cards by scanning the slots, so
 * there is no second list to keep in step. RemoveFirstCards, CloseGaps and DealFromDeck are the
 * steps of a refill in that order: the first leaves gaps at the left, the second shifts them to
 * the right end and the third fills them from the deck. RefreshImage copies the slots into the
 * card snapshot and sets the crosses. CardRowFollower repeats the refreshes when the table model
 * reports a change to the row.
 */
#include "game/table/views/row/CardRow.h"

#include "game/tablemodel/CardRowModel.h"

#include <algorithm>

#include "framework/ui/cards/CardDeck.h"
#include "game/rules/image/PlayerImage.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"

namespace Zov {

namespace {

// Neighbours are 151 or 152 apart, but 182 after the fifth and ninth positions, where
// GetPositionCost steps up.
constexpr float kSlotX[CardRow::kSlots] = {11, 162, 313, 465, 617, 799, 950, 1101, 1253, 1435, 1586, 1737, 1889};

}  // namespace

CardRowSlot::CardRowSlot()
{
    m_balls = new Duv::Area(Duv::kBackgroundNone);
    m_balls->SetName("balls");
    AddChild(m_balls);
}

// The balls are measured from the slot, so the slot must have its size first. A slot 146 wide
// gives balls of 18.25 and, for a cost of 3, a strip of 54.75 centred on the slot's middle; a cost
// of 0 leaves the strip empty.
void CardRowSlot::SetCost(int n)
{
    m_cost = n;
    const float w = GetWidth(), h = GetHeight(), d = w * 0.125f;
    m_balls->SetByCenter(true);
    m_balls->RemoveAllChildren();
    m_balls->SetPosition(w * 0.5f, h + d - 10);
    m_balls->SetSize(float(n) * d, d);
    for (int i = 0; i < n; ++i) {
        Duv::Area* ball = faceart::MakeImage("ball", "GameScene/action_ball_civil.png", d, d);
        ball->SetDrawLayer(4);
        ball->SetAnimLayer(4);
        m_balls->AddChildAt(ball, float(i) * d, 0);
    }
}

void CardRowSlot::ShowCross()
{
    // RefreshImage detaches the cross but the slot keeps it, so it is attached again here instead
    // of being built anew.
    if (m_cross) {
        m_cross->RemoveFromParent();
        AddChild(m_cross);
        return;
    }
    m_cross = faceart::MakeImage("cross", "GameScene/card_row_cross.png", 25, 27, true);
    m_cross->SetDrawLayer(GetDrawLayer(0) + 1);
    m_cross->SetAnimLayer(GetDrawLayer(0) + 1);
    AddChildAt(m_cross, GetWidth() - 12, 12);
}

void CardRowSlot::ShowTakenMark(uint32_t colour)
{
    if (!m_taken) {
        m_taken = new Duv::Area(Duv::kBackgroundNone);
        m_taken->SetName("taken");
        m_taken->SetSize(GetWidth(), GetHeight());
        m_taken->SetScale(GetScaleX(), GetScaleY());
        AddChild(m_taken);
    }
    m_taken->SetKind(Duv::kBackgroundColor);
    // The colour is packed as 0xBBGGRR, so red is the lowest byte: 0x0000FF gives pure red. An
    // alpha of 148 lets the picture show through.
    m_taken->SetAreaColor({uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF), 148});
    SetEffect("fade", false);
}

void CardRowSlot::HideTakenMark()
{
    if (!m_taken) return;
    m_taken->RemoveFromParent();
    // HasTakenMark tests this pointer, so with the area merely detached the slot would still count
    // as marked.
    m_taken.Reset();
    SetEffect("fade", true);
}

CardRow::CardRow() : m_image(new CardRowImage)
{
    SetName("card_row");
    for (int i = 0; i < kSlots; ++i) {
        Vesk::RefPtr<CardRowSlot> slot(new CardRowSlot);
        slot->SetName("row_slot");
        slot->SetPosition(kSlotX[i], 2);
        slot->SetSize(146, 164);
        slot->SetCost(GetPositionCost(i));
        slot->SetKind(Duv::kBackgroundNone);
        AddChildAtBack(slot);
        m_slots.push_back(slot);
    }
}

CardRow::~CardRow() = default;

void CardRow::PlaceAtHome()
{
    FaceEnvironment& environment = GetFaceEnvironment();
    const float s = environment.GetDampedUiScale();
    SetPosition(environment.IsNotchedScreen() ? 90 : 0, 85 * s);
    SetSize(2048, 176);
}

// With a UI scale of 1 the row, 176 high, slides to y = 86 - 176 = -90. Taps are ignored from here
// until Show, even while the row is still moving.
void CardRow::Hide()
{
    StopAnimations();
    ApplyChanges();
    SetPosition(GetX(), 86 * GetFaceEnvironment().GetDampedUiScale() - GetHeight());
    AnimateChanges(0.6f, 1, false);
    // Seen sliding up before it goes.
    SetVisible(false);
    AnimateVisible(0.5f, 0, 0);
    SetTapIgnored(true);
}

void CardRow::Show()
{
    StopAnimations();
    ApplyChanges();
    SetVisible(true);
    PlaceAtHome();
    AnimateChanges(0.6f, 1, false);
    SetTapIgnored(false);
}

void CardRow::OnZoomOpened()
{
    // Only a row that was visible is flagged, and a second opening changes nothing, so
    // OnZoomClosed brings back just what the zoom hid.
    if (!IsVisible() || m_hiddenByZoom) return;
    Hide();
    m_hiddenByZoom = true;
}

void CardRow::OnZoomClosed()
{
    if (!m_hiddenByZoom) return;
    m_hiddenByZoom = false;
    Show();
}

// Indices 0 to 4 cost 1, 5 to 8 cost 2 and 9 to 12 cost 3.
int CardRow::GetPositionCost(int index) { return index < 5 ? 1 : index < 9 ? 2 : 3; }

int CardRow::CountRemoved(int playerCount) { return playerCount == 1 ? 3 : 5 - playerCount; }

CardRowSlot* CardRow::GetSlot(int index) const
{
    return index >= 0 && index < kSlots ? m_slots[size_t(index)].Get() : nullptr;
}

Duv::Card* CardRow::GetSlotCard(const CardRowSlot* slot) { return slot ? slot->GetCard() : nullptr; }

int CardRow::IndexOfCard(const Duv::Card* card) const
{
    // An empty slot also has a null card, so without this test a null argument would match the
    // first empty position.
    if (!card) return -1;
    for (int i = 0; i < kSlots; ++i)
        if (m_slots[size_t(i)]->GetCard() == card) return i;
    return -1;
}

CardRowSlot* CardRow::FindSlotOfCard(const Duv::Card* card) const { return GetSlot(IndexOfCard(card)); }

CardRowSlot* CardRow::FirstEmptySlot() const
{
    for (const auto& slot : m_slots)
        if (!slot->GetCard()) return slot;
    return nullptr;
}

// The search includes the starting slot itself; a start that is null or not in this row yields
// null.
CardRowSlot* CardRow::FirstFilledSlotFrom(const CardRowSlot* from) const
{
    bool reached = false;
    for (const auto& slot : m_slots) {
        reached = reached || slot.Get() == from;
        if (reached && slot->GetCard()) return slot;
    }
    return nullptr;
}

// The first n positions count whether filled or not, since their cards leave before the deal;
// after them only empty ones count. With two players n is 3, so a row with just positions 5 and 8
// empty needs 5 cards.
int CardRow::CountCardsToDeal(int playerCount, const std::vector<bool>& filled)
{
    const int n = CountRemoved(playerCount);
    if (n >= kSlots) return n;
    int count = n;
    for (int i = std::max(n, 0); i < kSlots && i < int(filled.size()); ++i)
        if (!filled[size_t(i)]) ++count;
    return count;
}

int CardRow::CountCardsToDeal(int playerCount) const
{
    std::vector<bool> filled;
    for (const auto& slot : m_slots) filled.push_back(slot->GetCard() != nullptr);
    return CountCardsToDeal(playerCount, filled);
}

std::vector<Duv::CardSlot*> CardRow::GetSlots() const
{
    std::vector<Duv::CardSlot*> out;
    for (const auto& slot : m_slots) out.push_back(slot);
    return out;
}

void CardRow::PlaceCard(Duv::Card* card, CardRowSlot* slot)
{
    // An occupied slot refuses a second card, and nothing changes then.
    if (!card || !slot || slot->GetCard()) return;
    slot->SetCard(card);
    if (auto* face = dynamic_cast<MyCard*>(card)) {
        face->SetLocation(1);
        face->ShowSmall();
    }
    card->SetFacing(Duv::kFacingUp);
    // The card is fitted to the slot's width: a card 292 wide in a slot 146 wide gets a scale of
    // 0.5. A card without a width gets 1, which avoids dividing by zero.
    const float scale = card->GetWidth() > 0 ? slot->GetWidth() / card->GetWidth() : 1;
    card->SetScale(scale, scale);
    slot->HideTakenMark();
    RefreshImage();
}

void CardRow::PlaceCardAt(Duv::Card* card, int index)
{
    PlaceCard(card, GetSlot(index));
    RefreshImage();
}

void CardRow::MoveCard(CardRowSlot* from, CardRowSlot* to)
{
    if (!from || !to || !from->GetCard() || to->GetCard()) return;
    Duv::Card* card = from->GetCard();
    card->ApplyChanges();
    // This reference holds the card while it lies in neither slot.
    Vesk::RefPtr<Duv::Card> taken = from->TakeCard();
    to->SetCard(taken);
    to->HideTakenMark();
    taken->AnimateChanges(0.4f, 0, false);
}

// Undoes the scale PlaceCard gave, also for a card that lies in no slot of the row. The snapshot
// stays as it was until the next RefreshImage.
void CardRow::DetachCard(Duv::Card* card)
{
    if (!card) return;
    card->SetScale(1, 1);
    if (CardRowSlot* slot = FindSlotOfCard(card)) slot->TakeCard();
}

// Has to be called while the card still lies in the slot, as the picture is taken from it; an
// empty position gets no mark.
void CardRow::MarkTaken(int index, uint32_t colour)
{
    CardRowSlot* slot = GetSlot(index);
    if (!slot || !slot->GetCard()) return;
    // The card's picture stays under the mark; a composed face has no
    // front texture of its own, so a civil card lends its picture.
    Vesk::Texture* picture = slot->GetCard()->GetFrontTexture();
    if (auto* civil = dynamic_cast<CivilCard*>(slot->GetCard()); !picture && civil)
        picture = faceart::LoadTexture(civil->GetPictureFile().CStr());
    slot->SetOverlayTexture(picture);
    slot->ShowTakenMark(colour);
}

void CardRow::ClearTakenMark(int index)
{
    if (CardRowSlot* slot = GetSlot(index)) {
        slot->SetOverlayTexture(nullptr);
        slot->HideTakenMark();
    }
}

void CardRow::ClearTakenMarks()
{
    for (auto& slot : m_slots) {
        slot->SetOverlayTexture(nullptr);
        slot->HideTakenMark();
    }
}

int CardRow::RemoveFirstCards(int playerCount, Duv::CardDeck* pile)
{
    const int n = CountRemoved(playerCount);
    if (n <= 0) return 0;
    int removed = 0;
    // The delay falls by 0.15 per position, so when three leave they start after 0.3, 0.15 and 0
    // seconds. An empty position still uses up its step.
    float d = 2;
    for (int i = 0; i < n; ++i, d -= 1) {
        Duv::Card* card = GetCardAt(i);
        if (!card) continue;
        // DetachCard drops the slot's reference, so without this one the card could be destroyed
        // before the pile has it.
        Vesk::RefPtr<Duv::Card> kept(card);
        card->SetAnimLayer(6);
        card->ApplyChanges();
        DetachCard(card);
        if (pile) pile->AddCardOnTop(card, true);
        card->SetNextAnimationDelay(d * 0.15f);
        card->AnimateChanges(0.7f, 0, false);
        ++removed;
    }
    return removed;
}

// Each pass moves the nearest card right of the first gap into that gap, so the cards keep their
// order. With 0 to 2 empty, 3 goes to 0, then 4 to 1, and so on until no card lies right of the
// first gap.
void CardRow::CloseGaps()
{
    CardRowSlot* empty = FirstEmptySlot();
    if (!empty) return;
    for (CardRowSlot* filled = FirstFilledSlotFrom(empty); filled; filled = FirstFilledSlotFrom(empty)) {
        MoveCard(filled, empty);
        RefreshImage();
        empty = FirstEmptySlot();
        if (!empty) break;
    }
    RefreshImage();
}

void CardRow::DealFromDeck(Duv::CardDeck* deck)
{
    if (!deck) return;
    int k = 0;
    // Each placed card fills the first empty slot, so the next search lands further right. When
    // the deck runs out, the remaining positions stay empty.
    for (CardRowSlot* slot = FirstEmptySlot(); slot && deck->GetCardCount() > 0; slot = FirstEmptySlot(), ++k) {
        Vesk::RefPtr<Duv::Card> card(deck->GetTopCard());
        card->SetAnimLayer(4);
        card->ApplyChanges();
        card->SetNextAnimationDelay(0.25f * float(k));
        deck->RemoveCard(card, true);
        PlaceCard(card, slot);
        card->AnimateChanges(1.0f, 1, false);
    }
    deck->Layout();
    RefreshImage();
}

void CardRow::RefreshImage()
{
    // Counts down over the leftmost positions: with three players n is 2, so positions 0 and 1 get
    // the cross and the others lose theirs.
    int n = CountRemoved(GetFaceEnvironment().GetPlayerCount());
    for (int i = 0; i < kSlots; ++i) {
        m_image->SetCard(i, CivilOf(GetCardAt(i)));
        if (n > 0) {
            m_slots[size_t(i)]->ShowCross();
            --n;
        } else if (Duv::Area* cross = m_slots[size_t(i)]->GetCross()) {
            cross->RemoveFromParent();
        }
    }
}

void CardRow::RefreshCosts(const PlayerImage* viewer)
{
    for (int i = 0; i < kSlots; ++i) {
        CardRowSlot* slot = m_slots[size_t(i)];
        if (const CardDefinition* d = CivilOf(slot->GetCard())) {
            slot->SetCost(viewer ? viewer->GetCardTakingCost(d, i) : GetPositionCost(i));
        } else {
            m_image->SetCard(i, nullptr);
            // An emptied position keeps its balls for as long as its taken mark stays.
            if (!slot->HasTakenMark()) slot->SetCost(0);
        }
    }
}

void CardRow::RefreshHints(const std::function<bool(const CardDefinition*, int)>& canTake)
{
    FaceEnvironment& environment = GetFaceEnvironment();
    // No hints while a saved game replays or the settings turned them off.
    const bool hints = environment.AreTooltipsEnabled();
    for (int i = 0; i < kSlots; ++i) {
        auto* card = dynamic_cast<CivilCard*>(GetCardAt(i));
        if (!card) continue;
        // Taps are enabled before the test for hints, so the cards can be tapped with hints turned
        // off too.
        card->SetTapIgnored(false);
        if (!hints) continue;
        environment.RegisterHotkeyComponent(card);
        Vesk::String text = card->GetTooltip();
        if (canTake && canTake(card->GetDefinition(), i)) {
            text += "\n[";
            text += faceart::Text(faceart::kTooltips, Vesk::String("tooltip_card_action_take"));
            text += "]";
        }
        environment.SetFocusHint(card, text);
    }
}

void CardRow::RefreshCardFaces(const PlayerImage* viewer)
{
    for (auto& slot : m_slots)
        if (auto* face = dynamic_cast<MyCard*>(slot->GetCard())) face->ShowSmall();
    RefreshCosts(viewer);
}

}  // namespace Zov

namespace Zov {

// The notifier is kept by reference and used again in the destructor, so it must outlive the
// follower.
CardRowFollower::CardRowFollower(TableNotifier& notifier, CardRow* row) : m_notifier(notifier), m_row(row)
{
    m_notifier.Subscribe(this);
}

CardRowFollower::~CardRowFollower() { m_notifier.Unsubscribe(this); }

void CardRowFollower::OnTableNotice(const TableNotice& notice)
{
    const bool row = notice.kind == TableNotice::RowChanged || notice.place.kind == TablePlace::CardRow;
    if (!row || !m_row) return;
    // A card taken this turn leaves its picture in the taker's colour.
    if (m_model) {
        for (int i = 0; i < std::min(m_model->GetSlotCount(), int(CardRow::kSlots)); ++i) {
            const CardRowModel::Slot* slot = m_model->GetSlot(i);
            CardRowSlot* view = m_row->GetSlot(i);
            if (!slot || !view) continue;
            // Marks change only where the model and the view differ, so a repeated notice does not
            // set them again.
            if (slot->HasTakenMark() && !view->HasTakenMark() && m_colourOfSeat)
                m_row->MarkTaken(i, m_colourOfSeat(slot->takenBy));
            else if (!slot->HasTakenMark() && view->HasTakenMark())
                m_row->ClearTakenMark(i);
        }
    }
    // The marks are settled first, because RefreshCosts sets an empty position to 0 only when it
    // carries no mark.
    m_row->RefreshImage();
    m_row->RefreshCosts(m_viewer);
}

}  // namespace Zov
