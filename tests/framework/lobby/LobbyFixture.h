#pragma once
// A lobby model on a recording host, and helpers that build the server's
// session mappings and updates.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "framework/lobby/LinkLobbyHost.h"
#include "framework/lobby/LobbyData.h"

namespace lobbytest {

inline Vesk::RefPtr<Vesk::Config> Yaml(const std::string& text) { return Vesk::ParseYaml(Vesk::String(text.c_str())); }

struct RecordingHost : Duv::NullLobbyHost {
    struct Sent {
        std::string name;  // the message's type name, or the query name
        Vesk::RefPtr<Vesk::Config> data;
    };
    bool SendLobbyMessage(Vesk::NetMessage* message) override
    {
        auto* typed = static_cast<Vesk::NetMessageObject*>(message);
        sent.push_back({typed->GetTypeName(), typed->WriteToConfig()});
        if (onSend) onSend();
        return true;
    }
    bool SendLobbyQuery(Vesk::NetMessageConfig* message, const char* query) override
    {
        sent.push_back({query, message->GetBody()->GetRef("data")});
        if (onSend) onSend();
        return true;
    }
    Vesk::OnlineAccount* GetActiveAccount() override { return active.Get(); }
    bool IsDebugMode() override { return debug; }
    bool LoadSession(int32_t id) override
    {
        loaded.push_back(id);
        return true;
    }
    std::vector<Sent> sent;
    std::vector<int32_t> loaded;
    Vesk::RefPtr<Vesk::OnlineAccount> active;
    bool debug = false;
    std::function<void()> onSend;
};

// The lobby over a link with no game above it: the active account and the
// chat data are the test's (else the link's account and none).
struct LinkTestHost : Duv::LinkLobbyHost {
    using LinkLobbyHost::LinkLobbyHost;
    Vesk::OnlineAccount* GetActiveAccount() override
    {
        if (activeAccount) return activeAccount();
        return GetLink() ? GetLink()->GetCurrentAccount() : nullptr;
    }
    bool IsDebugMode() override { return false; }
    void OnUserJoinedCurrentSession(int32_t, Duv::LobbyOnlineAccount*) override {}
    void OnUserStatusEvent(Duv::LobbyUserEvent*) override {}
    Vesk::DataProvider* GetChatData() override { return chatData ? chatData() : nullptr; }
    std::function<Vesk::OnlineAccount*()> activeAccount;
    std::function<Vesk::DataProvider*()> chatData;
};

// Records every lobby event with the list positions it saw.
struct EventLog : Vesk::DataListener {
    struct Seen {
        std::string kind;
        int32_t type = 0;
        int32_t sessionId = -1;
        int32_t position = -2;
    };
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*) override
    {
        Seen seen;
        seen.kind = event->GetTypeName();
        if (event->IsKindOf(Duv::kLobbyEventTypeName)) seen.type = static_cast<Duv::LobbyEvent*>(event.Get())->type;
        if (event->IsKindOf(Duv::kLobbySessionEventTypeName)) {
            auto* s = static_cast<Duv::LobbySessionEvent*>(event.Get())->session.Get();
            seen.sessionId = s->sessionId;
            seen.position = s->listPosition;
        }
        log.push_back(seen);
        if (onEvent) onEvent(seen);
    }
    std::vector<int32_t> Types() const
    {
        std::vector<int32_t> types;
        for (const Seen& seen : log) types.push_back(seen.type);
        return types;
    }
    std::vector<Seen> log;
    std::function<void(const Seen&)> onEvent;
};

// An account signed in as the given user.
inline Vesk::RefPtr<Vesk::OnlineAccount> Account(int32_t userId, const char* login)
{
    Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
    account->userId = userId;
    account->SetLogin(login);
    account->onlineStatus = Vesk::kOnlineInLobby;
    return account;
}

// A server session mapping: id, owner, players, users as "id:login".
inline std::string SessionYaml(int32_t id, int32_t owner, const std::vector<int32_t>& users, int32_t players = 4,
                               const std::string& extra = "")
{
    std::string text = "{sessionID: " + std::to_string(id) + ", ownerID: " + std::to_string(owner) +
                       ", maxPlayers: " + std::to_string(players) + ", name: s" + std::to_string(id) + ", users: [";
    for (size_t i = 0; i < users.size(); ++i) {
        if (i) text += ", ";
        text += "{userID: " + std::to_string(users[i]) + ", login: u" + std::to_string(users[i]) +
                ", joined_at: " + std::to_string(100 + i) + "}";
    }
    return text + "]" + extra + "}";
}

// A user mapping of a server's session: id, login and what else a case needs.
inline std::string UserYaml(int32_t id, const std::string& login, const std::string& extra = "")
{
    return "{userID: " + std::to_string(id) + ", login: '" + login + "', joined_at: " + std::to_string(id) +
           (extra.empty() ? "" : ", " + extra) + "}";
}

// A lobby's lists as pictures of it show them, for ann (user 1): open games
// (one reserved for her), running ones (hers on turn, others', one with a
// name of the longest kind), a finished one.
struct SampleLists {
    std::string open, running, finished;
};
inline SampleLists SampleSessionLists()
{
    auto User = [](int32_t id, const char* login, const std::string& extra = "") { return UserYaml(id, login, extra); };
    const std::string others = User(2, "bob", "onlineStatus: 0, favoriteColor: 1") + ", " +
                               User(3, "cyrus", "onlineStatus: 1, online_sessionid: 71, favoriteColor: 4");
    SampleLists lists;
    lists.open =
        "{sessionID: 51, ownerID: 2, maxPlayers: 3, name: 'Bob''s evening game', auto_start: true,"
        " settings: {speed: asyncFaster, rules_events: boardgame, card_set: mix}, users: [" + User(2, "bob") + "],"
        " slots: [{user_id: 2}, {}, {}]},"
        "{sessionID: 52, ownerID: 3, maxPlayers: 4, name: 'Quick blitz, experienced players only',"
        " settings: {speed: liveBlitz, card_set: expansion}, is_live: true, users: [" + User(3, "cyrus") + ", " +
        User(4, "dora", "onlineStatus: 3") + "], slots: [{user_id: 3}, {user_id: 4}, {}, {}]},"
        "{sessionID: 53, ownerID: 4, maxPlayers: 2, name: 'Reserved for ann', users: [" + User(4, "dora") + "],"
        " slots: [{user_id: 4}, {}], reservations: {'1': ann}}";
    lists.running =
        "{sessionID: 71, ownerID: 1, maxPlayers: 3, state: 1, name: 'Ann''s table', settings: {age: 1, situation: 1,"
        " speed: asyncStandard, turn_player: 1, leaders: '{\"1\": \"YORL_DRAVOK\"}'}, users: [" +
        User(1, "ann", "on_turn: true, timeout_in_seconds: 5400, time_reserve: 86400") + ", " + others +
        "], slots: [{user_id: 1}, {user_id: 2}, {user_id: 3}]},"
        "{sessionID: 72, ownerID: 2, maxPlayers: 3, state: 1, name: 'Bidding war', settings: {age: 2, situation: 2,"
        " turn_player: 2}, users: [" + User(1, "ann") + ", " + User(2, "bob", "on_turn: true") + ", " +
        User(3, "cyrus", "on_turn: true") + "], slots: [{user_id: 1}, {user_id: 2}, {user_id: 3}]},"
        "{sessionID: 73, ownerID: 3, maxPlayers: 2, state: 1, name: 'Last round', settings: {age: 3, situation: 8},"
        " users: [" + User(1, "ann") + ", " + User(3, "cyrus") + "], slots: [{user_id: 1}, {user_id: 3}]},"
        // A name as long as the creation dialog takes: more than two lines of a running row.
        "{sessionID: 75, ownerID: 4, maxPlayers: 4, state: 1, name: 'Ann, Bob, Cyrus and Dora: the long rematch',"
        " settings: {age: 2, situation: 1, turn_player: 4}, users: [" + User(1, "ann") + ", " + User(2, "bob") + ", " +
        User(3, "cyrus") + ", " + User(4, "dora", "on_turn: true") + "],"
        " slots: [{user_id: 1}, {user_id: 2}, {user_id: 3}, {user_id: 4}]}";
    lists.finished =
        "{sessionID: 74, ownerID: 1, maxPlayers: 2, name: 'Won last week', settings: {age: 3, resigned: '[2]'},"
        " users: [" + User(1, "ann") + ", " + User(2, "bob") + "], slots: [{user_id: 1}, {user_id: 2}]}";
    return lists;
}

template <class T>
Vesk::RefPtr<T> Read(const std::string& yaml)
{
    Vesk::RefPtr<T> message(new T);
    Vesk::RefPtr<Vesk::Config> tree = Yaml(yaml);
    message->ReadFromConfig(tree.Get());
    return message;
}

}  // namespace lobbytest
