/*
 * Signs an account in over HTTPS, then keeps a reliable UDP connection to a game server and
 * exchanges numbered messages over it. Login posts the form, OnSignInReply takes the token, keys
 * and server addresses from the reply, and Connect tries the addresses in turn. Update has to run
 * regularly, since it services the connection and dispatches what arrives; m_state selects what it
 * does. A message moves from m_outgoing to m_unacknowledged once the transport takes its packet,
 * and leaves when the server confirms it. Numbers follow from the lengths of those queues, so
 * their order must be kept.
 */
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Encodings.h"
#include "engine/core/File.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/ServiceAddresses.h"
#include "engine/session/Event.h"
#include "platform/s3eConfig.h"
#include "platform/s3eTimer.h"

namespace Vesk {

const char kCreateAccountEventTypeName[] = "CreateAccountEvent";
const char kSignInPath[] = "/egettoken.php";

namespace {

// The raw connection token fills this many bytes at the start of a successful reply, and the
// document follows it directly. The same constant sizes the copy into m_keys.connectToken, so the
// two must agree.
constexpr size_t kTokenBytes = 256;
// A sign-in reply is the token and a document of a few kilobytes: what it
// may be, and what its documents may hold.
constexpr uint32_t kSignInReplyBytes = 64u << 10;
constexpr size_t kSignInDocumentNodes = 4096;

// The reply's document, bounded in the nodes it makes.
RefPtr<Config> ParseReplyDocument(const char* text, size_t length)
{
    return ParseBoundedYaml(String(text, 0, int(length)), kSignInDocumentNodes);
}

// Signed distance from b to a on the 16-bit number circle, so order survives the wrap:
// Difference(2, 65535) is 3 and Difference(65535, 2) is -3. It holds while the two numbers are
// less than 32768 apart.
int16_t Difference(uint16_t a, uint16_t b) { return int16_t(uint16_t(a - b)); }

String Timestamp()
{
    // A signed 64-bit value needs at most 20 characters and the closing zero, so 32 bytes cannot
    // cut it short.
    char text[32];
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(s3eTimerGetUTC()));
    return String(text);
}

// The document after the token, up to its first zero byte.
RefPtr<Config> ReadDocument(const String& body, size_t offset)
{
    // A body that ends with the token has no document; without this test the subtraction below
    // would wrap for a shorter one.
    if (size_t(body.Length()) <= offset) return nullptr;
    const char* start = body.CStr() + offset;
    const size_t length = strnlen(start, size_t(body.Length()) - offset);
    if (length == 0) return nullptr;
    RefPtr<Config> document = ParseReplyDocument(start, length);
    // Text that parses to a scalar or a sequence counts as no document, so callers may look up
    // keys without a further test.
    return document && document->IsMapping() ? document : nullptr;
}

}  // namespace

// Starts from the defaults in NetClientSettings and replaces what the configuration gives.
NetClientSettings ReadNetClientSettings()
{
    NetClientSettings settings;
    settings.accountServiceUrl = GetServiceAddress(kAccountServiceSetting);
    int32_t value = 0;
    // Zero and negative values keep the default; HttpRequest would take a timeout of 0 as no
    // limit, and a negative one would turn into a huge unsigned number.
    if (s3eConfigGetInt("Net", "SignInTimeoutMs", &value) == S3E_RESULT_SUCCESS && value > 0)
        settings.signInTimeoutMs = uint32_t(value);
    return settings;
}

// Digests the password twice, once with its first letter in upper case and once in lower case:
// "secret" gives the MD5 of "Secret" and of "secret". A first character that is not an ASCII
// letter gives two equal digests. Either output pointer may be null.
void MakeSignInDigests(const String& password, String* upperDigest, String* lowerDigest)
{
    // Only an ASCII first letter changes case.
    std::string upper(password.CStr(), size_t(password.Length()));
    // Copied before the first letter changes, so both forms start from the password as given.
    std::string lower = upper;
    if (!upper.empty() && upper[0] >= 'a' && upper[0] <= 'z') upper[0] = char(upper[0] - 'a' + 'A');
    if (!lower.empty() && lower[0] >= 'A' && lower[0] <= 'Z') lower[0] = char(lower[0] - 'A' + 'a');
    if (upperDigest) *upperDigest = ToMD5Hex(String(upper.c_str(), 0, int(upper.size())));
    if (lowerDigest) *lowerDigest = ToMD5Hex(String(lower.c_str(), 0, int(lower.size())));
}

// The timeouts and the ping interval start from the settings, but are kept in members of their own
// because ReadServerReply may replace them with the server's values.
NetClient::NetClient(NetClientHost* host, HttpRequestManager* http, const NetClientSettings& settings)
    : m_host(host),
      m_http(http),
      m_settings(settings),
      m_timeoutLimit(settings.timeoutLimit),
      m_timeoutMinimum(settings.timeoutMinimum),
      m_timeoutMaximum(settings.timeoutMaximum),
      m_pingInterval(settings.pingInterval)
{
    // The transport is started only when the encryption is ready, and the destructor uses the same
    // flag to undo it, which keeps the two calls paired.
    m_cryptoReady = InitializeConnectionCrypto();
    if (m_cryptoReady) rudp_initialize();
}

NetClient::~NetClient()
{
    // Listeners that outlive the client must not call back into it.
    for (auto& [name, list] : m_listeners)
        for (const Listener& entry : list) entry.listener->OnUnregistered(this);
    // The pending request carries this client as its callback's user data, so it must leave the
    // manager before the client is gone.
    if (m_state == kNetLoggingIn || m_state == kNetCreatingAccount) CancelSignIn();
    if (m_peer) rudp_peer_disconnect_now(m_peer, nullptr);
    m_peer = nullptr;
    // The host is destroyed before rudp_deinitialize, while the transport library is still up.
    DestroyHost();
    if (m_cryptoReady) rudp_deinitialize();
}

void NetClient::DestroyHost()
{
    rudp_host_destroy(m_rudp);
    m_rudp = nullptr;
    // The peer was made from this host, so its pointer is dropped along with it.
    m_peer = nullptr;
}

// Both this client's state and the transport's own must say so. While connecting this is false,
// although SendConfig already accepts messages then.
bool NetClient::IsConnected() const { return m_state == kNetConnected && m_peer && m_peer->state == kRudpConnected; }

// --- sign-in -------------------------------------------------------------------------

void NetClient::Login(OnlineAccount* account, int32_t mode)
{
    // Told before Disconnect, which clears m_account, so the host still gets the account being
    // replaced.
    if (m_account && account && account != m_account.Get() && m_host) m_host->OnAccountReplaced(m_account.Get());
    // Disconnect forgets the account, hence the new one is stored after it. A null account
    // therefore signs the earlier one in again when the client is offline, but fails when it was
    // not.
    if (m_state != kNetOffline) Disconnect(false);
    if (account) m_account = account;
    if (!m_account) {
        // Nobody to sign in: report it rather than wait for nothing.
        m_response = LoginResponse();
        FinishSignIn(kResultFailed, kDetailFailed, false);
        return;
    }
    if (m_state == kNetOffline) StartSignIn(mode);
}

// Mode 0 signs in, 1 creates an account from its fields and 2 creates a guest. Modes 1 and 2 share
// kNetCreatingAccount, by which OnSignInReply later tells that an outcome should be reported as a
// creation.
void NetClient::StartSignIn(int32_t mode)
{
    m_mode = mode;
    m_state = mode == 0 ? kNetLoggingIn : kNetCreatingAccount;
    OnlineAccount& account = *m_account;
    auto request = std::make_unique<HttpRequest>();
    request->url = m_settings.accountServiceUrl + kSignInPath;
    request->method = HttpRequest::kPost;
    request->timeoutMs = m_settings.signInTimeoutMs;
    request->maxReplyBytes = kSignInReplyBytes;
    if (mode == 1) request->AddFormField("action", "create");
    if (mode == 2) request->AddFormField("action", "create_guest");
    // A guest has no login or password yet, so those fields are left out.
    if (mode != 2) {
        request->AddFormField("login", account.login);
        request->AddFormField("password2", account.password2);
        request->AddFormField("password", account.password);
    }
    if (mode == 1) {
        request->AddFormField("email", account.email);
        request->AddFormField("color", GetColorName(account.color));
        request->AddFormField("sex", GetGenderName(account.gender));
        request->AddFormField("avatar", account.avatar);
    }
    request->AddFormField("token_client", account.tokenClient);
    request->AddFormField("token_onetime", account.tokenOnetime);
    request->AddFormField("gameid", String(m_host ? m_host->SignInGameId() : 0));
    request->AddFormField("clientversion", String(m_host ? m_host->SignInClientVersion() : 0));
    String device;
    RefPtr<Config> info = m_host ? m_host->SignInDeviceInfo() : RefPtr<Config>(new ConfigMapping);
    // If the host returns no device information, the field is still sent, with empty text.
    if (info) info->ToJson(device, false);
    request->AddFormField("customdata", device);
    if (account.termsAgreement == 0) request->AddFormField("ppagreed", "1");
    // The account's own server comes first, then the one used last, then "production". The choice
    // is remembered for the next sign-in and written into the account when this one succeeds.
    String server = !account.server.IsEmpty() ? account.server : !m_serverName.IsEmpty() ? m_serverName : String("production");
    m_serverName = server;
    request->AddFormField("server", server);
    request->callback = &NetClient::OnSignInDone;
    request->userData = this;
    m_signIn = std::move(request);
    HttpRequestManager* http = Http();
    // The form carries the password digests and tokens: never in the clear.
    const bool secure = File::IsHttpsUrl(m_settings.accountServiceUrl);
    // Tested before Add, so a refused request is never handed to the manager. An empty address is
    // not https either and also ends here, but with a result of its own.
    if (!http || !secure) {
        if (m_settings.accountServiceUrl.IsEmpty())
            std::fprintf(stderr, "Sign-in: no account service is set\n");
        else if (!secure)
            std::fprintf(stderr, "Sign-in: refused, the account service is not an https address\n");
        // Freed before FinishSignIn calls the host and the listeners, so a sign-in that one of
        // them starts is not destroyed here.
        m_signIn.reset();
        m_response = LoginResponse();
        FinishSignIn(m_settings.accountServiceUrl.IsEmpty() ? kResultNotConfigured : kResultFailed, kDetailFailed,
                     false);
        return;
    }
    // The manager gets a plain pointer while m_signIn keeps ownership, so the request has to be
    // removed there before it is freed.
    http->Add(m_signIn.get());
}

// A manager given at construction wins over the application's. The result can be null, so callers
// test it.
HttpRequestManager* NetClient::Http() const { return m_http ? m_http : HttpRequestManager::Get(); }

void NetClient::CancelSignIn()
{
    // Taken out of the manager first, which still holds a plain pointer to the request. Cancelling
    // tells neither the host nor the listeners.
    if (HttpRequestManager* http = Http(); m_signIn && http) http->Remove(m_signIn.get());
    m_signIn.reset();
    m_state = kNetOffline;
    m_result = 0;
}

void NetClient::OnSignInDone(HttpRequest* request, void* self)
{
    auto* client = static_cast<NetClient*>(self);
    // The values are copied out because the reset below frees the request that holds them.
    const int32_t status = request->status;
    const int32_t error = request->error;
    const String body = request->reply;
    if (error != 0)
        std::fprintf(stderr, "Sign-in request failed: %s\n",
                     request->errorText.IsEmpty() ? "no reply" : request->errorText.CStr());
    if (HttpRequestManager* http = client->Http()) http->Remove(request);
    if (client->m_signIn.get() == request) client->m_signIn.reset();
    // Called last, with m_signIn already empty, so the host may start another sign-in from within
    // the call.
    client->OnSignInReply(status, body, error);
}

void NetClient::OnSignInReply(int32_t status, const String& body, int32_t error)
{
    // An answer that arrives when no sign-in is waiting is dropped.
    if (m_state != kNetLoggingIn && m_state != kNetCreatingAccount) return;
    // Read now, because both FinishSignIn and Connect change the state.
    const bool creating = m_state == kNetCreatingAccount;
    // Emptied first so that nothing from an earlier sign-in shows in this outcome.
    m_response = LoginResponse();
    if (error != 0) return FinishSignIn(kResultFailed, kDetailFailed, false);
    // For statuses that may carry a message to the player; their document too is looked for after
    // the first 256 bytes, and its absence is no error.
    auto customMessage = [&]() {
        if (RefPtr<Config> document = ReadDocument(body, kTokenBytes))
            if (document->Has("custom_message")) m_response.customMessage = document->GetString("custom_message", "");
    };
    switch (status) {
    case 200: {
        // The token alone needs 256 bytes; a shorter body is no reply.
        RefPtr<Config> document = size_t(body.Length()) >= kTokenBytes ? ReadDocument(body, kTokenBytes) : nullptr;
        // Without a usable address and two whole keys there is nothing to connect to, so the
        // sign-in fails even though the status was 200.
        if (!document || !ReadServerReply(document.Get())) return FinishSignIn(kResultFailed, kDetailFailed, false);
        // The length test above makes this copy fit. ReadServerReply has already filled both keys,
        // so the cipher below is built from a complete m_keys.
        std::memcpy(m_keys.connectToken, body.CStr(), kTokenBytes);
        m_cipher = std::make_unique<DatagramCipher>(m_keys, false);
        TakeAccountFields(document.Get(), true);
        m_response.detail = 0;
        if (document->Has("custom_message")) m_response.customMessage = document->GetString("custom_message", "");
        // A creation that succeeds is reported twice: as created here, and as logged in once the
        // connection is up or has failed.
        if (creating) {
            if (m_host) m_host->OnAccountCreated(m_response, kResultSuccess);
            Notify(RefPtr<DataEvent>(new CreateAccountEvent(&m_response)));
        }
        // Success does not pass through FinishSignIn: Connect sets the next state, and the login
        // is reported from the connection code.
        Connect();
        return;
    }
    case 300: customMessage(); return FinishSignIn(kResultOutdated, 3, false);
    // The second number becomes the response's detail, which tells apart refusals that share one
    // result. Some refusals met while creating an account, such as this one, are reported as a
    // creation; the others are reported as a login.
    case 400: return FinishSignIn(kResultRefused, 1, creating);
    case 401: return FinishSignIn(kResultRefused, 2, false);
    case 403: return FinishSignIn(kResultRefused, 5, false);
    case 404: return FinishSignIn(kResultRefused, 6, false);
    case 405: return FinishSignIn(kResultRefused, 9, creating);
    case 406: return FinishSignIn(kResultRefused, 10, creating);
    // This reply has no token in front, so its document is read from the first byte. The fields
    // reach the response but not the stored account, and no connection is made.
    case 402: {
        const char* start = body.CStr();
        RefPtr<Config> document = body.Length() > 0 ? ParseReplyDocument(start, strnlen(start, size_t(body.Length()))) : nullptr;
        if (document && document->IsMapping()) TakeAccountFields(document.Get(), false);
        return FinishSignIn(kResultAccountOnly, 4, false);
    }
    case 407: customMessage(); return FinishSignIn(kResultStatus407, 8, false);
    case 408: customMessage(); return FinishSignIn(kResultStatus408, 7, false);
    // A status not listed counts as a failed transfer.
    default: return FinishSignIn(kResultFailed, kDetailFailed, false);
    }
}

// Ends an attempt that leads to no connection. The state is offline before the host and the
// listeners are called, so they may call Login from there.
void NetClient::FinishSignIn(int32_t result, uint8_t detail, bool asCreation)
{
    m_response.detail = detail;
    m_result = result;
    m_state = kNetOffline;
    if (asCreation) {
        if (m_host) m_host->OnAccountCreated(m_response, result);
        Notify(RefPtr<DataEvent>(new CreateAccountEvent(&m_response)));
        return;
    }
    // The host may name a session here, but without a connection it is not used.
    int32_t session = -1;
    if (m_host) m_host->OnLoggedIn(m_response, result, &session);
    Notify(RefPtr<DataEvent>(new LoginEvent(&m_response)));
}

// Reads what a connection needs. It returns false when no address is usable or a key has the wrong
// length; by then the timeouts, the encryption flag and the server version may already be changed.
bool NetClient::ReadServerReply(const Config* document)
{
    std::vector<String> addresses;
    if (const Config* list = document->Get("server_addresses"); list && list->IsSequence()) {
        for (const RefPtr<Config>& entry : list->GetItems()) {
            // An entry lacking one of the three keys is passed over, and the remaining ones still
            // count.
            if (!entry || !entry->IsMapping() || !entry->Has("host") || !entry->Has("port") || !entry->Has("type"))
                continue;
            const String host = entry->GetString("host", "");
            const String port = entry->GetString("port", "");
            const bool v6 = entry->GetString("type", "") == String("ipv6");
            // The brackets keep the colons inside an IPv6 host apart from the one before the port.
            addresses.push_back((v6 ? "[" + host + "]:" : host + ":") + port);
        }
    }
    if (addresses.empty()) return false;
    // A key that is absent keeps the present value, which comes from the settings or from an
    // earlier reply.
    if (document->Has("timeoutLimit")) m_timeoutLimit = uint32_t(document->GetInt("timeoutLimit", 32));
    if (document->Has("timeoutMinimum")) m_timeoutMinimum = uint32_t(document->GetInt("timeoutMinimum", 7000));
    if (document->Has("timeoutMaximum")) m_timeoutMaximum = uint32_t(document->GetInt("timeoutMaximum", 15000));
    if (document->Has("ping")) m_pingInterval = uint32_t(document->GetInt("ping", 1000));
    if (document->Has("encryption")) m_encryption = document->GetBool("encryption", true);
    m_response.serverVersion = document->GetInt("server_version", 0);
    const String up = FromBase64(document->GetString("client_to_server_key", ""));
    const String down = FromBase64(document->GetString("server_to_client_key", ""));
    // Both lengths are checked before either copy, so a malformed key leaves the earlier pair
    // whole and no copy reads past the decoded text.
    if (up.Length() != 32 || down.Length() != 32) return false;
    std::memcpy(m_keys.clientToServerKey, up.CStr(), 32);
    std::memcpy(m_keys.serverToClientKey, down.CStr(), 32);
    m_serverAddresses = addresses;
    // Connect starts from this index, so a new list must begin at its front.
    m_serverIndex = 0;
    return true;
}

// Fills the response from the document. With store set it also updates the account and takes the
// server's view of the message numbers; without it those stay as they are.
void NetClient::TakeAccountFields(const Config* document, bool store)
{
    LoginResponse& r = m_response;
    if (store) {
        m_serverVersion = document->GetInt("server_version", 0);
        // The server names the last message it received. Taking it here, before the connection is
        // made, removes messages that did arrive, so OnConnectionEstablished does not send them
        // again.
        if (document->Has("last_ack_msg")) OnAcknowledged(uint16_t(document->GetInt("last_ack_msg", 0)));
    }
    r.userId = document->GetInt("userid", -1);
    r.login = document->GetString("login", "");
    r.tokenClient = document->GetString("token_client", "");
    r.tokenOnetime = document->GetString("token_onetime", "");
    r.avatar = document->GetString("avatar", "");
    r.email = document->GetString("email", "");
    r.gender = document->GetString("sex", "");
    r.color = ParseColor(document->GetString("color", ""));
    r.rank = document->GetInt("rank", 0);
    r.rankScore = document->GetInt("rank_score", 0);
    r.scoreToNextRank = document->GetInt("score_to_next_rank", 0);
    r.topPercents = document->GetFloat("top_percents", 0.0f);
    // The value is a document held as text, so it is parsed separately under the same node limit.
    if (document->Has("custom_data"))
        r.customData = ParseBoundedYaml(document->GetString("custom_data", ""), kSignInDocumentNodes);
    r.externalAccounts = document->GetRef("ext_accounts");
    // A missing key has become -1, 0 or empty text in the response, and with store set that value
    // overwrites the account's.
    OnlineAccount* account = m_account.Get();
    if (store && account) {
        account->userId = r.userId;
        account->SetLogin(r.login);
        account->tokenClient = r.tokenClient;
        account->tokenOnetime = r.tokenOnetime;
        account->SetAvatar(r.avatar);
        account->email = r.email;
        account->SetGender(r.gender.CStr());
        account->color = r.color;
        account->SetRank(r.rank);
        account->rankScore = r.rankScore;
        account->scoreToNextRank = r.scoreToNextRank;
        account->topPercents = r.topPercents;
        // With both tokens the digests are no longer needed.
        if (!r.tokenClient.IsEmpty() && !r.tokenOnetime.IsEmpty()) {
            account->password = String();
            account->password2 = String();
        }
        account->gameId = m_host ? m_host->SignInGameId() : 0;
        account->onlineStatus = kOnlineInGame;
        account->server = m_serverName;
        // Without this key the account keeps the products it had.
        if (document->Has("products")) {
            account->products.clear();
            const String products = document->GetString("products", "");
            const char* s = products.CStr();
            // Splits at "+" and skips empty parts: "a++b" gives "a" and "b". At the second "+" n
            // is 0, so nothing is added and s moves on by one; after the last part s rests on the
            // closing zero.
            while (*s) {
                const char* end = std::strchr(s, '+');
                const int n = end ? int(end - s) : int(std::strlen(s));
                if (n > 0) account->products.push_back(String(s, 0, n));
                s += n + (end ? 1 : 0);
            }
        }
        if (const Config* external = r.externalAccounts.Get(); external && external->IsMapping())
            for (const auto& [service, entry] : external->GetMap())
                if (entry && entry->IsMapping())
                    account->SetExternalAccount(service.CStr(), entry->GetString("account", ""),
                                                entry->GetString("display", ""));
    }
    // Runs for both values of store, also when the account itself was not changed.
    if (m_host) m_host->SaveProfiles();
}

// --- connection ----------------------------------------------------------------------

void NetClient::Connect()
{
    // Goes on from m_serverIndex, so a failed address is not tried again before the next sign-in.
    // The return inside the loop means that an attempt has begun; its outcome arrives in
    // ServiceConnecting.
    while (size_t(m_serverIndex) < m_serverAddresses.size()) {
        RudpAddress address;
        if (!rudp_address_parse(m_serverAddresses[size_t(m_serverIndex)].CStr(), &address)) {
            ++m_serverIndex;
            continue;
        }
        // The host is created for the address's own type, so one left from an earlier attempt
        // cannot be reused and goes first.
        DestroyHost();
        m_rudp = rudp_host_create(nullptr, address.type, 1, 2, 0, 0);
        if (m_rudp) {
            rudp_host_flush(m_rudp);
            m_peer = rudp_host_connect(m_rudp, address, 2, m_keys.connectToken);
        }
        // A host or connection that cannot be made: the next address.
        if (!m_rudp || !m_peer) {
            ++m_serverIndex;
            continue;
        }
        // Without encryption the hooks stay as constructed and are still installed.
        RudpCryptoHooks hooks;
        if (m_encryption && m_cipher) {
            // One cipher serves the attempts of a whole sign-in, so what it noted about received
            // datagrams is cleared for the new connection.
            m_cipher->ResetReceiveWindow();
            hooks = MakeClientCryptoHooks(m_cipher.get());
        }
        rudp_host_set_crypto(m_rudp, &hooks);
        rudp_peer_ping_interval(m_peer, m_pingInterval);
        rudp_peer_timeout(m_peer, m_timeoutLimit, m_timeoutMinimum, m_timeoutMaximum);
        // A new connection lifts the block that SendGameEvent sets after a refusal.
        m_gameEventsBlocked = false;
        m_result = 0;
        m_state = kNetConnecting;
        return;
    }
    // Every address failed.
    std::fprintf(stderr, "No game server could be reached\n");
    m_response.detail = kDetailFailed;
    // Set before the host is called, so that it finds the client offline.
    m_result = kResultNoServer;
    m_state = kNetOffline;
    int32_t session = -1;
    if (m_host) {
        // The host hears of the failed login first and then of the disconnection; the listeners
        // get the login event after both.
        m_host->OnLoggedIn(m_response, kResultNoServer, &session);
        m_host->OnDisconnected();
    }
    Notify(RefPtr<DataEvent>(new LoginEvent(&m_response)));
    // When the last attempt failed in ServiceConnecting, m_peer still points to its peer.
    if (m_peer) rudp_peer_disconnect_now(m_peer, nullptr);
    m_peer = nullptr;
}

// Called when an attempt fails while connecting. It may destroy and replace both the host and the
// peer, so its callers return at once.
void NetClient::NextServer()
{
    if (m_peer) m_peer->data = nullptr;
    ++m_serverIndex;
    Connect();
}

// Ends the connection but keeps the session id and the message queues, which a later connection
// uses to resume.
void NetClient::CloseConnection(bool now)
{
    if (m_peer) {
        const uint8_t reason[kRudpDataBlock] = {};
        if (now)
            rudp_peer_disconnect(m_peer, reason);
        else
            rudp_peer_disconnect_later(m_peer, reason);
        // Pushes out what is queued, since m_peer is given up on the next line. The host itself is
        // kept, so Update can go on servicing it until the next Connect or the destructor.
        if (m_rudp) rudp_host_flush(m_rudp);
        m_peer = nullptr;
    }
    m_previousSessionId = m_currentSessionId;
    m_sessionLoadPending = false;
    // The event carries the account, so Disconnect clears m_account after this call.
    Notify(RefPtr<DataEvent>(new LogoutEvent(m_account.Get())));
    m_result = 0;
    m_state = kNetOffline;
}

// Ends whatever is under way and forgets the account. A connection that drops by itself goes
// straight to CloseConnection and keeps the account.
void NetClient::Disconnect(bool now)
{
    // Must come first: Flush works only while the state is connected, and this is the last chance
    // for queued messages to leave before the goodbye.
    Flush();
    // Called in each state, even when the client is already offline.
    if (m_host) m_host->OnDisconnected();
    if (m_state == kNetLoggingIn || m_state == kNetCreatingAccount)
        CancelSignIn();
    else if (m_state == kNetConnecting || m_state == kNetConnected)
        CloseConnection(now);
    m_account = nullptr;
    m_gameEventsBlocked = false;
}

void NetClient::Update()
{
    // There is nothing to service before the first connection attempt.
    if (!m_rudp) return;
    if (m_state == kNetConnecting) return ServiceConnecting();
    if (m_state == kNetConnected) return ServiceConnected();
    // Offline: a closing connection still gets its goodbye out.
    RudpEvent event;
    // At most 64 events are taken in one frame, and their packets are freed unread.
    for (int i = 0; i < 64 && rudp_host_service(m_rudp, &event, 0) > 0; ++i)
        if (event.packet) rudp_packet_destroy(event.packet);
}

// Waits for the outcome of the attempt that Connect began, without blocking: it returns as soon as
// the transport has no more events.
void NetClient::ServiceConnecting()
{
    RudpEvent event;
    for (;;) {
        const int result = rudp_host_service(m_rudp, &event, 0);
        // An error in the transport counts as a failure of this address, just like a
        // disconnection.
        if (result < 0) return NextServer();
        if (result == 0) return;
        switch (event.type) {
        case kRudpEventConnect:
            OnConnectionEstablished();
            // What came with the connection is read as on any later frame.
            if (m_state == kNetConnected) ServiceConnected();
            return;
        // Data arriving before the connection is confirmed is not used, but its packet still has
        // to be freed.
        case kRudpEventReceive: rudp_packet_destroy(event.packet); break;
        case kRudpEventDisconnect:
        case kRudpEventDisconnectTimeout: return NextServer();
        default:
            if (event.packet) rudp_packet_destroy(event.packet);
            break;
        }
    }
}

void NetClient::OnConnectionEstablished()
{
    if (m_host) m_host->OnConnected();
    int32_t session = -1;
    // The host picks the session to resume by writing its id; left at -1, the client starts
    // without one.
    if (m_host) m_host->OnLoggedIn(m_response, kResultSuccess, &session);
    if (session == -1) {
        m_previousSessionId = m_currentSessionId;
        m_currentSessionId = -1;
        m_lastEventIndex = -1;
    } else {
        // The state is still connecting here, which SendConfig accepts: the load request enters
        // m_outgoing ahead of the messages put back below.
        LoadSession(session);
    }
    m_result = 0;
    m_state = kNetConnected;
    Notify(RefPtr<DataEvent>(new LoginEvent(&m_response)));
    // What the server did not confirm goes again, in its order.
    std::vector<Queued> unacknowledged;
    // Emptying the queue makes the resent messages count from just after m_lastAcknowledged again.
    unacknowledged.swap(m_unacknowledged);
    for (Queued& queued : unacknowledged) {
        // A message bound to another session would be wrong in this one, so it is dropped; with 7
        // as the current session, one for 5 goes while those for 7 or -1 stay. After LoadSession
        // the current id is still the earlier one, until OnSessionLoaded replaces it.
        if (queued.message->sessionId != -1 && queued.message->sessionId != m_currentSessionId) queued.carried = false;
        if (!queued.carried) continue;
        // Game events wait in m_held until ReleaseHeldMessages is called; other messages go out
        // with the next flush.
        if (queued.gameEvent)
            m_held.push_back(queued);
        else
            m_outgoing.push_back(queued);
    }
}

void NetClient::ServiceConnected()
{
    // Sent before servicing, so messages queued since the last frame leave in this one.
    Flush();
    // What the packets waiting on the connection may inflate to this frame;
    // once less than a whole packet's share is left, the rest waits.
    m_frameBudget = ReadBudget{kFrameInflatedBytes, kFrameNodes};
    RudpEvent event;
    for (;;) {
        // A handler run from OnPacket can close or replace the connection, so the host is tested
        // again on each round.
        if (!m_rudp) return;
        if (m_frameBudget.bytes < kPacketInflatedBytes || m_frameBudget.nodes < kPacketNodes) return;
        const int result = rudp_host_service(m_rudp, &event, 0);
        if (result <= 0) return;
        switch (event.type) {
        case kRudpEventReceive:
            OnPacket(event.packet);
            rudp_packet_destroy(event.packet);
            break;
        case kRudpEventDisconnect:
        case kRudpEventDisconnectTimeout:
            if (event.peer) event.peer->data = nullptr;
            std::fprintf(stderr, "Connection to the game server lost\n");
            if (m_host) m_host->OnDisconnected();
            // The peer is already gone. Cleared here, it keeps CloseConnection from asking it to
            // disconnect, and only the bookkeeping and the logout event remain.
            m_peer = nullptr;
            CloseConnection(false);
            return;
        default:
            if (event.packet) rudp_packet_destroy(event.packet);
            break;
        }
    }
}

// --- messages ------------------------------------------------------------------------

uint16_t NetClient::NextNumber() const
{
    // Counts past everything still waiting: with 10 acknowledged, 2 unacknowledged and 3 outgoing,
    // the next number is 16. The cast wraps 65536 to 0.
    return uint16_t(m_lastAcknowledged + 1 + m_unacknowledged.size() + m_outgoing.size());
}

// The carried flag decides whether the message survives a lost connection: OnConnectionEstablished
// drops unacknowledged messages without it.
bool NetClient::Queue(NetMessage* message, int32_t* outNumber, bool gameEvent, bool carried)
{
    Queued queued;
    queued.message = message;
    queued.number = NextNumber();
    queued.gameEvent = gameEvent;
    queued.carried = carried;
    if (outNumber) *outNumber = queued.number;
    m_outgoing.push_back(queued);
    return true;
}

// Messages that are already in mapping form go on directly; others are wrapped by the codec, and
// fail without one.
bool NetClient::Send(NetMessage* message, int32_t* outNumber, bool copy)
{
    if (!message) return false;
    if (message->IsKindOf(kNetMessageConfigTypeName))
        return SendConfig(static_cast<NetMessageConfig*>(message), nullptr, outNumber, copy);
    RefPtr<NetMessageConfig> wrapper = m_codec ? m_codec->Wrap(message) : nullptr;
    // The wrapper was made for this call, so it needs no further copy and the caller's copy flag
    // is not passed on.
    return wrapper && SendConfig(wrapper.Get(), nullptr, outNumber, false);
}

bool NetClient::SendConfig(NetMessageConfig* message, const char* queryName, int32_t* outNumber, bool copy)
{
    if (!message) return false;
    // While connecting, messages are accepted too and wait in m_outgoing, because Flush does
    // nothing before the connection stands.
    if (!(m_state == kNetConnected && IsConnected()) && m_state != kNetConnecting) return false;
    // Until the server confirms the session, messages tied to one are refused; those with -1 still
    // pass.
    if (m_sessionLoadPending && message->sessionId != -1) return false;
    RefPtr<NetMessageConfig> queued(message);
    if (copy) {
        // The copy shares the mapping: its stamps show in the sender's message.
        queued = new NetMessageConfig(message->sessionId, message->GetFlag());
        queued->SetBody(message->GetBody());
    }
    Config* body = queued->GetBody();
    if (queryName) body->SetString("query", queryName);
    // A name the sender put in stays, since the receiving side picks its listeners by it.
    if (!body->Has("messageID")) body->SetString("messageID", kNetMessageConfigTypeName);
    body->SetString("timestamp", Timestamp());
    return Queue(queued.Get(), outNumber, false, queued->GetFlag() != 0);
}

bool NetClient::SendGameEvent(BaseEvent* event, int32_t* outNumber, bool clone)
{
    // One refusal here blocks the game events after it as well, so none slips out behind an event
    // that was refused. Connect and Disconnect lift the block.
    if (m_state != kNetConnected || m_currentSessionId == -1 || m_gameEventsBlocked || !event || !m_codec) {
        m_gameEventsBlocked = true;
        return false;
    }
    // The lower of the two versions, so both ends can read the event: server 12 with client 10
    // gives 10. A server version of 0 means it is not known, and the default is used.
    const int32_t version = m_serverVersion ? std::min(m_serverVersion, m_host ? m_host->SignInClientVersion() : 0)
                                            : kDefaultVersion;
    RefPtr<NetMessage> message = m_codec->WrapGameEvent(event, m_currentSessionId, clone, version);
    if (!message) return false;
    return Queue(message.Get(), outNumber, true, true);
}

bool NetClient::SendInfoMessage(InfoMessage* message, int32_t eventId, int32_t* outNumber, bool copy)
{
    if (!message) return false;
    // Advances before the test, so a message that is then refused still uses up its place in the
    // order.
    m_sentInfo.Advance(eventId);
    // The server already has messages up to m_receivedInfo. LoadSession resets m_sentInfo, so info
    // messages produced again for earlier events are refused here until the count passes that
    // point.
    if (m_sentInfo.IsNotAfter(m_receivedInfo)) return false;
    message->infoId = m_sentInfo;
    return Send(message, outNumber, copy);
}

bool NetClient::SendQuery(NetMessageConfig* message, const char* query, int16_t* outRequestId, int)
{
    int32_t number = 0;
    const bool sent = SendConfig(message, query, &number, false);
    // The message number doubles as the request id, narrowed to signed 16 bits: 40000 becomes
    // -25536. It is written only when the query was queued.
    if (sent && outRequestId) *outRequestId = int16_t(number);
    return sent;
}

void NetClient::RegisterListener(const char* typeName, NetMessageListener* listener, int priority)
{
    if (!typeName || !listener) return;
    std::vector<Listener>& list = m_listeners[String(typeName)];
    // A listener already in this list keeps its place and its old priority, and is not told again.
    for (const Listener& entry : list)
        if (entry.listener == listener) return;
    // Keeps the list in rising priority, with equals in order of registration: a 5 added to 1, 5,
    // 9 goes between 5 and 9. DispatchByName asks the lower numbers first.
    auto at = std::upper_bound(list.begin(), list.end(), priority,
                               [](int p, const Listener& entry) { return p < entry.priority; });
    list.insert(at, Listener{listener, priority});
    listener->OnRegistered(this);
}

void NetClient::UnregisterListener(NetMessageListener* listener)
{
    // Told once, however many names it is registered under; the loop then takes it out of each
    // list.
    if (listener) listener->OnUnregistered(this);
    for (auto& [name, list] : m_listeners)
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Listener& e) { return e.listener == listener; }),
                   list.end());
}

void NetClient::LoadSession(int32_t sessionId)
{
    // For the same session the index is kept, so the request tells the server the last game event
    // handled here; for a different one it starts over.
    if (sessionId != m_currentSessionId) m_lastEventIndex = -1;
    if (RefPtr<NetMessage> request = m_codec ? m_codec->MakeLoadSession(sessionId, m_lastEventIndex) : nullptr)
        Send(request.Get(), nullptr, true);
    if (m_host) m_host->OnSessionLoadRequested(sessionId);
    // Set after the request is queued, because SendConfig refuses messages with a session id while
    // this flag is up.
    m_sessionLoadPending = true;
    m_sentInfo = InfoMessageId();
}

// With the current id at -1 SendGameEvent refuses events. The message queues are not touched.
void NetClient::ForgetSession()
{
    m_previousSessionId = m_currentSessionId;
    m_currentSessionId = -1;
    m_lastEventIndex = -1;
}

void NetClient::ReleaseHeldMessages()
{
    // Added behind what is already outgoing, so the held events keep their own order but leave
    // after those messages.
    m_outgoing.insert(m_outgoing.end(), m_held.begin(), m_held.end());
    m_held.clear();
}

void NetClient::ClearKeptMessages()
{
    m_outgoing.clear();
    m_unacknowledged.clear();
    m_held.clear();
}

// Looks at game events already handed to the transport; those in m_outgoing or m_held do not
// count.
bool NetClient::HasUnacknowledgedGameEvents() const
{
    return std::any_of(m_unacknowledged.begin(), m_unacknowledged.end(), [](const Queued& q) { return q.gameEvent; });
}

int32_t NetClient::CountUnacknowledgedGameEvents() const
{
    return int32_t(std::count_if(m_unacknowledged.begin(), m_unacknowledged.end(),
                                 [](const Queued& q) { return q.gameEvent && q.carried; }));
}

void NetClient::Flush()
{
    // Without an open connection the messages simply stay queued.
    if (m_state != kNetConnected || !m_peer || m_peer->state != kRudpConnected || m_outgoing.empty() || !m_codec)
        return;
    const int32_t client = m_host ? m_host->SignInClientVersion() : 0;
    const int32_t version = m_serverVersion ? std::min(m_serverVersion, client) : kDefaultVersion;
    // The first new number follows the messages still unconfirmed: with 10 acknowledged and 2
    // waiting it is 13. It is worked out from positions, so m_unacknowledged must hold exactly
    // what was sent after m_lastAcknowledged.
    uint16_t first = uint16_t(m_lastAcknowledged + 1 + m_unacknowledged.size());
    std::vector<RefPtr<NetMessage>> messages;
    // Runs parallel to m_outgoing, so the index at is valid for both.
    for (const Queued& queued : m_outgoing) messages.push_back(queued.message);
    std::vector<Queued> kept;
    size_t at = 0;
    while (at < messages.size()) {
        std::vector<uint8_t> bytes;
        // Pack starts at the given index and returns how many messages it put into this packet.
        const int32_t packed = m_codec->Pack(messages, at, first, version, bytes);
        if (packed <= 0) {
            // This one can never be packed; the ones after it still go.
            std::fprintf(stderr, "Net message %s could not be packed and was dropped\n",
                         messages[at]->GetTypeName());
            // A dropped message takes no number, so first stays and the next message gets it.
            ++at;
            continue;
        }
        RudpPacket* packet = rudp_packet_create(bytes.data(), bytes.size(), kRudpPacketReliable);
        if (!packet || rudp_peer_send(m_peer, 0, packet) != 0) {
            // The transport refused: everything waits for the next flush.
            if (packet) rudp_packet_destroy(packet);
            break;
        }
        // Moved over in sending order, on which OnAcknowledged relies when it removes from the
        // front.
        for (int32_t i = 0; i < packed && at < messages.size(); ++i, ++at) m_unacknowledged.push_back(m_outgoing[at]);
        first = uint16_t(first + packed);
    }
    // Everything before at was sent or dropped; the rest keeps its order.
    kept.assign(m_outgoing.begin() + long(at), m_outgoing.end());
    m_outgoing.swap(kept);
}

// An acknowledgement covers all messages up to its number: going from 65534 to 1 gives a k of 3
// and confirms the three oldest.
void NetClient::OnAcknowledged(uint16_t number)
{
    int32_t k = Difference(number, m_lastAcknowledged);
    // The server's number may lie past what is queued here, so the count is cut to the queue's
    // length.
    if (k > int32_t(m_unacknowledged.size())) k = int32_t(m_unacknowledged.size());
    if (k > 0) {
        // Taken out of the queue before the host is told, so a callback that changes the queue
        // cannot upset this loop.
        std::vector<Queued> delivered(m_unacknowledged.begin(), m_unacknowledged.begin() + k);
        m_unacknowledged.erase(m_unacknowledged.begin(), m_unacknowledged.begin() + k);
        for (const Queued& queued : delivered)
            if (m_host) m_host->OnMessageDelivered(queued.number);
    }
    // Taken even when it moves backwards, as the number in a sign-in reply may; OnPacket filters
    // out old acknowledgements itself before calling.
    m_lastAcknowledged = number;
}

void NetClient::OnPacket(RudpPacket* packet)
{
    if (!m_codec || !packet) return;
    NetPacketContent content;
    const bool read = m_codec->Read(packet->data, packet->dataLength, m_events, content);
    // What the packet used is its share less what is left of it. It is charged before the result
    // is tested, so unreadable packets count against the frame as well.
    m_frameBudget.bytes -= kPacketInflatedBytes - content.budget.bytes;
    m_frameBudget.nodes -= kPacketNodes - content.budget.nodes;
    if (!read) return;
    // A packet that announces no message confirms nothing. An old
    // acknowledgement confirms nothing either, but the packet's messages
    // are new and are read all the same.
    if (content.announced > 0 && Difference(content.acknowledged, m_lastAcknowledged) >= 0)
        OnAcknowledged(content.acknowledged);
    if (content.kind == NetPacketContent::kGameEvents) {
        for (NetPacketContent::GameEvent& entry : content.events) {
            if (!entry.event || entry.event->typeId == -1) continue;
            // Events of a session the host is not in are skipped without moving the index.
            if (!m_host || !m_host->IsCurrentSession(entry.sessionId)) continue;
            // The index must rise, so an event delivered a second time, as after loading a session
            // again, is not applied twice. Gaps are accepted.
            if (entry.eventIndex <= m_lastEventIndex) continue;
            // Stored before dispatching, so code run by the event already sees it as handled.
            m_lastEventIndex = entry.eventIndex;
            m_host->DispatchEvent(entry.event.Get());
        }
    } else if (content.kind == NetPacketContent::kConfigMessages) {
        for (RefPtr<NetMessageConfig>& message : content.configs) {
            Config* body = message ? message->GetBody() : nullptr;
            if (!body) continue;
            // This answer changes the client's own session state, so it is handled here and does
            // not reach the listeners.
            if (body->GetString("query", "") == String("session_loaded"))
                OnSessionLoaded(body);
            else
                DispatchByName(message.Get());
        }
    }
}

void NetClient::DispatchByName(NetMessageConfig* message)
{
    // A message without a name is looked up as "NULL".
    const String name = message->GetBody()->GetString("messageID", "NULL");
    auto found = m_listeners.find(name);
    // Tested first, so no typed message is built when nobody listens for it.
    if (found == m_listeners.end() || found->second.empty()) return;
    RefPtr<NetMessage> typed = m_codec ? m_codec->CreateMessage(name, message->GetBody()->Get("data")) : nullptr;
    // If the codec makes no typed message for the name, listeners get the mapping message itself.
    NetMessage* delivered = typed ? typed.Get() : message;
    // A listener may register others while it runs: walk a copy.
    const std::vector<Listener> listeners = found->second;
    // The first listener that returns true ends the round, so those with a higher priority number
    // may not see the message.
    for (const Listener& entry : listeners)
        if (entry.listener->OnNetMessage(delivered)) break;
}

void NetClient::OnSessionLoaded(Config* mapping)
{
    // Cleared even if the host then turns the session down, so that SendConfig takes session
    // messages again.
    m_sessionLoadPending = false;
    // A refusal leaves the current and previous ids as they were.
    if (!m_host || !m_host->OnServerConfig(mapping)) return;
    m_previousSessionId = m_currentSessionId;
    const Config* data = mapping->Get("data");
    // A reply without the id leaves the client with no session.
    m_currentSessionId = data && data->IsMapping() ? data->GetInt("sessionID", -1) : -1;
    // Both halves are needed for a usable position, so with one missing the earlier value stays.
    if (data && data->IsMapping() && data->Has("info_msg_id") && data->Has("info_msg_order"))
        m_receivedInfo = InfoMessageId{data->GetInt("info_msg_id", 0), data->GetInt("info_msg_order", 0)};
}

void NetClient::OnPause() { m_pauseTime = s3eTimerGetUTC(); }

void NetClient::OnResume()
{
    const int64_t away = s3eTimerGetUTC() - m_pauseTime;
    // Nothing happens without a recorded pause, or after one no longer than m_timeoutMinimum.
    // After a longer one the client does not rely on the old connection and signs in anew.
    if (m_pauseTime == 0 || away <= int64_t(m_timeoutMinimum) || m_state == kNetOffline) return;
    // Disconnect releases m_account; this reference keeps the account alive for Login.
    RefPtr<OnlineAccount> account = m_account;
    Disconnect(false);
    Login(account.Get(), 0);
}

}  // namespace Vesk
