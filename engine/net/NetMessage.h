#pragma once
// The least of the network client that the game object's server queries
// need: the message that carries a data tree, the listener of messages, the
// data providers that hear of logins, and the narrow link to the client.
// The networking layer implements ServerLink; without one, queries fail
// cleanly.
#include <cstdint>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/DataProvider.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class OnlineAccount;
class ServerLink;
class InfoMessage;

extern const char kNetMessageTypeName[];                // "VESK_NetMessage"
extern const char kNetMessageConfigTypeName[];          // "VESK_NetMessageConfig"
extern const char kNetMessagesDataProviderTypeName[];   // "NetMessagesDataProvider"
extern const char kLoginEventTypeName[];                // "LoginEvent"
extern const char kLogoutEventTypeName[];               // "LogoutEvent"

class NetMessage : public RefCount {
public:
    virtual ~NetMessage();
    // Type names are interned constants compared by identity.
    virtual bool IsKindOf(const char* typeName) const { return typeName == kNetMessageTypeName; }
    virtual const char* GetTypeName() const { return kNetMessageTypeName; }

    int32_t sessionId = -1;
};

// A message whose body is a data-tree mapping.
class NetMessageConfig : public NetMessage {
public:
    NetMessageConfig(int32_t session, uint8_t flag);
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kNetMessageConfigTypeName || NetMessage::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kNetMessageConfigTypeName; }

    Config* GetBody() const { return m_body.Get(); }
    // Copies share one tree: a stamp on one shows in the other.
    void SetBody(RefPtr<Config> body) { m_body = std::move(body); }
    uint8_t GetFlag() const { return m_flag; }

private:
    RefPtr<Config> m_body;
    uint8_t m_flag;
};

class NetMessageListener {
public:
    // Leaves every link it is still registered with, so that the links may
    // go before or after it, in any order.
    virtual ~NetMessageListener();
    // True when the message was handled.
    virtual bool OnNetMessage(NetMessage* message) = 0;

    // The links that hold this listener, the newest last; a link leaves the
    // list when it lets the listener go or is destroyed.
    const std::vector<ServerLink*>& GetRegistries() const { return m_registries; }
    // The newest of them, or null.
    ServerLink* GetRegistry() const { return m_registries.empty() ? nullptr : m_registries.back(); }
    // Told by a link that took the listener / let it go.
    void OnRegistered(ServerLink* link);
    void OnUnregistered(ServerLink* link);

private:
    std::vector<ServerLink*> m_registries;
};

// A data provider that publishes server data: it registers its messages
// with the client and hears of logins, logouts and lost connections.
class NetMessagesDataProvider : public DataProvider {
public:
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kNetMessagesDataProviderTypeName || DataProvider::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kNetMessagesDataProviderTypeName; }

    virtual void RegisterNetMessages(ServerLink* link) {}
    // The default: no provider has anything to do before the sign-in is told.
    virtual void OnLoginStarting() {}
    virtual void OnLogin(OnlineAccount* account) {}
    virtual void OnLogout(OnlineAccount* account) {}
    virtual void OnDisconnected() {}
};

// States of the network client.
enum NetClientState : int32_t {
    kNetOffline = 0,
    kNetLoggingIn = 1,
    kNetCreatingAccount = 2,
    kNetConnecting = 3,
    kNetConnected = 4,
};

// What the game object needs of the network client. The connection
// operations have harmless defaults: a link that only carries queries is
// an offline client.
class ServerLink {
public:
    virtual ~ServerLink();
    // The client is itself a data provider (type name "DataProvider").
    virtual DataProvider* GetDataProvider() = 0;
    virtual OnlineAccount* GetCurrentAccount() = 0;
    // False when not connected (or the client refuses the message).
    virtual bool SendQuery(NetMessageConfig* message, const char* query, int16_t* outRequestId, int flags) = 0;
    // Stamped with the info id after that event id; false when the server
    // has had it already or it cannot be sent.
    virtual bool SendInfoMessage(InfoMessage* message, int32_t eventId, int32_t* outNumber, bool copy) = 0;
    virtual void RegisterListener(const char* typeName, NetMessageListener* listener, int priority) = 0;
    // The listener leaves every name it was registered under.
    virtual void UnregisterListener(NetMessageListener* listener) {}

    // --- connection ---
    virtual int32_t GetState() const { return kNetOffline; }
    // Connected to the game server (state 4 with the peer still there).
    virtual bool IsConnected() const { return false; }
    // "production" for the live servers; also "test", "dev", "local".
    virtual String GetServerName() const { return "production"; }
    // The account becomes the client's own and signs in (null: sign in
    // again with the current one).
    virtual void Login(OnlineAccount* account) {}
    // Ends the connection or the login in progress; the client then
    // reports the loss to the game object.
    virtual void Disconnect() {}
    // Asks the server for the session's events.
    virtual void LoadSession(int32_t sessionId) {}
    // Messages sent and not yet confirmed by the server.
    virtual bool HasUndeliveredMessages() const { return false; }
    virtual void ClearKeptMessages() {}
    // Game events held back at a reconnect go out once the reloaded session
    // stands, or are dropped when the session is built anew.
    virtual void ReleaseHeldMessages() {}
    virtual void ClearHeldMessages() {}
    virtual bool HasHeldMessages() const { return false; }
    virtual int32_t GetLastMessageNumber() const { return -1; }
    virtual void SetLastMessageNumber(int32_t number) {}
};

}  // namespace Vesk
