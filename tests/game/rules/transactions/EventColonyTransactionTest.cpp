// Playing an event card, and the colonies taken at once with their gains.
#include "tests/game/rules/transactions/TurnTestSupport.h"

namespace {

using txtest::FakePlayer;
using txtest::Items;
using txtest::Lines;
using txtest::Strings;

// Builds transactions for playing an event card and for taking a colony at once, and compares
// their change items and log lines as text. The builders only record: the image keeps its hand and
// banks, so a test can build several transactions from one board. The explain flag adds log lines
// and trace items to the game items, and the session fakes collect what is reported while a
// transaction is being built. The event fixture supplies an age 2 event, and the colony fixture a
// board with farms, a mine and filled banks.
class EventTransactionTest : public turntest::TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        event = cards.Military("{id: EPIDEMIC, statId: 70, age: 2, type: E}");
        env.firstPlayer = FakePlayer(0);
    }
    const Zov::MilitaryCardDefinition* event = nullptr;
};

// The extra draw of the leader is a game change, so its item "2 2 0" stays without explain, while
// log lines and session traces disappear. The hand index 2 shows up in the first item.
TEST_F(EventTransactionTest, WithoutExplainOnlyTheShownCardTheDrawAndTheStepAreRecorded)
{
    SetLeader(image, "OSMINDRA");
    env.images[FakePlayer(0)] = &image;
    MilitaryAt(image, event, 2);
    Zov::Transaction tx;
    image.EventPlayingTransaction(tx, event, 2, false);
    EXPECT_EQ(Items(tx), (Strings{"37 EPIDEMIC 2 0", "2 2 0", "39 8 0"}));
    EXPECT_TRUE(tx.lines.empty());
    EXPECT_TRUE(tx.notUndoable);
    EXPECT_TRUE(playerSession.traces.empty());
}

TEST_F(EventTransactionTest, TheLogNamesTheEventOnlyWhereTheReaderMayKnowIt)
{
    // In a normal game the event is named if the local player is the one who played it, or if the
    // local player has BELVAMOR. In pass-and-play neither condition reveals the name.
    struct Case {
        bool passAndPlay;
        bool localIsActor;
        bool localHasBelvamor;
        bool named;
    };
    const Case cases[] = {
        {false, true, false, true},
        {false, false, false, false},
        {false, false, true, true},
        {true, true, false, false},
        {true, false, true, false},
    };
    MilitaryAt(image, event, 0);
    for (const Case& c : cases) {
        turn.passAndPlay = c.passAndPlay;
        playerSession.local = c.localIsActor ? FakePlayer(0) : FakePlayer(1);
        // Player 1 is the reader who is not the actor, so BELVAMOR goes to the other image; the
        // null clears the leader of the previous case.
        other.leader = c.localHasBelvamor ? cards.Leader("BELVAMOR", 1, "1") : nullptr;
        Zov::Transaction tx;
        image.EventPlayingTransaction(tx, event, 0, true);
        const std::string expected = c.named ? "log-event-played-open|Anna|2|II|" + Name(event)
                                             : std::string("log-event-played|Anna|2|II");
        EXPECT_EQ(Lines(tx).front(), expected) << c.passAndPlay << c.localIsActor << c.localHasBelvamor;
    }
}

// An age 2 event gives 2 culture, the multiplier makes it 4, and the leader adds 1 afterwards, so
// the line and the P_EVENT trace tell 5. Adding the leader's point before multiplying would give
// 6.
TEST_F(EventTransactionTest, MultiplierAndBelvamorRaiseTheToldCulture)
{
    env.options["eventRewardMultiplier"] = 2;
    SetLeader(image, "BELVAMOR", "1");
    playerSession.local = FakePlayer(0);
    playerSession.trackedLive.insert(FakePlayer(0));
    MilitaryAt(image, event, 1);
    Zov::Transaction tx;
    image.EventPlayingTransaction(tx, event, 1, true);
    const std::string leader = Name(image.leader);
    EXPECT_EQ(Lines(tx), (Strings{"log-event-played-open-belvamor|Anna|5|II|" + Name(event) + "|" + leader}));
    // The text for readers who may not know the card is recorded as an item of its own, because
    // the line in the transaction names the event.
    EXPECT_EQ(Items(tx), (Strings{"37 EPIDEMIC 1 0", "87 'log-event-played-dravok|Anna|II' 0", "77 'P_EVENT 70 5'",
                                  "77 'BELVI_CULT 1'", "39 8 1"}));
    EXPECT_EQ(playerSession.achievements, (Strings{"n_events 1"}));
}

TEST_F(EventTransactionTest, OsmindraDrawsTwoAndTracesAtOnce)
{
    SetLeader(image, "OSMINDRA");
    env.images[FakePlayer(0)] = &image;
    MilitaryAt(image, event, 0);
    Zov::Transaction tx;
    image.EventPlayingTransaction(tx, event, 0, true);
    // This trace reaches the session while the transaction is being built, so it is looked up
    // there and not among the items.
    EXPECT_EQ(playerSession.traces, (Strings{"OSMU_MC 70 2"}));
    const std::string leader = Name(image.leader);
    EXPECT_EQ(Lines(tx), (Strings{"log-event-played|Anna|2|II", "#indent", "log-event-played-osmindra|Anna|age0|" + leader,
                                  "#unindent"}));
    // The draw follows directly after the shown card and comes before the message that tells about
    // it.
    EXPECT_EQ(Items(tx)[1], "2 2 0");
    EXPECT_EQ(Items(tx)[2], "87 'log-draw-n-cards-dravok|Anna|2|age0|" + leader + "' 0");
}

// The leader's line has two keys: one for an event and one, ending in "other", for a card of
// another type such as the bonus card. The culture told is the age of the card, 3 and then 1.
TEST_F(EventTransactionTest, QuelmaroAndColdWar)
{
    SetLeader(image, "QUELMARO");
    const auto* coldWar = cards.Military("{id: COLD_WAR, statId: 80, age: 3, type: E}");
    const auto* bonus = cards.Military("{id: BONUS, statId: 81, age: 1, type: B}");
    playerSession.local = FakePlayer(0);
    MilitaryAt(image, coldWar, 0);
    Zov::Transaction tx;
    image.EventPlayingTransaction(tx, coldWar, 0, true);
    EXPECT_EQ(Lines(tx).front(), "log-event-played-open-quelmaro|Anna|3|III|" + Name(coldWar) + "|" + Name(image.leader));
    // The cold war flag is the last item, after the ones that any event records.
    EXPECT_EQ(Items(tx).back(), "74 'coldWar' 0");
    EXPECT_NE(std::find(Items(tx).begin(), Items(tx).end(), "77 'QUELT_SCI 1 80 1'"), Items(tx).end());

    MilitaryAt(image, bonus, 0);
    Zov::Transaction other;
    image.EventPlayingTransaction(other, bonus, 0, true);
    EXPECT_EQ(Lines(other).front(),
              "log-event-played-open-quelmaro-other|Anna|1|I|" + Name(bonus) + "|" + Name(image.leader));
    EXPECT_NE(std::find(Items(other).begin(), Items(other).end(), "77 'QUELT_SCI 1 81 0'"), Items(other).end());
}

class ColonyTransactionTest : public turntest::TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        MakeGrid();
        Develop(image, farm[0], 0, 0);
        Develop(image, farm[1], 0, 0);
        Develop(image, mine[0], 0, 0);
        image.blueBank = 10;
        image.yellowBank = 10;
        // The order of these two entries matters: the leader is fetched later as the second entry
        // from the end.
        env.civil.push_back(cards.Leader("ZORVENIK_PELDRAMO"));
        env.civil.push_back(cards.Wonder("SUEZ", 2, "1"));
    }
};

// The fourth argument chooses the source of the colony. With true the leader is spent, so its
// removal "4 0 0" must come before the card leaves the hand, and the gain is traced as P_PELDO.
// With false no leader item precedes the card, and the line is the SUEZ one.
TEST_F(ColonyTransactionTest, PeldramoLeavesBeforeTheColonyAndTracesUnderItsKey)
{
    // Counts from the end, since the database may hold other cards before the two that the fixture
    // appended.
    image.leader = env.civil[env.civil.size() - 2];
    const auto* land = cards.Military("{id: FERTILE_LAND, statId: 90, age: 1, type: N, effect: {IF: 2, D: 1}}");
    image.militaryHand.push_back({land, false});
    Zov::Transaction tx;
    image.InstantColonyTransaction(tx, land, 0, true, true);
    const Strings items = Items(tx);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0], "4 0 0");
    EXPECT_EQ(items[1], "59 FERTILE_LAND 0 0");
    EXPECT_EQ(items[2], "33 1 0");
    EXPECT_NE(std::find(items.begin(), items.end(), "77 'P_PELDO 90 2 2'"), items.end());
    // A find from the back limited to position 0 is a prefix test; the rest of the line is left
    // open.
    EXPECT_EQ(Lines(tx).front().rfind("log-peldramo-voyage|Anna|", 0), 0u);
    EXPECT_EQ(Lines(tx).back(), "#unindent");

    // The card still sits at index 0, because building the first transaction did not take it out
    // of the hand.
    Zov::Transaction suez;
    image.InstantColonyTransaction(suez, land, 0, false, true);
    EXPECT_EQ(Items(suez)[0], "59 FERTILE_LAND 0 0");
    EXPECT_NE(std::find(Items(suez).begin(), Items(suez).end(), "77 'SUEZ_GAIN 90 2 2'"), Items(suez).end());
    EXPECT_EQ(Lines(suez).front(), "log-suez-answer|Anna|" + Name(land));
}

// The counter item must ask the session with the forced flag, while first_colony is reported
// through the other session at once. A session that answers yes only when forced tells the two
// ways of asking apart.
TEST_F(ColonyTransactionTest, ANewColonyCountsForTheTrackedPlayerEvenWhenTheGameDoesNot)
{
    // A session that tracks the player only when the game's own test is skipped
    struct ForcedOnlySession : txtest::FakeSession {
        // Answers no to every unforced question, even for a player in the tracked set.
        bool IsTrackedPlayer(const Zov::Player* player, bool forced) const override
        {
            return forced && FakeSession::IsTrackedPlayer(player, forced);
        }
    } forcedOnly;
    forcedOnly.tracked.insert(FakePlayer(0));
    playerSession.trackedLive.insert(FakePlayer(0));
    const auto* land = cards.Military("{id: FERTILE_LAND, statId: 90, age: 1, type: N, effect: {IF: 2}}");
    image.militaryHand.push_back({land, false});

    // The environment is global and the replacement is a local object, so the previous one has to
    // be put back before the test ends. Only non-fatal checks stand in this test, so nothing
    // returns early in between.
    Zov::TransactionEnvironment* previous = Zov::SetTransactionEnvironment(&forcedOnly);
    Zov::Transaction quiet;
    image.InstantColonyTransaction(quiet, land, 0, false, false);
    Zov::Transaction tx;
    image.InstantColonyTransaction(tx, land, 0, false, true);
    Zov::SetTransactionEnvironment(previous);

    const Strings items = Items(tx);
    // The counter closes the record and appears once; the transaction built without explain has
    // none.
    EXPECT_EQ(items.back(), "73 'n_colonies' '' 1");
    EXPECT_EQ(std::count(items.begin(), items.end(), "73 'n_colonies' '' 1"), 1);
    EXPECT_EQ(playerSession.achievements, (Strings{"first_colony 1"}));
    const Strings quietItems = Items(quiet);
    EXPECT_EQ(std::count(quietItems.begin(), quietItems.end(), "73 'n_colonies' '' 1"), 0);
}

// The bank holds 10 blue tokens and the territory takes 12, so none is left to place the 2 food
// on. The trace tells both numbers, 2 offered and 0 gained, and no food item is recorded.
TEST_F(ColonyTransactionTest, FoodShortageIsToldAndTheBanksAreRestored)
{
    // A territory that takes 12 blue tokens leaves the bank empty: no food can be placed.
    const auto* land = cards.Military("{id: POOR_LAND, statId: 91, age: 1, type: N, effect: {IF: 2, D: -12}}");
    Zov::Transaction tx;
    image.AddColonyGains(tx, land, 0, true);
    EXPECT_EQ(Lines(tx), (Strings{"log-colony-food|Anna|2", "#indent", "log-shortage-food-gain|Anna|0", "#unindent"}));
    EXPECT_EQ(Items(tx), (Strings{"77 'COL_GAIN 91 2 0'"}));
    EXPECT_EQ(session.traceActors, (Strings{"COL_GAIN 0"}));
    // The token loss is taken into account while the gains are worked out, yet the image must show
    // its old banks afterwards.
    EXPECT_EQ(image.blueBank, 10);
    EXPECT_EQ(image.yellowBank, 10);
}

// The effects give their items in a fixed order: IS 1, IC 2, IR 1 and IW 1. From rules version 266
// on the leader adds one more "26" and one more "27" item at the end; version 265 must record
// neither.
TEST_F(ColonyTransactionTest, GainsInOrderWithCountersAndToseldaFromRules266)
{
    SetLeader(image, "TOSELDA_GUNDRELL");
    const auto* land =
        cards.Military("{id: RICH_LAND, statId: 92, age: 1, type: N, effect: {IS: 1, IC: 2, IR: 1, IW: 1}}");
    for (int rules : {265, 266}) {
        env.rulesVersion = rules;
        Zov::Transaction tx;
        image.AddColonyGains(tx, land, 0, false);
        Strings expected{"26 1 0", "27 2 0", "23 0 1", "10 1 0"};
        if (rules == 266) {
            expected.push_back("26 1 0");
            expected.push_back("27 1 0");
        }
        EXPECT_EQ(Items(tx), expected) << rules;
    }
    // Runs under version 266, which the loop left set. The "76" items come only with explain,
    // since the exact lists above do not contain them.
    Zov::Transaction logged;
    image.AddColonyGains(logged, land, 0, true);
    const Strings items = Items(logged);
    EXPECT_NE(std::find(items.begin(), items.end(), "76 0 2"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "76 1 0"), items.end());
}

// The card offers 3 draws and 2 cards are left: the trace tells 3 and 2, while the draw item still
// asks for 3.
TEST_F(ColonyTransactionTest, MilitaryCardsAreDrawnOnlyUpToTheLastAge)
{
    const auto* land = cards.Military("{id: SPY_LAND, statId: 93, age: 1, type: N, effect: {IMC: 3}}");
    turn.cardsLeft = 2;
    Zov::Transaction tx;
    image.AddColonyGains(tx, land, 0, true);
    EXPECT_TRUE(tx.notUndoable);
    EXPECT_EQ(Items(tx), (Strings{"87 'log-draw-n-cards-dravok|Anna|3|age0|" + Name(land) + "' 0",
                                  "77 'COL_GAIN 93 3 2'", "2 3 0"}));

    env.rulesVersion = env.rulesVersion;
    // With the last age below the card's age there is no draw at all, so the transaction stays
    // undoable and a line says that there are no cards.
    turn.lastAge = -1;
    Zov::Transaction none;
    image.AddColonyGains(none, land, 0, true);
    EXPECT_FALSE(none.notUndoable);
    EXPECT_EQ(Items(none), (Strings{"77 'COL_GAIN 93 0 0'"}));
    EXPECT_EQ(Lines(none), (Strings{"log-colony-cards-none|Anna|age0"}));
}

// The card lists no effect of its own, so the only item is the request for the player's choice.
TEST_F(ColonyTransactionTest, AutonomousTerritoryAsksForTheGain)
{
    const auto* land = cards.Military("{id: AUTONOMOUS_TERRITORY_2, statId: 94, age: 2, type: N}");
    Zov::Transaction tx;
    image.AddColonyGains(tx, land, 0, false);
    EXPECT_EQ(Items(tx), (Strings{"63 AUTONOMOUS_TERRITORY_2 15 -1"}));
}

// A null card is refused and a bonus card accepted with or without the leader. An event needs
// TORBIS_FELNOR and a copy in the hand that was not taken this turn.
TEST_F(ColonyTransactionTest, BonusCardsAlwaysSelectableTorbisTwoOthers)
{
    const auto* bonus = cards.Military("{id: B1, type: B}");
    const auto* event = cards.Military("{id: E1, type: E}");
    EXPECT_FALSE(image.CanSelectForColonisation(nullptr));
    EXPECT_TRUE(image.CanSelectForColonisation(bonus));
    EXPECT_FALSE(image.CanSelectForColonisation(event));
    SetLeader(image, "TORBIS_FELNOR");
    image.militaryHand = {{event, true}, {bonus, true}, {event, false}};
    EXPECT_TRUE(image.CanSelectForColonisation(event));
    // The third entry was the only event still usable, so marking it as taken turns the answer to
    // false, while the bonus card is unaffected.
    image.militaryHand[2].takenThisTurn = true;
    EXPECT_FALSE(image.CanSelectForColonisation(event));
    EXPECT_TRUE(image.CanSelectForColonisation(bonus));
}

}  // namespace
