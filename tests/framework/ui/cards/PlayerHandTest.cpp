// Player hands: five cards laid out in every mode with and without a
// selected card, the width limit, the alignments, single cards, two cards
// with the second selected, insertion and draw order, removal, facing,
// animated layouts and the layers of animating cards.
#include <cmath>

#include "framework/ui/cards/PlayerHand.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Duv::Card;
using Duv::PlayerHand;
using Vesk::RefPtr;

// The expected place of one card: x and y are its centre, which is why ExpectSpots insists on
// IsByCenter, and the one scale stands for both axes.
struct Spot {
    float x, y, rotation, scale;
};

// The hands are 300 high and their cards 100 x 150, so where the width suffices a row shows cards
// 200 wide and the curved modes cards 160 wide. Without a selection the centres lie 0.9 of a card
// width apart: 180 in a row, 144 on a curve.
class PlayerHandTest : public uitest::UITest {
protected:
    // A hand of the size holding n cards of 100 x 150.
    PlayerHand* Hand(float w, float h, int n, int mode, int alignment = Duv::kHandCentre)
    {
        auto* hand = Add(new PlayerHand(mode, alignment));
        hand->SetSize(w, h);
        // A time of 0 puts the cards in place at once, so positions can be checked without running
        // a frame.
        for (int i = 0; i < n; ++i) hand->AddCard(NewCard(), 0);
        return hand;
    }
    // Returns a bare pointer, so the caller has to give the card to a parent or hold it in a
    // RefPtr.
    static Card* NewCard()
    {
        auto* card = new Card;
        card->SetSize(100, 150);
        return card;
    }
    static void ExpectSpots(const PlayerHand& hand, const std::vector<Spot>& spots, const std::string& what)
    {
        // A failed assertion leaves only this function: the loop below never asks for cards the
        // hand lacks, and the caller goes on with its next case.
        ASSERT_EQ(spots.size(), size_t(hand.GetCardCount())) << what;
        for (size_t i = 0; i < spots.size(); ++i) {
            const Card& card = *hand.GetCard(int(i));
            const std::string at = what + ", card " + std::to_string(i);
            EXPECT_TRUE(card.IsByCenter()) << at;
            // GetX and GetY give the place the layout chose, not the one an animation is showing.
            // The tolerances leave room for the rounding of the tables.
            EXPECT_NEAR(spots[i].x, card.GetX(), 0.02) << at;
            EXPECT_NEAR(spots[i].y, card.GetY(), 0.02) << at;
            EXPECT_NEAR(spots[i].rotation, card.GetRotation(), 2e-4) << at;
            EXPECT_NEAR(spots[i].scale, card.GetScaleX(), 1e-3) << at;
            EXPECT_NEAR(spots[i].scale, card.GetScaleY(), 1e-3) << at;
        }
    }
};

TEST_F(PlayerHandTest, FiveCardsInEveryModeWithAndWithoutASelectedCard)
{
    // A hand of 1000 x 300: the row scales the cards by 300 / 150 = 2, the
    // curved modes by (300 - 60) / 150 = 1.6 (amplitude 60, band top 120).
    struct Case {
        // 0 is an arc of tilted cards, 1 the same arc with upright cards, 2 a straight slope down
        // to the right, 3 its mirror image and 4 a level row.
        int mode;
        // -1 for none. A selected card is 1.2 times as large (1.6 becomes 1.92, 2 becomes 2.4) and
        // its neighbours give way: in mode 1 the step of 144 grows to 164 on its left and 167.2 on
        // its right.
        int selected;
        // The curved values follow from x, with centres running over 1000 - 160 = 840. On the arc
        // y = 180 - 60 * sin(pi * (x - 80) / 840), so x = 212 gives 151.568. Mode 0 tilts by up to
        // 15 degrees at the ends: (500 - 212) / 420 * 0.2618 = 0.1795. Mode 2 has y = 150 + (x -
        // 500) * 60 / 840, 129.429 at x = 212, and mode 3 flips the sign of that slope.
        std::vector<Spot> spots;
    } cases[] = {
        {0, -1, {{212, 151.568f, 0.1795f, 1.6f}, {356, 128.493f, 0.0898f, 1.6f}, {500, 120, 0, 1.6f},
                 {644, 128.493f, -0.0898f, 1.6f}, {788, 151.568f, -0.1795f, 1.6f}}},
        {0, 2, {{196, 154.779f, 0.1895f, 1.6f}, {344, 129.926f, 0.0972f, 1.6f}, {508, 120.027f, -0.005f, 1.92f},
                {675.2f, 132.426f, -0.1092f, 1.6f}, {823.2f, 158.75f, -0.2015f, 1.6f}}},
        {1, -1, {{212, 151.568f, 0, 1.6f}, {356, 128.493f, 0, 1.6f}, {500, 120, 0, 1.6f},
                 {644, 128.493f, 0, 1.6f}, {788, 151.568f, 0, 1.6f}}},
        {1, 2, {{196, 154.779f, 0, 1.6f}, {344, 129.926f, 0, 1.6f}, {508, 120.027f, 0, 1.92f},
                {675.2f, 132.426f, 0, 1.6f}, {823.2f, 158.75f, 0, 1.6f}}},
        {2, -1, {{212, 129.429f, 0, 1.6f}, {356, 139.714f, 0, 1.6f}, {500, 150, 0, 1.6f},
                 {644, 160.286f, 0, 1.6f}, {788, 170.571f, 0, 1.6f}}},
        {2, 2, {{196, 128.286f, 0, 1.6f}, {344, 138.857f, 0, 1.6f}, {508, 150.571f, 0, 1.92f},
                {675.2f, 162.514f, 0, 1.6f}, {823.2f, 173.086f, 0, 1.6f}}},
        {3, -1, {{212, 170.571f, 0, 1.6f}, {356, 160.286f, 0, 1.6f}, {500, 150, 0, 1.6f},
                 {644, 139.714f, 0, 1.6f}, {788, 129.429f, 0, 1.6f}}},
        {3, 2, {{196, 171.714f, 0, 1.6f}, {344, 161.143f, 0, 1.6f}, {508, 149.429f, 0, 1.92f},
                {675.2f, 137.486f, 0, 1.6f}, {823.2f, 126.914f, 0, 1.6f}}},
        // Centred row: w = 200, J = 720 < 800, x0 = 140.
        {4, -1, {{140, 150, 0, 2}, {320, 150, 0, 2}, {500, 150, 0, 2}, {680, 150, 0, 2}, {860, 150, 0, 2}}},
        // J = 760, x0 = 120, O = 0.0263, E = 0.275.
        {4, 2, {{120, 150, 0, 2}, {305, 150, 0, 2}, {510, 150, 0, 2.4f}, {719, 150, 0, 2}, {904, 150, 0, 2}}},
    };
    for (const Case& c : cases) {
        PlayerHand* hand = Hand(1000, 300, 5, c.mode);
        // No layout call follows, so this also checks that SelectCard lays the hand out itself.
        // Null stands for no selection.
        hand->SelectCard(c.selected >= 0 ? hand->GetCard(c.selected) : nullptr);
        ExpectSpots(*hand, c.spots, "mode " + std::to_string(c.mode) + " selected " + std::to_string(c.selected));
        hand->RemoveFromParent();
    }
}

TEST_F(PlayerHandTest, WidthLimitsAlignmentsAndSpecialCounts)
{
    struct Case {
        const char* what;
        float w;
        // Alignment 0 is left, 1 right and 2 centre; selected is -1 for none.
        int n, mode, alignment, selected;
        // The narrow hand has cards 120 wide, so their centres run from 60 to 240 in steps of 180
        // / 4 = 45. Left puts the first centre half a card in, at 100, and right the last at 1000
        // - 100 = 900. Two cards with the second selected just touch: 100 + 120 = 220 from 390 to
        // 610. A single card in mode 0 keeps the curved scale of 1.6 but lies at mid-height, 150,
        // not at the arc's top.
        std::vector<Spot> spots;
    } cases[] = {
        {"too narrow: g = 300 / 5 / 0.5 / 100, spread over the whole width", 300, 5, 4, 2, -1,
         {{60, 150, 0, 1.2f}, {105, 150, 0, 1.2f}, {150, 150, 0, 1.2f}, {195, 150, 0, 1.2f}, {240, 150, 0, 1.2f}}},
        {"left", 1000, 5, 4, 0, -1,
         {{100, 150, 0, 2}, {280, 150, 0, 2}, {460, 150, 0, 2}, {640, 150, 0, 2}, {820, 150, 0, 2}}},
        {"right", 1000, 5, 4, 1, -1,
         {{180, 150, 0, 2}, {360, 150, 0, 2}, {540, 150, 0, 2}, {720, 150, 0, 2}, {900, 150, 0, 2}}},
        {"two cards, the second selected: no extra gap", 1000, 2, 4, 2, 1, {{390, 150, 0, 2}, {610, 150, 0, 2.4f}}},
        {"one card left", 1000, 1, 4, 0, -1, {{100, 150, 0, 2}}},
        {"one card right", 1000, 1, 4, 1, -1, {{900, 150, 0, 2}}},
        {"one card centred", 1000, 1, 0, 2, -1, {{500, 150, 0, 1.6f}}},
        {"three in a fan: outer cards lower and tilted", 1000, 3, 0, 2, -1,
         {{356, 128.493f, 0.0898f, 1.6f}, {500, 120, 0, 1.6f}, {644, 128.493f, -0.0898f, 1.6f}}},
        {"an unknown mode lies as a row", 1000, 2, 9, 2, -1, {{410, 150, 0, 2}, {590, 150, 0, 2}}},
    };
    for (const Case& c : cases) {
        PlayerHand* hand = Hand(c.w, 300, c.n, c.mode, c.alignment);
        if (c.selected >= 0) hand->SelectCard(hand->GetCard(c.selected));
        ExpectSpots(*hand, c.spots, c.what);
        hand->RemoveFromParent();
    }
}

TEST_F(PlayerHandTest, TheSelectedCardGrowsInItsPlace)
{
    PlayerHand* hand = Hand(1000, 300, 5, 1);
    hand->SelectCard(hand->GetCard(2));
    // The lift of one half keeps the grown card at its place on the arc.
    EXPECT_NEAR(120.027f, hand->GetCard(2)->GetY(), 0.01);
    EXPECT_NEAR(129.926f, hand->GetCard(1)->GetY(), 0.01);
    RefPtr<Card> fromElsewhere(new Card);
    // The hand does not hold this card, so the earlier selection of card 2 must not survive the
    // call.
    hand->SelectCard(fromElsewhere);
    EXPECT_EQ(-1, hand->GetSelectedIndex()) << "a card from elsewhere clears the selection";
}

TEST_F(PlayerHandTest, CardsTurnedAQuarterSwapTheirSize)
{
    PlayerHand* hand = Hand(1000, 300, 1, 4);
    hand->SetOrientation(1);
    hand->Layout(0);
    // On its side the card is 100 high instead of 150, so the height of 300 allows a scale of 3
    // where an upright card gets 2.
    EXPECT_NEAR(3, hand->GetCard(0)->GetScaleX(), 1e-4) << "300 / 100";
}

TEST_F(PlayerHandTest, InsertedCardsAreDrawnAboveTheirLeftNeighbour)
{
    PlayerHand* hand = Hand(1000, 300, 0, 4);
    RefPtr<Card> a(NewCard()), b(NewCard()), c(NewCard()), d(NewCard());
    a->SetName("a"), b->SetName("b"), c->SetName("c"), d->SetName("d");
    // The list grows as b, then b d, then a b d, then a b c d. An index equal to the count, as for
    // d, appends.
    hand->InsertCard(b, 0);
    hand->InsertCard(d, 1);
    hand->InsertCard(a, 0);
    hand->InsertCard(c, 2);
    RefPtr<Card> outOfRange(NewCard());
    hand->InsertCard(outOfRange, 9);  // out of range: ignored
    // The cards' order and the children's order are compared separately because the children's
    // order decides which card is drawn on top; an insertion in the middle has to keep both in
    // step.
    std::string list, children;
    for (const auto& card : hand->GetCards()) list += card->GetName().CStr();
    for (const auto& child : hand->GetChildren()) children += child->GetName().CStr();
    EXPECT_EQ("abcd", list);
    EXPECT_EQ("abcd", children);
    EXPECT_EQ(2, hand->IndexOf(c));
}

TEST_F(PlayerHandTest, RemovingDetachesAndUnscalesEvenACardFromElsewhere)
{
    PlayerHand* hand = Hand(1000, 300, 3, 4);
    Card* middle = hand->GetCard(1);
    // The returned RefPtr keeps the card alive once the hand has let go of it, so it can still be
    // inspected below.
    RefPtr<Card> taken = hand->TakeCard(1);
    EXPECT_EQ(middle, taken.Get());
    EXPECT_EQ(nullptr, taken->GetParent());
    EXPECT_EQ(1, taken->GetScaleX());
    EXPECT_EQ(2, hand->GetCardCount());
    // Two cards remain, 180 apart around 500: 410 and 590. With three the first one lay at 320.
    EXPECT_NEAR(410, hand->GetCard(0)->GetX(), 0.01) << "laid out again";
    EXPECT_EQ(nullptr, hand->TakeCard(5).Get());

    Duv::Component* elsewhere = Add(new Duv::Component);
    // Held here: taking it from its parent releases the parent's hold.
    RefPtr<Card> stranger(Add(NewCard(), elsewhere));
    stranger->SetScale(3, 3);
    // The card's parent is not this hand, yet it is detached and its scale of 3 reset to 1, while
    // the hand's own count stays at 2.
    hand->RemoveCard(stranger);
    EXPECT_EQ(nullptr, stranger->GetParent());
    EXPECT_EQ(1, stranger->GetScaleX());
    EXPECT_EQ(2, hand->GetCardCount());
}

TEST_F(PlayerHandTest, TheHandGivesItsFacingUnlessToldToKeepTheCards)
{
    PlayerHand* hand = Hand(1000, 300, 2, 4);
    for (const auto& card : hand->GetCards()) EXPECT_EQ(Duv::kFacingUp, card->GetFacing());
    hand->SetFacing(Duv::kFacingLocalOnly);
    for (const auto& card : hand->GetCards()) EXPECT_EQ(Duv::kFacingLocalOnly, card->GetFacing());
    // From here the hand no longer passes on its facing, so the new card stays face down even
    // after another layout, though the hand itself is set to kFacingLocalOnly.
    hand->SetKeepFacing(true);
    Card* down = NewCard();
    hand->AddCard(down, 0);
    hand->Layout(0);
    EXPECT_EQ(Duv::kFacingDown, down->GetFacing());
    EXPECT_EQ(100, hand->GetCardWidth()) << "the first card's size stays";
}

TEST_F(PlayerHandTest, AnAnimatedLayoutMovesTheCardsAndKeepsTheirLayer)
{
    PlayerHand* hand = Hand(1000, 300, 2, 4);
    hand->SetDrawLayer(3);
    // The displayed position follows only when a frame runs; without this one the value read next
    // would not yet be the resting place.
    Frame();
    const float before = hand->GetCard(0)->GetDisplayed().x;
    hand->AddCard(NewCard(), 0.4f);
    Card* first = hand->GetCard(0);
    // The target is set as soon as the card is added: three cards 180 apart start at 500 - 180 =
    // 320, while the card is still shown near 410.
    EXPECT_NEAR(320, first->GetX(), 0.01);
    Frame(200);
    EXPECT_TRUE(first->IsAnimating());
    const float halfway = first->GetDisplayed().x;
    // 200 ms into a move of 0.4 s the card must be strictly between both ends; min and max keep
    // the check independent of the direction.
    EXPECT_GT(halfway, std::min(before, 320.0f));
    EXPECT_LT(halfway, std::max(before, 320.0f));
    EXPECT_EQ(3, first->GetOwnAnimLayer()) << "drawn on its resting layer while it moves";
    EXPECT_EQ(3, first->GetCurrentLayer(Duv::kLayerInherit));
    // 200 + 250 ms is past the 400 ms of the move, so the card has to rest exactly on its target.
    Frame(250);
    Frame(16);
    EXPECT_FLOAT_EQ(320, first->GetDisplayed().x);
}

}  // namespace
