// The trace's line format and context numbers, written out by hand.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/session/trace/GameTrace.h"
#include "tests/game/YamlCards.h"

namespace {

using Zov::GameTrace;

std::string Text(const Vesk::RefPtr<Zov::TraceLine>& line) { return line->GetText().CStr(); }

class GameTraceTest : public ::testing::Test {
protected:
    gametest::YamlCards cards;
    Vesk::RefPtr<GameTrace> trace{new GameTrace()};
};

TEST_F(GameTraceTest, LineIsContextThenKeyThenArgumentsWithCardsAsStatIds)
{
    const Zov::CardDefinition* card = cards.Civil("{id: IRRIGATION, age: 1, type: farm, statId: 17}");
    const Zov::MilitaryCardDefinition* war = cards.Military("{id: RAID, age: 1, type: A, statId: 205}");
    // Three numbers go in but four come out: the last one is the actor, which falls back to the
    // third context number when no actor is set, so 1, 4, 2 is written as "1 4 2 2".
    trace->SetContext(1, 4, 2);
    EXPECT_EQ(Text(trace->MakeLine("A_TAKE", {card, 5, 6, 7})), "1 4 2 2 A_TAKE 17 5 6 7");
    EXPECT_EQ(Text(trace->MakeLine("P_AGGR", {war, -3, 0, 12, -1})), "1 4 2 2 P_AGGR 205 -3 0 12 -1");
    // No card is written as 0; a line without arguments ends with its key.
    EXPECT_EQ(Text(trace->MakeLine("DISC", {static_cast<const Zov::CardDefinition*>(nullptr)})), "1 4 2 2 DISC 0");
    EXPECT_EQ(Text(trace->MakeLine("P_PRADU")), "1 4 2 2 P_PRADU");
    // Made lines are not in the trace until appended.
    EXPECT_EQ(trace->GetLineCount(), 0);
}

TEST_F(GameTraceTest, ActorAppliesToTheNextLineOnly)
{
    trace->SetContext(2, 7, 1);
    trace->SetActorIndex(3);
    // The actor 3 fills only the fourth number of this line and is then used up, so the next line
    // shows the turn player 1 again. The third number stays 1 in both.
    trace->Add("COL_SBID", {0, 4});
    trace->Add("COL_SBID", {0, 5});
    // A turn player of -1 is written as it stands, and the actor follows it, giving "-1 -1".
    trace->SetContext(0, 0, -1);
    trace->Add("SHUFFLE", {1});
    EXPECT_EQ(trace->Dump(), "2 7 1 3 COL_SBID 0 4\n2 7 1 1 COL_SBID 0 5\n0 0 -1 -1 SHUFFLE 1\n");
}

TEST_F(GameTraceTest, DumpAndRemoveLast)
{
    EXPECT_EQ(trace->Dump(), "");
    trace->RemoveLast();  // nothing to take back
    trace->Add("DRAW_SHORT", {2});
    trace->Add("DRAW_SHORT", {3});
    trace->RemoveLast();
    EXPECT_EQ(trace->Dump(), "0 0 -1 -1 DRAW_SHORT 2\n");
    EXPECT_EQ(trace->GetVersion(), 300);
}

TEST_F(GameTraceTest, ScienceAndSlotValueLines)
{
    trace->SetContext(3, 9, 0);
    // The key passed in is a stem: "_SCI" is appended, so TASMO becomes TASMO_SCI.
    trace->AddScienceLine(nullptr, "TASMO", 4);  // no player: the turn player
    // Four empty slots write no line at all. Once one slot has a value, the empty ones are written
    // as -1, which keeps them apart from a real 0.
    const std::optional<int> none[4] = {};
    trace->AddSlotValuesLine("ET_CULT", none);
    const std::optional<int> some[4] = {5, std::nullopt, 0, 12};
    trace->AddSlotValuesLine("ET_CULT", some);
    EXPECT_EQ(trace->Dump(), "3 9 0 0 TASMO_SCI 4\n3 9 0 0 ET_CULT 5 -1 0 12\n");
}

}  // namespace
