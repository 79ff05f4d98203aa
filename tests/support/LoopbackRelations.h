#pragma once
// The relations of the loopback game server's users: friend requests
// (delivered to the asked user as "DUV_IncomingFriendRequestMsg", never
// from a user he ignores), their answers (confirmed to both users), removal
// of a friendship (told to both), ignoring and unignoring, the seen mark, and
// each user's relation list, every relation with the other user's account
// as the accounts service has it now. The other user's view of a relation
// is kept apart from the user's own.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "tests/support/LoopbackAccounts.h"

namespace civtest {

class LoopbackRelations : public LoopbackService {
public:
    explicit LoopbackRelations(std::shared_ptr<LoopbackAccounts> accounts) : m_accounts(std::move(accounts)) {}

    // Makes two users friends from the start.
    void Befriend(int32_t a, int32_t b);
    // A friend request, as the asker's client sends it (also for a user
    // without a client).
    void Ask(LoopbackGameServer& server, int32_t asker, int32_t target);
    // How owner sees target: -2 declined, -1 ignored, 0 none, 1 friend,
    // 2 asked, 3 asked by him; -13 when they never met.
    int32_t TypeOf(int32_t owner, int32_t target) const;
    bool IsSeen(int32_t owner, int32_t target) const;

    bool Handle(LoopbackGameServer& server, const User& from, const std::string& messageId, const std::string& query,
                const Vesk::Config* data) override;

private:
    struct View {
        int32_t type = -13;
        bool seen = false;
        int64_t lastUpdate = 0;
    };
    void Set(int32_t owner, int32_t target, int32_t type);
    Vesk::RefPtr<Vesk::Config> RelationOf(int32_t owner, int32_t target) const;
    void SendList(LoopbackGameServer& server, int32_t owner);
    void Answer(LoopbackGameServer& server, int32_t answerer, int32_t requester, bool accept);

    std::shared_ptr<LoopbackAccounts> m_accounts;
    std::map<std::pair<int32_t, int32_t>, View> m_views;
};

}  // namespace civtest
