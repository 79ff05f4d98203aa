/*
 * Lets a player split a row of military cards between a hand and a selection by dragging. Filling
 * the hand makes a face for each card and records, under the face's address, its definition and a
 * number. That shared record decides which gestures are handled here, where a card goes within a
 * row and what the selection reports, so a face without an entry is not treated as one of the
 * dialog's cards. A drag is started, followed and dropped in the gesture handler, which moves the
 * card and then calls the selected or deselected hook.
 */
#include "game/table/dialogs/DialogWithMilitaryHand.h"

#include "framework/app/scenes/Scene.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"

namespace Zov {

namespace {

// Shared by all these dialogs; while empty, plain faces are made instead.
MilitaryCardFaces g_faces;
constexpr float kSmallWidth = 270, kSmallHeight = 310;

}  // namespace

void SetMilitaryCardFaces(MilitaryCardFaces faces) { g_faces = std::move(faces); }

// Without an installed maker the face is a blank 270 by 310 card that shows nothing of the
// definition.
Vesk::RefPtr<Duv::Card> MakeMilitaryCardFace(const MilitaryCardDefinition* card)
{
    if (g_faces) return g_faces(card);
    Vesk::RefPtr<Duv::Card> face(new Duv::Card);
    face->SetSize(kSmallWidth, kSmallHeight);
    face->SetFacing(Duv::kFacingUp);
    return face;
}

DialogWithMilitaryHand::DialogWithMilitaryHand(Duv::Scene* scene) : m_scene(scene)
{
    m_hand = new Duv::PlayerHand(Duv::kHandRow, Duv::kHandCentre);
    m_hand->SetName("hand");
    m_selection = new Duv::PlayerHand(Duv::kHandRow, Duv::kHandCentre);
    m_selection->SetName("selection");
    AddChild(m_hand);
    AddChild(m_selection);
}

DialogWithMilitaryHand::~DialogWithMilitaryHand() = default;

// The new row is not added as a child here and gets none of the old row's cards, so the caller
// places it and replaces before filling.
void DialogWithMilitaryHand::ReplaceHand(Duv::PlayerHand* hand)
{
    if (!hand || hand == m_hand.Get()) return;
    if (m_hand) m_hand->RemoveFromParent();
    m_hand = hand;
}

void DialogWithMilitaryHand::ReplaceSelection(Duv::PlayerHand* selection)
{
    if (!selection || selection == m_selection.Get()) return;
    if (m_selection) m_selection->RemoveFromParent();
    m_selection = selection;
}

// Either area may be null: the drop then tests the selection or the hand row itself.
void DialogWithMilitaryHand::SetDropAreas(Duv::Component* pick, Duv::Component* giveBack)
{
    m_pickArea = pick;
    m_giveBackArea = giveBack;
}

void DialogWithMilitaryHand::FillHand(Player* player, bool bonusOnly)
{
    // Walks a copy, because removing a card changes the hand's own list.
    for (const auto& card : std::vector<Vesk::RefPtr<Duv::Card>>(m_hand->GetCards())) m_hand->RemoveCard(card);
    m_values.clear();
    const PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image) return;
    for (size_t i = 0; i < image->militaryHand.size(); ++i) {
        const MilitaryCardDefinition* card = image->militaryHand[i].card;
        if (!card || (bonusOnly && !card->IsBonus())) continue;
        // The value is the index in the whole military hand, not among the cards shown: if only
        // cards 1 and 3 are bonuses, bonusOnly gives values 1 and 3.
        AddHandCard(card, int(i));
    }
}

Duv::Card* DialogWithMilitaryHand::AddHandCard(const MilitaryCardDefinition* card, int value)
{
    Vesk::RefPtr<Duv::Card> face = MakeMilitaryCardFace(card);
    if (!face) return nullptr;
    m_values[face.Get()] = {card, value};
    m_hand->AddCard(face, 0);
    return face;
}

const MilitaryCardDefinition* DialogWithMilitaryHand::DefinitionOf(const Duv::Card* card) const
{
    const auto it = m_values.find(card);
    return it == m_values.end() ? nullptr : it->second.card;
}

// Keeps the target in ascending value order: value 3 going into 0, 2, 5 stops at 5 and is inserted
// at index 2. With no equal or higher value, or an empty target, it goes to the end.
void DialogWithMilitaryHand::MoveHandCard(Duv::Card* card, Duv::PlayerHand* target, Duv::PlayerHand* source)
{
    // Keeps the card alive between leaving one row and entering the other.
    Vesk::RefPtr<Duv::Card> hold(card);
    source->RemoveCard(card);
    const int value = m_values[card].value;
    int at = target->GetCardCount();
    for (int i = 0; i < target->GetCardCount(); ++i) {
        if (m_values[target->GetCard(i)].value >= value) {
            at = i;
            break;
        }
    }
    target->InsertCard(card, at);
}

// A card without an entry gives null here but is skipped by GetSelectedValues, so the two lists
// match by position only when every selected card has one.
std::vector<const MilitaryCardDefinition*> DialogWithMilitaryHand::GetSelectedCards() const
{
    std::vector<const MilitaryCardDefinition*> cards;
    if (!m_selection) return cards;
    for (const auto& card : m_selection->GetCards()) cards.push_back(DefinitionOf(card.Get()));
    return cards;
}

std::vector<int> DialogWithMilitaryHand::GetSelectedValues() const
{
    std::vector<int> out;
    for (const auto& card : m_selection->GetCards()) {
        const auto it = m_values.find(card.Get());
        if (it != m_values.end()) out.push_back(it->second.value);
    }
    return out;
}

// Reaches only the cards now in the two rows; cards added later need another call.
void DialogWithMilitaryHand::EnableCardDragging()
{
    for (Duv::PlayerHand* hand : {m_hand.Get(), m_selection.Get()})
        for (const auto& card : hand->GetCards()) card->SetDragIgnored(false);
}

bool DialogWithMilitaryHand::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    auto* card = dynamic_cast<Duv::Card*>(sender);
    if (!card || !m_values.count(card)) return Dialog::OnGesture(sender, event);
    // A known face that has left both rows is not handled.
    if (!m_hand->HasCard(card) && !m_selection->HasCard(card)) return false;
    const char* type = event ? event->GetTypeName() : "";
    auto* drag = event && event->GetFamily() == Vesk::kDragGestureEvent ? static_cast<Vesk::DragGestureEvent*>(event)
                                                                       : nullptr;
    DialogHost& host = GetDialogHost();
    if (drag && type == Vesk::kDragStartGestureEvent) {
        // The tutorial is told which card moves.
        if (host.SendTutorialTrigger(TutorialAction::DialogCardStart, TutorialSubject(static_cast<const Duv::Component*>(card))))
            return true;
        card->SetDrawLayer(7);
        card->SetAnimLayer(7);
        // The drop compares its height with this to tell an upward drag from a downward one.
        m_dragStartY = drag->y;
        m_cardDragged = true;
        if (m_scene) m_scene->RequestDrag(card, drag->x, drag->y);
        return true;
    }
    if (drag && type == Vesk::kDragMoveGestureEvent && m_scene && m_scene->IsDragActive()) {
        m_scene->DragTo(drag->x, drag->y);
        return true;
    }
    // Without a framework scene the card is not carried, but the drop counts.
    if (drag && type == Vesk::kDragEndGestureEvent && (m_scene ? m_scene->IsDragActive() : m_cardDragged)) {
        m_cardDragged = false;
        // The scene knows which card is being carried; the sender serves only when it names none.
        auto* dragged = m_scene ? dynamic_cast<Duv::Card*>(m_scene->GetDraggedComponent()) : nullptr;
        if (!dragged) dragged = card;
        dragged->SetDrawLayer(-999);
        dragged->SetAnimLayer(-999);
        const MilitaryCardDefinition* definition = DefinitionOf(dragged);
        const int value = m_values[dragged].value;
        Duv::Component* pick = m_pickArea ? m_pickArea.Get() : m_selection.Get();
        Duv::Component* giveBack = m_giveBackArea ? m_giveBackArea.Get() : m_hand.Get();
        // Direction counts even outside the areas: from y 600, a drop at 450 means select and one
        // at 700 means give back. Both can be true, and then the row the card is in decides, since
        // it can only move to the other.
        const bool onSelection = pick->HitTest(drag->x, drag->y) || drag->y < m_dragStartY;
        const bool onHand = giveBack->HitTest(drag->x, drag->y) || drag->y > m_dragStartY;
        if (onSelection && !m_selection->HasCard(dragged)) {
            if (CanSelectHandCard(definition)) {
                if (host.SendTutorialTrigger(TutorialAction::DialogCardDragged,
                                             TutorialSubject(static_cast<const Duv::Component*>(dragged))))
                    return true;
                MoveHandCard(dragged, m_selection, m_hand);
                // Called after the move, so the hook already finds the card in the selection.
                OnHandCardSelected(definition, value);
            } else {
                // Refused: the selection flashes red.
                pick->SetColor(255, 0, 0, 255);
                pick->ApplyChanges();
                pick->SetColor(255, 255, 255, 255);
                pick->AnimateChanges(0.4f, 0, false);
            }
        } else if (onHand && !m_hand->HasCard(dragged)) {
            MoveHandCard(dragged, m_hand, m_selection);
            OnHandCardDeselected(definition, value);
        }
        // Runs even when nothing moved, so a refused or undecided card returns to its place in the
        // row.
        m_hand->Layout(0);
        m_selection->Layout(0);
        if (m_scene) m_scene->EndDrag(nullptr);
        return true;
    }
    // Other gestures on a card in the rows end here and do not reach the base dialog.
    return true;
}

}  // namespace Zov
