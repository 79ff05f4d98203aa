// Components that follow the table model: a deck that takes the model's
// order after deals and shuffles without drawing from the generator itself,
// a card that turns over when it moves to a face-up deck, the card row's
// slots with a card sliding from one position to another, cards dealt from
// a deck into the row and drafted on into a hand without a jump, hands in the
// model's order with each card's own facing, and token banks following
// their counts.
#include "engine/app/app/BaseGame.h"
#include "engine/session/GameSession.h"
#include "engine/session/Player.h"
#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/cards/CardSlot.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/tokens/Token.h"
#include "game/table/bind/TableBindings.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/game/tablemodel/TableTestSupport.h"

namespace {

using namespace tabletest;
using Vesk::RefPtr;
using Zov::DeckModel;

// Each test binds a model to a component, changes the model alone and checks what the component
// shows. The models announce changes through one shared notifier; the bindings listen there, look
// up a card's view in the shared views and move it into their component. A binding also takes over
// what its model already holds when it is made. Parent, slot and facing change at once, while the
// drawn position and angle follow over the next frames, so the tests check the two separately.
constexpr float kPi = 3.14159265358979f;

class TableBindingTest : public uitest::UITest {
protected:
    // The reference kept in made holds the card alive for the whole test, even after a model lets
    // it go.
    CardInstanceRef NewCard(const std::string& id)
    {
        made.push_back(Make(cards.Card(id, "farm", 1)));
        return made.back();
    }
    CardInstanceRef NewMilitary(const std::string& id)
    {
        made.push_back(Make(cards.Mil(id, "inf", 1)));
        return made.back();
    }
    // Returns the component with its own type, so a test can go on using it after Add has put it
    // into the tree.
    template <class T>
    T* Place(T* component, float x, float y, float w, float h)
    {
        component->SetPosition(x, y);
        component->SetSize(w, h);
        return Add(component);
    }
    // A card keeps one view wherever it lies, which lets a test follow the same view from deck to
    // slot to hand.
    Duv::Card* View(const CardInstanceRef& card) const { return views.FindCardView(card.Get()); }
    // The order the component should have, taken from the model. It is compared with Shown, the
    // order the component really has; in both, the last card is the top one.
    std::vector<Duv::Card*> Views(const DeckModel& deck) const
    {
        std::vector<Duv::Card*> out;
        for (const CardInstanceRef& c : deck.GetCards()) out.push_back(views.FindCardView(c.Get()));
        return out;
    }
    static std::vector<Duv::Card*> Shown(const Duv::CardDeck& deck)
    {
        std::vector<Duv::Card*> out;
        for (const auto& c : deck.GetCards()) out.push_back(c.Get());
        return out;
    }

    Cards cards;
    std::vector<CardInstanceRef> made;
    Zov::TableNotifier notifier;
    // Cards are 100 wide and 150 high, and the positions expected in the tests are worked out from
    // this size.
    Zov::PlainCardViews views{100, 150};
};

TEST_F(TableBindingTest, ADeckShowsTheModelsOrderAndNeverShufflesItself)
{
    DeckModel model(Zov::TableDeckId::Civil(1), &notifier);
    // This card is added before the binding exists, so no announcement can bring it to the
    // component; the binding has to fetch it from the model.
    model.AddCardOnTop(NewCard("before").Get());
    Duv::CardDeck* deck = Place(new Duv::CardDeck, 100, 100, 200, 200);
    Zov::DeckBinding binding(notifier, views, model, deck);
    EXPECT_EQ(1, deck->GetCardCount()) << "what the deck held when bound";
    for (int i = 0; i < 7; ++i) model.AddCardOnTop(NewCard(std::string("C") += std::to_string(i)).Get());
    model.AddCardAtBottom(NewCard("bottom").Get());
    EXPECT_EQ(Views(model), Shown(*deck));

    // The game's generator and the model's start from the same seed but are separate. A component
    // that shuffled for itself would move the game's generator away from 4321.
    game->GetRandom(0).SetSeed(4321);
    Vesk::Random modelRandom(4321);
    model.Shuffle(modelRandom);
    EXPECT_EQ(Views(model), Shown(*deck)) << "the model's shuffle, shown";
    EXPECT_EQ(4321u, game->GetRandom(0).GetState()) << "the component drew nothing";
    // The children are drawn in their order, so after a shuffle they have to be rearranged too,
    // not just the deck's own list.
    std::vector<Duv::Component*> children;
    for (const auto& c : deck->GetChildren()) children.push_back(c.Get());
    const std::vector<Duv::Card*> shown = Shown(*deck);
    EXPECT_EQ(std::vector<Duv::Component*>(shown.begin(), shown.end()), children) << "drawn bottom first";
    // Nine cards lie in the deck, so the top one has index 8 and is shifted by 8 * 0.2 = 1.6, to
    // 98.4.
    EXPECT_NEAR(100 - 0.2f * 8, deck->GetTopCard()->GetX(), 1e-4) << "stacked in the new order";

    CardInstanceRef top = model.TakeTopCard();
    EXPECT_EQ(8, deck->GetCardCount());
    // The view still exists after its card is taken, but it belongs to no component.
    EXPECT_EQ(nullptr, View(top)->GetParent());
    model.Clear();
    EXPECT_TRUE(deck->IsEmpty());
}

TEST_F(TableBindingTest, ACardMovedToAFaceUpDeckTurnsOverOnTheWay)
{
    DeckModel drawDeck(Zov::TableDeckId::Military(1), &notifier);
    DeckModel discards(Zov::TableDeckId::MilitaryDiscard(1), &notifier);
    discards.SetCardsFacing(Zov::FacingUp);
    CardInstanceRef card = NewCard("X");
    drawDeck.AddCardOnTop(card.Get());
    Duv::CardDeck* left = Place(new Duv::CardDeck, 0, 0, 200, 200);
    Duv::CardDeck* right = Place(new Duv::CardDeck, 1000, 0, 200, 200);
    Zov::DeckBinding a(notifier, views, drawDeck, left);
    Zov::DeckBinding b(notifier, views, discards, right);
    Frame();
    Duv::Card* view = View(card);
    EXPECT_FALSE(view->ShowsFront(view->GetShownFacing()));

    discards.TakeAllFrom(drawDeck);
    EXPECT_EQ(right, view->GetParent());
    // The facing is the new one at once; the drawn angle checked below takes the whole move to get
    // there.
    EXPECT_EQ(Duv::kFacingUp, view->GetFacing());
    // Moving over 0.4 s from the left deck to the right one, turning over.
    Frame(200);
    EXPECT_NEAR(kPi / 2, view->GetDisplayed().angleY, 1e-3) << "edge-on half way";
    const float x = view->DisplayedLocalToWorld(0, 0).x;
    EXPECT_GT(x, 100);
    EXPECT_LT(x, 1000);
    // 200 + 250 = 450 ms is past the 400 ms of the move, so the card has arrived.
    Frame(250);
    Frame(16);
    EXPECT_TRUE(view->ShowsFront(view->GetShownFacing()));
    EXPECT_FALSE(view->IsAnimating());
    // The deck's middle is at 1000 + 100 = 1100, and the card's left edge lies half its scaled
    // width before it. At scale 1 that would be 1050.
    EXPECT_NEAR(1100 - 50 * view->GetScaleX(), view->DisplayedLocalToWorld(0, 0).x, 0.5) << "on the right deck";

    drawDeck.AddCardOnTop(NewCard("Y").Get());
    discards.SetCardsFacing(Zov::FacingDown);
    Frame(16);
    EXPECT_EQ(Duv::kFacingDown, view->GetFacing()) << "the model turned the deck's cards";
    // The turn is still running 16 ms after the change, so the card did not just switch sides.
    EXPECT_NE(nullptr, view->GetFlip());
}

TEST_F(TableBindingTest, RowCardsSlideFromSlotToSlot)
{
    Zov::CardRowModel row(&notifier);
    std::vector<Duv::CardSlot*> slots;
    // The slots stand 120 apart from x = 100, so slot 2 is at 340 and slot 5 at 700.
    for (int i = 0; i < 13; ++i) slots.push_back(Place(new Duv::CardSlot, 100.0f + 120 * i, 500, 100, 150));
    CardInstanceRef first = NewCard("R0");
    row.PlaceCard(first.Get(), 0);
    Zov::CardRowBinding binding(notifier, views, row, slots);
    EXPECT_EQ(View(first), slots[0]->GetCard()) << "what the row held when bound";

    CardInstanceRef card = NewCard("R2");
    row.PlaceCard(card.Get(), 2);
    Duv::Card* view = View(card);
    EXPECT_EQ(view, slots[2]->GetCard());
    EXPECT_EQ(slots[2], view->GetParent());
    EXPECT_EQ(Duv::kFacingUp, view->GetFacing());
    // 1500 ms let the card come to rest in slot 2, so that the slide below starts from 340.
    Frames(30, 50);

    // Slot 0 has to be empty before the other card moves into it.
    row.DetachCard(first.Get());
    row.MoveCard(2, 0);
    EXPECT_EQ(nullptr, slots[2]->GetCard());
    EXPECT_EQ(view, slots[0]->GetCard());
    // The card belongs to its new slot straight away, though it is drawn on its way there for
    // another 400 ms.
    EXPECT_EQ(slots[0], view->GetParent());
    EXPECT_EQ(nullptr, View(first)->GetParent()) << "the detached card left its slot";
    Frame(200);
    const float halfway = view->DisplayedLocalToWorld(0, 0).x;
    EXPECT_NEAR(220, halfway, 1) << "half way from 340 to 100";
    Frame(250);
    Frame(16);
    EXPECT_NEAR(100, view->DisplayedLocalToWorld(0, 0).x, 0.5);
}

TEST_F(TableBindingTest, DealtCardsSlideIntoTheRowAndDraftedCardsOnIntoTheHand)
{
    // The centre of a card on screen, as drawn.
    auto centre = [](Duv::Card* card) { return card->DisplayedLocalToWorld(50, 75); };
    // The count is taken before the inner block, so that leaving the block shows whether each
    // binding took its listener away again.
    const int listeners = notifier.GetListenerCount();
    {
        // The models are declared before the bindings and so outlive them; a binding can still
        // reach its model while it is being destroyed.
        DeckModel deck(Zov::TableDeckId::Civil(1), &notifier);
        Zov::CardRowModel row(&notifier);
        Zov::HandModel hand(0, &notifier);
        for (int i = 0; i < 3; ++i) deck.AddCardOnTop(NewCard(std::string("D") += std::to_string(i)).Get());
        CardInstanceRef heldCard = NewCard("R5");
        row.PlaceCard(heldCard.Get(), 5);
        std::vector<Duv::CardSlot*> slots;
        for (int i = 0; i < 13; ++i) slots.push_back(Place(new Duv::CardSlot, 100.0f + 120 * i, 500, 100, 150));
        Duv::CardDeck* deckView = Place(new Duv::CardDeck, 0, 0, 200, 200);
        Duv::PlayerHand* handView = Place(new Duv::PlayerHand, 0, 1000, 1000, 300);
        Zov::DeckBinding deckBinding(notifier, views, deck, deckView);
        Zov::CardRowBinding rowBinding(notifier, views, row, slots);
        Zov::HandBinding handBinding(notifier, views, hand, false, handView, nullptr);
        EXPECT_EQ(listeners + 3, notifier.GetListenerCount());
        Frame();

        CardInstanceRef top = deck.GetCards().back();
        Duv::Card* view = View(top);
        const Duv::Vec2f onDeck = centre(view);
        // The deck's middle is at 100, and the top card has index 2, so it is shifted by 2 * 0.2 =
        // 0.4, to 99.6.
        EXPECT_NEAR(100 - 0.4f, onDeck.x, 0.01) << "the top card of three";
        EXPECT_EQ(3, row.DealFromDeck(deck));
        EXPECT_TRUE(deckView->IsEmpty());
        EXPECT_EQ(view, slots[0]->GetCard()) << "the top card is dealt first";
        EXPECT_EQ(Duv::kFacingUp, view->GetFacing());
        Frame(16);
        // The parent has changed from deck to slot, so local positions can't be compared. The
        // centre on screen must stay within 2 units after a 16 ms frame, or the card would be seen
        // to jump.
        EXPECT_NEAR(onDeck.x, centre(view).x, 2) << "it starts where the deck showed it";
        EXPECT_NEAR(onDeck.y, centre(view).y, 2);
        // The facing is already up, but the drawn card has barely begun to turn.
        EXPECT_FALSE(view->ShowsFront(view->GetShownFacing())) << "still its back";
        Frames(30, 50);
        EXPECT_TRUE(view->ShowsFront(view->GetShownFacing())) << "turned over on the way";
        // Slot 0 reaches from 100 to 200 and from 500 to 650, with its middle at 150 and 575; the
        // resting card is expected half a unit beyond that.
        EXPECT_NEAR(150.5f, centre(view).x, 0.01) << "in the middle of its slot";
        EXPECT_NEAR(575.5f, centre(view).y, 0.01);

        // A card the row held when bound, taken into the hand: it leaves its
        // slot without a jump and slides to the hand's single place (a card
        // of 100 x 150 in a hand 300 high: scale 2).
        Duv::Card* held = View(heldCard);
        const Duv::Vec2f inSlot = centre(held);
        EXPECT_NEAR(750.5f, inSlot.x, 0.01);
        // The reference DetachCard returns lives until the end of this statement, so the pointer
        // taken from it is valid while the hand takes the card.
        hand.InsertCard(row.DetachCard(heldCard.Get()).Get());
        EXPECT_EQ(nullptr, slots[5]->GetCard());
        EXPECT_EQ(held, handView->GetCard(0));
        Frame(16);
        EXPECT_NEAR(inSlot.x, centre(held).x, 2) << "no jump when the slot lets it go";
        EXPECT_NEAR(inSlot.y, centre(held).y, 2);
        Frames(30, 50);
        // The hand's middle is 1000 / 2 = 500 across and 1000 + 300 / 2 = 1150 down.
        EXPECT_NEAR(500, centre(held).x, 0.01);
        EXPECT_NEAR(1150, centre(held).y, 0.01);
        EXPECT_NEAR(2, held->GetDisplayed().scaleX, 1e-4);
    }
    EXPECT_EQ(listeners, notifier.GetListenerCount()) << "bindings that go stop listening";
}

TEST_F(TableBindingTest, HandsShowTheModelsOrderWithEachCardsOwnFacing)
{
    uitest::CurrentSession current;
    RefPtr<Vesk::Player> owner(new Vesk::Player(current.session));
    // The owner has to be the local player, since a card facing "local only" shows its front to
    // its owner alone.
    current.session->SetLocalPlayer(owner);
    Zov::HandModel model(1, &notifier);
    Duv::PlayerHand* civil = Place(new Duv::PlayerHand, 0, 1000, 1000, 300);
    Duv::PlayerHand* military = Place(new Duv::PlayerHand, 0, 1300, 1000, 300);
    // Both bindings listen to the same hand; the flag decides whether a binding shows its civil
    // cards (false) or its military ones (true).
    Zov::HandBinding civilBinding(notifier, views, model, false, civil, owner);
    Zov::HandBinding militaryBinding(notifier, views, model, true, military, owner);
    CardInstanceRef a = NewCard("A"), b = NewCard("B"), c = NewCard("C"), m = NewMilitary("M");
    model.InsertCard(a.Get());
    model.InsertCard(c.Get());
    // Inserting at index 1 puts B between A and C, so a component that merely appended would show
    // A, C, B.
    model.InsertCard(b.Get(), 1);
    model.InsertCard(m.Get());
    ASSERT_EQ(3, civil->GetCardCount());
    EXPECT_EQ(View(a), civil->GetCard(0));
    EXPECT_EQ(View(b), civil->GetCard(1));
    EXPECT_EQ(View(c), civil->GetCard(2));
    // M is the fourth card of the model but the first military one, so each component counts
    // places among its own cards.
    EXPECT_EQ(View(m), military->GetCard(0));
    EXPECT_EQ(Duv::kFacingLocalOnly, View(m)->GetFacing());
    EXPECT_TRUE(View(m)->ShowsFront(Duv::kFacingLocalOnly)) << "the owner sees its military card";
    Frames(20, 50);
    EXPECT_NEAR(500, View(b)->GetDisplayed().x, 0.01) << "the middle of three";

    // This hand announces through the same notifier, so the bindings hear of its card too and must
    // ignore it, as it is not from their model.
    Zov::HandModel other(2, &notifier);
    other.InsertCard(NewCard("D").Get());
    EXPECT_EQ(3, civil->GetCardCount()) << "another seat's hand";
    model.RemoveCard(b.Get());
    EXPECT_EQ(2, civil->GetCardCount());
    // With the middle card gone, C closes up from place 2 to place 1.
    EXPECT_EQ(View(c), civil->GetCard(1));
    EXPECT_EQ(nullptr, View(b)->GetParent());
}

TEST_F(TableBindingTest, BanksFollowTheirCounts)
{
    Zov::TokenBanksModel banks(0, &notifier), others(1, &notifier);
    // Added before anything is bound, so the yellow binding has to read the count itself.
    banks.AddYellowTokens(3);
    Duv::TokenBank* blue = Place(new Duv::TokenBank, 0, 0, 300, 200);
    Duv::TokenBank* yellow = Place(new Duv::TokenBank, 0, 300, 300, 200);
    Zov::BankBinding blueBinding(notifier, banks, Zov::BankBlue, blue);
    Zov::BankBinding yellowBinding(notifier, banks, Zov::BankYellow, yellow);
    EXPECT_EQ(3, yellow->GetTokenCount()) << "the count when bound";
    banks.FillStartingBanks();
    EXPECT_EQ(16, blue->GetTokenCount());
    // Filling adds to what is there: the 3 yellow tokens from before and 18 new ones make 21.
    EXPECT_EQ(21, yellow->GetTokenCount());
    banks.TakeBlueToken();
    others.AddBlueTokens(5);
    // One blue token taken from 16 leaves 15. The other seat's five go through the same notifier
    // and would make it 20 if they were counted here.
    EXPECT_EQ(15, blue->GetTokenCount());
    // The token taken away has to leave the component's children too, or it would still be drawn.
    EXPECT_EQ(15u, blue->GetChildCount());
}

}  // namespace
