// The statistics upload against the loopback account service: finished
// games are queued as result files and sent once each with the signed-in
// user's token, then the finished records; failures (a refused or failed
// request, an answer without status) are sent again at a later tick; the
// queue survives a restart; damaged or foreign queued files are dropped
// instead of blocking the queue; a record upload is not lost to a file
// upload that starts while it runs; and a store that goes while its
// request runs withdraws it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Compression.h"
#include "engine/core/Encodings.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/OnlineAccount.h"
#include "game/statistics/StatisticsStore.h"
#include "platform/s3eConfig.h"
#include "platform/s3eDevice.h"
#include "tests/game/session/GameSessionFixture.h"
#include "tests/support/FileDrives.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackStatistics.h"

namespace {

using Vesk::RefPtr;
using Zov::StatisticsStore;

// The tests run the store against an HTTPS server in the same process and check it from three
// sides: the queue files on the RAM drive, the requests the service recorded, and the store's own
// queue and records. FinishGame plays a game to its end and hands it to the store, and Tick gives
// the store one upload step and then pumps the transfers. Between ticks a test changes what the
// store sees through the fields of Uplink. Tests that need a request still under way call Update
// without Settle.
constexpr char kUploadFolder[] = "profiles/Ann/";
constexpr char kToken[] = "issued-token-7";

// The answers the store gets are public fields, so a test can sign out or disconnect between two
// ticks without building a new store.
class Uplink : public Zov::StatisticsUplink {
public:
    // Signing out hides the account but keeps it, so setting signedIn back restores the same user
    // id and token.
    Vesk::OnlineAccount* GetAccount() override { return signedIn ? account.Get() : nullptr; }
    bool IsConnected() override { return connected; }
    Vesk::String GetServerName() override { return server; }
    int32_t GetGameId() override { return 2; }
    Vesk::HttpRequestManager* GetHttp() override { return http; }

    RefPtr<Vesk::OnlineAccount> account{new Vesk::OnlineAccount()};
    bool signedIn = true;
    bool connected = true;
    Vesk::String server = "production";
    Vesk::HttpRequestManager* http = nullptr;
};

class StatisticsUploadTest : public sessiontest::SessionTest {
protected:
    void SetUp() override
    {
        // The service's address is a setting of the platform's configuration.
        ASSERT_EQ(S3E_RESULT_SUCCESS, s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG |
                                                    S3E_DEVICE_INIT_CONFIG | S3E_DEVICE_INIT_ERROR |
                                                    S3E_DEVICE_INIT_TIMER));
        // A fatal assertion inside a helper returns from that helper alone; this wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
        certificate = civtest::TestCertificate::Make("127.0.0.1");
        routes = std::make_shared<civtest::LoopbackHttpsRoutes>();
        service.AddTo(*routes);
        // The account below gets the same pair of user 77 and token. A test that changes the token
        // on one side gets its uploads refused.
        service.Issue(77, kToken);
        https = std::make_unique<civtest::LoopbackHttpsServer>(certificate, civtest::LoopbackHttpsRoutes::Of(routes));
        ASSERT_TRUE(https->Ok());
        http.SetCertificates(certificate.certificatePem.c_str());
        // The address is known once the server is running, so the setting has to follow its start.
        s3eConfigSet("Net", "AccountServiceUrl", https->BaseUrl().c_str(), true);
        uplink.http = &http;
        uplink.account->userId = 77;
        uplink.account->tokenClient = kToken;
        // The store comes last because its constructor already reads the queue folder, which needs
        // the mounted drives. It gets a pointer to uplink, so later changes to the fields reach
        // it.
        store = new StatisticsStore(kUploadFolder, &uplink);
    }
    void TearDown() override
    {
        // The store goes first, while the request manager still exists, because it withdraws a
        // running request there. The server and the drives follow once nothing uses them.
        store.Reset();
        http.Clear();
        s3eConfigSet("Net", "AccountServiceUrl", "", true);
        https.reset();
        drives.Stop();
    }

    // A finished two-player game against a computer player: single-player
    // (recorded) or online (session id).
    void FinishGame(int seed, int onlineSession = 0)
    {
        config = new Zov::SessionConfig();
        config->seed = seed;
        config->sessionId = onlineSession;
        config->AddPlayer("Ann", false, 0, "", 1, true, false, false, true, false, 0, nullptr);
        config->AddPlayer("Bot", true, 0, "", 2, false, false, false, true, false, 0, nullptr);
        RenewSession();
        SetUpGame(2);
        players[1]->SetAI(1);
        session->SetGameKind(onlineSession ? Zov::GameSession::kMultiplayer : Zov::GameSession::kSinglePlayer);
        // A single-player record has to be begun before the game is stored, since the queued file
        // names it by its id. An online game has no record here and is known by its session id.
        if (!onlineSession) store->BeginGameRecord(*session);
        // The score follows the seed and keeps the first player ahead, as the finishing order
        // below says: seed 1 gives 101 against 90.
        P(0).GetImage()->culture = 100 + seed;
        P(1).GetImage()->culture = 90;
        std::vector<Zov::Player*> order = {&P(0), &P(1)};
        // The seed in the trace tells the uploads apart later: seed 2 must come back as "TRACE 2".
        store->StoreFinishedGame(*session, order, Vesk::String::Format("TRACE %d\nEOG_ORDER 0 1\n", seed));
    }
    // One tick of the upload timer, then the transfers until nothing runs.
    void Tick()
    {
        store->Update(1001);
        Settle();
    }
    // The server needs real time to answer, hence the short sleeps. The loop ends after 3000
    // rounds, about 1.5 s of sleeping, so a stuck transfer fails the checks that follow instead of
    // hanging the run.
    void Settle()
    {
        for (int i = 0; i < 3000 && http.GetPendingCount() > 0; ++i) {
            http.Update();
            usleep(500);
        }
    }
    std::string Stored(const char* name) { return ram.Path() + "/profiles/Ann/stats/stored/" + name; }
    // Undoes the two layers of the "data" field, base64 and then zlib. A broken stream gives a
    // marker text, so the comparison in the test fails with something readable.
    static std::string Unpacked(const std::string& base64)
    {
        const Vesk::String packed = Vesk::FromBase64(base64.c_str());
        // Starting from null keeps the std::free below valid when unpacking fails before a buffer
        // is allocated.
        unsigned char* out = nullptr;
        int length = 0;
        const bool ok = Vesk::ZlibUncompress(packed.CStr(), packed.Length(), out, length);
        std::string text = ok ? std::string(reinterpret_cast<char*>(out), size_t(length)) : "(not a zlib stream)";
        std::free(out);
        return text;
    }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    civtest::TestCertificate certificate;
    std::shared_ptr<civtest::LoopbackHttpsRoutes> routes;
    // Members go in reverse order, so the server below is destroyed before the service its routes
    // lead to, and the store before the uplink and the request manager it uses.
    civtest::LoopbackStatistics service;
    std::unique_ptr<civtest::LoopbackHttpsServer> https;
    Vesk::HttpRequestManager http;
    Uplink uplink;
    RefPtr<StatisticsStore> store;
};

TEST_F(StatisticsUploadTest, FinishedGamesAreSentOnceEachThenTheirRecords)
{
    FinishGame(1);
    FinishGame(2, 123456);
    // The single-player file: eight zero bytes, the record id's length and text, then the stream.
    const std::string single = civtest::ReadFile(Stored("1"));
    // The header takes 8 + 4 + 1 = 13 bytes for record "1", so a longer file has a stream after
    // it.
    ASSERT_GT(single.size(), 13u);
    // The explicit length 4 is needed because a plain C string would end at the first zero byte.
    EXPECT_EQ(std::string(8, '\0') + std::string("\1\0\0\0", 4) + "1", single.substr(0, 13));
    const std::string online = civtest::ReadFile(Stored("2"));
    // 123456 is 0x1E240, which gives the bytes 40 e2 01 and then zeros.
    EXPECT_EQ(std::string("\x40\xe2\x01\0\0\0\0\0", 8), online.substr(0, 8)) << "123456, little-endian";

    // Six ticks are more than three uploads need, so something sent twice would show in the counts
    // below.
    for (int i = 0; i < 6; ++i) Tick();
    const auto accepted = service.Accepted();
    ASSERT_EQ(3u, accepted.size()) << "two files, then the one record";
    EXPECT_EQ("singleplayer", accepted[0].at("sessionID"));
    EXPECT_EQ("TRACE 1\nEOG_ORDER 0 1\n", Unpacked(accepted[0].at("data")));
    EXPECT_NE(std::string::npos, accepted[0].at("singleConfig").find("\"result\""));
    EXPECT_EQ(std::string::npos, accepted[0].at("singleConfig").find("game")) << "the seed stays here";
    EXPECT_EQ("77", accepted[0].at("userID"));
    EXPECT_EQ("2", accepted[0].at("gameID"));
    EXPECT_EQ(0u, accepted[0].count("server")) << "not for the production servers";
    EXPECT_EQ("123456", accepted[1].at("sessionID"));
    EXPECT_EQ(0u, accepted[1].count("singleConfig"));
    EXPECT_EQ("TRACE 2\nEOG_ORDER 0 1\n", Unpacked(accepted[1].at("data")));
    EXPECT_EQ(0u, accepted[2].count("data")) << "the record alone";
    // Received also counts refused requests; equal sizes mean that nothing was refused or
    // repeated.
    EXPECT_EQ(service.Received().size(), accepted.size());
    EXPECT_FALSE(civtest::FileExists(Stored("1")) || civtest::FileExists(Stored("2")));
    // A fresh store reads the records back from the drive, so this checks that the mark was saved
    // and not just set in memory.
    EXPECT_TRUE(RefPtr<StatisticsStore>(new StatisticsStore(kUploadFolder, nullptr))->GetRecords()[0]->uploaded);
    EXPECT_TRUE(store->IsIdle());
}

TEST_F(StatisticsUploadTest, NothingLeavesWithoutAnAccountAConnectionOrHttps)
{
    FinishGame(1);
    uplink.server = "test";
    // The unary plus turns each lambda into a plain function pointer, which gives the three one
    // common type for the list.
    for (auto step : {+[](Uplink& u) { u.signedIn = false; }, +[](Uplink& u) { u.connected = false; },
                      +[](Uplink& u) { s3eConfigSet("Net", "AccountServiceUrl", "http://127.0.0.1:1", true); }}) {
        step(uplink);
        Tick();
        EXPECT_TRUE(service.Received().empty());
        uplink.signedIn = true;
        uplink.connected = true;
        s3eConfigSet("Net", "AccountServiceUrl", https->BaseUrl().c_str(), true);
    }
    // The game stayed queued through the three blocked ticks and leaves now that all the
    // conditions hold again.
    Tick();
    ASSERT_EQ(1u, service.Accepted().size());
    EXPECT_EQ("test", service.Accepted()[0].at("server"));
}

TEST_F(StatisticsUploadTest, QueuedGamesSurviveARestartAndFailuresAreSentAgain)
{
    uplink.signedIn = false;
    FinishGame(1);
    FinishGame(2, 555);
    Tick();
    // No request is running here because the user is signed out, so the new store has to find both
    // games from their files alone.
    store = new StatisticsStore(kUploadFolder, &uplink);  // the program starts again
    ASSERT_EQ(2u, store->GetQueue().size());
    EXPECT_EQ(2, store->GetHighestFileNumber());

    uplink.signedIn = true;
    service.FailNext(1);
    Tick();
    EXPECT_TRUE(service.Accepted().empty());
    EXPECT_TRUE(civtest::FileExists(Stored("1"))) << "a failed upload keeps its file";
    // A token the service did not issue is refused like any failure.
    uplink.account->tokenClient = "guessed";
    Tick();
    EXPECT_TRUE(service.Accepted().empty());
    uplink.account->tokenClient = kToken;
    // An answer without a status clears the mark too.
    store->Update(1001);
    ASSERT_TRUE(store->GetQueue().front().inFlight);
    Vesk::HttpRequest* request = store->GetQueue().front().request.get();
    // Taking the request out of the manager keeps a real answer from arriving, so the test can
    // complete it by hand with neither an error nor a status.
    http.Remove(request);
    request->error = 0;
    request->status = 0;
    request->callback(request, request->userData);
    EXPECT_FALSE(store->GetQueue().front().inFlight);
    EXPECT_TRUE(store->IsIdle());

    for (int i = 0; i < 5; ++i) Tick();
    ASSERT_EQ(3u, service.Accepted().size());
    EXPECT_EQ("singleplayer", service.Accepted()[0].at("sessionID"));
    // The failed first file kept its place ahead of the second.
    EXPECT_EQ("555", service.Accepted()[1].at("sessionID"));
    EXPECT_TRUE(store->GetQueue().empty());
}

TEST_F(StatisticsUploadTest, DamagedOrForeignQueuedFilesAreDropped)
{
    FinishGame(1);  // record 1, file 1
    const std::string valid = civtest::ReadFile(Stored("1"));
    const std::string stream = valid.substr(13);
    // Eight zero bytes mean no online session, so the id that follows is read as a record's.
    auto header = [](const std::string& length, const std::string& id) { return std::string(8, '\0') + length + id; };
    civtest::WriteFile(Stored("3"), std::string(5, '\0'));                                    // shorter than a header
    // The bytes are 2147483647, the largest signed 32-bit value, so adding an offset to it would
    // overflow.
    civtest::WriteFile(Stored("4"), header(std::string("\xff\xff\xff\x7f", 4), "1") + stream);  // a huge length
    // Length 2 fits "1x" here and "99" below, so these two files are wrong in the id alone.
    civtest::WriteFile(Stored("5"), header(std::string("\2\0\0\0", 4), "1x") + stream);        // not a number
    civtest::WriteFile(Stored("6"), header(std::string("\2\0\0\0", 4), "99") + stream);        // no such record
    civtest::WriteFile(Stored("7"), header(std::string("\1\0\0\0", 4), "1"));                  // no payload
    civtest::WriteFile(Stored("abc"), valid);
    civtest::WriteFile(Stored("0"), valid);
    store = new StatisticsStore(kUploadFolder, &uplink);
    ASSERT_EQ(6u, store->GetQueue().size()) << "1 and 3 to 7";
    EXPECT_EQ(7, store->GetHighestFileNumber());
    // Five drops and two uploads have to fit into four ticks, so a bad file must not cost a whole
    // tick.
    for (int i = 0; i < 4; ++i) Tick();
    ASSERT_EQ(2u, service.Accepted().size()) << "file 1, then record 1";
    for (const char* name : {"3", "4", "5", "6", "7"}) EXPECT_FALSE(civtest::FileExists(Stored(name))) << name;
    EXPECT_TRUE(civtest::FileExists(Stored("abc")));
    FinishGame(2);
    // Numbering goes on from 7, the highest number found at the start, although files 3 to 7 are
    // gone by now.
    EXPECT_TRUE(civtest::FileExists(Stored("8")));
}

TEST_F(StatisticsUploadTest, ARecordUploadOutlivesAFileUploadStartedMeanwhile)
{
    FinishGame(1);
    // The file goes first; the record's request is started, then a new game's file.
    Tick();
    // Update without Settle leaves the record's request running while the next game is stored.
    store->Update(1001);
    ASSERT_TRUE(store->IsRecordUploadInFlight());
    FinishGame(2, 4242);
    store->Update(1001);
    ASSERT_TRUE(store->GetQueue().front().inFlight);
    // Both requests finish here, and each answer has to be matched to its own upload, not to the
    // one started last.
    Settle();
    EXPECT_FALSE(store->IsRecordUploadInFlight());
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_EQ(3u, service.Received().size()) << "file 1, record 1 and file 2, each once";
    EXPECT_TRUE(store->GetRecords()[0]->uploaded);
}

TEST_F(StatisticsUploadTest, AStoreThatGoesWithdrawsItsRequest)
{
    FinishGame(1);
    service.Hold(true);
    store->Update(1001);
    ASSERT_FALSE(store->IsIdle());
    ASSERT_EQ(1u, http.GetPendingCount());
    store.Reset();
    EXPECT_EQ(0u, http.GetPendingCount()) << "no answer can reach the store that went";
    // Had the request stayed in the manager, these rounds could call back into the destroyed
    // store.
    for (int i = 0; i < 50; ++i) http.Update();
}

}  // namespace
