#include "framework/services/friends/FriendScene.h"

#include "engine/core/NameTables.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/services/chat/ChatWindow.h"
#include "framework/services/social/UserRelations.h"
#include "framework/ui/widgets/Points.h"

namespace Duv {

// --- the no-account dialog ---------------------------------------------------------------------

FriendlistDialog::FriendlistDialog(Vesk::StringManager* stringTable) : UIDialog(255, 255, 255, 255), m_strings(stringTable)
{
    SetName("noOnlineAccount");
    GetSubmitButton()->SetVisible(false);
    GetCloseButton()->SetVisible(false);
    SetRemoveOnClose(true);
}

FriendlistDialog::~FriendlistDialog()
{
    for (UITextButton* button : {m_no.Get(), m_yes.Get(), m_haveOne.Get()})
        if (button) button->RemoveListener(kUIButtonEvent, this);
}

Vesk::String FriendlistDialog::Text(const char* key, const char* fallback) const
{
    return m_strings ? m_strings->GetString(key) : Vesk::String(fallback);
}

void FriendlistDialog::Fill(const DialogFrameStyle& frame)
{
    if (m_filled) return;
    m_filled = true;
    m_buttonWidth = frame.buttonWidth;
    m_buttonHeight = frame.buttonHeight;
    if (!frame.picture.IsEmpty()) {
        BackgroundDesc desc;
        desc.kind = frame.drawMode;
        desc.image = frame.picture;
        desc.u0 = frame.slice[0];
        desc.u1 = frame.slice[1];
        desc.v0 = frame.slice[2];
        desc.v1 = frame.slice[3];
        GetContentArea()->SetBackground(desc);
        GetContentArea()->SetAreaColor({255, 255, 255, 255});
    }
    m_text = new UITextArea(Text("no_online_account_dialog",
                                 "To use online features like friend list and chat, you need an online account. "
                                 "Do you want one? ")
                                .CStr(),
                            UITextArea::kFitShrinkIfOverflow, frame.font.IsEmpty() ? nullptr : frame.font.CStr());
    m_text->SetName("text");
    if (!frame.textPicture.IsEmpty()) {
        BackgroundDesc desc;
        desc.kind = frame.textDrawMode;
        desc.image = frame.textPicture;
        m_text->SetBackground(desc);
    }
    m_text->SetPadding(20, 20, 35, 20);
    m_text->SetTextColor(frame.textColour);
    AddChild(m_text.Get());
    const auto make = [&](const char* name, const char* key, const char* fallback) {
        Vesk::RefPtr<UITextButton> button(new UITextButton(Text(key, fallback).CStr(), UITextArea::kFitShrinkIfOverflow,
                                                           frame.font.IsEmpty() ? nullptr : frame.font.CStr()));
        button->SetName(name);
        if (!frame.buttonPicture.IsEmpty()) {
            BackgroundDesc desc;
            desc.kind = frame.buttonDrawMode;
            desc.image = frame.buttonPicture;
            button->SetBackground(desc);
        }
        button->SetTextColor(frame.buttonTextColour);
        button->SetPadding(frame.buttonPaddingTop, frame.buttonPaddingRight, frame.buttonPaddingBottom,
                           frame.buttonPaddingLeft);
        if (BMLabel* label = button->GetLabel()) label->SetFontSize(frame.buttonFontSize);
        button->AddListener(kUIButtonEvent, this);
        button->Enable();
        AddChild(button.Get());
        return button;
    };
    m_no = make("no", "no_online_account_no", "No");
    m_yes = make("yes", "no_online_account_yes", "Yes");
    m_haveOne = make("haveOne", "no_online_account_have_one", "I have one");
}

void FriendlistDialog::SetSize(float width, float height)
{
    UIDialog::SetSize(width, height);
    if (!m_text) return;
    m_text->SetPosition(50, 50);
    m_text->SetSize(width - 100, 255);
    if (BMLabel* label = m_text->GetLabel()) {
        label->SetFontSize(m_fontSize);
        label->SetLineMode(2);
        label->SetLinesOffset(23);
        label->SetHAlign(BMLabel::kAlignCentre);
        label->SetVAlign(BMLabel::kAlignMiddle);
        m_text->UpdateTextLayout();
        m_text->SetSize(width - 100, std::max(255.0f, label->GetTextSize().y + 55));
    }
    const float y = m_text->GetY() + m_text->GetHeight() + 40;
    const float xs[3] = {width / 5, 0.8f * width, 0.5f * width};
    UITextButton* buttons[3] = {m_no.Get(), m_yes.Get(), m_haveOne.Get()};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->SetSize(m_buttonWidth, m_buttonHeight);
        buttons[i]->SetPosition(xs[i] - m_buttonWidth * 0.5f, y);
    }
    UIDialog::SetSize(width, y + m_buttonHeight + 50);
}

bool FriendlistDialog::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    if (event->GetTypeName() == kUIButtonEvent) {
        if (sender == m_yes.Get() || sender == m_haveOne.Get()) {
            m_choiceEvent->choice = sender == m_yes.Get() ? 1 : 2;
            SendEvent(kFriendlistDialogEvent, m_choiceEvent.Get());
        } else if (sender == m_no.Get()) {
            Close(true);
        }
    }
    // The dialog's own handling sees every event, the buttons' too.
    return UIDialog::OnUIEvent(sender, event);
}

// --- scene --------------------------------------------------------------------------------------

FriendScene::FriendScene(const char* togglePicture, FriendList* friendList, int32_t side, bool embedded)
    : m_friendList(friendList), m_side(side), m_embedded(embedded)
{
    m_toggle = new UITextButton("2", togglePicture, UITextArea::kFitShrinkIfOverflow, nullptr);
    m_toggle->SetName("friendsButton");
    if (BMLabel* label = m_toggle->GetLabel()) label->SetFontSize(47);
    m_toggle->SetRawText(true);
    m_toggle->Enable();
    m_dialog = new FriendlistDialog(friendList ? friendList->GetStyle()->stringTable.Get() : nullptr);
}

FriendScene::~FriendScene()
{
    m_toggle->RemoveListener(kUIButtonEvent, this);
}

bool FriendScene::IsKindOf(const char* typeName) const
{
    return typeName == kFriendSceneTypeName || Scene::IsKindOf(typeName);
}

const char* FriendScene::GetTypeName() const { return kFriendSceneTypeName; }

void FriendScene::Build()
{
    Scene::Build();
    if (!m_root) return;
    Game* game = Game::Get();
    if (game) game->AddDataListener(this, kUserRelationsTypeName);
    m_toggle->AddListener(kUIButtonEvent, this);
    if (m_embedded) m_toggle->SetVisible(false);

    m_dimmer = new Area(0, 0, 0, 255);
    m_dimmer->SetName("dimmer");
    m_dimmer->SetPosition(0, 0);
    m_dimmer->SetSize(m_root->GetWidth(), m_root->GetHeight());
    m_dimmer->SetAlpha(0);
    m_dimmer->ApplyChanges();

    const float notch = Vesk::HasScreenNotch() && m_side == 1 ? 120.0f : 0.0f;
    m_root->AddChild(m_dimmer.Get());
    if (!m_embedded) m_root->AddChild(m_toggle.Get());
    if (m_friendList) {
        m_friendList->RemoveFromParent();
        m_friendList->SetSize(m_root->GetWidth(), m_root->GetHeight() - 2 * notch);
        PlaceBySide(1.0f);
        m_friendList->SetPosition(m_friendList->GetX(), notch);
        m_root->AddChild(m_friendList.Get());
        m_friendList->SetVisible(false);
        m_friendList->ApplyChanges();
        m_friendList->GetChatWindow()->AddListener(kUIWindowCloseEvent, this);
        m_friendList->AddListener(kUINotifNumberEvent, this);
    }
    if (m_toggleBadge) m_toggleBadge->RemoveFromParent();
    m_toggleBadge.Reset();
    PlaceToggle();
    if (m_embedded) Open();
    // A loaded game's table is built before its first update replays the
    // saved events: those waiting count as a replay already.
    Vesk::RefPtr<EventSession> session = EventSession::GetCurrent();
    if (session && (session->IsReplaying() || session->GetSaver().RemainingToReplay() > 0)) {
        m_enabled = false;
        m_toggle->SetColor(180, 180, 180, 255);
    }
    UpdateToggleCaption();
    m_toggle->BindHotkey("friendlist");
    if (HotkeyManager* hotkeys = GetHotkeyManager()) hotkeys->AddHotkeyComponent(m_toggle.Get(), this);
}

void FriendScene::PlaceBySide(float scale)
{
    m_toggle->SetScale(scale, scale);
    if (!m_friendList || !m_root) return;
    const float width = m_friendList->GetStyle()->panelWidth;
    const bool left = m_side == 0 || m_side == 1;
    m_friendList->SetGeometry(width + 40, m_friendList->GetStyle()->margin, left);
    // An open panel stays in; a closed one waits out of sight.
    m_friendList->SetPosition(m_open ? 0 : ClosedX(), m_friendList->GetY());
}

float FriendScene::ClosedX() const
{
    const float width = m_friendList ? m_friendList->GetStyle()->panelWidth : 0;
    return m_side == 0 || m_side == 1 ? -width - 41 : (m_root ? m_root->GetWidth() : 0) + 1;
}

void FriendScene::SetTogglePosition(float x, float y) { m_toggle->SetPosition(x, y); }
void FriendScene::HideToggle() { m_toggle->SetVisible(false); }
void FriendScene::ShowToggle() { m_toggle->SetVisible(!m_embedded); }

void FriendScene::CreateToggleBadge(float x, float y, float width, float height)
{
    if (m_toggleBadge) m_toggleBadge->RemoveFromParent();
    const char* picture = m_friendList ? m_friendList->GetStyle()->badgePicture.CStr() : "";
    m_toggleBadge = new NotifCircle(picture);
    m_toggleBadge->SetName("friendsBadge");
    m_toggleBadge->SetPosition(x, y);
    m_toggleBadge->SetSize(width, height);
    m_toggle->AddChild(m_toggleBadge.Get());
    if (m_friendList && m_friendList->GetLastBadgeTotal() > 0)
        m_toggleBadge->SetNumber(m_friendList->GetLastBadgeTotal(), false);
}

void FriendScene::EnableToggle()
{
    m_enabled = true;
    m_toggle->SetColor(255, 255, 255, 255);
}

int32_t FriendScene::CountOnlineFriends() const
{
    UserRelations* relations = m_friendList ? m_friendList->GetRelations() : nullptr;
    if (!relations) return 0;
    int32_t online = 0;
    for (const auto& [id, relation] : relations->GetRelationsOfType(RelationFriend))
        if (relation && relation->account && relation->account->onlineStatus != Vesk::kOnlineOffline) ++online;
    return online;
}

void FriendScene::UpdateToggleCaption()
{
    const int32_t online = CountOnlineFriends();
    m_toggle->SetText(online > 0 ? Vesk::String::Format("%d", int(online)).CStr() : "");
}

void FriendScene::Open()
{
    if (m_open || !m_enabled || !m_friendList || !m_root) return;
    if (!m_friendList->HasOnlineAccount()) {
        m_dialog->RemoveFromParent();
        m_dialog->Fill(m_friendList->GetStyle()->dialogFrame);
        m_root->AddChild(m_dialog.Get());
        m_dialog->SetDimBackground(0, 0, 0, 120, true);
        m_dialog->SetSize(800, 900);
        m_dialog->KeepCentered();
        m_dialog->Show(true);
        return;
    }
    // Opened by its hotkey under a later scene, the panel comes over it.
    if (Vesk::BaseGame* game = Vesk::GetGame()) game->MoveSceneToTop(this);
    m_open = true;
    DimmerIn();
    m_friendList->SetVisible(true);
    m_friendList->ApplyChanges();
    m_toggle->StopAnimations();
    m_toggle->ApplyChanges();
    m_toggle->SetAlpha(0);
    m_friendList->SetPosition(0, m_friendList->GetY());
    m_friendList->AnimateChanges(1.0f, 20, false);
    m_toggle->AnimateChanges(1.0f, 20, false);
    m_friendList->ShowGameChatTab();
    m_friendList->RefreshOwnStatus(true);
}

void FriendScene::Close()
{
    if (!m_open || m_embedded) return;
    m_open = false;
    DimmerOut();
    m_friendList->CloseChatWindow(true);
    m_friendList->ApplyChanges();
    m_toggle->StopAnimations();
    m_toggle->SetAlpha(255);
    m_friendList->SetPosition(ClosedX(), m_friendList->GetY());
    m_friendList->AnimateChanges(0.4f, 0, false);
    m_toggle->AnimateChanges(0.4f, 0, false);
    // Hidden as an animation of its own: it stays drawn while it slides out.
    m_friendList->SetVisible(false);
    m_friendList->AnimateChanges(0.4f, 0, false);
    m_friendList->GetFriendsAdapter()->SetSelection(-1);
    m_friendList->GetGameChatAdapter()->SetSelection(-1);
    m_friendList->GetList()->SetSelectedIndex(-1, false);
}

void FriendScene::DimmerIn()
{
    if (m_embedded) return;
    for (const char* gesture : {Vesk::kTapGestureEvent, Vesk::kDragGestureEvent, Vesk::kSwipeGestureEvent})
        m_dimmer->AcceptGesture(gesture);
    m_dimmer->ApplyChanges();
    m_dimmer->SetAlpha(60);
    m_dimmer->AnimateChanges(1.0f, 0, false);
}

void FriendScene::DimmerOut()
{
    for (const char* gesture : {Vesk::kTapGestureEvent, Vesk::kDragGestureEvent, Vesk::kSwipeGestureEvent})
        m_dimmer->AcceptGesture(gesture, true);
    m_dimmer->ApplyChanges();
    m_dimmer->SetAlpha(0);
    m_dimmer->AnimateChanges(0.4f, 0, false);
}

bool FriendScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    if (sender == m_dimmer.Get() && event->GetTypeName() == Vesk::kTapGestureEvent) {
        if (m_open && m_friendList && !m_friendList->IsChatOpen()) {
            const float x = static_cast<Vesk::TapGestureEvent*>(event)->x;
            const float w = m_friendList->GetStyle()->panelWidth;
            const Vec2f local = ScreenToLocal(*m_root, x, static_cast<Vesk::TapGestureEvent*>(event)->y);
            const bool left = m_side == 0 || m_side == 1;
            const bool onPanel = left ? local.x < w : local.x > m_root->GetWidth() - w;
            if (!onPanel) Close();
        }
        return true;
    }
    // The panel's own ground takes its taps: nothing behind it hears them.
    if (m_friendList && sender == m_friendList->GetPanelArea()) return true;
    return Scene::OnEvent(sender, event);
}

bool FriendScene::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (sender == m_toggle.Get() && type == kUIButtonEvent) {
        if (m_enabled && !(m_friendList && m_friendList->IsChatOpen())) {
            if (m_open) Close();
            else Open();
        }
        return true;
    }
    if (m_friendList && sender == m_friendList->GetChatWindow() && type == kUIWindowCloseEvent) {
        if (m_embedded) m_friendList->CloseChatWindow(true);
        else Close();
        return Scene::OnUIEvent(sender, event);
    }
    if (type == kUINotifNumberEvent) {
        auto* number = static_cast<UINotifNumberEvent*>(event);
        if (number->kind == 1 && m_toggleBadge) m_toggleBadge->SetNumber(number->total, true);
        return Scene::OnUIEvent(sender, event);
    }
    return Scene::OnUIEvent(sender, event);
}

bool FriendScene::OnBackPressed()
{
    if (!m_enabled || !m_open) return false;
    Close();
    return true;
}

bool FriendScene::OnDisconnected()
{
    if (m_friendList) m_friendList->ShowOffline();
    return true;
}

void FriendScene::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*)
{
    if (event && (event->IsKindOf(kRelationsMapDETypeName) || event->IsKindOf(kRelationStatusChangeDETypeName)))
        UpdateToggleCaption();
}

void FriendScene::OnRemoved()
{
    if (m_friendList) {
        m_friendList->GetChatWindow()->RemoveListener(kUIWindowCloseEvent, this);
        m_friendList->RemoveListener(kUINotifNumberEvent, this);
        if (m_friendList->GetParent() == m_root.Get()) m_friendList->RemoveFromParent();
    }
    if (HotkeyManager* hotkeys = GetHotkeyManager()) hotkeys->RemoveScene(this);
    Scene::OnRemoved();
}

}  // namespace Duv
