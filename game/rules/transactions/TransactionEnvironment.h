#pragma once
// What the rules transactions need of the running session beyond what a
// player image asks (PlayerImageEnvironment): the soft assertion, the
// statistics test, trace lines, the players' names and seats, the phase
// numbers of the log headers, the card row and the "gameStrings" table, and
// the game log the records write into.
//
// The session implements this; tests fake it. One process-wide slot holds the
// environment of the running game (main thread only). Without one, the
// defaults below apply: checks are only counted, nothing is tracked, trace
// lines carry no context numbers, the row is empty and texts fall back to
// their keys.
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/core/StringManager.h"

namespace Zov {

class CardDefinition;
class GameLogSink;
class Player;
class TraceLine;

class TransactionEnvironment {
public:
    virtual ~TransactionEnvironment() = default;

    // A true condition returns at once; a false one is counted and its text
    // recorded; the caller goes on in every case.
    virtual void SoftAssert(bool condition, const Vesk::String& text);
    int GetFailedAssertionCount() const { return m_failedAssertions; }

    // Statistic counters and achievements may be raised for the player
    virtual bool IsTrackedPlayer(const Player* player, bool forced) const { return false; }

    // The player's seat index (the index change items store), -1 when unknown
    virtual int GetSeatOf(const Player* player) const { return -1; }
    // The player as a text argument: the coloured display name and gender
    virtual Vesk::TextPlayer GetTextPlayer(const Player* player) const { return Vesk::TextPlayer(); }

    // The session's round number and whether it plays with the events rule
    virtual int GetRoundNumber() const { return 1; }
    virtual bool HasEventsRule() const { return false; }

    // The civil card shown at a card-row position, or none
    virtual const CardDefinition* GetCardRowCard(int position) const { return nullptr; }

    // A line of the session trace: the session's context numbers, the key and
    // the values, separated by single blanks. actor is the player the line is
    // credited to (none: the session's current player). The default has no
    // context, so it writes no actor either.
    virtual Vesk::RefPtr<TraceLine> MakeTraceLine(const char* key, const std::vector<int>& values,
                                                  const Player* actor) const;

    // The "gameStrings" table of the running game, or none
    virtual Vesk::StringManager* GetGameStrings() const { return nullptr; }

    // The game table's log, or none (records then write nothing)
    virtual GameLogSink* GetGameLog() const { return nullptr; }

private:
    int m_failedAssertions = 0;
};

// The environment of the running game; never null (a default one stands in).
TransactionEnvironment& GetTransactionEnvironment();
// Installs an environment (none restores the default); returns the previous one.
TransactionEnvironment* SetTransactionEnvironment(TransactionEnvironment* environment);

}  // namespace Zov
