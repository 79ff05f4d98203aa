// The board model's list operations: insertion positions, the question
// queue's order and results, pacts and wonder stages.
#include "game/rules/transactions/TransactionEnvironment.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"

namespace {

using imagetest::FakePlayer;
using Zov::PlayerImage;
using Zov::UnresolvedAction;

class MutatorsTest : public imagetest::ImageTest {
protected:
    // A question whose priority is p (4 event-like, 1 loot, 3 population)
    Zov::UnresolvedActionRef Question(int priority)
    {
        // Every priority other than 1 and 3 falls through to GameEnd, so the helper serves 1, 3
        // and 4; the check below reports a call whose number does not fit the type.
        int type = UnresolvedAction::GameEnd;
        if (priority == 1) type = UnresolvedAction::AggressionLoot;
        if (priority == 3) type = UnresolvedAction::LosePopulation;
        Zov::UnresolvedActionRef q(new UnresolvedAction(type, nullptr));
        EXPECT_EQ(q->GetPriority(), priority);
        return q;
    }
    PlayerImage image;
};

TEST_F(MutatorsTest, HandInsertionsAppendForNegativeOrEndPositions)
{
    const Zov::CardDefinition* a = cards.Action("RICH_LAND_1", 1, 1);
    const Zov::CardDefinition* b = cards.Action("FRUGALITY_1", 1, 1);
    const Zov::CardDefinition* c = cards.Action("BREAKTHROUGH_1", 1, 1);
    image.AddCardToHand(a, false, -1);
    image.AddCardToHand(b, true, 1);  // one past the end
    // From [a, b], position 0 shifts both up and gives [c, a, b]. The size is asserted first
    // because the checks after it index up to 2.
    image.AddCardToHand(c, false, 0);
    ASSERT_EQ(image.civilHand.size(), 3u);
    EXPECT_EQ(image.civilHand[0]->card, c);
    EXPECT_EQ(image.civilHand[1]->card, a);
    EXPECT_EQ(image.civilHand[2]->card, b);
    EXPECT_TRUE(image.civilHand[2]->takenThisTurn);
    // The hand holds the sole reference; a count of 2 would mean that the one from creation was
    // never handed over.
    EXPECT_EQ(image.civilHand[0]->GetRefCount(), 1);

    const Zov::MilitaryCardDefinition* m1 = cards.Military("{id: RAID_1, age: 1, type: A}");
    const Zov::MilitaryCardDefinition* m2 = cards.Military("{id: SPY, age: 1, type: A}");
    image.AddMilitaryCardToHand(m1, -1);
    image.AddMilitaryCardToHand(m2, 0);
    EXPECT_EQ(image.militaryHand[0].card, m2);
    EXPECT_FALSE(image.militaryHand[0].takenThisTurn);
    image.AddColony(m1, -1);
    image.AddColony(m2, 0);
    EXPECT_EQ(image.colonies, (std::vector<const Zov::MilitaryCardDefinition*>{m2, m1}));
}

TEST_F(MutatorsTest, QuestionsQueueByPriorityAfterTheWars)
{
    // Each Question(p) temporary dies at the end of its statement, so the queue must keep its own
    // reference for later insertions to compare with. Lower numbers come first and equal ones keep
    // their order of arrival.
    for (int p : {1, 3, 3}) image.AddQuestion(Question(p).Get());
    EXPECT_EQ(image.AddQuestion(Question(3).Get()), 3);  // after both 3s
    EXPECT_EQ(image.AddQuestion(Question(2 + 1).Get()), 4);
    // The queue now reads 1, 3, 3, 3, 3. A new 1 goes behind the old 1 and before the first 3,
    // hence index 1.
    Zov::UnresolvedActionRef middle(new UnresolvedAction(UnresolvedAction::AggressionLoot, nullptr));
    EXPECT_EQ(image.AddQuestion(middle.Get()), 1);

    PlayerImage warring;
    for (int i = 0; i < 2; ++i) {
        Zov::UnresolvedActionRef war(new UnresolvedAction(UnresolvedAction::War, nullptr));
        EXPECT_EQ(warring.AddQuestion(war.Get()), i);
    }
    EXPECT_EQ(warring.AddQuestion(Question(4).Get()), 2);  // first of the questions, after 2 wars

    Zov::UnresolvedActionRef second = Question(4);
    // The returned position runs over wars and questions together, while questions is indexed
    // alone: 2 wars plus index 1 gives 3.
    EXPECT_EQ(warring.AddQuestionSecond(second.Get()), 3);
    EXPECT_EQ(warring.questions[1].Get(), second.Get());
    // A war put first lands at the head of wars, not of questions; the loot question below goes to
    // the head of questions and does not overtake the wars.
    Zov::UnresolvedActionRef first(new UnresolvedAction(UnresolvedAction::War, nullptr));
    warring.AddQuestionFirst(first.Get());
    EXPECT_EQ(warring.wars[0].Get(), first.Get());
    Zov::UnresolvedActionRef front = Question(1);
    warring.AddQuestionFirst(front.Get());
    EXPECT_EQ(warring.questions[0].Get(), front.Get());

    // Without a current question the second place does not exist: it goes first
    PlayerImage empty;
    Zov::UnresolvedActionRef lone = Question(4);
    // The result is 1 here too, although the lone question sits at index 0, so it cannot serve as
    // an index in this case.
    EXPECT_EQ(empty.AddQuestionSecond(lone.Get()), 1);
    EXPECT_EQ(empty.questions.size(), 1u);
}

TEST_F(MutatorsTest, PactsStagesAndAnswers)
{
    const Zov::MilitaryCardDefinition* borders = cards.Military("{id: OPEN_BORDERS_AGREEMENT, age: 1, type: P}");
    const Zov::MilitaryCardDefinition* peace = cards.Military("{id: PEACE_TREATY, age: 1, type: P}");
    const int military = image.militaryActions;
    // The players are side A, side B and the one who made the offer. This pact leaves the military
    // actions alone, while OPEN_BORDERS_AGREEMENT below adds one at once.
    image.AddPact(peace, FakePlayer(0), FakePlayer(1), FakePlayer(0));
    EXPECT_EQ(image.militaryActions, military);
    image.AddPact(borders, FakePlayer(1), FakePlayer(0), FakePlayer(1));
    EXPECT_EQ(image.militaryActions, military + 1);
    ASSERT_EQ(image.pacts.size(), 2u);
    EXPECT_EQ(image.pacts[1]->sideA, FakePlayer(1));
    EXPECT_EQ(image.pacts[1]->offeredBy, FakePlayer(1));

    image.blueBank = 5;
    // Each stage takes one blue token from the bank: 5 - 2 = 3.
    image.AddWonderStages(2);
    EXPECT_EQ(image.wonderStagesBuilt, 2);
    EXPECT_EQ(image.blueBank, 3);

    image.AddAnswer(Zov::AnswerOption(true, true, Vesk::String("yes")));
    image.AddAnswer(Zov::AnswerOption(false, true, Vesk::String("no")));
    EXPECT_EQ(image.answers.size(), 2u);
    image.ClearAnswers();
    EXPECT_TRUE(image.answers.empty());
}

TEST_F(MutatorsTest, ChosenAnswersAreCutAtTheStepAndPlayersAppended)
{
    auto labels = [](const UnresolvedAction& q) {
        std::vector<std::string> out;
        for (const Zov::AnswerOption& a : q.chosen) out.push_back(a.label.CStr());
        return out;
    };
    UnresolvedAction q(UnresolvedAction::Event, nullptr);
    for (const char* l : {"a", "b", "c"}) {
        q.SetChosenAnswer(Zov::AnswerOption(true, true, Vesk::String(l)));
        q.NextStep();
    }
    EXPECT_EQ(labels(q), (std::vector<std::string>{"a", "b", "c"}));
    // Back at step 0 the list is cut to nothing before the new answer is added, so b and c go
    // along with a. At step 1 the first answer survives the cut and the next one follows it.
    q.step = 0;
    q.SetChosenAnswer(Zov::AnswerOption(true, true, Vesk::String("new")));
    EXPECT_EQ(labels(q), (std::vector<std::string>{"new"}));
    q.step = 1;
    q.SetChosenAnswer(Zov::AnswerOption(false, true, Vesk::String("next")));
    EXPECT_EQ(labels(q), (std::vector<std::string>{"new", "next"}));

    q.AddPlayer(FakePlayer(1));
    q.AddPlayer(FakePlayer(0));
    EXPECT_EQ(q.players, (std::vector<Zov::Player*>{FakePlayer(1), FakePlayer(0)}));
}

TEST_F(MutatorsTest, SoftAssertForwardsOnlyFailures)
{
    Zov::TransactionEnvironment session;
    Zov::TransactionEnvironment* previous = Zov::SetTransactionEnvironment(&session);
    Zov::SoftAssert(true, Vesk::String("fine"));
    Zov::SoftAssert(false, Vesk::String("WonderBuildingTransaction - no unfinished wonder"));
    EXPECT_EQ(session.GetFailedAssertionCount(), 1);
    // The environment is global and session is a local, so the previous one must be back before
    // the function returns. An ASSERT above would return early on failure and leave a dangling
    // pointer.
    Zov::SetTransactionEnvironment(previous);
}

}  // namespace
