/*
 * Keeps two-user conversations in memory and answers the chat messages of the loopback server from
 * them. A line comes in through Write, which finds or makes the group of its two users, or through
 * a send message that names an existing group id; both end in Post, which numbers, stores and
 * delivers it. Line ids come from one counter shared by the groups, so within a group they rise
 * with age and can be compared with seen marks. Handle returns true for a message it has dealt
 * with, even if it sends no reply, and false for one it leaves to another service.
 */
#include "tests/support/LoopbackConversations.h"

#include <algorithm>
#include <string>

namespace civtest {

std::string LoopbackConversations::Group::Name() const
{
    // The smaller id goes first, so the name does not depend on who began: users 9 and 4 give
    // "private4,9,[chat]".
    return "private" + std::to_string(std::min(a, b)) + "," + std::to_string(std::max(a, b)) + ",[chat]";
}

LoopbackConversations::Group& LoopbackConversations::GroupOf(int32_t a, int32_t b)
{
    // With equal ids both Has calls would match any group of that user, hence the a != b test.
    for (auto& [id, group] : m_groups)
        if (group.Has(a) && group.Has(b) && a != b) return group;
    // A std::map does not move its elements, so the returned reference stays good when later
    // groups are added.
    Group& made = m_groups[m_nextGroup];
    made.id = m_nextGroup++;
    made.a = a;
    made.b = b;
    return made;
}

LoopbackConversations::Group* LoopbackConversations::FindGroup(int32_t id)
{
    auto found = m_groups.find(id);
    return found == m_groups.end() ? nullptr : &found->second;
}

std::vector<Vesk::ChatMessageEntry> LoopbackConversations::LinesOf(int32_t a, int32_t b) const
{
    for (const auto& [id, group] : m_groups)
        if (group.Has(a) && group.Has(b)) return group.lines;
    return {};
}

// Gives -1 both when the two have no group and when the user has no mark yet; line ids start at 1,
// so -1 lies below them all.
int32_t LoopbackConversations::SeenBy(int32_t user, int32_t other) const
{
    for (const auto& [id, group] : m_groups)
        if (group.Has(user) && group.Has(other)) {
            auto seen = group.seen.find(user);
            return seen == group.seen.end() ? -1 : seen->second;
        }
    return -1;
}

Vesk::ChatGroupInfo LoopbackConversations::InfoFor(const Group& group, int32_t user) const
{
    Vesk::ChatGroupInfo info;
    info.groupId = group.id;
    info.groupName = group.Name().c_str();
    info.privateUsers = {group.a, group.b};
    info.sessionId = 0;
    auto seen = group.seen.find(user);
    const int32_t mark = seen == group.seen.end() ? -1 : seen->second;
    info.unseenCount = int32_t(std::count_if(group.lines.begin(), group.lines.end(), [&](const auto& line) {
        return line.messageId > mark && line.writerId != user;
    }));
    info.lastMessageId = group.lines.empty() ? 0 : group.lines.back().messageId;
    return info;
}

void LoopbackConversations::Post(LoopbackGameServer& server, Group& group, int32_t from, const std::string& login,
                                 const Vesk::String& text)
{
    Vesk::ChatMessageReceiveMsg line;
    line.groupId = group.id;
    line.message.messageId = m_nextMessage++;
    line.message.writerId = from;
    line.message.login = login.c_str();
    line.message.text = text;
    line.message.timestamp = NowMs();
    group.lines.push_back(line.message);
    // Writing moves the writer's own mark to the new line, so whatever came before it in the group
    // counts as seen too.
    group.seen[from] = line.message.messageId;
    for (int32_t member : {group.a, group.b}) {
        // Only the delivery is skipped: the line is already stored, so this member still finds it
        // in a page and in the unseen count.
        if (member != from && m_relations && m_relations->TypeOf(member, from) == -1) continue;
        server.SendToUser(member, Vesk::kChatMessageReceiveMsgTypeName, "", line.WriteToConfig());
    }
}

void LoopbackConversations::Write(LoopbackGameServer& server, int32_t from, int32_t to, const std::string& text)
{
    const LoopbackAccounts::Account* writer = m_accounts->Find(from);
    Post(server, GroupOf(from, to), from, writer ? writer->login : "", text.c_str());
}

bool LoopbackConversations::Handle(LoopbackGameServer& server, const User& from, const std::string& messageId,
                                   const std::string&, const Vesk::Config* data)
{
    if (messageId == Vesk::kAskNewChatMessagesInfoMsgTypeName) {
        Vesk::NewChatMessagesInfoResponse overview;
        for (const auto& [id, group] : m_groups)
            if (group.Has(from.id)) overview.groups.push_back(InfoFor(group, from.id));
        server.SendToUser(from.id, Vesk::kNewChatMessagesInfoResponseTypeName, "", overview.WriteToConfig());
        return true;
    }
    if (messageId == Vesk::kAskChatMessagesMsgTypeName) {
        Vesk::AskChatMessagesMsg ask;
        ask.ReadFromConfig(data);
        // Without exactly two users this is not a private conversation, and false leaves the ask
        // to the session chat.
        if (ask.privateUsers.size() != 2) return false;
        if (std::find(ask.privateUsers.begin(), ask.privateUsers.end(), from.id) == ask.privateUsers.end()) return true;
        const int32_t other = ask.privateUsers[0] == from.id ? ask.privateUsers[1] : ask.privateUsers[0];
        if (!m_accounts->Find(other) || other == from.id) return true;
        // Asking for a page also opens the conversation: a new pair gets an empty group, and the
        // reply carries the group id that a send message must name.
        Group& group = GroupOf(from.id, other);
        Vesk::ChatMessagesResponse reply;
        reply.groupId = group.id;
        reply.groupName = group.Name().c_str();
        reply.privateUsers = {group.a, group.b};
        reply.chatSessionId = 0;
        reply.totalMessagesCount = int32_t(group.lines.size());
        auto seen = group.seen.find(from.id);
        reply.lastSeenMessageId = seen == group.seen.end() ? -1 : seen->second;
        // The page: the newest lines, or those older than the given one.
        std::vector<Vesk::ChatMessageEntry> older;
        for (const auto& line : group.lines)
            if (ask.lastMessageId < 0 || line.messageId < ask.lastMessageId) older.push_back(line);
        const size_t count = size_t(std::max(0, ask.count));
        const size_t first = older.size() > count ? older.size() - count : 0;
        reply.messages.assign(older.begin() + long(first), older.end());
        server.SendToUser(from.id, Vesk::kChatMessagesResponseTypeName, "", reply.WriteToConfig());
        return true;
    }
    if (messageId == Vesk::kSendChatMessageMsgTypeName) {
        Vesk::SendChatMessageMsg post;
        post.ReadFromConfig(data);
        Group* group = FindGroup(post.groupId);
        if (!group) return false;
        if (group->Has(from.id) && !post.text.IsEmpty()) Post(server, *group, from.id, from.login, post.text);
        return true;
    }
    if (messageId == Vesk::kSetChatGroupSeenMsgTypeName) {
        Vesk::SetChatGroupSeenMsg seen;
        seen.ReadFromConfig(data);
        Group* group = FindGroup(seen.groupId);
        if (!group) return false;
        if (group->Has(from.id) && !group->lines.empty()) group->seen[from.id] = group->lines.back().messageId;
        return true;
    }
    return false;
}

}  // namespace civtest
