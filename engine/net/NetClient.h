#pragma once
// The program's one connection to the online service: it signs in over
// HTTPS, connects to a game server named in the reply over the reliable-UDP
// transport (sealed unless the reply turns encryption off), numbers and
// queues outgoing messages, packs them into packets, takes the server's
// acknowledgements, and hands received messages to the game or to the
// listeners registered under their type name. Everything runs on the main
// thread; Update services the transport with a zero time-out.
//
// Message seam: the packing of messages into packets and the reading of
// received packets (the envelope) belong to a NetMessageCodec. Without one
// the client signs in and connects but sends and dispatches nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/DataProvider.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/net/ConnectionCrypto.h"
#include "engine/net/InfoMessageId.h"
#include "engine/net/NetMessage.h"
#include "engine/net/OnlineAccount.h"
#include "engine/net/Rudp.h"
#include "engine/session/Event.h"

namespace Vesk {

class BaseEventFactory;
class HttpRequest;
class InfoMessage;
class HttpRequestManager;

extern const char kCreateAccountEventTypeName[];  // "CreateAccountEvent"
extern const char kSignInPath[];                  // "/egettoken.php"

// Sign-in outcomes (the client's result) and the detail codes beside them.
enum NetClientResult : int32_t {
    kResultSuccess = 0,
    kResultFailed = 1,
    kResultRefused = 2,
    kResultOutdated = 3,
    kResultAccountOnly = 4,
    kResultStatus408 = 5,
    kResultNoServer = 6,
    kResultStatus407 = 9,
    // No account service address is set: nobody was asked.
    kResultNotConfigured = 10,
};
constexpr uint8_t kDetailFailed = 255;

// The account data of the last sign-in reply.
struct LoginResponse {
    uint8_t detail = 0;
    int32_t userId = -1;
    String login;
    String tokenClient;
    String tokenOnetime;
    String avatar;
    String email;
    String gender;
    int32_t color = 0;
    int32_t rank = 0;
    int32_t rankScore = 0;
    int32_t scoreToNextRank = 0;
    float topPercents = 0.0f;
    RefPtr<Config> externalAccounts;
    RefPtr<Config> customData;
    int32_t serverVersion = 0;
    String customMessage;
};

class LoginEvent : public DataEvent {
public:
    explicit LoginEvent(const LoginResponse* r) : response(r) {}
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kLoginEventTypeName || DataEvent::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kLoginEventTypeName; }
    const LoginResponse* response;
};

class CreateAccountEvent : public DataEvent {
public:
    explicit CreateAccountEvent(const LoginResponse* r) : response(r) {}
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kCreateAccountEventTypeName || DataEvent::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kCreateAccountEventTypeName; }
    const LoginResponse* response;
};

class LogoutEvent : public DataEvent {
public:
    explicit LogoutEvent(OnlineAccount* a) : account(a) {}
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kLogoutEventTypeName || DataEvent::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kLogoutEventTypeName; }
    RefPtr<OnlineAccount> account;
};

// What the client reports to the game object and needs of it.
class NetClientHost {
public:
    virtual ~NetClientHost() = default;
    // The default: the game learns of a connection through OnLoggedIn next.
    virtual void OnConnected() {}
    // result is the client's result; sessionToLoad comes preset to -1.
    virtual void OnLoggedIn(const LoginResponse& response, int32_t result, int32_t* sessionToLoad) {}
    virtual bool OnDisconnected() { return false; }
    virtual void OnAccountCreated(const LoginResponse& response, int32_t result) {}
    // Once per message the server confirmed, with the number Send gave it.
    virtual void OnMessageDelivered(int32_t number) {}
    virtual void OnSessionLoadRequested(int32_t sessionId) {}
    virtual bool OnServerConfig(Config* mapping) { return true; }
    virtual bool IsCurrentSession(int32_t sessionId) { return false; }
    virtual void DispatchEvent(BaseEvent* event) {}
    // The net data providers drop the account the client is leaving.
    virtual void OnAccountReplaced(OnlineAccount* previous) {}
    virtual RefPtr<Config> SignInDeviceInfo() { return RefPtr<Config>(new ConfigMapping); }
    virtual int32_t SignInGameId() { return 0; }
    virtual int32_t SignInClientVersion() { return 0; }
    // The profile store keeps the account the sign-in updated.
    virtual void SaveProfiles() {}
};

// What one received packet may inflate to in all, its body and the trees of
// its messages together: the body limit of the transport, and the nodes of
// some 50 MB of trees. A few hundred bytes of doubly deflated messages would
// otherwise make gigabytes.
constexpr size_t kPacketInflatedBytes = 32u << 20;
constexpr size_t kPacketNodes = 256u << 10;
// What the packets waiting on the connection may inflate to in one frame;
// the rest waits for the next frame.
constexpr size_t kFrameInflatedBytes = 2 * kPacketInflatedBytes;
constexpr size_t kFrameNodes = 4 * kPacketNodes;

// A received packet as the envelope reads it.
struct NetPacketContent {
    enum Kind : int32_t { kGameEvents = 5, kConfigMessages = 7 };
    // What the packet may still inflate to; the reader takes what it uses
    // and stops at messages that would overdraw it.
    ReadBudget budget{kPacketInflatedBytes, kPacketNodes};
    int32_t kind = 0;
    // The number of the last own message the server received.
    uint16_t acknowledged = 0;
    int32_t version = 0;
    // Messages the header announces.
    int32_t announced = 0;
    std::vector<RefPtr<NetMessageConfig>> configs;
    struct GameEvent {
        RefPtr<BaseEvent> event;
        int32_t sessionId = -1;
        int32_t eventIndex = -1;
    };
    std::vector<GameEvent> events;
};

// The envelope of message packets, supplied by the message layer.
class NetMessageCodec {
public:
    virtual ~NetMessageCodec() = default;
    // Packs queue[first..] (numbered from firstNumber) into out; answers
    // how many messages went in, 0 when the first one cannot be packed.
    virtual int32_t Pack(const std::vector<RefPtr<NetMessage>>& queue, size_t first, uint16_t firstNumber,
                         int32_t version, std::vector<uint8_t>& out) = 0;
    // False when the header does not read. Takes what it inflates from
    // out.budget, and reads no message that would overdraw it.
    virtual bool Read(const uint8_t* data, size_t length, BaseEventFactory* events, NetPacketContent& out) = 0;
    // A message of another class as the configuration message that carries
    // it ("data" and "messageID"); null when it cannot be carried.
    virtual RefPtr<NetMessageConfig> Wrap(NetMessage* message) { return nullptr; }
    // The message that carries a game event; null when it cannot be sent.
    virtual RefPtr<NetMessage> WrapGameEvent(BaseEvent* event, int32_t sessionId, bool clone, int32_t version)
    {
        return nullptr;
    }
    virtual bool IsGameEvent(const NetMessage* message) const { return false; }
    // The request for a session's events from that index on.
    virtual RefPtr<NetMessage> MakeLoadSession(int32_t sessionId, int32_t lastEventIndex) { return nullptr; }
    // A typed message for a received type name, filled from "data"; null
    // when the name is not known.
    virtual RefPtr<NetMessage> CreateMessage(const String& typeName, Config* data) { return nullptr; }
};

struct NetClientSettings {
    // The account service, e.g. "https://accounts.example.net".
    String accountServiceUrl;
    uint32_t timeoutLimit = 32;
    uint32_t timeoutMinimum = 7000;
    uint32_t timeoutMaximum = 15000;
    uint32_t pingInterval = 1000;
    uint32_t signInTimeoutMs = 30000;
};

// The settings of group "Net" over the defaults: the account service's
// address is "AccountServiceUrl" (e.g. "https://accounts.example.net").
NetClientSettings ReadNetClientSettings();

class NetClient : public DataProvider, public ServerLink {
public:
    static constexpr int32_t kDefaultVersion = 253;

    // Without a manager the application's one is used (looked up each time:
    // it may go before the client).
    NetClient(NetClientHost* host, HttpRequestManager* http, const NetClientSettings& settings);
    ~NetClient() override;

    void SetCodec(NetMessageCodec* codec) { m_codec = codec; }
    void SetHost(NetClientHost* host) { m_host = host; }
    void SetEventFactory(BaseEventFactory* factory) { m_events = factory; }

    // mode 0 signs in, 1 creates an account, 2 creates a guest account.
    void Login(OnlineAccount* account, int32_t mode);
    void Disconnect(bool now);
    void CancelSignIn();
    void CloseConnection(bool now);
    // The per-frame service.
    void Update() override;
    void Update(float) { Update(); }

    bool Send(NetMessage* message, int32_t* outNumber, bool copy);
    bool SendConfig(NetMessageConfig* message, const char* queryName, int32_t* outNumber, bool copy);
    bool SendGameEvent(BaseEvent* event, int32_t* outNumber, bool clone);
    // Stamps the message with the next info id after the game event; an id
    // the server has already seen is not sent again.
    bool SendInfoMessage(InfoMessage* message, int32_t eventId, int32_t* outNumber, bool copy) override;
    const InfoMessageId& GetSentInfoId() const { return m_sentInfo; }
    const InfoMessageId& GetReceivedInfoId() const { return m_receivedInfo; }
    void ForgetSession();
    bool HasUnacknowledgedGameEvents() const;
    int32_t CountUnacknowledgedGameEvents() const;
    void OnPause();
    void OnResume();

    bool IsDisconnected() const { return m_state == kNetOffline; }
    bool IsLoggingIn() const { return m_state == kNetLoggingIn; }
    int32_t GetResult() const { return m_result; }
    const LoginResponse& GetResponse() const { return m_response; }
    int32_t GetServerVersion() const { return m_serverVersion; }
    bool IsEncrypted() const { return m_encryption; }
    const std::vector<String>& GetServerAddresses() const { return m_serverAddresses; }
    uint16_t GetLastAcknowledged() const { return m_lastAcknowledged; }
    size_t GetOutgoingCount() const { return m_outgoing.size(); }
    size_t GetUnacknowledgedCount() const { return m_unacknowledged.size(); }
    size_t GetHeldCount() const { return m_held.size(); }
    int32_t GetCurrentSessionId() const { return m_currentSessionId; }
    // Tests bind the client to a session without the server's answer.
    void SetCurrentSessionId(int32_t id) { m_currentSessionId = id; }
    RudpPeer* GetPeer() const { return m_peer; }
    // The form of the sign-in request being made (for the log: no values).
    const HttpRequest* GetSignInRequest() const { return m_signIn.get(); }
    // Reads a sign-in reply as if it had arrived (also the request's path).
    void OnSignInReply(int32_t status, const String& body, int32_t error);

    // --- DataProvider ---
    void OnListenerAdded(DataListener*) override {}

    // --- ServerLink ---
    DataProvider* GetDataProvider() override { return this; }
    OnlineAccount* GetCurrentAccount() override { return m_account.Get(); }
    bool SendQuery(NetMessageConfig* message, const char* query, int16_t* outRequestId, int flags) override;
    void RegisterListener(const char* typeName, NetMessageListener* listener, int priority) override;
    // A listener leaves every name it was registered under.
    void UnregisterListener(NetMessageListener* listener) override;
    int32_t GetState() const override { return m_state; }
    bool IsConnected() const override;
    String GetServerName() const override { return m_serverName; }
    void Login(OnlineAccount* account) override { Login(account, 0); }
    void Disconnect() override { Disconnect(false); }
    void LoadSession(int32_t sessionId) override;
    bool HasUndeliveredMessages() const override
    {
        return !m_unacknowledged.empty() || !m_outgoing.empty() || !m_held.empty();
    }
    void ClearKeptMessages() override;
    void ReleaseHeldMessages() override;
    void ClearHeldMessages() override { m_held.clear(); }
    bool HasHeldMessages() const override { return !m_held.empty(); }
    int32_t GetLastMessageNumber() const override { return m_lastAcknowledged; }
    void SetLastMessageNumber(int32_t number) override { m_lastAcknowledged = uint16_t(number); }

private:
    struct Queued {
        RefPtr<NetMessage> message;
        // The number Send reported for it.
        uint16_t number = 0;
        bool gameEvent = false;
        // Sent again after a reconnect.
        bool carried = true;
    };
    struct Listener {
        NetMessageListener* listener;
        int priority;
    };

    HttpRequestManager* Http() const;
    void StartSignIn(int32_t mode);
    static void OnSignInDone(HttpRequest* request, void* self);
    void FinishSignIn(int32_t result, uint8_t detail, bool created);
    void TakeAccountFields(const Config* document, bool store);
    bool ReadServerReply(const Config* document);
    void Connect();
    void NextServer();
    void ServiceConnecting();
    void ServiceConnected();
    void OnConnectionEstablished();
    void OnPacket(RudpPacket* packet);
    void OnAcknowledged(uint16_t number);
    void Flush();
    void DispatchByName(NetMessageConfig* message);
    void OnSessionLoaded(Config* mapping);
    void DestroyHost();
    bool Queue(NetMessage* message, int32_t* outNumber, bool gameEvent, bool carried);
    uint16_t NextNumber() const;

    NetClientHost* m_host;
    HttpRequestManager* m_http;
    NetClientSettings m_settings;
    NetMessageCodec* m_codec = nullptr;
    BaseEventFactory* m_events = nullptr;
    std::map<String, std::vector<Listener>> m_listeners;
    int32_t m_serverVersion = 0;
    int32_t m_state = kNetOffline;
    int32_t m_result = 0;
    int32_t m_mode = 0;
    RudpHost* m_rudp = nullptr;
    RudpPeer* m_peer = nullptr;
    ConnectionKeys m_keys;
    std::unique_ptr<DatagramCipher> m_cipher;
    std::vector<String> m_serverAddresses;
    int32_t m_serverIndex = 0;
    uint32_t m_timeoutLimit;
    uint32_t m_timeoutMinimum;
    uint32_t m_timeoutMaximum;
    uint32_t m_pingInterval;
    bool m_encryption = true;
    bool m_cryptoReady = false;
    std::unique_ptr<HttpRequest> m_signIn;
    LoginResponse m_response;
    int64_t m_pauseTime = 0;
    String m_serverName = "production";
    RefPtr<OnlineAccount> m_account;
    int32_t m_previousSessionId = -1;
    int32_t m_currentSessionId = -1;
    bool m_sessionLoadPending = false;
    bool m_gameEventsBlocked = false;
    int32_t m_lastEventIndex = -1;
    InfoMessageId m_sentInfo;
    InfoMessageId m_receivedInfo;
    uint16_t m_lastAcknowledged = 0xFFFF;
    std::vector<Queued> m_outgoing;
    std::vector<Queued> m_held;
    std::vector<Queued> m_unacknowledged;
    ReadBudget m_frameBudget{kFrameInflatedBytes, kFrameNodes};
};

// Lower-case hexadecimal MD5 digests for the sign-in: the password with its
// first letter in upper case, and with it in lower case.
void MakeSignInDigests(const String& password, String* upperDigest, String* lowerDigest);

}  // namespace Vesk
