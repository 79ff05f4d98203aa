#pragma once
// The narrow road between the session and the computer players. A state that
// waits on a computer-played seat calls one decision entry of the seat's
// controller from its UpdateAIPlayer, again and again, until the entry
// answers true: it has posted its decision as an ordinary game event
// (GameSession::PostOpponentEvent), so computer moves save, replay and
// travel online like anyone's. What the controller may read of the decision
// it is asked for: the session's deciding player and his pending question.
//
// The opponents (game/ai) derive their controller from OpponentController
// and install a factory; without one a seat gets the stand-in that always
// takes the plainest legal choice.
#include <vector>

#include "engine/core/RefCount.h"
#include "game/rules/player/PlayerSession.h"

namespace Zov {

class GameSession;
class MilitaryCardDefinition;
class Player;
class UnresolvedAction;

class OpponentController : public PlayerController {
public:
    using PlayerController::PlayerController;
    ~OpponentController() override = default;

    // The turn of the politics and actions state. Each answers true once
    // its event is posted; false asks to be called again.
    virtual bool PlayPolitics(GameSession& session, Player& player) = 0;
    virtual bool PlayActions(GameSession& session, Player& player) = 0;
    // The deciding player's pending question (session.GetCurrentQuestion()).
    virtual bool AnswerQuestion(GameSession& session, Player& player, UnresolvedAction* question) = 0;
    virtual bool DiscardMilitaryCards(GameSession& session, Player& player, int count) = 0;
    virtual bool SacrificeUnitInWar(GameSession& session, Player& player) = 0;
    virtual bool StealBlueTechs(GameSession& session, Player& player) = 0;

    // The interactions of pushed states.
    virtual bool BidForColony(GameSession& session, Player& player, const MilitaryCardDefinition* territory,
                              int highestBid, bool singleRound, const std::vector<Player*>& bidders) = 0;
    virtual bool SacrificeUnitsForColony(GameSession& session, Player& player, int bid,
                                         const MilitaryCardDefinition* territory) = 0;
    virtual bool RespondToPact(GameSession& session, Player& player, const MilitaryCardDefinition* pact,
                               Player* proposer, bool takesFirstSide) = 0;
};

// Makes the controller of a computer-played seat at a level (0 to 2).
using OpponentFactory = Vesk::RefPtr<OpponentController> (*)(Player& player, int level);
// Installs the opponents' factory (none: the stand-in); returns the previous one.
OpponentFactory SetOpponentFactory(OpponentFactory factory);
OpponentFactory GetOpponentFactory();

// Called once every frame of a session, whoever decides: the opponents' work
// that waits for no decision (a search's leftovers given back). Installs it
// (none: nothing is done); returns the previous one.
using OpponentFrameHook = void (*)();
OpponentFrameHook SetOpponentFrameHook(OpponentFrameHook hook);
void RunOpponentFrameHook();

// The seat's controller when it is one that decides, else null.
OpponentController* GetOpponentController(Player* player);

}  // namespace Zov
