/*
 * Puts the friends toggle over the current scene and passes the running game's chat to the friends
 * panel. ShowFriendListButton pushes at most one FriendScene, whose Build registers the tooltip,
 * while PlaceToggle sets the base geometry and leaves the scaling to Rescale. The chat methods of
 * Game work on the shared m_friendList and do nothing while it is null. FollowGameChat runs every
 * frame and uses m_chatSession to notice that the session has changed.
 */
#include "game/app/FriendButton.h"

#include <algorithm>

#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/NameTables.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/SceneNames.h"
#include "framework/session/EventSaver.h"
#include "game/app/Game.h"
#include "game/screens/ScreenLayout.h"
#include "game/screens/friends/GameFriendList.h"
#include "game/session/session/GameSession.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/TableParts.h"

namespace Zov {

FriendScene::FriendScene(const char* image, Duv::FriendList* panel, bool inGame)
    : Duv::FriendScene(image, panel, 0, false), m_image(image), m_inGame(inGame)
{
}

FriendScene::~FriendScene() = default;

void FriendScene::Build()
{
    Duv::FriendScene::Build();
    if (!m_root) return;
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        Game* game = Game::Get();
        Vesk::RefPtr<Duv::StringManager> tips = game ? game->GetStringTable("tooltips") : nullptr;
        // The key is read only here, so SetTooltipKey has to come before Build. Without a game or
        // its table the key itself is the text.
        hotkeys->AddFocusTarget(tips ? tips->GetString(m_tooltipKey) : m_tooltipKey, GetToggle(), this, 1000);
    }
}

void FriendScene::PlaceToggle()
{
    const bool notch = Vesk::HasScreenNotch();
    Duv::UITextButton* button = GetToggle();
    // A notch adds 100 to the in-game width (138 to 238), matched by the 100 in the last padding
    // value; over the menus the toggle is moved by 100 instead.
    button->SetSize(m_inGame ? (notch ? 238 : 138) : 110, m_inGame ? 90 : 110);
    button->SetTextColorRGBA(255, 255, 255, 255);
    if (m_inGame) button->SetPadding(2, 60, 45, notch ? 100 : 0);
    else button->SetPadding(12, 39, 40, 27);
    SetTogglePosition(!m_inGame && notch ? 100 : 0, 0);
    // Taking off 25, half the badge's size of 50, centres it on (144, 85) in a game and (110, 85)
    // over the menus.
    CreateToggleBadge((m_inGame ? 144 : 110) - 25, 85 - 25, 50, 50);
    Game* game = Game::Get();
    Rescale(game ? game->GetUIScale() : 1.0f, game && game->GetGameScene());
}

void FriendScene::Rescale(float uiScale, bool overTable)
{
    Duv::UITextButton* button = GetToggle();
    if (!button) return;
    float scale = uiScale;
    // Over the menus the icon alone stands in a corner: on a small window it
    // keeps a size a person sees and hits.
    if (!m_inGame) scale = std::max(scale, ScaleForWindowPixels(button->GetWidth(), kSmallestCornerButtonPixels));
    PlaceBySide(scale);
    if (overTable) {
        // Set after PlaceBySide so that the damped scale is the one that stays; it starts from
        // uiScale, not from the enlarged corner size.
        const float d = GetDampedUiScale(uiScale);
        button->SetScale(d, d);
    }
}

void FriendScene::RefreshFriendList()
{
    EnableToggle();
    UpdateToggleCaption();
}

// --- the game object's side -----------------------------------------------------------------------

void Game::SetFriendList(Duv::FriendList* panel) { m_friendList = panel; }

void Game::MakeFriendList()
{
    // A panel already installed through SetFriendList is kept.
    if (!m_friendList) m_friendList = new FriendList;
}

FriendScene* Game::ShowFriendListButton(bool inGame)
{
    if (!friendListEnabled || !m_friendList || !GetCurrentProfile() || FindFriendScene())
        return nullptr;
    const char* image = inGame ? "Friendlist/chat_button.png"
                               : Vesk::HasScreenNotch() ? "Friendlist/friendlist_icon_x.png"
                                                        : "Friendlist/friendlist_icon.png";
    Vesk::RefPtr<FriendScene> scene(new FriendScene(image, m_friendList.Get(), inGame));
    if (inGame) {
        // Without a session the cast gives null and the plain tooltip is used.
        auto* session = dynamic_cast<Duv::EventSession*>(GetCurrentSession());
        scene->SetTooltipKey(session && session->IsOnline() ? "tooltip_friendlist_in_game" : "tooltip_friendlist");
    }
    PushScene(scene.Get());
    return scene.Get();
}

FriendScene* Game::FindFriendScene() const { return dynamic_cast<FriendScene*>(FindScene(Duv::kFriendSceneTypeName)); }

void Game::SetFriendsButtonShown(bool shown)
{
    FriendScene* scene = FindFriendScene();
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
        // Whole seconds, rounded down: 12999 gives 12. Without a session or a last event the line
        // is stamped 0.
        if (!events.empty() && events.back()) seconds = events.back()->timestamp / 1000;
    }
    m_friendList->AddGameChatNotice(text, seconds);
}

void Game::ShowChatLine(Vesk::BaseEvent* chat)
{
    if (auto* line = dynamic_cast<Vesk::EventChatMessage*>(chat); line && m_friendList) m_friendList->OnChatMessage(line);
}

void Game::FollowGameChat()
{
    if (!m_friendList) return;
    Vesk::RefPtr<Duv::EventSession> current = Duv::EventSession::GetCurrent();
    // Enters or leaves the chat only on a change; two nulls also count as equal.
    if (current.Get() == m_chatSession.Get()) return;
    // A game that replays its events has its players once the replay is over.
    if (current && current->IsReplaying()) return;
    // Stored before entering, so a refused session is not tried again each frame. The replay
    // return above leaves it unset, so that session is retried.
    m_chatSession = current.Get();
    // A game without online players has no game chat.
    if (!current || !m_friendList->EnterGameChat(current.Get())) m_friendList->LeaveGameChat();
}

}  // namespace Zov
