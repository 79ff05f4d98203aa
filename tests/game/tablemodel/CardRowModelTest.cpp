/*
 * Checks a row of 13 positions through its life: costs and crosses, removal from the left, closing
 * gaps, dealing from a deck, and marks on taken positions. The row keeps the cards, while its
 * slots and image hold what is shown, so tests call a refresh before reading costs or crosses. The
 * last test compares a separate snapshot of the row with the table of the current game context.
 */
#include <gtest/gtest.h>

#include "game/rules/image/PlayerImage.h"
#include "game/tablemodel/CardRowModel.h"
#include "game/tablemodel/DeckModel.h"
#include "game/tablemodel/TableNotice.h"
#include "TableTestSupport.h"

namespace {

using namespace tabletest;
using Zov::CardRowModel;
using Zov::DeckModel;

class TableCardRowTest : public ::testing::Test {
protected:
    // Fills the given positions with cards named "R<position>".
    void Fill(std::initializer_list<int> positions)
    {
        for (int p : positions) {
            made.push_back(Make(cards.Card("R" + std::to_string(p), "farm", 1)));
            row.PlaceCard(made.back().Get(), p);
        }
    }
    std::vector<std::string> RowIds() const
    {
        std::vector<std::string> ids;
        for (int i = 0; i < 13; ++i) ids.push_back(row.GetCardAt(i) ? row.GetCardAt(i)->GetId().CStr() : "-");
        return ids;
    }

    // Declared first and so destroyed last, after the row and the card instances made from its
    // definitions.
    Cards cards;
    CardRowModel row;
    std::vector<CardInstanceRef> made;
};

TEST_F(TableCardRowTest, PositionCostsAndCrossesByPlayerCount)
{
    const int costs[13] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(CardRowModel::GetPositionCost(i), costs[i]) << i;

    // players -> positions with a cross; one player behaves like two.
    const std::pair<int, int> crosses[] = {{1, 3}, {2, 3}, {3, 2}, {4, 1}};
    for (auto [players, expected] : crosses) {
        row.SetPlayerCount(players);
        // The new player count is followed by a refresh before the crosses are read from the
        // slots.
        row.RefreshImage();
        int n = 0;
        for (int i = 0; i < 13; ++i) n += row.GetSlot(i)->cross ? 1 : 0;
        EXPECT_EQ(n, expected) << players;
        EXPECT_TRUE(row.GetSlot(0)->cross);
        // With three players two crosses are expected, so slot 0 has one and slot 2, the first
        // past them, has none.
        EXPECT_FALSE(row.GetSlot(expected)->cross);
    }
    EXPECT_EQ(row.GetSlot(13), nullptr);
    EXPECT_EQ(row.GetCardAt(-1), nullptr);
}

TEST_F(TableCardRowTest, CardsToDealCountTheRemovedAndTheEmptyPositions)
{
    Fill({0, 1, 2, 3, 5, 6, 7, 9, 10, 11, 12});  // positions 5 and 9 (indexes 4 and 8) empty
    // Positions about to be cleared and positions already empty add up: three players clear two,
    // and two are empty, giving 4. Two players give 3 + 2 = 5, four give 1 + 2 = 3.
    EXPECT_EQ(row.CountCardsToDeal(3), 4);
    EXPECT_EQ(row.CountCardsToDeal(2), 5);
    EXPECT_EQ(row.CountCardsToDeal(4), 3);
    EXPECT_EQ(row.CountCardsToDeal(1), 5);
}

TEST_F(TableCardRowTest, RemoveFirstCardsSendsThemToThePileAndReportsWonders)
{
    Fill({1, 4});
    CardInstanceRef wonder = Make(cards.Card("COLOSSUS", "W", 0));
    row.PlaceCard(wonder.Get(), 0);
    DeckModel pile(Zov::TableDeckId::Invisible);
    std::vector<CardInstanceRef> wonders;
    EXPECT_EQ(row.RemoveFirstCards(2, pile, &wonders), 2);  // positions 1-3; 3 is empty
    // Removal runs from left to right, so the wonder of position 0 lies at the bottom of the pile
    // with R1 on top of it.
    EXPECT_EQ(Ids(pile), std::vector<std::string>({"COLOSSUS", "R1"}));
    ASSERT_EQ(wonders.size(), 1u);
    EXPECT_EQ(wonders[0].Get(), wonder.Get());
    EXPECT_EQ(RowIds()[4], "R4");
    // Nothing left in the first positions: nothing removed.
    EXPECT_EQ(row.RemoveFirstCards(2, pile), 0);
    EXPECT_EQ(row.RemoveFirstCards(4, pile), 0);
}

TEST_F(TableCardRowTest, CloseGapsKeepsTheOrderAndDealFillsFromTheLeft)
{
    Fill({1, 3, 4, 8, 12});
    row.CloseGaps();
    EXPECT_EQ(RowIds(), std::vector<std::string>({"R1", "R3", "R4", "R8", "R12", "-", "-", "-", "-", "-", "-", "-", "-"}));
    // The image follows CloseGaps without a refresh call of its own.
    EXPECT_EQ(row.GetImage()->GetCard(4), row.GetCardAt(4)->GetCivil());
    EXPECT_EQ(row.GetImage()->GetCard(5), nullptr);

    // A deck of two cards with eight empty positions fills the two leftmost.
    Zov::TableNotifier notifier;
    struct Seq : Zov::TableListener {
        std::vector<std::pair<int, int>> dealt;  // position, order
        void OnTableNotice(const Zov::TableNotice& n) override
        {
            if (n.kind == Zov::TableNotice::CardEntered && n.place.kind == Zov::TablePlace::CardRow) {
                dealt.emplace_back(n.place.index, n.sequence);
            }
        }
    } seq;
    notifier.Subscribe(&seq);
    row.SetNotifier(&notifier);
    DeckModel deck;
    CardInstanceRef a = Make(cards.Card("A", "mine", 1));
    CardInstanceRef b = Make(cards.Card("B", "mine", 1));
    deck.AddCardOnTop(a.Get());
    deck.AddCardOnTop(b.Get());
    EXPECT_EQ(row.DealFromDeck(deck), 2);
    EXPECT_TRUE(deck.IsEmpty());
    EXPECT_EQ(RowIds()[5], "B");  // the top card first
    EXPECT_EQ(RowIds()[6], "A");
    EXPECT_EQ(row.FirstEmptySlot(), 7);
    // The order numbers start at 1 and follow the dealing, whatever the position: slot 5 is first,
    // slot 6 second.
    EXPECT_EQ(seq.dealt, (std::vector<std::pair<int, int>>{{5, 1}, {6, 2}}));
    EXPECT_EQ(b->GetLocation(), Zov::LocationCardRow);
    EXPECT_EQ(b->GetFacing(), Zov::FacingUp);
    // The row is a fixture member and outlives the local notifier, so it must let go of it before
    // the test returns.
    row.SetNotifier(nullptr);
}

TEST_F(TableCardRowTest, TakenPositionKeepsItsBallsUntilTheMarksAreCleared)
{
    Fill({0, 6});
    row.RefreshCosts(nullptr);
    EXPECT_EQ(row.GetSlot(6)->cost, 2);
    EXPECT_EQ(row.GetSlot(7)->cost, 0);  // empty, no mark

    // The mark has to be set while the card is still there, because an empty position takes none,
    // as the check on position 7 shows.
    row.MarkTaken(6, 1);
    CardInstanceRef taken = row.DetachCard(row.GetCardAt(6));
    ASSERT_TRUE(taken);
    row.RefreshCosts(nullptr);
    EXPECT_EQ(row.GetSlot(6)->cost, 2);
    EXPECT_EQ(row.GetSlot(6)->takenBy, 1);
    EXPECT_EQ(row.GetSlot(6)->takenPicture, taken->GetCivil());
    // The card has gone from the image; only the slot still keeps its picture, its cost and the
    // seat that took it.
    EXPECT_EQ(row.GetImage()->GetCard(6), nullptr);

    row.MarkTaken(7, 1);  // an empty position takes no mark
    EXPECT_FALSE(row.GetSlot(7)->HasTakenMark());

    row.ClearTakenMarks();
    row.RefreshCosts(nullptr);
    EXPECT_EQ(row.GetSlot(6)->cost, 0);
    // Placing a card onto a filled position does nothing.
    CardInstanceRef other = Make(cards.Card("O", "farm", 1));
    row.PlaceCard(other.Get(), 0);
    EXPECT_EQ(RowIds()[0], "R0");
    EXPECT_EQ(other->GetLocation(), Zov::LocationNone);
}

TEST_F(TableCardRowTest, CostsFollowTheViewedPlayersBoard)
{
    CardInstanceRef wonder = Make(cards.Card("PYRAMIDS", "W", 0));
    row.PlaceCard(wonder.Get(), 5);
    Fill({0});
    Zov::PlayerImage image;
    const CardDefinition* built = cards.Card("COLOSSUS", "W", 0);
    // The same definition is added twice, and both entries count towards the price.
    image.completedWonders.push_back(built);
    image.completedWonders.push_back(built);
    row.RefreshCosts(&image);
    EXPECT_EQ(row.GetSlot(5)->cost, 4);  // 2 for the position, one per wonder owned
    EXPECT_EQ(row.GetSlot(0)->cost, 1);
    // Costs are worked out afresh at each refresh, so without a viewed player the price falls back
    // to that of the position.
    row.RefreshCosts(nullptr);
    EXPECT_EQ(row.GetSlot(5)->cost, 2);
}

TEST_F(TableCardRowTest, SnapshotComparesWithTheRunningTable)
{
    Zov::GameContext context(1);
    Vesk::RefPtr<Zov::TableModel> table(new Zov::TableModel(context, 2));
    context.SetTable(table.Get());
    Zov::CardRowImageRef empty(new Zov::CardRowImage());
    {
        // MatchesTable takes no argument and finds the table through the current context, so the
        // comparison can succeed only inside this scope.
        Zov::ScopedGameContext scoped(&context);
        EXPECT_TRUE(empty->MatchesTable());
        CardInstanceRef card = Make(cards.Card("X", "farm", 1));
        table->GetCardRow().PlaceCard(card.Get(), 3);
        EXPECT_FALSE(empty->MatchesTable());
        Zov::CardRowImageRef copy(new Zov::CardRowImage(table->GetCardRow().GetImage()));
        EXPECT_TRUE(copy->MatchesTable());
        // Taking the card changes the copy alone: the table still has it at position 3, so the two
        // no longer match.
        EXPECT_EQ(copy->TakeCard(3), card->GetCivil());
        EXPECT_FALSE(copy->MatchesTable());
    }
    EXPECT_FALSE(empty->MatchesTable());  // no game runs
}

}  // namespace
