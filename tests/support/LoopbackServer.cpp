/*
 * Runs the server side of client tests inside the test process: an HTTPS server with a self-signed
 * certificate and a game server on the reliable UDP host. The HTTPS server answers on its own
 * thread, one connection at a time, and shares its request log under a mutex. The game server has
 * no thread and moves only when Service is called. Service reads packets with the simple
 * TestEnvelope or, after UseEnvelope, passes them to ServiceEnvelope, which asks the added
 * services first and then the lobby. Answers are collected per peer and sent once the packet is
 * worked through. A peer's user is found through the token it connected with, so tokens and users
 * are added in step.
 */
#include "tests/support/LoopbackServer.h"

#include "engine/net/NetMessages.h"

#include <arpa/inet.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/oid.h>
#include <mbedtls/pk.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/Config.h"
#include "engine/core/Encodings.h"

namespace civtest {

namespace {

// The generator keeps a pointer to the entropy context beside it, so a Random must not be copied
// or moved, and the destructor frees the generator before the entropy.
struct Random {
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    Random()
    {
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&drbg);
        mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy, reinterpret_cast<const unsigned char*>("civtest"), 7);
    }
    ~Random()
    {
        mbedtls_ctr_drbg_free(&drbg);
        mbedtls_entropy_free(&entropy);
    }
};

// Gives -1 for anything that is not a hex digit, which Unescape uses as its test.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes form text. "%41" becomes 4 * 16 + 1 = 65, the letter A, and "+" becomes a space. A "%"
// without two hex digits behind it is kept as it stands.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// High byte first: 300 goes out as 1, 44. Read puts the two bytes together in the same order.
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The client may hang up at any time: no SIGPIPE.
int SendNoSignal(void* context, const unsigned char* data, size_t length)
{
    const int fd = static_cast<mbedtls_net_context*>(context)->fd;
    const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
    // A partial send is fine: mbedtls calls again for the rest. The send limit set in Run shows up
    // as EAGAIN and becomes "try again" below.
    if (n >= 0) return int(n);
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? MBEDTLS_ERR_SSL_WANT_WRITE
                                                                      : MBEDTLS_ERR_NET_SEND_FAILED;
}

// The socket blocks with a short receive limit (so that the server notices
// its stop): a limit that runs out is "try again", not a broken connection,
// or a client slowed down by a busy machine loses its handshake.
int ReceiveWaiting(void* context, unsigned char* data, size_t length)
{
    const int fd = static_cast<mbedtls_net_context*>(context)->fd;
    const ssize_t n = ::recv(fd, data, length, 0);
    // Zero passes through too: it means that the client closed its side, and mbedtls reports it as
    // the end of the connection.
    if (n >= 0) return int(n);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return MBEDTLS_ERR_SSL_WANT_READ;
    return errno == EPIPE || errno == ECONNRESET ? MBEDTLS_ERR_NET_CONN_RESET : MBEDTLS_ERR_NET_RECV_FAILED;
}

}  // namespace

// Splits at "&" and "=" before unescaping, so an escaped separator stays part of the value. A name
// without "=" gets an empty value, empty pairs are skipped, and of duplicate names the last one
// wins.
std::map<std::string, std::string> ParseForm(const std::string& body)
{
    std::map<std::string, std::string> form;
    size_t at = 0;
    // The end position is allowed once more, and the step past it ends the loop. For "a=1&b" the
    // pairs start at 0 and 4, then at becomes 6, beyond the size of 5.
    while (at <= body.size()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(at, end - at);
        const size_t equals = pair.find('=');
        if (!pair.empty()) form[Unescape(pair.substr(0, equals))] = equals == std::string::npos ? "" : Unescape(pair.substr(equals + 1));
        at = end + 1;
    }
    return form;
}

// Makes a fresh P-256 key and a certificate signed with that same key. A PEM text stays empty if
// writing it fails, and Serve then gives up on the connection while parsing.
TestCertificate TestCertificate::Make(const char* commonName)
{
    TestCertificate made;
    Random random;
    mbedtls_pk_context key;
    mbedtls_pk_init(&key);
    mbedtls_pk_setup(&key, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY));
    mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(key), mbedtls_ctr_drbg_random, &random.drbg);
    unsigned char buffer[8192];
    // The buffer is copied into the string here because the certificate is written into the same
    // buffer later.
    if (mbedtls_pk_write_key_pem(&key, buffer, sizeof(buffer)) == 0) made.keyPem = reinterpret_cast<char*>(buffer);

    mbedtls_x509write_cert certificate;
    mbedtls_x509write_crt_init(&certificate);
    mbedtls_x509write_crt_set_version(&certificate, MBEDTLS_X509_CRT_VERSION_3);
    mbedtls_x509write_crt_set_md_alg(&certificate, MBEDTLS_MD_SHA256);
    mbedtls_x509write_crt_set_subject_key(&certificate, &key);
    // Issuer and subject share one key, and below one name, which makes the certificate
    // self-signed: a client that trusts it needs no further chain.
    mbedtls_x509write_crt_set_issuer_key(&certificate, &key);
    const std::string name = std::string("CN=") + commonName;
    mbedtls_x509write_crt_set_subject_name(&certificate, name.c_str());
    mbedtls_x509write_crt_set_issuer_name(&certificate, name.c_str());
    mbedtls_mpi serial;
    mbedtls_mpi_init(&serial);
    mbedtls_mpi_fill_random(&serial, 8, mbedtls_ctr_drbg_random, &random.drbg);
    // Clearing the top bit of the 8 random bytes keeps the serial from needing a ninth byte in
    // DER, where a set top bit would read as a negative number.
    mbedtls_mpi_set_bit(&serial, 63, 0);
    mbedtls_x509write_crt_set_serial(&certificate, &serial);
    mbedtls_x509write_crt_set_validity(&certificate, "20200101000000", "20491231235959");
    // Marked as an authority, so a client can load this very certificate as its trusted root, as
    // LoopbackHttpsSite::Start does.
    mbedtls_x509write_crt_set_basic_constraints(&certificate, 1, 0);
    mbedtls_x509write_crt_set_subject_key_identifier(&certificate);
    mbedtls_x509write_crt_set_authority_key_identifier(&certificate);
    // subjectAltName: DNS "localhost", IP 127.0.0.1.
    const unsigned char san[] = {0x30, 0x11, 0x82, 0x09, 'l', 'o', 'c', 'a', 'l', 'h',
                                 'o',  's',  't',  0x87, 0x04, 127, 0,   0,   1};
    // Clients check the address they connected to against these names rather than the common name
    // alone. The 0 marks the extension as not critical.
    mbedtls_x509write_crt_set_extension(&certificate, MBEDTLS_OID_SUBJECT_ALT_NAME,
                                        MBEDTLS_OID_SIZE(MBEDTLS_OID_SUBJECT_ALT_NAME), 0, san, sizeof(san));
    if (mbedtls_x509write_crt_pem(&certificate, buffer, sizeof(buffer), mbedtls_ctr_drbg_random, &random.drbg) == 0)
        made.certificatePem = reinterpret_cast<char*>(buffer);
    mbedtls_mpi_free(&serial);
    mbedtls_x509write_crt_free(&certificate);
    mbedtls_pk_free(&key);
    return made;
}

// Listens on the loopback interface only, at a port the system picks, so parallel test runs don't
// collide. On failure m_listen is -1 and no thread is started.
LoopbackHttpsServer::LoopbackHttpsServer(const TestCertificate& certificate, Handler handler)
    : m_certificate(certificate), m_handler(std::move(handler))
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0) return;
    int on = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(m_listen, 8) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return;
    }
    // The address was bound with port 0; this reads back the port that was really given, which
    // BaseUrl needs.
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, because Run uses the listening socket at once.
    m_thread = std::thread([this] { Run(); });
}

// The order matters: the thread must have ended before the sockets are closed, since Run polls
// m_listen and Serve adds to m_silent. Connections left unanswered on purpose are closed only
// here.
LoopbackHttpsServer::~LoopbackHttpsServer()
{
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    for (int fd : m_silent) ::close(fd);
    if (m_listen >= 0) ::close(m_listen);
}

std::string LoopbackHttpsServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(m_port); }

// Returns a copy, so the caller can look through it while the server thread goes on adding
// requests.
std::vector<LoopbackHttpsServer::Request> LoopbackHttpsServer::GetRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Serves one connection to its end before accepting the next, so handlers are not called in
// parallel by one server. A slow handler holds up the clients behind it.
void LoopbackHttpsServer::Run()
{
    while (!m_stop) {
        pollfd waiting{m_listen, POLLIN, 0};
        // Waits at most 20 ms at a time, so that the destructor's stop is noticed even when no
        // client comes.
        if (poll(&waiting, 1, 20) <= 0) continue;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0) continue;
        // 200000 microseconds, a fifth of a second: a blocked read or write returns that often and
        // lets Serve look at its deadline and at m_stop.
        timeval limit{0, 200000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        Serve(fd);
    }
}

// Handles one TLS connection with one request and one reply. The deadline of 5 seconds covers
// handshake, reading and writing together, but not the time the handler takes. The do-while(false)
// block lets a failed step break out to the shared cleanup below it.
void LoopbackHttpsServer::Serve(int fd)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    Random random;
    mbedtls_x509_crt certificate;
    mbedtls_pk_context key;
    mbedtls_ssl_config config;
    mbedtls_ssl_context ssl;
    mbedtls_x509_crt_init(&certificate);
    mbedtls_pk_init(&key);
    mbedtls_ssl_config_init(&config);
    mbedtls_ssl_init(&ssl);
    mbedtls_net_context net;
    net.fd = fd;
    bool keep = false;
    do {
        // The size includes the terminating null: mbedtls recognises PEM text only when the null
        // is counted. The same holds for the key.
        if (mbedtls_x509_crt_parse(&certificate, reinterpret_cast<const unsigned char*>(m_certificate.certificatePem.c_str()),
                                   m_certificate.certificatePem.size() + 1) != 0)
            break;
        if (mbedtls_pk_parse_key(&key, reinterpret_cast<const unsigned char*>(m_certificate.keyPem.c_str()),
                                 m_certificate.keyPem.size() + 1, nullptr, 0) != 0)
            break;
        mbedtls_ssl_config_defaults(&config, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM,
                                    MBEDTLS_SSL_PRESET_DEFAULT);
        mbedtls_ssl_conf_rng(&config, mbedtls_ctr_drbg_random, &random.drbg);
        mbedtls_ssl_conf_own_cert(&config, &certificate, &key);
        if (mbedtls_ssl_setup(&ssl, &config) != 0) break;
        mbedtls_ssl_set_bio(&ssl, &net, SendNoSignal, ReceiveWaiting, nullptr);
        int result;
        // The "want" results only mean that the socket had nothing yet, so the handshake is called
        // again until it ends, fails, runs past the deadline or the server stops.
        while ((result = mbedtls_ssl_handshake(&ssl)) != 0) {
            if ((result != MBEDTLS_ERR_SSL_WANT_READ && result != MBEDTLS_ERR_SSL_WANT_WRITE) ||
                Clock::now() > deadline || m_stop)
                break;
        }
        if (result != 0) break;
        std::string text;
        size_t headerEnd = std::string::npos;
        size_t wanted = 0;
        unsigned char buffer[4096];
        while (Clock::now() < deadline && !m_stop) {
            const int n = mbedtls_ssl_read(&ssl, buffer, sizeof(buffer));
            if (n == MBEDTLS_ERR_SSL_WANT_READ || n == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
            if (n <= 0) break;
            text.append(reinterpret_cast<char*>(buffer), size_t(n));
            // Searches the whole text so far, not just the new bytes, because the blank line may
            // be split between two reads. Once it is found, headerEnd and wanted stay fixed.
            if (headerEnd == std::string::npos && (headerEnd = text.find("\r\n\r\n")) != std::string::npos) {
                // Looks for this exact spelling, and only before the blank line, so a body with
                // the same words doesn't count. The 15 is the length of the name with its colon.
                // Without the header the body is taken as empty.
                const size_t at = text.find("Content-Length:");
                wanted = at != std::string::npos && at < headerEnd ? size_t(std::stoul(text.substr(at + 15))) : 0;
            }
            // The 4 is the blank line itself. With headerEnd at 60 and a body of 10, the request
            // is complete at 74 bytes.
            if (headerEnd != std::string::npos && text.size() >= headerEnd + 4 + wanted) break;
        }
        // The client left or the time ran out before the headers were whole: nothing is recorded
        // and the handler isn't called.
        if (headerEnd == std::string::npos) break;
        Request request;
        // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so the path starts at 5 and is 7 - 4 -
        // 1 = 2 characters long.
        const size_t space = text.find(' ');
        request.method = text.substr(0, space);
        request.path = text.substr(space + 1, text.find(' ', space + 1) - space - 1);
        request.body = text.substr(headerEnd + 4, wanted);
        request.form = ParseForm(request.body);
        // Starts at the end of the request line; line stands on the break before the field being
        // read. The break after the last field is headerEnd itself, which ends the loop.
        for (size_t line = text.find("\r\n"); line != std::string::npos && line < headerEnd;) {
            const size_t next = text.find("\r\n", line + 2);
            const std::string field = text.substr(line + 2, next - line - 2);
            const size_t colon = field.find(':');
            if (colon != std::string::npos) {
                std::string name = field.substr(0, colon);
                // Header names are stored in lower case, so handlers and tests must look them up
                // that way. Of repeated headers the last one stays.
                for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
                const size_t value = field.find_first_not_of(' ', colon + 1);
                request.headers[name] = value == std::string::npos ? std::string() : field.substr(value);
            }
            line = next;
        }
        {
            // Recorded before the handler runs, so a test also sees requests that are left
            // unanswered. The lock ends with this block, so a handler may call GetRequests without
            // blocking itself.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
        }
        const Reply reply = m_handler(request);
        // No reply and no close: the socket stays open, so the client sees a server that has gone
        // quiet instead of a broken connection.
        if (reply.silent) {
            keep = true;
            break;
        }
        const std::string type = reply.contentType.empty() ? "" : "Content-Type: " + reply.contentType + "\r\n";
        const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Reply\r\nContent-Length: " +
                                 std::to_string(reply.body.size()) + "\r\n" + type + "Connection: close\r\n\r\n";
        const std::string whole = head + reply.body;
        size_t sent = 0;
        // One write may take only part of the reply. On a "want" result sent doesn't move, so the
        // next call has the same arguments, as mbedtls requires.
        while (sent < whole.size() && Clock::now() < deadline) {
            const int n = mbedtls_ssl_write(&ssl, reinterpret_cast<const unsigned char*>(whole.data()) + sent,
                                            whole.size() - sent);
            if (n == MBEDTLS_ERR_SSL_WANT_READ || n == MBEDTLS_ERR_SSL_WANT_WRITE) continue;
            if (n <= 0) break;
            sent += size_t(n);
        }
        mbedtls_ssl_close_notify(&ssl);
    } while (false);
    // The connection points to its configuration, which points to the certificate and key, so they
    // are freed in that order.
    mbedtls_ssl_free(&ssl);
    mbedtls_ssl_config_free(&config);
    mbedtls_pk_free(&key);
    mbedtls_x509_crt_free(&certificate);
    if (keep)
        m_silent.push_back(fd);
    else
        ::close(fd);
}

// --- envelope ------------------------------------------------------------------------

Vesk::RefPtr<Vesk::NetMessage> TestEnvelope::WrapGameEvent(Vesk::BaseEvent* event, int32_t sessionId, bool, int32_t)
{
    // Only the event's type id is carried, none of its other fields; that is enough for tests that
    // look at numbering and order.
    Vesk::RefPtr<Vesk::NetMessageConfig> message(new Vesk::NetMessageConfig(sessionId, 1));
    message->GetBody()->SetString("messageID", "TEST_GameEvent");
    Vesk::RefPtr<Vesk::Config> data(new Vesk::ConfigMapping);
    data->Set("typeId", new Vesk::ConfigScalar(int(event->typeId)));
    message->GetBody()->Set("data", data);
    return Vesk::RefPtr<Vesk::NetMessage>(message.Get());
}

// Writes a header of 6 bytes (a kind byte, the confirmed number, the first message's number, the
// count) and then a length of 4 bytes and JSON text per message. Returns how many were packed, at
// most 16; the caller goes on from there.
int32_t TestEnvelope::Pack(const std::vector<Vesk::RefPtr<Vesk::NetMessage>>& queue, size_t first, uint16_t firstNumber,
                           int32_t version, std::vector<uint8_t>& out)
{
    lastVersion = version;
    out.clear();
    out.push_back(7);
    Put16(out, acknowledged);
    Put16(out, firstNumber);
    // Holds the place of the count, which is known only after the loop and is written to out[5].
    out.push_back(0);
    int32_t count = 0;
    for (size_t i = first; i < queue.size() && count < 16; ++i) {
        Vesk::NetMessage* message = queue[i].Get();
        // Stops instead of skipping: the receiver numbers messages by their position, so a gap
        // would shift the numbers of all that follow.
        if (!message->IsKindOf(Vesk::kNetMessageConfigTypeName)) break;
        Vesk::Config* body = static_cast<Vesk::NetMessageConfig*>(message)->GetBody();
        // Lets a test name a message that refuses to be packed. At the head of the queue it makes
        // Pack return 0.
        if (body->GetString("messageID", "") == Vesk::String(unpackable.c_str())) break;
        Vesk::String json;
        body->ToJson(json, false);
        const uint32_t length = uint32_t(json.Length());
        // High byte first: a length of 300 becomes 0, 0, 1, 44.
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(length >> shift));
        out.insert(out.end(), json.CStr(), json.CStr() + length);
        ++count;
    }
    out[5] = uint8_t(count);
    return count;
}

// Reads the layout that Pack writes. Returns false on a short or broken packet, and out may then
// already hold the messages before the break, so callers drop it. Bytes behind the announced
// messages are ignored.
bool TestEnvelope::Read(const uint8_t* data, size_t length, Vesk::BaseEventFactory*, Vesk::NetPacketContent& out)
{
    if (length < 6) return false;
    out.kind = data[0];
    out.acknowledged = uint16_t((data[1] << 8) | data[2]);
    lastFirst = uint16_t((data[3] << 8) | data[4]);
    out.announced = data[5];
    size_t at = 6;
    for (int i = 0; i < out.announced; ++i) {
        // at never passes length, thanks to the header check above and the size check below, so
        // this subtraction can't wrap around.
        if (length - at < 4) return false;
        const uint32_t size = (uint32_t(data[at]) << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
        at += 4;
        // Compared with what is left rather than added to at, so a huge size can't overflow into a
        // small sum.
        if (size > length - at) return false;
        // The JSON that Pack writes is read by the YAML parser.
        Vesk::RefPtr<Vesk::Config> body = Vesk::ParseYaml(reinterpret_cast<const char*>(data + at), int(size));
        at += size;
        if (!body || !body->IsMapping()) return false;
        Vesk::RefPtr<Vesk::NetMessageConfig> message(new Vesk::NetMessageConfig(-1, 0));
        // The new message has its own body object, so the parsed entries are moved over one by one
        // at the top level.
        for (const auto& [key, value] : body->GetMap()) message->GetBody()->Set(key.CStr(), value);
        out.configs.push_back(message);
    }
    return true;
}

// --- game server ---------------------------------------------------------------------

namespace {

// An empty text has no characters at all.
std::string Text(const Vesk::String& text) { return text.CStr() ? std::string(text.CStr()) : std::string(); }

}  // namespace

// If the host can't be created, m_host stays null; Port then returns 0 and Service does nothing.
// Encryption is on until a test turns it off.
LoopbackGameServer::LoopbackGameServer()
{
    const Vesk::RudpAddress loopback = LoopbackAddress();
    m_host = Vesk::rudp_host_create(&loopback, 1, 4, 2, 0, 0);
    SetEncryption(true);
}

LoopbackGameServer::~LoopbackGameServer() { Vesk::rudp_host_destroy(m_host); }

uint16_t LoopbackGameServer::Port() const { return m_host ? m_host->address.port : 0; }

// Adds the token and a default LobbyUser together. UserOf uses the token's index in m_tokenUsers,
// so adding to one list without the other would give peers the wrong user.
Vesk::ConnectionKeys LoopbackGameServer::IssueToken()
{
    Vesk::ConnectionKeys keys;
    randombytes_buf(keys.clientToServerKey, sizeof(keys.clientToServerKey));
    randombytes_buf(keys.serverToClientKey, sizeof(keys.serverToClientKey));
    randombytes_buf(keys.connectToken, sizeof(keys.connectToken));
    m_sealing.AddToken(keys);
    m_tokenUsers.push_back(LobbyUser());
    return keys;
}

Vesk::ConnectionKeys LoopbackGameServer::IssueToken(int32_t userId, const std::string& login)
{
    Vesk::ConnectionKeys keys = IssueToken();
    // The plain IssueToken has already added an entry for this token; it is overwritten, not added
    // to, so the indexes still match.
    m_tokenUsers.back() = LobbyUser{userId, login};
    return keys;
}

void LoopbackGameServer::SetEncryption(bool on)
{
    m_encryption = on;
    // Both sets of hooks come from the same m_sealing, so tokens issued earlier stay known when
    // encryption is switched.
    Vesk::RudpCryptoHooks hooks = on ? m_sealing.Hooks() : m_sealing.AcceptOnlyHooks();
    if (m_host) Vesk::rudp_host_set_crypto(m_host, &hooks);
}

// One round of the server, called again and again by the test. It doesn't wait: a timeout of 0
// takes only what has already arrived. While paused it returns at once and the clients get no
// answer.
void LoopbackGameServer::Service()
{
    if (!m_host || m_paused) return;
    // Services tick only with the real envelope, since their messages are packed by it in SendTo.
    // What they queue goes out before new packets are read.
    if (m_real) {
        for (const auto& service : m_services) service->Tick(*this);
        FlushServiceOut();
    }
    Vesk::RudpEvent event;
    // At most 1000 events in one call, so a flood of packets can't keep the test from getting
    // control back.
    for (int guard = 0; guard < 1000 && Vesk::rudp_host_service(m_host, &event, 0) > 0; ++guard) {
        if (event.type == Vesk::kRudpEventConnect) {
            ++m_connections;
            if (m_peerTimeoutMaximum)
                Vesk::rudp_peer_timeout(event.peer, 0, m_peerTimeoutMinimum, m_peerTimeoutMaximum);
            // A connection in a slot used before starts afresh.
            m_receivedBy.erase(event.peer);
            // The host reuses its peer slots, so a new connection can have the pointer of an old
            // one. Without this it would be sent events of a session it hasn't loaded.
            for (auto& [session, members] : m_members) std::erase(members, event.peer);
        }
        if (event.type != Vesk::kRudpEventReceive) continue;
        if (m_real) {
            // ServiceEnvelope only reads the packet; it is destroyed here in one place, whichever
            // way that method returns.
            ServiceEnvelope(event.peer, event.packet);
            Vesk::rudp_packet_destroy(event.packet);
            continue;
        }
        Vesk::NetPacketContent content;
        const bool read = m_envelope.Read(event.packet->data, event.packet->dataLength, nullptr, content);
        Vesk::rudp_packet_destroy(event.packet);
        if (!read) continue;
        // The number of the packet's last message: first 10 with 3 announced gives 12, wrapping at
        // 65536. With m_confirming off the old number stays, and the replies go on confirming only
        // that.
        if (content.announced > 0 && m_confirming) m_received = uint16_t(m_envelope.lastFirst + content.announced - 1);
        std::vector<Vesk::RefPtr<Vesk::NetMessage>> replies;
        for (const auto& message : content.configs) {
            Vesk::Config* body = message->GetBody();
            const Vesk::String query = body->GetString("query", "");
            m_queries.push_back(Text(query));
            m_receivedMessages.push_back({Text(body->GetString("messageID", "")), body->GetRef("data")});
            // Lets a test see its own data come back: the reply carries the same data under
            // another message id.
            if (query == Vesk::String("echo")) {
                Vesk::RefPtr<Vesk::NetMessageConfig> reply(new Vesk::NetMessageConfig(-1, 0));
                reply->GetBody()->SetString("messageID", "TEST_Echo");
                if (Vesk::RefPtr<Vesk::Config> data = body->GetRef("data")) reply->GetBody()->Set("data", data);
                replies.push_back(Vesk::RefPtr<Vesk::NetMessage>(reply.Get()));
            }
        }
        if (replies.empty()) {
            // Only a packet that announces a message confirms: one nobody
            // listens to carries the number.
            Vesk::RefPtr<Vesk::NetMessageConfig> confirm(new Vesk::NetMessageConfig(-1, 0));
            confirm->GetBody()->SetString("messageID", "TEST_Confirm");
            replies.push_back(Vesk::RefPtr<Vesk::NetMessage>(confirm.Get()));
        }
        // Pack writes this field into the header, so it has to be set before the call.
        m_envelope.acknowledged = m_received;
        std::vector<uint8_t> bytes;
        m_envelope.Pack(replies, 0, 0, 0, bytes);
        Vesk::rudp_peer_send(event.peer, 0, Vesk::rudp_packet_create(bytes.data(), bytes.size(), Vesk::kRudpPacketReliable));
    }
}

// With an envelope set, Service takes the ServiceEnvelope path; with null it goes back to
// TestEnvelope and its echo replies.
void LoopbackGameServer::UseEnvelope(Vesk::NetMessageCodec* envelope, Vesk::BaseEventFactory* events)
{
    m_real = envelope;
    m_events = events;
}

// Looks up with find, so asking about an unknown session gives 0 and leaves no empty entry behind.
size_t LoopbackGameServer::GetSessionEventCount(int32_t sessionId) const
{
    auto found = m_sessionEvents.find(sessionId);
    return found == m_sessionEvents.end() ? 0 : found->second.size();
}

// Sends the messages to one peer in as many packets as needed, or a bare confirmation if there are
// none. The confirmed number comes from m_receivedBy, so that must be brought up to date before
// the call.
void LoopbackGameServer::SendTo(Vesk::RudpPeer* peer, const std::vector<Vesk::RefPtr<Vesk::NetMessage>>& messages)
{
    // 0xFFFF stands for nothing received: it is the number just before 0, the first one.
    auto received = m_receivedBy.emplace(peer, uint16_t(0xFFFF)).first;
    if (messages.empty()) {
        // A header confirms what the connection sent when it announces a
        // message; this one announces one whose body is not carried.
        const uint16_t number = received->second;
        std::vector<uint8_t> ack = {7, 0x5E, 0x01, 0, 0, uint8_t(number), uint8_t(number >> 8), 0x81, 0};
        // The bare form announces no message at all, for tests of how the client treats such a
        // header.
        if (m_bareConfirmations) ack = {7, 0x5E, 0x01, 0, 0, uint8_t(number), uint8_t(number >> 8), 0};
        Vesk::rudp_peer_send(peer, 0, Vesk::rudp_packet_create(ack.data(), ack.size(), Vesk::kRudpPacketReliable));
        return;
    }
    size_t at = 0;
    do {
        std::vector<uint8_t> bytes;
        // Pack may take only part of the list, so at moves on by what it took. If it takes
        // nothing, the loop must end or it would run forever; the remaining messages are not sent.
        const int32_t packed = m_real->Pack(messages, at, received->second, 350, bytes);
        if (packed <= 0) return;
        Vesk::rudp_peer_send(peer, 0, Vesk::rudp_packet_create(bytes.data(), bytes.size(), Vesk::kRudpPacketReliable));
        at += size_t(packed);
    } while (at < messages.size());
}

// Applies one packet of the real envelope: configuration messages first, then game events, then
// the sending. A session loaded in this packet therefore already has its member when the events
// are passed on. An unreadable packet is dropped without a confirmation.
void LoopbackGameServer::ServiceEnvelope(Vesk::RudpPeer* peer, Vesk::RudpPacket* packet)
{
    Vesk::NetPacketContent content;
    if (!m_real->Read(packet->data, packet->dataLength, m_events, content)) return;
    uint16_t& received = m_receivedBy.emplace(peer, uint16_t(0xFFFF)).first->second;
    // Messages already seen (a re-sent packet) are confirmed, not applied.
    const uint16_t last = uint16_t(content.acknowledged + content.announced - 1);
    // The packet's first number is taken from content.acknowledged: 5 with three messages gives a
    // last of 7. For a new connection received is 0xFFFF, so a first message numbered 0 counts as
    // new.
    if (content.announced <= 0 || Vesk::SequenceDifference(last, received) <= 0) {
        SendTo(peer, {});
        return;
    }
    // With m_confirming off the number stands still, so later packets to this peer keep confirming
    // the older one.
    if (m_confirming) received = last;
    std::vector<Vesk::RefPtr<Vesk::NetMessage>> replies;
    Outgoing lobby;
    for (const auto& message : content.configs) {
        Vesk::Config* body = message->GetBody();
        m_queries.push_back(Text(body->GetString("query", "")));
        m_receivedData.push_back(body->GetRef("data"));
        m_receivedMessages.push_back({Text(body->GetString("messageID", "")), body->GetRef("data")});
        const std::string messageId = Text(body->GetString("messageID", ""));
        const std::string query = Text(body->GetString("query", ""));
        Vesk::RefPtr<Vesk::Config> lobbyData = body->GetRef("data");
        // Services see only messages of peers with a known user. They are asked in the order they
        // were added, and the first to return true ends the handling: neither the lobby nor the
        // session loading below sees that message.
        if (const LobbyUser* from = UserOf(peer)) {
            bool taken = false;
            for (const auto& service : m_services)
                if ((taken = service->Handle(*this, LoopbackService::User{from->id, from->login}, messageId, query,
                                             lobbyData.Get())))
                    break;
            if (taken) continue;
        }
        // The prefix test covers all lobby requests. The two queries in the next branch have no
        // such message id, so their query text is handed over as the name.
        if (messageId.rfind("DUV_Lobby", 0) == 0 || messageId == Vesk::kEndTurnMessageTypeName)
            HandleLobby(peer, messageId, lobbyData.Get(), lobby);
        else if (query == "move_to_slot" || query == "update_session_settings")
            HandleLobby(peer, query, lobbyData.Get(), lobby);
        else if (query == "chat_lobby_msg")
            RelayLobbyChat(peer, lobbyData.Get(), lobby);
        if (messageId != Vesk::kLoadSessionMsgTypeName) continue;
        const Vesk::Config* data = lobbyData.Get();
        // Without data or an id the session is -1, which is then treated like any id the lobby
        // doesn't know: it loads for everyone.
        const int32_t session = data ? data->GetInt("sessionToLoad", -1) : -1;
        // A lobby session loads only for its own users.
        const LobbySession* known = FindLobbySession(session);
        const LobbyUser* user = UserOf(peer);
        if (known && (!user || std::find(known->users.begin(), known->users.end(), user->id) == known->users.end())) {
            ++m_refusedLobby;
            continue;
        }
        std::vector<Vesk::RudpPeer*>& members = m_members[session];
        // A peer that loads the session twice is kept once, or it would be sent each event twice.
        if (std::find(members.begin(), members.end(), peer) == members.end()) members.push_back(peer);
        Vesk::RefPtr<Vesk::NetMessageConfig> loaded(new Vesk::NetMessageConfig(-1, 0));
        loaded->GetBody()->SetString("query", "session_loaded");
        Vesk::RefPtr<Vesk::Config> reply(new Vesk::ConfigMapping);
        reply->Set("sessionID", new Vesk::ConfigScalar(int(session)));
        if (known) DescribeForLoad(*known, reply.Get());
        // A negative first value means that no info message is set, and both fields are left out
        // of the reply.
        if (m_loadedInfo.first >= 0) {
            reply->Set("info_msg_id", new Vesk::ConfigScalar(int(m_loadedInfo.first)));
            reply->Set("info_msg_order", new Vesk::ConfigScalar(int(m_loadedInfo.second)));
        }
        loaded->GetBody()->Set("data", reply);
        replies.push_back(Vesk::RefPtr<Vesk::NetMessage>(loaded.Get()));
    }
    std::map<Vesk::RudpPeer*, std::vector<Vesk::RefPtr<Vesk::NetMessage>>> relayed;
    for (const auto& entry : content.events) {
        std::vector<Vesk::RefPtr<Vesk::NetMessage>>& events = m_sessionEvents[entry.sessionId];
        // Wrapped anew, because the server gives the number: eventIndex is the count of events
        // stored before it, so a session's first event gets 0. The stored message and the relayed
        // one are the same object.
        Vesk::RefPtr<Vesk::NetMessageGameEvent> numbered(new Vesk::NetMessageGameEvent(entry.event.Get()));
        numbered->sessionId = entry.sessionId;
        numbered->eventIndex = int32_t(events.size());
        events.push_back(Vesk::RefPtr<Vesk::NetMessage>(numbered.Get()));
        // The sender is among the members if it has loaded the session, so it gets its own event
        // back with the server's number.
        for (Vesk::RudpPeer* member : m_members[entry.sessionId])
            relayed[member].push_back(Vesk::RefPtr<Vesk::NetMessage>(numbered.Get()));
    }
    // Called even when replies is empty, because that is what confirms the packet. The sender's
    // replies go before relayed events, so "session_loaded" reaches it first; lobby and service
    // messages follow.
    SendTo(peer, replies);
    for (auto& [member, events] : relayed) SendTo(member, events);
    for (auto& [member, messages] : lobby) SendTo(member, messages);
    FlushServiceOut();
}

// --- services --------------------------------------------------------------------------------

void LoopbackGameServer::AddService(std::shared_ptr<LoopbackService> service)
{
    // The order of adding decides who is asked first in ServiceEnvelope.
    m_services.push_back(std::move(service));
}

// Only queues the message; FlushServiceOut sends it, after the services' ticks or at the end of a
// handled packet. A user with several connections gets it on each of them, and for a user who
// isn't connected it is dropped.
void LoopbackGameServer::SendToUser(int32_t userId, const std::string& messageId, const std::string& query,
                                    Vesk::RefPtr<Vesk::Config> data)
{
    if (!m_host) return;
    Vesk::RefPtr<Vesk::NetMessageConfig> message(new Vesk::NetMessageConfig(-1, 0));
    message->GetBody()->SetString("messageID", messageId.c_str());
    if (!query.empty()) message->GetBody()->SetString("query", query.c_str());
    if (data) message->GetBody()->Set("data", data.Get());
    for (Vesk::RudpPeer& peer : m_host->peers) {
        const LobbyUser* user = peer.state == Vesk::kRudpConnected ? UserOf(&peer) : nullptr;
        if (user && user->id == userId) m_serviceOut[&peer].push_back(Vesk::RefPtr<Vesk::NetMessage>(message.Get()));
    }
}

// Goes by connection, so a user connected twice is listed twice.
std::vector<LoopbackService::User> LoopbackGameServer::ConnectedUsers() const
{
    std::vector<LoopbackService::User> users;
    if (!m_host) return users;
    for (Vesk::RudpPeer& peer : m_host->peers) {
        const LobbyUser* user = peer.state == Vesk::kRudpConnected ? UserOf(&peer) : nullptr;
        if (user) users.push_back({user->id, user->login});
    }
    return users;
}

void LoopbackGameServer::FlushServiceOut()
{
    Outgoing out;
    // The queue is emptied before the sending starts, so a message goes out once and anything
    // queued later waits for the next flush.
    out.swap(m_serviceOut);
    for (auto& [peer, messages] : out) SendTo(peer, messages);
}

// --- lobby -----------------------------------------------------------------------------------

namespace {

Vesk::RefPtr<Vesk::Config> Mapping() { return Vesk::RefPtr<Vesk::Config>(new Vesk::ConfigMapping); }
void PutInt(Vesk::Config* m, const char* key, int32_t value) { m->Set(key, new Vesk::ConfigScalar(int(value))); }

}  // namespace

// Goes from the peer's address to its token's index and from there to the user. Null means an
// unknown token or one issued without a user, whose id is not above 0; such a peer has no part in
// lobby or services.
const LoopbackGameServer::LobbyUser* LoopbackGameServer::UserOf(Vesk::RudpPeer* peer) const
{
    const int32_t index = m_sealing.FindTokenIndex(peer->address);
    if (index < 0 || size_t(index) >= m_tokenUsers.size() || m_tokenUsers[size_t(index)].id <= 0) return nullptr;
    return &m_tokenUsers[size_t(index)];
}

const LoopbackGameServer::LobbySession* LoopbackGameServer::FindLobbySession(int32_t id) const
{
    auto found = m_lobby.find(id);
    return found == m_lobby.end() ? nullptr : &found->second;
}

// Queues one shared message for all connected peers with a user, including the one that caused it.
// The caller's data gets the timestamp added. m_host must exist.
void LoopbackGameServer::ToEveryone(Outgoing& out, const char* messageId, Vesk::RefPtr<Vesk::Config> data)
{
    Vesk::RefPtr<Vesk::NetMessageConfig> message(new Vesk::NetMessageConfig(-1, 0));
    message->GetBody()->SetString("messageID", messageId);
    // A counter, not a clock time: it goes up by one per message, so the order of updates can be
    // told from it. It is sent as text.
    data->Set("timestamp", new Vesk::ConfigScalar(Vesk::String(std::to_string(++m_lobbyClock).c_str())));
    message->GetBody()->Set("data", data.Get());
    for (Vesk::RudpPeer& peer : m_host->peers)
        if (peer.state == Vesk::kRudpConnected && UserOf(&peer))
            out[&peer].push_back(Vesk::RefPtr<Vesk::NetMessage>(message.Get()));
}

// Turns the user-to-slot map around: with 3 places, user 7 in slot 2 and user 9 in slot 0 give [9,
// 0, 7]. A 0 is a free seat; users with a negative slot are in the session but not seated.
std::vector<int32_t> LoopbackGameServer::SeatedUsers(const LobbySession& session) const
{
    std::vector<int32_t> seats(size_t(session.maxPlayers), 0);
    for (const auto& [user, slot] : session.slotOf)
        if (slot >= 0 && slot < session.maxPlayers) seats[size_t(slot)] = user;
    return seats;
}

// Builds the full record of a session that the lists and the new-session update share.
Vesk::RefPtr<Vesk::Config> LoopbackGameServer::Describe(const LobbySession& session) const
{
    Vesk::RefPtr<Vesk::Config> d = Mapping();
    PutInt(d.Get(), "sessionID", session.id);
    PutInt(d.Get(), "ownerID", session.owner);
    PutInt(d.Get(), "maxPlayers", session.maxPlayers);
    PutInt(d.Get(), "state", session.state);
    d->SetString("name", session.name.c_str());
    d->Set("is_live", new Vesk::ConfigScalar(session.live));
    d->Set("auto_start", new Vesk::ConfigScalar(session.autostart));
    PutInt(d.Get(), "rank_low", session.minRank);
    PutInt(d.Get(), "rank_high", session.maxRank);
    if (session.settings) d->Set("settings", session.settings.Get());
    Vesk::RefPtr<Vesk::Config> users(new Vesk::ConfigSequence);
    for (size_t i = 0; i < session.users.size(); ++i) {
        Vesk::RefPtr<Vesk::Config> u = Mapping();
        PutInt(u.Get(), "userID", session.users[i]);
        // Sessions keep only ids, so the login comes from the issued tokens. If an id was issued
        // more than once, the last login stays.
        for (const LobbyUser& known : m_tokenUsers)
            if (known.id == session.users[i]) u->SetString("login", known.login.c_str());
        // The place in the joining order, counted from 1, not a time.
        u->Set("joined_at", new Vesk::ConfigScalar((long long)(i + 1)));
        const bool onTurn =
            std::find(session.onTurn.begin(), session.onTurn.end(), session.users[i]) != session.onTurn.end();
        if (onTurn) u->Set("on_turn", new Vesk::ConfigScalar(true));
        users->Append(u.Get());
    }
    d->Set("users", users.Get());
    Vesk::RefPtr<Vesk::Config> slots(new Vesk::ConfigSequence);
    // A free seat is added as an empty mapping, so that the position in the sequence remains the
    // slot number.
    for (int32_t user : SeatedUsers(session)) {
        Vesk::RefPtr<Vesk::Config> slot = Mapping();
        if (user) PutInt(slot.Get(), "user_id", user);
        slots->Append(slot.Get());
    }
    d->Set("slots", slots.Get());
    return d;
}

// Carries out one lobby request, named by its message id or its query. A refusal is counted in
// m_refusedLobby and returns false; the client gets no message about it. Updates are put into out
// and sent by the caller.
bool LoopbackGameServer::HandleLobby(Vesk::RudpPeer* peer, const std::string& name, const Vesk::Config* data,
                                     Outgoing& out)
{
    const LobbyUser* user = UserOf(peer);
    if (!user || !data || !data->IsMapping()) {
        ++m_refusedLobby;
        return false;
    }
    auto refuse = [this] {
        ++m_refusedLobby;
        return false;
    };
    const int32_t me = user->id;
    // Listing and creating come before the session lookup, because they don't name an existing
    // session.
    if (name == "DUV_LobbyGetListRequest") {
        SendLists(peer, me, out);
        return true;
    }
    if (name == "DUV_LobbyCreateSessionRequest") {
        LobbySession session;
        session.id = m_nextSessionId++;
        session.owner = me;
        // Kept between 2 and 4: a wish for 1 becomes 2, and 9 becomes 4.
        session.maxPlayers = std::clamp(data->GetInt("max_players", 4), 2, 4);
        session.name = Text(data->GetString("name", "session"));
        session.live = data->GetBool("is_live", false);
        session.settings = data->GetRef("settings");
        session.minRank = data->GetInt("min_rank", 0);
        session.maxRank = data->GetInt("max_rank", 0);
        session.autostart = data->GetBool("autostart", false);
        // The creator joins at once and takes slot 0, so a session starts out with one seated
        // user.
        session.users = {me};
        session.slotOf[me] = 0;
        m_lobby[session.id] = session;
        Vesk::RefPtr<Vesk::Config> update = Mapping();
        PutInt(update.Get(), "sessionID", session.id);
        PutInt(update.Get(), "sess_type", 0);
        update->Set("sess_config", Describe(session).Get());
        ToEveryone(out, "DUV_LobbyNewSessionUpdate", update);
        return true;
    }
    // Requests spell the key in two ways; session_id wins if both are there, and -1 is used if
    // neither is.
    const int32_t sessionId =
        data->Has("session_id") ? data->GetInt("session_id", -1) : data->GetInt("sessionID", -1);
    auto found = m_lobby.find(sessionId);
    if (found == m_lobby.end()) return refuse();
    LobbySession& session = found->second;
    const bool member = std::find(session.users.begin(), session.users.end(), me) != session.users.end();
    const bool owner = session.owner == me;
    auto userUpdate = [&](int32_t userId) {
        Vesk::RefPtr<Vesk::Config> update = Mapping();
        PutInt(update.Get(), "sessionID", session.id);
        PutInt(update.Get(), "userID", userId);
        return update;
    };
    // Callers ask only about slots from 0 up: several users may be unseated with the same negative
    // value, which is no conflict.
    auto seatTaken = [&](int32_t slot) {
        for (const auto& [who, at] : session.slotOf)
            if (at == slot) return true;
        return false;
    };
    // The user must be in the session, which both callers check first: erasing a user who isn't
    // found would be undefined behaviour.
    auto leave = [&](int32_t userId) {
        session.users.erase(std::find(session.users.begin(), session.users.end(), userId));
        session.slotOf.erase(userId);
        ToEveryone(out, "DUV_LobbyUserLeftUpdate", userUpdate(userId));
    };
    if (name == "DUV_LobbyJoinSessionRequest") {
        // Counts all users, seated or not, against maxPlayers. Joining is possible only in state
        // 0, before the start.
        if (member || session.state != 0 || int32_t(session.users.size()) >= session.maxPlayers) return refuse();
        int32_t slot = data->GetInt("slot_id", -1);
        if (slot >= session.maxPlayers || (slot >= 0 && seatTaken(slot))) return refuse();
        // A negative slot asks the server to choose: with 0 and 1 taken it becomes 2, and the loop
        // ends because slot is no longer negative. One is free, since there are fewer users than
        // places.
        for (int32_t k = 0; slot < 0 && k < session.maxPlayers; ++k)
            if (!seatTaken(k)) slot = k;
        session.users.push_back(me);
        session.slotOf[me] = slot;
        Vesk::RefPtr<Vesk::Config> update = userUpdate(me);
        PutInt(update.Get(), "slotID", slot);
        Vesk::RefPtr<Vesk::Config> record = Mapping();
        PutInt(record.Get(), "userID", me);
        record->SetString("login", user->login.c_str());
        // Counted after the user was added, so it equals the joined_at that Describe gives the
        // last user.
        record->Set("joined_at", new Vesk::ConfigScalar((long long)session.users.size()));
        update->Set("lobby_user", record.Get());
        ToEveryone(out, "DUV_LobbyUserJoinUpdate", update);
        return true;
    }
    if (name == "DUV_LobbyLeaveSessionRequest") {
        // The owner can't leave his own session; he has to cancel it.
        if (!member || owner || session.state != 0) return refuse();
        leave(me);
        return true;
    }
    if (name == "DUV_LobbyKickUserRequest") {
        const int32_t kicked = data->GetInt("kicked_user", -1);
        const bool present = std::find(session.users.begin(), session.users.end(), kicked) != session.users.end();
        // Only the owner can kick, not himself, and only before the start.
        if (!owner || kicked == me || !present || session.state != 0) return refuse();
        leave(kicked);
        return true;
    }
    if (name == "DUV_LobbyCancelSessionRequest") {
        if (!owner || session.state != 0) return refuse();
        Vesk::RefPtr<Vesk::Config> update = Mapping();
        PutInt(update.Get(), "sessionID", session.id);
        // session refers into this entry and can't be used after the erase, so the id is put into
        // the update first.
        m_lobby.erase(found);
        ToEveryone(out, "DUV_LobbyRemoveSessionUpdate", update);
        return true;
    }
    if (name == "move_to_slot") {
        const int32_t moved = data->GetInt("userID", -1);
        const int32_t slot = data->GetInt("slotID", -1);
        const bool present = std::find(session.users.begin(), session.users.end(), moved) != session.users.end();
        // Users may move themselves, and the owner may move anyone in the session, but only before
        // the start.
        if (!member || !present || (moved != me && !owner) || session.state != 0) return refuse();
        // A negative slot is accepted and takes the user off his seat. Moving to one's present
        // slot is refused, because it counts as taken.
        if (slot >= session.maxPlayers || (slot >= 0 && seatTaken(slot))) return refuse();
        session.slotOf[moved] = slot;
        Vesk::RefPtr<Vesk::Config> update = userUpdate(moved);
        PutInt(update.Get(), "slotID", slot);
        ToEveryone(out, "DUV_LobbyUserChangeSlotUpdate", update);
        return true;
    }
    if (name == "update_session_settings") {
        // Any member may change settings, in any state and under any key; the value is kept as
        // text and the whole settings go out to everyone.
        if (!member) return refuse();
        if (!session.settings) session.settings = Mapping();
        session.settings->SetString(data->GetString("keyToUpdate", "").CStr(), data->GetString("newValue", ""));
        Vesk::RefPtr<Vesk::Config> update = Mapping();
        PutInt(update.Get(), "sessionID", session.id);
        update->Set("settings", session.settings.Get());
        ToEveryone(out, "DUV_LobbySettingsUpdate", update);
        return true;
    }
    // The seated users in slot order without the gaps: [9, 0, 7] becomes [9, 7]. session.turn is
    // an index into this list, which holds because joining, moving and leaving are refused after
    // the start.
    const std::vector<int32_t> seats = [&] {
        std::vector<int32_t> seated;
        for (int32_t id : SeatedUsers(session))
            if (id) seated.push_back(id);
        return seated;
    }();
    if (name == "DUV_LobbyStartSessionRequest") {
        // Everyone must be seated and at least two players.
        if (!owner || session.state != 0 || seats.size() < 2 || seats.size() != session.users.size()) return refuse();
        // State 1 closes the session to changes of users and seats. The start update goes out
        // first, then the status, then the first turn.
        session.state = 1;
        session.turn = 0;
        Vesk::RefPtr<Vesk::Config> start = Mapping();
        PutInt(start.Get(), "sessionID", session.id);
        Vesk::RefPtr<Vesk::Config> slots(new Vesk::ConfigSequence);
        for (int32_t id : seats) {
            Vesk::RefPtr<Vesk::Config> slot = Mapping();
            PutInt(slot.Get(), "user_id", id);
            slot->SetString("name", "player");
            slots->Append(slot.Get());
        }
        start->Set("slots", slots.Get());
        ToEveryone(out, "DUV_LobbyStartUpdate", start);
        Vesk::RefPtr<Vesk::Config> status = Mapping();
        PutInt(status.Get(), "sessionID", session.id);
        PutInt(status.Get(), "status", 1);
        ToEveryone(out, "DUV_LobbyStatusUpdate", status);
        PassTurn(session, {seats.front()}, out);
        return true;
    }
    if (name == Vesk::kEndTurnMessageTypeName) {
        // Only the user at the turn index may end the turn. With two players the index goes 0, 1,
        // 0.
        if (session.state != 1 || seats.empty() || seats[session.turn % seats.size()] != me) return refuse();
        session.turn = (session.turn + 1) % seats.size();
        PassTurn(session, {seats[session.turn]}, out);
        return true;
    }
    return refuse();
}

// Queues the session lists and the lobby's numbers for one peer. Open sessions are shown to
// everyone, running and finished ones only to their users.
void LoopbackGameServer::SendLists(Vesk::RudpPeer* peer, int32_t me, Outgoing& out)
{
    Vesk::RefPtr<Vesk::Config> reply = Mapping();
    Vesk::RefPtr<Vesk::Config> lists = Mapping();
    Vesk::RefPtr<Vesk::Config> open(new Vesk::ConfigSequence), running(new Vesk::ConfigSequence),
        finished(new Vesk::ConfigSequence);
    int32_t runningCount = 0;
    for (const auto& [id, session] : m_lobby) {
        const bool member = std::find(session.users.begin(), session.users.end(), me) != session.users.end();
        // Counts all running sessions, also those the user isn't in, so this number can be higher
        // than the length of his own list.
        if (session.state == 1 && !session.finished) ++runningCount;
        if (session.state == 0) open->Append(Describe(session).Get());
        if (session.state == 1 && member && !session.finished) running->Append(Describe(session).Get());
        if (session.finished && member) finished->Append(Describe(session).Get());
    }
    lists->Set("open_sessions", open.Get());
    lists->Set("running_sessions", running.Get());
    lists->Set("finished_sessions", finished.Get());
    reply->Set("session_list", lists.Get());
    // ToEveryone is used for its message and timestamp, but into a separate collection, from which
    // only this peer's part is kept.
    Outgoing mine;
    ToEveryone(mine, "DUV_LobbyGetListResponse", reply);
    Vesk::RefPtr<Vesk::Config> numbers = Mapping();
    PutInt(numbers.Get(), "users_online", int32_t(ConnectedUsers().size()));
    PutInt(numbers.Get(), "running_sessions", runningCount);
    ToEveryone(mine, "DUV_LobbyNumbersUpdate", numbers);
    out[peer].insert(out[peer].end(), mine[peer].begin(), mine[peer].end());
}

// Ends the turn of those who had it and starts it for the given users. With an empty list only the
// end is announced and nobody has the turn.
void LoopbackGameServer::PassTurn(LobbySession& session, const std::vector<int32_t>& users, Outgoing& out)
{
    auto update = [&](const char* messageId, const std::vector<int32_t>& who) {
        Vesk::RefPtr<Vesk::Config> u = Mapping();
        PutInt(u.Get(), "sessionID", session.id);
        Vesk::RefPtr<Vesk::Config> ids(new Vesk::ConfigSequence), timeouts(new Vesk::ConfigSequence),
            reserves(new Vesk::ConfigSequence);
        for (int32_t id : who) {
            ids->Append(new Vesk::ConfigScalar(int(id)));
            // Timeouts and reserves run parallel to the user ids, one entry per user, and are sent
            // only with the start of a turn.
            timeouts->Append(new Vesk::ConfigScalar("120"));
            reserves->Append(new Vesk::ConfigScalar("600"));
        }
        u->Set("users", ids.Get());
        if (std::string(messageId) == "DUV_LobbyStartTurnUpdate") {
            u->Set("timeouts", timeouts.Get());
            u->Set("reserves", reserves.Get());
        }
        ToEveryone(out, messageId, u);
    };
    // Must come before onTurn is overwritten, because it announces the old users. At the start of
    // a session there are none, so no end is sent.
    if (!session.onTurn.empty()) update("DUV_LobbyEndTurnUpdate", session.onTurn);
    session.onTurn = users;
    if (!users.empty()) update("DUV_LobbyStartTurnUpdate", users);
}

// Lets a test set the turn without a client's request. The updates wait in m_serviceOut for the
// next flush. session.turn isn't changed, so end-turn requests are still judged by the seat order.
void LoopbackGameServer::SetLobbyTurn(int32_t sessionId, const std::vector<int32_t>& users)
{
    auto found = m_lobby.find(sessionId);
    if (found != m_lobby.end() && m_host) PassTurn(found->second, users, m_serviceOut);
}

// Changes a setting from the test's side, without a member asking. An unknown session is passed
// over silently.
void LoopbackGameServer::SetLobbySetting(int32_t sessionId, const std::string& key, const std::string& value)
{
    auto found = m_lobby.find(sessionId);
    if (found == m_lobby.end() || !m_host) return;
    LobbySession& session = found->second;
    if (!session.settings) session.settings = Mapping();
    session.settings->SetString(key.c_str(), value.c_str());
    Vesk::RefPtr<Vesk::Config> update = Mapping();
    PutInt(update.Get(), "sessionID", session.id);
    update->Set("settings", session.settings.Get());
    ToEveryone(m_serviceOut, "DUV_LobbySettingsUpdate", update);
}

// Marks the session finished while its state stays as it was. There is no update message for this:
// the connected users of the session get fresh lists, in which it has moved to the finished ones.
void LoopbackGameServer::FinishLobbySession(int32_t sessionId)
{
    auto found = m_lobby.find(sessionId);
    if (found == m_lobby.end() || !m_host) return;
    found->second.finished = true;
    // Cleared before the lists are built, so Describe marks nobody as being on turn.
    found->second.onTurn.clear();
    for (Vesk::RudpPeer& peer : m_host->peers) {
        const LobbyUser* user = peer.state == Vesk::kRudpConnected ? UserOf(&peer) : nullptr;
        if (!user) continue;
        const auto& users = found->second.users;
        if (std::find(users.begin(), users.end(), user->id) != users.end()) SendLists(&peer, user->id, m_serviceOut);
    }
}

bool LoopbackGameServer::RelayLobbyChat(Vesk::RudpPeer* peer, const Vesk::Config* data, Outgoing& out)
{
    const LobbyUser* user = UserOf(peer);
    // Null data or data that isn't a mapping gives an empty text, which ends the test below before
    // data is used.
    const Vesk::String text = data && data->IsMapping() ? data->GetString("msg", "") : Vesk::String();
    // The line goes out under the sender's own sign-in, never a claimed one.
    if (!user || text.IsEmpty() || (data->Has("userID") && data->GetInt("userID", -1) != user->id)) {
        ++m_refusedLobby;
        return false;
    }
    Vesk::RefPtr<Vesk::Config> entry = Mapping();
    entry->SetString("identifier", "lobby_chat");
    entry->SetString("login", user->login.c_str());
    entry->SetString("msg", text);
    PutInt(entry.Get(), "userID", user->id);
    Vesk::RefPtr<Vesk::Config> messages(new Vesk::ConfigSequence);
    messages->Append(entry.Get());
    Vesk::RefPtr<Vesk::Config> info = Mapping();
    info->Set("messages", messages.Get());
    Vesk::RefPtr<Vesk::NetMessageConfig> line(new Vesk::NetMessageConfig(-1, 0));
    // Untyped server queries go to the listeners of plain configuration messages.
    line->GetBody()->SetString("messageID", Vesk::kNetMessageConfigTypeName);
    line->GetBody()->SetString("query", "server_lobby_info");
    line->GetBody()->Set("data", info.Get());
    // The sender is among the receivers, so he gets his own line back from the server.
    for (Vesk::RudpPeer& other : m_host->peers)
        if (other.state == Vesk::kRudpConnected && UserOf(&other))
            out[&other].push_back(Vesk::RefPtr<Vesk::NetMessage>(line.Get()));
    ++m_relayedChat;
    return true;
}

// Adds what a client needs to load a lobby session to the "session_loaded" reply. Unlike Describe
// it gives the seat with the user and leaves it out for unseated ones.
void LoopbackGameServer::DescribeForLoad(const LobbySession& session, Vesk::Config* reply)
{
    // Derived from the id alone, so all clients of a session get the same seed however often they
    // load: session 1 gives 7919 + 17 = 7936.
    reply->Set("seed", new Vesk::ConfigScalar(int(session.id * 7919 + 17)));
    reply->Set("version", new Vesk::ConfigScalar(1));
    PutInt(reply, "state", session.state);
    reply->SetString("sessionName", session.name.c_str());
    // Takes the next value of the counter that stamps the lobby updates, here as a number instead
    // of text.
    reply->Set("loadTimeStamp", new Vesk::ConfigScalar((long long)++m_lobbyClock));
    if (session.settings) reply->Set("settings", session.settings.Get());
    Vesk::RefPtr<Vesk::Config> users(new Vesk::ConfigSequence);
    for (int32_t userId : session.users) {
        Vesk::RefPtr<Vesk::Config> u = Mapping();
        PutInt(u.Get(), "userID", userId);
        for (const LobbyUser& known : m_tokenUsers)
            if (known.id == userId) u->SetString("login", known.login.c_str());
        auto seat = session.slotOf.find(userId);
        if (seat != session.slotOf.end() && seat->second >= 0) {
            Vesk::RefPtr<Vesk::Config> slot = Mapping();
            PutInt(slot.Get(), "id", seat->second);
            u->Set("slot", slot.Get());
        }
        users->Append(u.Get());
    }
    reply->Set("users", users.Get());
}

// Sends a message to all connected peers at once, with or without a user. It is packed by
// TestEnvelope, so it suits clients that use this envelope, not the one set by UseEnvelope.
void LoopbackGameServer::Broadcast(const std::string& messageId, const std::string& dataJson, uint16_t staleBy)
{
    Vesk::RefPtr<Vesk::NetMessageConfig> message(new Vesk::NetMessageConfig(-1, 0));
    message->GetBody()->SetString("messageID", messageId.c_str());
    message->GetBody()->Set("data", Vesk::ParseYaml(Vesk::String(dataJson.c_str())));
    std::vector<Vesk::RefPtr<Vesk::NetMessage>> one{Vesk::RefPtr<Vesk::NetMessage>(message.Get())};
    std::vector<uint8_t> bytes;
    // staleBy makes the header confirm an older number: with 10 received and 3 given it says 7.
    // The sum wraps, so 1 and 3 give 65534.
    m_envelope.acknowledged = uint16_t(m_received - staleBy);
    m_envelope.Pack(one, 0, 0, 0, bytes);
    for (Vesk::RudpPeer& peer : m_host->peers)
        if (peer.state == Vesk::kRudpConnected)
            Vesk::rudp_peer_send(&peer, 0, Vesk::rudp_packet_create(bytes.data(), bytes.size(), Vesk::kRudpPacketReliable));
}

// Cuts the connections but keeps the host, tokens, sessions and stored events, so clients can
// connect again to the same state.
void LoopbackGameServer::DropAll()
{
    for (Vesk::RudpPeer& peer : m_host->peers)
        if (peer.state != Vesk::kRudpDisconnected) Vesk::rudp_peer_disconnect_now(&peer, nullptr);
}

// Locked, because a test may add routes while the server thread is already answering requests.
void LoopbackHttpsRoutes::Add(const std::string& pathPrefix, LoopbackHttpsServer::Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes.emplace_back(pathPrefix, std::move(handler));
}

// The longest matching prefix wins, whatever the order of adding: "/a/b/c" goes to "/a/b" before
// "/a". Of two equal prefixes the first one added is used.
LoopbackHttpsServer::Reply LoopbackHttpsRoutes::operator()(const LoopbackHttpsServer::Request& request) const
{
    // The handler is copied under the lock and called after it is released, so it may run long or
    // add routes itself.
    LoopbackHttpsServer::Handler best;
    size_t bestLength = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The test for an empty best lets a prefix of length 0 match, as a route for everything
        // else.
        for (const auto& [prefix, handler] : m_routes)
            if (request.path.rfind(prefix, 0) == 0 && (!best || prefix.size() > bestLength)) {
                best = handler;
                bestLength = prefix.size();
            }
    }
    if (!best) return LoopbackHttpsServer::Reply{404, "not found"};
    return best(request);
}

// The returned handler shares the routes: they live as long as it does, and routes added later are
// found too.
LoopbackHttpsServer::Handler LoopbackHttpsRoutes::Of(std::shared_ptr<LoopbackHttpsRoutes> routes)
{
    return [routes](const LoopbackHttpsServer::Request& request) { return (*routes)(request); };
}

// The certificate comes first, since the server presents it and the client is told to trust it. If
// the server can't listen, false is returned and http isn't created.
bool LoopbackHttpsSite::Start()
{
    certificate = TestCertificate::Make("127.0.0.1");
    https = std::make_unique<LoopbackHttpsServer>(certificate, LoopbackHttpsRoutes::Of(routes));
    if (!https->Ok()) return false;
    http = std::make_unique<Vesk::HttpRequestManager>();
    http->SetCertificates(certificate.certificatePem.c_str());
    return true;
}

// The body is the token's 256 raw bytes followed directly by the document. The length is given
// because the token may contain null bytes, which would otherwise cut it short.
std::string MakeSignInReply(const Vesk::ConnectionKeys& keys, const std::string& document)
{
    return std::string(reinterpret_cast<const char*>(keys.connectToken), 256) + document;
}

// Answers a sign-in by the login's place in the list: the second login gets the second keys and
// user id 2. So keys must be listed in the order of the logins and issued for user ids counted
// from 1.
LoopbackHttpsServer::Handler SignInHandler(std::vector<std::string> logins, std::vector<Vesk::ConnectionKeys> keys,
                                           uint16_t port)
{
    return [logins = std::move(logins), keys = std::move(keys), port](const LoopbackHttpsServer::Request& request) {
        const auto login = request.form.find("login");
        size_t i = 0;
        while (login != request.form.end() && i < logins.size() && login->second != logins[i]) ++i;
        // An unknown or absent login, or one without keys, is signed in as the first user. Both
        // lists therefore need at least one entry.
        if (i >= logins.size() || i >= keys.size()) i = 0;
        return LoopbackHttpsServer::Reply{
            200, MakeSignInReply(keys[i], MakeSignInDocument(keys[i], port, true, "", int32_t(i + 1), logins[i]))};
    };
}

// Writes the sign-in document as YAML. extra is added at the end on lines of its own, so it must
// be complete top-level entries; login is written without quotes and must be plain text.
std::string MakeSignInDocument(const Vesk::ConnectionKeys& keys, uint16_t port, bool encryption, const std::string& extra,
                               int32_t userId, const std::string& login)
{
    const Vesk::String up = Vesk::ToBase64(keys.clientToServerKey, 32);
    const Vesk::String down = Vesk::ToBase64(keys.serverToClientKey, 32);
    return "server_addresses:\n  - {host: 127.0.0.1, port: " + std::to_string(port) +
           ", type: ipv4}\nclient_to_server_key: \"" + up.CStr() + "\"\nserver_to_client_key: \"" + down.CStr() +
           "\"\nencryption: " + (encryption ? "true" : "false") +
           "\nserver_version: 350\nuserid: " + std::to_string(userId) + "\nlogin: " + login +
           "\ntoken_client: tc-1\ntoken_onetime: to-1\n"
           "timeoutLimit: 4\ntimeoutMinimum: 300\ntimeoutMaximum: 800\nping: 50\nlast_ack_msg: 65535\n" +
           extra;
}

}  // namespace civtest
