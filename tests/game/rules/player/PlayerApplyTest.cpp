// Carrying out and taking back change items on the players' images: every
// kind applied and reverted gives back exactly the state before, applying it
// again gives the same state as the first time.
#include <functional>

#include "tests/game/rules/player/PlayerTestSupport.h"

namespace playertest {
namespace {

using Zov::ChangeKind::kLast;
namespace CK = Zov::ChangeKind;

// Applies records of change items through a player, takes them back and compares text dumps of the
// state taken before, between and after. RoundTrip is the general path, run over a table of cases;
// the other tests set up one situation by hand and check the exact numbers, pointers and reports
// that a dump comparison would not explain. An item that cannot be carried out adds a message to
// tx.failed and must leave the state alone, so tests either want that list empty or count its
// entries. The players must stand ready before a dump is taken, because later dumps are measured
// against it.
class PlayerApplyTest : public ItemCardsFixture {
protected:
    void SetUp() override
    {
        // The cards are made after the players' fixture is up, and before a test body asks for
        // cases or puts cards such as farm[0] on an image.
        PlayerFixture::SetUp();
        MakeItemCards();
    }

    using Case = ItemCase;

    // Applies, reverts and applies again; the states must match
    void RoundTrip(const Case& c)
    {
        SCOPED_TRACE(c.name);
        // Fresh players for each case, so that nothing left by the case before can hide or cause a
        // difference.
        MakePlayers();
        c.setup();
        // Failures noted while the case was being set up do not count; from here on the list must
        // stay empty through both rounds.
        tx.failed.clear();
        // Taken after the setup but before the record is built, so a builder that altered the
        // players itself would show up as a difference after the revert.
        const std::string before = DumpAll();
        TransactionRef record(new Transaction());
        c.build(*record);
        A().ApplyItems(record.Get());
        const std::string applied = DumpAll();
        // A case may declare that its items leave no trace in the dump. Checking both ways keeps
        // an item that silently does nothing from passing as a perfect round trip.
        if (c.changes) {
            EXPECT_NE(applied, before);
        } else {
            EXPECT_EQ(applied, before);
        }
        A().RevertItems(record.Get());
        EXPECT_EQ(DumpAll(), before);
        // The second application runs on the same record, which by now may hold values noted
        // during the first one. They must not add up or go stale: the result has to equal the
        // first application, and the second revert has to end at the start again.
        A().ApplyItems(record.Get());
        EXPECT_EQ(DumpAll(), applied);
        A().RevertItems(record.Get());
        EXPECT_EQ(DumpAll(), before);
        EXPECT_TRUE(tx.failed.empty()) << (tx.failed.empty() ? "" : tx.failed.front());
    }

};

// Runs the whole case table and then checks the table itself: a change kind added up to kLast
// without a case fails here by its number.
TEST_F(PlayerApplyTest, EveryKindRevertsToTheStateBefore)
{
    std::vector<int> covered;
    const std::vector<Case> cases = EveryKindCases();
    for (const Case& c : cases) {
        RoundTrip(c);
        // RoundTrip keeps its record to itself, so the items are built once more just to read
        // their kinds. The state has been reverted by then, so the builder meets the same players
        // as before. Kinds listed twice do no harm, as the list is only searched.
        TransactionRef probe(new Transaction());
        c.build(*probe);
        for (const auto& item : probe->items) covered.push_back(item->kind);
    }
    // Every kind that changes something on an image or a player is in the table
    for (int kind = 0; kind <= kLast; ++kind) {
        EXPECT_NE(std::find(covered.begin(), covered.end(), kind), covered.end()) << "kind " << kind;
    }
}

// With 2 culture, -5 stops at 0, so just 2 points were really taken. The revert must give back
// those 2; adding the item's own 5 would end at 5.
TEST_F(PlayerApplyTest, ClampedPointsComeBackAsTheyWere)
{
    IA().culture = 2;
    TransactionRef record(new Transaction());
    record->AddCulture(-5);
    A().ApplyItems(record.Get());
    EXPECT_EQ(IA().culture, 0);
    A().RevertItems(record.Get());
    EXPECT_EQ(IA().culture, 2);
}

// The bank holds 2 of the 5 tokens asked for, so 3 must come from the cards: 1 from the farm, 1
// from the lab and 1 of the mine's 3, which leaves 2 there. The revert has to remember this split,
// since putting all 5 into the bank would give the right sum in the wrong places.
TEST_F(PlayerApplyTest, BlueBankShortfallGoesBackOntoTheCards)
{
    IA().blueBank = 2;
    Develop(IA(), farm[0], 1, 1);
    Develop(IA(), lab[1], 1, 1);
    Develop(IA(), mine[0], 1, 3);
    TransactionRef record(new Transaction());
    record->AddBlueBank(-5);
    A().ApplyItems(record.Get());
    // farm A, lab I, mine A in that order, as far as their tokens go
    EXPECT_EQ(IA().blueBank, 0);
    EXPECT_EQ(IA().Slot(Zov::Area::Farm, 0).tokens, 0);
    EXPECT_EQ(IA().Slot(Zov::Area::Lab, 1).tokens, 0);
    EXPECT_EQ(IA().Slot(Zov::Area::Mine, 0).tokens, 2);
    A().RevertItems(record.Get());
    EXPECT_EQ(IA().blueBank, 2);
    EXPECT_EQ(IA().Slot(Zov::Area::Farm, 0).tokens, 1);
    EXPECT_EQ(IA().Slot(Zov::Area::Lab, 1).tokens, 1);
    EXPECT_EQ(IA().Slot(Zov::Area::Mine, 0).tokens, 3);
}

// The items between the switch and the switch back act on B although A applies the record. Taking
// it back must find B again for the same item, or the 3 points would stay with B.
TEST_F(PlayerApplyTest, SwitchItemsActOnTheNamedPlayer)
{
    TransactionRef record(new Transaction());
    record->AddSwitchPlayer(&B()).AddCulture(3).AddSwitchBack();
    A().ApplyItems(record.Get());
    EXPECT_EQ(IA().culture, 0);
    EXPECT_EQ(IB().culture, 3);
    A().RevertItems(record.Get());
    EXPECT_EQ(IB().culture, 0);
}

TEST_F(PlayerApplyTest, AbandonedWonderUnderOlderRulesGivesBackHalfItsTokens)
{
    const struct {
        int rules;
        int stages;
        // The 278 rows halve the stages and round up: 5 gives 3, 4 gives 2, 1 gives 1. Under 279
        // all 5 tokens come back. The odd counts matter, as rounding down would give 2 and 0.
        int bank;
    } rows[] = {{278, 5, 3}, {278, 4, 2}, {278, 1, 1}, {279, 5, 5}};
    for (const auto& row : rows) {
        MakePlayers();
        env.rulesVersion = row.rules;
        IA().unfinishedWonder = wonder;
        IA().wonderStagesBuilt = row.stages;
        IA().blueBank = 0;
        const std::string before = DumpAll();
        TransactionRef record(new Transaction());
        record->AddAbandonWonder();
        A().ApplyItems(record.Get());
        EXPECT_EQ(IA().blueBank, row.bank) << row.rules << "/" << row.stages;
        EXPECT_EQ(IA().unfinishedWonder, nullptr);
        // The revert rebuilds the wonder with all its stages and takes from
        // the bank only the tokens that went there
        A().RevertItems(record.Get());
        EXPECT_EQ(IA().unfinishedWonder, wonder);
        EXPECT_EQ(IA().wonderStagesBuilt, row.stages);
        // Taking back 5 tokens for 5 stages when just 3 had reached the bank would not end at the
        // 0 it started from.
        EXPECT_EQ(IA().blueBank, 0) << row.rules << "/" << row.stages;
        EXPECT_EQ(DumpAll(), before) << row.rules << "/" << row.stages;
    }
}

TEST_F(PlayerApplyTest, MilitaryHandItemsSkipAnIndexThatHoldsAnotherCard)
{
    // Each index is in range but names another card than the item's
    MilHand(IA(), event);
    MilHand(IA(), aggression);
    const std::string before = DumpAll();
    TransactionRef record(new Transaction());
    // The hand is event at 0 and aggression at 1, so a range check alone would let these items
    // through and remove the wrong card. Each has to compare the card at the index with the one it
    // names.
    record->AddPlayTacticCard(tactic, 0)
        .AddPlayMilitaryCard(war, 1)
        .AddDiscardMilitaryHandCard(tactic, 0, true)
        .AddMilitaryCardAside(war, 1)
        .AddRevealMilitaryCard(tactic, 1)
        .AddPlayColony(colony, 0);
    A().ApplyItems(record.Get());
    EXPECT_EQ(DumpAll(), before);
    EXPECT_EQ((int)tx.failed.size(), (int)record->items.size());
    // An item that failed going forward has nothing to undo; a revert that put its card back
    // anyway would add a card the hand never held.
    A().RevertItems(record.Get());
    EXPECT_EQ(DumpAll(), before);
}

// Applying through B gives the check its force: if an unnamed second player were read as seat 0,
// the target here would be A instead of null.
TEST_F(PlayerApplyTest, AQuestionOfThisPlayerAloneNamesNoSecondPlayer)
{
    // Applied by the player of seat 1: seat 0 has nothing to do with it
    TransactionRef record(new Transaction());
    record->AddQuestionNext(event, UnresolvedAction::Event);
    B().ApplyItems(record.Get());
    const UnresolvedAction* question = IB().FindQuestion(UnresolvedAction::Event, event);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->target, nullptr);
    EXPECT_TRUE(IA().questions.empty());
    EXPECT_TRUE(tx.failed.empty());
    B().RevertItems(record.Get());
    EXPECT_TRUE(IB().questions.empty());
}

// Rules 285 and 286 are held to the same result: the leader's place is empty after the item, with
// no successor, and the revert puts golstav back.
TEST_F(PlayerApplyTest, OlderGolstavReplacementIsTheLeaderRemoval)
{
    for (int rules : {285, 286}) {
        MakePlayers();
        env.rulesVersion = rules;
        IA().leader = golstav;
        TransactionRef record(new Transaction());
        record->AddReplaceGolstav();
        A().ApplyItems(record.Get());
        EXPECT_EQ(IA().leader, nullptr) << rules;
        A().RevertItems(record.Get());
        EXPECT_EQ(IA().leader, golstav) << rules;
    }
}

// Both players hold the same tactic, so B is the one who would be marked too if the improvement
// spread to holders of that card. Under rules 259 it stays with A, who applies the record.
TEST_F(PlayerApplyTest, TacticImprovedBelowVersion260OnlyMarksTheTarget)
{
    env.rulesVersion = 259;
    IA().tactic = tactic;
    IB().tactic = tactic;
    TransactionRef record(new Transaction());
    record->AddItem(CK::SetTacticImproved);
    A().ApplyItems(record.Get());
    EXPECT_TRUE(IA().tacticImproved);
    EXPECT_FALSE(IB().tacticImproved);
}

TEST_F(PlayerApplyTest, MissingQuestionsAreReportedNotCrashed)
{
    // A spoils question answered before the record is taken back
    TransactionRef record(new Transaction());
    record->AddAggressionLoot(aggression, 1, 3);
    A().ApplyItems(record.Get());
    A().DropUnresolvedAction(IA().FindQuestion(UnresolvedAction::AggressionLoot, aggression));
    // Taken after the question is dropped, because the revert is expected to change nothing from
    // this point, not to return to the state before the record.
    const std::string before = DumpAll();
    A().RevertItems(record.Get());
    EXPECT_EQ(DumpAll(), before);
    // Stops the test if the list is not exactly one long, so the next line never reads past its
    // end.
    ASSERT_EQ(tx.failed.size(), 1u);
    EXPECT_EQ(tx.failed[0], "Unresolved action for AggressionLoot does not exist!");
}

TEST_F(PlayerApplyTest, BadIndexesAreFailedChecksAndChangeNothing)
{
    // One card in each hand and one colony make index 0 the single valid place in each list, so an
    // index of 1 below is just past the end.
    Hand(IA(), farm[1]);
    MilHand(IA(), event);
    IA().colonies.push_back(colony);
    const std::string before = DumpAll();
    TransactionRef record(new Transaction());
    // A mix of ways to fail: indexes beyond the end, negative ones, a valid index holding another
    // card, and items that need a question or a war when none is open.
    record->AddTakeCardFromRow(farm[1], 13)
        .AddTakeCardFromRow(farm[1], -1)
        .AddPlayActionCard(action, 5)
        .AddPlayActionCard(action, 0)  // the entry holds another card
        .AddDiscardCivilHandCard(farm[1], -2)
        .AddPlayTacticCard(tactic, 1)
        .AddDiscardMilitaryHandCard(event, 7, true)
        .AddMilitaryCardAside(event, -1)
        .AddPlayColony(colony, 3)
        .AddLoseColony(1)
        .AddTakeColonyFrom(0, &B())
        .AddFarmTokens(4, 1)
        .AddLeaderFromHand(leader, 0)
        .AddPlayWonderFromHand(wonder)
        .AddItem(CK::ResolveQuestion)
        .AddItem(CK::ResolveWar)
        .AddItem(CK::AdvanceQuestionStep)
        .AddWarStrength(2);
    record->items.emplace_back(new Zov::ChangeItem(CK::TakeCardInPlayFrom, temple[1], 9));
    record->items.emplace_back(new Zov::ChangeItem(CK::TakeCivilHandCardFrom, 0, 7));
    record->items.emplace_back(new Zov::ChangeItem(CK::TakeCivilHandCardFrom, 4, 1));
    record->items.emplace_back(new Zov::ChangeItem(CK::AddAggressionLoot, aggression, 5, 1));
    // Numbers that name a player need the same range check as card indexes: 6 and 8 must be
    // reported, not looked up.
    record->items.emplace_back(new Zov::ChangeItem(CK::SetChosenOpponent, 6));
    record->items.emplace_back(new Zov::ChangeItem(CK::SwitchPlayer, 8));
    A().ApplyItems(record.Get());
    EXPECT_EQ(DumpAll(), before);
    // One message per item is expected, so an item skipped without a report leaves the total
    // short.
    EXPECT_EQ((int)tx.failed.size(), (int)record->items.size());
    A().RevertItems(record.Get());
    EXPECT_EQ(DumpAll(), before);
}

// The record holds nothing but the leader's removal; the culture comes from the leader's own
// leaving effect. The revert must therefore take back 4 points that no item in the record names.
TEST_F(PlayerApplyTest, DombrelLeavingCountsLabWorkersByAge)
{
    IA().leader = dombrel;
    Develop(IA(), lab[0], 3);
    Develop(IA(), lab[1], 2);
    Develop(IA(), lab[2], 1);
    TransactionRef record(new Transaction());
    record->AddRemoveLeader();
    A().ApplyItems(record.Get());
    EXPECT_EQ(IA().culture, 4);  // 2 x 1 + 1 x 2; age A counts 0
    // Three labs are counted but the effect is traced once and logged in one line.
    ASSERT_EQ(session.trace.size(), 1u);
    ASSERT_EQ(tx.log.GetLines().size(), 1u);
    EXPECT_EQ(tx.log.GetLines()[0].indent, 1);
    A().RevertItems(record.Get());
    EXPECT_EQ(IA().culture, 0);
    EXPECT_EQ(IA().leader, dombrel);
}

// What the forward application puts into the queues and counters
TEST_F(PlayerApplyTest, QuestionsAndCountersAreMadeFromTheItemsValues)
{
    IA().currentQuestion = 0;
    TransactionRef record(new Transaction());
    // A seat of -1 leaves the question without owner and target, while seat 1 makes the applying
    // player the owner and B the target. For the loot, 2 is the target's seat and 4 the amount.
    record->AddQuestion(event, UnresolvedAction::Event, -1)
        .AddQuestion(aggression, UnresolvedAction::Aggression, 1, true)
        .AddAggressionLoot(aggression, 2, 4)
        .AddBlueTokenShortage(event, 3, 5)
        .AddManhattanCount(2)
        .AddColonyCounts(60, 7);
    session.tracked = true;
    A().ApplyItems(record.Get());

    const UnresolvedAction* alone = IA().FindQuestion(UnresolvedAction::Event, event);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->owner, nullptr);
    EXPECT_EQ(alone->target, nullptr);
    const UnresolvedAction* both = IA().FindQuestion(UnresolvedAction::Aggression, aggression);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->owner, &A());
    EXPECT_EQ(both->target, &B());
    EXPECT_EQ(both->amount1, 0);
    // Kind 64 queues the same question on the other player too
    EXPECT_EQ(IB().FindQuestion(UnresolvedAction::Aggression, aggression), both);
    const UnresolvedAction* loot = IA().FindQuestion(UnresolvedAction::AggressionLoot, aggression);
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->owner, &A());
    EXPECT_EQ(loot->target, players[2].Get());
    EXPECT_EQ(loot->amount1, 4);
    const UnresolvedAction* shortage = IA().FindQuestion(UnresolvedAction::BlueTokenShortage, event);
    ASSERT_NE(shortage, nullptr);
    EXPECT_EQ(shortage->amount1, 3);
    EXPECT_EQ(shortage->amount2, 5);
    // Colony counts are reported capped at 50 each
    EXPECT_EQ(session.reported, (std::vector<std::pair<std::string, int>>{{"feat_manhattan_project", 2},
                                                                          {"feat_colonies", 57}}));

    A().RevertItems(record.Get());
    EXPECT_TRUE(IA().questions.empty());
    EXPECT_TRUE(IB().questions.empty());
    EXPECT_EQ(A().GetManhattanCount(), 0);
    EXPECT_EQ(A().GetColonyCountA(), 0);
    // Nothing is reported when the counts go back
    EXPECT_EQ(session.reported.size(), 2u);
}

}  // namespace
}  // namespace playertest
