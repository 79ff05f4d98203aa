#pragma once
// The colonisation auction of a revealed territory, pushed by the event
// evaluation. The players with military units bid colonisation force.
//
// Normal auction: the bidders speak in turn from the turn player; a bid must
// beat the highest one, and a pass or a bid that does not leaves the auction;
// the last bidder left wins at his bid. Single-round auction: every bidder
// bids once (all at the same time online, in turn in a hot-seat game); the
// highest bid wins, a tie goes to the bidder first round the table from the
// turn player, and the winner pays the lowest amount with which he would
// still have won.
//
// When nobody bids, the bidding dialog is set in the auction's place as the
// result; with a winner the unit sacrifice is set in its place with the
// bidding dialog pushed over it.
#include <map>
#include <vector>

#include "game/session/session/ColonisationDialogs.h"
#include "game/session/states/BaseState.h"
#include "game/rules/cards/CardInstance.h"

namespace Zov {

class EventColonisationBid;

extern const char kColonisationStateTypeName[];

class GameSession::ColonisationState : public GameSession::BaseState {
public:
    ColonisationState(GameSession* session, CardInstance* territory);
    ~ColonisationState() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kColonisationStateTypeName; }
    void OnEnter() override;
    bool AcceptsEvents() override { return true; }
    void Step(float dt) override {}
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override;
    void RefreshView(int reason) override;
    int UpdateAIPlayer(Vesk::Player* player) override;
    void RefreshDialogs() override;
    Player* GetDecidingPlayer() const override { return m_currentBidder; }
    // A bidder who resigned leaves the auction as by a pass; a bid of his no
    // longer stands. The others go on.
    void OnPlayerResigned(Player& player) override;

    // --- input slots of the table (the bidding dialog's buttons) ------------------------
    // The local player's bid; false when it was refused (the disabled-button
    // sound plays) or the tutorial took it over.
    bool ConfirmBid(int amount);
    bool Pass();

    // True in the normal auction; in the single-round one only in a hot-seat
    // game, where the players share one screen.
    bool AreBidsInTurn() const;
    bool IsSingleRound() const { return m_singleRound; }
    CardInstance* GetTerritory() const { return m_territory.Get(); }
    const MilitaryCardDefinition* GetTerritoryCard() const;
    int GetHighestBid() const { return m_highestBid; }
    // The players still in the auction, in seat order.
    const std::vector<Player*>& GetBidders() const { return m_bidders; }
    const std::vector<Player*>& GetInitialBidders() const { return m_initialBidders; }
    bool IsBidder(const Player* player) const;
    bool HasPassed(const Player* player) const { return !IsBidder(player); }
    // The recorded bid of the player, 0 without one.
    int GetBidOf(const Player* player) const;
    ColonisationDialog* GetDialog() const { return m_dialog.Get(); }

protected:
    // The player becomes the bidder asked next and the acting player.
    void SetBidder(Player* player);
    // After a bid of that amount (0 for a pass) in turn: the next bidder round
    // the table (bidders too weak to beat the amount pass), or none.
    void NextBidder(int amount);
    // A winner, nobody, or waiting for the next bid.
    void Decide();
    Player* ResolveSingleRound();
    void FinishWithWinner(Player* winner);
    // Everybody passed: the dialog's final state takes the auction's place.
    void Finish();
    void UpdateBiddingView();
    void SetBidRange();

private:
    void HandleBid(EventColonisationBid& bid);
    bool IsAwaited(const Player* player) const;
    void RemoveBidder(Player* player);
    // The player's colonisation force with all his units: his cards as he
    // marked them, or all of them.
    static int StrengthOf(const Player* player, bool allCards);

    CardInstanceRef m_territory;
    ColonisationDialogRef m_dialog;
    std::vector<Player*> m_bidders;
    std::vector<Player*> m_initialBidders;
    std::map<const Player*, int> m_bids;
    int32_t m_highestBid = 0;
    bool m_singleRound = false;
    Player* m_currentBidder = nullptr;
};

}  // namespace Zov
