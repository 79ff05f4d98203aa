// The value editor over a seeded game's table, by clicks through the gesture
// router: its rows bounded by the player's values, OK sending one event per change
// (science before culture) that the session applies and the table shows,
// closing without sending, and reopening with every change back at 0.
#include <cstring>

#include "game/context/DebugTools.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/events/TableEvents.h"
#include "game/table/dialogs/EditValues.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/panels/NationRatingsArea.h"
#include "game/table/widgets/Label.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using namespace scenetest;
using Zov::EditValues;

class EditValuesTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        // The table as the program shows it, with its nation ratings panel.
        host.boardViews = true;
    }
    void Start()
    {
        host.editing = true;
        StartGame();
        session->SetDebugEditsAllowed(true);
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
    }
    void Settle()
    {
        for (int i = 0; i < 10; ++i) Step(33);
    }
    EditValues* Editor() { return dynamic_cast<EditValues*>(session->GetEditValuesScene()); }
    // What a tap on the nation ratings does in the edit mode.
    void Open()
    {
        scene->OpenValueEditor();
        Settle();
    }
    void Tap(EditValues::Row row, int sign, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            ClickOn(sign < 0 ? Editor()->GetMinusButton(row) : Editor()->GetPlusButton(row));
            Frame(0);
        }
    }
    Zov::PlayerImage& Board() { return *Person()->GetImage(); }
};

TEST_F(EditValuesTest, RowsAreBoundedAndOkSendsEachChangeOnce)
{
    if constexpr (!Zov::kDebugTools) GTEST_SKIP() << "a build without the developer tools has no editor";
    Start();
    Zov::PlayerImage& board = Board();
    board.culture = 4;
    board.science = 3;
    board.yellowBank = 2;
    board.freeWorkers = 3;
    board.usedCivilActions = board.civilActions - 1;
    board.civilActions = 1;
    Open();
    EditValues* editor = Editor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->IsOverlayShown());
    EXPECT_TRUE(scene->IsSuspended()) << "the table waits under the editor";
    EXPECT_NE(nullptr, std::strstr(editor->GetValueLabel(EditValues::Culture)->GetText().CStr(), "4 +0"));

    // The bounds: the population at most +2 (the yellow bank) and -3 (the
    // free workers); the civil actions from -1 to +(total - 1).
    struct Case {
        EditValues::Row row;
        int sign, taps, delta;
    };
    const int total = board.GetCivilActionsTotal();
    for (const Case& c : {Case{EditValues::Population, 1, 4, 2}, Case{EditValues::Population, -1, 9, -3},
                          Case{EditValues::CivilActions, -1, 3, -1}, Case{EditValues::CivilActions, 1, 9, total - 1},
                          Case{EditValues::YellowTokens, -1, 5, -2}}) {
        SCOPED_TRACE(int(c.row));
        Tap(c.row, c.sign, c.taps);
        EXPECT_EQ(c.delta, editor->GetDelta(c.row));
    }
    Tap(EditValues::Population, 1, 3);
    Tap(EditValues::CivilActions, -1, total - 1);
    Tap(EditValues::YellowTokens, 1, 2);
    EXPECT_NE(nullptr, std::strstr(editor->GetValueLabel(EditValues::Population)->GetText().CStr(), "3 +0"));

    // Culture -10 and science +2: two events, science first; culture stops at 0.
    Tap(EditValues::Culture, -1, 10);
    Tap(EditValues::Science, 1, 2);
    EXPECT_NE(nullptr, std::strstr(editor->GetValueLabel(EditValues::Culture)->GetText().CStr(), "4  -10"));
    ClickOn(editor->GetOkButton());
    Settle();
    EXPECT_FALSE(editor->IsOverlayShown());
    EXPECT_FALSE(scene->IsSuspended());
    // Applied by the session as events of the seat's own (any other sender is refused).
    EXPECT_EQ(0, board.culture);
    EXPECT_EQ(5, board.science);
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
    for (int r = 0; r < EditValues::kRows; ++r) EXPECT_EQ(0, editor->GetDelta(EditValues::Row(r)));

    // Closed beside the window: nothing sent; opened again, every change at 0.
    Open();
    EXPECT_EQ(editor, Editor()) << "kept by the session";
    Tap(EditValues::Culture, 1, 3);
    ClickOn(editor->GetCloseButton());
    Settle();
    EXPECT_FALSE(editor->IsOverlayShown());
    EXPECT_EQ(0, board.culture) << "nothing sent";
    Open();
    EXPECT_EQ(0, editor->GetDelta(EditValues::Culture));
    EXPECT_FALSE(editor->OnBackPressed()) << "Back is not the editor's";
    // OK with nothing changed sends nothing and closes.
    ClickOn(editor->GetOkButton());
    Settle();
    EXPECT_FALSE(editor->IsOverlayShown());
    EXPECT_EQ(0, board.culture);
    EXPECT_EQ(5, board.science);
}

// With an opponent's board on the table the editor still shows and edits the
// seat this client plays: what it shows is what OK changes.
TEST_F(EditValuesTest, AnotherBoardShownStillEditsTheOwnSeat)
{
    if constexpr (!Zov::kDebugTools) GTEST_SKIP() << "a build without the developer tools has no editor";
    Start();
    Zov::Player* other = session->GetPlayerAt(1);
    ASSERT_TRUE(other);
    Zov::PlayerImage& own = Board();
    Zov::PlayerImage& his = *other->GetImage();
    own.culture = 4;
    his.culture = 9;
    scene->SwitchToPlayer(other, true);
    Settle();
    ASSERT_EQ(other, scene->GetLocalPlayer()) << "his board is shown";
    Open();
    EditValues* editor = Editor();
    ASSERT_TRUE(editor && editor->IsOverlayShown());
    EXPECT_EQ(Person(), editor->GetPlayer());
    EXPECT_NE(nullptr, std::strstr(editor->GetValueLabel(EditValues::Culture)->GetText().CStr(), "4 +0"));
    // Bounded by the own values: the yellow bank's tokens, not his.
    own.yellowBank = 1;
    his.yellowBank = 6;
    editor->SetPlayer(Person());
    Tap(EditValues::YellowTokens, -1, 4);
    EXPECT_EQ(-1, editor->GetDelta(EditValues::YellowTokens));
    Tap(EditValues::YellowTokens, 1, 1);
    Tap(EditValues::Culture, 1, 2);
    ClickOn(editor->GetOkButton());
    Settle();
    EXPECT_EQ(6, own.culture) << "the change lands on the seat shown in the editor";
    EXPECT_EQ(9, his.culture) << "his values are left alone";
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

}  // namespace
