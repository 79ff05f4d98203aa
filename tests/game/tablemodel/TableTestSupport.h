#pragma once
// Cards made from YAML snippets, a host that records what the table asks of
// the players, and readable forms of the recorder's log and trace.
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/context/GameContext.h"
#include "game/tablemodel/TableModel.h"
#include "tests/game/YamlCards.h"

namespace tabletest {

using Zov::CardDefinition;
using Zov::CardInstance;
using Zov::CardInstanceRef;
using Zov::MilitaryCardDefinition;

// Makes card definitions on the fly, so that tests don't depend on the game's real card data.
class Cards : public gametest::YamlCards {
public:
    // type: farm, mine, lab, temple, library, theater, arena, inf, cav, art, air,
    // W (wonder), P (leader), G (government), A (action)
    const CardDefinition* Card(const std::string& id, const std::string& type, int age, int statId = 0)
    {
        // The values go in unquoted: Card("IRON", "mine", 1) becomes {id: IRON, age: 1, type:
        // mine, statId: 0}. An id must therefore be plain text without commas, colons or braces.
        std::ostringstream y;
        y << "{id: " << id << ", age: " << age << ", type: " << type << ", statId: " << statId << "}";
        return Civil(y.str());
    }
    // Type letters have their own meaning here: P is a pact, while for a civil card it is a
    // leader. The tests also use E for events, N for territories and T for tactics.
    const MilitaryCardDefinition* Mil(const std::string& id, const std::string& type, int age, int statId = 0)
    {
        std::ostringstream y;
        y << "{id: " << id << ", age: " << age << ", type: " << type << ", statId: " << statId << "}";
        return Military(y.str());
    }
};

// Each call makes a separate card, even from the same definition. The overloads differ in the
// definition type, which decides whether the instance is a civil or a military card.
inline CardInstanceRef Make(const CardDefinition* d) { return CardInstanceRef(new CardInstance(d)); }
inline CardInstanceRef Make(const MilitaryCardDefinition* d) { return CardInstanceRef(new CardInstance(d)); }

// Ids of a deck from the bottom to the top.
inline std::vector<std::string> Ids(const Zov::DeckModel& deck)
{
    std::vector<std::string> ids;
    for (const CardInstanceRef& c : deck.GetCards()) ids.push_back(c->GetId().CStr());
    return ids;
}

inline std::string Describe(const Zov::TableLogLine& line)
{
    // The parentheses matter: they repeat the sign indent times, so 2 gives ">>", whereas braces
    // would ask for a list of characters.
    std::string s(line.indent, '>');
    return s + line.text.Describe().CStr();
}

inline std::vector<std::string> Describe(const std::vector<Zov::TableLogLine>& lines)
{
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(Describe(l));
    return out;
}

// Puts the key first, then the values, then the actor: "DRAW 100 @1" is seat 1 drawing the card
// with stat id 100. A negative actor means no player and is left out.
inline std::string Describe(const Zov::TableTraceLine& line)
{
    std::ostringstream s;
    s << line.key.CStr();
    for (int v : line.values) s << " " << v;
    if (line.actor >= 0) s << " @" << line.actor;
    return s.str();
}

inline std::vector<std::string> DescribeTrace(const Zov::TableRecorder& recorder)
{
    std::vector<std::string> out;
    for (const auto& l : recorder.GetTraceLines()) out.push_back(Describe(l));
    return out;
}

// Answers the table's questions from plain fields and records the players'
// steps in the order they were asked for.
class RecordingHost : public Zov::TableRulesHost {
public:
    // Tests of older rules lower this before they call the table.
    int rulesVersion = 400;
    // Presence and value are separate: an option stored as 0 still counts as set for HasOption,
    // while GetOption answers 0 in both cases.
    std::map<std::string, int> options;
    std::set<std::pair<int, std::string>> startSettings;
    bool tutorial = false;
    bool fastReplay = false;
    bool online = false;
    bool startPlayer = false;
    std::set<int> personalLogs;
    std::map<int, int> storedTokens;
    std::map<int, int> strength;
    // Grows for as long as the host lives, so a test that looks at a later step alone clears it
    // first.
    std::vector<std::string> calls;

    int GetRulesVersion() const override { return rulesVersion; }
    bool HasOption(const char* name) const override { return options.count(name) != 0; }
    int GetOption(const char* name) const override
    {
        auto it = options.find(name);
        return it == options.end() ? 0 : it->second;
    }
    bool HasStartSetting(int seat, const char* key) const override { return startSettings.count({seat, key}) != 0; }
    bool IsTutorial() const override { return tutorial; }
    bool IsFastReplay() const override { return fastReplay; }
    bool IsOnline() const override { return online; }
    bool IsCurrentPlayerStartPlayer() const override { return startPlayer; }
    bool HasPersonalLog(int seat) const override { return personalLogs.count(seat) != 0; }
    int GetStoredTokenCount(int seat) const override
    {
        auto it = storedTokens.find(seat);
        return it == storedTokens.end() ? 0 : it->second;
    }
    void SpendStoredYellowToken(int seat) override { Call("spendStored", seat); }
    void LeaderLeaves(int seat, CardInstance* leader) override { Call("leaderLeaves", seat, leader); }
    void OnWonderDiscarded(int seat, CardInstance* wonder) override { Call("wonderDiscarded", seat, wonder); }
    void EndOldPact(int seat, int age) override { Call("endOldPact", seat, nullptr, age); }
    int GetStrengthBonus(int seat) const override
    {
        auto it = strength.find(seat);
        return it == strength.end() ? 0 : it->second;
    }
    // Written back to the same map that GetStrengthBonus reads, and not added to the calls.
    void SetStrengthBonus(int seat, int value) override { strength[seat] = value; }
    void ClearMarksAndRecalculate(int seat) override { Call("recalc", seat); }
    void OnMilitaryCardDrawn(int seat, CardInstance* card) override { Call("drawn", seat, card); }
    // The face-up flag is dropped, so tests can't see it in the calls.
    void OnMilitaryCardDiscarded(int seat, int index, CardInstance* card, bool faceUp) override
    {
        Call("milDiscarded", seat, card, index);
    }
    void OnCivilCardDiscarded(int seat, int index, CardInstance* card) override { Call("civDiscarded", seat, card, index); }
    void OnYellowTokenLost(int seat) override { Call("yellowLost", seat); }
    void OnWonderInProgressDiscarded(int seat, CardInstance* wonder, int tokens) override
    {
        Call("wonderGone", seat, wonder, tokens);
    }
    void OnMilitaryDeckRefilled(int age, const Zov::DeckModel& deck) override
    {
        // There is no card in this report, so the null leaves the name out: "refilled 0 5" means
        // age 0 and five cards in the deck.
        Call("refilled", age, nullptr, deck.GetCardCount());
    }

private:
    // Writes what, seat, card id and value, separated by spaces. A null card and a negative value
    // are left out, but 0 is written: "milDiscarded 0 RAID 0" ends with hand index 0.
    void Call(const char* what, int seat, CardInstance* card = nullptr, int value = -1)
    {
        std::ostringstream s;
        s << what << " " << seat;
        if (card) s << " " << card->GetId().CStr();
        if (value >= 0) s << " " << value;
        calls.push_back(s.str());
    }
};

// A table of a number of players with its own context and recording host.
class TableTest : public ::testing::Test {
protected:
    // The fixed seed makes the shuffles repeatable from run to run.
    explicit TableTest(int players = 2, uint32_t seed = 12345) : context(seed), table(new Zov::TableModel(context, players))
    {
        // The host is constructed after the table, so it can be connected no earlier than in the
        // constructor's body.
        table->SetHost(&host);
        context.SetTable(table.Get());
    }

    Zov::TableRecorder& recorder() { return table->GetRecorder(); }

    // The order of these members matters: the context must exist before the table built on it, and
    // cards comes first so that it is destroyed last, after the table whose cards point to its
    // definitions.
    Cards cards;
    Zov::GameContext context;
    Vesk::RefPtr<Zov::TableModel> table;
    RecordingHost host;
};

}  // namespace tabletest
