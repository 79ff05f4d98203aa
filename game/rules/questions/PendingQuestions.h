#pragma once
// What the pending questions, their answers and the aggressions and wars need
// of the running session beyond PlayerImageEnvironment and
// TransactionEnvironment: the rules variant and the kind of game, the deck,
// the strength ranking, the impact events, player flags and counters, the
// trace's acting player and the achievements reported at once.
//
// The session implements this; tests fake it. One process-wide slot holds the
// services of the running game (main thread only). Without one, the null
// services below answer.
#include <utility>
#include <vector>

#include "engine/core/String.h"
#include "engine/core/StringManager.h"

namespace Zov {

class MilitaryCardDefinition;
class Player;
class PlayerImage;

class QuestionServices {
public:
    virtual ~QuestionServices() = default;

    // The digital-rules variant of the session
    virtual bool IsDigitalRules() const { return false; }
    virtual bool IsTutorial() const { return false; }
    virtual int GetGameKind() const { return 0; }
    virtual bool IsDiscardPhase(bool firstEventStep) const { return false; }

    // The first n cards of the military deck of an age, top first
    virtual std::vector<const MilitaryCardDefinition*> GetMilitaryDeckTop(int age, int n) const { return {}; }

    // All players, weakest first: by strength (order 0) or by strength plus
    // the leader counter (order 1). The default ranks the players of the
    // image environment and keeps seat order among equals.
    virtual std::vector<Player*> GetStrengthRanking(int order) const;

    // The (player, culture) gains of an impact event for all players
    virtual std::vector<std::pair<Player*, int>> ResolveImpactEvent(const MilitaryCardDefinition* card) const
    {
        return {};
    }

    // Achievements are advanced at once for the tracked live player (the
    // defaults ask PlayerSession)
    virtual bool IsTrackedPlayerLive(const Player* player) const;
    virtual void ReportAchievement(const Player* player, const char* name, int value);

    // The player object's named flags, placements and counters (the defaults
    // ask the player objects and TurnRulesEnvironment)
    virtual bool PlayerHasFlag(const Player* player, const char* name) const;
    virtual bool IsPlayerRemoved(const Player* player) const;
    virtual int GetUnitedNationsCounter(const Player* player) const;
    virtual int GetCardPlacement(const Player* player, const MilitaryCardDefinition* card) const;
    // The first number of the flag YORL_DRAVOK sets on the chosen opponent:
    // the round in which he chose
    virtual int GetDravokCounter() const = 0;

    // A text of the "common" table
    virtual Vesk::String GetCommonText(const char* key) const { return Vesk::String(key); }
};

// Without a running game (the opponents' searches, rules tests): no round
// has begun, so no YORL_DRAVOK flag matches.
class NullQuestionServices : public QuestionServices {
public:
    int GetDravokCounter() const override { return 0; }
};

// The services of the running game; never null (the null ones stand in).
QuestionServices& GetQuestionServices();
// Installs services (none restores the default); returns the previous ones.
QuestionServices* SetQuestionServices(QuestionServices* services);


}  // namespace Zov
