/*
 * Keeps the replaceable factory for computer opponents and a hook run on demand, both in variables
 * shared by the whole program, and supplies a simple opponent for when no factory is set. That
 * opponent meets each decision by posting one event through the session's PostOpponentEvent and
 * returning true. This path posts directly and does not pass through the holding back that
 * SubmitPlayerEvent applies to local events.
 */
#include "game/session/session/OpponentHooks.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/checks/ColonisationForceCheck.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/StandInOpponent.h"

namespace Zov {

namespace {

Vesk::RefPtr<OpponentController> MakeStandIn(Player& player, int level)
{
    return Vesk::RefPtr<OpponentController>(new StandInOpponent(level));
}

OpponentFactory g_factory = nullptr;
OpponentFrameHook g_frameHook = nullptr;

}  // namespace

OpponentFactory SetOpponentFactory(OpponentFactory factory)
{
    OpponentFactory previous = g_factory;
    g_factory = factory;
    return previous;
}

// Never returns null, so callers can call the result without a check.
OpponentFactory GetOpponentFactory() { return g_factory ? g_factory : &MakeStandIn; }

OpponentFrameHook SetOpponentFrameHook(OpponentFrameHook hook)
{
    OpponentFrameHook previous = g_frameHook;
    g_frameHook = hook;
    return previous;
}

void RunOpponentFrameHook()
{
    if (g_frameHook) g_frameHook();
}

// Gives null for a null player, for one without a controller and for a controller of another type,
// so the result must be checked.
OpponentController* GetOpponentController(Player* player)
{
    return player ? dynamic_cast<OpponentController*>(player->GetAIController()) : nullptr;
}

// --- the stand-in -------------------------------------------------------------------------

bool StandInOpponent::PlayPolitics(GameSession& session, Player& player)
{
    session.PostOpponentEvent(&player, new EventPassPolitic(&player));
    return true;
}

bool StandInOpponent::PlayActions(GameSession& session, Player& player)
{
    session.PostOpponentEvent(&player, new EventEndTurn(&player));
    return true;
}

// Sends the index of the first available answer: if 0 and 1 are unavailable and 2 is available, 2
// is sent. With no board or no available answer it sends 0, so the question still gets a reply.
bool StandInOpponent::AnswerQuestion(GameSession& session, Player& player, UnresolvedAction* question)
{
    int answer = 0;
    if (PlayerImage* board = player.GetImage()) {
        const std::vector<AnswerOption>& answers = board->GetAnswers();
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i].IsAvailable()) {
                answer = int(i);
                break;
            }
    }
    session.PostOpponentEvent(&player, new EventSendAnswer(&player, answer));
    return true;
}

bool StandInOpponent::DiscardMilitaryCards(GameSession& session, Player& player, int count)
{
    Vesk::RefPtr<EventDiscardMilitaryCards> discard(new EventDiscardMilitaryCards(&player));
    // Names the first positions of the hand: a count of 3 gives 0, 1 and 2.
    for (int i = 0; i < count; ++i) discard->militaryPositions.push_back(i);
    session.PostOpponentEvent(&player, discard.Get());
    return true;
}

bool StandInOpponent::SacrificeUnitInWar(GameSession& session, Player& player)
{
    session.PostOpponentEvent(&player, new EventSacrificeUnitInWar(&player, nullptr));
    return true;
}

bool StandInOpponent::StealBlueTechs(GameSession& session, Player& player)
{
    session.PostOpponentEvent(&player, new EventStealBlueTechs(&player));
    return true;
}

bool StandInOpponent::BidForColony(GameSession& session, Player& player, const MilitaryCardDefinition* territory,
                                   int highestBid, bool singleRound, const std::vector<Player*>& bidders)
{
    // The event is built from the player alone; the territory, the highest bid and the other
    // bidders play no part.
    session.PostOpponentEvent(&player, new EventColonisationBid(&player));
    return true;
}

bool StandInOpponent::SacrificeUnitsForColony(GameSession& session, Player& player, int bid,
                                              const MilitaryCardDefinition* territory)
{
    // The oldest units first, until the force reaches the bid: a force short
    // of it is refused.
    Vesk::RefPtr<EventSacrificeUnits> sacrifice(new EventSacrificeUnits());
    // Without a board the event still goes out, with an empty list of units.
    if (PlayerImage* board = player.GetImage()) {
        for (int age = 0; age < kAgeCount; ++age)
            for (int area = Area::Infantry; area <= Area::AirForce; ++area) {
                const TechSlot& slot = board->Slot(area, age);
                if (!slot.inPlay || !slot.card) continue;
                for (int i = 0; i < slot.count; ++i) {
                    // The force is counted anew over the whole list before each unit is added. The
                    // break leaves just the innermost loop, but later slots meet the same test
                    // first, so nothing more is added once the bid is reached. A bid already met
                    // by the empty list sacrifices no unit.
                    if (CountColonisationForce(*board, sacrifice->unitCardIds, {}) >= bid) break;
                    // One entry stands for one unit, so a slot with three units can put the same
                    // card id in the list three times.
                    sacrifice->unitCardIds.push_back(slot.card->GetId());
                }
            }
    }
    session.PostOpponentEvent(&player, sacrifice.Get());
    return true;
}

bool StandInOpponent::RespondToPact(GameSession& session, Player& player, const MilitaryCardDefinition* pact,
                                    Player* proposer, bool takesFirstSide)
{
    // Passes false for every pact, whoever proposes it and whichever side is offered.
    session.PostOpponentEvent(&player, new EventRespondPact(&player, false));
    return true;
}

}  // namespace Zov
