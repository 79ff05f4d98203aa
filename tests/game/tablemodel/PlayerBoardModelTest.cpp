/*
 * Checks what one player's board and hand do as cards come and go. Cards are placed through
 * PlaceCard, which finds the place from the card's type and age, pushes out an earlier occupant
 * and reports whether the card belongs on a board at all. The board cases run on seat 0, except
 * the starting workers, which get a new table for each case. Removals are followed by undo calls
 * where the board keeps something to restore, so the order of the steps inside a test matters.
 */
#include <gtest/gtest.h>

#include "TableTestSupport.h"

namespace {

using namespace tabletest;

// Works on seat 0's board and keeps a reference to each card it plays, so that the raw pointers
// handed to the tests stay valid after a card is displaced or removed.
class TableBoardTest : public TableTest {
protected:
    Zov::PlayerBoardModel& board() { return table->GetBoard(0); }
    // A card the board refuses fails the test here with its id, so this suits only cards that have
    // a place; the refused action card below calls PlaceCard directly.
    CardInstance* Play(const std::string& id, const std::string& type, int age)
    {
        made.push_back(Make(cards.Card(id, type, age)));
        EXPECT_TRUE(board().PlaceCard(made.back().Get())) << id;
        return made.back().Get();
    }
    std::vector<CardInstanceRef> made;
};

TEST_F(TableBoardTest, PlayingIntoAnOccupiedPlaceDiscardsTheEarlierCard)
{
    CardInstance* farmA = Play("AGRICULTURE", "farm", 0);
    CardInstance* farmI = Play("IRRIGATION", "farm", 1);
    // The slot depends on type and age together, so the two farms lie side by side in slots 0 and
    // 1 and neither displaces the other.
    EXPECT_EQ(board().GetTechSlot(0), farmA);
    EXPECT_EQ(board().GetTechSlot(1), farmI);
    EXPECT_EQ(board().GetHighestTechnologyAge(), 1);

    CardInstance* despotism = Play("DESPOTISM", "G", 0);
    CardInstance* monarchy = Play("MONARCHY", "G", 1);
    EXPECT_EQ(board().GetGovernmentSlot(), monarchy);
    // There is one government place: the second government sends the first to the invisible deck,
    // and a search of the board no longer finds it.
    EXPECT_EQ(table->GetInvisibleDeck().GetTopCard(), despotism);
    EXPECT_EQ(board().FindTechnologyCard(monarchy->GetCivil()), monarchy);
    EXPECT_EQ(board().FindCardByDefinition(despotism->GetCivil()), nullptr);

    CardInstance* archery = Play("ARCHERY", "milit", 1);
    CardInstance* tactics = Play("TACTICS", "milit", 2);
    // A special technology has one place for its kind whatever the age, so the age 2 card replaces
    // the age 1 card.
    EXPECT_EQ(board().GetSpecialTechSlot(Zov::SpecialMilitary), tactics);
    EXPECT_EQ(table->GetInvisibleDeck().GetTopCard(), archery);
    EXPECT_EQ(archery->GetLocation(), Zov::LocationBoard);  // the deck does not move its location

    CardInstanceRef action = Make(cards.Card("ENGINEERING_GENIUS_1", "A", 0));
    EXPECT_FALSE(board().PlaceCard(action.Get()));
    // Six cards were accepted and two of them displaced: AGRICULTURE, IRRIGATION, MONARCHY and
    // TACTICS remain. The refused action card left nothing behind.
    EXPECT_EQ(board().GetBoardCards().size(), 4u);
}

TEST_F(TableBoardTest, WondersCompleteInTurnAndUndo)
{
    CardInstance* first = Play("PYRAMIDS", "W", 0);
    EXPECT_EQ(board().GetWonderInProgress(), first);
    // Starting a second wonder completes the first, as just one can be in progress.
    CardInstance* second = Play("COLOSSUS", "W", 0);
    EXPECT_EQ(board().GetWonderInProgress(), second);
    ASSERT_EQ(board().GetCompletedWonders().size(), 1u);
    EXPECT_EQ(board().GetCompletedWonders()[0].Get(), first);

    board().RemoveCard(second);  // the wonder in progress: only forgotten
    EXPECT_EQ(board().GetWonderInProgress(), nullptr);
    EXPECT_EQ(board().GetCompletedWonders().size(), 1u);
    // Undo takes the newest completed wonder back into progress. The place was emptied by the
    // removal above, so nothing is overwritten.
    board().UndoCompleteWonder();
    EXPECT_EQ(board().GetWonderInProgress(), first);
    board().CompleteWonder();
    board().RemoveCard(first);  // a completed one: the newest is dropped
    EXPECT_TRUE(board().GetCompletedWonders().empty());

    const CardDefinition* ravaged = cards.Card("PYRAMIDS_RAVAGED", "W", 0);
    CardInstance* third = Play("GREAT_WALL", "W", 1);
    // The instance stays the same and takes on another definition, so pointers to the card remain
    // good while its civil definition changes.
    board().ChangeCardDefinition(third->GetCivil(), ravaged);
    EXPECT_EQ(third->GetCivil(), ravaged);
}

TEST_F(TableBoardTest, UrbanKindsKeepLabAndTempleFirst)
{
    Play("PRINTING_PRESS", "library", 1);
    CardInstance* drama = Play("DRAMA", "theater", 1);
    // Kinds 2 and 3 are listed although no such card was played; 4 and 5 appear with the library
    // and the theater and go again with them.
    EXPECT_EQ(board().GetUrbanKindsOrder(), std::vector<int>({2, 3, 4, 5}));
    // A technology slot is the building kind times four plus the age, here the library of age 1.
    board().RemoveCard(board().GetTechSlot(Zov::BuildingLibrary * 4 + 1));
    EXPECT_EQ(board().GetUrbanKindsOrder(), std::vector<int>({2, 3, 5}));
    board().RemoveCard(drama);
    EXPECT_EQ(board().GetUrbanKindsOrder(), std::vector<int>({2, 3}));
    // With no technology left the highest age falls back to 0, not to a negative value.
    EXPECT_EQ(board().GetHighestTechnologyAge(), 0);
}

TEST_F(TableBoardTest, StartingWorkersByStartSettings)
{
    struct Case {
        bool airForces;
        bool tutorial;
        int infantry;
        int air;
    };
    // Farm and mine get two workers and the lab one in each case. The fifth worker goes to the
    // infantry, or to the air force with that setting; in the tutorial neither gets it.
    const Case cases[] = {{false, false, 1, 0}, {true, false, 0, 1}, {false, true, 0, 0}};
    for (const Case& c : cases) {
        // A new table for each case, so that no cards or workers carry over from the one before.
        Vesk::RefPtr<Zov::TableModel> t(new Zov::TableModel(context, 1));
        Zov::PlayerBoardModel& b = t->GetBoard(0);
        std::vector<CardInstanceRef> start = {Make(cards.Card("AGRICULTURE", "farm", 0)), Make(cards.Card("BRONZE", "mine", 0)),
                                              Make(cards.Card("PHILOSOPHY", "lab", 0)), Make(cards.Card("WARRIORS", "inf", 0)),
                                              Make(cards.Card("AIR", "air", 3))};
        for (auto& card : start) b.PlaceCard(card.Get());
        b.PlaceStartingWorkers(c.airForces, c.tutorial);
        EXPECT_EQ(start[0]->GetYellowTokens(), 2);
        EXPECT_EQ(start[1]->GetYellowTokens(), 2);
        EXPECT_EQ(start[2]->GetYellowTokens(), 1);
        EXPECT_EQ(start[3]->GetYellowTokens(), c.infantry);
        EXPECT_EQ(start[4]->GetYellowTokens(), c.air);
    }
}

TEST_F(TableBoardTest, ColoniesAreKeptForUndo)
{
    CardInstanceRef a = Make(cards.Mil("INHABITED", "N", 1));
    CardInstanceRef b = Make(cards.Mil("FERTILE", "N", 1));
    board().InsertColony(a.Get());
    // Index 0 puts the colony in front of the one already there.
    board().InsertColony(b.Get(), 0);
    EXPECT_EQ(board().GetColonyCards()[0].Get(), b.Get());
    // The flag decides whether the removed colony is kept for undo. It is true for b and false for
    // a, so the first pop gives b and the second an empty reference.
    board().RemoveColony(b.Get(), true);
    board().RemoveColony(a.Get(), false);
    EXPECT_TRUE(board().GetColonyCards().empty());
    EXPECT_EQ(board().PopRemovedColony().Get(), b.Get());
    EXPECT_FALSE(board().PopRemovedColony());
    // Spending fails while none is held, and works after one has been added.
    EXPECT_FALSE(board().SpendCaduceus());
    board().AddCaduceus();
    EXPECT_TRUE(board().SpendCaduceus());
}

TEST_F(TableTest, HandsKeepCivilAndMilitaryCardsApart)
{
    Zov::HandModel& hand = table->GetHand(1);
    CardInstanceRef c1 = Make(cards.Card("IRON", "mine", 1));
    CardInstanceRef c2 = Make(cards.Card("DRAMA", "theater", 1));
    CardInstanceRef m1 = Make(cards.Mil("RAID", "A", 1));
    hand.AddCivilCard(c1.Get());
    hand.InsertCard(c2.Get(), 0);
    hand.AddMilitaryCard(m1.Get());
    // Indexes count within the civil or the military cards, so c2 and m1 are both at 0. The
    // insertion at 0 moved c1 to 1.
    EXPECT_EQ(hand.GetCardIndex(c2.Get()), 0);
    EXPECT_EQ(hand.GetCardIndex(c1.Get()), 1);
    EXPECT_EQ(hand.GetCardIndex(m1.Get()), 0);
    EXPECT_EQ(hand.FindCivilCard(c1->GetCivil()), c1.Get());
    EXPECT_EQ(c1->GetOwner(), 1);
    EXPECT_EQ(m1->GetFacing(), Zov::FacingOwnerOnly);
    EXPECT_EQ(hand.TakeCivilCardAt(0).Get(), c2.Get());
    // A card that is no longer in the hand has index -1.
    EXPECT_EQ(hand.GetCardIndex(c2.Get()), -1);
    // An index past the end gives an empty reference.
    EXPECT_FALSE(hand.TakeMilitaryCardAt(3));
}

}  // namespace
