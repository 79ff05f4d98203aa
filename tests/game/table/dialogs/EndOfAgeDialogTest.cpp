// The announcement of a new age: the header's width from its pictures, the
// numeral first in Korean, closing by itself after 3 s without a summary or
// at the first tap, and a summary keeping it open until OK.
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/EndOfAgeDialog.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;

class EndOfAgeDialogTest : public widgettest::WidgetsTest {
protected:
    void SetUp() override
    {
        widgettest::WidgetsTest::SetUp();
        game->SetDisplayScale(2.0f);
        scene = ShowScene();
        dialogs.SetRoot(scene->GetRoot());
    }
    RefPtr<shelltest::TestScene> scene;
    Zov::DialogPresenter dialogs;
};

TEST_F(EndOfAgeDialogTest, TheHeaderFitsItsPicturesInTheLanguagesOrder)
{
    struct Case {
        const char* language;
        int wordWidth;
        float header;
        bool numeralFirst;
    } cases[] = {{"EN", 200, 1120, false}, {"EN", 50, 1024, false}, {"KO", 200, 1120, true}};
    for (const Case& c : cases) {
        resources.ReleaseAll();
        Image("GameScene/dialogs/end_of_age/EoA-age-2.png", 100, 100);
        Image((std::string("GameScene/dialogs/end_of_age/EoA-age_") + c.language + ".png").c_str(), c.wordWidth, 100);
        RefPtr<Zov::EndOfAgeDialog> dialog(new Zov::EndOfAgeDialog(2, "", c.language));
        EXPECT_EQ(c.header, dialog->GetHeader()->GetWidth()) << c.language << c.wordWidth;
        EXPECT_EQ(c.numeralFirst, dialog->GetNumeralPicture()->GetX() < dialog->GetWordPicture()->GetX())
            << c.language;
        EXPECT_FLOAT_EQ(c.header * 1.4f, dialog->GetWidth());
    }
}

TEST_F(EndOfAgeDialogTest, WithoutASummaryItClosesByItselfAfterThreeSeconds)
{
    Zov::InfoDialog model(Zov::InfoDialog::EndOfAge);
    model.numbers.push_back(2);
    dialogs.ShowInfoDialog(model);
    auto* dialog = static_cast<Zov::EndOfAgeDialog*>(dialogs.FindInfoDialog(model));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->GetSummary());
    EXPECT_FALSE(dialog->GetOkButton()->IsVisible());
    Frames(85, 33);  // 2.8 s
    EXPECT_FALSE(model.IsClosed());
    Frames(10, 33);
    EXPECT_TRUE(model.IsClosed());
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(EndOfAgeDialogTest, ASummaryWaitsForOkAndATapClosesAtOnce)
{
    Zov::InfoDialog model(Zov::InfoDialog::EndOfAge);
    model.numbers.push_back(3);
    model.lines = {"The wonders of age II left the row."};
    dialogs.ShowInfoDialog(model);
    auto* dialog = static_cast<Zov::EndOfAgeDialog*>(dialogs.FindInfoDialog(model));
    ASSERT_TRUE(dialog && dialog->GetSummary());
    EXPECT_TRUE(dialog->GetOkButton()->IsVisible());
    EXPECT_EQ(-1, dialog->GetAutoCloseTime());
    // The OK stands on the summary's lower edge and is drawn over it.
    const Duv::Area* ok = dialog->GetOkButton();
    const Duv::Component* summary = dialog->GetSummary();
    EXPECT_FLOAT_EQ(summary->GetY() + summary->GetHeight() + 10, ok->GetY());
    EXPECT_GT(ok->GetDrawLayer(Duv::kLayerInherit), summary->GetDrawLayer(Duv::kLayerInherit));
    EXPECT_GT(ok->GetAnimLayer(Duv::kLayerInherit), summary->GetAnimLayer(Duv::kLayerInherit));
    // A third of the way down; the header springs open and settles at 1.4,
    // the summary unrolls after 0.8 s and the OK pops in after 1.2 s.
    EXPECT_FLOAT_EQ(scene->GetRoot()->GetHeight() / 3, dialog->GetY());
    Frames(3, 33);
    EXPECT_LT(dialog->GetHeader()->GetDisplayed().scaleY, 1.4f);
    EXPECT_FLOAT_EQ(0, dialog->GetSummary()->GetDisplayed().scaleY) << "held";
    EXPECT_FLOAT_EQ(0, dialog->GetOkButton()->GetDisplayed().scaleX) << "held";
    Frames(60, 33);
    EXPECT_NEAR(1.4f, dialog->GetHeader()->GetDisplayed().scaleY, 0.01f);
    EXPECT_NEAR(1, dialog->GetSummary()->GetDisplayed().scaleY, 0.01f);
    EXPECT_NEAR(1, dialog->GetOkButton()->GetDisplayed().scaleX, 0.01f);
    Frames(60, 33);
    EXPECT_FALSE(model.IsClosed()) << "no timeout with a summary";
    dialog->OnGesture(dialog, RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
    EXPECT_TRUE(model.IsClosed());
    // It shrinks into a line in 0.4 s and leaves.
    EXPECT_EQ(0u, dialogs.GetQueuedCount());
    Frames(15, 33);
    EXPECT_EQ(nullptr, dialog->GetParent());
}

// A tap on the OK shows its pressed look while the dialog goes.
TEST_F(EndOfAgeDialogTest, TheOkShowsItsPressedLookAsItCloses)
{
    Zov::InfoDialog model(Zov::InfoDialog::EndOfAge);
    model.numbers.push_back(2);
    model.lines = {"The wonders of age I left the row."};
    dialogs.ShowInfoDialog(model);
    auto* dialog = static_cast<Zov::EndOfAgeDialog*>(dialogs.FindInfoDialog(model));
    ASSERT_TRUE(dialog && dialog->GetSummary());
    Frames(60, 33);
    RefPtr<Duv::Area> ok(dialog->GetOkButton());
    auto* button = dynamic_cast<Zov::Button*>(ok.Get());
    ASSERT_TRUE(button);
    EXPECT_TRUE(dialog->OnGesture(ok.Get(), RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent)));
    EXPECT_TRUE(model.IsClosed());
    EXPECT_EQ(Zov::Button::Pressed, button->GetVisualState());
    Frames(6, 33);
    EXPECT_EQ(Zov::Button::Pressed, button->GetVisualState()) << "while it shrinks away";
}

}  // namespace
