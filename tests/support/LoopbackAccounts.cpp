/*
 * Turns connection changes and client messages into one presence record for each account, then
 * sends that record to the other connected users. Tick compares the server's user list with the
 * set from its previous run, and Handle reads state changes from messages; both go through
 * SetPresence, which updates the account and calls Tell. An account has to be added before the
 * Tick that first sees its user connected, since that Tick alone moves him to status 2.
 */
#include "tests/support/LoopbackAccounts.h"

#include <chrono>

namespace civtest {

namespace {

// Indexed by Account::status, so the order must match 0 to 3; the last entry also serves for a
// status out of range.
const char* const kStates[] = {"in_lobby", "in_session", "in_game", "offline"};

void PutInt(Vesk::Config* m, const char* key, int32_t value) { m->Set(key, new Vesk::ConfigScalar(int(value))); }

}  // namespace

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void LoopbackAccounts::Add(int32_t id, const std::string& login, int64_t lastLoginMs, int32_t gameId)
{
    // Adding an id again overwrites only the four fields below; status, session and rank keep
    // their values.
    Account& account = m_accounts[id];
    account.id = id;
    account.login = login;
    account.lastLoginMs = lastLoginMs;
    account.gameId = gameId;
}

const LoopbackAccounts::Account* LoopbackAccounts::Find(int32_t id) const
{
    auto found = m_accounts.find(id);
    return found == m_accounts.end() ? nullptr : &found->second;
}

Vesk::RefPtr<Vesk::Config> LoopbackAccounts::PublicForm(int32_t id) const
{
    Vesk::RefPtr<Vesk::Config> form(new Vesk::ConfigMapping);
    const Account* account = Find(id);
    // An unknown id yields an empty mapping, not a null pointer.
    if (!account) return form;
    PutInt(form.Get(), "userID", account->id);
    form->SetString("login", account->login.c_str());
    form->SetString("online_state", kStates[account->status >= 0 && account->status < 4 ? account->status : 3]);
    PutInt(form.Get(), "online_gameid", account->gameId);
    PutInt(form.Get(), "online_sessionid", account->sessionId);
    form->Set("lastLoginTime", new Vesk::ConfigScalar(static_cast<long long>(account->lastLoginMs)));
    PutInt(form.Get(), "rank", account->rank);
    form->SetString("sex", account->gender == 1 ? "Female" : "Male");
    PutInt(form.Get(), "favoriteColor", account->colour);
    return form;
}

void LoopbackAccounts::Tell(LoopbackGameServer& server, const Account& account)
{
    for (const LoopbackService::User& user : server.ConnectedUsers()) {
        // The user himself is skipped, so a client gets no echo of its own change.
        if (user.id == account.id) continue;
        Vesk::RefPtr<Vesk::Config> update(new Vesk::ConfigMapping);
        PutInt(update.Get(), "userID", account.id);
        PutInt(update.Get(), "state", account.status);
        PutInt(update.Get(), "gameID", account.gameId);
        PutInt(update.Get(), "online_session_id", account.sessionId);
        server.SendToUser(user.id, "DUV_LobbyUserStatusUpdate", "", update);
    }
}

void LoopbackAccounts::SetPresence(LoopbackGameServer& server, int32_t id, int32_t status, int32_t gameId,
                                   int32_t sessionId)
{
    auto found = m_accounts.find(id);
    if (found == m_accounts.end()) return;
    Account& account = found->second;
    // Must run before status is overwritten: only the step from another status to 3 stamps the
    // time, so a repeated 3 keeps the first stamp.
    if (account.status != 3 && status == 3) account.lastLoginMs = NowMs();
    account.status = status;
    account.gameId = gameId;
    account.sessionId = sessionId;
    Tell(server, account);
}

bool LoopbackAccounts::Handle(LoopbackGameServer& server, const User& from, const std::string& messageId,
                              const std::string& query, const Vesk::Config* data)
{
    const Account* account = Find(from.id);
    if (!account) return false;
    if (query == "set_client_online_state" && data) {
        const int32_t state = data->GetInt("client_online_state", 2);
        // Any state but 1 counts as the lobby and drops the session: a missing value reads as 2,
        // giving status 0 and session -1.
        SetPresence(server, from.id, state == 1 ? 1 : 0, account->gameId, state == 1 ? account->sessionId : -1);
    } else if (messageId == "VESK_LoadSessionMsg" && data) {
        SetPresence(server, from.id, 1, account->gameId, data->GetInt("sessionToLoad", -1));
    }
    // Others hear of the message too.
    return false;
}

void LoopbackAccounts::Tick(LoopbackGameServer& server)
{
    std::set<int32_t> now;
    for (const LoopbackService::User& user : server.ConnectedUsers()) now.insert(user.id);
    // The count check comes first because m_accounts[id] would otherwise create an account for an
    // unknown user.
    for (int32_t id : now)
        if (!m_connected.count(id) && m_accounts.count(id)) SetPresence(server, id, 2, m_accounts[id].gameId, -1);
    for (int32_t id : m_connected)
        if (!now.count(id) && m_accounts.count(id)) SetPresence(server, id, 3, m_accounts[id].gameId, -1);
    // Replaced last, as both loops need the previous set to find who came and who left.
    m_connected = now;
}

}  // namespace civtest
