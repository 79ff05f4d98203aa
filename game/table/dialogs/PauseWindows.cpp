/*
 * Builds two dialogs in their constructors and leaves the geometry to SetSize, which works from
 * the size passed in. The tutorial dialog restyles the confirm buttons it inherits. The session
 * dialog hides its inherited buttons and wraps a SessionDetail panel instead. Load requests go
 * from that panel straight to the pause scene, while its window-close event and the added close
 * button both arrive in OnUIEvent and end in Close(true).
 */
#include "game/table/dialogs/PauseWindows.h"

#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"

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
        // Translated captions differ in length, so a long one shrinks to stay inside the button.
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
    // Subtracting half the 300 width centres the buttons on the thirds of the dialog: at width
    // 1200 they span 250 to 550 and 650 to 950. At height 800 the message ends at 500 and the
    // buttons start at 600.
    GetCancelButton()->SetPosition(width / 3 - 150, height - 200);
    GetSubmitButton()->SetSize(300, 120);
    GetSubmitButton()->SetPosition(2 * width / 3 - 150, height - 200);
    for (Duv::UITextButton* button : {GetCancelButton(), GetSubmitButton()})
        if (Duv::BMLabel* label = button->GetLabel()) label->SetFontSize(40);
}

namespace {

class PauseSessionDetail : public Duv::SessionDetail {
public:
    PauseSessionDetail(PauseScene& scene, Duv::LobbyData* lobby, Duv::MultiplayerSession* session)
        : Duv::SessionDetail(&scene, lobby, session), m_pause(scene)
    {
    }
    // Sends the detail's locked-session callback to the pause scene. The scene is held by
    // reference, so it must outlive this detail.
    void OnSessionLocked() override { m_pause.ShowLockedSessionNotice(); }

private:
    PauseScene& m_pause;
};

}  // namespace

LoadingSessionDialog::LoadingSessionDialog(PauseScene& listener, Duv::LobbyData* lobby,
                                           Duv::MultiplayerSession* session, const Vesk::String& closeCaption,
                                           PauseHost* host)
{
    if (host) m_detail = host->MakeSessionDetail(listener, lobby, session);
    // Covers both a null host and a host that returns no detail, so m_detail is set from here on.
    if (!m_detail) m_detail = new PauseSessionDetail(listener, lobby, session);
    m_detail->Build();
    AddChild(m_detail);
    m_detail->AddListener(Duv::kOnSendSessionLoadEvent, &listener);
    // The detail's own close mark closes the dialog too.
    m_detail->AddListener(Duv::kUIWindowCloseEvent, this);
    GetSubmitButton()->SetVisible(false);
    GetCloseButton()->SetVisible(false);
    m_close = new Duv::UITextButton(closeCaption.CStr(), Duv::UITextArea::kFitShrinkText, nullptr);
    m_close->SetName("session_detail_close");
    m_close->SetTextColorRGBA(246, 241, 255, 255);
    m_close->SetNormalImage("common/frames/normal_but.png");
    m_close->SetPressedImage("common/frames/normal_but_pressed.png");
    m_close->SetDisabledImage("common/frames/normal_but_dis.png");
    m_close->SetPadding(20, 30, 30, 30);
    m_close->AddListener(Duv::kUIButtonEvent, this);
    // The close button is a child of the detail, so its position is in the detail's coordinates.
    m_detail->AddChild(m_close);
}

LoadingSessionDialog::~LoadingSessionDialog()
{
    if (m_detail) {
        // The detail is reference-counted and may outlive this dialog, so it must not keep a
        // listener pointer to it.
        m_detail->RemoveListener(Duv::kUIWindowCloseEvent, this);
        m_detail->RemovePopups();
    }
}

void LoadingSessionDialog::SetSize(float width, float height)
{
    Duv::UIDialog::SetSize(width, height);
    if (!m_detail || !m_close) return;
    m_detail->SetSize(width, height);
    Duv::UITextButton* load = m_detail->GetLoadButton();
    // Without a load button there is nothing to align to, and the close button keeps its previous
    // geometry.
    if (!load) return;
    m_close->SetVisible(true);
    m_close->SetScale(0.7f, 0.7f);
    m_close->SetByCenter(load->IsByCenter());
    m_close->SetSize(load->GetWidth(), load->GetHeight());
    const float right = load->GetX() + load->GetWidth();
    // Puts the button in the space beside the load button, allowing for half its width at the 0.7
    // scale. With width 1000 and a 200 wide load button at x 600, right is 800 and x becomes 70 +
    // 100 = 170.
    m_close->SetPosition(0.7f * m_close->GetWidth() / 2 + (width - right) / 2, load->GetY());
}

bool LoadingSessionDialog::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    // The click sounds for button events from other senders too, before the event is handled here
    // or passed to the base class. A window-close event makes no sound.
    if (event->GetTypeName() == Duv::kUIButtonEvent)
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
    if (sender == m_close.Get() || (sender == m_detail.Get() && event->GetTypeName() == Duv::kUIWindowCloseEvent)) {
        Close(true);
        return true;
    }
    return Duv::UIDialog::OnUIEvent(sender, event);
}

}  // namespace Zov
