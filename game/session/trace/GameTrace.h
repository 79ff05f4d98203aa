#pragma once
// The game trace: a plain-text record of the rules steps of one game, one
// line per step. A line starts with four context numbers (age, round, turn
// player, actor), then an upper-case key and its numbers, all separated by
// single blanks; cards are written as their statistics ids. The text of a
// finished game is stored with its statistics, so the form never changes.
//
// Lines that a rules transaction makes travel inside its change record and
// reach the trace when the record is applied (they leave it again on undo);
// the session's own routines append theirs at once.
#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/rules/transactions/ChangeItem.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;

// One argument of a trace line: a number, or a card written as its statId
// (0 for none).
struct TraceArg {
    int value = 0;
    TraceArg(int number) : value(number) {}
    TraceArg(const CardDefinition* card);
    TraceArg(const MilitaryCardDefinition* card);
};

class GameTrace : public Vesk::RefCount {
public:
    static constexpr int kVersion = 300;
    // The age number while the game is being ended and scored.
    static constexpr int kScoringAge = 5;

    GameTrace() = default;
    virtual ~GameTrace();
    GameTrace(const GameTrace&) = delete;
    GameTrace& operator=(const GameTrace&) = delete;

    // A new line with the current context; not appended. An actor set
    // before is used by this line only.
    Vesk::RefPtr<TraceLine> MakeLine(const char* key, std::initializer_list<TraceArg> args = {});
    Vesk::RefPtr<TraceLine> MakeLine(const char* key, const std::vector<int>& values);
    void Append(TraceLine* line);
    // Makes a line and appends it.
    void Add(const char* key, std::initializer_list<TraceArg> args = {});
    // Takes back the newest line (nothing on an empty trace).
    void RemoveLast();

    // Every line followed by "\n"; empty for an empty trace.
    Vesk::String Dump() const;
    int GetVersion() const { return kVersion; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    const Vesk::String& GetLine(int index) const;

    // Context numbers.
    void SetContext(int age, int round, int turnPlayer);
    int GetAge() const { return m_age; }
    int GetRound() const { return m_round; }
    int GetTurnPlayer() const { return m_turnPlayer; }
    // The player the next line is about (-1: the turn player).
    void SetActorIndex(int index) { m_actor = index; }
    void SetActorPlayer(const Player* player);
    int GetActor() const { return m_actor; }

    // KEY = word + "_SCI", one number, about the player.
    void AddScienceLine(const Player* player, const char* word, int number);
    // Four numbers, -1 for an unset slot; nothing when no slot is set.
    void AddSlotValuesLine(const char* key, const std::optional<int> (&slots)[4]);

private:
    std::vector<Vesk::RefPtr<TraceLine>> m_lines;
    int m_age = 0;
    int m_round = 0;
    int m_turnPlayer = -1;
    int m_actor = -1;
};

using GameTraceRef = Vesk::RefPtr<GameTrace>;

}  // namespace Zov
