// The leaders' own moves: DERVANT_HALSTREN's choice and YOSTRAM_VELMORA's build.
#include "tests/game/rules/transactions/TurnTestSupport.h"

namespace {

using txtest::FakePlayer;
using txtest::Items;
using txtest::Lines;
using txtest::Strings;

// Covers the moves of three leaders: a choice between rewards, a cheaper unit built together with
// a population increase, and a technology that brings culture for an extra resource. Each test
// builds a transaction and compares its change items, its log lines and the soft assertions that
// failed. A failed assertion does not stop these builders, so the tests of forbidden moves expect
// both the message and a filled record. The later fixtures set up stock, banks and hand so that
// the exact payments can be predicted.
class HalstrenTransactionTest : public turntest::TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        SetLeader(image, "DERVANT_HALSTREN");
    }
};

// The number in the "46" item is the option plus one. Option 2 does not exist: it fails the check
// and records that item all the same, but brings no reward, line or trace.
TEST_F(HalstrenTransactionTest, OptionsGiveTheirItemsLineAndTrace)
{
    struct Case {
        int option;
        Strings items;
        Strings lines;
        bool invalid;
    };
    const std::string leader = Name(image.leader);
    const Case cases[] = {
        {0, {"46 1 0", "18 3 0", "19 3 0", "77 'HALSU_RS'"}, {Markup(0, 0) + "log-a-halstren-0|Anna|" + leader}, false},
        {1, {"46 2 0", "27 3 0", "77 'HALSU_CULT'"}, {Markup(0, 0) + "log-a-halstren-1|Anna|" + leader}, false},
        {2, {"46 3 0"}, {}, true},
    };
    for (const Case& c : cases) {
        // The session outlives one pass, so an earlier message would leak into the comparison of
        // the next option.
        session.failed.clear();
        Zov::Transaction tx;
        image.HalstrenTransaction(tx, c.option, true);
        EXPECT_EQ(Items(tx), c.items) << c.option;
        EXPECT_EQ(Lines(tx), c.lines) << c.option;
        EXPECT_EQ(session.failed, c.invalid ? Strings{"HalstrenTransaction - invalid option"} : Strings{}) << c.option;
    }
}

TEST_F(HalstrenTransactionTest, ASecondChoiceIsReportedButStillRecorded)
{
    // Marks the choice as already made, which is what the check reports.
    image.halstrenOption = 1;
    Zov::Transaction tx;
    image.HalstrenTransaction(tx, 1, false);
    EXPECT_EQ(session.failed, (Strings{"HalstrenTransaction - performing action that should not be possible"}));
    EXPECT_EQ(Items(tx), (Strings{"46 2 0", "27 3 0"}));
    EXPECT_TRUE(tx.lines.empty());
}

class VelmoraTransactionTest : public turntest::TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        MakeGrid();
        SetLeader(image, "YOSTRAM_VELMORA");
        image.militaryActions = 2;
        // The leader's move needs yellow tokens in the table bank; with 0 it is unavailable.
        env.tableYellow[image.player] = 5;
        // The rates the legality test reads
        image.food = 3;
        image.resources = 2;
    }
};

// Population costs 3 food and the unit 2 resources, and each is lowered by one: "22 0 -2" takes 2
// food and "23 0 -1" takes 1 resource. The trace repeats the 2 and the 1.
TEST_F(VelmoraTransactionTest, PaysOneFoodAndOneResourceLessThanUsual)
{
    image.yellowBank = 14;  // population cost 3
    Develop(image, inf[0], 1);  // build cost 2
    Develop(image, farm[0], 0, 3);
    Develop(image, mine[0], 0, 2);
    ASSERT_EQ(image.GetPopulationCost(), 3);
    Zov::Transaction tx;
    image.VelmoraTransaction(tx, inf[0], true, false);

    // The streamed message is evaluated only when the check fails, so the first entry is never
    // read from an empty list.
    EXPECT_TRUE(session.failed.empty()) << session.failed.front();
    EXPECT_EQ(Items(tx), (Strings{"29 1 0", "22 0 -2", "10 1 0", "23 0 -1", "25 WARRIORS 1 -1", "77 'A_VELMU 0 2 1'"}));
    // The price is built by the formatter itself, so the test depends on the amounts 2 and 1 and
    // not on the wording.
    Vesk::String price;
    image.FormatFoodAndResourceCost(price, 2, 1, false);
    EXPECT_EQ(Lines(tx), (Strings{Markup(0, 1) + "log-a-velmora|Anna|" + Name(image.leader), "#bigindent",
                                  std::string("log-ad-velmora-unit|Anna|") + inf[0]->GetAccusativeName().CStr() + "|" +
                                      price.CStr(),
                                  "#bigunindent"}));
}

// The pool covers the whole resource cost of 1, so "18 -1 0" stands where the mine payment would
// be, and no mine is needed.
TEST_F(VelmoraTransactionTest, TheUnitPoolPaysFirstAndItsLinesFollowTheTrace)
{
    image.yellowBank = 14;
    image.extraUnitResources = 3;
    Develop(image, inf[0], 1);
    Develop(image, farm[0], 0, 3);
    Zov::Transaction tx;
    image.VelmoraTransaction(tx, inf[0], true, false);
    EXPECT_EQ(Items(tx), (Strings{"29 1 0", "22 0 -2", "10 1 0", "18 -1 0", "25 WARRIORS 1 -1", "77 'A_VELMU 0 2 1'"}));
    Zov::Transaction pool;
    // The pool in the image is still 3 here, as the move was only recorded, so these lines tell
    // the same remainder of 2.
    image.AddUnitPoolLines(pool, 1, 1);
    // Guards the iterator arithmetic below, which would step before the first line if the move had
    // fewer lines than the pool.
    ASSERT_GE(tx.lines.size(), pool.lines.size());
    const Strings lines = Lines(tx);
    EXPECT_EQ(Strings(lines.end() - pool.lines.size(), lines.end()), Lines(pool));
}

TEST_F(VelmoraTransactionTest, WithoutTheTableYellowBankTheSpecialIsUnavailable)
{
    image.yellowBank = 14;
    Develop(image, inf[0], 1);
    Develop(image, farm[0], 0, 3);
    Develop(image, mine[0], 0, 2);
    EXPECT_TRUE(image.CanUseVelmoraAnywhere(false));
    // Changes only the table bank; the stock and the unit would still allow the move.
    env.tableYellow[image.player] = 0;
    EXPECT_FALSE(image.CanUseVelmoraAnywhere(true));
    Zov::Transaction tx;
    image.VelmoraTransaction(tx, inf[0], false, false);
    EXPECT_EQ(session.failed, (Strings{"VelmoraTransaction - performing action that should not be possible"}));
    // The check only reports, so the full payment and build are recorded as for an allowed move.
    EXPECT_EQ(Items(tx), (Strings{"29 1 0", "22 0 -2", "10 1 0", "23 0 -1", "25 WARRIORS 1 -1"}));
}

// The usual price of 2 food and 1 resource becomes 1 food and 2 resources. The A_VELMU trace keeps
// the amounts before the exchange, and the exchange has its own trace in front of it.
TEST_F(VelmoraTransactionTest, TheTradeRouteExchangesOneFoodForOneResource)
{
    image.yellowBank = 14;
    Develop(image, inf[0], 1);
    Develop(image, farm[0], 0, 3);
    Develop(image, mine[0], 0, 3);
    const auto* routes = cards.Military("{id: TRADE_ROUTES_AGREEMENT, type: P}");
    // Player 0 is the second party, the side that may pay food with a resource.
    image.pacts.push_back(Zov::PactRef(new Zov::Pact(routes, FakePlayer(1), FakePlayer(0), FakePlayer(1))));
    image.tradeRouteAvailable = true;
    ASSERT_TRUE(image.CanPayFoodWithResource());
    Zov::Transaction tx;
    image.VelmoraTransaction(tx, inf[0], true, true);
    EXPECT_EQ(Items(tx), (Strings{"29 1 0", "40 0 0", "22 0 -1", "10 1 0", "23 0 -2", "25 WARRIORS 1 -1",
                                  "77 'PC_TR_F'", "77 'A_VELMU 0 2 1'"}));
}

// A farm is not a unit, yet the record still runs from its first item to the worker change on the
// given card. Only the first message is compared, so others may follow it.
TEST_F(VelmoraTransactionTest, AWrongCardIsReportedAndTheRecordStillFilled)
{
    Develop(image, farm[0], 2);
    Zov::Transaction tx;
    image.VelmoraTransaction(tx, farm[0], false, false);
    ASSERT_FALSE(session.failed.empty());
    EXPECT_EQ(session.failed.front(), "VelmoraTransaction - non unit or not developed tech");
    EXPECT_EQ(Items(tx).front(), "29 1 0");
    EXPECT_EQ(Items(tx).back(), "25 AGRICULTURE 1 -1");
}

}  // namespace

namespace {

// Prepares a technology in the hand, science to develop it, and a mine whose stock of 3 can pay
// the extra resource.
class WoltrimTransactionTest : public turntest::TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        MakeGrid();
        SetLeader(image, "PENDRIK_WOLTRIM");
        Develop(image, farm[0], 2);
        Develop(image, mine[0], 2, 3);
        image.science = 10;
        image.resources = 3;
        image.AddCardToHand(lab[1], false, -1);
    }
};

// The expected record is put together from parts built on the same unchanged board: the plain
// development, the culture item "27 4 0", the payment of 1 resource, and with explain the trace.
TEST_F(WoltrimTransactionTest, TheDevelopmentComesFirstThenCultureThenTheExtraResource)
{
    for (bool explain : {false, true}) {
        Zov::Transaction plain;
        image.TechPlayingTransaction(plain, lab[1], false, nullptr, -1, false, explain);
        Zov::Transaction payment;
        image.AddResourcePayment(payment, 1);

        Zov::Transaction tx;
        image.WoltrimTechPlayingTransaction(tx, lab[1], false, nullptr, -1, explain);
        Strings expected = Items(plain);
        expected.push_back("27 4 0");
        for (const std::string& item : Items(payment)) expected.push_back(item);
        if (explain) expected.push_back("77 'WOLTRIM_YES 0 3'");
        EXPECT_EQ(Items(tx), expected) << explain;

        Strings lines = Lines(plain);
        if (explain) {
            // Pushes a detail block with an empty middle line, which the next statement fills
            // through its position second from the end. The line tells 1 resource paid and 4
            // culture gained.
            for (const char* line : {"#bigindent", "", "#bigunindent"}) lines.push_back(line);
            lines[lines.size() - 2] = "log-use-leader-woltrim|Anna|1|4|" + Name(image.leader);
        }
        EXPECT_EQ(Lines(tx), lines) << explain;
    }
}

}  // namespace
