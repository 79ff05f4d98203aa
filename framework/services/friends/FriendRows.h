#pragma once
// The friends panel's model and rows: the entries of the incoming requests
// and of the friends (or, in the game chat, of the game's players), their
// order (unread and online first, then online in this game, online
// elsewhere, and offline by the last login), the row views with avatar or
// game icon, name, status line, unread badge and the answer buttons of a
// request, the scroll list that highlights the selected row, and the badge.
#include <cstdint>
#include <vector>

#include "engine/session/Player.h"
#include "framework/lobby/SocialMessages.h"
#include "framework/ui/core/UIComponent.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"

namespace Duv {

class EventSession;
class FriendChatAdapter;
class FriendList;
class FriendListStyle;

inline constexpr char kUIFriendDragEvent[] = "UIFriendDragEvent";

// The text itself when shorter than maxLength characters, else its first
// maxLength - 1 characters and the suffix (characters, not bytes).
Vesk::String EllipsizeText(const Vesk::String& text, int32_t maxLength, const char* suffix);

// The picture of one of the maker's games ("" for an unknown id) and an
// icon showing it, 100 x 100.
Vesk::String GetGameIconPicture(int32_t gameId);
Vesk::RefPtr<Area> MakeGameIcon(int32_t gameId);

// A count on a round picture; hidden while the count is not above 0.
class NotifCircle : public Area {
public:
    explicit NotifCircle(const char* picture);
    NotifCircle(int32_t number, const char* picture);
    ~NotifCircle() override;

    void SetSize(float width, float height) override;
    // A grown count pops when animated.
    void SetNumber(int32_t count, bool animate);
    void ShowIfPositive() { SetVisible(m_last > 0); }
    int32_t GetNumber() const { return m_last; }
    UITextArea* GetLabel() const { return m_label.Get(); }

private:
    int32_t m_last = -1;
    Vesk::RefPtr<UITextArea> m_label;
};

// One row's person.
struct FriendEntry {
    Vesk::RefPtr<UserRelation> relation;
    int32_t rowId = -1;
    bool dirty = true;
    int32_t chatGroupId = -1;
    int32_t unread = 0;
    int32_t playerColour = 0;
    uint8_t playerKind = 0;  // game-chat rows: 1 a person, 2 a computer player for a user
    Vesk::RefPtr<FriendChatAdapter> chatAdapter;
    Vesk::Player* player = nullptr;  // game-chat rows; not owned
    bool inactive = false;

    Vesk::OnlineAccount* GetAccount() const { return relation ? relation->account.Get() : nullptr; }
    int32_t GetUserId() const { return relation ? relation->targetId : -1; }
    bool IsOffline() const;
    // 1 unread and online, 2 unread and offline, 3 online in this game, 4
    // online elsewhere, 99 offline (or no account).
    int32_t GetCategory(int32_t gameId) const;
};

// The rows' order. Entries without an account come after all others (and
// are equal among themselves), so the order stays a strict weak order.
struct FriendEntryLess {
    int32_t gameId;
    bool operator()(const FriendEntry& a, const FriendEntry& b) const;
};

class FriendItemUI;

// Requests, then (when both exist) a separator row, then friends.
class FriendAdapter : public UIListAdapter {
public:
    explicit FriendAdapter(FriendList* owner);
    ~FriendAdapter() override;

    int32_t GetCount() const override;
    Vesk::RefPtr<Component> GetItemView(int32_t index, Component* reuse, Component* parent, bool selected) override;
    void GetItemSize(int32_t index, float& width, float& height, Component* parent, bool selected) override;
    int32_t GetItemId(int32_t index) const override;
    int32_t GetIndexOfId(int32_t id) const override;
    // False for the separator; otherwise the index becomes the selection.
    bool IsSelectable(int32_t index) const override;

    void AddRequest(UserRelation* relation);
    void AddFriend(UserRelation* relation);
    void OnRequestAnswered(UserRelation* relation, bool accepted);
    void UpdateFriend(UserRelation* relation);
    void RemoveFriend(UserRelation* relation);
    void UpdateFriendStatus(int32_t userId, int32_t status, int32_t gameId, int32_t sessionId);
    // Requests and friends of the relations (type -> user -> relation); those
    // already listed take the new records; nobody leaves.
    void Rebuild(const std::map<int32_t, std::map<int32_t, Vesk::RefPtr<UserRelation>>>& relations);
    void Clear();
    void Resort(bool markAllDirty);
    void MarkRequestsSeen();
    int32_t CountUnseenRequests() const;
    int32_t SumFriendsUnread() const;
    FriendEntry* FindFriend(int32_t userId);
    FriendEntry* FindRequest(int32_t userId);
    bool HasFriend(int32_t userId) { return FindFriend(userId) != nullptr; }
    // The friend at a row index (null for a request or the separator).
    FriendEntry* GetFriendEntryAt(int32_t index);
    // The request or friend at a row index.
    FriendEntry* GetEntryAt(int32_t index);
    int32_t GetIndexOfUser(int32_t userId) const;
    FriendEntry* AttachChatGroup(UserRelation* relation, const class ChatGroup& group);
    // The session's players as the rows; answers how many.
    int32_t FillFromSession(EventSession* session);
    void AssignRowIds();

    int32_t GetSelection() const { return m_selection; }
    void SetSelection(int32_t index) { m_selection = index; }
    const std::vector<FriendEntry>& GetRequests() const { return m_requests; }
    const std::vector<FriendEntry>& GetFriends() const { return m_friends; }
    int32_t GetSeparatorIndex() const;
    FriendList* GetOwner() const { return m_owner; }

private:
    int32_t FriendsStart() const { return m_requests.empty() ? 0 : int32_t(m_requests.size()) + 1; }
    void SortAndNotify();

    mutable int32_t m_selection = -1;
    std::vector<FriendEntry> m_requests;
    std::vector<FriendEntry> m_friends;
    FriendList* m_owner;
};

// The row's drag out of the list (kind 0 moving, 1 dropped).
class UIFriendDragEvent : public UIEvent {
public:
    UIFriendDragEvent() : UIEvent(kUIFriendDragEvent) {}
    int32_t kind = 0;
    FriendItemUI* row = nullptr;
};

class FriendItemUI : public UIComponent {
public:
    FriendItemUI(FriendList* panel, float width);
    ~FriendItemUI() override;

    void UpdateEnabledState() override {}
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    bool HandleGesture(Vesk::GestureEvent* event) override;

    void Fill(FriendEntry* entry, bool selected, bool force, int32_t unread);
    void SetHighlighted(bool on);
    void Blink();

    FriendEntry* GetEntry() const { return m_entry; }
    UITextArea* GetNameLabel() const { return m_name.Get(); }
    UITextArea* GetStatusLabel() const { return m_status.Get(); }
    Area* GetBackground() const { return m_background.Get(); }
    Area* GetHighlight() const { return m_highlight.Get(); }
    Component* GetAvatar() const { return m_avatar.Get(); }
    Area* GetGameIcon() const { return m_icon.Get(); }
    UITextButton* GetAcceptButton() const { return m_accept.Get(); }
    UITextButton* GetDeclineButton() const { return m_decline.Get(); }
    NotifCircle* GetUnreadBadge() const { return m_unread.Get(); }
    bool IsDragging() const { return !m_notDragging; }

private:
    void EndDrag();

    Vesk::RefPtr<UITextArea> m_name;
    Vesk::RefPtr<UITextArea> m_status;
    Vesk::RefPtr<Area> m_background;
    Vesk::RefPtr<Area> m_highlight;
    Vesk::RefPtr<Component> m_avatar;
    Vesk::RefPtr<Area> m_icon;
    Vesk::RefPtr<UITextButton> m_accept;
    Vesk::RefPtr<UITextButton> m_decline;
    Vesk::RefPtr<NotifCircle> m_unread;
    FriendList* m_panel;
    FriendEntry* m_entry = nullptr;
    const FriendEntry* m_shown = nullptr;
    bool m_dragAllowed = false;
    bool m_notDragging = true;
    float m_startX = 0, m_startY = 0;
    float m_threshold = 70;
    Vesk::RefPtr<UIFriendDragEvent> m_dragEvent{new UIFriendDragEvent};
};

// Highlights the selected row.
class FriendScrollList : public UIScrollList {
public:
    explicit FriendScrollList(FriendAdapter* adapter);
    void OnItemHighlighted(int32_t index) override;
};

}  // namespace Duv
