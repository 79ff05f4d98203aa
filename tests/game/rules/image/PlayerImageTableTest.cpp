// Loading the image from the board on the table, the consistency check
// against the table, and the small model operations.
#include "tests/game/rules/player/PlayerTurnTestSupport.h"

namespace {

using turntest::CardInstance;
using turntest::CardInstanceRef;
using txtest::Strings;

// These tests put cards on a real table board and compare them with the player's image. The image
// is a separate copy, so a test can change one side alone and see whether loading, checking or
// reporting notices.
class ImageTableTest : public turntest::PlayerTurnTest {
protected:
    void SetUp() override
    {
        PlayerTurnTest::SetUp();
        // Player 0 gets 12 blue tokens, 15 yellow tokens and 2 free workers, the numbers the
        // loading test expects to find again.
        Banks(0, 12, 15, 2);
    }
    // Holds a reference to the cards placed or dealt until the test ends.
    std::vector<CardInstanceRef> keep;
};

TEST_F(ImageTableTest, LoadingTakesBoardPlacesBanksAndClearsUsedActions)
{
    keep.push_back(Board(0, farm[1], 2, 3));
    keep.push_back(Board(0, cards.Leader("TUTOR_A")));
    const auto* wonder = cards.Wonder("SOME_WONDER", 1, "2,2");
    CardInstanceRef building(new CardInstance(wonder));
    // One blue token on the wonder card stands for one finished stage out of two.
    building->AddBlueTokens(1);
    table->GetBoard(0).PlaceCard(building.Get());
    Zov::PlayerImage& im = I(0);
    Develop(im, mine[2], 1, 1);  // not on the board: leaves play
    // Both counters are set to something other than 0 so that the reset by LoadFromTable can be
    // seen.
    im.usedCivilActions = 2;
    im.usedMilitaryActions = 1;

    im.LoadFromTable();
    const Zov::TechSlot& slot = im.Slot(Zov::Area::Farm, 1);
    EXPECT_TRUE(slot.inPlay);
    EXPECT_EQ(slot.count, 2);
    EXPECT_EQ(slot.tokens, 3);
    const Zov::TechSlot& gone = im.Slot(Zov::Area::Mine, 2);
    // Loading does more than fill in what the board has: a slot without a card on the board also
    // loses its workers and tokens.
    EXPECT_FALSE(gone.inPlay);
    EXPECT_EQ(gone.count, 0);
    EXPECT_EQ(gone.tokens, 0);
    ASSERT_NE(im.leader, nullptr);
    EXPECT_EQ(std::string(im.leader->IdRef().CStr()), "TUTOR_A");
    EXPECT_EQ(im.unfinishedWonder, wonder);
    EXPECT_EQ(im.wonderStagesBuilt, 1);
    EXPECT_EQ(im.usedCivilActions, 0);
    EXPECT_EQ(im.usedMilitaryActions, 0);
    EXPECT_EQ(im.blueBank, 12);
    EXPECT_EQ(im.yellowBank, 15);
    EXPECT_EQ(im.freeWorkers, 2);
    EXPECT_TRUE(im.MatchesTable());

    // Without a wonder under construction the stages go to 0; clearing keeps them.
    im.ClearUnfinishedWonder();
    EXPECT_EQ(im.wonderStagesBuilt, 1);
    // The card has to leave the board as well, or loading would find the wonder there again.
    table->GetBoard(0).RemoveCard(building.Get());
    im.LoadFromTable();
    EXPECT_EQ(im.unfinishedWonder, nullptr);
    EXPECT_EQ(im.wonderStagesBuilt, 0);
}

TEST_F(ImageTableTest, TheCheckFindsEachKindOfDifference)
{
    keep.push_back(Board(0, farm[0], 2));
    keep.push_back(GiveCivil(0, farm[1]));
    keep.push_back(GiveCivil(0, mine[1]));
    Zov::PlayerImage& im = I(0);
    im.LoadFromTable();
    // Every row below relies on this starting point: only if image and table agree here can a
    // mismatch be put down to the row's change.
    ASSERT_TRUE(im.MatchesTable());

    struct Case {
        const char* what;
        std::function<void(Zov::PlayerImage&)> change;
    };
    // Each row changes one thing. Farm cards serve as leader and wonder because any card that the
    // table does not have there will do.
    const Case cases[] = {
        {"workers", [&](Zov::PlayerImage& m) { m.Slot(Zov::Area::Farm, 0).count = 3; }},
        {"slot in play", [&](Zov::PlayerImage& m) { m.Slot(Zov::Area::Mine, 3).inPlay = true; }},
        {"leader", [&](Zov::PlayerImage& m) { m.leader = farm[3]; }},
        {"blue bank", [&](Zov::PlayerImage& m) { m.blueBank += 1; }},
        {"workers pool", [&](Zov::PlayerImage& m) { m.freeWorkers = 0; }},
        {"wonders", [&](Zov::PlayerImage& m) { m.completedWonders.push_back(farm[2]); }},
        {"hand card", [&](Zov::PlayerImage& m) { m.civilHand[1]->card = lab[1]; }},
        {"hand size", [&](Zov::PlayerImage& m) { m.AddCardToHand(lab[2], false, -1); }},
    };
    for (const Case& c : cases) {
        Zov::PlayerImage copy(im);
        // Hand entries are reached through pointers. Building the hand anew gives the copy its own
        // entries, so the row that replaces a card does not write into the hand of im.
        copy.civilHand.clear();
        for (const auto& e : im.civilHand) copy.AddCardToHand(e->card, false, -1);
        c.change(copy);
        EXPECT_FALSE(copy.MatchesTable()) << c.what;
    }
    // The same hand cards in another order still agree.
    std::swap(im.civilHand[0], im.civilHand[1]);
    EXPECT_TRUE(im.MatchesTable());

    // The report names the board places and banks that differ, table first.
    Vesk::String agreed;
    im.ReportBoardDifferences(agreed);
    EXPECT_EQ(std::string(agreed.CStr()), "");
    // A plain copy is enough this time, since only a slot and a bank change and the hand is left
    // alone.
    Zov::PlayerImage copy(im);
    copy.Slot(Zov::Area::Farm, 0).count = 3;
    copy.blueBank -= 1;
    Vesk::String report;
    copy.ReportBoardDifferences(report);
    const std::string name = players[0]->GetName().CStr();
    const int blue = im.blueBank, yellow = im.yellowBank, workers = im.freeWorkers;
    const std::string slot = std::to_string(Zov::SlotIndex(Zov::Area::Farm, 0));
    const std::string farmName = farm[0]->GetName().CStr();
    // Both differences are appended to the same string, each ending in a line break tag. The slot
    // shows 2 workers on the table against 3 in the image, and the blue bank is one lower on the
    // image's side.
    EXPECT_EQ(std::string(report.CStr()),
              "Player " + name + " - slot " + slot + " inconsistency (" + farmName + " 2 workers 0 blue vs " +
                  farmName + " 3 workers 0 blue) <br />Player " + name + " - banks inconsistency (" +
                  std::to_string(blue) + " blue " + std::to_string(yellow) + " yellow " + std::to_string(workers) +
                  " workers vs " + std::to_string(blue - 1) + " blue " + std::to_string(yellow) + " yellow " +
                  std::to_string(workers) + " workers) <br />");
}

TEST_F(ImageTableTest, TheTableSpecialTechnologiesAreTakenOver)
{
    const auto* special = cards.Civil("{id: CARTOGRAPHY, age: 1, type: expl}");
    CardInstanceRef face(new CardInstance(special));
    table->GetBoard(0).PlaceCard(face.Get());
    ASSERT_NE(table->GetBoard(0).GetSpecialTechSlot(special->GetSpecialTechType()), nullptr);
    I(0).LoadFromTable();
    // With its special technologies emptied the image differs from the table, yet the check still
    // passes. MatchesTable is not a pure question here: it fills the image's entry from the table,
    // as the last line shows.
    for (auto& s : I(0).specialTechs) s = nullptr;
    EXPECT_TRUE(I(0).MatchesTable());
    EXPECT_EQ(I(0).specialTechs[special->GetSpecialTechType()], special);
}

TEST_F(ImageTableTest, HandReportsCountsTableFirstAndSkipsSpecialMilitaryCards)
{
    for (const auto* c : {farm[0], farm[1], mine[0], mine[1], lab[0]}) keep.push_back(GiveCivil(0, c));
    // This card goes to the image alone, which gives the 5 against 6 in the report.
    I(0).AddCardToHand(lab[1], false, -1);
    keep.push_back(GiveMilitary(0, cards.Military("{id: M1, type: E}")));
    // Only the image's entry is replaced, so position 0 has M1 on the table and M2 in the image.
    I(0).militaryHand[0].card = cards.Military("{id: M2, type: E}");
    Vesk::String report;
    I(0).ReportHandDifferences(report);
    const std::string name = players[0]->GetName().CStr();
    EXPECT_EQ(std::string(report.CStr()),
              "Player " + name + " - civil hand size inconsistency (5 vs 6) <br />" + "Player " + name +
                  " - military card 0 inconsistency (M1 vs M2) <br />");

    keep.push_back(GiveMilitary(0, cards.Military("{id: SPECIAL, type: X}")));
    Vesk::String quiet;
    // Removing the extra card evens out the civil hands. M2 is not put back, so the empty report
    // shows that a special card in the hand suspends the comparison of the military cards.
    I(0).civilHand.pop_back();
    I(0).ReportHandDifferences(quiet);
    EXPECT_EQ(std::string(quiet.CStr()), "");
}

TEST_F(ImageTableTest, SmallOperations)
{
    Zov::PlayerImage& im = I(0);
    im.civilActions = 0;
    im.usedCivilActions = 4;
    // Without an action left the call does nothing: the count stays at 0 instead of going
    // negative, and the used count stays at 4.
    im.UseCivilAction();
    EXPECT_EQ(im.civilActions, 0);
    EXPECT_EQ(im.usedCivilActions, 4);
    im.substituteActive = true;
    im.substituteCivilActions = 1;
    // With no ordinary action left, the active substitute pays.
    im.UseCivilAction();
    EXPECT_EQ(im.substituteCivilActions, 0);
    im.militaryActions = 1;
    im.UseMilitaryAction();
    // The second call finds no action left, so just one is counted as used.
    im.UseMilitaryAction();
    EXPECT_EQ(im.militaryActions, 0);
    EXPECT_EQ(im.usedMilitaryActions, 1);

    const auto* expansionLeader = cards.Civil("{id: NEW_LEADER, age: 2, type: P, set: E1}");
    ASSERT_TRUE(expansionLeader->IsExpansionCard());
    im.leaderAgeUsed = 0;
    im.MarkLeaderAge(expansionLeader, true);
    // A leader's age is one bit: age 2 sets 1 << 2 = 4.
    EXPECT_EQ(im.leaderAgeUsed, 1 << 2);
    env.options["leadersMixRule"] = 1;
    im.MarkLeaderAge(expansionLeader, true);
    // Under the option an expansion leader has a bit four places higher, 1 << (2 + 4) = 64. With
    // the 4 from before that makes 68, and unmarking takes away the 64 only.
    EXPECT_EQ(im.leaderAgeUsed, (1 << 2) | (1 << 6));
    im.MarkLeaderAge(expansionLeader, false);
    EXPECT_EQ(im.leaderAgeUsed, 1 << 2);

    im.AddCardToHand(farm[0], false, -1);
    // Index and card must both fit. Position 0 holds another card, so nothing is removed.
    im.RemoveCivilHandEntry(0, farm[1]);
    EXPECT_EQ(im.civilHand.size(), 1u);
    im.RemoveCivilHandEntry(0, farm[0]);
    EXPECT_TRUE(im.civilHand.empty());

    Develop(im, farm[0], 0, 2);
    Develop(im, mine[0], 0, 3);
    im.blueBank = 5;
    im.SaveTokenState2();
    // The two saves must not disturb each other: the restore below brings back both slots and the
    // bank from the first, while savedTokens of the mine still has the 3 from the second.
    im.SaveMineAndLabTokenState();
    im.Slot(Zov::Area::Farm, 0).tokens = 0;
    im.Slot(Zov::Area::Mine, 0).tokens = 0;
    im.blueBank = 10;
    im.RestoreTokenState2();
    EXPECT_EQ(im.Slot(Zov::Area::Farm, 0).tokens, 2);
    EXPECT_EQ(im.Slot(Zov::Area::Mine, 0).tokens, 3);
    EXPECT_EQ(im.blueBank, 5);
    EXPECT_EQ(im.Slot(Zov::Area::Mine, 0).savedTokens, 3);
}

}  // namespace
