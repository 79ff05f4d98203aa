#pragma once
// The game's online lobby: the framework's lobby in the game's look. A
// landscape behind; a decorated top-right corner with "New Game", the close
// button and the counters of users online and running sessions; the
// running and finished sessions top left above the chat, the open sessions
// in the right column; the game's rows, chat, creation dialog, detail
// panel and notices. Leaving it returns to the main menu.
#include "framework/lobby/MultiplayerLobby.h"
#include "framework/lobby/LobbyWindows.h"

namespace Zov {

// The framework's notice in the game's frame.
class ZovTextNotif : public Duv::TextNotif {
public:
    explicit ZovTextNotif(const char* text);
    void SetSize(float width, float height) override;
};

class MultiplayerLobbyV2 : public Duv::MultiplayerLobbyV2 {
public:
    // The game object's lobby model and screen services.
    MultiplayerLobbyV2();
    // Another model (a second view of the lobby, tests); services may be null.
    MultiplayerLobbyV2(Duv::LobbyData* lobby, Duv::LobbyScreenServices* services);
    ~MultiplayerLobbyV2() override;

    void Build() override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    void OnChatShown() override;
    void OnChatHidden() override;
    void OnLobbyListsReceived() override;
    void OnLobbyNumbersChanged() override;
    void GoBack() override;
    Vesk::RefPtr<Duv::ChatHolder> CreateChatHolder() override;
    Vesk::RefPtr<Duv::OpenSessionAdapter> CreateOpenSessionAdapter() override;
    Vesk::RefPtr<Duv::RunningSessionAdapter> CreateRunningSessionAdapter() override;
    Vesk::RefPtr<Duv::CreateSessionDialog> CreateCreateSessionDialog() override;
    Vesk::RefPtr<Duv::SessionDetail> CreateSessionDetail(Duv::MultiplayerSession* session) override;
    Vesk::RefPtr<Duv::LobbyConnectionOverlay> CreateConnectionOverlay() override;
    Vesk::RefPtr<Duv::TextNotif> CreateLockedSessionNotice() override;
    Vesk::RefPtr<Duv::TextNotif> CreateOutOfTimeNotice() override;

    Duv::UITextArea* GetOnlineUsersLabel() const { return m_onlineUsers; }
    Duv::UITextArea* GetRunningSessionsLabel() const { return m_runningSessions; }
    Duv::Area* GetCorner() const { return m_corner; }
    Duv::Area* GetBackground() const { return m_background; }

private:
    void BuildCorner();
    void BuildCounters();
    // The running list's height follows its rows; the chat and the detail
    // area take the room below it.
    void Layout();

    Vesk::RefPtr<Duv::UITextArea> m_onlineUsers;
    Vesk::RefPtr<Duv::UITextArea> m_runningSessions;
    Vesk::RefPtr<Duv::Area> m_corner;
    Vesk::RefPtr<Duv::Area> m_background;
};

}  // namespace Zov
