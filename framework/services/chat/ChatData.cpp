/*
 * Keeps the signed-in account's chat groups in step with the server and tells listeners what
 * changed. Requests go out through Send(); replies and pushed lines come back through
 * OnNetMessage(), which hands them to one handler per message type. The handlers update the
 * reference-counted groups in m_groups first and raise events afterwards, so listeners read
 * finished state. Two flags choose between memory and server: m_overviewKnown for the list of
 * groups, and a group's downloaded flag for its messages. Lookups by user, members or session
 * answer the shared m_empty when nothing matches, while the lookup by name answers null.
 */
#include "framework/services/chat/ChatData.h"

#include <algorithm>
#include <string>

namespace Duv {

// IsKindOf() compares this name by address, not by its letters, so callers must pass this very
// array; an equal text stored elsewhere would not match there.
const char kChatCommunicationDataTypeName[] = "ChatCommunicationData";
const char kChatGroupsInfoAvailableTypeName[] = "ChatGroupsInfoAvailable";
const char kChatMessagesDownloadedTypeName[] = "ChatMessagesDownloaded";
const char kChatMessagesDownloadFailTypeName[] = "ChatMessagesDownloadFail";
const char kChatMessageReceivedTypeName[] = "ChatMessageReceived";
const char kChatGroupUnreadMsgsCountTypeName[] = "ChatGroupUnreadMsgsCount";

// --- group --------------------------------------------------------------------------------------

int32_t ChatGroup::GetUnreadCount() const
{
    // The last seen message may be older than the held page (or gone): the
    // held messages after it are unread all the same, and a count is never
    // negative (it is summed into badges).
    if (lastSeenId < 0) return std::max(0, storedUnread);
    // The map is sorted by id and upper_bound() finds the first id above the seen one, which need
    // not be held itself: with 5, 8 and 9 held and 6 seen, the walk starts at 8 and counts 2.
    int32_t newer = 0;
    for (auto it = messages.upper_bound(lastSeenId); it != messages.end(); ++it) ++newer;
    return newer;
}

int32_t ChatGroup::GetOldestMessageId() const { return messages.empty() ? -1 : messages.begin()->first; }

// Compares each number with the one just before it. After the first seven characters, "3,7,["
// passes and "7,3,[" fails, while "-1,-5,[" passes because a previous value of zero or less sets
// no lower bound. A name without ",[" has nothing to compare and passes.
bool IsChatGroupNameOrdered(const Vesk::String& name)
{
    const std::string text = name.CStr();
    if (text.size() <= 7) return true;
    const std::string rest = text.substr(7);
    const size_t cut = rest.find(",[");
    if (cut == std::string::npos) return true;
    long long previous = 0;
    bool first = true;
    size_t at = 0;
    const std::string numbers = rest.substr(0, cut);
    // The <= lets the empty piece after a trailing comma be read as well. atoll() turns it into 0,
    // so the numbers "3," fail because 0 is below 3.
    while (at <= numbers.size()) {
        const size_t comma = numbers.find(',', at);
        const std::string piece = numbers.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const long long value = std::atoll(piece.c_str());
        if (!first && previous > 0 && value < previous) return false;
        previous = value;
        first = false;
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return true;
}

// --- provider -----------------------------------------------------------------------------------

ChatCommunicationData::ChatCommunicationData() = default;
ChatCommunicationData::~ChatCommunicationData() = default;

bool ChatCommunicationData::IsKindOf(const char* typeName) const
{
    return typeName == kChatCommunicationDataTypeName || SocialService::IsKindOf(typeName);
}

std::vector<std::pair<const char*, int>> ChatCommunicationData::ListenedMessages() const
{
    return {{Vesk::kChatMessagesResponseTypeName, 2},
            {Vesk::kChatMessageReceiveMsgTypeName, 2},
            {Vesk::kNewChatMessagesInfoResponseTypeName, 2}};
}

void ChatCommunicationData::Raise(Vesk::DataEvent* event) { Notify(Vesk::RefPtr<Vesk::DataEvent>(event)); }

void ChatCommunicationData::OnListenerAdded(Vesk::DataListener* listener)
{
    if (m_overviewKnown && listener)
        listener->OnDataEvent(Vesk::RefPtr<Vesk::DataEvent>(new ChatGroupsInfoAvailable), this);
}

void ChatCommunicationData::OnLogin(Vesk::OnlineAccount* account)
{
    // Another user's conversations never show; the same user's download again.
    if (!account || account->userId != GetUserId()) m_groups.clear();
    // The held messages stay. Clearing the flag makes the next RequestMessages() go to the server,
    // whose page is then merged into them.
    for (auto& [id, group] : m_groups) group->downloaded = false;
    KeepAccount(account);
    // Must be false before RequestGroupsInfo(), which would otherwise announce the old overview
    // instead of asking for a new one.
    m_overviewKnown = false;
    RequestGroupsInfo();
}

void ChatCommunicationData::OnLogout(Vesk::OnlineAccount* account)
{
    if (account != GetAccount()) m_groups.clear();
}

// Each static_cast rests on the IsKindOf() test before it. The result is false whether or not a
// handler took the message.
bool ChatCommunicationData::OnNetMessage(Vesk::NetMessage* message)
{
    if (!message) return false;
    if (message->IsKindOf(Vesk::kNewChatMessagesInfoResponseTypeName))
        OnNewChatMessagesInfo(static_cast<Vesk::NewChatMessagesInfoResponse*>(message));
    else if (message->IsKindOf(Vesk::kChatMessagesResponseTypeName))
        OnChatMessagesResponse(static_cast<Vesk::ChatMessagesResponse*>(message));
    else if (message->IsKindOf(Vesk::kChatMessageReceiveMsgTypeName))
        OnChatMessageReceive(static_cast<Vesk::ChatMessageReceiveMsg*>(message));
    return false;
}

void ChatCommunicationData::OnNewChatMessagesInfo(Vesk::NewChatMessagesInfoResponse* reply)
{
    m_overviewKnown = true;
    for (const Vesk::ChatGroupInfo& info : reply->groups) {
        if (!IsChatGroupNameOrdered(info.groupName)) continue;
        ChatGroup* group = GetGroup(info.groupId);
        group->groupName = info.groupName;
        group->privateUsers = info.privateUsers;
        group->storedUnread = info.unseenCount;
        group->sessionId = info.sessionId;
        // A newest message that is not held means the held page is out of date: with 5 and 6 held
        // and 9 reported, the flag falls and the next RequestMessages() asks the server instead of
        // answering from memory.
        if (!group->messages.count(info.lastMessageId)) group->downloaded = false;
    }
    Raise(new ChatGroupsInfoAvailable);
}

void ChatCommunicationData::OnChatMessagesResponse(Vesk::ChatMessagesResponse* reply)
{
    ChatGroup* group = m_groups.count(reply->groupId) ? m_groups[reply->groupId].Get() : nullptr;
    if (!group) {
        group = GetGroup(reply->groupId);
        group->groupName = reply->groupName;
        group->privateUsers = reply->privateUsers;
        group->sessionId = reply->chatSessionId;
    }
    // Listeners run inside Raise() and may cause m_groups to be cleared; this reference keeps the
    // group alive until the last event is out.
    Vesk::RefPtr<ChatGroup> hold(group);
    if (reply->result == 2 || reply->result == 3) {
        Raise(new ChatMessagesDownloadFail(group));
        return;
    }
    group->totalCount = reply->totalMessagesCount;
    // emplace() leaves a message already held untouched, so overlapping pages merge: 5 and 6 held
    // plus a page of 6 and 7 gives 5, 6 and 7.
    for (const Vesk::ChatMessageEntry& message : reply->messages) group->messages.emplace(message.messageId, message);
    group->downloaded = true;
    group->lastSeenId = reply->lastSeenMessageId;
    // With a seen id, GetUnreadCount() counts held messages and ignores the stored count, so -1
    // marks it unused. Without one, the stored count starts again at 0.
    group->storedUnread = reply->lastSeenMessageId >= 0 ? -1 : 0;
    Raise(new ChatMessagesDownloaded(group));
    Raise(new ChatGroupUnreadMsgsCount(group));
}

void ChatCommunicationData::OnChatMessageReceive(Vesk::ChatMessageReceiveMsg* pushed)
{
    auto found = m_groups.find(pushed->groupId);
    if (found == m_groups.end()) return;
    Vesk::RefPtr<ChatGroup> group = found->second;
    // The stored count may still be -1 for unknown, so it is lifted to 0 before the new line is
    // added: -1 becomes 1, 4 becomes 5.
    if (group->lastSeenId <= 0) group->storedUnread = std::max(0, group->storedUnread) + 1;
    const auto stored = group->messages.emplace(pushed->message.messageId, pushed->message).first;
    if (pushed->message.writerId == GetUserId()) {
        group->lastSeenId = pushed->message.messageId;
        group->storedUnread = pushed->message.messageId >= 0 ? -1 : 0;
    }
    // The event carries a pointer into the map. Later inserts do not move a map's elements, and
    // the reference in group keeps the map itself alive.
    Raise(new ChatMessageReceived(group.Get(), &stored->second));
    Raise(new ChatGroupUnreadMsgsCount(group.Get()));
}

// --- requests -----------------------------------------------------------------------------------

void ChatCommunicationData::RequestGroupsInfo()
{
    if (m_overviewKnown) Raise(new ChatGroupsInfoAvailable);
    else Send(Vesk::AskNewChatMessagesInfoMsg());
}

int32_t ChatCommunicationData::AskFrom(const ChatGroup* group, int32_t given)
{
    if (!group) return -1;
    return group->downloaded ? group->GetOldestMessageId() : given;
}

ChatGroup* ChatCommunicationData::FindGroupByName(const Vesk::String& name) const
{
    for (const auto& [id, group] : m_groups)
        if (group->groupName == name) return group.Get();
    return nullptr;
}

void ChatCommunicationData::RequestMessages(int32_t sessionId, int32_t count, int32_t lastMessageId)
{
    ChatGroup* group = FindGroupByName(Vesk::MakeChatGroupName(sessionId));
    if (group && group->downloaded) Raise(new ChatMessagesDownloaded(group));
    else AskSessionMessages(sessionId, count, lastMessageId);
}

void ChatCommunicationData::AskSessionMessages(int32_t sessionId, int32_t count, int32_t lastMessageId)
{
    Vesk::AskChatMessagesMsg ask;
    ask.groupName = Vesk::MakeChatGroupName(sessionId);
    ask.count = count;
    ask.chatSessionId = sessionId;
    ask.lastMessageId = AskFrom(FindGroupByName(ask.groupName), lastMessageId);
    Send(ask);
}

void ChatCommunicationData::RequestPrivateMessages(int32_t userId, int32_t count, int32_t lastMessageId)
{
    Vesk::AskChatMessagesMsg ask;
    ask.count = count;
    ask.chatSessionId = 0;
    ask.privateUsers = {userId, GetUserId()};
    // FindGroupByMembers() answers m_empty when nothing matches, and AskFrom() would take that for
    // a group not yet downloaded and return the given id. The test turns it into null, which gives
    // -1.
    ask.lastMessageId = AskFrom(HasGroupWithMembers(ask.privateUsers) ? FindGroupByMembers(ask.privateUsers) : nullptr,
                                lastMessageId);
    Send(ask);
}

void ChatCommunicationData::SendChatMessage(const Vesk::String& text, int32_t groupId, Vesk::Config* customData)
{
    Vesk::SendChatMessageMsg post;
    post.groupId = groupId;
    post.text = text;
    post.customData = customData;
    Send(post);
}

void ChatCommunicationData::SendSessionChatMessage(const Vesk::String& text, int32_t sessionId,
                                                   Vesk::Config* customData)
{
    ChatGroup* group = FindGroupBySession(sessionId);
    // Without a match the group is m_empty, whose id is -1, so nothing is sent.
    if (group->groupId >= 0) SendChatMessage(text, group->groupId, customData);
}

void ChatCommunicationData::MarkGroupSeen(int32_t groupId)
{
    Vesk::RefPtr<ChatGroup> group(GetGroup(groupId));
    // Moving the seen mark to the newest held id leaves no held message above it; with none held,
    // the stored count has to be zeroed instead.
    if (!group->messages.empty()) group->lastSeenId = group->messages.rbegin()->first;
    else group->storedUnread = 0;
    Vesk::SetChatGroupSeenMsg seen;
    seen.groupId = groupId;
    Send(seen);
    Raise(new ChatGroupUnreadMsgsCount(group.Get()));
}

bool ChatCommunicationData::MarkSessionGroupSeen(int32_t sessionId)
{
    const ChatGroup* group = FindGroupByName(Vesk::MakeChatGroupName(sessionId));
    if (!group) return false;
    MarkGroupSeen(group->groupId);
    return true;
}

// --- lookups ------------------------------------------------------------------------------------

ChatGroup* ChatCommunicationData::GetGroup(int32_t groupId)
{
    // operator[] inserts a null entry for a new id. It must be filled at once, because the loops
    // over m_groups use the groups without a null test.
    Vesk::RefPtr<ChatGroup>& group = m_groups[groupId];
    if (!group) {
        group = new ChatGroup;
        group->groupId = groupId;
    }
    return group.Get();
}

ChatGroup* ChatCommunicationData::FindPrivateGroupWithUser(int32_t userId) const
{
    for (const auto& [id, group] : m_groups)
        if (group->IsPrivate() && group->privateUsers.size() == 2 &&
            std::find(group->privateUsers.begin(), group->privateUsers.end(), userId) != group->privateUsers.end())
            return group.Get();
    return m_empty.Get();
}

ChatGroup* ChatCommunicationData::FindGroupByMembers(const std::vector<int32_t>& users) const
{
    for (const auto& [id, group] : m_groups) {
        if (!group->IsPrivate() || group->privateUsers.size() != users.size()) continue;
        // With equal sizes, finding each member among the users means the same people in any
        // order, provided no id repeats: {4, 9} matches {9, 4}.
        const bool all = std::all_of(group->privateUsers.begin(), group->privateUsers.end(), [&](int32_t member) {
            return std::find(users.begin(), users.end(), member) != users.end();
        });
        if (all) return group.Get();
    }
    return m_empty.Get();
}

ChatGroup* ChatCommunicationData::FindGroupBySession(int32_t sessionId) const
{
    for (const auto& [id, group] : m_groups)
        if (group->sessionId == sessionId) return group.Get();
    return m_empty.Get();
}

bool ChatCommunicationData::HasPrivateGroupWithUser(int32_t userId) const
{
    return FindPrivateGroupWithUser(userId) != m_empty.Get();
}

bool ChatCommunicationData::HasGroupWithMembers(const std::vector<int32_t>& users) const
{
    return FindGroupByMembers(users) != m_empty.Get();
}

bool ChatCommunicationData::HasSessionGroup(int32_t sessionId) const
{
    return FindGroupByName(Vesk::MakeChatGroupName(sessionId)) != nullptr;
}

bool ChatCommunicationData::IsSessionGroup(int32_t sessionId, const ChatGroup& group)
{
    return group.groupName == Vesk::MakeChatGroupName(sessionId);
}

}  // namespace Duv
