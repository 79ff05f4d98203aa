#include "game/table/dialogs/PauseWindows.h"

#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/table/widgets/Label.h"

namespace Zov {

LoadTutorialDialog::LoadTutorialDialog()
{
    if (Duv::Area* content = GetContentArea()) {
        content->SetKind(Duv::kBackgroundImage);
        content->SetTexture(Duv::LoadImage("common/frames/fancy_window.png"));
    }
    m_message = new Label(CommonText("tut_load_dialog").CStr(), 0, 0, kStyleBasic, 800, 50);
    m_message->SetName("tut_load_message");
    AddChild(m_message);
    const struct {
        Duv::UITextButton* button;
        const char* caption;
    } buttons[] = {{GetCancelButton(), "tut_cancel_btn"}, {GetSubmitButton(), "tut_load_btn"}};
    for (const auto& b : buttons) {
        b.button->SetNormalImage("common/frames/normal_but.png");
        b.button->SetPressedImage("common/frames/normal_but_pressed.png");
        b.button->SetDisabledImage("common/frames/normal_but_dis.png");
        b.button->SetText(CommonText(b.caption).CStr());
        b.button->SetFitMode(Duv::UITextArea::kFitShrinkIfOverflow);
        b.button->SetTextColorRGBA(229, 217, 189, 255);
    }
}

LoadTutorialDialog::~LoadTutorialDialog() = default;

void LoadTutorialDialog::SetSize(float width, float height)
{
    Duv::UIConfirmDialog::SetSize(width, height);
    if (m_message) {
        m_message->SetPosition(150, 150);
        m_message->SetSize(width - 300, height - 450);
    }
    GetCancelButton()->SetSize(300, 120);
    GetCancelButton()->SetPosition(width / 3 - 150, height - 200);
    GetSubmitButton()->SetSize(300, 120);
    GetSubmitButton()->SetPosition(2 * width / 3 - 150, height - 200);
    for (Duv::UITextButton* button : {GetCancelButton(), GetSubmitButton()})
        if (Duv::BMLabel* label = button->GetLabel()) label->SetFontSize(40);
}

}  // namespace Zov
