// The event decks on the table: they follow the model, and the future events
// made current by the model fly into the current deck one after another,
// 0.4 s apart, in the order the model moved them.
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/CardDeck.h"
#include "game/table/bind/TableBindings.h"
#include "game/table/dialogs/EventBoard.h"
#include "game/tablemodel/EventBoardModel.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/game/tablemodel/TableTestSupport.h"

namespace {

using Vesk::RefPtr;
using Zov::CardInstanceRef;

class EventBoardViewTest : public uitest::UITest {
protected:
    CardInstanceRef Future(const std::string& id, int age)
    {
        made.push_back(tabletest::Make(cards.Mil(id, "E", age)));
        model.GetFutureDeck().AddCardOnTop(made.back().Get());
        return made.back();
    }
    tabletest::Cards cards;
    std::vector<CardInstanceRef> made;
    Zov::TableNotifier notifier;
    Zov::PlainCardViews views{100, 150};
    Zov::EventBoardModel model{&notifier};
};

TEST_F(EventBoardViewTest, TheFutureEventsFlyOneAfterAnother)
{
    Future("III", 3);
    Future("Ia", 1);
    Future("II", 2);
    Future("Ib", 1);
    RefPtr<Zov::EventBoard> board(new Zov::EventBoard);
    board->Bind(notifier, views, model);
    Add(board->GetFutureDeck())->SetPosition(100, 100);
    Add(board->GetCurrentDeck())->SetPosition(1100, 100);
    board->PlaceArrow(root);
    EXPECT_EQ(4, board->GetFutureDeck()->GetCardCount());
    Frame(16);

    Vesk::Random random(99);
    const std::vector<CardInstanceRef> moved = model.PrepareCurrentEvents(random, false);
    board->ShowFlights(moved);
    ASSERT_EQ(4u, moved.size());
    EXPECT_EQ("III", std::string(moved[0]->GetId().CStr()));
    EXPECT_EQ("II", std::string(moved[1]->GetId().CStr()));
    EXPECT_EQ(4, board->GetCurrentDeck()->GetCardCount());
    EXPECT_EQ(views.FindCardView(moved[3].Get()), board->GetCurrentDeck()->GetCard(3)) << "age I ends on top";

    std::vector<float> from;
    for (size_t i = 0; i < 4; ++i) from.push_back(views.FindCardView(moved[i].Get())->GetDisplayed().x);
    auto started = [&](size_t i) { return views.FindCardView(moved[i].Get())->GetDisplayed().x > from[i] + 1; };
    // Each flight starts 0.4 s after the one before: in the frame that ends
    // at 0.4, 0.8 and 1.2 s (frames of 100 ms).
    const size_t firstFrame[] = {1, 4, 8, 12};
    for (size_t frame = 1; frame <= 16; ++frame) {
        Frame(100);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(frame >= firstFrame[i], started(i)) << "card " << i << " after " << frame * 100 << " ms";
    }
    Frames(20, 100);
    for (size_t i = 0; i < 4; ++i) {
        Duv::Card* card = views.FindCardView(moved[i].Get());
        EXPECT_EQ(card->GetX(), card->GetDisplayed().x) << "landed " << i;
    }
}

TEST_F(EventBoardViewTest, AnEmptyFutureDeckMovesNothing)
{
    RefPtr<Zov::EventBoard> board(new Zov::EventBoard);
    board->Bind(notifier, views, model);
    Vesk::Random random(1);
    board->ShowFlights(model.PrepareCurrentEvents(random, false));
    EXPECT_EQ(0, board->GetCurrentDeck()->GetCardCount());
}

}  // namespace
