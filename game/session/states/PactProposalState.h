#pragma once
// A pact offered in the political phase waits for the receiver's answer. On
// acceptance the pact comes into play between the two partners (a pact the
// offerer played before is cancelled first); either way the result dialog
// takes the state's place and pops back to the politics and actions state.
#include "game/rules/player/Player.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/states/BaseState.h"
#include "game/rules/cards/CardInstance.h"

namespace Zov {

extern const char kPactProposalStateTypeName[];

class GameSession::PactProposalState : public GameSession::BaseState {
public:
    // The rules version from which the pact card leaves the hand without the
    // hand's discard routine.
    static constexpr int kRulesPactLeavesHandQuietly = 221;

    PactProposalState(GameSession* session, CardInstance* pact, UnresolvedAction* question);
    ~PactProposalState() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kPactProposalStateTypeName; }
    void OnEnter() override;
    bool AcceptsEvents() override { return true; }
    void Step(float dt) override {}
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    void RefreshView(int reason) override;
    int UpdateAIPlayer(Vesk::Player* player) override;
    // The offer waits for its answer in the negotiation: the table's buttons
    // are not this state's, not even a notification's close.
    bool OnButton(Duv::Component* component, const Vesk::GestureEvent& gesture) override { return false; }
    Player* GetDecidingPlayer() const override { return m_receiver.Get(); }
    // A receiver who resigned can no longer accept: the offer is rejected.
    void OnPlayerResigned(Player& player) override;

    Player* GetOfferer() const { return m_offerer.Get(); }
    Player* GetReceiver() const { return m_receiver.Get(); }
    Player* GetSideAPlayer() const { return m_sideA.Get(); }
    // Set when the pact is concluded.
    Player* GetSideBPlayer() const { return m_sideB.Get(); }
    CardInstance* GetPact() const { return m_pact.Get(); }
    const MilitaryCardDefinition* GetPactCard() const;
    // The receiver's negotiation area while it is shown, or null.
    InfoDialog* GetNegotiation() const { return m_negotiation.Get(); }
    // A pact with an A and a B side (the card's flag is clear).
    bool HasSides() const;

protected:
    // Carries the answer out and answers the result dialog.
    virtual InfoDialogRef ApplyAnswer(bool accepted);

private:
    void ConcludePact(GameLog& log, Vesk::String& text);
    void HideNegotiation();

    PlayerRef m_offerer;
    PlayerRef m_receiver;
    PlayerRef m_sideA;
    PlayerRef m_sideB;
    CardInstanceRef m_pact;
    InfoDialogRef m_negotiation;
    bool m_opponentDecided = false;
};

}  // namespace Zov
