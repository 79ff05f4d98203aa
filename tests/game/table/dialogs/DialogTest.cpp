// The dialogs over the table: the scale that keeps a margin of the screen
// free, growing out of the middle and shrinking back, the minimise button,
// the margins that keep gestures from the table, the title plate, the
// information dialog answered by a click on OK, and the confirmation.
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;
using Zov::Dialog;

// The table: its gestures go to the dialogs first, the rest is logged.
class TableScene : public shelltest::TestScene {
public:
    // The presenter is asked first; only what it does not take is logged by the sender's name, or
    // "?" when the sender is no component. It returns true either way, so an empty log means that
    // the dialogs kept the gesture.
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        auto* component = dynamic_cast<Duv::Component*>(sender);
        if (dialogs && dialogs->OnGesture(component, event)) return true;
        table.push_back(component ? component->GetName().CStr() : "?");
        return true;
    }
    Zov::DialogPresenter* dialogs = nullptr;
    std::vector<std::string> table;
};

// Shows dialogs over a table as large as the screen. What the presenter lets through ends up in
// the scene's log, and the sounds are recorded, so a test can tell who took a click.
class DialogTest : public widgettest::WidgetsTest {
protected:
    void SetUp() override
    {
        widgettest::WidgetsTest::SetUp();
        game->SetDisplayScale(2.0f);  // UI scale 1
        scene = ShowScene(new TableScene);
        scene->dialogs = &dialogs;
        RefPtr<Duv::Area> board(new Duv::Area(Duv::kBackgroundNone));
        board->SetName("board");
        // The board covers the 2048 by 1536 units the clicks are computed in and accepts taps, so
        // a tap that no dialog stops is logged as "board".
        board->SetSize(2048, 1536);
        board->AcceptGesture(Vesk::kTapGestureEvent);
        scene->GetRoot()->AddChild(board);
    }
    // The dialog is added but not shown; until Show() is called it is invisible and not queued.
    RefPtr<Dialog> Plain(float w, float h)
    {
        RefPtr<Dialog> dialog(new Dialog);
        dialog->SetSize(w, h);
        scene->GetRoot()->AddChild(dialog);
        return dialog;
    }
    Zov::DialogPresenter dialogs;
    RefPtr<TableScene> scene;
    widgettest::RecordingSounds sounds;
};

TEST_F(DialogTest, TheScaleLeavesAMarginOfTheScreenFree)
{
    struct Case {
        float displayScale, height;
        bool fixed;
        float scale;
    } cases[] = {
        {2.0f, 1000, false, 1},
        {2.0f, 1376, false, 1},
        {2.0f, 1500, false, 1376.0f / 1500},
        {1.0f, 1500, false, 0.5f},
        {2.0f, 3000, true, 1},
    };
    for (const Case& c : cases) {
        game->SetDisplayScale(c.displayScale);
        RefPtr<Dialog> dialog(new Dialog);
        dialog->SetFixedScale(c.fixed);
        EXPECT_FLOAT_EQ(c.scale, dialog->GetScaleForHeight(c.height)) << c.height;
    }
}

TEST_F(DialogTest, GrowsOutOfTheMiddleAndMinimisesWithoutLeaving)
{
    RefPtr<Dialog> dialog = Plain(1000, 600);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(0, dialog->GetScaleX());
    dialog->Show();
    // Only the scale grows: the position is right from the start, so the dialog does not slide in.
    EXPECT_EQ(1024, dialog->GetDisplayed().x) << "starts at the shown position";
    EXPECT_EQ(dialogs.GetLastQueuedDialog(), dialog.Get());
    Frames(30, 33);
    EXPECT_FLOAT_EQ(1024, dialog->GetDisplayed().x);
    // The resting place is 42 below the middle of the screen, at 810; the click positions in these
    // tests are computed from it.
    EXPECT_FLOAT_EQ(768 + 42, dialog->GetDisplayed().y);
    EXPECT_FLOAT_EQ(1, dialog->GetDisplayed().scaleX);
    EXPECT_EQ(1000 - 130, dialog->GetMinimiseButton()->GetX());

    // The minimise button: 130 in from the right, 30 down, in dialog units.
    Click(1024 - 500 + 870 + 50, 810 - 300 + 30 + 50);
    // The dialog counts as hidden and leaves the queue at once, before the frames in which it
    // shrinks.
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(0u, dialogs.GetQueuedCount());
    EXPECT_EQ((std::vector<std::string>{"sounds/BUTTON_GENERIC"}), sounds.Paths());
    Frames(30, 33);
    EXPECT_EQ(scene->GetRoot(), dialog->GetParent()) << "stays in the tree";
    // Showing it again needs no new AddChild, since minimising left it under the root.
    dialog->Show();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(1u, dialogs.GetQueuedCount()) << "queued once";
    dialog->Show();
    EXPECT_EQ(1u, dialogs.GetQueuedCount());
}

TEST_F(DialogTest, GesturesAroundAShownDialogNeverReachTheTable)
{
    RefPtr<Dialog> dialog = Plain(800, 400);
    dialog->Show();
    Frames(30, 33);
    Click(1024, 810);        // the body
    // gtest evaluates the streamed message only on failure, so front() is not called on an empty
    // log.
    EXPECT_TRUE(scene->table.empty()) << scene->table.front();
    // The right edge is at 1024 + 400 = 1424 and the click at 1724, still within the margin that
    // belongs to the dialog.
    Click(1024 + 700, 810);  // 300 units beyond its right edge
    EXPECT_TRUE(scene->table.empty()) << scene->table.front();
    // With true the dialog leaves the tree, but only after shrinking, so the frames must run
    // before the parent is checked.
    dialog->Hide(true);
    Frames(30, 33);
    EXPECT_FALSE(dialog->GetParent()) << "removed once shrunk";
    Click(1024 + 700, 810);
    // Counts the board's entries instead of comparing the whole log, so other names in it do no
    // harm.
    EXPECT_EQ(1, std::count(scene->table.begin(), scene->table.end(), "board")) << "the table's again";
}

TEST_F(DialogTest, TheTitlePlateFitsTheTextOrTheDialog)
{
    RefPtr<Dialog> dialog = Plain(1000, 600);
    dialog->SetTitle("Title", false);
    // Without fitting, the plate is 400 wider than the dialog: 1000 + 400 = 1400. Centring it
    // gives x = (1000 - 1400) / 2 = -200.
    EXPECT_EQ(1400, dialog->GetTitleFrame()->GetWidth());
    EXPECT_EQ(212, dialog->GetTitleFrame()->GetHeight());
    // At 212 high and starting 152 above the dialog, the plate overlaps its top by 60.
    EXPECT_EQ(-152, dialog->GetTitleFrame()->GetY());
    EXPECT_EQ(-200, dialog->GetTitleFrame()->GetX()) << "centred over the dialog";
    dialog->SetTitle("Title", true);
    Duv::Component* label = dialog->GetTitleFrame()->GetChildren().front();
    // When fitted, the width follows the text plus 600. The cast relies on the label being the
    // plate's first child.
    EXPECT_FLOAT_EQ(static_cast<Zov::Label*>(label)->GetTextSize().x + 600, dialog->GetTitleFrame()->GetWidth());
    EXPECT_EQ(1u, std::count_if(dialog->GetChildren().begin(), dialog->GetChildren().end(),
                                [](const auto& c) { return c->GetName() == "title"; }))
        << "the previous plate goes";
}

TEST_F(DialogTest, AnInformationDialogIsAnsweredByAClickOnOk)
{
    Zov::InfoDialog model(Zov::InfoDialog::Basic);
    model.title = "News";
    model.text = "Something happened.";
    model.width = 1200;
    model.height = 600;
    dialogs.ShowInfoDialog(model);
    Zov::Dialog* shown = dialogs.FindInfoDialog(model);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->GetMinimiseButton()->IsVisible());
    EXPECT_EQ(7, shown->GetOwnDrawLayer());
    ASSERT_TRUE(shown->GetDimmer());
    Frames(30, 33);
    // The reference keeps the button alive in its own right, whatever happens to the dialog.
    RefPtr<Duv::Area> ok(shown->GetOkButton());
    auto* button = dynamic_cast<Zov::Button*>(ok.Get());
    ASSERT_TRUE(button) << "a button with a pressed look";

    // The dialog spans 510 to 1110 in height, so y = 1090 is 20 above its bottom edge, where the
    // OK button lies.
    Click(1024 + 100, 810 - 300 + 600 - 20);  // the OK button's right half
    // Model, lookup and queue are all settled by the click itself, before a frame of the shrinking
    // has run.
    EXPECT_TRUE(model.IsClosed());
    EXPECT_FALSE(dialogs.FindInfoDialog(model));
    EXPECT_EQ(0u, dialogs.GetQueuedCount());
    EXPECT_EQ((std::vector<std::string>{"sounds/BUTTON_GENERIC"}), sounds.Paths());
    Frames(30, 33);
    EXPECT_TRUE(scene->table.empty());
}

TEST_F(DialogTest, OkShowsItsPressedLookFor400Ms)
{
    Zov::InfoDialog model(Zov::InfoDialog::Basic);
    model.title = "News";
    dialogs.ShowInfoDialog(model);
    Zov::Dialog* shown = dialogs.FindInfoDialog(model);
    ASSERT_TRUE(shown);
    Frames(30, 33);
    // Held by reference, because the button is still inspected after its dialog has been closed.
    RefPtr<Duv::Area> ok(shown->GetOkButton());
    auto* button = dynamic_cast<Zov::Button*>(ok.Get());
    ASSERT_TRUE(button) << "a button with a pressed look";
    // The tap is handed straight to the presenter, so the 400 ms start here, with no frames spent
    // on a click.
    EXPECT_TRUE(dialogs.OnGesture(ok.Get(), RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent)));
    EXPECT_TRUE(model.IsClosed());
    EXPECT_EQ(Zov::Button::Pressed, button->GetVisualState());
    // 11 frames of 33 ms are 363 ms, just short of 400. The two below make 429, just past it.
    Frames(11, 33);
    EXPECT_EQ(Zov::Button::Pressed, button->GetVisualState()) << "while it shrinks away";
    Frames(2, 33);
    EXPECT_EQ(Zov::Button::Normal, button->GetVisualState()) << "back after 400 ms";
}

// An information dialog is drawn over the other dialogs: when a newer one
// came up under it, its OK still closes it (else neither could be answered).
TEST_F(DialogTest, AnInformationDialogOverANewerDialogIsStillClosedByItsOk)
{
    Zov::InfoDialog model(Zov::InfoDialog::Basic);
    model.title = "The last turn";
    model.width = 1200;
    model.height = 600;
    dialogs.ShowInfoDialog(model);
    // At 880 high this dialog reaches from 370 to 1250 and so lies under the point clicked below.
    // Being shown later, it is also the last in the queue.
    RefPtr<Dialog> newer = Plain(1200, 880);
    newer->Show();
    ASSERT_EQ(newer.Get(), dialogs.GetLastQueuedDialog());
    Frames(30, 33);

    Click(1024 + 100, 810 - 300 + 600 - 20);  // the information dialog's OK
    EXPECT_TRUE(model.IsClosed());
    EXPECT_FALSE(dialogs.FindInfoDialog(model));
    // Only the newer dialog is left in the queue: closing the older one must not take the wrong
    // entry out.
    EXPECT_EQ(1u, dialogs.GetQueuedCount());
    EXPECT_TRUE(newer->IsShown());
    EXPECT_TRUE(scene->table.empty());
}

TEST_F(DialogTest, TheConfirmationCarriesItsCommandToTheTable)
{
    std::vector<std::string> answers;
    // The command string comes back to the callback unchanged, so one handler can serve several
    // questions.
    Zov::GameConfirmDialog* confirm = dialogs.ShowConfirmation(
        "resign", "resign-confirmation-title", "resign-text", "yes-key", "no-key",
        [&](const Vesk::String& command, bool yes) { answers.push_back(std::string(command.CStr()) + (yes ? " yes" : " no")); });
    ASSERT_TRUE(confirm);
    EXPECT_EQ(1400, confirm->GetWidth());
    const float height = confirm->GetHeight();
    EXPECT_FLOAT_EQ(confirm->GetTextLabel()->GetTextSize().y + 180, height) << "follows the text";
    // The confirm button's x is three quarters of the width, 1050; the refusing click below is at
    // one quarter, 350.
    EXPECT_EQ(1400 * 0.75f, confirm->GetConfirmButton()->GetX());
    EXPECT_EQ(height, confirm->GetConfirmButton()->GetY());
    Frames(30, 33);
    // The height depends on the text, so the top edge is worked out from the centre at 810.
    const float top = 768 + 42 - height / 2;
    // x = 1024 - 700 + 1050 = 1374. The button's y is the bottom edge itself, yet a click 30 above
    // it counts, so the button reaches up into the dialog.
    Click(1024 - 700 + 1050, top + height - 30);
    EXPECT_EQ((std::vector<std::string>{"resign yes"}), answers);

    dialogs.ShowConfirmation("abandon", "t", "x", "y", "n",
                             [&](const Vesk::String& command, bool yes) { answers.push_back(std::string(command.CStr()) + (yes ? " yes" : " no")); });
    Frames(30, 33);
    // top and height are still those of the first confirmation. This works as long as both texts
    // take about the same height; a longer text in either would move the buttons away from the
    // click.
    Click(1024 - 700 + 350, top + height - 30);
    EXPECT_EQ((std::vector<std::string>{"resign yes", "abandon no"}), answers);
}

}  // namespace
