// Taking a card from the card row: the record's items in order with the log
// flag on and off, the leaders' and wonders' extras, the soft assertions and
// the log lines in English.
#include <functional>

#include "game/rules/cards/CardIds.h"
#include "tests/game/rules/transactions/TransactionTestSupport.h"

namespace {

using namespace txtest;
using Zov::Transaction;

// Uses the game's own formatter, so the tests check which cost is shown and not how the markup
// looks. The text is copied out before the local string is destroyed.
std::string Cost(int civil, int military)
{
    Vesk::String out;
    return PlayerImage::FormatActionCost(out, civil, military).CStr();
}

// Prepare gives a test a clean player and row, InRow lays out the card to take, and Main and
// Detailed build the expected log lines. The cards are made once in SetUp and survive each
// Prepare.
class TakeCardTest : public TransactionTest {
protected:
    void SetUp() override
    {
        TransactionTest::SetUp();
        MakeGrid();
        // The statIds 21 and 31 are the first number in the A_TAKE traces of these two cards.
        tech = cards.Civil("{id: IRON, statId: 21, age: 1, type: mine, effect: {R: 2}}");
        wonder = cards.Civil("{id: PYRAMIDS, statId: 31, age: 0, type: W, wonder_cost: [3]}");
        Prepare();
    }
    // Undoes what a row of the table may change: leader, hand, wonders, actions, card row,
    // failures, options and rules version. It leaves session.log alone. Four civil actions are
    // enough for the dearest take in the table, which costs three.
    void Prepare()
    {
        image = PlayerImage();
        image.player = FakePlayer(0);
        image.Reset();
        image.civilActions = 4;
        image.militaryActions = 2;
        session.row.clear();
        session.failed.clear();
        env.options.clear();
        env.rulesVersion = Zov::kNewestRulesVersion;
    }
    // The card lies in the row at the position
    const Zov::CardDefinition* InRow(const Zov::CardDefinition* card, int position)
    {
        // Overwrites whatever lay there. Returning the card lets a set-up lambda place it and
        // answer it in one statement.
        session.row[position] = card;
        return card;
    }
    // More holds arguments after the card name and must bring its own leading bar, as the PRETOLIN
    // rows do.
    std::string Main(int civil, int military, const char* key, const Zov::CardDefinition* card,
                     const std::string& more = "")
    {
        return Cost(civil, military) + key + "|Anna|" + card->GetColoredName().CStr() + more;
    }
    std::string Name(const Zov::CardDefinition* card) { return card->GetColoredName().CStr(); }

    const Zov::CardDefinition* tech = nullptr;
    const Zov::CardDefinition* wonder = nullptr;
};

// Each detail gets its own pair of indent marks and does not share one block with the next. Two
// details therefore make seven lines: the main one and twice three.
Strings Detailed(std::string main, const Strings& details)
{
    Strings out{std::move(main)};
    for (const std::string& d : details) {
        out.push_back("#bigindent");
        out.push_back(d);
        out.push_back("#bigunindent");
    }
    return out;
}

TEST_F(TakeCardTest, TableOfTakesWithTheLogFlagOnAndOff)
{
    // The set-up is a function because it has to run after Prepare, which would wipe its changes.
    // ItemsOff is itemsOn without the entries 77 and 74, so a game item missing with the log off
    // shows up.
    struct Case {
        const char* name;
        std::function<const Zov::CardDefinition*()> setUp;  // answers the card taken
        int position;
        bool throughLeader;
        Strings itemsOn;
        std::function<Strings()> lines;
        Strings itemsOff;
    };
    const Zov::CardDefinition* pretolin = cards.Leader("PRETOLIN", 2, "0, 0, 2");
    const Zov::CardDefinition* leaderCard = cards.Civil("{id: BRENKOTH, statId: 41, age: 1, type: P}");
    const Zov::CardDefinition* brenkoth = cards.Leader("BRENKOTH");
    const Zov::CardDefinition* fornavel = cards.Leader("FORNAVEL");
    const Zov::CardDefinition* tolvarek = cards.Leader("TOLVAREK");
    const Zov::CardDefinition* ormestil = cards.Leader("ORMESTIL");
    const Zov::CardDefinition* ormestil2 = cards.Leader("ORMESTIL_2");
    const Zov::CardDefinition* taj = cards.Civil("{id: TAJ_MAHAL, statId: 33, age: 1, type: W, wonder_cost: [3]}");
    // A_TAKE holds the statId, the position, the cost by position and the cost paid. In these rows
    // positions up to 4 cost one, 5 to 7 cost two, and 9 and 10 cost three. The last two numbers
    // differ where a wonder or leader changes the price.
    const std::vector<Case> cases = {
        {"position 4 costs one", [&] { return InRow(tech, 4); }, 4, false,
         {"28 1 0", "0 IRON 4 0", "77 'A_TAKE 21 4 1 1'"},
         [&] { return Strings{Main(1, 0, "log-a-take-card", tech)}; },
         {"28 1 0", "0 IRON 4 0"}},
        {"position 5 costs two", [&] { return InRow(tech, 5); }, 5, false,
         {"28 2 0", "0 IRON 5 0", "77 'A_TAKE 21 5 2 2'"},
         [&] { return Strings{Main(2, 0, "log-a-take-card", tech)}; },
         {"28 2 0", "0 IRON 5 0"}},
        {"position 9 costs three", [&] { return InRow(tech, 9); }, 9, false,
         {"28 3 0", "0 IRON 9 0", "77 'A_TAKE 21 9 3 3'"},
         [&] { return Strings{Main(3, 0, "log-a-take-card", tech)}; },
         {"28 3 0", "0 IRON 9 0"}},
        {"a wonder goes under construction", [&] {
             // One completed wonder makes the next one dearer: position 0 costs 1, but 2 are paid.
             // The wonder is recorded as item 14 instead of going to the hand as item 0.
             Complete(image, "COLOSSUS");
             return InRow(wonder, 0);
         },
         0, false, {"28 2 0", "14 PYRAMIDS 0 0", "77 'A_TAKE 31 0 1 2'"},
         [&] { return Strings{Main(2, 0, "log-a-take-wonder", wonder)}; },
         {"28 2 0", "14 PYRAMIDS 0 0"}},
        {"a wonder into the hand with cardsDelay", [&] {
             // With this option the wonder is taken like any other card, as item 0 and with the
             // ordinary line. No wonder is completed, so the price stays 1.
             env.options["cardsDelay"] = 1;
             return InRow(wonder, 1);
         },
         1, false, {"28 1 0", "0 PYRAMIDS 1 0", "77 'A_TAKE 31 1 1 1'"},
         [&] { return Strings{Main(1, 0, "log-a-take-card", wonder)}; },
         {"28 1 0", "0 PYRAMIDS 1 0"}},
        {"TOLVAREK pays the last action with a military one", [&] {
             image.leader = tolvarek;
             // The price is three with only two civil actions left, so the military action covers
             // the rest. Item 43 remains with the log off; only the TOLVY_USED trace goes.
             image.civilActions = 2;
             image.militaryActions = 1;
             return InRow(tech, 9);
         },
         9, false, {"28 2 0", "29 1 0", "43 0 0", "77 'TOLVY_USED'", "0 IRON 9 0", "77 'A_TAKE 21 9 3 3'"},
         [&] { return Strings{Main(2, 1, "log-a-take-card", tech)}; },
         {"28 2 0", "29 1 0", "43 0 0", "0 IRON 9 0"}},
        {"TOLVAREK makes leaders cheaper", [&] {
             // Position 6 costs two, but a leader card is paid with one. A leader card also brings
             // item 38, which the other takes do not have.
             image.leader = tolvarek;
             return InRow(leaderCard, 6);
         },
         6, false, {"28 1 0", "0 BRENKOTH 6 0", "38 BRENKOTH 0 0", "77 'A_TAKE 41 6 2 1'", "77 'TOLVY_CA'"},
         [&] { return Detailed(Main(1, 0, "log-a-take-card", leaderCard), {"log-ad-tolvarek|Anna|" + Name(tolvarek)}); },
         {"28 1 0", "0 BRENKOTH 6 0", "38 BRENKOTH 0 0"}},
        {"through PRETOLIN one action less, with the leader's culture", [&] {
             image.leader = pretolin;
             // One action is just enough: position 5 costs two and PRETOLIN takes one off. Item 27
             // with 2 is the culture, and it stays with the log off.
             image.civilActions = 1;
             return InRow(tech, 5);
         },
         5, true,
         {"49 0 0", "28 1 0", "0 IRON 5 0", "27 2 0", "77 'A_TAKE 21 5 2 1'", "77 'PRELU_TAKE 21 2'",
          "74 'pretolinCult' 0"},
         [&] {
             return Detailed(Main(1, 0, "log-a-take-card-prelu", tech, "|" + Name(pretolin)),
                             {"log-ad-pretolin|Anna|2|" + Name(pretolin)});
         },
         {"49 0 0", "28 1 0", "0 IRON 5 0", "27 2 0"}},
        {"through PRETOLIN before its culture rule", [&] {
             image.leader = pretolin;
             // Under these rules the discount still works, but item 27 and its detail line are
             // gone. The traces are the same as in the row before.
             env.rulesVersion = 272;
             return InRow(tech, 5);
         },
         5, true, {"49 0 0", "28 1 0", "0 IRON 5 0", "77 'A_TAKE 21 5 2 1'", "77 'PRELU_TAKE 21 2'",
                   "74 'pretolinCult' 0"},
         [&] { return Strings{Main(1, 0, "log-a-take-card-prelu", tech, "|" + Name(pretolin))}; },
         {"49 0 0", "28 1 0", "0 IRON 5 0"}},
        {"BRENKOTH's science point also without the log", [&] {
             // The science point, 26 1 0, is a game item although it comes after the A_TAKE trace,
             // so it must not depend on the log flag.
             image.leader = brenkoth;
             return InRow(tech, 2);
         },
         2, false, {"28 1 0", "0 IRON 2 0", "77 'A_TAKE 21 2 1 1'", "26 1 0", "77 'BRENU_SCI'"},
         [&] { return Detailed(Main(1, 0, "log-a-take-card", tech), {"log-ad-brenkoth|Anna|" + Name(brenkoth)}); },
         {"28 1 0", "0 IRON 2 0", "26 1 0"}},
        {"FORNAVEL above position 4", [&] {
             // Position 7 costs two and one is paid.
             image.leader = fornavel;
             return InRow(tech, 7);
         },
         7, false, {"28 1 0", "0 IRON 7 0", "77 'A_TAKE 21 7 2 1'", "77 'FORVU_CA 21 2'"},
         [&] { return Detailed(Main(1, 0, "log-a-take-card", tech), {"log-ad-fornavel|Anna|" + Name(fornavel)}); },
         {"28 1 0", "0 IRON 7 0"}},
        {"ORMESTIL without wonders traces 0 and writes no line", [&] {
             // With no completed wonder there is no surcharge to save, so the trace says 0 and the
             // detail line is left out.
             image.leader = ormestil;
             return InRow(wonder, 3);
         },
         3, false, {"28 1 0", "14 PYRAMIDS 3 0", "77 'A_TAKE 31 3 1 1'", "77 'ORMIS_CA 31 0'"},
         [&] { return Strings{Main(1, 0, "log-a-take-wonder", wonder)}; },
         {"28 1 0", "14 PYRAMIDS 3 0"}},
        {"ORMESTIL_2 gains a resource", [&] {
             image.leader = ormestil2;
             // The completed wonder gives the leader a surcharge of 1 to waive, so the price stays
             // 1. The worker on the empty mine and the blue tokens in the bank give the gained
             // resource a place, recorded as 23 0 1.
             Complete(image, "COLOSSUS");
             Develop(image, mine[0], 1, 0);
             image.blueBank = 3;
             return InRow(wonder, 3);
         },
         3, false,
         {"28 1 0", "14 PYRAMIDS 3 0", "23 0 1", "77 'A_TAKE 31 3 1 1'", "77 'ORMIS_CA 31 1'", "77 'ORMIS_RES 31 1'"},
         [&] {
             return Detailed(Main(1, 0, "log-a-take-wonder", wonder),
                             {"log-ad-ormestil-ca|Anna|1|" + Name(ormestil2), "log-ad-ormestil-res|Anna|1|" + Name(ormestil2)});
         },
         {"28 1 0", "14 PYRAMIDS 3 0", "23 0 1"}},
        {"ORMESTIL_2 with no room in the bank", [&] {
             // No mine is developed here, and the resource item is missing. The trace and the
             // detail still name the gain of 1, and a shortage line follows.
             image.leader = ormestil2;
             return InRow(wonder, 3);
         },
         3, false, {"28 1 0", "14 PYRAMIDS 3 0", "77 'A_TAKE 31 3 1 1'", "77 'ORMIS_CA 31 0'", "77 'ORMIS_RES 31 1'"},
         [&] {
             return Detailed(Main(1, 0, "log-a-take-wonder", wonder),
                             {"log-ad-ormestil-res|Anna|1|" + Name(ormestil2), "log-shortage-nothing"});
         },
         {"28 1 0", "14 PYRAMIDS 3 0"}},
        {"TAJ_MAHAL after a leader was replaced", [&] {
             // Two completed wonders would raise the price of 3, but after a leader was replaced
             // TAJ_MAHAL is taken for 3. TAJ_CA traces the 2 that were saved.
             image.leaderReplaced = true;
             Complete(image, "COLOSSUS");
             Complete(image, "LOUVRE");
             return InRow(taj, 10);
         },
         10, false, {"28 3 0", "14 TAJ_MAHAL 10 0", "77 'A_TAKE 33 10 3 3'", "77 'TAJ_CA 2'"},
         [&] { return Detailed(Main(3, 0, "log-a-take-wonder", taj), {"log-ad-tajmahal|Anna|" + Name(taj)}); },
         {"28 3 0", "14 TAJ_MAHAL 10 0"}},
        {"the card fills the library's extra hand place", [&] {
             Complete(image, "LIBRARY_OF_ALEXANDRIA");
             // One action left and one used make two, and two cards are already in the hand. The
             // taken card is the third and uses the place the library adds, which the LIBR_CC
             // trace marks.
             image.civilActions = 1;
             image.usedCivilActions = 1;
             image.civilHand.emplace_back(new Zov::CivilHandEntry(temple[0], true));
             image.civilHand.emplace_back(new Zov::CivilHandEntry(lab[1], true));
             return InRow(tech, 0);
         },
         0, false, {"28 1 0", "0 IRON 0 0", "77 'A_TAKE 21 0 1 1'", "77 'LIBR_CC'"},
         [&] { return Strings{Main(1, 0, "log-a-take-card", tech)}; },
         {"28 1 0", "0 IRON 0 0"}},
    };
    for (const Case& k : cases) {
        for (bool withLog : {true, false}) {
            // Must come before the set-up, and once per log flag, so that both passes start from
            // the same state.
            Prepare();
            const Zov::CardDefinition* card = k.setUp();
            Transaction t;
            image.CardTakingTransaction(t, card, k.position, k.throughLeader, withLog);
            EXPECT_EQ(Items(t), withLog ? k.itemsOn : k.itemsOff) << k.name << " log " << withLog;
            EXPECT_EQ(Lines(t), withLog ? k.lines() : Strings{}) << k.name << " log " << withLog;
            // The rows are meant to be legal takes. A set-up that lacks actions or leaves the
            // wrong card in the row shows here, even if the items agree.
            EXPECT_EQ(session.failed, Strings{}) << k.name;
            // The flag must be off again after the call, also for takes through a leader, so that
            // later prices are not reduced by it.
            EXPECT_FALSE(image.buildDiscount);
        }
    }
}

// The discount depends on the player's happiness, so both leaders are taken twice, once unhappy
// and once content. The trace is written both times, the detail line only when something is saved.
TEST_F(TakeCardTest, HappinessLeadersTraceTheirDiscount)
{
    const Zov::CardDefinition* volkarn =
        cards.Civil("{id: OMBRIEL_VOLKARN, statId: 51, age: 2, type: P, effect: {generic_effects: [1]}}");
    const Zov::CardDefinition* kelotra =
        cards.Civil("{id: ABRETH_KELOTRA, statId: 52, age: 2, type: P, effect: {generic_effects: [2]}}");
    env.civil.push_back(volkarn);
    for (auto [card, trace, key] : {std::tuple{volkarn, "VOLKARN_CA", "log-ad-volkarn-actions"},
                                    std::tuple{kelotra, "KELOTRA_CA", "log-ad-kelotra-actions"}}) {
        // Unhappy: traced with 0, no line
        Prepare();
        // An empty yellow bank raises the happiness required, and zero happiness leaves a gap. The
        // assertion below stops the test if the set-up does not make the player unhappy.
        image.yellowBank = 0;
        image.happiness = 0;
        const int gap = image.GetRequiredHappiness() - image.happiness;
        ASSERT_GT(gap, 0);
        // Asked from the image, so the log line is checked against the same price that the cost
        // method gives.
        const int cost = image.GetCardTakingCost(card, 0);
        InRow(card, 0);
        Transaction unhappy;
        image.CardTakingTransaction(unhappy, card, 0, false, true);
        EXPECT_EQ(Items(unhappy).back(), std::string("77 '") + trace + " 0'");
        EXPECT_EQ(Lines(unhappy), Strings{Main(cost, 0, "log-a-take-card", card)});

        // Content: traced with minus the saving, and the line
        image.happiness = 20;
        // The saving is the card's first generic effect: 1 for volkarn and 2 for kelotra. The
        // trace shows it negative, as in VOLKARN_CA -1, and the log line positive.
        const int saving = card->GetGenericEffect(0);
        // Has to be asked again after the happiness has changed, since the saving now lowers the
        // price.
        const int contentCost = image.GetCardTakingCost(card, 0);
        Transaction content;
        image.CardTakingTransaction(content, card, 0, false, true);
        EXPECT_EQ(Items(content).back(), std::string("77 '") + trace + " " + std::to_string(-saving) + "'");
        EXPECT_EQ(Lines(content), Detailed(Main(contentCost, 0, "log-a-take-card", card),
                                           {std::string(key) + "|Anna|" + std::to_string(saving)}));
    }
}

// These checks only report. The record is built in full from the arguments, even where the row or
// the player's state does not agree.
TEST_F(TakeCardTest, FailedChecksAreRecordedAndTheRecordIsStillFull)
{
    const Zov::CardDefinition* shownInstead = cards.Tech("COAL", "mine", 2);
    // The row shows COAL while IRON is asked for. The items and the line name the card from the
    // call, not the one in the row.
    InRow(shownInstead, 4);
    Transaction t;
    image.CardTakingTransaction(t, tech, 4, false, true);
    EXPECT_EQ(session.failed, Strings{"CardTakingTransaction - civil inconsistency"});
    EXPECT_EQ(Items(t), (Strings{"28 1 0", "0 IRON 4 0", "77 'A_TAKE 21 4 1 1'"}));
    EXPECT_EQ(Lines(t), Strings{Main(1, 0, "log-a-take-card", tech)});

    // Not enough actions: still the whole record
    session.failed.clear();
    // Position 9 costs three and one action is left. The record still carries the full payment of
    // three.
    InRow(tech, 9);
    image.civilActions = 1;
    Transaction poor;
    image.CardTakingTransaction(poor, tech, 9, false, true);
    EXPECT_EQ(session.failed, Strings{"CardTakingTransaction - performing action that should not be possible"});
    EXPECT_EQ(Items(poor), (Strings{"28 3 0", "0 IRON 9 0", "77 'A_TAKE 21 9 3 3'"}));

    // Already in the hand: not allowed, recorded, still built
    session.failed.clear();
    // Enough actions again, so that the copy already in the hand is the only thing left to refuse
    // the take.
    image.civilActions = 4;
    image.civilHand.emplace_back(new Zov::CivilHandEntry(tech, false));
    Transaction twice;
    image.CardTakingTransaction(twice, tech, 9, false, false);
    EXPECT_EQ(session.failed, Strings{"CardTakingTransaction - performing action that should not be possible"});
    EXPECT_EQ(Items(twice), (Strings{"28 3 0", "0 IRON 9 0"}));
    // The row holds tech at position 9, yet wonder is accepted there: this method does not compare
    // the card with the row. Tech is refused because it is in the hand, and a null card is refused
    // as well.
    EXPECT_TRUE(image.CanTakeCardAt(wonder, 9));
    EXPECT_FALSE(image.CanTakeCardAt(tech, 9));
    EXPECT_FALSE(image.CanTakeCardAt(nullptr, 0));
}

// Here the call gives up before recording anything, unlike the failed checks above. It is made
// through a leader, so a discount flag left on by the early exit would be noticed.
TEST_F(TakeCardTest, RowPositionOutsideTheRowBuildsNothing)
{
    for (int position : {-1, 13, 99}) {
        Transaction t;
        image.CardTakingTransaction(t, tech, position, true, true);
        EXPECT_TRUE(t.IsEmpty()) << position;
        EXPECT_FALSE(image.buildDiscount);
    }
    // The failures are not cleared inside the loop, so there is one message for each of the three
    // positions.
    EXPECT_EQ(session.failed, Strings(3, "CardTakingTransaction - row position out of range"));
    session.failed.clear();
    Transaction none;
    // A null card also leaves the record empty, but this single call reports two failures.
    image.CardTakingTransaction(none, nullptr, 2, false, true);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(session.failed.size(), 2u);
}

TEST_F(TakeCardTest, LogLinesInEnglish)
{
    LoadEnglish();
    const Zov::CardDefinition* brenkoth = cards.Leader("BRENKOTH");
    image.leader = brenkoth;
    InRow(tech, 6);
    Transaction t;
    image.CardTakingTransaction(t, tech, 6, false, true);
    // Added after the transaction was built, yet shown first: the transaction's lines reach the
    // session log only through WriteLog. It also proves that EraseLog takes back just those lines.
    session.log.AddLine(Vesk::String("before"));
    t.WriteLog();
    // Position 6 costs two actions. The leader's detail is shown with 3 where the main lines have
    // 0, which comes from the indent marks around it.
    EXPECT_EQ(LogShown(), (Strings{"0:before", "0:" + Cost(2, 0) + "Anna takes <div color='cc9955'>Iron</div>.",
                                   "3:Anna scores 1 science from <div color='66ff00'>Brenkoth</div>."}));
    t.EraseLog();
    EXPECT_EQ(LogShown(), (Strings{"0:before"}));

    // Removes BRENKOTH, whose science line would otherwise follow the wonder's line.
    Prepare();
    InRow(wonder, 2);
    Transaction w;
    image.CardTakingTransaction(w, wonder, 2, false, true);
    EXPECT_EQ(Lines(w), (Strings{Cost(1, 0) + "Anna takes <div color='cc66ff'>Pyramids</div> and starts building it."}));
    // A key without an English text would leave this phrase in the line.
    for (const std::string& line : Lines(w)) EXPECT_EQ(line.find("There is no string"), std::string::npos);
}

}  // namespace
