#pragma once
// One conversation beside the friends panel: the window with a header (the
// other user's avatar or game icon, name, online state, a profile button),
// the list of lines, an input box with a send button, an optional button of
// predefined messages and a close button; the adapter that holds the lines
// in time order; and the view of one line (sender avatar, name, wrapped
// text). A window is bound to a chat group (a private conversation) or to
// the running game's chat. Lines of other users are shown literally; only
// lines the game itself makes may carry mark-up.
#include <cstdint>
#include <map>
#include <set>

#include "engine/net/ChatMessages.h"
#include "engine/net/OnlineAccount.h"
#include "engine/session/Event.h"
#include "framework/session/EventSession.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Duv {

class FriendList;
class FriendListStyle;

// A choice in the panel of predefined messages (the panel sends it).
inline constexpr char kUIPredefinedMsgEvent[] = "UIPredefinedMsgEvent";

// Kinds of lines.
enum ChatLineKind : int32_t { kChatLineGame = 0, kChatLinePrivate = 1, kChatLineNotice = 2 };

class ChatLineEntry : public Vesk::RefCount {
public:
    int32_t kind = kChatLineNotice;
    int32_t messageId = -1;
    int32_t senderId = -1;
    Vesk::String text;
    int64_t time = 0;
    Vesk::RefPtr<Vesk::Config> customData;
    // Equal times keep the order they came in.
    uint64_t order = 0;
};

class FriendChatAdapter : public UIListAdapter {
public:
    explicit FriendChatAdapter(FriendList* owner);
    ~FriendChatAdapter() override;

    int32_t GetCount() const override { return int32_t(m_entries.size()); }
    Vesk::RefPtr<Component> GetItemView(int32_t index, Component* reuse, Component* parent, bool selected) override;
    void GetItemSize(int32_t index, float& width, float& height, Component* parent, bool selected) override;
    bool IsSelectable(int32_t) const override { return false; }
    virtual Vesk::RefPtr<Component> CreateLineView();

    void AddSessionChatEvent(const Vesk::EventChatMessage& chatEvent);
    // False when a line with the message's id is held already.
    bool AddMessage(const Vesk::ChatMessageEntry& message, int32_t kind);
    void AddGroupMessages(const std::map<int32_t, Vesk::ChatMessageEntry>& messages, int32_t kind);
    // Time 0: right after the last line (0 for the first).
    void AddNotice(const Vesk::String& text, int64_t time);
    // No notice to the list.
    void Clear();
    void SetItemSize(float width, float height);
    // The line at a place in time order.
    ChatLineEntry* GetEntry(int32_t index) const;
    FriendList* GetOwner() const { return m_owner; }

private:
    struct Earlier {
        bool operator()(const Vesk::RefPtr<ChatLineEntry>& a, const Vesk::RefPtr<ChatLineEntry>& b) const
        {
            return a->time != b->time ? a->time < b->time : a->order < b->order;
        }
    };
    void Insert(ChatLineEntry* entry);

    FriendList* m_owner;
    std::multiset<Vesk::RefPtr<ChatLineEntry>, Earlier> m_entries;
    std::set<int32_t> m_messageIds;
    uint64_t m_nextOrder = 0;
    float m_itemWidth = 200, m_itemHeight = 160;
};

// The view of one line.
class IngameChatLine : public Component {
public:
    IngameChatLine();
    ~IngameChatLine() override;
    void SetSize(float width, float height) override;
    virtual void SetEntry(ChatLineEntry* entry, FriendList* owner);
    virtual float GetTextHeight() const;

    ChatLineEntry* GetEntry() const { return m_entry.Get(); }
    UITextArea* GetNameLabel() const { return m_name.Get(); }
    UITextArea* GetTextLabel() const { return m_text.Get(); }
    Component* GetAvatar() const { return m_avatar.Get(); }

private:
    Vesk::RefPtr<ChatLineEntry> m_entry;
    float m_scale = 1.0f;
    Vesk::RefPtr<FriendListStyle> m_style;
    Vesk::RefPtr<Component> m_avatar;
    Vesk::RefPtr<UITextArea> m_name;
    Vesk::RefPtr<UITextArea> m_text;
};

class ChatWindow : public UIComponent {
public:
    ChatWindow(FriendList* owner, FriendListStyle* style, bool dockedLeft);
    ~ChatWindow() override;

    void SetSize(float width, float height) override;
    void UpdateEnabledState() override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    void SetSession(EventSession* session);
    void SetGroup(int32_t groupId);
    void SetUser(Vesk::OnlineAccount* user);
    void SetDocking(bool dockedLeft, float margin);
    void SetAdapter(FriendChatAdapter* adapter);
    void ScrollToLast();
    void ShowWaiting();
    void HideWaiting();
    void DisableInput();
    void EnableInput();
    void RefreshCaptions();
    void ApplyStyle();

    FriendChatAdapter* GetAdapter() const { return m_adapter.Get(); }
    UIScrollList* GetMessageList() const { return m_list.Get(); }
    UIInputBox* GetInputBox() const { return m_input.Get(); }
    UITextButton* GetSendButton() const { return m_send.Get(); }
    UITextButton* GetCloseButton() const { return m_close.Get(); }
    UITextButton* GetProfileButton() const { return m_profile.Get(); }
    UITextArea* GetTitle() const { return m_title.Get(); }
    UITextArea* GetStatusText() const { return m_statusText.Get(); }
    UITextArea* GetWaitingText() const { return m_waiting.Get(); }
    Area* GetHeader() const { return m_header.Get(); }
    Component* GetHeaderIcon() const { return m_icon.Get(); }
    Vesk::OnlineAccount* GetUser() const { return m_user.Get(); }
    int32_t GetGroupId() const { return m_groupId; }
    bool IsSessionMode() const { return m_sessionMode; }

private:
    void SendToGroup();
    void SendToSession();
    void OpenProfile();
    void OpenPredefinedMessages();
    void ClosePredefinedMessages();

    FriendList* m_owner;
    Vesk::RefPtr<FriendListStyle> m_style;
    bool m_sessionMode = false;
    Vesk::SoftRef<EventSession> m_session;
    int32_t m_groupId = -1;
    Vesk::RefPtr<Vesk::OnlineAccount> m_user;
    float m_margin = 30;
    bool m_dockedLeft = true;
    Vesk::RefPtr<FriendChatAdapter> m_adapter;
    Vesk::RefPtr<Area> m_header;
    Vesk::RefPtr<UITextArea> m_title;
    Vesk::RefPtr<UITextArea> m_statusText;
    Vesk::RefPtr<Component> m_icon;
    Vesk::RefPtr<UIScrollList> m_list;
    Vesk::RefPtr<UIInputBox> m_input;
    Vesk::RefPtr<UITextButton> m_send;
    Vesk::RefPtr<UITextButton> m_predefined;
    Vesk::RefPtr<UITextButton> m_close;
    Vesk::RefPtr<UITextButton> m_profile;
    Vesk::RefPtr<UITextArea> m_waiting;
    Vesk::RefPtr<Component> m_predefinedPanel;
    Vesk::RefPtr<UIWindowCloseEvent> m_closeEvent{new UIWindowCloseEvent};
};

}  // namespace Duv
