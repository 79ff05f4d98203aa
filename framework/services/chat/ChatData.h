#pragma once
// The client's model of the server's chat for the signed-in account: every
// chat group it belongs to (private conversations with friends and the chat
// of each online game), the messages downloaded per group, the newest
// message seen and the unread counts. It sends the chat requests (overview,
// messages, a line, seen marks) and turns the replies into data events.
// Texts are raw user input: escape them before they enter mark-up.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/net/ChatMessages.h"
#include "framework/services/social/NamedDataEvent.h"
#include "framework/services/social/SocialService.h"

namespace Duv {

extern const char kChatCommunicationDataTypeName[];     // "ChatCommunicationData"
extern const char kChatGroupsInfoAvailableTypeName[];   // "ChatGroupsInfoAvailable"
extern const char kChatMessagesDownloadedTypeName[];    // "ChatMessagesDownloaded"
extern const char kChatMessagesDownloadFailTypeName[];  // "ChatMessagesDownloadFail"
extern const char kChatMessageReceivedTypeName[];       // "ChatMessageReceived"
extern const char kChatGroupUnreadMsgsCountTypeName[];  // "ChatGroupUnreadMsgsCount"

class ChatGroup : public Vesk::RefCount {
public:
    // Unread messages, never negative: with a seen message known, the held
    // messages newer than it; else the count the server or the pushes gave.
    int32_t GetUnreadCount() const;
    // The smallest held message id, -1 when none is held.
    int32_t GetOldestMessageId() const;
    bool IsPrivate() const { return sessionId < 1; }

    int32_t groupId = -1;
    Vesk::String groupName;
    std::vector<int32_t> privateUsers;
    int32_t sessionId = -1;
    std::map<int32_t, Vesk::ChatMessageEntry> messages;
    int32_t lastSeenId = -1;
    int32_t storedUnread = -1;
    int32_t totalCount = -1;
    bool downloaded = false;
};

using ChatGroupsInfoAvailable = NamedDataEvent<kChatGroupsInfoAvailableTypeName>;

template <const char* Name>
class ChatGroupEvent : public NamedDataEvent<Name> {
public:
    explicit ChatGroupEvent(ChatGroup* g) : group(g) {}
    Vesk::RefPtr<ChatGroup> group;
};
using ChatMessagesDownloaded = ChatGroupEvent<kChatMessagesDownloadedTypeName>;
using ChatMessagesDownloadFail = ChatGroupEvent<kChatMessagesDownloadFailTypeName>;
using ChatGroupUnreadMsgsCount = ChatGroupEvent<kChatGroupUnreadMsgsCountTypeName>;

class ChatMessageReceived : public ChatGroupEvent<kChatMessageReceivedTypeName> {
public:
    ChatMessageReceived(ChatGroup* g, const Vesk::ChatMessageEntry* m) : ChatGroupEvent(g), message(m) {}
    // The stored message, valid while the event is handled.
    const Vesk::ChatMessageEntry* message;
};

class ChatCommunicationData : public SocialService {
public:
    ChatCommunicationData();
    ~ChatCommunicationData() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kChatCommunicationDataTypeName; }
    // A listener added once the overview is known hears it at once.
    void OnListenerAdded(Vesk::DataListener* listener) override;
    // Another account starts empty; every group downloads again; the
    // overview is asked for.
    void OnLogin(Vesk::OnlineAccount* account) override;
    void OnLogout(Vesk::OnlineAccount* account) override;
    bool OnNetMessage(Vesk::NetMessage* message) override;

    // --- requests ---
    void RequestGroupsInfo();
    // A game's chat: "downloaded" at once when held, else asked for.
    void RequestMessages(int32_t sessionId, int32_t count, int32_t lastMessageId);
    void AskSessionMessages(int32_t sessionId, int32_t count, int32_t lastMessageId);
    // The private conversation with the user (always asked for).
    void RequestPrivateMessages(int32_t userId, int32_t count, int32_t lastMessageId);
    // The line comes back as a pushed message.
    void SendChatMessage(const Vesk::String& text, int32_t groupId, Vesk::Config* customData);
    // Nothing when the game has no group.
    void SendSessionChatMessage(const Vesk::String& text, int32_t sessionId, Vesk::Config* customData);
    void MarkGroupSeen(int32_t groupId);
    bool MarkSessionGroupSeen(int32_t sessionId);

    // --- lookups (the find operations answer a shared empty group) ---
    // Inserts an empty group under an unknown id.
    ChatGroup* GetGroup(int32_t groupId);
    ChatGroup* FindPrivateGroupWithUser(int32_t userId) const;
    ChatGroup* FindGroupByMembers(const std::vector<int32_t>& users) const;
    ChatGroup* FindGroupBySession(int32_t sessionId) const;
    bool HasPrivateGroupWithUser(int32_t userId) const;
    bool HasGroupWithMembers(const std::vector<int32_t>& users) const;
    bool HasSessionGroup(int32_t sessionId) const;
    static bool IsSessionGroup(int32_t sessionId, const ChatGroup& group);
    const std::map<int32_t, Vesk::RefPtr<ChatGroup>>& GetGroups() const { return m_groups; }
    bool IsOverviewKnown() const { return m_overviewKnown; }

protected:
    std::vector<std::pair<const char*, int>> ListenedMessages() const override;

private:
    void OnNewChatMessagesInfo(Vesk::NewChatMessagesInfoResponse* reply);
    void OnChatMessagesResponse(Vesk::ChatMessagesResponse* reply);
    void OnChatMessageReceive(Vesk::ChatMessageReceiveMsg* pushed);
    // The last message id to ask from: -1 without the group, its oldest
    // held one when downloaded, else the given one.
    static int32_t AskFrom(const ChatGroup* group, int32_t given);
    ChatGroup* FindGroupByName(const Vesk::String& name) const;
    void Raise(Vesk::DataEvent* event);

    std::map<int32_t, Vesk::RefPtr<ChatGroup>> m_groups;
    Vesk::RefPtr<ChatGroup> m_empty{new ChatGroup};
    bool m_overviewKnown = false;
};

// Keeps the group names whose numbers (from the eighth character, before
// ",[") never fall below a positive one before them.
bool IsChatGroupNameOrdered(const Vesk::String& name);

}  // namespace Duv
