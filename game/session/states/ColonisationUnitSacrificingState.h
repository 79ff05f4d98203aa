#pragma once
// The winner of a colonisation auction sends colonists: units he sacrifices,
// points bought with the leader KOSTRELA and military cards from his hand,
// together worth the amount he bid (the price in the single-round auction).
// Set in the auction's place under the auction's dialog; his choice arrives
// as one sacrifice event, which is checked against his board, applied, and
// gives him the territory. Then a result dialog takes the state's place, or,
// for a local winner outside hot-seat games, it pops back at once.
#include <vector>

#include "game/rules/player/Player.h"
#include "game/session/session/ColonisationDialogs.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/states/BaseState.h"
#include "game/rules/cards/CardInstance.h"

namespace Zov {

class EventSacrificeUnits;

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
    void RefreshView(int reason) override;
    // The auction's dialog has been closed: the local winner's dialog opens.
    void OnResume() override;
    void RefreshDialogs() override { OnResume(); }
    int UpdateAIPlayer(Vesk::Player* player) override;
    Player* GetDecidingPlayer() const override { return m_winner.Get(); }
    // The winner resigned: nobody takes the territory and the game goes on.
    void OnPlayerResigned(Player& player) override;

    // The local winner's choice (the units and bonus cards he sends), submitted
    // at once as his own; his sacrifice marks are cleared.
    void SendSacrifice(const std::vector<Vesk::String>& units, const std::vector<Vesk::String>& militaryCards);
    // The sacrifice dialog's confirm button with the choice the dialog tried
    // out (units, then the leader's identifier once per point bought; the
    // cards): refused (the disabled sound) when it cannot come from the
    // winner's board, is not worth the amount or holds no unit. False when
    // nothing was sent. The winner's board is never marked by the dialog.
    bool ConfirmSacrifice(const std::vector<Vesk::String>& units, const std::vector<Vesk::String>& militaryCards);
    // What such a choice is worth.
    int GetChosenForce(const std::vector<Vesk::String>& units, const std::vector<Vesk::String>& militaryCards) const;

    // What the winner tried during the auction: his choice opens with it.
    void CarryTrial(const ColonisationTrial& trial) { m_carried = trial; }

    Player* GetWinner() const { return m_winner.Get(); }
    CardInstance* GetTerritory() const { return m_territory.Get(); }
    int GetBid() const { return m_bid; }
    ColonisationSacrificeDialog* GetDialog() const { return m_dialog.Get(); }

protected:
    // The result shown to the table after the sacrifice, or null for none.
    virtual InfoDialogRef MakeResultDialog(BaseGameEvent& sacrifice);

private:
    void ApplySacrifice(EventSacrificeUnits& sacrifice);
    // Writes what the colonists are worth (log and trace); answers the text of
    // the leader points bought, empty without.
    Vesk::String LogForce(EventSacrificeUnits& sacrifice);
    void HideDialog();
    // The winner is done (or gone): the turn player decides again.
    void HandBackToTurnPlayer();

    PlayerRef m_winner;
    CardInstanceRef m_territory;
    int32_t m_bid;
    ColonisationSacrificeDialogRef m_dialog;
    ColonisationTrial m_carried;
    Vesk::String m_leaderPointsText;
    bool m_opponentDecided = false;
};

}  // namespace Zov
