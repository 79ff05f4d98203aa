#include "game/app/FriendButton.h"

#include <string>

#include "engine/core/NameTables.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/SceneNames.h"
#include "framework/session/EventSaver.h"
#include "game/session/session/GameSession.h"
#include "game/app/Game.h"

namespace Zov {

FriendListPanel::~FriendListPanel() = default;

FriendScene::FriendScene(const char* image, FriendListPanel* panel, bool inGame)
    : m_image(image), m_panel(panel), m_inGame(inGame)
{
}

FriendScene::~FriendScene() = default;

bool FriendScene::IsKindOf(const char* typeName) const
{
    return typeName == Duv::kFriendSceneTypeName || Duv::Scene::IsKindOf(typeName);
}

const char* FriendScene::GetTypeName() const { return Duv::kFriendSceneTypeName; }

void FriendScene::Build()
{
    Duv::Scene::Build();
    const bool notch = Vesk::HasScreenNotch();
    m_button = new Duv::UITextButton("", m_image.CStr(), Duv::UITextArea::kFitNone, nullptr);
    m_button->SetName("friendsButton");
    m_button->SetSize(m_inGame ? (notch ? 238 : 138) : 110, m_inGame ? 90 : 110);
    m_button->SetTextColorRGBA(255, 255, 255, 255);
    if (m_inGame)
        m_button->SetPadding(2, 60, 45, notch ? 100 : 0);
    else
        m_button->SetPadding(12, 39, 40, 27);
    if (!m_inGame && notch) m_button->SetPosition(100, 0);
    m_button->AddListener(Duv::kUIButtonEvent, this);
    m_button->BindHotkey("chat");
    m_root->AddChild(m_button);
    // The unread messages, in the number font.
    m_badge = new Duv::UITextArea("", "Friendlist/redcircle.png", Duv::UITextArea::kFitShrinkText,
                                  "fonts/myriadNums.fnt");
    m_badge->SetName("friendsBadge");
    m_badge->SetRawText(true);
    m_badge->SetSize(50, 50);
    m_badge->SetByCenter(true);
    m_badge->SetPosition(m_inGame ? 144 : 110, 85);
    m_badge->SetVisible(false);
    m_button->AddChild(m_badge);
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        hotkeys->AddHotkeyComponent(m_button, this);
        Game* game = Game::Get();
        Vesk::RefPtr<Duv::StringManager> tips = game ? game->GetStringTable("tooltips") : nullptr;
        hotkeys->AddFocusTarget(tips ? tips->GetString(m_tooltipKey) : m_tooltipKey, m_button, this, 1000);
    }
    if (Game* game = Game::Get()) {
        const float scale = game->GetUIScale();
        m_root->SetScale(scale, scale);
    }
    RefreshFriendList();
}

bool FriendScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (sender && sender == m_button.Get() && event && event->GetTypeName() == Duv::kUIButtonEvent) {
        if (m_panel) m_panel->Open(this);
        return true;
    }
    return Duv::Scene::OnUIEvent(sender, event);
}

void FriendScene::HideToggle()
{
    if (m_button) m_button->SetVisible(false);
}

void FriendScene::ShowToggle()
{
    if (m_button) m_button->SetVisible(true);
}

void FriendScene::RefreshFriendList()
{
    if (!m_badge) return;
    const int32_t unread = m_panel ? m_panel->GetUnreadCount() : 0;
    m_badge->SetVisible(unread > 0);
    m_badge->SetText(std::to_string(unread).c_str());
}

// --- the game object's side -----------------------------------------------------------------------

void Game::SetFriendList(FriendListPanel* panel) { m_friendList = panel; }

FriendScene* Game::ShowFriendListButton(bool inGame)
{
    if (!m_friendListEnabled || !m_friendList || !GetCurrentProfile() || FindScene(Duv::kFriendSceneTypeName))
        return nullptr;
    const char* image = inGame ? "Friendlist/chat_button.png"
                               : Vesk::HasScreenNotch() ? "Friendlist/friendlist_icon_x.png"
                                                        : "Friendlist/friendlist_icon.png";
    Vesk::RefPtr<FriendScene> scene(new FriendScene(image, m_friendList.Get(), inGame));
    if (inGame) {
        auto* session = dynamic_cast<Duv::EventSession*>(GetCurrentSession());
        scene->SetTooltipKey(session && session->IsOnline() ? "tooltip_friendlist_in_game" : "tooltip_friendlist");
    }
    PushScene(scene.Get());
    return scene.Get();
}

void Game::SetFriendsButtonShown(bool shown)
{
    auto* scene = dynamic_cast<FriendScene*>(FindScene(Duv::kFriendSceneTypeName));
    if (!scene) return;
    if (shown) scene->ShowToggle();
    else scene->HideToggle();
}

void Game::AddChatSystemLine(const Vesk::String& text)
{
    if (!m_friendList) return;
    int64_t seconds = 0;
    if (Vesk::RefPtr<GameSession> session = GetSession()) {
        const auto& events = session->GetSaver().GetEvents();
        if (!events.empty() && events.back()) seconds = events.back()->timestamp / 1000;
    }
    m_friendList->AddSystemLine(text, seconds);
}

}  // namespace Zov
