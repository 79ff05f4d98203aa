/*
 * Runs StartAge on a table, three-seated unless a test makes its own, and compares the result,
 * deck orders, trace, log and host calls with expected values. The tests prepare decks, boards,
 * hands or host settings first, because StartAge works on what the table holds at that moment.
 * Whether decks move depends on the age the table already has, so SetTableAge to the same age
 * beforehand exercises the age rules alone. The host both supplies settings and records calls,
 * which lets the order of effects be checked too.
 */
#include <gtest/gtest.h>

#include "game/rules/cards/RulesVersion.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "TableTestSupport.h"

namespace {

using namespace tabletest;

// Keeps a reference to the cards for the whole test, because decks, boards and hands are given
// plain pointers from Get().
class TableAgeTest : public TableTest {
protected:
    TableAgeTest() : TableTest(3, 777) {}

    CardInstanceRef Keep(CardInstanceRef card)
    {
        made.push_back(card);
        return card;
    }
    // Cards go on top one by one, so FillDecks(0, 3, 2) gives C0_0, C0_1, C0_2 and M0_0, M0_1 from
    // the bottom up.
    void FillDecks(int age, int civil, int military)
    {
        for (int i = 0; i < civil; ++i) {
            table->GetCivilDeckOfAge(age).AddCardOnTop(
                Keep(Make(cards.Card("C" + std::to_string(age) + "_" + std::to_string(i), "farm", age))).Get());
        }
        for (int i = 0; i < military; ++i) {
            table->GetMilitaryDeckOfAge(age).AddCardOnTop(
                Keep(Make(cards.Mil("M" + std::to_string(age) + "_" + std::to_string(i), "B", age))).Get());
        }
    }
    std::vector<std::string> Captured(const Zov::AgeTransitionResult& r) { return Describe(r.captured); }

    std::vector<CardInstanceRef> made;
};

TEST_F(TableAgeTest, NewAgeSwapsAndShufflesTheDecks)
{
    FillDecks(0, 3, 2);
    FillDecks(1, 5, 4);
    FillDecks(2, 2, 2);
    // Military first, then civil, from the game's generator.
    Vesk::Random expected(context.GetRandom().GetState());
    // The ids are read before StartAge, while the decks still lie as filled. The shuffle moves
    // entries by position, so a list of ids ends in the same order as the cards.
    std::vector<std::string> military = Ids(table->GetMilitaryDeckOfAge(1));
    std::vector<std::string> civil = Ids(table->GetCivilDeckOfAge(1));
    Zov::ShuffleDeckOrder(military, expected);
    // The civil shuffle starts from the state the military one left, so both lists must share one
    // generator and keep this order.
    Zov::ShuffleDeckOrder(civil, expected);

    Zov::AgeTransitionResult r = table->StartAge(1);
    EXPECT_TRUE(r.decksSwapped);
    EXPECT_EQ(&table->GetCivilDeck(), &table->GetCivilDeckOfAge(1));
    EXPECT_EQ(&table->GetMilitaryDeck(), &table->GetMilitaryDeckOfAge(1));
    EXPECT_EQ(Ids(table->GetMilitaryDeck()), military);
    EXPECT_EQ(Ids(table->GetCivilDeck()), civil);
    // Age A's civil leftovers leave the game; its military ones go to its pile.
    EXPECT_EQ(Ids(table->GetInvisibleDeck()), std::vector<std::string>({"C0_2", "C0_1", "C0_0"}));
    EXPECT_TRUE(table->GetCivilDeckOfAge(0).IsEmpty());
    EXPECT_EQ(Ids(table->GetDeck(0)), std::vector<std::string>({"M0_1", "M0_0"}));
    EXPECT_EQ(table->GetTableAge(), 1);
    EXPECT_TRUE(DescribeTrace(recorder()).empty());  // no "EOA" entering age I

    table->GetCivilDeck().TakeTopCard();
    r = table->StartAge(2);
    // Entering age II leaves the age-I civil cards where they are.
    EXPECT_EQ(table->GetCivilDeckOfAge(1).GetCardCount(), 4);
    EXPECT_EQ(table->GetInvisibleDeck().GetCardCount(), 3);
    EXPECT_EQ(table->GetDeck(1).GetCardCount(), 4);
    EXPECT_EQ(DescribeTrace(recorder())[0], "EOA 1");

    // The same age again: no deck moves, but the rules and the dialog run.
    const uint32_t state = context.GetRandom().GetState();
    r = table->StartAge(2);
    EXPECT_FALSE(r.decksSwapped);
    EXPECT_EQ(context.GetRandom().GetState(), state);
    EXPECT_TRUE(r.showDialog);
    EXPECT_EQ(r.musicTrack, 4);
}

// Two yellow tokens are due from a seat: seat 0 pays both (5 to 3), seat 1 pays its only one and
// is 1 short, seat 2 pays nothing and is 2 short.
TEST_F(TableAgeTest, YellowTokensAreLostFromAgeTwo)
{
    const int yellow[3] = {5, 1, 0};
    for (int seat = 0; seat < 3; ++seat) table->GetTokenBanks(seat).AddYellowTokens(yellow[seat]);
    host.storedTokens[1] = 2;
    table->SetTableAge(2);  // no deck swap

    Zov::AgeTransitionResult r = table->StartAge(2);
    EXPECT_EQ(table->GetTokenBanks(0).GetYellowTokenCount(), 3);
    EXPECT_EQ(table->GetTokenBanks(1).GetYellowTokenCount(), 0);
    EXPECT_EQ(table->GetTokenBanks(2).GetYellowTokenCount(), 0);
    EXPECT_EQ(table->GetSupply(Zov::BankYellow), 3);
    // Seat 0 paid in full and so has no line of its own. The number in the key is what a seat
    // gave, while the trace below ends with what it still owed.
    EXPECT_EQ(Captured(r), std::vector<std::string>({"log-age-yellow-tokens", ">log-age-yellow-tokens-1(P1)",
                                                     ">log-age-yellow-tokens-0(P2)"}));
    EXPECT_EQ(DescribeTrace(recorder()), std::vector<std::string>({"EOA_YSHORT 1 1", "EOA_YSHORT 1 2"}));
    // yellowLost is reported once per token, not per seat, and the recalculations wait until the
    // losses of the three seats are done.
    EXPECT_EQ(host.calls, std::vector<std::string>({"yellowLost 0", "yellowLost 0", "yellowLost 1", "spendStored 1",
                                                    "recalc 0", "recalc 1", "recalc 2"}));

    // Entering age I loses nothing.
    Vesk::RefPtr<Zov::TableModel> fresh(new Zov::TableModel(context, 1));
    fresh->GetTokenBanks(0).AddYellowTokens(1);
    fresh->StartAge(1);
    EXPECT_EQ(fresh->GetTokenBanks(0).GetYellowTokenCount(), 1);
}

// Entering age II ends age-A cards and spares age-I ones. Seat 0 covers leader, wonder and civil
// hand, seat 1 the military hand, seat 2 the immortal leader and the pact; the card lines expected
// below follow that seat order.
TEST_F(TableAgeTest, AgeTwoEndsWhatAgeABroughtAndKeepsAgeI)
{
    // With the age already at 2 no deck moves, so the trace has no "EOA" line and the piles hold
    // only what the rules put there.
    table->SetTableAge(2);
    host.startSettings.insert({2, "immortalLeader"});
    host.personalLogs.insert(1);
    host.startPlayer = true;
    // Seat 0: an age-A leader and wonder in progress, old and new hand cards.
    Zov::PlayerBoardModel& b0 = table->GetBoard(0);
    CardInstanceRef leaderA = Keep(Make(cards.Card("TUTOR_A", "P", 0, 21)));
    CardInstanceRef wonderA = Keep(Make(cards.Card("PYRAMIDS", "W", 0, 22)));
    b0.PlaceCard(leaderA.Get());
    b0.PlaceCard(wonderA.Get());
    wonderA->AddBlueTokens(3);
    CardInstanceRef oldCivil = Keep(Make(cards.Card("BRONZE", "mine", 0, 23)));
    CardInstanceRef newCivil = Keep(Make(cards.Card("IRON", "mine", 1, 24)));
    table->GetHand(0).AddCivilCard(oldCivil.Get());
    table->GetHand(0).AddCivilCard(newCivil.Get());
    // Seat 1: an age-I leader stays; two age-A military cards go.
    CardInstanceRef leaderI = Keep(Make(cards.Card("BRENKOTH", "P", 1, 25)));
    table->GetBoard(1).PlaceCard(leaderI.Get());
    table->GetHand(1).AddMilitaryCard(Keep(Make(cards.Mil("RAID", "A", 0, 26))).Get());
    table->GetHand(1).AddMilitaryCard(Keep(Make(cards.Mil("PLUNDER", "A", 0, 27))).Get());
    // Seat 2: an age-A leader under "immortalLeader", and an own age-A pact with seat 0.
    CardInstanceRef leaderImmortal = Keep(Make(cards.Card("ZUMELDO", "P", 0, 28)));
    table->GetBoard(2).PlaceCard(leaderImmortal.Get());
    CardInstanceRef pact = Keep(Make(cards.Mil("ALLIANCE", "P", 0, 29)));
    pact->SetPactPlayers(2, 0, 2);
    table->GetBoard(2).PlacePactCard(pact.Get(), true);

    Zov::AgeTransitionResult r = table->StartAge(2);

    const std::vector<std::string> captured = {
        "log-age-yellow-tokens",
        ">log-age-yellow-tokens-0(P0)",
        ">log-age-yellow-tokens-0(P1)",
        ">log-age-yellow-tokens-0(P2)",
        "log-age-leader(P0, TUTOR_A)",
        "log-age-wonder(P0, PYRAMIDS)",
        "log-age-discard(P0, [BRONZE])",
        "log-age-discard(P1, [log-age-discard-military(2, age0)])",
        "log-age-leader-immortal(P2, ZUMELDO)",
        "log-age-pact(P2, P0, ALLIANCE)",
    };
    std::vector<std::string> got = Captured(r);
    // Coloured names carry mark-up; compare the card identifiers inside them.
    ASSERT_EQ(got.size(), captured.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const std::string& want = captured[i];
        // The key is the text before the first bracket. The yellow-token heading has no bracket,
        // so find gives npos and substr takes the whole string.
        const std::string key = want.substr(0, want.find('('));
        EXPECT_EQ(got[i].substr(0, key.size()), key) << i;
        for (const char* id : {"TUTOR_A", "PYRAMIDS", "BRONZE", "ZUMELDO", "ALLIANCE"}) {
            if (want.find(id) != std::string::npos) {
                EXPECT_NE(got[i].find(id), std::string::npos) << got[i];
            }
        }
    }
    // This line names a count and an age but no card, so the id loop skips it and it is compared
    // whole here.
    EXPECT_EQ(got[7], captured[7]);

    // The whole log: heading (after an empty line for the start player),
    // the captured lines one level deeper, then the closing empty line.
    const auto& log = recorder().GetLogLines();
    ASSERT_EQ(log.size(), captured.size() + 3);
    EXPECT_TRUE(log[0].IsEmpty());
    EXPECT_EQ(Describe(log[1]), "log-age-2");
    EXPECT_EQ(log[1].color, Vesk::String("ffffff"));
    EXPECT_EQ(log[2].indent, 1);
    EXPECT_TRUE(log.back().IsEmpty());
    ASSERT_EQ(recorder().GetChatLines().size(), 1u);
    EXPECT_EQ(recorder().GetChatLines()[0].Describe(), Vesk::String("chat-log-age-2"));

    // PLUNDER (27) leaves before RAID (26) although it was added later: the military hand is
    // worked from its end, and the host calls and the pile show the same order. The immortal
    // leader (28) has no entry here, only a log line.
    EXPECT_EQ(DescribeTrace(recorder()),
              std::vector<std::string>({"EOA_YSHORT 1 2", "EOA_YSHORT 1 2", "EOA_YSHORT 1 2", "EOA_LDR 1 21 @0",
                                        "EOA_WND 1 22 0 @0", "EOA_CC 1 23 @0", "EOA_MC 1 27 @1", "EOA_MC 1 26 @1",
                                        "EOA_PACT 1 29 1 0 @2"}));
    // No yellowLost appears because the seats had no token to lose. The recalculations come after
    // the removals of the last seat, not seat by seat.
    EXPECT_EQ(host.calls, std::vector<std::string>({"leaderLeaves 0 TUTOR_A", "wonderDiscarded 0 PYRAMIDS",
                                                    "wonderGone 0 PYRAMIDS 3", "civDiscarded 0 BRONZE 0",
                                                    "milDiscarded 1 PLUNDER 1", "milDiscarded 1 RAID 0",
                                                    "endOldPact 2 2", "recalc 0", "recalc 1", "recalc 2"}));
    // The table moved what is its own: the wonder and its tokens, the hand cards.
    EXPECT_EQ(table->GetBoard(0).GetWonderInProgress(), nullptr);
    EXPECT_EQ(table->GetTokenBanks(0).GetBlueTokenCount(), 3);
    EXPECT_EQ(Ids(table->GetInvisibleDeck()), std::vector<std::string>({"PYRAMIDS", "BRONZE"}));
    EXPECT_EQ(table->GetHand(0).GetCivilCardCount(), 1);
    EXPECT_EQ(Ids(table->GetDeck(0)), std::vector<std::string>({"PLUNDER", "RAID"}));
    // The leader's leaving is the player's change record: the table keeps it until then.
    EXPECT_EQ(table->GetBoard(0).GetLeaderSlot(), leaderA.Get());
    EXPECT_EQ(table->GetBoard(1).GetLeaderSlot(), leaderI.Get());

    // Seat 1 keeps a personal log: heading, the military discard, an empty line.
    std::vector<std::string> personal;
    for (const auto& [seat, line] : recorder().GetPersonalLines()) {
        EXPECT_EQ(seat, 1);
        personal.push_back(Describe(line));
    }
    // The discard stands without the list brackets of the shared log, and the yellow-token lines
    // do not appear here.
    EXPECT_EQ(personal, std::vector<std::string>({"", "log-age-2", "log-age-discard(P1, log-age-discard-military(2, age0))", ""}));
}

TEST_F(TableAgeTest, ColossusDrawsThreeMilitaryCards)
{
    struct Case {
        int age;
        int version;
        int drawn;
    };
    // The last two rows differ only in the version: entering age III draws nothing at 285 and
    // three cards at 286.
    const Case cases[] = {{2, 285, 3}, {3, 285, 0}, {3, 286, 3}};
    for (const Case& c : cases) {
        Vesk::RefPtr<Zov::TableModel> t(new Zov::TableModel(context, 1));
        t->SetHost(&host);
        host.rulesVersion = c.version;
        t->SetTableAge(c.age);
        // SetTableAge above keeps StartAge from swapping decks, so these cards stay in the current
        // one. Four are one more than the draw takes, which tells a draw of three from emptying
        // the deck.
        for (int i = 0; i < 4; ++i) t->GetMilitaryDeck().AddCardOnTop(Keep(Make(cards.Mil("M", "B", c.age - 1))).Get());
        CardInstanceRef colossus = Keep(Make(cards.Card("COLOSSUS_2", "W", 0)));
        t->GetBoard(0).PlaceCard(colossus.Get());
        // The wonder has to be completed, since an age-A wonder still in progress is discarded on
        // entering age II.
        t->GetBoard(0).CompleteWonder();
        Zov::AgeTransitionResult r = t->StartAge(c.age);
        EXPECT_EQ(t->GetHand(0).GetMilitaryCardCount(), c.drawn) << c.age << " " << c.version;
        const bool logged = !r.captured.empty() && r.captured.back().text.text == Vesk::String("log-colossus2-draw");
        EXPECT_EQ(logged, c.drawn > 0);
    }
}

// The doubling comes after the dialog lines are collected, so the captured list stays empty while
// the log ends with the line giving the new strength, 6.
TEST_F(TableAgeTest, GeometricStrengthDoublesAfterTheDialogText)
{
    table->SetTableAge(1);
    host.startSettings.insert({1, "geometricStrength"});
    host.strength[1] = 3;
    Zov::AgeTransitionResult r = table->StartAge(1);
    EXPECT_EQ(host.strength[1], 6);
    EXPECT_TRUE(r.captured.empty());
    EXPECT_EQ(Describe(recorder().GetLogLines().back()), ">log-age-military-god-new(P1, 6)");
}

TEST_F(TableAgeTest, TutorialNeitherShufflesNorWritesTheHeading)
{
    host.tutorial = true;
    FillDecks(1, 4, 4);
    const std::vector<std::string> civil = Ids(table->GetCivilDeckOfAge(1));
    const uint32_t state = context.GetRandom().GetState();
    Zov::AgeTransitionResult r = table->StartAge(1);
    EXPECT_EQ(Ids(table->GetCivilDeck()), civil);
    EXPECT_EQ(context.GetRandom().GetState(), state);
    EXPECT_FALSE(r.showDialog);
    EXPECT_TRUE(r.tutorialTrigger);
    EXPECT_EQ(r.musicTrack, -1);
    EXPECT_TRUE(recorder().GetChatLines().empty());
    EXPECT_EQ(recorder().GetLogLines().size(), 1u);  // the closing empty line

    // Entering age II shows the dialog even in the tutorial, with track 5 where the ordinary game
    // of the first test has 4.
    r = table->StartAge(2);
    EXPECT_TRUE(r.showDialog);
    EXPECT_EQ(r.musicTrack, 5);

    host.tutorial = false;
    host.fastReplay = true;
    host.online = true;
    r = table->StartAge(3);
    EXPECT_EQ(r.musicTrack, -1);
    EXPECT_TRUE(r.sendToLobby);
}

// The tutorial lays out ages A to II itself; its age III decks are dealt as
// in any game, except in games recorded before that was so.
TEST_F(TableAgeTest, TutorialShufflesOnlyItsAgeIIIDecksAndOnlyInNewerGames)
{
    struct Revision : Zov::PlayerImageEnvironment {
        int revision = Zov::kNewestRulesRevision;
        int GetRulesRevision() const override { return revision; }
    } environment;
    Zov::PlayerImageEnvironment* previous = Zov::SetImageEnvironment(&environment);
    host.tutorial = true;
    host.options["diluteWonders"] = 3;
    struct Case {
        int age;
        int revision;
        bool shuffled;
    };
    const Case cases[] = {
        {2, Zov::kNewestRulesRevision, false},
        {3, Zov::kNewestRulesRevision, true},
        {3, Zov::kRevisionTutorialAgeIIIShuffled - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << ", revision " << c.revision);
        environment.revision = c.revision;
        table->SetCurrentMilitaryDeck(table->GetSpareDeck());  // as at the start of a game
        FillDecks(c.age, 12, 8);
        // StartAge swaps decks only when the age changes. Two cases enter age III, so without this
        // step the third would find the table already there and no deck would move.
        table->SetTableAge(c.age - 1);
        std::vector<std::string> military = Ids(table->GetMilitaryDeckOfAge(c.age));
        std::vector<std::string> civil = Ids(table->GetCivilDeckOfAge(c.age));
        const std::vector<std::string> laidOut = civil;
        if (c.shuffled) {
            Vesk::Random expected(context.GetRandom().GetState());
            Zov::ShuffleDeckOrder(military, expected);
            Zov::ShuffleDeckOrder(civil, expected);
        }
        const uint32_t state = context.GetRandom().GetState();
        Zov::AgeTransitionResult r = table->StartAge(c.age);
        EXPECT_EQ(Ids(table->GetMilitaryDeck()), military);
        EXPECT_EQ(Ids(table->GetCivilDeck()), civil);
        EXPECT_EQ(context.GetRandom().GetState() != state, c.shuffled);
        if (c.shuffled) {
            // Makes sure the expected shuffle really moved cards; otherwise an unshuffled deck
            // would also pass the comparison above.
            EXPECT_NE(civil, laidOut);
        }
        EXPECT_EQ(r.wonderReshuffles, 0);  // the tutorial never spaces wonders
        // Two cases fill the age III decks, so without clearing them the third would add to the
        // cards of the second.
        table->GetCivilDeckOfAge(c.age).Clear();
        table->GetMilitaryDeckOfAge(c.age).Clear();
    }
    // The environment set above is a local object and must be replaced before the test returns.
    // The checks in between are non-fatal for that reason: a failed ASSERT would return early and
    // leave a dangling pointer.
    Zov::SetImageEnvironment(previous);
}

TEST_F(TableAgeTest, WondersAreSpacedInTheNewCivilDeck)
{
    // Twelve cards, three of them wonders; no two wonders closer than 3.
    for (int i = 0; i < 12; ++i) {
        const bool wonder = i % 4 == 0;
        table->GetCivilDeckOfAge(1).AddCardOnTop(
            Keep(Make(cards.Card((wonder ? "W" : "T") + std::to_string(i), wonder ? "W" : "farm", 1))).Get());
    }
    host.options["diluteWonders"] = 3;
    table->StartAge(1);
    // Starts high so that the first wonder met passes wherever it lies.
    int counter = 99;
    // Walks from the top card down, counting the other cards since the last wonder: W T T T W
    // gives 3 and passes, W T T W gives 2 and fails.
    for (int i = table->GetCivilDeck().GetCardCount() - 1; i >= 0; --i) {
        if (!table->GetCivilDeck().GetCard(i)->IsWonder()) {
            ++counter;
            continue;
        }
        EXPECT_GE(counter, 3) << i;
        counter = 0;
    }
    // A spacing no arrangement can meet gives up after the cap.
    EXPECT_EQ(table->SpaceWonders(12), Zov::TableModel::kMaxWonderReshuffles);
}

}  // namespace
