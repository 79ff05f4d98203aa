// Card decks and card slots: the three layout styles and the orientations,
// scaling down of large cards, order and draw order of additions, removals
// and moves between decks, the shuffle's exact draws, arranging to a given
// order; a slot's placement, hand-over and overlay.
#include <cmath>

#include "engine/app/app/BaseGame.h"
#include "engine/core/Random.h"
#include "engine/core/Shuffle.h"
#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/cards/CardSlot.h"
#include "tests/framework/ui/ImageSupport.h"

namespace {

using Duv::Card;
using Duv::CardDeck;
using Duv::CardSlot;
using Vesk::RefPtr;

// Expected angles are in radians. Orientation 1 is a half turn, written as -pi, and orientation 3
// is -pi / 2.
constexpr float kPi = 3.14159265358979f;

// The card comes back as a bare pointer with no parent. The caller passes it to a deck or slot, or
// holds it in a RefPtr when neither takes it.
Card* NewCard(const char* name, float w = 100, float h = 150)
{
    auto* card = new Card;
    card->SetName(name);
    card->SetSize(w, h);
    return card;
}

// Joins the names in list order, bottom card first, so "abc" means that c is on top. This reads
// well because the tests name cards with single letters.
std::string Order(const CardDeck& deck)
{
    std::string s;
    for (const auto& card : deck.GetCards()) s += card->GetName().CStr();
    return s;
}

// The same string built from the parent's child list, which sets the draw order. Comparing it with
// Order() shows whether a deck's two lists still agree.
std::string ChildOrder(const Duv::Component& parent)
{
    std::string s;
    for (const auto& child : parent.GetChildren()) s += child->GetName().CStr();
    return s;
}

class CardDeckTest : public uitest::UITest {
protected:
    // Makes one card per character, the first at the bottom, in a deck under the root. An empty
    // string gives an empty deck.
    CardDeck* Deck(const char* names, int style = Duv::kDeckStacked)
    {
        auto* deck = Add(new CardDeck);
        deck->SetStyle(style);
        for (const char* c = names; *c; ++c) {
            // SetName() takes a terminated string, so the single character gets its own
            // two-element array.
            const char name[2] = {*c, 0};
            deck->AddCardOnTop(NewCard(name), false);
        }
        // The cards were added with false, so this one call places them all.
        deck->Layout();
        return deck;
    }
};

TEST_F(CardDeckTest, StackedTurnedAndLooseLayouts)
{
    // The expected centre and rotation of one card; a case lists its spots from the bottom card
    // up.
    struct Spot {
        float x, y, angle;
    };
    // In a plain stack each card lies 0.2 further left and 0.4 higher than the one below, so card
    // 2 is at 100 - 0.4 = 99.6 and 100 - 0.8 = 99.2. The turned stack also adds 0.009 per card,
    // beginning with the bottom one: 0.009, 0.018, 0.027. In the loose pile card 6 is back at the
    // spot of card 0.
    struct Case {
        const char* what;
        int style, orientation, count;
        std::vector<Spot> spots;
    } cases[] = {
        {"stacked", 1, 0, 3, {{100, 100, 0}, {99.8f, 99.6f, 0}, {99.6f, 99.2f, 0}}},
        {"stacked with a turn", 3, 0, 3, {{100, 100, 0.009f}, {99.8f, 99.6f, 0.018f}, {99.6f, 99.2f, 0.027f}}},
        {"stacked upside down", 1, 1, 2, {{100, 100, -kPi}, {99.8f, 99.6f, -kPi}}},
        {"stacked a quarter left", 1, 3, 1, {{100, 100, -kPi / 2}}},
        {"a turned stack ignores the orientation", 3, 2, 1, {{100, 100, 0.009f}}},
        {"a loose pile repeats its pattern of six", 2, 2, 8,
         {{100, 100, 0}, {88, 95, 0.3f}, {108, 85, -0.22f}, {110, 113, -0.09f}, {92, 116, 0.4f}, {87, 112, -0.4f},
          {100, 100, 0}, {88, 95, 0.3f}}},
    };
    for (const Case& c : cases) {
        CardDeck* deck = Deck(std::string(size_t(c.count), 'x').c_str(), c.style);
        // Deck() has already laid the cards out with the default orientation, so they need a
        // second Layout() to take this one.
        deck->SetOrientation(c.orientation);
        deck->Layout();
        for (size_t i = 0; i < c.spots.size(); ++i) {
            const Card& card = *deck->GetCard(int(i));
            // The expected x and y are card centres, which holds only while the card is positioned
            // by its centre.
            EXPECT_TRUE(card.IsByCenter()) << c.what;
            EXPECT_NEAR(c.spots[i].x, card.GetX(), 1e-4) << c.what << " " << i;
            EXPECT_NEAR(c.spots[i].y, card.GetY(), 1e-4) << c.what << " " << i;
            EXPECT_NEAR(c.spots[i].angle, card.GetRotation(), 1e-5) << c.what << " " << i;
        }
        // Each case leaves the tree before the next one builds its own deck; the pointer is not
        // used after this.
        deck->RemoveFromParent();
    }
}

TEST_F(CardDeckTest, LargeCardsShrinkToEightyPercentAndSmallOnesStay)
{
    CardDeck* deck = Deck("");
    Card* wide = NewCard("w", 400, 100);  // 160 / 400 = 0.4 across
    Card* small = NewCard("s", 50, 50);
    deck->AddCardOnTop(wide, false);
    deck->AddCardOnTop(small, true);
    // Both axes take the factor found for the width, so the card keeps its proportions.
    EXPECT_FLOAT_EQ(0.4f, wide->GetScaleX());
    EXPECT_FLOAT_EQ(0.4f, wide->GetScaleY());
    // 160 / 50 would be 3.2, but the factor stops at 1: a deck shrinks cards and does not enlarge
    // them.
    EXPECT_FLOAT_EQ(1, small->GetScaleX());
}

TEST_F(CardDeckTest, TheDeckGivesItsFacingToEveryCard)
{
    CardDeck* deck = Deck("abc");
    for (const auto& card : deck->GetCards()) EXPECT_EQ(Duv::kFacingDown, card->GetFacing());
    deck->SetCardsFacing(Duv::kFacingUp);
    for (const auto& card : deck->GetCards()) EXPECT_EQ(Duv::kFacingUp, card->GetFacing());
    Card* late = NewCard("d");
    // The card arrives with a facing that differs from the deck's, so the check below proves that
    // joining overwrites it.
    late->SetFacing(Duv::kFacingDown);
    deck->AddCardOnTop(late, true);
    EXPECT_EQ(Duv::kFacingUp, late->GetFacing());
}

TEST_F(CardDeckTest, AdditionsRemovalsAndMovesKeepListAndDrawOrderTogether)
{
    CardDeck* deck = Deck("bc");
    deck->AddCardAtBottom(NewCard("a"), true);
    EXPECT_EQ("abc", Order(*deck));
    EXPECT_EQ("abc", ChildOrder(*deck)) << "the bottom card is drawn first";
    EXPECT_EQ("c", std::string(deck->GetTopCard()->GetName().CStr()));

    // This card never gets a parent, so the RefPtr is what owns it.
    RefPtr<Card> stranger(NewCard("z"));
    EXPECT_EQ(nullptr, deck->RemoveCard(stranger, true).Get());
    EXPECT_EQ("abc", Order(*deck));

    // The card leaves both the card list and the child list; the returned reference keeps it alive
    // without a parent.
    RefPtr<Card> top = deck->TakeTopCard();
    EXPECT_EQ("c", std::string(top->GetName().CStr()));
    EXPECT_EQ(nullptr, top->GetParent());
    EXPECT_EQ(-1, deck->IndexOf(top));

    CardDeck* other = Deck("xyz");
    // z is the top card and moves first, then y, then x, each landing on top of "ab".
    deck->TakeAllFrom(*other);
    EXPECT_EQ("abzyx", Order(*deck)) << "moved top first, so reversed";
    EXPECT_TRUE(other->IsEmpty());
    EXPECT_EQ(nullptr, other->TakeTopCard().Get());
    // Five cards are left, so valid indices run from 0 to 4 and 5 is the first one past the end.
    EXPECT_EQ(nullptr, deck->GetCard(5));
    EXPECT_EQ(nullptr, deck->GetCard(-1));

    // A card that has moved on to another parent stays there when the deck clears.
    Card* moved = deck->GetCard(0);
    Duv::Component* elsewhere = Add(new Duv::Component);
    // AddChild() gives the card a new parent without telling the deck through its own methods, so
    // Clear() has to leave alone a card whose parent is no longer the deck.
    elsewhere->AddChild(moved);
    deck->Clear();
    EXPECT_EQ(0, deck->GetCardCount());
    EXPECT_EQ(0u, deck->GetChildCount());
    EXPECT_EQ(elsewhere, moved->GetParent());
}

TEST_F(CardDeckTest, TheShuffleDrawsFromTheGameGeneratorInItsFixedOrder)
{
    CardDeck* deck = Deck("abcdefgh");
    // The game's generator and the local copy start from the same seed, so the copy predicts each
    // draw the deck will make.
    game->GetRandom(0).SetSeed(12345);
    Vesk::Random copy(12345);
    std::vector<std::string> expected = {"a", "b", "c", "d", "e", "f", "g", "h"};
    // j = trunc(float(next) * (i + 1)) for i = 1 .. 7, swapping i and j.
    for (size_t i = 1; i < expected.size(); ++i) {
        // The product is computed in float and then truncated. At i = 4 a draw of 0.7 gives 3.5,
        // so j = 3 and cards 4 and 3 change places. Another direction, rounding or order of draws
        // would give a different deck from the same seed.
        const size_t j = size_t(copy.NextFloat() * float(i + 1));
        std::swap(expected[i], expected[j]);
    }
    deck->Shuffle();
    std::string want;
    for (const std::string& s : expected) want += s;
    EXPECT_EQ(want, Order(*deck));
    EXPECT_EQ(want, ChildOrder(*deck));
    // Equal states mean equal numbers of draws. An extra one would shift every later number taken
    // from this generator.
    EXPECT_EQ(copy.GetState(), game->GetRandom(0).GetState()) << "seven draws, no more";
    // The top card has index 7, so its x is 100 - 1.4 = 98.6.
    EXPECT_NEAR(100 - 0.2f * 7, deck->GetTopCard()->GetX(), 1e-4) << "laid out again";

    CardDeck* single = Deck("s");
    const uint32_t state = game->GetRandom(0).GetState();
    single->Shuffle();
    EXPECT_EQ(state, game->GetRandom(0).GetState()) << "one card draws nothing";
}

TEST_F(CardDeckTest, ArrangingFollowsAGivenOrder)
{
    CardDeck* deck = Deck("abcd");
    // The order names d, b, a card from outside the deck, and a. Card c is left out on purpose and
    // ends up after the named ones.
    std::vector<Card*> order = {deck->GetCard(3), deck->GetCard(1), new Card, deck->GetCard(0)};
    // The deck does not take this card, so the reference here has to own it.
    RefPtr<Card> foreign(order[2]);
    deck->ArrangeCards(order);
    EXPECT_EQ("dbac", Order(*deck)) << "a foreign card is skipped, an unnamed one follows";
    EXPECT_EQ("dbac", ChildOrder(*deck));
    // Card d was fourth, at x = 99.4. Finding it at 100 shows that arranging also lays the deck
    // out again.
    EXPECT_NEAR(100, deck->GetCard(0)->GetX(), 1e-4);
}

// --- card slot ---------------------------------------------------------------------------------

class CardSlotTest : public uitest::ImageUITest {};

TEST_F(CardSlotTest, ACardIsPlacedAndScaledToTheSlot)
{
    CardSlot* slot = Add(new CardSlot);
    slot->SetPosition(100, 50);
    slot->SetSize(80, 120);
    Card* centred = NewCard("c");
    centred->SetByCenter(true);
    slot->SetCard(centred);
    EXPECT_EQ(slot, centred->GetParent());
    // Half the slot's size plus 0.5: 80 / 2 + 0.5 and 120 / 2 + 0.5. The position is relative to
    // the slot, so the slot's own (100, 50) does not appear in it.
    EXPECT_FLOAT_EQ(40.5f, centred->GetX());
    EXPECT_FLOAT_EQ(60.5f, centred->GetY());
    EXPECT_FLOAT_EQ(0, centred->GetRotation());
    // 80 / 100 and 120 / 150 both give 0.8.
    EXPECT_NEAR(0.8f, centred->GetScaleX(), 1e-4);
    EXPECT_NEAR(0.8f, centred->GetScaleY(), 1e-4);

    Card* corner = NewCard("k", 40, 40);
    slot->SetCard(corner);
    EXPECT_EQ(0, corner->GetX());
    // Each axis is fitted separately, 80 / 40 = 2 and 120 / 40 = 3. Unlike a deck, a slot enlarges
    // a small card and may stretch it.
    EXPECT_NEAR(2, corner->GetScaleX(), 1e-4);
    EXPECT_NEAR(3, corner->GetScaleY(), 1e-4);
    EXPECT_EQ(slot, centred->GetParent()) << "the former card is let go, not removed";
    EXPECT_EQ(corner, slot->GetCard());
}

TEST_F(CardSlotTest, TakingTheCardKeepsItsPlaceOnScreen)
{
    CardSlot* slot = Add(new CardSlot);
    slot->SetPosition(100, 50);
    slot->SetSize(100, 150);
    Card* card = NewCard("c");
    slot->SetCard(card);
    RefPtr<Card> taken = slot->TakeCard();
    EXPECT_EQ(card, taken.Get());
    EXPECT_EQ(nullptr, taken->GetParent());
    // Inside the slot the card stood at (0, 0). Once it has no parent, its position must include
    // the slot's (100, 50) or it would jump on screen.
    EXPECT_FLOAT_EQ(100, taken->GetX());
    EXPECT_FLOAT_EQ(50, taken->GetY());
    EXPECT_EQ(nullptr, slot->GetCard());
    EXPECT_EQ(nullptr, slot->TakeCard().Get());

    // A card that was moved into a hand meanwhile stays in the hand.
    Card* again = NewCard("d");
    slot->SetCard(again);
    Duv::Component* hand = Add(new Duv::Component);
    // The card now has another parent, although it was given to the slot and not taken back
    // through TakeCard().
    hand->AddChild(again);
    slot->TakeCard();
    EXPECT_EQ(hand, again->GetParent());
}

TEST_F(CardSlotTest, TheOverlayIsDrawnOverTheSlot)
{
    Vesk::Texture* overlay = Image("overlay.png", 4, 4);
    CardSlot* slot = Add(new CardSlot);
    slot->SetPosition(10, 20);
    slot->SetSize(30, 40);
    slot->SetOverlayTexture(overlay);
    Frame();
    const std::vector<uitest::DrawnQuad> quads = DrawQuads();
    // The slot has no texture of its own here, so the overlay is the only quad.
    ASSERT_EQ(1u, quads.size());
    EXPECT_EQ(TextureIndex(overlay), quads[0].texture);
    EXPECT_FLOAT_EQ(10, quads[0].X0());
    // The bottom edge is the slot's y plus its height, 20 + 40.
    EXPECT_FLOAT_EQ(60, quads[0].Y1());
    EXPECT_TRUE(slot->IsKindOf(Duv::kCardSlotTypeName));
    EXPECT_TRUE(slot->IsKindOf(Duv::kAreaTypeName));
}

}  // namespace
