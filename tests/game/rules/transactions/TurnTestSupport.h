/*
 * Adds the two windows that the turn's moves consult and installs them on top of the transaction
 * fixture. Questions are answered from public fields, so a test sets the local player, the
 * sub-phase, the ages or the cards left before it builds a transaction. Calls that go outwards,
 * such as traces, achievements and sounds, are recorded in vectors for the test to compare. Both
 * setters return what was installed before, and TearDown restores it in reverse order before the
 * base fixture unwinds.
 */
#pragma once
// The transaction fixture plus the session windows the turn's own moves ask:
// the player session (local player, sub-phase, immediate trace lines,
// achievements) and the turn-rules environment (game kind, last age, cards
// left to draw, removed players).
#include <set>
#include <string>
#include <vector>

#include "game/rules/player/PlayerSession.h"
#include "game/rules/transactions/TurnRulesEnvironment.h"
#include "tests/game/rules/transactions/TransactionTestSupport.h"

namespace turntest {

using Zov::Player;

class FakePlayerSession : public Zov::PlayerSession {
public:
    bool IsInspectedPlayer(const Player*) const override { return false; }
    Player* local = nullptr;
    int phaseStep = 0;
    int age = 0;
    // Separate from the tracked set of the fake session: a test that needs a player tracked in
    // both places has to fill both.
    std::set<const Player*> trackedLive;
    std::vector<std::string> traces;
    std::vector<std::string> achievements;
    std::vector<std::pair<std::string, int>> reported;
    std::vector<std::string> sounds;

    Player* GetLocalPlayer() const override { return local; }
    int GetCurrentAge() const override { return age; }
    int GetPhaseStep() const override { return phaseStep; }
    // Only a copy of the text is kept, so the line itself need not outlive the call.
    void AppendTrace(Zov::TraceLine* line) override { traces.push_back(line->GetText().CStr()); }
    bool IsTrackedPlayerLive(const Player* player) const override { return trackedLive.count(player) != 0; }
    void ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount) override
    {
        // The parameter is dropped: the counter "first_wonder" raised by 1 is kept as
        // "first_wonder 1", whatever parameter came with it.
        achievements.push_back(std::string(name.CStr()) + " " + std::to_string(amount));
    }
    void ReportAchievement(const char* name, int value) override { reported.emplace_back(name, value); }
    void PlaySound(const char* name) override { sounds.push_back(name); }
};

class FakeTurnEnvironment : public Zov::TurnRulesEnvironment {
public:
    bool passAndPlay = false;
    int lastAge = 3;
    int cardsLeft = 0;
    std::set<const Player*> removed;

    bool IsPassAndPlay() const override { return passAndPlay; }
    int GetLastAge() const override { return lastAge; }
    int GetMilitaryCardsLeft() const override { return cardsLeft; }
    bool IsRemovedFromGame(const Player* player) const override { return removed.count(player) != 0; }
};

class TurnTest : public txtest::TransactionTest {
protected:
    void SetUp() override
    {
        TransactionTest::SetUp();
        m_previousSession = Zov::SetPlayerSession(&playerSession);
        m_previousTurn = Zov::SetTurnRulesEnvironment(&turn);
    }
    void TearDown() override
    {
        Zov::SetTurnRulesEnvironment(m_previousTurn);
        Zov::SetPlayerSession(m_previousSession);
        TransactionTest::TearDown();
    }

    // Uses the board model's own formatter, so expectations don't spell out the markup. Markup(1,
    // 0) is the prefix of a line that cost one civil action, Markup(0, 1) one military action.
    std::string Markup(int civil, int military)
    {
        Vesk::String out;
        Zov::PlayerImage::FormatActionCost(out, civil, military);
        return out.CStr();
    }
    static std::string Name(const Zov::MilitaryCardDefinition* card) { return card->GetColoredName().CStr(); }
    static std::string Name(const Zov::CardDefinition* card) { return card->GetColoredName().CStr(); }

    FakePlayerSession playerSession;
    FakeTurnEnvironment turn;

private:
    Zov::PlayerSession* m_previousSession = nullptr;
    Zov::TurnRulesEnvironment* m_previousTurn = nullptr;
};

}  // namespace turntest
