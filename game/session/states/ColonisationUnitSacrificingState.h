#pragma once
// The winner of a colonisation auction chooses the units (and bonus cards)
// he sends to the territory. Set in the auction's place; when his sacrifice
// arrives either a result dialog takes its place or it pops back to the
// state that pushed the auction.
#include <vector>

#include "game/rules/player/Player.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/states/BaseState.h"
#include "game/table/model/CardInstance.h"

namespace Zov {

extern const char kColonisationUnitSacrificingStateTypeName[];

class GameSession::ColonisationUnitSacrificingState : public GameSession::BaseState {
public:
    ColonisationUnitSacrificingState(GameSession* session, Player* winner, CardInstance* territory, int bid);
    ~ColonisationUnitSacrificingState() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kColonisationUnitSacrificingStateTypeName; }
    bool AcceptsEvents() override { return true; }
    void Step(float dt) override {}
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    void OnResume() override {}
    int UpdateAIPlayer(Vesk::Player* player) override;
    Player* GetDecidingPlayer() const override { return m_winner.Get(); }

    // The local winner's choice (filled by the sacrifice dialog): the units
    // and the bonus cards sent, submitted at once for the viewed player.
    void SendSacrifice(const std::vector<Vesk::String>& units, const std::vector<Vesk::String>& militaryCards);

    Player* GetWinner() const { return m_winner.Get(); }
    CardInstance* GetTerritory() const { return m_territory.Get(); }
    int GetBid() const { return m_bid; }

protected:
    // The result shown to the table after the sacrifice, or null for none.
    virtual InfoDialogRef MakeResultDialog(BaseGameEvent& sacrifice);

private:
    PlayerRef m_winner;
    CardInstanceRef m_territory;
    int32_t m_bid;
    bool m_opponentDecided = false;
};

}  // namespace Zov
