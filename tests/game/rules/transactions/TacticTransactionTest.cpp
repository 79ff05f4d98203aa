// Playing and copying tactics.
#include "tests/game/rules/transactions/TurnTestSupport.h"

namespace {

using txtest::Items;
using txtest::Lines;
using txtest::Strings;

// The tests play or copy legion, while phalanx serves as the tactic already in use. Their statIds,
// 31 and 32, are the numbers to look for in the traces, in that order.
class TacticTransactionTest : public turntest::TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        legion = cards.Military("{id: LEGION, statId: 31, age: 0, type: T, tacticReq: [2], effect: {generic_effects: [2]}}");
        phalanx = cards.Military("{id: PHALANX, statId: 32, age: 0, type: T, tacticReq: [3], effect: {generic_effects: [3]}}");
    }
    const Zov::MilitaryCardDefinition* legion = nullptr;
    const Zov::MilitaryCardDefinition* phalanx = nullptr;
};

// An improved tactic is traced with a negative statId. The third argument makes legion -31, and
// tacticImproved makes phalanx -32. Legion's flag also shows as the last number of item 53.
TEST_F(TacticTransactionTest, CopyingAnImprovedTacticOverAnImprovedOneNegatesBothTraceNumbers)
{
    image.tactic = phalanx;
    image.tacticImproved = true;
    Zov::Transaction tx;
    image.TacticCopyingTransaction(tx, legion, true, true);

    EXPECT_EQ(Items(tx), (Strings{"29 2 0", "53 LEGION 0 1", "77 'A_TACC -31 -32'"}));
    EXPECT_EQ(Lines(tx), (Strings{Markup(0, 2) + "log-a-copy-tactic-replace|Anna|" + Name(legion) + "|" + Name(phalanx)}));
}

// With no tactic to replace, the second trace number is 0 and the line names only the new tactic.
TEST_F(TacticTransactionTest, CopyingWithoutACurrentTacticUsesThePlainLineAndZero)
{
    Zov::Transaction tx;
    image.TacticCopyingTransaction(tx, legion, false, true);
    EXPECT_EQ(Items(tx), (Strings{"29 2 0", "53 LEGION 0 0", "77 'A_TACC 31 0'"}));
    EXPECT_EQ(Lines(tx), (Strings{Markup(0, 2) + "log-a-copy-tactic|Anna|" + Name(legion)}));
}

// Copying costs two military actions and takes nothing from the hand; playing costs one and
// removes the card. In item 53 the first number is 0 for the copy and 1 for the play.
TEST_F(TacticTransactionTest, WithoutExplainOnlyTheChangesAreRecorded)
{
    image.tactic = phalanx;
    Zov::Transaction copy;
    image.TacticCopyingTransaction(copy, legion, false, false);
    EXPECT_EQ(Items(copy), (Strings{"29 2 0", "53 LEGION 0 0"}));
    EXPECT_TRUE(copy.lines.empty());

    MilitaryAt(image, legion, 3);
    Zov::Transaction play;
    image.TacticPlayingTransaction(play, legion, 3, false);
    EXPECT_EQ(Items(play), (Strings{"29 1 0", "72 LEGION 0 0", "8 LEGION 3 0", "53 LEGION 1 0"}));
    EXPECT_TRUE(play.lines.empty());
    // The hand index is kept in the transaction itself, even without explain.
    EXPECT_EQ(play.playedHandIndex, 3);
}

TEST_F(TacticTransactionTest, PlayingWritesLogPrivateLineAndTraceBeforeTheMoves)
{
    image.tactic = phalanx;
    MilitaryAt(image, legion, 0);
    Zov::Transaction tx;
    image.TacticPlayingTransaction(tx, legion, 0, true);
    // Built without the cost markup, because item 87 holds the bare text. It also leaves out the
    // replaced tactic, which only the log line names.
    const std::string plain = "log-a-play-tactic|Anna|" + Name(legion);
    EXPECT_EQ(Items(tx), (Strings{"29 1 0", "87 '" + plain + "' 0", "77 'A_TACP 31 32'", "72 LEGION 0 0",
                                  "8 LEGION 0 0", "53 LEGION 1 0"}));
    EXPECT_EQ(Lines(tx),
              (Strings{Markup(0, 1) + "log-a-play-tactic-replace|Anna|" + Name(legion) + "|" + Name(phalanx)}));
}

// Up to rules 285 the log names the replaced phalanx. From 286 the leader brings back the plain
// line, with or without a current tactic, and adds an indented note that the tactic stays private.
TEST_F(TacticTransactionTest, HeskuVorluKeepsThePlayedTacticPrivateFromRules286)
{
    struct Case {
        int rules;
        bool current;
        Strings lines;
    };
    SetLeader(image, "HESKU_VORLU");
    const std::string leader = Name(image.leader);
    const std::string plain = Markup(0, 1) + "log-a-play-tactic|Anna|" + Name(legion);
    const std::string replace = Markup(0, 1) + "log-a-play-tactic-replace|Anna|" + Name(legion) + "|" + Name(phalanx);
    const std::string priv = "log-tactic-remain-private|Anna|" + leader;
    const Case cases[] = {
        {285, false, {plain}},
        {285, true, {replace}},
        {286, false, {plain, "#bigindent", priv, "#bigunindent"}},
        {286, true, {plain, "#bigindent", priv, "#bigunindent"}},
    };
    for (const Case& c : cases) {
        env.rulesVersion = c.rules;
        // Set on each pass, null included, or the phalanx of the row before would stay in place.
        image.tactic = c.current ? phalanx : nullptr;
        MilitaryAt(image, legion, 1);
        Zov::Transaction tx;
        image.TacticPlayingTransaction(tx, legion, 1, true);
        EXPECT_EQ(Lines(tx), c.lines) << c.rules << " " << c.current;
        // The move to the new tactic stays the last item; the leader changes only the log.
        EXPECT_EQ(Items(tx).back(), "53 LEGION 1 0");
    }
}

}  // namespace
