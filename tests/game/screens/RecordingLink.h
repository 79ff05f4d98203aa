/*
 * Stands in for the server connection: the game calls it through Vesk::ServerLink, and nothing
 * leaves the process. Messages pile up in sent and info, while logins and disconnects go to log as
 * text. Login and Disconnect also move state and account; any other change, such as reaching
 * kNetConnected, is written into the public fields by the test.
 */
#pragma once
// The network client as the game object sees it, for tests: every request
// written down, the connection's state as the test sets it.
#include <string>
#include <vector>

#include "engine/core/DataProvider.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/net/OnlineAccount.h"

namespace screentest {

class RecordingLink : public Vesk::ServerLink {
public:
    struct Client : Vesk::DataProvider {
        void OnListenerAdded(Vesk::DataListener*) override {}
    };
    Vesk::DataProvider* GetDataProvider() override { return client.Get(); }
    Vesk::OnlineAccount* GetCurrentAccount() override { return account.Get(); }
    // Succeeds in any state, offline too, and leaves the int16_t pointer unwritten.
    bool SendQuery(Vesk::NetMessageConfig* message, const char*, int16_t*, int) override
    {
        sent.emplace_back(message);
        return true;
    }
    bool SendInfoMessage(Vesk::InfoMessage* message, int32_t, int32_t*, bool) override
    {
        info.emplace_back(message);
        return true;
    }
    void RegisterListener(const char*, Vesk::NetMessageListener*, int) override {}
    int32_t GetState() const override { return state; }
    bool IsConnected() const override { return state == Vesk::kNetConnected; }
    void Login(Vesk::OnlineAccount* who) override
    {
        log.push_back(std::string("login ") + (who ? who->login.CStr() : "none"));
        // A null account logs "login none" and keeps the earlier account, yet the state still
        // becomes kNetLoggingIn.
        if (who) account = who;
        state = Vesk::kNetLoggingIn;
    }
    void Disconnect() override
    {
        log.push_back("disconnect");
        account.Reset();
        state = Vesk::kNetOffline;
    }

    Vesk::RefPtr<Client> client{new Client()};
    Vesk::RefPtr<Vesk::OnlineAccount> account;
    int32_t state = Vesk::kNetOffline;
    std::vector<std::string> log;
    std::vector<Vesk::RefPtr<Vesk::NetMessageConfig>> sent;
    std::vector<Vesk::RefPtr<Vesk::InfoMessage>> info;
};

}  // namespace screentest
