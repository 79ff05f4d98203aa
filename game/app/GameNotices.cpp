// The game's announcements: timed messages from its "common" table, the
// reaction to a sign-in elsewhere, and the look of the reconnect overlay.
#include "engine/app/screen/VirtualScreen.h"
#include "engine/net/NetClient.h"
#include "framework/app/scenes/SceneNames.h"
#include "framework/session/EventSession.h"
#include "game/screens/menu/MenuScene.h"
#include "game/app/Game.h"

namespace Zov {

// Takes finished text, not a table key: callers resolve theirs through CommonText first. The
// window image and the other popup arguments are fixed here, so changing them changes every notice
// below, as well as the load and save failure messages.
void Game::ShowMessage(const Vesk::String& text, int32_t durationMs)
{
    ShowPopupMessage(text, "common/MessageWindow.png", nullptr, durationMs, Vesk::String(), true, "#merri", 50,
                     nullptr);
}

void Game::ShowYourTurnStarted(const Vesk::String& sessionName)
{
    ShowMessage(CommonText("notify_your_turn_started", {sessionName}), kMessageMs);
}

void Game::ShowFriendRequestSent(const Vesk::String& user)
{
    ShowMessage(CommonText("notify_friend_request", {user}), kMessageMs);
}

void Game::ShowFriendRequestFailed(const Vesk::String& user)
{
    ShowMessage(CommonText("notify_friend_request_failed", {user}), kMessageMs);
}

void Game::ShowFriendRemoved(const Vesk::String& user)
{
    ShowMessage(CommonText("notify_friend_remove", {user}), kMessageMs);
}

void Game::ShowUserIgnored(const Vesk::String& user) { ShowMessage(CommonText("ignore_popup", {user}), kMessageMs); }

void Game::ShowUserUnignored(const Vesk::String& user)
{
    ShowMessage(CommonText("unignore_popup", {user}), kMessageMs);
}

void Game::ShowUserJoinedLiveGame(const Vesk::String& user, const Vesk::String& session)
{
    ShowMessage(CommonText("live_session_join", {user, session}), kMessageMs);
}

// Neither text names the user, so that argument is ignored; only the session name is filled in,
// and the flag picks the key.
void Game::ShowUserJoinedFullLiveGame(const Vesk::String&, const Vesk::String& session, bool automatic)
{
    ShowMessage(CommonText(automatic ? "live_session_join_full_auto" : "live_session_join_full", {session}),
                kMessageMs);
}

// Also reached from OnLoggedIn when the result is 3. It has a duration of its own instead of
// kMessageMs.
void Game::OnWrongClientVersion()
{
    ShowMessage(CommonText("err_connection_old_version"), kOutdatedClientMessageMs);
}

void Game::OnDisconnectedByOtherClient()
{
    Vesk::BaseScene* root = GetRootScene();
    auto* session = dynamic_cast<Duv::EventSession*>(GetCurrentSession());
    // Only the lobby or an online session is left for the menu. In a local game both tests fail
    // and the player just sees the message.
    if ((root && root->IsKindOf(Duv::kMultiplayerLobbyTypeName)) || (session && session->IsOnline()))
        m_navigation = kNavigateMainMenu;
    ShowMessage(CommonText("disconnect_by_oher_client"), kMessageMs);
}

void Game::OnLoggedIn(int32_t result, int32_t* outSessionToLoad)
{
    Duv::Game::OnLoggedIn(result, outSessionToLoad);
    auto* menu = dynamic_cast<MenuScene1*>(GetRootScene());
    // Both codes count as signed in and re-arm the failure notice, but only 0 goes on to sync the
    // profile.
    if (result == 0 || result == 4) {
        m_loginFailureShown = false;
        m_analyticsReporter.LogLoggedIn();
        // A gender, colour or avatar chosen while away reaches the account.
        if (result == 0) SyncProfileToAccount();
    } else if (result == 3) {
        OnWrongClientVersion();
    } else if (result == Vesk::kResultNotConfigured) {
        // Nobody was asked: no login or password is wrong.
        ShowMessage(CommonText("err_no_account_service"), kMessageMs);
    } else if (result == 1) {
        ShowMessage(CommonText("err_connection_wrong_login"), kMessageMs);
    } else if (result == 2) {
        ShowMessage(CommonText("err_connection_wrong_password"), kMessageMs);
    } else if (result != 3 && !m_loginFailureShown) {
        // Set until a result of 0 or 4 clears it, so three general failures in a row show one
        // message, not three.
        m_loginFailureShown = true;
        ShowMessage(CommonText("err_connection_failed"), kMessageMs);
    }
    // An account without a game connection leaves any other screen for the menu.
    if (result == 4 && !menu) m_navigation = kNavigateMainMenu;
    // Told last and for every result, failures included, so the menu can react to a refused login
    // too.
    if (menu) menu->OnLoginReply(result);
}

void Game::ApplyReconnectOverlayStyle()
{
    // A reference to the game's own settings: the assignments take effect in place, with nothing
    // to hand back.
    Duv::ReconnectOverlaySettings& overlay = GetReconnectOverlay();
    overlay.titleColor = 0xff0b1d33u;
    overlay.messageColor = 0xff0b1d33u;
    overlay.captionColor = 0xffc0ddecu;
    overlay.windowImage = "common/frames/fancy_window.png";
    overlay.windowImageKind = 4;
    overlay.buttonImage = "common/button_debug.png";
    Vesk::VirtualScreen* screen = GetVirtualScreen();
    // Measured from the right edge in design units; without a screen the width counts as 2048,
    // which gives 1908.
    overlay.indicatorX = float(screen ? screen->GetDesignWidth() : 2048) - 140.0f;
    overlay.indicatorY = 40;
    overlay.indicatorDelayMs = 1000;
}

}  // namespace Zov
