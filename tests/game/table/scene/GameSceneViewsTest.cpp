// The table with the board views: the card detail opened from the row takes
// the gestures on it through the gesture router (paging, closing), and its
// edit buttons are offered and post edit events only where editing is allowed.
#include "game/session/events/TableEvents.h"
#include "game/table/views/detail/CardDetailArea.h"
#include "game/table/views/row/CardRow.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using scenetest::GameSceneTest;

class GameSceneViewsTest : public GameSceneTest {
protected:
    Zov::CardDetailArea* Detail() const { return dynamic_cast<Zov::CardDetailArea*>(Find("cardDetail")); }
    int CountEditEvents() const
    {
        int count = 0;
        for (const auto& event : session->GetSaver().GetEvents())
            count += dynamic_cast<const Zov::EventEditCard*>(event.Get()) != nullptr;
        return count;
    }
    // Opens the row's first card in the detail view with a click.
    void OpenFirstRowCard()
    {
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
        ASSERT_TRUE(dynamic_cast<Zov::CardRow*>(scene->GetCardRow())) << "the board views";
        ClickOn(scene->GetRowSlot(0)->GetCard());
        Frames(12, 33);
        ASSERT_EQ(Table().GetCardRow().GetCardAt(0), scene->GetDetailCard());
        ASSERT_TRUE(Detail() && Detail()->IsShown());
    }
};

TEST_F(GameSceneViewsTest, TheCardDetailPagesThroughTheRowAndClosesOnATapBesideTheCard)
{
    host.boardViews = true;
    StartGame();
    ASSERT_NO_FATAL_FAILURE(OpenFirstRowCard());
    ASSERT_TRUE(Detail()->GetNextArrow()->IsVisible());
    ClickOn(Detail()->GetNextArrow());
    Frames(12, 33);
    EXPECT_EQ(Table().GetCardRow().GetCardAt(1), scene->GetDetailCard()) << "the next card of the row";
    ClickOn(Detail()->GetPreviousArrow());
    Frames(12, 33);
    EXPECT_EQ(Table().GetCardRow().GetCardAt(0), scene->GetDetailCard());

    // A tap on the detail's background (a corner of the screen) closes it.
    Frame(0);
    Click(30, 1500);
    Frames(12, 33);
    EXPECT_EQ(nullptr, scene->GetDetailCard());
    EXPECT_FALSE(Detail()->IsShown());
}

// One game per case: the host allows editing or not.
class EditModeTest : public GameSceneViewsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EditModeTest, EditButtonsAreOfferedAndPostOnlyWhereEditingIsAllowed)
{
    const bool editing = GetParam();
    host.boardViews = true;
    host.editing = editing;
    StartGame();
    ASSERT_NO_FATAL_FAILURE(OpenFirstRowCard());
    Duv::Area* next = Detail()->GetEditButton(Zov::CardDetailArea::kNext);
    ASSERT_TRUE(next);
    EXPECT_EQ(editing, next->GetParent() == Detail()) << "offered";
    if (!editing) return;
    const int before = CountEditEvents();
    ClickOn(next);
    Step();
    EXPECT_EQ(before + 1, CountEditEvents()) << "the tap posted the edit";
}

INSTANTIATE_TEST_SUITE_P(OrdinaryAndDebugging, EditModeTest, ::testing::Bool());

}  // namespace
