#pragma once
// Private conversations of the loopback game server's users, two users to a
// group: the overview of a user's groups with their unseen lines
// ("VESK_NewChatMessagesInfoResponse"), a page of a group's lines older than
// a given line, or the newest ones ("VESK_ChatMessagesResponse"), lines sent
// to both members, the sender included ("VESK_ChatMessageReceiveMsg"; never
// to a member who ignores the sender), and each member's seen mark. A game's
// chat is the session chat's (LoopbackSessionChat): asks without private
// users are left to it.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/net/ChatMessages.h"
#include "tests/support/LoopbackAccounts.h"
#include "tests/support/LoopbackRelations.h"

namespace civtest {

class LoopbackConversations : public LoopbackService {
public:
    LoopbackConversations(std::shared_ptr<LoopbackAccounts> accounts, std::shared_ptr<LoopbackRelations> relations)
        : m_accounts(std::move(accounts)), m_relations(std::move(relations))
    {
    }

    // A line written before anyone connects (or by a user without a client).
    void Write(LoopbackGameServer& server, int32_t from, int32_t to, const std::string& text);
    // The lines of the conversation of two users, oldest first.
    std::vector<Vesk::ChatMessageEntry> LinesOf(int32_t a, int32_t b) const;
    int32_t SeenBy(int32_t user, int32_t other) const;

    bool Handle(LoopbackGameServer& server, const User& from, const std::string& messageId, const std::string& query,
                const Vesk::Config* data) override;

private:
    struct Group {
        int32_t id = 0;
        int32_t a = 0, b = 0;
        std::vector<Vesk::ChatMessageEntry> lines;
        std::map<int32_t, int32_t> seen;  // member -> last seen message id
        std::string Name() const;
        bool Has(int32_t user) const { return user == a || user == b; }
    };
    Group& GroupOf(int32_t a, int32_t b);
    Group* FindGroup(int32_t id);
    void Post(LoopbackGameServer& server, Group& group, int32_t from, const std::string& login, const Vesk::String& text);
    Vesk::ChatGroupInfo InfoFor(const Group& group, int32_t user) const;

    std::shared_ptr<LoopbackAccounts> m_accounts;
    std::shared_ptr<LoopbackRelations> m_relations;
    std::map<int32_t, Group> m_groups;
    int32_t m_nextGroup = 7001;
    int32_t m_nextMessage = 1;
};

}  // namespace civtest
