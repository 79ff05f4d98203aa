#pragma once
// The dialog in which the player picks military cards from his hand by
// dragging them up into a selection (and down again). The subclasses decide
// which cards may be chosen and what a choice means; both hands stay sorted
// by the value each card was given. Card faces come through a factory the
// table points at its own faces.
#include <functional>
#include <map>
#include <vector>

#include "game/table/dialogs/Dialog.h"

namespace Duv {
class Card;
class PlayerHand;
class Scene;
}  // namespace Duv

namespace Zov {

class MilitaryCardDefinition;
class Player;

// The face of a military card in a dialog (small side up).
using MilitaryCardFaces = std::function<Vesk::RefPtr<Duv::Card>(const MilitaryCardDefinition* card)>;
// Null restores the plain faces (a card component of the small face's size).
void SetMilitaryCardFaces(MilitaryCardFaces faces);
Vesk::RefPtr<Duv::Card> MakeMilitaryCardFace(const MilitaryCardDefinition* card);

class DialogWithMilitaryHand : public Dialog {
public:
    explicit DialogWithMilitaryHand(Duv::Scene* scene);
    ~DialogWithMilitaryHand() override;

    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;

    virtual void OnHandCardSelected(const MilitaryCardDefinition* card, int value) {}
    virtual void OnHandCardDeselected(const MilitaryCardDefinition* card, int value) {}
    virtual bool CanSelectHandCard(const MilitaryCardDefinition* card) { return true; }

    // The player's military hand (only bonus cards when asked), each card
    // valued by its place in the hand.
    void FillHand(Player* player, bool bonusOnly);
    // A card with its value, added to the hand.
    Duv::Card* AddHandCard(const MilitaryCardDefinition* card, int value);
    void MoveHandCard(Duv::Card* card, Duv::PlayerHand* target, Duv::PlayerHand* source);
    std::vector<int> GetSelectedValues() const;
    // The cards put into the selection, in its order.
    std::vector<const MilitaryCardDefinition*> GetSelectedCards() const;
    void EnableCardDragging();

    // The given hand becomes the dialog's hand; the old one leaves the dialog.
    // The caller places the new one.
    void ReplaceHand(Duv::PlayerHand* hand);
    // The same for the selection.
    void ReplaceSelection(Duv::PlayerHand* selection);
    // Where a dropped card is picked, and where it is given back (the hands
    // themselves unless set); a refused card flashes the first red.
    void SetDropAreas(Duv::Component* pick, Duv::Component* giveBack);
    Duv::PlayerHand* GetHand() const { return m_hand; }
    Duv::PlayerHand* GetSelection() const { return m_selection; }
    // The card a face of either hand shows (null for another component).
    const MilitaryCardDefinition* DefinitionOf(const Duv::Card* card) const;

protected:

    Vesk::RefPtr<Duv::PlayerHand> m_hand, m_selection;
    Vesk::RefPtr<Duv::Component> m_pickArea, m_giveBackArea;
    Duv::Scene* m_scene;
    float m_dragStartY = 0;
    bool m_cardDragged = false;
    struct Entry {
        const MilitaryCardDefinition* card;
        int value;
    };
    std::map<const Duv::Card*, Entry> m_values;
};

}  // namespace Zov
