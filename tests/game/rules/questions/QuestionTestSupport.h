/*
 * Runs the question code against settable session services and turns its answers into strings that
 * a test can compare. SetUp puts the fixture's services object where the rules look for it, and
 * TearDown puts the earlier one back. In between, a test changes image, other and services, queues
 * a question with Ask and calls Build, which rebuilds the answers and returns their texts. The
 * order matters, because Build shows the state at the moment of the call.
 */
#pragma once
// Fake session services of the questions and wars, a compact text form of
// answers, and a fixture with both fakes installed.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/rules/questions/PendingQuestions.h"
#include "game/rules/image/UnresolvedAction.h"
#include "tests/game/rules/transactions/TransactionTestSupport.h"

namespace qtest {

using imagetest::FakePlayer;
using txtest::Items;
using txtest::Lines;
using txtest::Strings;
using Zov::AnswerOption;
using Zov::CardDefinition;
using Zov::MilitaryCardDefinition;
using Zov::Player;
using Zov::PlayerImage;
using Zov::UnresolvedAction;

class FakeServices : public Zov::QuestionServices {
public:
    bool digital = false;
    bool tutorial = false;
    bool discardPhase = false;
    int gameKind = 0;
    std::vector<const MilitaryCardDefinition*> deck;
    std::vector<std::pair<Player*, int>> impact;
    std::set<std::pair<const Player*, std::string>> flags;
    std::set<const Player*> live;
    std::vector<std::string> achievements;
    int unCounter = 0;
    int dravokCounter = 0;

    bool IsDigitalRules() const override { return digital; }
    bool IsTutorial() const override { return tutorial; }
    int GetGameKind() const override { return gameKind; }
    bool IsDiscardPhase(bool) const override { return discardPhase; }
    // A deck shorter than n gives what it has instead of reading past the end: with 4 cards and n
    // = 3 the first 3 are returned, with 2 cards both. Element 0 is the top, and the first
    // argument plays no part.
    std::vector<const MilitaryCardDefinition*> GetMilitaryDeckTop(int, int n) const override
    {
        return std::vector<const MilitaryCardDefinition*>(deck.begin(), deck.begin() + std::min<size_t>(n, deck.size()));
    }
    std::vector<std::pair<Player*, int>> ResolveImpactEvent(const MilitaryCardDefinition*) const override
    {
        return impact;
    }
    bool IsTrackedPlayerLive(const Player* p) const override { return live.count(p) != 0; }
    // Reports are kept in order of arrival as name, space, value. The player is not recorded, so
    // the reports of two players look alike.
    void ReportAchievement(const Player*, const char* name, int value) override
    {
        achievements.push_back(std::string(name) + " " + std::to_string(value));
    }
    bool PlayerHasFlag(const Player* p, const char* name) const override { return flags.count({p, name}) != 0; }
    bool IsPlayerRemoved(const Player*) const override { return false; }
    int GetUnitedNationsCounter(const Player*) const override { return unCounter; }
    int GetCardPlacement(const Player*, const MilitaryCardDefinition*) const override { return 1; }
    int GetDravokCounter() const override { return dravokCounter; }
};

// "+" available or "-" not, then Y for affirmative, the type when not a plain
// answer, the non-zero amounts, the cards and the label.
inline std::string AnswerText(const AnswerOption& a)
{
    std::string s = a.available ? "+" : "-";
    if (a.affirmative) s += " Y";
    if (a.type != AnswerOption::Answer) s += " T" + std::to_string(a.type);
    if (a.food) s += " f" + std::to_string(a.food);
    if (a.resources) s += " r" + std::to_string(a.resources);
    if (a.science) s += " s" + std::to_string(a.science);
    if (a.culture) s += " c" + std::to_string(a.culture);
    if (a.card) s += std::string(" ") + a.card->IdRef().CStr();
    if (a.militaryCard) s += std::string(" ") + a.militaryCard->IdRef().CStr();
    // Tells three players apart: a pointer other than the first two prints as P2.
    if (a.player) s += " P" + std::to_string(a.player == FakePlayer(0) ? 0 : a.player == FakePlayer(1) ? 1 : 2);
    if (!a.label.IsEmpty()) s += std::string(" '") + a.label.CStr() + "'";
    return s;
}

inline Strings AnswerTexts(const PlayerImage& image)
{
    Strings out;
    for (const AnswerOption& a : image.answers) out.push_back(AnswerText(a));
    return out;
}

class QuestionTest : public txtest::TransactionTest {
protected:
    void SetUp() override
    {
        TransactionTest::SetUp();
        m_previous = Zov::SetQuestionServices(&services);
        MakeGrid();
    }
    void TearDown() override
    {
        // services is a member of the fixture, so the shared pointer must let go of it before the
        // fixture is destroyed.
        Zov::SetQuestionServices(m_previous);
        TransactionTest::TearDown();
    }

    const MilitaryCardDefinition* Mil(const char* id, int age, const char* type, const std::string& effect = "")
    {
        // Each card gets its own statId, from 901 up: a first call with C1, 1 and N makes {id: C1,
        // statId: 901, age: 1, type: N}. The effect text goes in as it is, so it has to be valid
        // between the braces.
        std::string y = std::string("{id: ") + id + ", statId: " + std::to_string(++m_stat) +
                        ", age: " + std::to_string(age) + ", type: " + type;
        if (!effect.empty()) y += ", effect: {" + effect + "}";
        y += "}";
        const MilitaryCardDefinition* card = cards.Military(y);
        env.military.push_back(card);
        return card;
    }

    // Queues a question on the image under test and returns it
    UnresolvedAction* Ask(int type, const MilitaryCardDefinition* card)
    {
        Vesk::RefPtr<UnresolvedAction> q(new UnresolvedAction(type, card, FakePlayer(0), FakePlayer(1), 0));
        image.questions.push_back(q);
        // The image shares ownership, so this raw pointer is good until the test clears
        // image.questions.
        return q.Get();
    }

    Strings Build(bool texts = true)
    {
        image.BuildAnswers(&other, texts);
        return AnswerTexts(image);
    }

    FakeServices services;

private:
    Zov::QuestionServices* m_previous = nullptr;
    int m_stat = 900;
};

}  // namespace qtest
