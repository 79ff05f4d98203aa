// Performing change records, undo and redo with chained records and
// player switches.
#include "tests/game/rules/player/PlayerTestSupport.h"

namespace playertest {
namespace {

// Counts how often the player asks its view to refresh, which lets a test tell refreshes caused by
// items from one caused by the undo itself.
class CountingView : public Zov::PlayerView {
public:
    int refreshes = 0;
    void OnRefreshView(Player&) override { ++refreshes; }
};

class PlayerUndoTest : public PlayerFixture {
protected:
    // A record that adds culture and writes one log line
    TransactionRef Record(int culture, const char* line, bool undoWithPrevious = false, bool notUndoable = false)
    {
        // With both flags left at false the record stands alone: it can be undone and starts a new
        // step. The test must keep the returned reference if it wants to compare it with what Undo
        // or Redo answers.
        TransactionRef r(new Transaction());
        r->AddCulture(culture);
        r->AddLine(Vesk::String(line));
        r->undoWithPrevious = undoWithPrevious;
        r->notUndoable = notUndoable;
        return r;
    }

    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        for (const auto& l : tx.log.GetLines()) lines.push_back(l.text.CStr());
        return lines;
    }
};

TEST_F(PlayerUndoTest, UndoAndRedoWalkTheStacks)
{
    TransactionRef a = Record(1, "a"), b = Record(2, "b");
    A().ApplyTransaction(a.Get());
    A().ApplyTransaction(b.Get());
    EXPECT_EQ(IA().culture, 3);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"a", "b"}));

    EXPECT_EQ(A().Undo(), b.Get());
    EXPECT_EQ(IA().culture, 1);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(A().Undo(), a.Get());
    // On an empty stack Undo answers null and changes nothing, and Redo does the same further
    // down.
    EXPECT_EQ(A().Undo(), nullptr);
    EXPECT_EQ(IA().culture, 0);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(A().GetRedoCount(), 2);

    // The record undone last is redone first, so the redo follows the order in which the records
    // were applied.
    EXPECT_EQ(A().Redo(), a.Get());
    EXPECT_EQ(A().GetUndoCount(), 1);
    EXPECT_EQ(A().Redo(), b.Get());
    EXPECT_EQ(A().Redo(), nullptr);
    EXPECT_EQ(IA().culture, 3);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PlayerUndoTest, RecordsMarkedToUndoWithThePreviousGoTogether)
{
    TransactionRef a = Record(1, "a"), b = Record(2, "b", true);
    A().ApplyTransaction(a.Get());
    A().ApplyTransaction(b.Get());
    // The mark on b makes the undo go on to a, and the answer is the record taken back last.
    // Culture falls from 3 by 2 and then by 1.
    EXPECT_EQ(A().Undo(), a.Get());
    EXPECT_EQ(IA().culture, 0);
    EXPECT_EQ(A().GetUndoCount(), 0);
    EXPECT_EQ(A().GetRedoCount(), 2);
    // The redo replays a and goes on because the next record is marked, so this time the answer is
    // b.
    EXPECT_EQ(A().Redo(), b.Get());
    EXPECT_EQ(IA().culture, 3);
    EXPECT_EQ(A().GetUndoCount(), 2);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PlayerUndoTest, AChainWithoutItsHeadIsTakenBackWithoutRefresh)
{
    CountingView view;
    A().SetView(&view);
    // Both records are marked, so the undo runs to the bottom of the stack without meeting a
    // record that starts a step. It answers null although both were taken back.
    TransactionRef a = Record(1, "a", true), b = Record(2, "b", true);
    A().ApplyTransaction(a.Get());
    A().ApplyTransaction(b.Get());
    // Taken after the two applications, so that their refreshes do not count below.
    const int refreshes = view.refreshes;
    EXPECT_EQ(A().Undo(), nullptr);
    EXPECT_EQ(IA().culture, 0);
    EXPECT_FALSE(A().CanUndo());
    // The culture items refresh on their own; the undo adds no refresh of its own
    EXPECT_EQ(view.refreshes - refreshes, 2);
    // The view is a local object, so the player must let go of it before the test returns.
    A().SetView(nullptr);
}

TEST_F(PlayerUndoTest, NotUndoableRecordsAndNewRecordsClearHistory)
{
    A().ApplyTransaction(Record(1, "a").Get());
    // A record that cannot be undone also closes off the ones before it: a was undoable until now.
    A().ApplyTransaction(Record(1, "b", false, true).Get());
    EXPECT_FALSE(A().CanUndo());
    EXPECT_EQ(A().Undo(), nullptr);

    A().ApplyTransaction(Record(1, "c").Get());
    A().Undo();
    EXPECT_TRUE(A().CanRedo());
    // Applying d drops c from the redo stack, since c was taken back from a state that no longer
    // exists.
    A().ApplyTransaction(Record(1, "d").Get());
    EXPECT_FALSE(A().CanRedo());
    A().ClearHistory();
    EXPECT_FALSE(A().CanUndo());
}

TEST_F(PlayerUndoTest, SwitchedItemsAreUndoneOnTheirPlayer)
{
    TransactionRef r(new Transaction());
    // The items between the switch and the switch back belong to B, so B gets the culture of 3 and
    // A gets the 1 and the science. Both images return to 0 only if the undo finds the right
    // player for each item.
    r->AddCulture(1).AddSwitchPlayer(&B()).AddCulture(3).AddSwitchBack().AddScience(2);
    A().ApplyTransaction(r.Get());
    EXPECT_EQ(IA().culture, 1);
    EXPECT_EQ(IB().culture, 3);
    EXPECT_EQ(IA().science, 2);
    A().Undo();
    EXPECT_EQ(IA().culture, 0);
    EXPECT_EQ(IB().culture, 0);
    EXPECT_EQ(IA().science, 0);
    A().Redo();
    EXPECT_EQ(IB().culture, 3);
    EXPECT_EQ(IA().culture, 1);
}

TEST_F(PlayerUndoTest, ApplyUndoRedoGivesTheStateOfApply)
{
    Hand(IA(), temple[1]);
    Hand(IA(), farm[1], true);
    IA().yellowBank = 6;
    IA().blueBank = 2;
    Develop(IA(), farm[0], 1, 2);
    IA().culture = 1;
    TransactionRef first(new Transaction());
    // The second record asks for more than there is: 3 from a blue bank of 2 and 4 from a culture
    // of 1. Comparing full dumps shows whether the undo restores the exact old values in such
    // cases.
    first->AddTakeCardFromRow(lab[1], 2).AddUseCivilActions(1).AddPlayCardFromHand(temple[1]);
    TransactionRef second(new Transaction());
    second->AddRaisePopulation(1).AddBlueBank(-3).AddCulture(-4).AddMoveWorkers(farm[0], 1).AddPlayerFlag(
        Vesk::String("noCult"));
    second->AddSwitchPlayer(&B()).AddCulture(2).AddSwitchBack();
    second->undoWithPrevious = true;
    const std::string before = DumpAll();
    A().ApplyTransaction(first.Get());
    A().ApplyTransaction(second.Get());
    const std::string applied = DumpAll();
    EXPECT_EQ(A().Undo(), first.Get());
    EXPECT_EQ(DumpAll(), before);
    EXPECT_EQ(A().Redo(), second.Get());
    EXPECT_EQ(DumpAll(), applied);
    EXPECT_TRUE(tx.failed.empty());
}

TEST_F(PlayerUndoTest, OwnPactIsConcludedWhenItsAgeIsPast)
{
    const MilitaryCardDefinition* pact = cards.Military("{id: TRADE_AGREEMENT, age: 1, type: P}");
    // One pact object is shared by both images, so ending it has to remove it from both lists.
    Zov::PactRef p(new Zov::Pact(pact, &A(), &B(), &A()));
    IA().pacts.push_back(p);
    IB().pacts.push_back(p);
    // An age 1 pact is still kept at 2 and ends at 3.
    A().CheckOwnPactAge(2);
    EXPECT_EQ(IA().pacts.size(), 1u);
    A().CheckOwnPactAge(3);
    EXPECT_TRUE(IA().pacts.empty());
    EXPECT_TRUE(IB().pacts.empty());
    // The ending can be taken back like any record
    A().Undo();
    ASSERT_EQ(IA().pacts.size(), 1u);
    ASSERT_EQ(IB().pacts.size(), 1u);
    EXPECT_EQ(IA().pacts[0]->offeredBy, &A());
    EXPECT_EQ(IA().pacts[0]->sideA, &A());
    // The undo has to bring back the same object for both players, not two equal copies.
    EXPECT_EQ(IB().pacts[0].Get(), IA().pacts[0].Get());
}

}  // namespace
}  // namespace playertest
