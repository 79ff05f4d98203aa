#pragma once
// The colonisation auction of a revealed territory, pushed by the event
// evaluation: the players bid or pass in turn; when everyone passed the
// result dialog takes its place, and when the auction has a winner the unit
// sacrifice takes its place with the auction's dialog over it.
#include <set>
#include <vector>

#include "game/session/states/BaseState.h"
#include "game/table/model/CardInstance.h"

namespace Zov {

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
    int UpdateAIPlayer(Vesk::Player* player) override;
    Player* GetDecidingPlayer() const override { return m_bidder; }

    CardInstance* GetTerritory() const { return m_territory.Get(); }
    int GetHighestBid() const { return m_highestBid; }
    Player* GetHighestBidder() const { return m_highestBidder; }
    bool HasPassed(const Player* player) const { return m_passed.count(player) != 0; }
    // The players still bidding, in turn order from the turn player.
    std::vector<Player*> GetBidders() const;

protected:
    // The player whose bid is awaited next after the given one, or null when
    // the auction is over.
    Player* NextBidder(Player* after) const;
    // The auction is over: a winner or nobody.
    void Finish();

private:
    CardInstanceRef m_territory;
    std::set<const Player*> m_passed;
    Player* m_bidder = nullptr;
    Player* m_highestBidder = nullptr;
    int32_t m_highestBid = 0;
    bool m_opponentDecided = false;
};

}  // namespace Zov
