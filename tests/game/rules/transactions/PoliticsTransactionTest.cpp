// Passing the political action, the ocean liner and the pact cancellation.
#include "tests/game/rules/transactions/TurnTestSupport.h"

namespace {

using txtest::FakePlayer;
using txtest::Items;
using txtest::Lines;
using txtest::Strings;

// The tests set the state of image, the acting player shown as Anna, and where a pact needs a
// partner, that of other. The transactions only record, so several can be built from one state.
class PoliticsTransactionTest : public turntest::TurnTest {};

TEST_F(PoliticsTransactionTest, PassWithoutExplainRecordsNothing)
{
    // A hand card that the trace would count shows that the empty record comes from the explain
    // flag and not from an empty hand.
    image.militaryHand.push_back({cards.Military("{id: EV, type: E}"), false});
    Zov::Transaction tx;
    image.PoliticsPassTransaction(tx, false);
    EXPECT_TRUE(tx.IsEmpty());
}

TEST_F(PoliticsTransactionTest, PassLineFollowsQuendrasAndTheStep)
{
    // The pass line depends on the leader, on whether the second political action is used and on
    // the step. The same leader gives the plain line once that action is used, and the double line
    // while it is still open at step 5.
    struct Case {
        const char* leader;
        bool secondUsed;
        int step;
        std::string line;
    };
    const Case cases[] = {
        {nullptr, false, 5, "log-politics-pass|Anna"},
        {"VAUDREL_QUENDRAS", true, 5, "log-politics-pass|Anna"},
        {"VAUDREL_QUENDRAS", false, 5, "log-politics-pass-double-quendras|Anna|VAUDREL_QUENDRAS"},
        {"VAUDREL_QUENDRAS_2", false, 6, "log-politics-pass-quendras|Anna"},
    };
    for (const Case& c : cases) {
        image.leader = c.leader ? cards.Leader(c.leader) : nullptr;
        image.secondPoliticalActionUsed = c.secondUsed;
        playerSession.phaseStep = c.step;
        Zov::Transaction tx;
        image.PoliticsPassTransaction(tx, true);
        std::string expected = c.line;
        // The leader card is made inside the loop, so the table cannot hold its coloured name. The
        // row with the double key gets it here.
        if (c.leader && expected.find("double") != std::string::npos) {
            expected = "log-politics-pass-double-quendras|Anna|" + Name(image.leader);
        }
        EXPECT_EQ(Lines(tx), Strings{expected}) << (c.leader ? c.leader : "-") << c.step;
    }
}

// Nine cards of eight kinds go in, and the five numbers 2, 1, 2, 1 and 3 add up to nine. So no
// card is left out, and some numbers join several kinds.
TEST_F(PoliticsTransactionTest, PassTraceCountsTheMilitaryHandByKind)
{
    for (const char* type : {"E", "N", "A", "W", "W", "P", "B", "T", "X"}) {
        image.militaryHand.push_back({cards.Military(std::string("{id: C, type: ") + type + "}"), false});
    }
    Zov::Transaction tx;
    image.PoliticsPassTransaction(tx, true);
    EXPECT_EQ(Items(tx), (Strings{"77 'P_PASS 2 1 2 1 3'"}));
}

TEST_F(PoliticsTransactionTest, LinerRaisesAWorkerAndIsCheckedOnTheYellowBank)
{
    Complete(image, "OCEAN_LINER_SERVICE", 3);
    // The bank's 14 tokens come back as the last number of the A_LINER trace.
    image.yellowBank = 14;
    Zov::Transaction tx;
    image.LinerTransaction(tx, true);
    EXPECT_TRUE(session.failed.empty());
    EXPECT_EQ(Items(tx), (Strings{"42 0 0", "10 1 0", "77 'A_LINER 3 14'"}));
    EXPECT_EQ(Lines(tx),
              (Strings{Markup(0, 0) + "log-a-liner|Anna|" + Name(image.completedWonders[0])}));

    // An empty yellow bank fails the check, but the two game items are still recorded. Explain is
    // off, so the trace is missing.
    image.yellowBank = 0;
    Zov::Transaction refused;
    image.LinerTransaction(refused, false);
    EXPECT_EQ(session.failed, (Strings{"LinerTransaction - performing action that should not be possible"}));
    EXPECT_EQ(Items(refused), (Strings{"42 0 0", "10 1 0"}));
}

// The same state is run on both sides of the version limit: 265 gives only the worker items, 266
// adds 26 and 27. The wonder's second id must work like the first one.
TEST_F(PoliticsTransactionTest, LinerGivesTheToseldaBonusFromRules266)
{
    Complete(image, "OCEAN_LINER_SERVICE_2", 3);
    SetLeader(image, "TOSELDA_GUNDRELL");
    image.yellowBank = 5;
    for (int rules : {265, 266}) {
        env.rulesVersion = rules;
        Zov::Transaction tx;
        image.LinerTransaction(tx, false);
        const Strings expected = rules == 265 ? Strings{"42 0 0", "10 1 0"}
                                              : Strings{"42 0 0", "10 1 0", "26 1 0", "27 1 0"};
        EXPECT_EQ(Items(tx), expected) << rules;
    }
}

TEST_F(PoliticsTransactionTest, CancellingANavalTradeAgreementMovesBothBlueBanks)
{
    const auto* naval = cards.Military("{id: NAVAL_TRADE_AGREEMENT, type: P}");
    image.blueBank = 5;
    other.blueBank = 5;
    // The last argument tells whose pact it is: player 0, the one who cancels. Both players' lists
    // get the same pact.
    Zov::PactRef pact(new Zov::Pact(naval, FakePlayer(1), FakePlayer(0), FakePlayer(0)));
    image.pacts.push_back(pact);
    other.pacts.push_back(pact);

    Zov::Transaction tx;
    image.PactCancellationTransaction(tx, false);
    // This player is side B: -2 here, +1 for the partner on side A.
    EXPECT_EQ(Items(tx), (Strings{"80 NAVAL_TRADE_AGREEMENT 1 0", "33 -2 0", "78 1 0", "33 1 0", "79 0 0"}));

    // With the partner out of the game, the partner's bank change goes, together with the items 78
    // and 79 around it. This player still loses the two tokens.
    turn.removed.insert(FakePlayer(1));
    Zov::Transaction alone;
    image.PactCancellationTransaction(alone, false);
    EXPECT_EQ(Items(alone), (Strings{"80 NAVAL_TRADE_AGREEMENT 1 0", "33 -2 0"}));
}

// The other player's pact lies first in the list, so picking simply the first one would fail the
// test.
TEST_F(PoliticsTransactionTest, CancellingOnlyTouchesTheOwnPact)
{
    const auto* alliance = cards.Military("{id: ALLIANCE, type: P}");
    const auto* theirs = cards.Military("{id: THEIRS, type: P}");
    image.pacts.push_back(Zov::PactRef(new Zov::Pact(theirs, FakePlayer(1), FakePlayer(0), FakePlayer(1))));
    image.pacts.push_back(Zov::PactRef(new Zov::Pact(alliance, FakePlayer(0), FakePlayer(1), FakePlayer(0))));
    Zov::Transaction tx;
    image.PactCancellationTransaction(tx, true);
    EXPECT_EQ(Items(tx), (Strings{"80 ALLIANCE 1 1"}));

    // Only the other player's pact is left, so nothing is recorded, even with explain on.
    image.pacts.pop_back();
    Zov::Transaction none;
    image.PactCancellationTransaction(none, true);
    EXPECT_TRUE(none.IsEmpty());
}

}  // namespace
