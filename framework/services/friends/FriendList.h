#pragma once
// The friends-and-chat panel. It lists the incoming friend requests and the
// friends of the signed-in account, finds users by login to ask them for
// friendship, answers requests, opens a private conversation with a friend
// in the chat window beside it, and while a game session runs offers a
// second tab with the game's players and the game's chat. It counts unread
// lines and unseen requests (and the tournaments) into badges, shows the own
// account with its connection, and carries the tournaments link.
//
// A game derives from it to give it its look: the avatar, answer-button and
// tab factories, the chat colours and the UI scale are virtual. Logins and
// texts of other users are shown literally, never read as mark-up.
#include <cstdint>

#include "engine/core/DataProvider.h"
#include "engine/net/ChatMessages.h"
#include "engine/net/OnlineAccount.h"
#include "engine/session/Event.h"
#include "engine/session/Player.h"
#include "framework/services/friends/FriendListStyle.h"
#include "framework/services/friends/FriendRows.h"
#include "framework/session/EventSession.h"
#include "framework/ui/core/UIComponent.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"

namespace Duv {

class ChatCommunicationData;
class LobbyScreenServices;
class ChatGroup;
class ChatWindow;
class FriendChatAdapter;
class TournamentsLink;
class UserFindAutocomplete;
class UserRelations;
class UsersData;

inline constexpr char kUINotifNumberEvent[] = "UINotifNumberEvent";
inline constexpr char kFriendListTypeName[] = "FriendList";

// The panel's badge total changed (kind 1).
class UINotifNumberEvent : public UIEvent {
public:
    UINotifNumberEvent() : UIEvent(kUINotifNumberEvent) {}
    int32_t kind = 1;
    int32_t total = 0;
    bool grew = false;
};

class FriendList : public UIComponent, public Vesk::DataListener {
public:
    FriendList(FriendListStyle* style, bool dragRows);
    ~FriendList() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kFriendListTypeName; }
    // The layout of every part from the style.
    void SetSize(float width, float height) override;
    // The tournaments timer.
    bool Update(float elapsedMs) override;
    void UpdateEnabledState() override {}
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;

    // --- the look a game replaces ---
    virtual Vesk::RefPtr<Component> CreateFriendAvatar(Vesk::Player* player, Component* existing);
    virtual Vesk::RefPtr<Component> CreateUserAvatar(Vesk::OnlineAccount* account, Component* existing, bool own);
    virtual Vesk::RefPtr<UITextButton> CreateAcceptButton(UITextButton* existing);
    virtual Vesk::RefPtr<UITextButton> CreateDeclineButton(UITextButton* existing);
    virtual Vesk::RefPtr<UITextButton> CreateFriendsTab();
    virtual Vesk::RefPtr<UITextButton> CreateGameChatTab();
    virtual Vesk::RefPtr<ChatWindow> CreateChatWindow();
    // The panel of predefined chat messages: the game's list offers none
    // either, so the default makes none.
    virtual Vesk::RefPtr<Component> CreateChatHeader() { return nullptr; }
    virtual Vesk::String DescribeUserStatus(const FriendEntry& entry);
    // A chat event's text when it brings none: every list here keeps the
    // default, empty.
    virtual Vesk::String GetUserDisplayName(const Vesk::EventChatMessage& chatEvent) { return Vesk::String(); }
    virtual uint32_t GetConnectionColour();
    virtual uint32_t GetNameColour(int32_t userId);
    virtual uint32_t GetTextColour(int32_t userId);
    // No list here colours a name by its online state: the plain name
    // colour, the default.
    virtual uint32_t GetNameColourFor(int32_t userId, bool online) { return GetNameColour(userId); }
    virtual uint32_t GetStatusColour(int32_t userId, bool online);
    virtual uint32_t GetChatNameColour(int32_t userId);
    virtual uint32_t GetChatTextColour(int32_t userId);
    virtual uint32_t GetChatNameColourFor(int32_t userId) { return GetChatNameColour(userId); }
    virtual uint32_t GetChatTextColourFor(int32_t userId) { return GetChatTextColour(userId); }
    virtual float GetUIScale() { return 1.0f; }
    // A chat event of the running game for the game chat.
    virtual void OnChatMessage(Vesk::EventChatMessage* chatEvent);
    // The find box's placeholder and the chat's captions again (after a language change).
    virtual void UpdateFindFriendHint();
    // Where the find box asks for logins (looked up every frame: it changes with the link).
    virtual LobbyScreenServices* GetSearchServices() { return nullptr; }

    // --- conversations ---
    bool EnterGameChat(EventSession* session);
    void LeaveGameChat();
    void ShowFriendsTab();
    void ShowGameChatTab();
    void OpenChatWithFriend(int32_t userId);
    void OpenChatWindow(UserRelation* relation, bool loading);
    void CloseChatWindow(bool animated);
    // A line the game itself makes for the game chat (time 0: after the last).
    void AddGameChatNotice(const Vesk::String& text, int64_t time);

    // --- own status, badges, geometry ---
    void SetGeometry(float width, float margin, bool dockedLeft);
    void RefreshOwnStatus(bool markSeen);
    void ShowOnline();
    void ShowOffline();
    void UpdateBadges();
    bool HasOnlineAccount() const { return m_ownAccount != nullptr; }
    bool IsGameChatSession(int32_t sessionId) const;
    // Sends the request and, when it went, tells the player; false when it did not.
    bool SendFriendRequest(int32_t userId, const Vesk::String& login);

    // --- for the chat lines ---
    Vesk::String GetSenderName(int32_t userId);
    Vesk::OnlineAccount* GetSenderAccount(int32_t userId);
    Vesk::RefPtr<Component> CreateSenderAvatar(int32_t userId, Component* existing);

    // --- state ---
    FriendListStyle* GetStyle() const { return m_style.Get(); }
    FriendAdapter* GetFriendsAdapter() const { return m_friendsAdapter.Get(); }
    FriendAdapter* GetGameChatAdapter() const { return m_gameChatAdapter.Get(); }
    FriendScrollList* GetList() const { return m_list.Get(); }
    ChatWindow* GetChatWindow() const { return m_chatWindow.Get(); }
    FriendChatAdapter* GetGameChat() const { return m_gameChat.Get(); }
    UserFindAutocomplete* GetFindBox() const { return m_findBox.Get(); }
    UITextButton* GetAddButton() const { return m_addButton.Get(); }
    UITextButton* GetFriendsTab() const { return m_friendsTab.Get(); }
    UITextButton* GetGameChatTab() const { return m_gameChatTab.Get(); }
    NotifCircle* GetFriendsTabBadge() const { return m_friendsTabBadge.Get(); }
    NotifCircle* GetGameChatTabBadge() const { return m_gameChatTabBadge.Get(); }
    TournamentsLink* GetTournaments() const { return m_tournaments.Get(); }
    UITextButton* GetOwnNameButton() const { return m_ownNameButton.Get(); }
    UITextArea* GetStatusText() const { return m_statusText.Get(); }
    Component* GetOwnAvatar() const { return m_ownAvatar.Get(); }
    Area* GetPanelArea() const { return m_panelArea.Get(); }
    Vesk::OnlineAccount* GetOwnAccount() const { return m_ownAccount.Get(); }
    UserRelations* GetRelations() const { return m_relations.Get(); }
    ChatCommunicationData* GetChatData() const { return m_chatData.Get(); }
    EventSession* GetSession() const { return m_session.Get(); }
    int32_t GetGameId() const { return m_gameId; }
    bool IsChatOpen() const { return m_chatOpen; }
    bool IsGameChatMode() const { return m_gameChatMode; }
    bool IsGameChatTabSelected() const { return m_gameChatTabSelected; }
    int32_t GetGameChatUnread() const { return m_gameChatUnread; }
    int32_t GetLastBadgeTotal() const { return m_lastBadgeTotal; }
    float GetPanelWidth() const { return m_panelWidth; }
    float GetMargin() const { return m_margin; }
    bool IsDockedLeft() const { return m_dockedLeft; }
    bool RowsDrag() const { return m_dragRows; }
    FriendItemUI* GetDraggedRow() const { return m_draggedRow; }
    void SetDraggedRow(FriendItemUI* row) { m_draggedRow = row; }
    // The chat window shows this conversation now.
    bool IsChatOn(const FriendChatAdapter* adapter) const;

protected:
    // The framework's chat text colour (own or others'), whatever a game replaces.
    uint32_t OwnOrOthersTextColour(int32_t userId) const;

private:
    void BuildParts();
    void CreateTabs();
    void UpdateTabLook();
    void LayOutAgain() { SetSize(GetWidth(), GetHeight()); }
    void OnLogin();
    void OnLogout();
    void OnChatGroupsInfo();
    void OnChatMessagesDownloaded(ChatGroup* group);
    void OnChatMessageReceived(ChatGroup* group, const Vesk::ChatMessageEntry& message);
    // The friend's conversation shown and its unread count cleared.
    void ShowFriendConversation(FriendEntry* entry, ChatGroup* group);
    void ClearUnread(FriendEntry& entry);
    // An open conversation scrolled to its first line asks for the page of
    // lines before it while the server holds older ones.
    void PageBackAtTheTop();
    // Hears the sign-ins of the game's link, also of one attached later.
    void FollowLink();
    void OnListSelect();
    // The list shows the adapter (the friends' or the game chat's).
    void ShowAdapter(FriendAdapter* adapter);

    Vesk::RefPtr<FriendListStyle> m_style;
    Vesk::RefPtr<FriendAdapter> m_friendsAdapter;
    Vesk::RefPtr<FriendAdapter> m_gameChatAdapter;
    Vesk::RefPtr<UITextButton> m_addButton;
    Vesk::RefPtr<UITextButton> m_friendsTab;
    Vesk::RefPtr<UITextButton> m_gameChatTab;
    Vesk::RefPtr<TournamentsLink> m_tournaments;
    Vesk::RefPtr<NotifCircle> m_friendsTabBadge;
    Vesk::RefPtr<NotifCircle> m_gameChatTabBadge;
    Vesk::RefPtr<FriendScrollList> m_list;
    Vesk::RefPtr<FriendChatAdapter> m_gameChat;
    Vesk::RefPtr<ChatWindow> m_chatWindow;
    Vesk::SoftRef<EventSession> m_session;
    Vesk::RefPtr<Vesk::OnlineAccount> m_ownAccount;
    Vesk::RefPtr<UserFindAutocomplete> m_findBox;
    Vesk::RefPtr<Area> m_panelArea;
    Vesk::RefPtr<Area> m_statusArea;
    Vesk::RefPtr<Area> m_shadow;
    Vesk::RefPtr<Component> m_ownAvatar;
    Vesk::RefPtr<UITextButton> m_ownNameButton;
    Vesk::RefPtr<UITextArea> m_statusText;
    Vesk::RefPtr<UserRelations> m_relations;
    Vesk::RefPtr<ChatCommunicationData> m_chatData;
    Vesk::RefPtr<UsersData> m_users;
    Vesk::RefPtr<UINotifNumberEvent> m_numberEvent{new UINotifNumberEvent};
    FriendItemUI* m_draggedRow = nullptr;
    bool m_chatAllowed = true;
    bool m_gameChatMode = false;
    bool m_dragRows = false;
    bool m_dockedLeft = true;
    bool m_gameChatDownloaded = false;
    int32_t m_gameChatUnread = 0;
    bool m_chatOpen = false;
    bool m_gameChatTabSelected = false;
    float m_panelWidth = 640;
    float m_margin = 20;
    int32_t m_lastBadgeTotal = -1;
    // The game link's provider the panel hears sign-ins from (a new link replaces it).
    Vesk::DataProvider* m_linkProvider = nullptr;
    // The conversation whose older page is asked for, and its line count then.
    int32_t m_pagingGroup = -1;
    int32_t m_linesBeforePage = 0;
    int32_t m_tournamentsCount = 0;
    int32_t m_gameId = 0;
};

}  // namespace Duv
