#pragma once
// A pact offered in the political phase waits for the partner's answer; the
// result dialog then takes its place and pops back to the politics and
// actions state.
#include "game/rules/player/Player.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/states/BaseState.h"
#include "game/table/model/CardInstance.h"

namespace Zov {

extern const char kPactProposalStateTypeName[];

class GameSession::PactProposalState : public GameSession::BaseState {
public:
    PactProposalState(GameSession* session, CardInstance* pact, UnresolvedAction* question);
    ~PactProposalState() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kPactProposalStateTypeName; }
    void OnEnter() override;
    bool AcceptsEvents() override { return true; }
    void Step(float dt) override {}
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    int UpdateAIPlayer(Vesk::Player* player) override;
    Player* GetDecidingPlayer() const override { return m_receiver.Get(); }

    Player* GetOfferer() const { return m_offerer.Get(); }
    Player* GetReceiver() const { return m_receiver.Get(); }
    Player* GetSideAPlayer() const { return m_sideA.Get(); }
    CardInstance* GetPact() const { return m_pact.Get(); }

protected:
    // Carries the answer out and answers the result dialog.
    virtual InfoDialogRef ApplyAnswer(bool accepted);

private:
    PlayerRef m_offerer;
    PlayerRef m_receiver;
    PlayerRef m_sideA;
    CardInstanceRef m_pact;
    bool m_opponentDecided = false;
};

}  // namespace Zov
