#pragma once
// The rules of the revealed event cards. EvaluateEventCard is the event
// evaluation's one entry: it scores an impact event, or makes the event
// question, runs the rule of the card's identifier and shows the
// explanation text. The rules of one group live in one file each
// (development events, the E1 group, the two halves of the E2 group); they
// share the context below.
#include <initializer_list>
#include <vector>

#include "engine/core/String.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/EventEvaluation.h"

namespace Zov {

class CardInstance;
class MilitaryCardDefinition;
class Player;
class PlayerImage;

// The extra strength the leader BELVAMOR gives in events (his generic
// effect 1), 0 under any other leader.
int GetLeaderEventBonus(const PlayerImage* board);

// One revealed card while its rule runs.
class EventCardContext {
public:
    EventCardContext(GameSession& session, GameSession::EventEvaluation& evaluation, CardInstance* card);

    GameSession& session;
    GameSession::EventEvaluation& evaluation;
    CardInstance* instance;
    const MilitaryCardDefinition* card;
    // The event question; rules that ask each player apart make new ones.
    UnresolvedActionRef question;
    // Every player from the turn player round the table.
    std::vector<Player*> players;
    // The explanation shown under the card.
    Vesk::String info;

    // The session's rule that events are resolved before each player's turn.
    bool BeforeTurn() const { return session.AreEventsResolvedBeforeTurn(); }
    int GetPlayerCount() const { return session.GetPlayerCount(); }
    int Rules() const { return session.GetRulesVersion(); }
    Vesk::String CardName() const;

    // --- the game log -----------------------------------------------------------------
    void Log(const char* key, const GameTextArgs& args = GameTextArgs());
    void LogText(const Vesk::String& text);
    // One indent level deeper, for this line only.
    void LogIndented(const char* key, const GameTextArgs& args = GameTextArgs());
    // The player's private log, when he keeps one: the military cards he draws.
    void LogPrivateDraw(Player* player, int cards);

    // --- the explanation ----------------------------------------------------------------
    // A line break goes before every line but the first.
    void AddInfo(const Vesk::String& line);
    void AddInfo(const char* key, const GameTextArgs& args) { AddInfo(FormatGameText(key, args)); }
    // The one-player key for one selected player, the two-player key for two.
    void AddSelectionInfo(const std::vector<Player*>& selected, const char* one, const char* two);
    // "einfo-strongest" (strong), a line break, "einfo-weakest" (weak).
    void AddStrongestAndWeakest(Player* strong, Player* weak);

    // --- the trace ------------------------------------------------------------------------
    // The player's placement of the card first, then the values.
    void Trace(Player* player, const char* key, std::vector<int> values);
    // Without the placement; the actor may be none (the turn player).
    void TracePlain(Player* actor, const char* key, const std::vector<int>& values);

    // --- questions ------------------------------------------------------------------------
    // Queues the current event question at the back of the player's queue.
    void Ask(Player* player);
    // The next players asked get a question of their own.
    void NewQuestion();

    // --- selections (ties by turn order) ------------------------------------------------
    // The weakest (with the leader event bonus) and, with three or more
    // players, the second weakest.
    std::vector<Player*> Weakest() const;
    Player* WeakestOne() const;
    // The strongest (strength alone) and, with three or more players, the second strongest.
    std::vector<Player*> Strongest() const;
    Player* StrongestOne() const;
    Player* LeastCulture() const;
    Player* MostCulture() const;
    // LogBelvamorAvoidance for the count weakest, for any player.
    void LogBelvamorAvoidance(int count, const Player* player = nullptr);
};

// One card's rule, by its identifier.
struct EventRule {
    const char* id;
    void (*run)(EventCardContext& context);
};

// Runs the rule of the context's card when the list has one.
template <size_t N>
bool RunRuleOf(EventCardContext& context, const EventRule (&rules)[N])
{
    for (const EventRule& rule : rules) {
        if (context.card->IdRef() != rule.id) continue;
        rule.run(context);
        return true;
    }
    return false;
}

// Every player gains science or culture equal to his science or culture
// rate: the gain's log line, the rate's explanation line, the trace line
// and then the card bonus traces of the kind named (none: null).
enum class EventPoints { Science, Culture };
void GainPointsOfRate(EventCardContext& context, EventPoints rate, EventPoints gain, const char* traceKey,
                      void (GameSession::*bonusTraces)(PlayerImage&));

// Runs from step 3 of the event evaluation for a card that is no territory.
void EvaluateEventCard(GameSession& session, GameSession::EventEvaluation& evaluation, CardInstance* card);

// The rules of each group; false when the identifier is not of the group.
bool RunDevelopmentEvent(EventCardContext& context);
bool RunFirstGroupEvent(EventCardContext& context);
bool RunPeopleEvent(EventCardContext& context);
bool RunPoliticsEvent(EventCardContext& context);

}  // namespace Zov
