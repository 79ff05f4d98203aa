#include <gtest/gtest.h>

#include "game/tablemodel/DeckModel.h"
#include "game/tablemodel/TableNotice.h"
#include "TableTestSupport.h"

namespace {

using namespace tabletest;
using Zov::DeckModel;

// Orders computed apart from this code, from the generator's formula
// (state := (1103515245 * state + 12345) mod 2^31; value := float(state) *
// 2^-31) and the shuffle's rule (j = trunc(float(value * (i + 1)))). Each
// row: seed, the order of a deck of cards 0..11 from the bottom, and the
// generator's state afterwards (11 draws).
struct ShuffleCase {
    uint32_t seed;
    std::vector<int> order;
    uint32_t stateAfter;
};

const ShuffleCase kShuffleCases[] = {
    {12345, {4, 1, 9, 8, 10, 0, 5, 2, 6, 11, 7, 3}, 1772930244u},
    {1, {2, 11, 8, 1, 9, 7, 3, 5, 4, 0, 6, 10}, 180171308u},
    {987654321, {4, 11, 8, 0, 2, 7, 9, 5, 1, 6, 10, 3}, 239375516u},
    {0, {5, 3, 10, 9, 11, 8, 4, 6, 1, 7, 0, 2}, 803550167u},
};

std::vector<int> ShuffledNumbers(int n, uint32_t seed, uint32_t* stateAfter = nullptr)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    Vesk::Random random(seed);
    Zov::ShuffleDeckOrder(v, random);
    if (stateAfter) *stateAfter = random.GetState();
    return v;
}

TEST(TableDeckShuffle, SeededOrderMatchesTheGeneratorsFormula)
{
    for (const ShuffleCase& c : kShuffleCases) {
        uint32_t state = 0;
        EXPECT_EQ(ShuffledNumbers(12, c.seed, &state), c.order) << "seed " << c.seed;
        EXPECT_EQ(state, c.stateAfter) << "seed " << c.seed;
    }
}

TEST(TableDeckShuffle, DeckOfCardsShufflesLikeItsEntries)
{
    Cards cards;
    DeckModel deck;
    std::vector<CardInstanceRef> made;
    for (int i = 0; i < 12; ++i) {
        made.push_back(Make(cards.Card("C" + std::to_string(i), "farm", 1)));
        deck.AddCardOnTop(made.back().Get());
    }
    Vesk::Random random(12345);
    deck.Shuffle(random);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(deck.GetCard(i), made[kShuffleCases[0].order[i]].Get()) << i;
}

TEST(TableDeckShuffle, OneCardDeckDrawsNothing)
{
    uint32_t state = 0;
    EXPECT_EQ(ShuffledNumbers(1, 7, &state), std::vector<int>({0}));
    EXPECT_EQ(state, 7u);
    EXPECT_EQ(ShuffledNumbers(0, 7, &state), std::vector<int>());
    EXPECT_EQ(state, 7u);
}

// The generator gives exactly 1.0 for its 64 largest states. Seed 230538014
// makes the first draw 1.0, seed 801440601 the second.
TEST(TableDeckShuffle, DrawOfOneSwapsWithTheNextEntryButNeverPastTheEnd)
{
    Vesk::Random probe(230538014);
    ASSERT_EQ(probe.NextFloat(), 1.0f);
    // i = 1 draws 1.0: j = 2 is still an entry, so 1 and 2 swap; i = 2 then
    // draws 0.486 (j = 1) and swaps them back.
    EXPECT_EQ(ShuffledNumbers(3, 230538014), std::vector<int>({0, 1, 2}));
    // The last step draws 1.0: j would be 2 in a deck of two, so it stays.
    EXPECT_EQ(ShuffledNumbers(2, 230538014), std::vector<int>({0, 1}));
    // 0.107 at i = 1 (j = 0), then 1.0 at i = 2 (j = 3, past the end).
    EXPECT_EQ(ShuffledNumbers(3, 801440601), std::vector<int>({1, 0, 2}));
}

class NoticeLog : public Zov::TableListener {
public:
    std::vector<std::string> seen;
    void OnTableNotice(const Zov::TableNotice& n) override
    {
        std::string what = n.kind == Zov::TableNotice::CardLeft      ? "left"
                           : n.kind == Zov::TableNotice::CardEntered ? "entered"
                           : n.kind == Zov::TableNotice::DeckShuffled ? "shuffled"
                                                                        : "other";
        seen.push_back(what + " " + std::to_string(n.place.id) + ":" + std::to_string(n.place.index) +
                       (n.card ? " " + std::string(n.card->GetId().CStr()) : ""));
    }
};

TEST(TableDeckModel, StackOperationsAndTheirNotices)
{
    Cards cards;
    Zov::TableNotifier notifier;
    NoticeLog log;
    notifier.Subscribe(&log);
    DeckModel a(Zov::TableDeckId::Civil(1), &notifier);
    DeckModel b(Zov::TableDeckId::Invisible, &notifier);
    CardInstanceRef x = Make(cards.Card("X", "farm", 1));
    CardInstanceRef y = Make(cards.Card("Y", "farm", 1));
    CardInstanceRef z = Make(cards.Card("Z", "farm", 1));
    a.AddCardOnTop(x.Get());
    a.AddCardOnTop(y.Get());
    a.AddCardAtBottom(z.Get());
    EXPECT_EQ(Ids(a), std::vector<std::string>({"Z", "X", "Y"}));
    EXPECT_EQ(a.GetTopCard(), y.Get());
    EXPECT_EQ(a.IndexOf(x.Get()), 1);
    EXPECT_EQ(x->GetFacing(), Zov::FacingDown);

    // Taking everything reverses the order of the moved cards.
    log.seen.clear();
    b.TakeAllFrom(a);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(Ids(b), std::vector<std::string>({"Y", "X", "Z"}));
    EXPECT_EQ(log.seen[0], "left 1:2 Y");
    EXPECT_EQ(log.seen[1], "entered 30:0 Y");

    // Nothing to take or remove changes nothing.
    EXPECT_FALSE(a.TakeTopCard());
    EXPECT_FALSE(a.RemoveCard(x.Get()));
    EXPECT_EQ(a.GetCard(0), nullptr);
    EXPECT_EQ(b.GetCard(3), nullptr);
    EXPECT_EQ(b.GetCard(-1), nullptr);
    EXPECT_EQ(b.RemoveCard(x.Get()).Get(), x.Get());
    EXPECT_EQ(Ids(b), std::vector<std::string>({"Y", "Z"}));
    notifier.Unsubscribe(&log);
    EXPECT_EQ(notifier.GetListenerCount(), 0);
}

}  // namespace
