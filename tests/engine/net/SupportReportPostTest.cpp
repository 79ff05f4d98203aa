// The support report posted through the program's HTTP request manager: the
// form reaches the service, the reply's status decides the outcome, and a
// report that goes away first hears nothing.
#include "engine/net/SupportReportPost.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "tests/support/FileDrives.h"
#include "tests/support/LoopbackServer.h"

namespace Vesk {
namespace {

struct Outcome {
    int calls = 0;
    bool success = false;
    // Matches the plain callback that SetCompletion takes; the object pointer given there comes
    // back as the first argument. Counting the calls also reveals a completion reported twice.
    static void Record(void* object, bool ok)
    {
        auto* o = static_cast<Outcome*>(object);
        ++o->calls;
        o->success = ok;
    }
};

class SupportReportPostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_rom, m_ram));
        const civtest::TestCertificate certificate = civtest::TestCertificate::Make("127.0.0.1");
        // Written before the request manager is created, so that the loopback server's own
        // certificate is at hand as a trusted one.
        std::ofstream(m_rom / "cacert.pem") << certificate.certificatePem;
        // Both replies have the same body, so only the status, 200 or 500, can tell success from
        // failure.
        m_server = std::make_unique<civtest::LoopbackHttpsServer>(certificate, [](const auto& request) {
            return civtest::LoopbackHttpsServer::Reply{request.path == "/report" ? 200 : 500, "ok"};
        });
        ASSERT_TRUE(m_server->Ok());
        m_manager = std::make_unique<HttpRequestManager>();
        m_transport = std::make_unique<HttpSupportReportTransport>(*m_manager);
        SetSupportReportTransport(m_transport.get());
    }
    void TearDown() override
    {
        // Taken down in reverse order of creation, since the transport was built on a reference to
        // the manager. Its destructor also clears the global pointer set in SetUp.
        m_transport.reset();
        EXPECT_EQ(nullptr, GetSupportReportTransport()) << "the transport takes itself away";
        m_manager.reset();
        m_server.reset();
        m_drives.Stop();
    }
    // Builds a report without sending it. It keeps a pointer to the outcome, so the outcome must
    // be declared first and outlive it.
    std::unique_ptr<SupportReport> Report(const char* path, Outcome& outcome)
    {
        auto report = std::make_unique<SupportReport>();
        report->url = (m_server->BaseUrl() + path).c_str();
        report->text = "It crashed & burned.";
        report->gameId = "7";
        report->attachData = false;
        report->SetCompletion(&outcome, &Outcome::Record);
        return report;
    }
    // Requests advance only through Update, called here about once a millisecond; false means no
    // completion within 3000 rounds.
    bool Pump(const Outcome& outcome)
    {
        for (int i = 0; i < 3000 && outcome.calls == 0; ++i) {
            m_manager->Update();
            usleep(1000);
        }
        return outcome.calls > 0;
    }

    civtest::TempDir m_rom, m_ram;
    civtest::QuietFileDrives m_drives;
    std::unique_ptr<civtest::LoopbackHttpsServer> m_server;
    std::unique_ptr<HttpRequestManager> m_manager;
    std::unique_ptr<HttpSupportReportTransport> m_transport;
};

TEST_F(SupportReportPostTest, TheFormGoesOutAndTheStatusDecides)
{
    struct Case {
        const char* path;
        bool success;
    };
    for (const Case& c : {Case{"/report", true}, Case{"/broken", false}}) {
        Outcome outcome;
        std::unique_ptr<SupportReport> report = Report(c.path, outcome);
        report->Send();
        // The request is pending from Send until its completion, whichever way it ends.
        EXPECT_EQ(1u, m_transport->GetPendingCount());
        ASSERT_TRUE(Pump(outcome)) << c.path;
        EXPECT_EQ(1, outcome.calls);
        EXPECT_EQ(c.success, outcome.success) << c.path;
        EXPECT_EQ(0u, m_transport->GetPendingCount());
    }
    const auto requests = m_server->GetRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    // The ampersand separates fields in some form encodings, so finding the text whole shows that
    // it was carried as data.
    EXPECT_NE(std::string::npos, requests[0].form.at("info").find("It crashed & burned."));
    EXPECT_EQ("7", requests[0].form.at("gameID"));
    EXPECT_EQ(0u, requests[0].form.count("data")) << "nothing attached";
}

TEST_F(SupportReportPostTest, AReportThatGoesAwayFirstHearsNothing)
{
    Outcome outcome;
    std::unique_ptr<SupportReport> report = Report("/report", outcome);
    report->Send();
    // Destroyed before the first Update, so the completion cannot have run yet.
    report.reset();
    // Runs all 300 rounds instead of using Pump: that no call comes can only be seen by giving the
    // reply time to arrive.
    for (int i = 0; i < 300; ++i) {
        m_manager->Update();
        usleep(1000);
    }
    EXPECT_EQ(0, outcome.calls);
}

}  // namespace
}  // namespace Vesk
