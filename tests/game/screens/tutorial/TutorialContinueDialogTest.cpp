// The tutorial's continue question over the main menu, by pointer: its
// buttons where they belong (the select button 50 above the bottom, the
// continue button 550 in from the right, the new game's 50 in from the left),
// and the button sound on selecting,
// on a row of the chapters' list and on loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/tutorial/TutorialContinueDialog.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

class TutorialContinueDialogTest : public screentest::ScreenTest {
protected:
    // Shown over the menu as the menu shows it, with the saves given.
    Zov::TutorialContinueDialog* Show(const Zov::TutorialContinueDialog::Saves& saves)
    {
        std::vector<Zov::TutorialChapterEntry> entries;
        for (int chapter = 1; chapter <= 10; ++chapter) entries.push_back({chapter, chapter <= 3, ""});
        dialog = new Zov::TutorialContinueDialog(
            saves, [](const char* key) { return Vesk::String(key); }, [entries] { return entries; },
            [this](int chapter) { started.push_back(chapter); }, 1.0f);
        dialog->SetSize(1800, 480);
        auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        menu->GetRoot()->AddChild(dialog);
        dialog->SetLayersRecursive(7);
        dialog->Show(false);
        Frame();
        return dialog.Get();
    }

    widgettest::RecordingSounds sounds;
    Vesk::RefPtr<Zov::TutorialContinueDialog> dialog;
    std::vector<int> started;
};

TEST_F(TutorialContinueDialogTest, ItsButtonsStandWhereTheyBelong)
{
    struct Case {
        bool autosave;
        float selectX, selectY;  // the select button's place
    };
    // With a game to continue the select button stands in the middle, 50
    // above the bottom; without one it takes the continue button's place.
    for (const Case& c : {Case{true, 900 - 150, 480 - 100 - 50}, Case{false, 1800 - 550, 480 - 120}}) {
        SCOPED_TRACE(c.autosave);
        Zov::TutorialContinueDialog::Saves saves;
        saves.chapter2 = true;
        saves.autosave = c.autosave;
        Zov::TutorialContinueDialog* question = Show(saves);
        EXPECT_EQ(c.autosave, question->GetSubmitButton()->IsVisible());
        EXPECT_FLOAT_EQ(1800 - 550, question->GetSubmitButton()->GetX());
        EXPECT_FLOAT_EQ(50, question->GetCancelButton()->GetX());
        EXPECT_FLOAT_EQ(c.selectX, question->GetSelectButton()->GetX());
        EXPECT_FLOAT_EQ(c.selectY, question->GetSelectButton()->GetY());
        dialog->RemoveFromParent();
    }
}

TEST_F(TutorialContinueDialogTest, SelectingARowAndLoadingSoundTheButton)
{
    Zov::TutorialContinueDialog::Saves saves;
    saves.chapter2 = true;
    Zov::TutorialContinueDialog* question = Show(saves);
    ASSERT_TRUE(Click(question->GetSelectButton()));
    ASSERT_TRUE(question->IsShowingChapters());
    EXPECT_EQ(1u, sounds.played.size()) << "the select button";
    for (int i = 0; i < 10; ++i) Frame();
    Duv::UIScrollList* list = question->GetChaptersList();
    EXPECT_EQ(2, list->GetSelectedIndex()) << "the last open chapter in sequence";
    list->ScrollToItem(1);
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_TRUE(Click(list->GetActiveView(1)));
    EXPECT_EQ(1, list->GetSelectedIndex());
    EXPECT_EQ(2u, sounds.played.size()) << "a row of the list";
    ASSERT_TRUE(Click(question->GetLoadButton()));
    EXPECT_EQ(3u, sounds.played.size()) << "the load button";
    EXPECT_EQ(std::vector<int>{2}, started);
}

}  // namespace
