#pragma once
// The controller a computer-played seat gets while no opponents are
// installed: it always takes the plainest legal choice (pass the politics,
// end the turn, the first available answer, discard from the front, pass the
// auction, send nothing, refuse the pact), so a game of computer players runs
// to its end headless.
#include "game/session/session/OpponentHooks.h"

namespace Zov {

class StandInOpponent : public OpponentController {
public:
    using OpponentController::OpponentController;

    bool PlayPolitics(GameSession& session, Player& player) override;
    bool PlayActions(GameSession& session, Player& player) override;
    bool AnswerQuestion(GameSession& session, Player& player, UnresolvedAction* question) override;
    bool DiscardMilitaryCards(GameSession& session, Player& player, int count) override;
    bool SacrificeUnitInWar(GameSession& session, Player& player) override;
    bool StealBlueTechs(GameSession& session, Player& player) override;
    bool BidForColony(GameSession& session, Player& player, const MilitaryCardDefinition* territory, int highestBid,
                      bool singleRound, const std::vector<Player*>& bidders) override;
    bool SacrificeUnitsForColony(GameSession& session, Player& player, int bid,
                                 const MilitaryCardDefinition* territory) override;
    bool RespondToPact(GameSession& session, Player& player, const MilitaryCardDefinition* pact, Player* proposer,
                       bool takesFirstSide) override;
};

}  // namespace Zov
