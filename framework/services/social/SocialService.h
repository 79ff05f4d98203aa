#pragma once
// The base of the social services that talk to the game server (users,
// relations, chat): a net data provider that registers its messages with the
// link it is given, keeps the account that signed in, and sends its requests
// as typed messages over that link. Every listener part answers "not taken",
// so several services see one message.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/net/NetMessage.h"
#include "engine/net/NetMessages.h"
#include "engine/net/OnlineAccount.h"

namespace Duv {

class SocialService : public Vesk::NetMessagesDataProvider, public Vesk::NetMessageListener {
public:
    ~SocialService() override;

    // Registers the messages of ListenedMessages with the link, which sends
    // the requests from now on.
    void RegisterNetMessages(Vesk::ServerLink* link) override;

    Vesk::ServerLink* GetLink() const { return m_link; }
    Vesk::OnlineAccount* GetAccount() const { return m_account.Get(); }
    // The signed-in user's id, -1 without an account.
    int32_t GetUserId() const { return m_account ? m_account->userId : -1; }

    // The message under its type name; false when there is no link or it refused.
    bool Send(const Vesk::NetMessageObject& message);

protected:
    // (type name, priority) of the messages the service hears.
    virtual std::vector<std::pair<const char*, int>> ListenedMessages() const = 0;
    void KeepAccount(Vesk::OnlineAccount* account) { m_account = account; }

private:
    Vesk::ServerLink* m_link = nullptr;
    Vesk::RefPtr<Vesk::OnlineAccount> m_account;
};

}  // namespace Duv
