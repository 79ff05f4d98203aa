// The future events becoming the current events on the table: which cards
// move, in which order (the order the view flies them in), and that the
// shuffle draws from the game's first generator only.
#include <gtest/gtest.h>

#include "TableTestSupport.h"

namespace {

using namespace tabletest;

// Future fills the future deck from the bottom up on the table's own event board, and IdsOf turns
// the moved cards into names, so a test can compare an order with a plain list of strings.
class EventBoardTest : public TableTest {
protected:
    CardInstanceRef Future(const std::string& id, const std::string& type, int age)
    {
        CardInstanceRef card = Make(cards.Mil(id, type, age));
        // The deck lists its cards as references, so a card stays alive in it when the caller
        // drops the returned one.
        table->GetEventBoard().GetFutureDeck().AddCardOnTop(card.Get());
        return card;
    }
    static std::vector<std::string> IdsOf(const std::vector<CardInstanceRef>& cards)
    {
        std::vector<std::string> ids;
        for (const CardInstanceRef& c : cards) ids.push_back(c->GetId().CStr());
        return ids;
    }
};

TEST_F(EventBoardTest, CardsMoveAgeByAgeTheYoungestFirstSoTheLowestAgeEndsOnTop)
{
    // The ages go in as 3, 1, 2, 1, so the expected 3, 2, 1, 1 can't come from the insertion order
    // or its reverse.
    Future("III", "E", 3);
    Future("Ia", "E", 1);
    Future("II", "E", 2);
    Future("Ib", "E", 1);
    const std::vector<CardInstanceRef> moved = table->MakeFutureEventsCurrent();
    const std::vector<std::string> order = IdsOf(moved);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], "III");
    EXPECT_EQ(order[1], "II");
    // Ia and Ib are shuffled between themselves, so either may come third; just the first letter
    // is compared.
    EXPECT_EQ(order[2][0], 'I');
    EXPECT_EQ(order[3][0], 'I');
    // The current deck from the bottom up is the order of the moves.
    EXPECT_EQ(Ids(table->GetEventBoard().GetCurrentDeck()), order);
    EXPECT_TRUE(table->GetEventBoard().GetFutureDeck().IsEmpty());
}

TEST_F(EventBoardTest, TheShuffleDrawsFromTheFirstGeneratorOnly)
{
    // Five cards of one age leave nothing to sort by, so the resulting order is the shuffle alone.
    for (int i = 0; i < 5; ++i) Future("E" + std::to_string(i), "E", 1);
    // A copy, taken before the move: replaying the shuffle on it gives the expected order without
    // advancing the game's own generator.
    Vesk::Random expected = context.GetRandom();
    const uint32_t opponents = context.GetOpponentRandom().GetState();
    std::vector<std::string> shuffled;
    for (const CardInstanceRef& c : table->GetEventBoard().GetFutureDeck().GetCards()) shuffled.push_back(c->GetId().CStr());
    Zov::ShuffleDeckOrder(shuffled, expected);
    table->MakeFutureEventsCurrent();
    EXPECT_EQ(Ids(table->GetEventBoard().GetCurrentDeck()), shuffled);
    // Equal states also pin the number of draws, which a matching order alone would not.
    EXPECT_EQ(context.GetRandom().GetState(), expected.GetState());
    EXPECT_EQ(context.GetOpponentRandom().GetState(), opponents);
}

TEST_F(EventBoardTest, ATutorialCountsItsTerritoriesOneAgeLower)
{
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial);
        host.tutorial = tutorial;
        // With the tutorial off, both age 2 cards precede EVENT_I. With it on, LAND_II (type N, a
        // territory) counts as 1 and is shuffled with EVENT_I.
        Future("LAND_II", "N", 2);
        Future("EVENT_I", "E", 1);
        Future("EVENT_II", "E", 2);
        const std::vector<std::string> order = IdsOf(table->MakeFutureEventsCurrent());
        ASSERT_EQ(order.size(), 3u);
        if (tutorial) {
            // The territory counts as age I: only the age II event moves first.
            EXPECT_EQ(order[0], "EVENT_II");
            EXPECT_NE(order[1], "EVENT_II");
        } else {
            EXPECT_EQ(order[2], "EVENT_I");
        }
        // The next pass then starts with an empty current deck.
        table->GetEventBoard().GetCurrentDeck().Clear();
    }
}

TEST_F(EventBoardTest, AnEmptyFutureDeckLeavesTheCurrentOneButMovesTheRecentCards)
{
    CardInstanceRef current = Make(cards.Mil("NEXT", "E", 1));
    table->GetEventBoard().GetCurrentDeck().AddCardOnTop(current.Get());
    CardInstanceRef revealed = Make(cards.Mil("SEEN", "E", 1));
    table->GetEventBoard().GetRecentCards().push_back(revealed);
    // The result lists cards that left the future deck; the recent card that moves is not among
    // them.
    EXPECT_TRUE(table->MakeFutureEventsCurrent().empty());
    EXPECT_EQ(Ids(table->GetEventBoard().GetCurrentDeck()), std::vector<std::string>{"NEXT"});
    EXPECT_TRUE(table->GetEventBoard().GetRecentCards().empty());
    ASSERT_EQ(table->GetEventBoard().GetMovedCards().size(), 1u);
    EXPECT_EQ(table->GetEventBoard().GetMovedCards()[0].Get(), revealed.Get());
}

}  // namespace
