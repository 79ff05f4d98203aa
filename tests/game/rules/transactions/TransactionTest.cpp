// The change record: every builder's kind and values, trace-line ownership,
// the phase headers, and writing and erasing the record's lines in the log.
#include <functional>
#include <set>

#include "tests/game/rules/transactions/TransactionTestSupport.h"

namespace {

using namespace txtest;
using Zov::Transaction;

// Adds nothing to the base fixture except a suite name of its own. These tests look at the items
// and lines a record collects; the suite further down covers writing them to the log.
class ChangeRecordTest : public TransactionTest {};

// Runs each builder on a fresh record and compares the one item it appends. The text is the kind,
// then the card id or quoted string if there is one, then the values. The table pins the kind
// numbers, so renumbering a kind or swapping two arguments fails here.
TEST_F(ChangeRecordTest, EveryBuilderAppendsItsKindWithItsValues)
{
    const Zov::CardDefinition* c = cards.Tech("BRONZE", "mine", 0);
    const Zov::MilitaryCardDefinition* m = cards.Military("{id: RAID_1, age: 1, type: A}");
    // Players show up in the items as their index, 1 for this one; a null opponent is written as
    // -1 in item 55.
    const Player* p1 = FakePlayer(1);
    struct Case {
        // The lambdas capture the cards and the player by reference, which is fine as long as they
        // run inside this test.
        std::function<void(Transaction&)> build;
        std::string item;
    };
    // Some rows also pin values the caller doesn't pass: AddMoveWorkers with one argument stores
    // -1 as its second value, and AddQuestionNext does the same. The last flag of AddQuestion
    // changes the kind from 63 to 64, and both private log builders share kind 87, told apart by 0
    // or 1.
    const std::vector<Case> cases = {
        {[&](Transaction& t) { t.AddTakeCardFromRow(c, 7); }, "0 BRONZE 7 0"},
        {[&](Transaction& t) { t.AddPlayActionCard(c, 2); }, "1 BRONZE 2 0"},
        {[&](Transaction& t) { t.AddDrawMilitaryCards(3); }, "2 3 0"},
        {[&](Transaction& t) { t.AddLeaderFromHand(c, 1); }, "3 BRONZE 1 0"},
        {[&](Transaction& t) { t.AddRemoveLeader(); }, "4 0 0"},
        {[&](Transaction& t) { t.AddPlayCardFromHand(c); }, "5 BRONZE 0 0"},
        {[&](Transaction& t) { t.AddDiscardCardInPlay(c); }, "6 BRONZE 0 0"},
        {[&](Transaction& t) { t.AddTakeCardInPlayFrom(c, p1); }, "7 BRONZE 1 0"},
        {[&](Transaction& t) { t.AddPlayTacticCard(m, 4); }, "8 RAID_1 4 0"},
        {[&](Transaction& t) { t.AddPlayMilitaryCard(m, 5); }, "9 RAID_1 5 0"},
        {[&](Transaction& t) { t.AddRaisePopulation(1); }, "10 1 0"},
        {[&](Transaction& t) { t.AddTakeWonderFromRow(c, 12); }, "14 BRONZE 12 0"},
        {[&](Transaction& t) { t.AddBuildWonderStages(2); }, "15 2 0"},
        {[&](Transaction& t) { t.AddCompleteWonder(); }, "16 0 0"},
        {[&](Transaction& t) { t.AddAbandonWonder(); }, "17 0 0"},
        {[&](Transaction& t) { t.AddExtraUnitResources(-2); }, "18 -2 0"},
        {[&](Transaction& t) { t.AddExtraMilitaryScience(3); }, "19 3 0"},
        {[&](Transaction& t) { t.AddExtraUrbanResources(-1); }, "20 -1 0"},
        {[&](Transaction& t) { t.AddMilitaryBoost(2); }, "21 2 0"},
        {[&](Transaction& t) { t.AddFarmTokens(1, -2); }, "22 1 -2"},
        {[&](Transaction& t) { t.AddMineTokens(3, 1); }, "23 3 1"},
        {[&](Transaction& t) { t.AddLabTokens(2, -1); }, "24 2 -1"},
        {[&](Transaction& t) { t.AddMoveWorkers(c, 1); }, "25 BRONZE 1 -1"},
        {[&](Transaction& t) { t.AddScience(4); }, "26 4 0"},
        {[&](Transaction& t) { t.AddCulture(5); }, "27 5 0"},
        {[&](Transaction& t) { t.AddUseCivilActions(2); }, "28 2 0"},
        {[&](Transaction& t) { t.AddUseMilitaryActions(1); }, "29 1 0"},
        {[&](Transaction& t) { t.AddCivilActions(1); }, "30 1 0"},
        {[&](Transaction& t) { t.AddMilitaryActions(-1); }, "31 -1 0"},
        {[&](Transaction& t) { t.AddYellowBank(-3); }, "32 -3 0"},
        {[&](Transaction& t) { t.AddBlueBank(2); }, "33 2 0"},
        {[&](Transaction& t) { t.AddDiscardCivilHandCard(c, 3); }, "34 BRONZE 3 0"},
        {[&](Transaction& t) { t.AddDiscardMilitaryHandCard(m, 2, true); }, "35 RAID_1 2 1"},
        {[&](Transaction& t) { t.AddMilitaryCardAside(m, 0); }, "36 RAID_1 0 0"},
        {[&](Transaction& t) { t.AddRevealMilitaryCard(m, 1); }, "37 RAID_1 1 0"},
        {[&](Transaction& t) { t.AddMarkLeaderAge(c); }, "38 BRONZE 0 0"},
        {[&](Transaction& t) { t.AddPhaseHeader(10, false); }, "39 10 0"},
        {[&](Transaction& t) { t.AddItem(40); }, "40 0 0"},
        {[&](Transaction& t) { t.AddItem(42); }, "42 0 0"},
        {[&](Transaction& t) { t.AddMilitaryForCivilUsed(); }, "43 0 0"},
        {[&](Transaction& t) { t.AddSecondPoliticalActionUsed(); }, "44 0 0"},
        {[&](Transaction& t) { t.AddCrossUpgradeDone(); }, "45 0 0"},
        {[&](Transaction& t) { t.AddHalstrenOption(2); }, "46 2 0"},
        {[&](Transaction& t) { t.AddSulkiroBonusGranted(); }, "47 0 0"},
        {[&](Transaction& t) { t.AddSorivaneBonusGranted(); }, "48 0 0"},
        {[&](Transaction& t) { t.AddPretolinDiscountUsed(); }, "49 0 0"},
        {[&](Transaction& t) { t.AddMirvayneExpansionUsed(); }, "50 0 0"},
        {[&](Transaction& t) { t.AddItem(51); }, "51 0 0"},
        {[&](Transaction& t) { t.AddLeaderReplaced(); }, "52 0 0"},
        {[&](Transaction& t) { t.AddSetTactic(m, false, true); }, "53 RAID_1 0 1"},
        {[&](Transaction& t) { t.AddTovarikState(3); }, "54 3 0"},
        {[&](Transaction& t) { t.AddChosenOpponent(nullptr); }, "55 -1 0"},
        {[&](Transaction& t) { t.AddSpecialTechCount(); }, "56 0 0"},
        {[&](Transaction& t) { t.AddAdornedWonder(c); }, "57 BRONZE 0 0"},
        {[&](Transaction& t) { t.AddItem(58); }, "58 0 0"},
        {[&](Transaction& t) { t.AddPlayColony(m, 2); }, "59 RAID_1 2 0"},
        {[&](Transaction& t) { t.AddLoseColony(1); }, "60 1 0"},
        {[&](Transaction& t) { t.AddTakeColonyFrom(0, p1); }, "61 0 1"},
        {[&](Transaction& t) { t.AddRavageWonder(c); }, "62 BRONZE 0 0"},
        {[&](Transaction& t) { t.AddQuestion(m, 1, 2); }, "63 RAID_1 1 2"},
        {[&](Transaction& t) { t.AddQuestion(m, 6, -1, true); }, "64 RAID_1 6 -1"},
        {[&](Transaction& t) { t.AddQuestionNext(m, 4); }, "65 RAID_1 4 -1"},
        {[&](Transaction& t) { t.AddAggressionLoot(m, 1, 3); }, "66 RAID_1 1 3"},
        {[&](Transaction& t) { t.AddBlueTokenShortage(m, 2, 1); }, "67 RAID_1 2 1"},
        {[&](Transaction& t) { t.AddItem(68); }, "68 0 0"},
        {[&](Transaction& t) { t.AddItem(69); }, "69 0 0"},
        {[&](Transaction& t) { t.AddItem(70); }, "70 0 0"},
        {[&](Transaction& t) { t.AddWarStrength(4); }, "71 4 0"},
        {[&](Transaction& t) { t.AddMarkMilitaryCardSeen(m); }, "72 RAID_1 0 0"},
        {[&](Transaction& t) { t.AddAchievementCounter(Vesk::String("n_actions"), Vesk::String("x"), 2); },
         "73 'n_actions' 'x' 2"},
        {[&](Transaction& t) { t.AddPlayerFlag(Vesk::String("pretolinCult")); }, "74 'pretolinCult' 0"},
        {[&](Transaction& t) { t.AddManhattanCount(1); }, "75 1 0"},
        {[&](Transaction& t) { t.AddColonyCounts(1, 2); }, "76 1 2"},
        {[&](Transaction& t) { t.AddTrace("A_TAKE", {1, 2}); }, "77 'A_TAKE 1 2'"},
        {[&](Transaction& t) { t.AddSwitchPlayer(p1); }, "78 1 0"},
        {[&](Transaction& t) { t.AddSwitchBack(); }, "79 0 0"},
        {[&](Transaction& t) { t.AddCancelPact(m, p1, 1); }, "80 RAID_1 1 1"},
        {[&](Transaction& t) { t.AddReplaceGolstav(); }, "81 0 0"},
        {[&](Transaction& t) { t.AddDeclareOlympics(); }, "83 0 0"},
        {[&](Transaction& t) { t.AddItem(84); }, "84 0 0"},
        {[&](Transaction& t) { t.AddTakeCivilHandCardFrom(p1, 4); }, "85 4 1"},
        {[&](Transaction& t) { t.AddKidnappedCard(nullptr); }, "86 0 0"},
        {[&](Transaction& t) { t.AddPrivateLogLine(Vesk::String("secret")); }, "87 'secret' 0"},
        {[&](Transaction& t) { t.AddPrivateLogLineIndented(Vesk::String()); }, "87 '' 1"},
        {[&](Transaction& t) { t.AddPlayWonderFromHand(c); }, "88 BRONZE 0 0"},
        {[&](Transaction& t) { t.AddItem(89); }, "89 0 0"},
        {[&](Transaction& t) { t.AddItem(90); }, "90 0 0"},
    };
    // Collects the kinds really built, so the loop below can find one that has no row. A set is
    // enough, since 87 is built twice.
    std::set<int> kinds;
    for (const Case& k : cases) {
        Transaction t;
        k.build(t);
        // Stops the test on a wrong count, because items[0] is read next.
        ASSERT_EQ(t.items.size(), 1u) << k.item;
        EXPECT_EQ(ItemText(*t.items[0]), k.item);
        // None of these calls may add a log line. Even the private log builders store their text
        // as an item, and a phase header without its header flag stays silent.
        EXPECT_TRUE(t.lines.empty()) << k.item;
        kinds.insert(t.items[0]->kind);
    }
    // Every kind has a builder except the five that are never built.
    for (int kind = 0; kind <= Zov::ChangeKind::kLast; ++kind) {
        const bool unused = kind == 11 || kind == 12 || kind == 13 || kind == 41 || kind == 82;
        // Checks both directions: a kind up to kLast without a row fails, and so does an excluded
        // kind that turns up after all. A new kind therefore needs a row above or a place in the
        // exclusion.
        EXPECT_EQ(kinds.count(kind) == 0, unused) << kind;
    }
}

// Each builder returns the record, so calls can be chained and items keep the order of the calls.
// The saved fields must start out empty.
TEST_F(ChangeRecordTest, BuildersChainInOrderAndItemsStartWithZeroSavedValues)
{
    Transaction t;
    t.AddUseCivilActions(1).AddScience(2).AddCulture(3);
    EXPECT_EQ(Items(t), (Strings{"28 1 0", "26 2 0", "27 3 0"}));
    // The loop variable has to be a reference: copying it would raise the count to 2 and break the
    // check that the record is the sole holder.
    for (const Zov::ChangeItemRef& item : t.items) {
        EXPECT_EQ(item->GetRefCount(), 1);
        EXPECT_EQ(item->saved1 + item->saved2 + item->saved3, 0);
        EXPECT_EQ(item->savedCard, nullptr);
        EXPECT_EQ(item->savedMilitary, nullptr);
    }
    EXPECT_FALSE(t.notUndoable);
    EXPECT_FALSE(t.undoWithPrevious);
    // -1 means that no hand card has been played yet; 0 would be a valid place in the hand.
    EXPECT_EQ(t.playedHandIndex, -1);
}

// Follows the reference count of the trace line: 1 for the local pointer, 2 once an item holds it
// as well. Dropping the record doesn't release the line while someone still holds the item, and
// the count returns to 1 only when that last hold ends with the inner block.
TEST_F(ChangeRecordTest, TraceItemHoldsItsLineUntilTheItemGoes)
{
    Vesk::RefPtr<Zov::TraceLine> line(new Zov::TraceLine(Vesk::String("7 A_TAKE 3")));
    {
        Vesk::RefPtr<Transaction> t(new Transaction);
        t->AddTraceLine(line.Get());
        EXPECT_EQ(line->GetRefCount(), 2);
        Zov::ChangeItemRef held = t->items[0];  // an applier may hold the item a while
        t.Reset();
        EXPECT_EQ(line->GetRefCount(), 2);
    }
    EXPECT_EQ(line->GetRefCount(), 1);
}

// The item always carries the step and the header flag, while the lines depend on the step, the
// round and the events rule. Step 11 says "first turn" only in round 1, and it doesn't indent
// again afterwards. Step 9 without the events rule keeps only its indent marker. Step 10 has no
// lines, and neither does a call with the flag off.
TEST_F(ChangeRecordTest, PhaseHeadersPutTheStepItemFirstAndTheirLinesByStep)
{
    env.firstPlayer = FakePlayer(1);
    const Zov::CardDefinition* vaudrel = cards.Leader("VAUDREL_QUENDRAS");
    // The step 6 line names this leader, so the card must be among the civil cards of the
    // environment.
    env.civil.push_back(vaudrel);
    const std::string vaudrelName = vaudrel->GetColoredName().CStr();
    struct Case {
        int step;
        bool header;
        int round;
        bool events;
        Strings lines;
    } cases[] = {
        {5, true, 2, true, {"#unindent", "log-phase-politics|Boris", "#indent"}},
        {6, true, 2, true, {"#unindent", "log-phase-politics2|Boris|" + vaudrelName, "#indent"}},
        {9, true, 2, true, {"#unindent", "log-phase-events|Boris", "#indent"}},
        {9, true, 2, false, {"#indent"}},
        {11, true, 1, true, {"#unindent", "log-phase-first-turn|Boris"}},
        {11, true, 3, true, {"#unindent", "log-phase-actions|Boris"}},
        {10, true, 2, true, {}},
        {5, false, 2, true, {}},
        {11, false, 1, true, {}},
    };
    for (const Case& k : cases) {
        // Round and events rule have to be set before the builder runs, since the lines are chosen
        // while building and not when the log is written.
        session.round = k.round;
        session.eventsRule = k.events;
        Transaction t;
        t.AddPhaseHeader(k.step, k.header);
        EXPECT_EQ(Items(t), (Strings{"39 " + std::to_string(k.step) + " " + (k.header ? "1" : "0")})) << k.step;
        EXPECT_EQ(Lines(t), k.lines) << k.step << " " << k.round << " " << k.events;
    }
}

// With the English texts loaded, the key and its player become a sentence. The "#unindent" marker
// is not a text and has to come through unchanged.
TEST_F(ChangeRecordTest, PhaseHeaderInEnglish)
{
    LoadEnglish();
    env.firstPlayer = FakePlayer(0);
    session.round = 1;
    Transaction t;
    t.AddPhaseHeader(11, true);
    EXPECT_EQ(Lines(t), (Strings{"#unindent", "First turn of Anna"}));
}

class GameLogTest : public TransactionTest {};

// Traces the indent: "main" is written at 0, the big indent adds 3 for "detail", and the unindent
// takes it to 2. The indented line goes one deeper for itself, so "sub" is at 3, and the level
// returns to 2 afterwards.
TEST_F(GameLogTest, MarkersMoveTheIndentAndAreNeverShown)
{
    Transaction t;
    t.AddLine(Vesk::String("main")).BigIndent().AddLine(Vesk::String("detail")).Unindent();
    t.AddIndentedLine(Vesk::String("sub"));
    EXPECT_EQ(t.WriteLog(), 3);
    EXPECT_EQ(LogShown(), (Strings{"0:main", "3:detail", "3:sub"}));
    // "#bigindent" then "#unindent" leaves the log two levels deeper
    EXPECT_EQ(session.log.GetIndent(), 2);
}

// Erasing can't work by playing the markers backwards. The log starts at indent 1, and the two
// unindents give 0 and again 0, as the level never goes below zero. The big indent then makes it
// 3. Undoing the markers one by one would end at 3 - 3 + 2 = 2, while the level before the record
// was 1.
TEST_F(GameLogTest, EraseRestoresLinesAndIndentOfBeforeTheRecord)
{
    session.log.AddLine(Vesk::String("earlier"));
    session.log.IncreaseIndent();
    Transaction t;
    t.Unindent().Unindent().AddLine(Vesk::String("a")).BigIndent().AddLine(Vesk::String("b"));
    t.WriteLog();
    EXPECT_EQ(LogShown(), (Strings{"0:earlier", "0:a", "3:b"}));
    t.EraseLog();
    EXPECT_EQ(LogShown(), (Strings{"0:earlier"}));
    EXPECT_EQ(session.log.GetIndent(), 1);
    // A redo writes the same lines again
    EXPECT_EQ(t.WriteLogAgain(), 3);
    // This result also depends on the restored indent: starting from a leftover 3, the two
    // unindents would put "a" at 1. The 3 returned above matches the lines now in the log,
    // "earlier" included, as the record itself adds only two.
    EXPECT_EQ(LogShown(), (Strings{"0:earlier", "0:a", "3:b"}));
}

// An empty record can be written and erased without changing the log. The second half uses a log
// of its own to check the limits: neither a decrease nor a negative value takes the indent below
// 0.
TEST_F(GameLogTest, EmptyRecordWritesNothingAndLogLimitsHold)
{
    Transaction t;
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.WriteLog(), 0);
    t.EraseLog();
    EXPECT_EQ(session.log.GetLineCount(), 0);

    Zov::GameLog log;
    log.DecreaseIndent();
    EXPECT_EQ(log.GetIndent(), 0);
    log.SetIndent(-4);
    EXPECT_EQ(log.GetIndent(), 0);
    int notified = 0;
    // The listener counts real changes: adding a line and a cut that removes something each call
    // it once. The argument of CutBack is the number of lines to keep, so 5 on a log of one line
    // must leave the count alone.
    log.SetChangeListener([&] { ++notified; });
    log.AddLine(Vesk::String("x"));
    log.CutBack(5);  // not longer: nothing happens
    EXPECT_EQ(log.GetLineCount(), 1);
    EXPECT_EQ(notified, 1);
    log.CutBack(0);
    EXPECT_EQ(log.GetLineCount(), 0);
    EXPECT_EQ(notified, 2);
}

// Without a log, WriteLog returns -1, which differs from the 0 an empty record gives. EraseLog
// must also cope with a record that was never written.
TEST_F(GameLogTest, WithoutALogNothingIsWritten)
{
    Zov::TransactionEnvironment plain;
    // The environment is shared through a plain pointer. The previous one is kept and set again
    // before the test ends, because the local one is about to go.
    Zov::TransactionEnvironment* previous = Zov::SetTransactionEnvironment(&plain);
    Transaction t;
    t.AddLine(Vesk::String("x"));
    EXPECT_EQ(t.WriteLog(), -1);
    t.EraseLog();
    Zov::SetTransactionEnvironment(previous);
    // The fixture's log must stay empty, which shows that the line didn't reach it by way of the
    // replaced environment.
    EXPECT_EQ(session.log.GetLineCount(), 0);
}

}  // namespace
