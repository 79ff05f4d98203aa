#pragma once
// The accounts of the loopback game server and their presence: each known
// user's login, picture, rank and where he is now (offline, in the menus, in
// the lobby, in a game of this or another of the maker's games). A user is
// in the menus once connected, in the lobby or a game as his client says
// ("set_client_online_state") or as he loads a game ("VESK_LoadSessionMsg"),
// and offline (his last login stamped) once gone; every connected user hears
// of each change as "DUV_LobbyUserStatusUpdate". The relations, the user
// search and the conversations read the accounts from here.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "tests/support/LoopbackServer.h"

namespace civtest {

class LoopbackAccounts : public LoopbackService {
public:
    struct Account {
        int32_t id = 0;
        std::string login;
        int32_t gameId = 2;
        int32_t status = 3;  // 0 lobby, 1 in a game, 2 menus, 3 offline
        int32_t sessionId = -1;
        int64_t lastLoginMs = 0;
        int32_t rank = 1;
        int32_t gender = 0;
        int32_t colour = 3;
    };

    // A known user (offline until he connects).
    void Add(int32_t id, const std::string& login, int64_t lastLoginMs = 0, int32_t gameId = 2);
    const Account* Find(int32_t id) const;
    const std::map<int32_t, Account>& GetAll() const { return m_accounts; }
    // The account as relations and lists carry it.
    Vesk::RefPtr<Vesk::Config> PublicForm(int32_t id) const;
    // Where a user is now, told to every connected user (a user whose
    // client is not one of these, in another game say).
    void SetPresence(LoopbackGameServer& server, int32_t id, int32_t status, int32_t gameId, int32_t sessionId);

    bool Handle(LoopbackGameServer& server, const User& from, const std::string& messageId, const std::string& query,
                const Vesk::Config* data) override;
    void Tick(LoopbackGameServer& server) override;

private:
    void Tell(LoopbackGameServer& server, const Account& account);

    std::map<int32_t, Account> m_accounts;
    std::set<int32_t> m_connected;
};

// Milliseconds since 1970, UTC.
int64_t NowMs();

}  // namespace civtest
