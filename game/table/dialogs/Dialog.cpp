#include "game/table/dialogs/Dialog.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Button.h"
#include "game/rules/player/PlayerColors.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

namespace {

DialogHost* g_host = nullptr;

float DesignHeight()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    return screen ? float(screen->GetDesignHeight()) : 1536.0f;
}

Duv::Area* SceneRoot()
{
    Vesk::BaseScene* shown = Duv::GetCurrentScene();
    return shown && shown->IsKindOf(Duv::kSceneTypeName) ? static_cast<Duv::Scene*>(shown)->GetRoot() : nullptr;
}

}  // namespace

DialogHost::~DialogHost() = default;

void SetDialogHost(DialogHost* host) { g_host = host; }

DialogHost& GetDialogHost()
{
    static DialogHost none;
    return g_host ? *g_host : none;
}

Vesk::RefPtr<Duv::Area> MakeCaptionButton(const char* image, const char* caption, float width, float height)
{
    Vesk::RefPtr<Duv::Area> button(Duv::Area::CreateThreePatch(image, 0.333333f, 0.666666f));
    button->SetSize(width, height);
    button->SetByCenter(true);
    // The caption keeps inside the picture's wooden face, clear of its rim.
    Vesk::RefPtr<Label> label(new Label(caption, 0.07f * width, 0.065f * height, kStyleBasic, 0.86f * width, 0.75f * height));
    label->SetSize(0.86f * width, 0.75f * height);
    // The caption of the round buttons everywhere: light, on their dark picture.
    label->SetTextColor({236, 221, 192, 255});
    // A long caption shrinks rather than running out onto the light panel.
    label->SetShrinkToFit(true);
    label->SetName("caption");
    button->AddChild(label);
    button->AcceptGesture(Vesk::kTapGestureEvent);
    return button;
}

Dialog::Dialog() : Window(false)
{
    m_minimise = new Duv::Area("GameScene/minimize.png", Duv::kBackgroundImage);
    m_minimise->SetName("minimise");
    m_minimise->SetSize(100, 100);
    AddChild(m_minimise);
    SetScale(0, 0);
    SetDrawLayer(6);
    SetAnimLayer(6);
    SetByCenter(true);
    SetVisible(false);
    SetExtensionMargins(kMargin, kMargin, kMargin, kMargin);
}

Dialog::~Dialog()
{
    m_text.Reset();
    m_minimise.Reset();
    m_titleFrame.Reset();
}

bool Dialog::IsKindOf(const char* typeName) const { return typeName == kDialogTypeName || Window::IsKindOf(typeName); }

void Dialog::PlayButtonSound()
{
    if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
}

void Dialog::Show()
{
    m_minimise->SetPosition(GetWidth() - 130, 30);
    if (!m_shown) {
        const Duv::Vec2f from = GetShownPosition();
        SetPosition(from.x, from.y);
    }
    RefreshControls();
    ApplyChanges();
    const float s = GetScaleForHeight(GetHeight());
    SetScale(s, s);
    SetVisible(true);
    CenterHorizontally();
    CenterVertically();
    SetPosition(GetX(), GetY() + m_verticalOffset);
    AnimateAllProperties(kShowSeconds, 1, 1);
    DialogHost& host = GetDialogHost();
    if (!m_shown) {
        host.AddQueuedDialog(this);
        if (m_closableByBack) host.AddOpenDialog(this);
    }
    RefreshControls();
    m_shown = true;
    host.CloseOtherPanels(!m_closesZoom, this);
}

Duv::Vec2f Dialog::GetShownPosition() const
{
    Duv::Vec2f centre;
    if (GetDialogHost().GetReminderCentre(this, centre)) return centre;
    if (Duv::Area* root = SceneRoot()) return {root->GetX() + 0.5f * root->GetWidth(), root->GetY() + 0.5f * root->GetHeight()};
    return {1024, 0.5f * DesignHeight()};
}

void Dialog::Hide(bool remove)
{
    ApplyChanges();
    const Duv::Vec2f to = GetShownPosition();
    SetPosition(to.x, to.y);
    SetScale(0, 0);
    SetVisible(false);
    AnimateAllProperties(kShowSeconds, 1, 1);
    if (remove) RemoveWhenAnimationsEnd();
    DialogHost& host = GetDialogHost();
    if (m_shown) {
        host.RemoveQueuedDialog(this);
        if (m_closableByBack) host.RemoveOpenDialog(this);
    }
    m_shown = false;
    host.RefreshTable();
}

void Dialog::RefreshControls()
{
    for (const char* gesture :
         {Vesk::kTapGestureEvent, Vesk::kDragGestureEvent, Vesk::kSwipeGestureEvent, Vesk::kTouchGestureEvent})
        AcceptGesture(gesture);
    SetDoubleTapIgnored(false);
    SetMouseoverIgnored(false);
    m_minimise->SetTapIgnored(false);
    if (!m_minimise->IsVisible()) return;
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        hotkeys->AddHotkeyComponent(m_minimise, Duv::GetCurrentScene());
        if (!m_noHideHint)
            hotkeys->AddFocusTarget(GetDialogHost().GetTooltip("tooltip_hide_dialog"), m_minimise,
                                    Duv::GetCurrentScene(), 1000);
    }
}

float Dialog::GetScaleForHeight(float height) const
{
    if (m_fixedScale) return 1;
    const float available = DesignHeight() - 160;
    const float ui = UIScale();
    return ui * height > available && height > 0 ? available / height : ui;
}

bool Dialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    DialogHost& host = GetDialogHost();
    if (host.IsTutorialWaitingForTap()) {
        if (tap) host.ContinueTutorialAfterTap();
        return true;
    }
    if (sender == m_minimise.Get() && tap) {
        if (host.SendTutorialTrigger(TutorialAction::CloseDialog)) return true;
        PlayButtonSound();
        Hide(false);
        return true;
    }
    return sender == this;
}

void Dialog::CloseWithOk()
{
    if (GetDialogHost().SendTutorialTrigger(TutorialAction::CloseDialog)) return;
    if (m_waitingModel) m_waitingModel->Close();
    PlayButtonSound();
    Hide(true);
}

void Dialog::SetTitle(const char* text, bool fitToText)
{
    Vesk::RefPtr<Label> label(new Label(text, 80, 80, kStyleDialogTitle, GetWidth() - 160, 100));
    if (m_titleFrame) m_titleFrame->RemoveFromParent();
    m_titleFrame = new Duv::Area("GameScene/dialogs/title.png", Duv::kBackgroundThreePatch);
    m_titleFrame->SetName("title");
    m_titleFrame->SetSize(fitToText ? label->GetTextSize().x + 600 : GetWidth() + 400, 212);
    AddChild(m_titleFrame);
    m_titleFrame->CenterHorizontally();
    m_titleFrame->SetPosition(m_titleFrame->GetX(), -152);
    m_titleFrame->SetDrawLayer(7);
    m_titleFrame->SetAnimLayer(7);
    m_titleFrame->AddChild(label);
    label->CenterHorizontally();
    label->CenterVertically();
}

void Dialog::SetText(const char* text)
{
    if (m_text) m_text->RemoveFromParent();
    m_text = new Label(DarkenPlayerColors(Vesk::String(text ? text : "")).CStr(), 80, 80, kStyleBasic, GetWidth() - 180, 50);
    m_text->SetSize(m_text->GetWidth(), GetHeight() - 160);
    m_text->SetShrinkToFit(true);
    m_text->SetLinesOffset(17);
    m_text->SetName("text");
    AddChild(m_text);
}

}  // namespace Zov
