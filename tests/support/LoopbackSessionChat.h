#pragma once
// The chat groups of the loopback lobby's sessions: the group's stored lines
// are asked for with "VESK_AskChatMessagesMsg" (answered with
// "VESK_ChatMessagesResponse"; an open session's to anyone, a running
// game's to its players only) and a session's users post lines to it
// ("VESK_SendChatMessageMsg"), which every user of the session receives as
// "VESK_ChatMessageReceiveMsg" under the sender's own login. Other users'
// posts are refused.
#include <map>
#include <vector>

#include "engine/net/ChatMessages.h"
#include "tests/support/LoopbackServer.h"

namespace civtest {

class LoopbackSessionChat : public LoopbackService {
public:
    // A session's group id.
    static int32_t GroupOf(int32_t sessionId) { return sessionId + 5000; }

    bool Handle(LoopbackGameServer& server, const User& from, const std::string& messageId, const std::string& query,
                const Vesk::Config* data) override;

    size_t GetRefused() const { return m_refused; }
    const std::vector<Vesk::ChatMessageEntry>& GetLines(int32_t sessionId) { return m_lines[sessionId]; }

private:
    static bool IsMember(const LoopbackGameServer& server, int32_t sessionId, int32_t userId);

    std::map<int32_t, std::vector<Vesk::ChatMessageEntry>> m_lines;
    int32_t m_nextMessage = 1;
    size_t m_refused = 0;
};

}  // namespace civtest
