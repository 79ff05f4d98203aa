// The yes/no window: its buttons' width by the window's, the texts of its
// keys, answers that leave the window to its owner, and the single-button mode.
#include "engine/app/input/Gesture.h"
#include "framework/ui/core/Label.h"
#include "game/table/scene/ConfirmDialog.h"
#include "game/table/widgets/Label.h"
#include "game/table/scene/TableButtons.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Vesk::RefPtr;
using Zov::ConfirmDialog;

class ConfirmDialogTest : public uitest::UITest {
protected:
    static bool TapOn(ConfirmDialog& dialog, Duv::Component* c)
    {
        Vesk::TapGestureEvent tap;
        return dialog.OnButtonTap(c, tap);
    }
};

TEST_F(ConfirmDialogTest, ButtonsAreWiderInAWideWindowAndCarryTheirKeysTexts)
{
    const struct {
        float width;
        const char* prefix;
        float buttonWidth;
        const char* yes;
    } cases[] = {{1800, nullptr, 500, "yes"}, {1799, nullptr, 400, "yes"}, {1400, "continue_", 400, "continue_yes"}};
    for (const auto& c : cases) {
        RefPtr<ConfirmDialog> dialog(new ConfirmDialog("confirm", c.width, 400, c.prefix, true));
        EXPECT_FLOAT_EQ(c.buttonWidth, dialog->GetYesButton()->GetWidth()) << c.width;
        EXPECT_EQ(std::string(c.yes), dialog->GetYesButton()->GetCaptionLabel()->GetText().CStr());
        EXPECT_FLOAT_EQ(c.width - c.buttonWidth - 200, dialog->GetYesButton()->GetX());
        EXPECT_FLOAT_EQ(200, dialog->GetNoButton()->GetX());
        EXPECT_FALSE(dialog->IsVisible()) << "it starts hidden";
    }
}

TEST_F(ConfirmDialogTest, AnswersLeaveTheWindowToItsOwnerExceptCloseAndSingleButton)
{
    RefPtr<ConfirmDialog> dialog(new ConfirmDialog("confirm", 1400, 400, nullptr, true));
    dialog->Show();
    EXPECT_EQ(ConfirmDialog::Closed, dialog->GetAnswer());
    EXPECT_TRUE(TapOn(*dialog, dialog->GetNoButton()));
    EXPECT_TRUE(TapOn(*dialog, dialog->GetNoButton()));
    EXPECT_EQ(ConfirmDialog::No, dialog->GetAnswer());
    EXPECT_TRUE(dialog->IsShown()) << "no does not hide it";
    EXPECT_TRUE(TapOn(*dialog, dialog->GetYesButton()));
    EXPECT_EQ(ConfirmDialog::Yes, dialog->GetAnswer());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(TapOn(*dialog, dialog->GetMessageLabel())) << "the message is no button";
    // The framed window's own close button, with its pressed picture.
    ASSERT_TRUE(dynamic_cast<Zov::Button*>(dialog->GetCloseButton()));
    EXPECT_EQ(dialog->Zov::Window::GetCloseButton().Get(), dialog->GetCloseButton());
    EXPECT_TRUE(TapOn(*dialog, dialog->GetCloseButton()));
    EXPECT_EQ(ConfirmDialog::Closed, dialog->GetAnswer());
    EXPECT_FALSE(dialog->IsShown());

    dialog->SetSingleButton(true);
    dialog->Show();
    EXPECT_EQ(nullptr, dialog->GetNoButton()->GetParent());
    // The message keeps clear of the frame's border on both sides.
    const Zov::Label* message = dialog->GetMessageLabel();
    // The game's own label in its basic style, so the question reads as the game's text.
    EXPECT_TRUE(message->IsKindOf(Zov::kLabelTypeName));
    EXPECT_EQ(Zov::kStyleBasic, message->GetStyle());
    EXPECT_GE(message->GetX() - message->GetWidth() / 2, Zov::kWindowBorderLimit);
    EXPECT_LE(message->GetX() + message->GetWidth() / 2, dialog->GetWidth() - Zov::kWindowBorderLimit);
    EXPECT_EQ(std::string("ok"), dialog->GetYesButton()->GetCaptionLabel()->GetText().CStr());
    EXPECT_TRUE(TapOn(*dialog, dialog->GetYesButton()));
    EXPECT_EQ(ConfirmDialog::Yes, dialog->GetAnswer());
    EXPECT_FALSE(dialog->IsShown()) << "the single button closes it";
    EXPECT_FALSE(TapOn(*dialog, dialog->GetNoButton()));
}

}  // namespace
