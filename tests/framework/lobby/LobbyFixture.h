#pragma once
// A lobby model on a recording host, and helpers that build the server's
// session mappings and updates.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "framework/lobby/LobbyData.h"

namespace lobbytest {

inline Vesk::RefPtr<Vesk::Config> Yaml(const std::string& text) { return Vesk::ParseYaml(Vesk::String(text.c_str())); }

struct RecordingHost : Duv::LobbyHost {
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

template <class T>
Vesk::RefPtr<T> Read(const std::string& yaml)
{
    Vesk::RefPtr<T> message(new T);
    Vesk::RefPtr<Vesk::Config> tree = Yaml(yaml);
    message->ReadFromConfig(tree.Get());
    return message;
}

}  // namespace lobbytest
