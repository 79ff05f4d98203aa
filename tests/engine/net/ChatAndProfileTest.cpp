/*
 * Checks how chat messages and profile details move between plain fields and Config trees, and how
 * fetched details are cached. The early tests write a message or record to a Config, read it back
 * and look at which keys are left out or defaulted; server text enters through ParseJson and
 * ParseYaml. The fixture test runs the whole path: a request goes through the HTTP manager to a
 * loopback server, the JSON reply fills the cache and a listener gets an event. Time is a counter
 * the test moves by hand, so freshness is checked to the millisecond.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "engine/net/ChatMessages.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/ProfileDetails.h"
#include "engine/net/ReceivedFiles.h"
#include "tests/support/FileDrives.h"
#include "tests/support/LoopbackServer.h"

namespace Vesk {
namespace {

TEST(ChatMessagesTest, WritesOnlyTheKeysThatHoldSomething)
{
    AskChatMessagesMsg ask;
    ask.groupName = MakeChatGroupName(42);
    RefPtr<Config> written = ask.WriteToConfig();
    // The count pins the whole set of keys, so a field that starts being written while empty fails
    // here even though no line names it.
    EXPECT_EQ(written->GetSize(), 4);
    EXPECT_FALSE(written->Has("_privateUsersList"));
    EXPECT_EQ(written->GetString("_groupName", ""), String("#_!#$42#_!#$"));
    EXPECT_EQ(MakeChatGroupName(0), String("#_!#$0#_!#$"));
    EXPECT_EQ(MakeChatGroupName(-5), String("#_!#$-5#_!#$"));

    ChatMessagesResponse response;
    EXPECT_FALSE(response.WriteToConfig()->Has("_messages"));
    ChatMessageEntry entry;
    // 2^40 does not fit in 32 bits: a timestamp narrowed to int32_t on the way out or back would
    // return as 0.
    entry.timestamp = int64_t(1) << 40;
    entry.text = "<b>hi</b>";
    response.messages.push_back(entry);
    ChatMessagesResponse read;
    // A value that no config here holds, so the 0 checked below must come from a read. Unlike the
    // message list, the result is reset when its key is missing.
    read.result = 77;
    read.ReadFromConfig(response.WriteToConfig().Get());
    ASSERT_EQ(read.messages.size(), 1u);
    EXPECT_EQ(read.messages[0].timestamp, int64_t(1) << 40);
    EXPECT_EQ(read.messages[0].text, String("<b>hi</b>"));
    RefPtr<Config> empty(new ConfigMapping);
    read.ReadFromConfig(empty.Get());
    EXPECT_EQ(read.messages.size(), 1u) << "a missing key leaves the field";
    EXPECT_EQ(read.result, 0);

    RefPtr<Config> groups = ParseYaml(String("_groups: [{groupName: a, unseenMsgsCnt: 3}]"));
    NewChatMessagesInfoResponse info;
    info.ReadFromConfig(groups.Get());
    ASSERT_EQ(info.groups.size(), 1u);
    EXPECT_EQ(info.groups[0].groupId, -1);
    EXPECT_EQ(info.groups[0].unseenCount, 3);

    RefPtr<MessageFactory> factory(new MessageFactory);
    factory->RegisterEngineMessages();
    for (const char* name : {kAskChatMessagesMsgTypeName, kChatMessageReceiveMsgTypeName, kSetChatGroupSeenMsgTypeName,
                             kAskUserProfileDetailsTypeName, kUserProfileDetailsResponseTypeName})
        EXPECT_TRUE(factory->IsRegistered(name)) << name;
}

TEST(ParseJsonTest, ReadsServerDocuments)
{
    struct Case {
        const char* json;
        bool parses;
    } cases[] = {
        {R"({"login": "\ud83d\ude00 ann", "n": 12, "big": 1099511627776, "ok": true, "none": null, "list": [1, "x"]})", true},
        {"{\"a\": }", false},
        {"{\"a\": 1} trailing", false},
        {"", false},
    };
    for (const Case& c : cases) {
        RefPtr<Config> tree = ParseJson(c.json, int(std::strlen(c.json)));
        EXPECT_EQ(bool(tree), c.parses) << c.json;
    }
    const char* json = cases[0].json;
    RefPtr<Config> tree = ParseJson(json, int(std::strlen(json)));
    EXPECT_EQ(tree->GetString("login", ""), String("\xF0\x9F\x98\x80 ann"));
    EXPECT_EQ(tree->GetInt("n", 0), 12);
    EXPECT_EQ(tree->GetInt64("big", 0), 1099511627776LL);
    EXPECT_TRUE(tree->GetBool("ok", false));
    EXPECT_EQ(tree->GetItemsOf("list").size(), 2u);

    // Nesting beyond the readers' depth is refused, not recursed into.
    std::string deep(100000, '[');
    // The brackets balance, so the text is well formed and its depth is the reason for the
    // refusal.
    deep += std::string(100000, ']');
    EXPECT_FALSE(ParseJson(deep.data(), int(deep.size())));
}

TEST(ProfileDetailTest, RecordKeysAndSets)
{
    // The doubled 5 collapses in the set, so the list is written back as 2, 5. The empty badges
    // set is not written at all, and finishedOnlineGames, which has no key here, reads as -1.
    RefPtr<Config> source = ParseYaml(String("gamesList: [5, 2, 5]\nbadges: []\ngender: female\nfavoriteColor: blue"));
    UserProfileDetail detail;
    detail.FromConfig(source.Get());
    EXPECT_EQ(detail.gamesList, (std::set<int32_t>{2, 5}));
    EXPECT_EQ(detail.finishedOnlineGames, -1);
    EXPECT_EQ(detail.gender, 1);
    RefPtr<Config> written = detail.ToConfig();
    EXPECT_FALSE(written->Has("badges"));
    ASSERT_EQ(written->GetItemsOf("gamesList").size(), 2u);
    EXPECT_EQ(written->GetItemsOf("gamesList")[0]->AsInt(), 2);
    UserProfileDetail back;
    back.FromConfig(written.Get());
    EXPECT_EQ(back.favoriteColor, detail.favoriteColor);
}

struct DetailEvents : DataListener {
    std::vector<int32_t> users;
    void OnDataEvent(RefPtr<DataEvent> event, DataProvider*) override
    {
        // The kind check has to come before the static_cast, since a listener is handed events
        // through their base type.
        if (event && event->IsKindOf(kOnlineProfileDetailEventTypeName))
            users.push_back(static_cast<OnlineProfileDetailEvent*>(event.Get())->userId);
    }
};

class ProfileDetailsDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_rom, m_ram));
        m_certificate = civtest::TestCertificate::Make("127.0.0.1");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadCertificates asks for it.
        std::ofstream(m_rom / "cacert.pem") << m_certificate.certificatePem;
        m_https = std::make_unique<civtest::LoopbackHttpsServer>(
            m_certificate, [](const civtest::LoopbackHttpsServer::Request& request) {
                if (request.path.find("/api/userinfo/666/") == 0) return civtest::LoopbackHttpsServer::Reply{200, "unknown server"};
                // "/api/userinfo/" is 14 characters long. In "/api/userinfo/12/31" the next slash
                // is at 16, so substr(14, 2) gives "12".
                const std::string user = request.path.substr(14, request.path.find('/', 14) - 14);
                return civtest::LoopbackHttpsServer::Reply{200, "{\"userID\": " + user + ", \"onlineRank\": 9}"};
            });
        ASSERT_TRUE(m_https->Ok());
        m_http = std::make_unique<HttpRequestManager>();
        m_http->LoadCertificates("cacert.pem");
        m_data = new OnlineProfileDetailsData(m_http.get(), m_https->BaseUrl().c_str(), 31);
        m_data->SetClock([this] { return m_now; });
        m_data->AddListener(&m_events);
    }
    void TearDown() override
    {
        // Torn down in reverse of SetUp: the data object was given a plain pointer to the manager,
        // so it goes first.
        m_data = nullptr;
        m_http.reset();
        m_https.reset();
        m_drives.Stop();
    }
    bool Pump()
    {
        // Gives up after 3000 rounds of at least a millisecond each. With nothing pending it
        // returns true without a single Update.
        for (int i = 0; i < 3000 && m_data->GetPendingCount() > 0; ++i) {
            m_http->Update();
            usleep(1000);
        }
        return m_data->GetPendingCount() == 0;
    }

    civtest::TempDir m_rom, m_ram;
    civtest::QuietFileDrives m_drives;
    civtest::TestCertificate m_certificate;
    std::unique_ptr<civtest::LoopbackHttpsServer> m_https;
    std::unique_ptr<HttpRequestManager> m_http;
    DetailEvents m_events;
    RefPtr<OnlineProfileDetailsData> m_data;
    int64_t m_now = 1000000;
};

TEST_F(ProfileDetailsDataTest, FetchesCachesForAMinuteAndIgnoresUnknownServer)
{
    m_data->RequestDetails(12);
    ASSERT_TRUE(Pump());
    ASSERT_EQ(m_events.users, std::vector<int32_t>{12});
    EXPECT_EQ(m_data->GetCached(12)->onlineRank, 9);

    // One millisecond short of the limit still counts as fresh; the single step added further down
    // reaches the limit exactly and causes a new fetch.
    m_now += OnlineProfileDetailsData::kFreshForMs - 1;
    m_data->RequestDetails(12);
    EXPECT_EQ(m_data->GetPendingCount(), 0u) << "answered from the cache";
    EXPECT_EQ(m_events.users.size(), 2u);

    m_now += 1;
    // The net client's server name, as it stands at the fetch.
    String server = "production";
    // The lambda captures by reference and the name changes after it is set, so "test" in the
    // second request's form shows that the source is asked at the fetch.
    m_data->serverNameSource = [&server] { return server; };
    server = "test";
    m_data->RequestDetails(12);
    ASSERT_TRUE(Pump());
    EXPECT_EQ(m_events.users.size(), 3u);

    m_data->RequestDetails(666);
    ASSERT_TRUE(Pump());
    // The reply has status 200 but its body is not JSON: no event is raised and nothing is cached.
    EXPECT_EQ(m_events.users.size(), 3u);
    EXPECT_EQ(m_data->GetCached(666), nullptr);

    const auto requests = m_https->GetRequests();
    // Two fetches for user 12 and one for 666; the answer from the cache made no request.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/api/userinfo/12/31");
    EXPECT_EQ(requests[0].form.size(), 1u);
    EXPECT_EQ(requests[0].form.at("timestamp"), "1536318765");
    EXPECT_EQ(requests[1].form.at("server"), "test");
}

}  // namespace
}  // namespace Vesk
