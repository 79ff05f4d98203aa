// The analytics service against the loopback account service: nothing kept
// or sent without consent, events that survive a restart, batches of ten
// deleted only after a 200, and failed or unanswered uploads sent again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/NameTables.h"
#include "engine/net/HttpRequest.h"
#include "framework/services/analytics/Analytics.h"
#include "tests/support/FileDrives.h"
#include "tests/support/LoopbackAnalytics.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Duv::AnalyticsTracker;
using Answer = civtest::LoopbackAnalytics::Answer;

class Source : public Duv::AnalyticsSource {
public:
    // The manager is borrowed from the fixture, which sets the pointer in SetUp and owns the
    // object.
    Vesk::HttpRequestManager* GetHttp() override { return http; }
    // The address is read from the field at each call, so a test can change it before it starts a
    // new run.
    Vesk::String GetServiceAddress() override { return address.c_str(); }
    int GetGameId() override { return 2; }
    int GetServerVersion() override { return 352; }
    Vesk::String GetServerName() override { return server.c_str(); }

    Vesk::HttpRequestManager* http = nullptr;
    std::string address;
    std::string server = "production";
};

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
        // The certificate is made for the very address the server is reached at, so the host check
        // of the https connection can succeed.
        certificate = civtest::TestCertificate::Make("127.0.0.1");
        auto routes = std::make_shared<civtest::LoopbackHttpsRoutes>();
        endpoint.AddTo(*routes);
        server = std::make_unique<civtest::LoopbackHttpsServer>(certificate, civtest::LoopbackHttpsRoutes::Of(routes));
        ASSERT_TRUE(server->Ok());
        http = std::make_unique<Vesk::HttpRequestManager>();
        // The test certificate is known to no system store, so the manager must be given it, or
        // every upload would fail in the handshake.
        http->SetCertificates(certificate.certificatePem.c_str());
        source.http = http.get();
        source.address = server->BaseUrl();
    }
    void TearDown() override
    {
        // The order matters: the tracker reaches the HTTP manager through the source's plain
        // pointer, so it goes first, then the manager with its connections, then the server, and
        // last the drives that hold the files.
        tracker.reset();
        http.reset();
        server.reset();
        drives.Stop();
    }

    // A new tracker, as a new run of the program makes it.
    AnalyticsTracker& NewRun()
    {
        // The old tracker is destroyed before the new one is built. With the assignment alone the
        // new one would be constructed first, and two trackers would work on the same files for a
        // moment.
        tracker.reset();
        tracker = std::make_unique<AnalyticsTracker>(&source);
        // The short limit lets an unanswered upload fail after 400 ms, well inside the time Tick
        // waits.
        tracker->SetRequestTimeoutMs(400);
        return *tracker;
    }
    // One tick of the tracker (more than its interval), then the HTTP
    // manager until the upload it started, if any, has its answer.
    void Tick(float ms = AnalyticsTracker::kIntervalMs + 1.0f)
    {
        // The default is one millisecond above the interval, so a single call is enough to make
        // the tracker do its periodic work.
        tracker->Update(ms);
        // Waited for by time: on a busy machine a loopback handshake alone can
        // take seconds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Running out of time is no failure in itself; the loop just ends, and the checks that
        // follow in the test show what is missing.
        while (http->GetPendingCount() > 0 && std::chrono::steady_clock::now() < end) {
            http->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::set<int> EventFiles() const
    {
        std::set<int> numbers;
        // With an error code the iterator does not throw when the folder is missing; it is at its
        // end at once, and the set comes back empty. A file whose name does not begin with a
        // number would make the conversion throw.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(ram / "analytics/events", error))
            numbers.insert(std::stoi(entry.path().filename().string()));
        return numbers;
    }
    std::vector<std::string> QueuedNames() const
    {
        std::vector<std::string> names;
        for (const auto& event : tracker->GetQueue()) names.emplace_back(event.name.CStr());
        return names;
    }
    // Creates the folders on the way and replaces a file that is already there. An empty text
    // still makes the file, which is enough for markers that count by being present.
    void WriteRam(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(ram / name).parent_path());
        std::ofstream(ram / name) << text;
    }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    civtest::TestCertificate certificate;
    civtest::LoopbackAnalytics endpoint;
    std::unique_ptr<civtest::LoopbackHttpsServer> server;
    std::unique_ptr<Vesk::HttpRequestManager> http;
    Source source;
    std::unique_ptr<AnalyticsTracker> tracker;
};

TEST_F(AnalyticsTest, NothingIsWrittenOrSentWithoutConsent)
{
    // A disable request is already waiting. Without consent it is not even used up: it must still
    // be the only file at the end, and no event about it may be queued.
    WriteRam("analytics/dis", "");
    AnalyticsTracker& analytics = NewRun();
    analytics.OnSessionStart(false);
    analytics.LogEvent("MM");
    analytics.LogEventWithParams("IG", {{"GT", "CG"}});
    analytics.OnSessionEnd(true);
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_TRUE(analytics.GetQueue().empty());
    EXPECT_EQ(0u, endpoint.PostCount());
    // Lists the names directly below analytics, so a newly made events folder would show up as
    // well as a file.
    EXPECT_EQ(std::set<std::string>{"dis"}, [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(ram / "analytics"))
            names.insert(entry.path().filename().string());
        return names;
    }()) << "no file beside what was there";
    EXPECT_TRUE(analytics.GetInstallId().IsEmpty());
}

TEST_F(AnalyticsTest, ConsentStartsTheRunAndWithdrawingItDeletesTheQueue)
{
    AnalyticsTracker& analytics = NewRun();
    // The session starts before consent is given and logs nothing at that point. SetConsent then
    // supplies the start and base parameter events itself, so they come first, numbered 1 and 2,
    // and MM gets 3.
    analytics.OnSessionStart(false);
    analytics.SetConsent(true);
    analytics.LogEvent("MM");
    EXPECT_EQ((std::vector<std::string>{"sessionStart", "baseParams", "MM"}), QueuedNames());
    EXPECT_EQ((std::set<int>{1, 2, 3}), EventFiles());
    const Vesk::String id = analytics.GetInstallId();
    EXPECT_EQ(32, id.Length()) << "a random id of this install";
    // The id must not be derived from the device by simply copying its id, or it would remain the
    // same across installs.
    EXPECT_NE(Vesk::GetDeviceId(), id);
    EXPECT_EQ(0u, analytics.GetBaseParams().count("jexID")) << "the store's user id names the person";
    // A tick writes the time file, so its removal after the consent is withdrawn is checked on a
    // file that was really there.
    Tick();

    analytics.SetConsent(false);
    EXPECT_TRUE(analytics.GetQueue().empty());
    EXPECT_TRUE(EventFiles().empty());
    for (const char* gone : {"analytics/a_time.yaml", "analytics/install_id", "analytics/consent"})
        EXPECT_FALSE(std::filesystem::exists(ram / gone)) << gone;
    // Logging after the withdrawal must not bring the events folder's content back.
    analytics.LogEvent("MM");
    Tick();
    EXPECT_TRUE(EventFiles().empty());

    analytics.SetConsent(true);
    EXPECT_NE(id, analytics.GetInstallId()) << "a new consent, a new id";
}

// A run that ended without "sessionEnd" gets one at the next start, dated
// from the time file unless the last kept event is later; and the "EDIS"
// event of the disable request is numbered after the kept events (it took
// number 1 and replaced the first of them).
TEST_F(AnalyticsTest, EventsSurviveARestartAndANewRunNumbersAfterThem)
{
    // The time file's moment from the last kept event's: later, or earlier
    // (then the supplied end follows the last queued event by 1 ms).
    for (const long long offset : {600000LL, -600000LL}) {
        SCOPED_TRACE(offset);
        // The second pass starts from an empty folder; otherwise its numbers would continue after
        // the events of the first pass.
        std::filesystem::remove_all(ram / "analytics");
        AnalyticsTracker& first = NewRun();
        first.SetConsent(true);
        first.OnSessionStart(false);
        first.LogEventWithParams("IG", {{"GT", "CG"}, {"ID", "7"}});
        const long long last = first.GetQueue().back().timestamp;
        tracker.reset();  // killed: no "sessionEnd"
        // Replaces the time file to set how long the lost run seems to have lasted: ten minutes
        // past its last event, or ten minutes before it.
        WriteRam("analytics/a_time.yaml", std::to_string(last + offset));
        WriteRam("analytics/dis", "");

        // Consent is not given again here. It was stored by the first run, and the new tracker
        // picks it up from there.
        AnalyticsTracker& second = NewRun();
        second.OnSessionStart(false);
        EXPECT_EQ((std::vector<std::string>{"sessionStart", "baseParams", "IG", "EDIS", "sessionEnd", "sessionStart",
                                            "baseParams"}),
                  QueuedNames());
        std::vector<int> numbers;
        for (const auto& event : second.GetQueue()) numbers.push_back(event.number);
        // The three kept events hold 1 to 3, the disable event takes 4, the supplied end 5, and
        // the new run begins at 6.
        EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7}), numbers);
        auto it = second.GetQueue().begin();
        // The iterator is moved step by step along the queue: two steps to IG, one more to EDIS,
        // one more to the supplied sessionEnd.
        std::advance(it, 2);
        EXPECT_EQ("7", std::string(it->params->GetString("ID", "").CStr())) << "read back from its file";
        std::advance(it, 1);
        const long long edis = it->timestamp;
        std::advance(it, 1);
        // With +600000 the time file is later than every queued event, so its moment is used
        // unchanged. With -600000 it lies before EDIS, and the end is placed 1 ms after that
        // event, which keeps the times in order.
        EXPECT_EQ(offset > 0 ? last + offset : edis + 1, it->timestamp);
        // The request is used up once its event is queued; a file left behind would log EDIS again
        // at each start.
        EXPECT_FALSE(std::filesystem::exists(ram / "analytics/dis"));
    }
}

TEST_F(AnalyticsTest, BatchesOfTenAreDeletedOnlyAfterTheServiceAcceptedThem)
{
    AnalyticsTracker& analytics = NewRun();
    analytics.SetConsent(true);
    analytics.OnSessionStart(false);
    for (int i = 0; i < 9; ++i) analytics.LogEvent("MM");
    // sessionStart and baseParams plus nine MM make 11, one more than a batch holds, so the last
    // event has to wait for a second upload.
    ASSERT_EQ(11u, analytics.GetQueue().size());

    endpoint.SetAnswer(Answer::kError);
    Tick();
    ASSERT_EQ(1u, endpoint.PostCount());
    EXPECT_EQ(10, endpoint.Posts()[0].EventCount());
    EXPECT_EQ(11u, EventFiles().size()) << "kept after a failure";
    EXPECT_EQ(11u, analytics.GetQueue().size());
    // The flag must be cleared after a failure, since events still marked as being sent would not
    // be picked for the next batch.
    for (const auto& event : analytics.GetQueue()) EXPECT_FALSE(event.inFlight);

    endpoint.SetAnswer(Answer::kOk);
    // After the first failure the wait is a single interval, so this one tick is enough to send
    // again.
    Tick();
    ASSERT_EQ(2u, endpoint.PostCount());
    EXPECT_EQ(10, endpoint.Posts()[1].EventCount()) << "the same batch again";
    // Exactly the ten accepted events lose their files. Number 11 was not part of the batch and
    // stays.
    EXPECT_EQ(std::set<int>{11}, EventFiles());
    Tick();
    ASSERT_EQ(3u, endpoint.PostCount());
    EXPECT_EQ(1, endpoint.Posts()[2].EventCount());
    EXPECT_TRUE(EventFiles().empty());
    EXPECT_TRUE(analytics.GetQueue().empty());
    Tick();
    EXPECT_EQ(3u, endpoint.PostCount()) << "nothing to send";
    EXPECT_TRUE(std::filesystem::exists(ram / "analytics/a_time.yaml")) << "the time is kept at every tick";

    // The post is copied into a local, which keeps its events alive while the pointer below refers
    // to one of them.
    const civtest::LoopbackAnalytics::Post post = endpoint.Posts()[0];
    const Vesk::Config* first = post.events->GetItem(0);
    EXPECT_EQ("sessionStart", std::string(first->GetString("name", "").CStr()));
    EXPECT_GT(first->GetInt64("timestamp", 0), 0);
    // The event was logged without parameters, yet the uploaded form has a params mapping, so the
    // service finds the same shape for each event.
    EXPECT_TRUE(first->HasMapping("params"));
}

// An upload without an answer (a server that says nothing, or a reply
// without a status) is a failure: the batch leaves the air and is sent again
// after a wait that grows with each failure, so later uploads go on.
TEST_F(AnalyticsTest, AnUnansweredUploadIsSentAgainAfterAGrowingWait)
{
    AnalyticsTracker& analytics = NewRun();
    analytics.SetConsent(true);
    analytics.OnSessionStart(false);
    endpoint.SetAnswer(Answer::kNothing);
    // The server stays silent, so this returns once the 400 ms limit has ended the request and the
    // failure has been handled.
    Tick();
    ASSERT_EQ(1u, endpoint.PostCount());
    for (const auto& event : analytics.GetQueue()) EXPECT_FALSE(event.inFlight);
    Tick();
    EXPECT_EQ(2u, endpoint.PostCount()) << "the first wait is one interval";
    // The second failure doubled the wait: this tick falls within it and sends nothing, and the
    // next one makes the third upload.
    Tick();
    EXPECT_EQ(2u, endpoint.PostCount()) << "the second is two";
    Tick();
    EXPECT_EQ(3u, endpoint.PostCount());

    endpoint.SetAnswer(Answer::kOk);
    // The third failure lengthens the wait further. The loop allows up to four ticks and stops as
    // soon as the queue is empty, so the test does not depend on the exact length.
    for (int i = 0; i < 4 && !analytics.GetQueue().empty(); ++i) Tick();
    EXPECT_TRUE(analytics.GetQueue().empty());
    EXPECT_TRUE(EventFiles().empty());
}

// A finished request with status 0 and no transport error left its batch
// in the air for good, and no later upload was made in the whole run.
TEST_F(AnalyticsTest, AReplyWithStatusZeroIsAFailureToo)
{
    AnalyticsTracker& analytics = NewRun();
    analytics.SetConsent(true);
    analytics.OnSessionStart(false);
    // Tick is not used here because it would run the request to its real answer. One update of
    // each side starts the upload and leaves it as the current request, which the test then
    // finishes by hand.
    analytics.Update(AnalyticsTracker::kIntervalMs + 1.0f);
    http->Update();
    Vesk::HttpRequest* request = http->GetCurrent();
    ASSERT_NE(nullptr, request);
    request->status = 0;
    request->error = 0;
    request->done = true;
    // The callback reports the end of the request to its owner. Afterwards the manager must have
    // no current request, or later uploads would be stuck behind this one.
    request->callback(request, request->userData);
    EXPECT_EQ(nullptr, http->GetCurrent());
    for (const auto& event : analytics.GetQueue()) EXPECT_FALSE(event.inFlight);

    Tick();
    EXPECT_TRUE(analytics.GetQueue().empty()) << "sent again and accepted";
    // Both events of the start, sessionStart and baseParams, are in the repeated upload. The last
    // post is taken because the request ended by hand may or may not have reached the server.
    EXPECT_EQ(2, endpoint.Posts().back().EventCount());
}

TEST_F(AnalyticsTest, TheFormNamesTheGameTheInstallAndAServerOtherThanProduction)
{
    struct Case {
        const char* server;
        size_t fields;
    };
    // The server name is sent only when it is not production, so the staging case has one field
    // more, 4 instead of 3.
    for (const Case& c : {Case{"production", 3}, Case{"staging", 4}}) {
        SCOPED_TRACE(c.server);
        source.server = c.server;
        // The endpoint counts over the whole test, so each case compares with the number found at
        // its start.
        const size_t before = endpoint.PostCount();
        AnalyticsTracker& analytics = NewRun();
        analytics.SetConsent(true);
        analytics.OnSessionStart(false);
        Tick();
        ASSERT_EQ(before + 1, endpoint.PostCount());
        const auto form = endpoint.Posts().back().form;
        EXPECT_EQ(c.fields, form.size());
        EXPECT_EQ("2", form.at("gameID"));
        EXPECT_EQ(std::string(analytics.GetInstallId().CStr()), form.at("deviceID"));
        if (c.fields == 4) { EXPECT_EQ(c.server, form.at("server")); }
        // Withdrawing consent empties the queue and deletes the files, so the next case does not
        // inherit events from this one.
        analytics.SetConsent(false);
    }

    // Only to a configured https address.
    for (const std::string& address : {std::string(), std::string("http://127.0.0.1:1")}) {
        source.address = address;
        const size_t before = endpoint.PostCount();
        AnalyticsTracker& analytics = NewRun();
        analytics.SetConsent(true);
        analytics.OnSessionStart(false);
        Tick();
        EXPECT_EQ(before, endpoint.PostCount()) << address;
        // Nothing is pending either, so no request was made at all; a request that was made and
        // failed would also have left the post count unchanged.
        EXPECT_EQ(0u, http->GetPendingCount()) << address;
        EXPECT_EQ(2u, analytics.GetQueue().size()) << "kept for later";
        analytics.SetConsent(false);
    }
}

TEST_F(AnalyticsTest, MoreThanTenThousandKeptEventsDisableTheServiceForGood)
{
    AnalyticsTracker& first = NewRun();
    first.SetConsent(true);
    // The files are written directly, after the consent and before the start that counts them. One
    // more than the limit is enough, and their content may be empty.
    for (int i = 1; i <= AnalyticsTracker::kQueueLimit + 1; ++i) WriteRam("analytics/events/" + std::to_string(i), "");
    first.OnSessionStart(false);
    EXPECT_TRUE(first.IsDisabled());
    // This marker is what carries the decision to later runs; the next tracker is disabled without
    // looking at a new request or consent.
    EXPECT_TRUE(std::filesystem::exists(ram / "analytics/dis_n"));

    AnalyticsTracker& next = NewRun();
    next.OnSessionStart(false);
    next.LogEvent("MM");
    Tick();
    EXPECT_TRUE(next.IsDisabled());
    // The event files are still on disk from the first run, but a disabled tracker does not load
    // them, logs nothing and uploads nothing.
    EXPECT_TRUE(next.GetQueue().empty());
    EXPECT_EQ(0u, endpoint.PostCount());
}

TEST_F(AnalyticsTest, ARunLogsItsStartItsPausesAndItsEnd)
{
    AnalyticsTracker& analytics = NewRun();
    analytics.SetConsent(true);
    analytics.OnSessionStart(false);
    // An end with true is a pause and the start with true its resume; each is marked by a
    // parameter. The resume logs no second baseParams, so the five calls and events come to 5 and
    // not 6.
    analytics.OnSessionEnd(true);
    analytics.OnSessionStart(true);
    analytics.OnSessionEnd(false);
    std::vector<std::string> seen;
    for (const auto& event : analytics.GetQueue()) {
        std::string line = event.name.CStr();
        // An event logged without parameters may have none at all, so the pointer is checked
        // first. The line then holds just the name, as for the first and last events.
        if (event.params)
            for (const auto& [key, value] : event.params->GetMap()) line += std::string(" ") + key.CStr() + "=" + value->AsString().CStr();
        seen.push_back(line);
    }
    ASSERT_EQ(5u, seen.size());
    EXPECT_EQ("sessionStart", seen[0]);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with the name. The space after it shows that at least one parameter follows.
    EXPECT_EQ(0u, seen[1].rfind("baseParams ", 0)) << seen[1];
    EXPECT_NE(std::string::npos, seen[1].find("serverVersion=352"));
    EXPECT_EQ("sessionEnd pause=true", seen[2]);
    EXPECT_EQ("sessionStart resume=true", seen[3]);
    EXPECT_EQ("sessionEnd", seen[4]);
}

}  // namespace
