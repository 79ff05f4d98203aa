#pragma once
// Test-only stand-ins for the online service on the loopback interface: an
// HTTPS server (mbedTLS, with a certificate made at test time) that answers
// the sign-in, a game server over the project's own transport host that
// admits only the tokens it issued, and a plain message envelope both ends
// speak in the tests.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/Rudp.h"
#include "tests/support/LoopbackNet.h"

namespace civtest {

// A self-signed certificate for 127.0.0.1 and "localhost" with its key.
struct TestCertificate {
    std::string certificatePem;
    std::string keyPem;
    static TestCertificate Make(const char* commonName);
};

class LoopbackHttpsServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        std::map<std::string, std::string> form;
        // Header names in lower case.
        std::map<std::string, std::string> headers;
    };
    struct Reply {
        int status = 200;
        std::string body;
        // Accept and say nothing (a server that hangs).
        bool silent = false;
        std::string contentType = {};
    };
    using Handler = std::function<Reply(const Request&)>;

    LoopbackHttpsServer(const TestCertificate& certificate, Handler handler);
    ~LoopbackHttpsServer();
    bool Ok() const { return m_listen >= 0; }
    std::string BaseUrl() const;
    std::vector<Request> GetRequests();

private:
    void Run();
    void Serve(int fd);

    TestCertificate m_certificate;
    Handler m_handler;
    int m_listen = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::vector<int> m_silent;
    std::thread m_thread;
};

// Routes the HTTPS server's requests by path prefix, so that each service of
// the account server (sign-in, analytics, statistics, languages, ...) is a
// handler of its own; the longest matching prefix wins, unknown paths answer
// 404. Handlers may be added while the server runs.
class LoopbackHttpsRoutes {
public:
    void Add(const std::string& pathPrefix, LoopbackHttpsServer::Handler handler);
    LoopbackHttpsServer::Reply operator()(const LoopbackHttpsServer::Request& request) const;
    // A handler for LoopbackHttpsServer that shares these routes.
    static LoopbackHttpsServer::Handler Of(std::shared_ptr<LoopbackHttpsRoutes> routes);

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, LoopbackHttpsServer::Handler>> m_routes;
};

// A routed HTTPS server on loopback and a request manager that trusts its
// certificate: a test adds its services' handlers to the routes, then starts.
struct LoopbackHttpsSite {
    TestCertificate certificate;
    std::shared_ptr<LoopbackHttpsRoutes> routes = std::make_shared<LoopbackHttpsRoutes>();
    std::unique_ptr<LoopbackHttpsServer> https;
    std::unique_ptr<Vesk::HttpRequestManager> http;
    // False when the server could not listen.
    bool Start();
};

// Decodes "a=b&c=d" with percent escapes.
std::map<std::string, std::string> ParseForm(const std::string& body);

// Packets of configuration messages: kind (1 byte), the last number the
// sender received (2), the first message's number (2), the count (1), then
// per message a 4-byte length and the body as JSON.
class TestEnvelope : public Vesk::NetMessageCodec {
public:
    int32_t Pack(const std::vector<Vesk::RefPtr<Vesk::NetMessage>>& queue, size_t first, uint16_t firstNumber,
                 int32_t version, std::vector<uint8_t>& out) override;
    bool Read(const uint8_t* data, size_t length, Vesk::BaseEventFactory* events,
              Vesk::NetPacketContent& out) override;
    // Game events travel as "TEST_GameEvent" messages with their type id.
    Vesk::RefPtr<Vesk::NetMessage> WrapGameEvent(Vesk::BaseEvent* event, int32_t sessionId, bool clone,
                                                 int32_t version) override;
    // What the other end received last, written into every packet.
    uint16_t acknowledged = 0xFFFF;
    // The version the last Pack was asked for.
    int32_t lastVersion = 0;
    // The first number of the last packet read.
    uint16_t lastFirst = 0;
    // Messages whose "messageID" is this are refused by Pack.
    std::string unpackable = "TEST_Unpackable";
};

class LoopbackGameServer;

// A service the loopback game server hosts beside the lobby (friends, chat,
// achievements, ...). Each lives in a file of its own and is added to the
// server with AddService; it sees every configuration message of a signed-in
// user before the lobby does.
class LoopbackService {
public:
    struct User {
        int32_t id = 0;
        std::string login;
    };
    virtual ~LoopbackService() = default;
    // True when the service took the message (the lobby then ignores it).
    virtual bool Handle(LoopbackGameServer& server, const User& from, const std::string& messageId,
                        const std::string& query, const Vesk::Config* data) = 0;
    // Once every Service() step, before what the step sends goes out (a
    // service follows connections coming and going here).
    virtual void Tick(LoopbackGameServer& server) {}
};

// The game server: admits tokens it issued, answers "echo" queries with a
// "TEST_Echo" message, and confirms what it received.
class LoopbackGameServer {
public:
    LoopbackGameServer();
    ~LoopbackGameServer();
    bool Ok() const { return m_host != nullptr; }
    uint16_t Port() const;
    // Makes a token and its keys; the server admits the token from now on.
    Vesk::ConnectionKeys IssueToken();
    // A token of a lobby user: the connection that signs in with it acts as
    // that user in the lobby.
    Vesk::ConnectionKeys IssueToken(int32_t userId, const std::string& login);
    void SetEncryption(bool on);
    void Service();
    // Drops every connection at once (the client sees a lost connection).
    void DropAll();
    // Stops answering: nothing is serviced until Resume.
    void Pause(bool paused) { m_paused = paused; }

    size_t GetConnections() const { return m_connections; }
    const std::vector<std::string>& GetReceivedQueries() const { return m_queries; }
    ServerSealing& Sealing() { return m_sealing; }
    // Sends a message to every connected client; with staleBy the packet
    // confirms an older number than the server has received.
    void Broadcast(const std::string& messageId, const std::string& dataJson, uint16_t staleBy = 0);
    // Stops confirming messages (the transport still acknowledges).
    void SetConfirming(bool on) { m_confirming = on; }
    // With the real envelope: confirmations go as headers that announce no
    // message (which confirm nothing).
    void SetBareConfirmations(bool on) { m_bareConfirmations = on; }
    // How long a connection may stay unanswered before it is dropped, for
    // connections made from now on (0: the transport's own limits).
    void SetPeerTimeouts(uint32_t minimumMs, uint32_t maximumMs)
    {
        m_peerTimeoutMinimum = minimumMs;
        m_peerTimeoutMaximum = maximumMs;
    }
    // Speaks the client's real envelope from now on: "VESK_LoadSessionMsg"
    // joins the sender to the session and answers "session_loaded"; game
    // events of a session are numbered and sent to all its members, the
    // sender included. Each connection is confirmed on its own.
    void UseEnvelope(Vesk::NetMessageCodec* envelope, Vesk::BaseEventFactory* events);
    // The info message key "session_loaded" reports (none by default).
    void SetLoadedInfo(int32_t eventId, int32_t order) { m_loadedInfo = {eventId, order}; }
    // The "data" of every configuration message received, in order.
    const std::vector<Vesk::RefPtr<Vesk::Config>>& GetReceivedData() const { return m_receivedData; }
    // Every configuration message received, with either envelope: its
    // "messageID" and its "data".
    struct Received {
        std::string messageId;
        Vesk::RefPtr<Vesk::Config> data;
    };
    const std::vector<Received>& GetReceivedMessages() const { return m_receivedMessages; }
    // Events of a session in the order the server numbered them.
    size_t GetSessionEventCount(int32_t sessionId) const;

    // --- the lobby (with UseEnvelope) ---
    // Lobby requests ("DUV_Lobby...Request", "move_to_slot",
    // "update_session_settings") are checked against the sender's ownership
    // and membership; accepted ones change the lobby and every connected
    // user hears of it. A started session's turn passes on with each
    // "VESK_EndTurnMessage" its turn player sends.
    struct LobbySession {
        int32_t id = 0;
        int32_t owner = 0;
        int32_t maxPlayers = 4;
        std::string name;
        bool live = false;
        int32_t state = 0;  // 0 open, 1 running
        std::vector<int32_t> users;  // in joining order
        std::map<int32_t, int32_t> slotOf;  // user -> seat, -1 waiting
        Vesk::RefPtr<Vesk::Config> settings;
        size_t turn = 0;  // index into the seated users once running
        int32_t minRank = 0, maxRank = 0;
        bool autostart = false;
        std::vector<int32_t> onTurn;  // the users whose turn it is
        bool finished = false;        // listed among its users' finished games
    };
    const LobbySession* FindLobbySession(int32_t id) const;
    size_t GetRefusedLobbyRequests() const { return m_refusedLobby; }
    // Lobby chat: a "chat_lobby_msg" line goes to every connected lobby
    // user as a "server_lobby_info" "lobby_chat" entry, under the login
    // the sender signed in with; a line claiming another user is refused.
    // A lobby session that loads is described as the game object starts
    // it (seed, users with their seats, settings).
    size_t GetRelayedChatLines() const { return m_relayedChat; }
    // What a running game tells the lobby, as the server would: the users
    // now on turn (each with 120 s for the turn and 600 s in reserve), a
    // setting of the session, and the end of the game (the session moves to
    // its users' finished lists, which they are sent again). Sent with the
    // next Service() step.
    void SetLobbyTurn(int32_t sessionId, const std::vector<int32_t>& users);
    void SetLobbySetting(int32_t sessionId, const std::string& key, const std::string& value);
    void FinishLobbySession(int32_t sessionId);

    // --- services beside the lobby ---
    void AddService(std::shared_ptr<LoopbackService> service);
    // Queues a configuration message (messageID, query, data) for every
    // connection signed in as the user; sent at the end of the current
    // Service() step, or at the next one when queued from outside it.
    void SendToUser(int32_t userId, const std::string& messageId, const std::string& query,
                    Vesk::RefPtr<Vesk::Config> data);
    // The signed-in users connected now.
    std::vector<LoopbackService::User> ConnectedUsers() const;

private:
    Vesk::RudpHost* m_host = nullptr;
    ServerSealing m_sealing;
    TestEnvelope m_envelope;
    bool m_encryption = true;
    bool m_paused = false;
    bool m_bareConfirmations = false;
    uint32_t m_peerTimeoutMinimum = 0;
    uint32_t m_peerTimeoutMaximum = 0;
    bool m_confirming = true;
    size_t m_connections = 0;
    uint16_t m_received = 0xFFFF;
    std::vector<std::string> m_queries;
    uint32_t m_seed = 1;

    void ServiceEnvelope(Vesk::RudpPeer* peer, Vesk::RudpPacket* packet);
    void SendTo(Vesk::RudpPeer* peer, const std::vector<Vesk::RefPtr<Vesk::NetMessage>>& messages);
    Vesk::NetMessageCodec* m_real = nullptr;
    Vesk::BaseEventFactory* m_events = nullptr;
    std::map<Vesk::RudpPeer*, uint16_t> m_receivedBy;
    std::pair<int32_t, int32_t> m_loadedInfo{-1, -1};
    std::vector<Vesk::RefPtr<Vesk::Config>> m_receivedData;
    std::vector<Received> m_receivedMessages;
    std::map<int32_t, std::vector<Vesk::RudpPeer*>> m_members;
    std::map<int32_t, std::vector<Vesk::RefPtr<Vesk::NetMessage>>> m_sessionEvents;

    struct LobbyUser {
        int32_t id = 0;
        std::string login;
    };
    using Outgoing = std::map<Vesk::RudpPeer*, std::vector<Vesk::RefPtr<Vesk::NetMessage>>>;
    const LobbyUser* UserOf(Vesk::RudpPeer* peer) const;
    // False when the request was refused.
    bool HandleLobby(Vesk::RudpPeer* peer, const std::string& name, const Vesk::Config* data, Outgoing& out);
    bool RelayLobbyChat(Vesk::RudpPeer* peer, const Vesk::Config* data, Outgoing& out);
    // What a lobby session's load answers besides its id.
    void DescribeForLoad(const LobbySession& session, Vesk::Config* reply);
    void ToEveryone(Outgoing& out, const char* messageId, Vesk::RefPtr<Vesk::Config> data);
    Vesk::RefPtr<Vesk::Config> Describe(const LobbySession& session) const;
    // The lists as the user sees them, and the lobby's counters.
    void SendLists(Vesk::RudpPeer* peer, int32_t userId, Outgoing& out);
    // The turn passes from the users on turn to the given ones.
    void PassTurn(LobbySession& session, const std::vector<int32_t>& users, Outgoing& out);
    std::vector<int32_t> SeatedUsers(const LobbySession& session) const;
    std::vector<LobbyUser> m_tokenUsers;
    std::vector<std::shared_ptr<LoopbackService>> m_services;
    Outgoing m_serviceOut;
    void FlushServiceOut();
    std::map<int32_t, LobbySession> m_lobby;
    int32_t m_nextSessionId = 100;
    int64_t m_lobbyClock = 1000;
    size_t m_refusedLobby = 0;
    size_t m_relayedChat = 0;
};

// The account service's answer to sign-ins for a game server on the loopback
// port: the login the form names signs in as user i + 1 with keys[i] (the
// first login when the form names none of them).
LoopbackHttpsServer::Handler SignInHandler(std::vector<std::string> logins, std::vector<Vesk::ConnectionKeys> keys,
                                           uint16_t port);

// A sign-in reply: the token, then the document.
std::string MakeSignInReply(const Vesk::ConnectionKeys& keys, const std::string& document);
// The document of an accepted sign-in for a game server on the loopback port.
std::string MakeSignInDocument(const Vesk::ConnectionKeys& keys, uint16_t port, bool encryption,
                               const std::string& extra = "", int32_t userId = 42, const std::string& login = "bob");

}  // namespace civtest
