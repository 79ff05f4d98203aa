/*
 * Checks the HTTP request queue against a loopback HTTPS server, from form encoding to reply
 * limits. Tests build requests they own, add them to the manager and call Update until each is
 * done; the callback then records its address, which shows the order of completion. The manager
 * works on the plain pointers it is given, so a request must be removed before it is destroyed.
 * One test speaks TLS to the loopback server directly, and the last reaches the network through
 * File instead of a request.
 */
#include "engine/net/HttpRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/File.h"
#include "tests/support/FileDrives.h"
#include "tests/support/LoopbackServer.h"

namespace Vesk {
namespace {

TEST(HttpFormTest, EncodesFieldsInOrder)
{
    HttpRequest request;
    request.AddFormField("login", "bob smith");
    request.AddFormField("a&b", "x=y/z~_.-");
    request.AddFormFieldBase64("blob", "hi!");
    // A space becomes %20 rather than a plus sign, and names are escaped like values, so the & and
    // = that remain are separators. The marks ~ _ . - pass unchanged. The three bytes of "hi!"
    // encode to "aGkh" with no padding.
    EXPECT_STREQ(request.GetFormBody().CStr(), "login=bob%20smith&a%26b=x%3Dy%2Fz~_.-&blob=aGkh");
    EXPECT_TRUE(request.GetForm()[0]->IsKindOf(kHttpFormDataTypeName));
}

class HttpManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_rom, m_ram));
        ASSERT_EQ(0, s3eFileSetDrivePath("tmp://", m_tmp.Path().c_str()));
        const civtest::TestCertificate certificate = civtest::TestCertificate::Make("127.0.0.1");
        std::ofstream(m_rom / "cacert.pem") << certificate.certificatePem;
        m_server = std::make_unique<civtest::LoopbackHttpsServer>(certificate, [](const auto& request) {
            if (request.path == "/big") return civtest::LoopbackHttpsServer::Reply{200, std::string(300000, 'z')};
            // 2 << 20 is 2097152 bytes, twice the 1 MiB a request takes by default.
            if (request.path == "/huge") return civtest::LoopbackHttpsServer::Reply{200, std::string(2u << 20, 'h')};
            return civtest::LoopbackHttpsServer::Reply{200, "reply to " + request.path};
        });
        ASSERT_TRUE(m_server->Ok());
        m_manager = std::make_unique<HttpRequestManager>();
    }
    void TearDown() override
    {
        // The manager goes before the server and the drives, so it is no longer there to run a
        // transfer once they are gone.
        m_manager.reset();
        m_server.reset();
        m_drives.Stop();
    }
    std::unique_ptr<HttpRequest> Request(const std::string& path)
    {
        auto request = std::make_unique<HttpRequest>();
        request->url = (m_server->BaseUrl() + path).c_str();
        request->callback = [](HttpRequest* r, void* order) {
            // Runs for failed requests as well as for successful ones, so the length of the list
            // counts finished requests of both kinds.
            static_cast<std::vector<std::string>*>(order)->push_back(r->url.CStr());
        };
        // The list belongs to the fixture and outlives the requests, which are locals of each
        // test.
        request->userData = &m_order;
        return request;
    }
    bool Pump(const std::vector<HttpRequest*>& requests)
    {
        // Update does the work, so nothing advances unless this loop runs. It stops once all the
        // listed requests are done, or gives up after 3000 rounds of at least a millisecond.
        for (int i = 0; i < 3000; ++i) {
            m_manager->Update();
            bool all = true;
            for (HttpRequest* r : requests) all = all && r->done;
            if (all) return true;
            usleep(1000);
        }
        return false;
    }

    civtest::TempDir m_rom, m_ram, m_tmp;
    civtest::QuietFileDrives m_drives;
    std::unique_ptr<civtest::LoopbackHttpsServer> m_server;
    std::unique_ptr<HttpRequestManager> m_manager;
    std::vector<std::string> m_order;
};

TEST_F(HttpManagerTest, RunsRequestsOneAfterAnotherAndKeepsWholeReplies)
{
    auto big = Request("/big");
    auto small = Request("/small");
    auto refused = Request("");
    refused->url = "file:///etc/hostname";  // web addresses only
    auto unreachable = Request("");
    unreachable->url = "https://127.0.0.1:1/none";
    for (HttpRequest* r : {big.get(), small.get(), refused.get(), unreachable.get()}) m_manager->Add(r);
    m_manager->Update();
    // After one Update the first request is the current one; the others wait their turn in the
    // order they were added.
    EXPECT_EQ(m_manager->GetCurrent(), big.get());
    ASSERT_TRUE(Pump({big.get(), small.get(), refused.get(), unreachable.get()}));
    ASSERT_EQ(m_order.size(), 4u);
    EXPECT_EQ(m_order[0], big->url.CStr());
    EXPECT_EQ(m_order[1], small->url.CStr());
    EXPECT_EQ(big->status, 200);
    EXPECT_EQ(big->replyLength, 300000);
    EXPECT_EQ(big->reply.Length(), 300000);
    EXPECT_STREQ(small->reply.CStr(), "reply to /small");
    EXPECT_EQ(refused->error, -1);
    // Here the error field is what tells failure: the status stays 0 because no HTTP answer
    // arrived.
    EXPECT_EQ(unreachable->error, -1);  // a connection that never came is no success
    EXPECT_EQ(unreachable->status, 0);

    // A request done stays skipped; removing it is up to its owner.
    EXPECT_EQ(m_manager->GetPendingCount(), 4u);
    const size_t calls = m_order.size();
    // The finished requests are still in the list, and another Update must not call their
    // callbacks a second time.
    m_manager->Update();
    EXPECT_EQ(m_order.size(), calls);
    for (HttpRequest* r : {big.get(), small.get(), refused.get(), unreachable.get()}) m_manager->Remove(r);
    EXPECT_EQ(m_manager->GetPendingCount(), 0u);
}

// Each kind of request takes replies up to its own length, 1 MiB unless it
// says otherwise: a longer one ends the request as a failed transfer, and
// nothing past the length is kept.
TEST_F(HttpManagerTest, RepliesLongerThanTheRequestTakesAreRefused)
{
    auto big = Request("/big");  // 300000 bytes
    big->maxReplyBytes = 100000;
    auto fits = Request("/big");
    // Exactly the size of the reply, so the limit is inclusive: 300000 bytes pass at 300000, while
    // the request above fails at 100000.
    fits->maxReplyBytes = 300000;
    auto huge = Request("/huge");  // 2 MiB
    EXPECT_EQ(huge->maxReplyBytes, kDefaultMaxReplyBytes);
    for (HttpRequest* r : {big.get(), fits.get(), huge.get()}) m_manager->Add(r);
    ASSERT_TRUE(Pump({big.get(), fits.get(), huge.get()}));
    EXPECT_EQ(big->error, -1);
    // Part of the reply may have been kept before the transfer was ended, so the check is an upper
    // bound rather than zero.
    EXPECT_LE(big->replyLength, 100000);
    EXPECT_EQ(fits->error, 0);
    EXPECT_EQ(fits->replyLength, 300000);
    EXPECT_EQ(huge->error, -1);
    EXPECT_LE(huge->reply.Length(), int(kDefaultMaxReplyBytes));
    for (HttpRequest* r : {big.get(), fits.get(), huge.get()}) m_manager->Remove(r);
}

// A client that a busy machine slows down (here: a pause between connecting
// and its first handshake message, longer than the server's receive limit)
// still gets its answer.
TEST_F(HttpManagerTest, TheLoopbackServerWaitsForASlowClient)
{
    const std::string base = m_server->BaseUrl();
    // The port follows the last colon of the base address; the earlier one belongs to "https:".
    const int port = std::atoi(base.substr(base.rfind(':') + 1).c_str());
    mbedtls_net_context net;
    mbedtls_net_init(&net);
    net.fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(net.fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, ::connect(net.fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
    // The TCP connection is already open at this point, so the pause falls on the server's wait
    // for the first handshake message.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    mbedtls_ssl_config config;
    mbedtls_ssl_context ssl;
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&drbg);
    mbedtls_ssl_config_init(&config);
    mbedtls_ssl_init(&ssl);
    // The generator has to be seeded before the handshake, which draws its random bytes from it
    // through the config.
    mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy, nullptr, 0);
    mbedtls_ssl_config_defaults(&config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                MBEDTLS_SSL_PRESET_DEFAULT);
    // The server is the one under test, not its certificate.
    mbedtls_ssl_conf_authmode(&config, MBEDTLS_SSL_VERIFY_NONE);
    mbedtls_ssl_conf_rng(&config, mbedtls_ctr_drbg_random, &drbg);
    ASSERT_EQ(0, mbedtls_ssl_setup(&ssl, &config));
    mbedtls_ssl_set_bio(&ssl, &net, mbedtls_net_send, mbedtls_net_recv, nullptr);
    EXPECT_EQ(0, mbedtls_ssl_handshake(&ssl)) << "the server hung up on the slow client";
    const std::string ask = "GET /slow HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::string reply;
    // A TLS write may take fewer bytes than offered. A short write skips the reading, and the
    // empty reply then fails the check below.
    if (mbedtls_ssl_write(&ssl, reinterpret_cast<const unsigned char*>(ask.data()), ask.size()) == int(ask.size())) {
        unsigned char buffer[1024];
        // Reads until the result is 0 or negative, which covers both the end of the connection and
        // an error; the reply may come in several pieces.
        for (int n; (n = mbedtls_ssl_read(&ssl, buffer, sizeof buffer)) > 0;)
            reply.append(reinterpret_cast<char*>(buffer), size_t(n));
    }
    EXPECT_NE(std::string::npos, reply.find("reply to /slow")) << reply;
    // Freed from the user to the used: the session refers to the config, the config to the
    // generator, and the generator to the entropy source. The last call closes the socket.
    mbedtls_ssl_free(&ssl);
    mbedtls_ssl_config_free(&config);
    mbedtls_ctr_drbg_free(&drbg);
    mbedtls_entropy_free(&entropy);
    mbedtls_net_free(&net);
}

// The test programs look up loopback names only: any other name fails the
// test that asked for it, and the request goes nowhere.
TEST_F(HttpManagerTest, ATestThatAsksForAnOutsideNameFailsAndSendsNothing)
{
    auto outside = Request("");
    outside->url = "https://news.example.org/count";
    m_manager->Add(outside.get());
    // The plain form of this macro sees failures of the calling thread alone; this one also
    // catches a failure reported from another thread. It expects exactly one, with the given text
    // in it.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(ASSERT_TRUE(Pump({outside.get()})), "not the loopback's");
    EXPECT_EQ(outside->error, -1);
    m_manager->Remove(outside.get());
}

TEST_F(HttpManagerTest, FilesOpenedByWebAddressArriveThroughTheManager)
{
    File file;
    ASSERT_TRUE(file.Open((m_server->BaseUrl() + "/file.txt").c_str(), "rb", true));
    char text[18] = {};
    // "reply to " and "/file.txt" are nine characters each. The test never calls Update, so the
    // whole reply has to be there when Open returns.
    ASSERT_EQ(file.GetSize(), 18);
    ASSERT_TRUE(file.Read(text, 18));
    EXPECT_EQ(std::string(text, 18), "reply to /file.txt");
}

}  // namespace
}  // namespace Vesk
