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

class MilitaryCardDefinition;
class Player;

// Two knobs in the two players' colours under the "A"/"B" marks.
class PactSwitch : public Duv::Area {
public:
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

    // The players are the game's in seat order.
    ChoosePactPartnerDialog(const MilitaryCardDefinition* card, Player* proposer,
                            const std::vector<Player*>& players);
    ~ChoosePactPartnerDialog() override;

    // Always leaves the table (there is nothing to minimise to).
    void Hide(bool remove) override;
    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;

    void SelectPartner(Player* partner);
    void SetSides(bool proposerIsSideA);
    bool IsProposerSideA() const;

    void SetOfferSink(OfferSink sink) { m_sink = std::move(sink); }
    Player* GetPartner() const { return m_partner; }
    bool IsOffered() const { return m_offered; }
    Duv::Area* GetRow(Player* candidate) const;
    Duv::Area* GetConfirmButton() const { return m_confirm; }
    Duv::Area* GetCancelButton() const { return m_cancel; }
    PactSwitch* GetSwitch() const { return m_switch; }

private:
    const MilitaryCardDefinition* m_card;
    Player* m_proposer;
    Player* m_partner = nullptr;
    bool m_offered = false;
    std::map<Player*, Vesk::RefPtr<Duv::Area>> m_rows;
    Vesk::RefPtr<Duv::Area> m_confirm, m_cancel;
    Vesk::RefPtr<PactSwitch> m_switch;
    OfferSink m_sink;
};

}  // namespace Zov
