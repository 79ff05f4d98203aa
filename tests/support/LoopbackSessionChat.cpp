/*
 * Answers chat requests for lobby sessions from an in-memory list of lines per session. Reads and
 * posts share that list, so a posted line shows up in later reads. A refused request still returns
 * true from Handle: it raises the refusal counter and sends no reply.
 */
#include "tests/support/LoopbackSessionChat.h"

#include <algorithm>

namespace civtest {

bool LoopbackSessionChat::IsMember(const LoopbackGameServer& server, int32_t sessionId, int32_t userId)
{
    const LoopbackGameServer::LobbySession* session = server.FindLobbySession(sessionId);
    return session && std::find(session->users.begin(), session->users.end(), userId) != session->users.end();
}

bool LoopbackSessionChat::Handle(LoopbackGameServer& server, const User& from, const std::string& messageId,
                                 const std::string&, const Vesk::Config* data)
{
    if (messageId == Vesk::kAskChatMessagesMsgTypeName) {
        Vesk::AskChatMessagesMsg ask;
        ask.ReadFromConfig(data);
        const int32_t session = ask.chatSessionId;
        // An open session's chat is read by everyone who looks at it; a
        // running game's only by its players.
        const LoopbackGameServer::LobbySession* known = server.FindLobbySession(session);
        if (!known || (known->state != 0 && !IsMember(server, session, from.id))) {
            ++m_refused;
            return true;
        }
        Vesk::ChatMessagesResponse reply;
        reply.groupName = ask.groupName;
        reply.groupId = GroupOf(session);
        reply.chatSessionId = session;
        const std::vector<Vesk::ChatMessageEntry>& lines = m_lines[session];
        const size_t first = lines.size() > size_t(std::max(0, ask.count)) ? lines.size() - size_t(ask.count) : 0;
        reply.messages.assign(lines.begin() + long(first), lines.end());
        reply.totalMessagesCount = int32_t(lines.size());
        server.SendToUser(from.id, Vesk::kChatMessagesResponseTypeName, "", reply.WriteToConfig());
        return true;
    }
    if (messageId == Vesk::kSendChatMessageMsgTypeName) {
        Vesk::SendChatMessageMsg post;
        post.ReadFromConfig(data);
        // Undoes GroupOf: group 5007 gives session 7. A group that maps to no known session fails
        // the IsMember test below.
        const int32_t session = post.groupId - GroupOf(0);
        if (post.text.IsEmpty() || !IsMember(server, session, from.id)) {
            ++m_refused;
            return true;
        }
        Vesk::ChatMessageReceiveMsg line;
        line.groupId = post.groupId;
        line.message.messageId = m_nextMessage++;
        line.message.writerId = from.id;
        // The sender's own sign-in, never a login the line claims.
        line.message.login = from.login.c_str();
        line.message.text = post.text;
        m_lines[session].push_back(line.message);
        // The lookup can't be null here, since IsMember has just found the session. The sender is
        // among its users and gets the line too.
        for (int32_t user : server.FindLobbySession(session)->users)
            server.SendToUser(user, Vesk::kChatMessageReceiveMsgTypeName, "", line.WriteToConfig());
        return true;
    }
    // A seen notice is accepted without a reply or a stored trace; other ids return false.
    return messageId == Vesk::kSetChatGroupSeenMsgTypeName;
}

}  // namespace civtest
