#pragma once
// The player offering a pact picks the partner among the other players and,
// for a pact with sides, who takes side A (a tap on the switch swaps them).
// Confirm posts the offer once for the proposer; cancel or Back leave the
// card in his hand with nothing written on it.
#include <functional>
#include <map>
#include <vector>

#include "game/table/dialogs/Dialog.h"

namespace Zov {

class CardInstance;
class MilitaryCard;
class MilitaryCardDefinition;
class Player;

class Dialog;
class Pact;

// What the pact does between the two, first named first (its card's note).
Vesk::String PactNoteText(const MilitaryCardDefinition* card, Player* first, Player* second);
// The pact a player offered before, half size at (x, y) in the dialog, with
// the note (of that width) that a new pact cancels it; the height it takes.
float AddCancelledPactNote(Dialog& dialog, const Pact& pact, const Vesk::String& text, float x, float y,
                           float width, Vesk::RefPtr<MilitaryCard>* view = nullptr);

// Two knobs in the two players' colours under the "A"/"B" marks; flipped,
// side A's knob is the right one.
class PactSwitch : public Duv::Area {
public:
    static constexpr float kWidth = 286, kHeight = 86;
    PactSwitch(Player* sideA, Player* sideB, bool flipped);
    void SetPlayers(Player* sideA, Player* sideB);
    // Re-reads both players' colours.
    void Refresh();
    Player* GetSideA() const { return m_sideA; }
    Player* GetSideB() const { return m_sideB; }

private:
    Player* m_sideA;
    Player* m_sideB;
    Vesk::RefPtr<Duv::Area> m_first, m_second;
};

class ChoosePactPartnerDialog : public Dialog {
public:
    // Where the offer goes (proposer, partner, card, hand index, proposer
    // takes side A): by default the pact offer event (400029).
    using OfferSink = std::function<void(Player* proposer, Player* partner, const MilitaryCardDefinition* card,
                                         int handIndex, bool proposerSideA)>;

    // The players are the game's in seat order; the hand card is the pact's
    // face in the proposer's hand, which carries the offer's note and marks
    // (none: the dialog's own face carries them).
    ChoosePactPartnerDialog(const MilitaryCardDefinition* card, Player* proposer,
                            const std::vector<Player*>& players, MilitaryCard* handCard = nullptr);
    ~ChoosePactPartnerDialog() override;

    // Always leaves the table (there is nothing to minimise to).
    void Hide(bool remove) override;
    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;

    void SelectPartner(Player* partner);
    void SetSides(bool proposerIsSideA);
    bool IsProposerSideA() const;
    // The note and the pact marks of the offer as chosen so far, on the hand
    // card and on the face shown at the left.
    void UpdatePactCard();

    void SetOfferSink(OfferSink sink) { m_sink = std::move(sink); }
    Player* GetPartner() const { return m_partner; }
    bool IsOffered() const { return m_offered; }
    Duv::Area* GetRow(Player* candidate) const;
    Duv::Area* GetConfirmButton() const { return m_confirm; }
    Duv::Area* GetCancelButton() const { return m_cancel; }
    PactSwitch* GetSwitch() const { return m_switch; }
    MilitaryCard* GetPactCard() const { return m_handCard; }
    // The pact the proposer offered before, which this offer cancels (null: none).
    MilitaryCard* GetOwnPactView() const { return m_ownPact.Get(); }
    // What a candidate's row shows beside his portrait.
    Duv::Component* GetInformationBox(Player* candidate) const;

private:
    const MilitaryCardDefinition* m_card;
    Player* m_proposer;
    MilitaryCard* m_handCard;
    Vesk::RefPtr<MilitaryCard> m_ownCard;  // the hand card's stand-in when there is none
    Vesk::RefPtr<MilitaryCard> m_ownPact;
    std::map<Player*, Vesk::RefPtr<Duv::Component>> m_boxes;
    std::vector<Vesk::RefPtr<CardInstance>> m_wonderCards;  // what the wonder pictures show
    Player* m_partner = nullptr;
    bool m_offered = false;
    std::map<Player*, Vesk::RefPtr<Duv::Area>> m_rows;
    Vesk::RefPtr<Duv::Area> m_confirm, m_cancel;
    Vesk::RefPtr<PactSwitch> m_switch;
    OfferSink m_sink;
};

}  // namespace Zov
