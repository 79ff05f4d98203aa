#pragma once
// The panel the lobby opens for one session: its name, a row per player
// slot with the user's avatar, the users still waiting for a slot, and the
// actions the local user may take (delete, start, join, leave, drop, load).
// Kicks and drops are asked first. It raises "OnJoinEvent",
// "OnSendSessionLoadEvent" and "UIWindowCloseEvent" to the lobby scene.
#include <vector>

#include "framework/lobby/LobbyWindows.h"
#include "framework/lobby/MultiplayerSession.h"
#include "framework/ui/display/Avatar.h"
#include "framework/ui/lists/DropdownAdapters.h"
#include "framework/ui/lists/UIScrollList.h"

namespace Duv {

class LobbyData;
class LobbyEvent;
class LobbySessionEvent;
class LobbyUserEvent;
class Scene;

inline constexpr char kOnJoinEvent[] = "OnJoinEvent";
inline constexpr char kOnSendSessionLoadEvent[] = "OnSendSessionLoadEvent";
using OnJoinEvent = NamedUIEvent<kOnJoinEvent>;
using OnSendSessionLoadEvent = NamedUIEvent<kOnSendSessionLoadEvent>;

// One row of the session's recorded lobby updates.
class SessionEventArea : public Area {
public:
    SessionEventArea();
    UITextArea* GetText() const { return m_text; }

private:
    Vesk::RefPtr<UITextArea> m_text;
};

// Row 0: when the session was made; then one row per recorded update.
class SessionEventAdaper : public UIListAdapter {
public:
    explicit SessionEventAdaper(MultiplayerSession* session);
    int32_t GetCount() const override;
    Vesk::RefPtr<Component> GetItemView(int32_t index, Component* reuse, Component* parent, bool selected) override;
    // The row's text.
    Vesk::String GetLine(int32_t index) const;

private:
    Vesk::RefPtr<MultiplayerSession> m_session;
};

class SessionDetail : public UIComponent {
public:
    SessionDetail(Scene* scene, LobbyData* lobby, MultiplayerSession* session);
    ~SessionDetail() override;

    void SetSize(float width, float height) override;
    void UpdateEnabledState() override;
    void OnParentChanged() override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    virtual void Build();
    virtual bool Close();
    virtual void RefreshUserRows();
    virtual void RefreshSlotRows();
    virtual Vesk::RefPtr<Avatar> CreateAvatar();
    virtual void StyleSlot(int32_t row, int32_t slotType);
    virtual Vesk::RefPtr<ConfirmDialog> CreateKickConfirmDialog();
    virtual Vesk::RefPtr<ConfirmDialog> CreateDropConfirmDialog();
    virtual void CreateOwnerSlotDropdown();
    virtual void CreateRequiredSlotDropdown();
    virtual void CreateOptionalSlotDropdown();
    virtual void CreateReservedSlotDropdown();
    virtual void CreateClosedSlotDropdown();
    virtual void ShowUserProfile(int32_t userId);
    // Asked before a join is sent; the default agrees, for every panel here.
    virtual bool ApproveJoin() { return true; }
    // The load was refused because the session is locked; the lobby screen shows its notice.
    virtual void OnSessionLocked();

    void OnLobbySessionEvent(const LobbySessionEvent& event);
    void OnLobbyUserEvent(const LobbyUserEvent& event);
    void RemovePopups();
    void StartSession();
    void ShowSlotInfo(UIBigPreviewDropdown* adapter);

    MultiplayerSession* GetSession() const { return m_session; }
    LobbyData* GetLobby() const { return m_lobby; }
    UITextButton* GetTitle() const { return m_title; }
    UITextButton* GetCloseButton() const { return m_close; }
    UITextButton* GetDeleteButton() const { return m_delete; }
    UITextButton* GetStartButton() const { return m_start; }
    UITextButton* GetJoinButton() const { return m_join; }
    UITextButton* GetLeaveButton() const { return m_leave; }
    UITextButton* GetDropButton() const { return m_drop; }
    UITextButton* GetLoadButton() const { return m_load; }
    UITextButton* GetProfileButton() const { return m_profile; }
    UITextButton* GetKickButton() const { return m_kick; }
    UITextButton* GetSeatLeaveButton() const { return m_seatLeave; }
    UIScrollList* GetSlotInfoList() const { return m_slotInfo; }
    UIScrollList* GetEventList() const { return m_eventList; }
    Area* GetWaitingArea() const { return m_waiting; }
    size_t GetWaitingAvatarCount() const { return m_waitingAvatars.size(); }
    ConfirmDialog* GetKickConfirm() const { return m_kickConfirm; }
    ConfirmDialog* GetDropConfirm() const { return m_dropConfirm; }
    int32_t GetRowCount() const { return int32_t(m_avatars.size()); }
    Avatar* GetRowAvatar(int32_t row) const { return m_avatars[size_t(row)]; }
    UITextButton* GetRowTap(int32_t row) const { return m_rowTaps[size_t(row)]; }
    UITextArea* GetRowLabel(int32_t row) const { return m_rowLabels[size_t(row)]; }
    UITextButton* GetRowJoin(int32_t row) const { return m_rowJoins[size_t(row)]; }
    int32_t GetSelectedUser() const { return m_selectedUser; }
    int32_t GetPendingMove() const { return m_pendingMove; }

private:
    int32_t OwnUserId() const;
    Vesk::String OwnLogin() const;
    // The slot records that have a row, in row order.
    std::vector<LobbySlot*> RowSlots() const;
    void ShowConfirm(Vesk::RefPtr<ConfirmDialog>& dialog, Vesk::RefPtr<ConfirmDialog> made);
    void HideSlotInfo();
    void OnRowTap(int32_t row);
    void OnRowJoin(int32_t row);
    void SendMove(int32_t slot);
    void Layout();
    void ShowOccupant(Avatar& avatar, const LobbySlot& slot);
    bool IsOpen() const;

    Vesk::RefPtr<UITextButton> m_title;
    Vesk::RefPtr<UITextButton> m_delete, m_start, m_join, m_leave, m_drop, m_load;
    Vesk::RefPtr<OnSendSessionLoadEvent> m_loadEvent;
    Vesk::RefPtr<OnJoinEvent> m_joinEvent;
    Vesk::RefPtr<UIWindowCloseEvent> m_closeEvent;
    Vesk::RefPtr<UITextButton> m_close;
    Vesk::RefPtr<ConfirmDialog> m_dropConfirm;
    Vesk::RefPtr<UIScrollList> m_slotInfo;
    Vesk::RefPtr<UIBigPreviewDropdown> m_slotInfoAdapter;
    Vesk::RefPtr<UITextButton> m_profile, m_kick;
    int32_t m_selectedUser = -1;
    float m_margin = 20;
    Vesk::RefPtr<MultiplayerSession> m_session;
    bool m_ownSession = false, m_running = false, m_finished = false;
    bool m_ownInSession = false, m_ownReserved = false, m_ownMayJoin = false;
    std::vector<Vesk::RefPtr<Avatar>> m_avatars;
    std::vector<Vesk::RefPtr<UITextButton>> m_rowTaps;
    std::vector<Vesk::RefPtr<UITextArea>> m_rowLabels;
    std::vector<Vesk::RefPtr<UITextButton>> m_rowJoins;
    Vesk::RefPtr<UITextButton> m_seatLeave;
    Vesk::RefPtr<Area> m_waiting;
    std::vector<Vesk::RefPtr<Avatar>> m_waitingAvatars;
    Vesk::RefPtr<UIScrollList> m_eventList;
    Vesk::RefPtr<SessionEventAdaper> m_eventAdapter;
    Vesk::RefPtr<ConfirmDialog> m_kickConfirm;
    int32_t m_pendingMove = -1;
    LobbyData* m_lobby;
    Scene* m_scene;
    bool m_built = false;
};

}  // namespace Duv
