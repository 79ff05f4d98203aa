#pragma once
// The online lobby screen: the local user's running sessions, the open
// sessions that can be joined, a button that opens the create-session
// dialog, the detail panel of the chosen session, and the lobby and
// session chat. Everything shown comes from the lobby model, followed
// through its data events; requests go through the model.
#include <memory>

#include "engine/core/DataProvider.h"
#include "framework/app/game/ShellServices.h"
#include "framework/app/scenes/Scene.h"
#include "framework/lobby/CreateSessionDialog.h"
#include "framework/lobby/LobbyChat.h"
#include "framework/lobby/SessionDetail.h"
#include "framework/lobby/SessionRows.h"

namespace Duv {

class LobbyData;
class LobbyEvent;

// What a lobby might use to show hints; no lobby of this program has one.
class LobbyHintPresenter {
public:
    virtual ~LobbyHintPresenter();
};

class MultiplayerLobbyV2 : public Scene, public Vesk::DataListener, public LobbyLineTarget {
public:
    // The lobby model is not owned; without one the game object's is taken
    // when the scene is built. Services may be null.
    explicit MultiplayerLobbyV2(LobbyData* lobby = nullptr, LobbyScreenServices* services = nullptr);
    ~MultiplayerLobbyV2() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kMultiplayerLobbyTypeName; }
    void Build() override;
    bool Update(float dtMs) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    void OnRemoved() override;
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;
    // A line of the lobby's chat from the game object (mark-up, escaped).
    void ShowChatTab(const Vesk::String& line) override { AddLobbyChatText(line); }

    virtual void ShowLockedSessionNotice();
    virtual void ShowOutOfTimeNotice();
    virtual int32_t GetOpenSessionID() const;
    // The hints act only through a hint presenter, and no lobby of this
    // program has one: the defaults do nothing.
    virtual void ShowEntryHints() {}             // default: no presenter
    virtual void ShowNewGameHint() {}            // default: no presenter
    virtual void UpdateRunningSessionHints() {}  // default: no presenter
    virtual void CheckMultiplayerMission() {}    // default: no presenter
    // A drop-down of the create dialog or the detail's slot list opened or
    // closed; the game's lobby keeps its friends toggle while they show.
    virtual void OnPopupOpened() {}  // default right for every lobby here
    virtual void OnPopupClosed() {}  // default right for every lobby here
    virtual void OnLobbyListRequested();
    virtual void OnLobbyListsReceived();
    // The default: the model raises no type-4 event the lobby would show.
    virtual void OnLobbySpareEvent() {}
    virtual void OnSessionRemoved(MultiplayerSession* session);
    virtual void OnSessionAdded(MultiplayerSession* session);
    virtual void OnSessionFinished(MultiplayerSession* session);
    virtual void OnSessionUpdated(MultiplayerSession* session);
    virtual void OnSessionTurnChanged(MultiplayerSession* session);
    virtual void OnSessionSpareA(MultiplayerSession* session);
    virtual void OnSessionSpareB(MultiplayerSession* session);
    virtual void OnSessionUserJoined(MultiplayerSession* session);
    virtual void OnSessionUserLeft(MultiplayerSession* session);
    virtual void OnSessionUserLeftGame(MultiplayerSession* session);
    virtual void OnSessionExpired(MultiplayerSession* session);
    virtual void OnSessionDecisionTime(MultiplayerSession* session);
    virtual void OnSessionUserChangedSlot(MultiplayerSession* session);
    virtual void OnSessionOwnerChanged(MultiplayerSession* session);
    // The counters of users online and running sessions changed.
    virtual void OnLobbyNumbersChanged() = 0;
    // The session's chat tab came up with its detail, or went with it.
    virtual void OnChatShown() = 0;
    virtual void OnChatHidden() = 0;
    virtual void OnSessionUnreadChat(MultiplayerSession* session);
    // A user's change only refreshes the lists, which the dispatch does
    // after these for every lobby: the defaults add nothing.
    virtual void OnUserAvatarChanged(int32_t userId) {}  // default: the lists follow
    virtual void OnUserLoginChanged(int32_t userId) {}   // default: the lists follow
    virtual void OnUserRankChanged(int32_t userId) {}    // default: the lists follow
    virtual void OnUserStatusChanged(int32_t userId) {}  // default: the lists follow
    virtual void OnUserSexChanged(int32_t userId) {}     // default: the lists follow
    virtual void OnUserColorChanged(int32_t userId) {}   // default: the lists follow
    // The game leaves the lobby here.
    virtual void GoBack() = 0;
    virtual void AddLobbyChatText(const Vesk::String& text);
    virtual void AddSessionChatText(const Vesk::String& text);
    // Nothing calls it; the default does nothing.
    virtual void SpareHook() {}
    virtual void CloseSessionDetail(int32_t sessionId);
    virtual void OpenSessionDetail(int32_t sessionId);
    virtual Vesk::RefPtr<ChatHolder> CreateChatHolder();
    virtual Vesk::RefPtr<OpenSessionAdapter> CreateOpenSessionAdapter();
    virtual Vesk::RefPtr<RunningSessionAdapter> CreateRunningSessionAdapter();
    virtual Vesk::RefPtr<CreateSessionDialog> CreateCreateSessionDialog();
    virtual Vesk::RefPtr<SessionDetail> CreateSessionDetail(MultiplayerSession* session);
    virtual Vesk::RefPtr<LobbyList> CreateLobbyList(int32_t kind);
    virtual Vesk::RefPtr<LobbyConnectionOverlay> CreateConnectionOverlay();
    virtual Vesk::RefPtr<TextNotif> CreateLockedSessionNotice();
    virtual Vesk::RefPtr<TextNotif> CreateOutOfTimeNotice();
    // The default: no lobby of this program shows hints.
    virtual std::unique_ptr<LobbyHintPresenter> CreateHintPresenter() { return nullptr; }

    // The list of the session's kind refreshed, keeping its selection.
    void RefreshSessionList(MultiplayerSession* session);
    void OpenCreateSessionDialog();

    LobbyData* GetLobby() const { return m_lobby; }
    LobbyScreenServices* GetServices() const { return m_services; }
    Area* GetMainArea() const { return m_main; }
    UITextButton* GetBackButton() const { return m_back; }
    UITextButton* GetNewGameButton() const { return m_newGame; }
    LobbyList* GetOpenList() const { return m_openList; }
    LobbyList* GetRunningList() const { return m_runningList; }
    OpenSessionAdapter* GetOpenAdapter() const { return m_openAdapter; }
    RunningSessionAdapter* GetRunningAdapter() const { return m_runningAdapter; }
    ChatHolder* GetChatHolder() const { return m_chat; }
    SessionDetail* GetSessionDetail() const { return m_detail; }
    CreateSessionDialog* GetCreateDialog() const { return m_createDialog; }
    LobbyConnectionOverlay* GetConnectionOverlay() const { return m_overlay; }
    TextNotif* GetLockedNotice() const { return m_lockedNotice; }
    TextNotif* GetOutOfTimeNotice() const { return m_outOfTimeNotice; }
    bool IsPortrait() const { return m_portrait; }
    // Wider than 1.4 : 1, or set so by a game that always lays out wide.
    bool IsWide() const { return m_wide; }
    void SetWide(bool wide) { m_wide = wide; }
    float GetLobbyWidth() const { return m_lobbyWidth; }
    float GetLobbyHeight() const { return m_lobbyHeight; }
    Area* GetHeaderPanel() const { return m_topBar; }
    // The empty area in which the detail panel opens.
    Area* GetDetailArea() const { return m_detailContainer; }

private:
    // Panels, dialogs and notices of an earlier build, and the listeners on them.
    void DropBuiltParts();
    void RefreshList(LobbyList* list, SessionAdapter* adapter);
    void RefreshBothLists();
    void DispatchSessionEvent(int32_t type, MultiplayerSession* session);
    void DispatchUserEvent(int32_t type, int32_t userId);
    bool IsDetailShown() const;
    int32_t OwnUserId() const;
    void ShowNotice(Vesk::RefPtr<TextNotif>& notice, bool sized, bool locked);

    float m_lobbyWidth = 0, m_lobbyHeight = 0, m_sideMargin = 0;
    bool m_portrait = false, m_wide = false;
    LobbyData* m_lobby;
    LobbyScreenServices* m_services;
    Vesk::RefPtr<Area> m_main;
    Vesk::RefPtr<Area> m_topBar;
    Vesk::RefPtr<UITextButton> m_back;
    Vesk::RefPtr<TextNotif> m_lockedNotice;
    Vesk::RefPtr<TextNotif> m_outOfTimeNotice;
    Vesk::RefPtr<UITextButton> m_newGame;
    Vesk::RefPtr<CreateSessionDialog> m_createDialog;
    Vesk::RefPtr<LobbyList> m_openList;
    Vesk::RefPtr<OpenSessionAdapter> m_openAdapter;
    Vesk::RefPtr<LobbyList> m_runningList;
    Vesk::RefPtr<RunningSessionAdapter> m_runningAdapter;
    Vesk::RefPtr<ChatHolder> m_chat;
    Vesk::RefPtr<Area> m_detailContainer;
    Vesk::RefPtr<SessionDetail> m_detail;
    Vesk::RefPtr<LobbyConnectionOverlay> m_overlay;
    std::unique_ptr<LobbyHintPresenter> m_hints;
};

// The framework's lobby with no game around it (tools, tests): Back stays in
// the lobby, and the counters and the session's chat tab change nothing more.
class NullMultiplayerLobby : public MultiplayerLobbyV2 {
public:
    using MultiplayerLobbyV2::MultiplayerLobbyV2;
    void OnLobbyNumbersChanged() override {}
    void OnChatShown() override {}
    void OnChatHidden() override {}
    void GoBack() override {}
};

}  // namespace Duv
