// The announcement of a new age: the header's width from its pictures, the
// numeral first in Korean, closing by itself after 3 s without a summary or
// at the first tap, and a summary keeping it open until OK.
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/EndOfAgeDialog.h"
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
    Frames(120, 33);
    EXPECT_FALSE(model.IsClosed()) << "no timeout with a summary";
    dialog->OnGesture(dialog, RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
    EXPECT_TRUE(model.IsClosed());
}

}  // namespace
