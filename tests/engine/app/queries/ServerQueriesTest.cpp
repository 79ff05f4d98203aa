/*
 * Checks the game's handling of server messages: which query reaches which hook, how files are
 * asked for and stored, and how logins and lost connections are passed on. A fake link records
 * what would be sent, a fake store keeps the names of files still to come, and Game logs the hooks
 * that ran. A file name travels from AskFiles into the store and the query, and leaves the store
 * when its answer is handled, so names left by an earlier run can be asked for at login. The last
 * test replaces the fake store with the real options on disk.
 */
#include "engine/app/queries/ServerQueries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/options/Options.h"
#include "engine/core/NameTables.h"
#include "tests/platform/FileDrivesFixture.h"

namespace {

using namespace Vesk;

// The network client stand-in: records queries and can answer them the way
// the server would, through the game's message listener.
struct FakeLink : ServerLink {
    // Stands for the connection as a source of events; the login and logout events below are sent
    // in its name.
    struct Client : DataProvider {
        void OnListenerAdded(DataListener*) override {}
    };
    RefPtr<Client> client{new Client};
    // An arbitrary address that is not null. The providers here only compare it with null, and
    // nothing may read through it.
    OnlineAccount* account = reinterpret_cast<OnlineAccount*>(0x1234);
    bool connected = true;
    std::vector<std::string> queries;
    std::vector<RefPtr<NetMessageConfig>> sent;
    std::vector<std::string> listeners;

    DataProvider* GetDataProvider() override { return client.Get(); }
    OnlineAccount* GetCurrentAccount() override { return account; }
    bool SendQuery(NetMessageConfig* message, const char* query, int16_t*, int) override
    {
        // A refused query leaves no record, so the size of queries counts what was really sent.
        if (!connected) return false;
        queries.push_back(query);
        // Holds a reference, so that AskedNames can read the message body after the caller has let
        // go of it.
        sent.push_back(RefPtr<NetMessageConfig>(message));
        return true;
    }
    void RegisterListener(const char* typeName, NetMessageListener*, int priority) override
    {
        listeners.push_back(std::string(typeName) + ":" + std::to_string(priority));
    }
    bool SendInfoMessage(InfoMessage*, int32_t, int32_t*, bool) override { return false; }
    // The names asked in the last "ask_files".
    std::vector<std::string> AskedNames() const
    {
        std::vector<std::string> out;
        // Without a query there is no body to walk through.
        if (sent.empty()) return out;
        for (const auto& item : sent.back()->GetBody()->Get("data")->Get("fileNames")->GetItems())
            out.push_back(item->AsString().CStr());
        return out;
    }
};

// "dow_files" kept in a data tree, as the options keep it.
struct FakeDownloads : DownloadListStore {
    // A set, so a name is kept once however often it is asked for.
    std::set<String> stored;
    int saves = 0;
    std::set<String> GetDownloadedFiles() override { return stored; }
    // With merge the stored names are kept beside the new ones; without it the new names replace
    // them.
    void SetDownloadedFiles(const std::set<String>& names, bool merge) override
    {
        std::set<String> all = names;
        if (merge) all.insert(stored.begin(), stored.end());
        stored = all;
    }
    void RemoveDownloadedFile(const String& name) override { stored.erase(name); }
    void Save() override { ++saves; }
};

// The game object's side: records which hooks ran.
struct Game : ServerQueries {
    std::vector<std::string> calls;
    std::vector<bool> sceneAnswers;
    void OnLobbyInfo(NetMessageConfig*, bool batch) override { calls.push_back(batch ? "lobby batch" : "lobby"); }
    void OnUserOnlineGamesInfo(NetMessageConfig*) override { calls.push_back("games"); }
    void OnPlaymateLeftSession(NetMessageConfig*) override { calls.push_back("left"); }
    void OnNewsData(NetMessageConfig*) override { calls.push_back("news"); }
    void OnUserReplacedWithAI(NetMessageConfig*) override { calls.push_back("ai"); }
    void OnServerDefinedMessage(NetMessageConfig*) override { calls.push_back("message"); }
    void OnServerDefinedError(NetMessageConfig*) override { calls.push_back("error"); }
    void OnFileReceived(const String& name) override { calls.push_back(std::string("file:") + name.CStr()); }
    bool NotifyScenesDisconnected() override
    {
        bool any = false;
        for (size_t i = 0; i < sceneAnswers.size(); ++i) {
            // Logged before the answer is looked at, and the loop does not stop at the first true,
            // so the log shows each scene being asked.
            calls.push_back("scene" + std::to_string(i));
            any = any || sceneAnswers[i];
        }
        return any;
    }
};

RefPtr<NetMessageConfig> Query(const char* name, Config* data = nullptr)
{
    RefPtr<NetMessageConfig> message(new NetMessageConfig(-1, 0));
    message->GetBody()->SetString("query", String(name));
    // Without data the key is left out altogether, which GetQueryData reports as null.
    if (data) message->GetBody()->Set("data", data);
    return message;
}

RefPtr<Config> Files(std::initializer_list<std::pair<const char*, const char*>> files)
{
    RefPtr<Config> sequence(new ConfigSequence);
    for (auto [name, bytes] : files) {
        RefPtr<Config> entry(new ConfigMapping);
        // A null name or null bytes leave their key out, to make incomplete entries. An empty
        // string is still written and counts as present.
        if (name) entry->SetString("fileName", String(name));
        if (bytes) entry->SetString("fileData", String(bytes));
        sequence->Append(entry);
    }
    return sequence;
}

struct NetProvider : NetMessagesDataProvider {
    // Borrowed from the test and shared by several providers, so the order of calls across them
    // shows in one list.
    std::vector<std::string>* log;
    std::string name;
    ServerLink* registeredWith = nullptr;
    NetProvider(std::vector<std::string>* l, const char* n) : log(l), name(n) {}
    void OnListenerAdded(DataListener*) override {}
    void RegisterNetMessages(ServerLink* link) override { registeredWith = link; }
    void OnLoginStarting() override { log->push_back(name + " starting"); }
    // Tells a null account apart, since login and logout differ in that.
    void OnLogin(OnlineAccount* a) override { log->push_back(name + (a ? " login" : " login null")); }
    void OnLogout(OnlineAccount* a) override { log->push_back(name + (a ? " logout" : " logout null")); }
    void OnDisconnected() override { log->push_back(name + " lost"); }
};

// Not a net message provider, so login and logout notices must pass it by.
struct PlainProvider : DataProvider {
    void OnListenerAdded(DataListener*) override {}
};

struct NamedEvent : DataEvent {
    // Only the pointer is kept, so the name has to outlive the event; the tests pass constants.
    const char* type;
    explicit NamedEvent(const char* t) : type(t) {}
    const char* GetTypeName() const override { return type; }
};

class Queries : public FileDrivesTest {
protected:
    void SetUp() override
    {
        FileDrivesTest::SetUp();
        // The game gets plain addresses of the fixture's members and does not own them.
        m_game.SetServerLink(&m_link);
        m_game.SetDownloadList(&m_downloads);
    }
    // Answers every "ask_files" sent so far with the given contents.
    void Answer(std::initializer_list<std::pair<const char*, const char*>> files)
    {
        // The answer is false even when the files are stored, the same result the table of queries
        // expects for "receive_files".
        EXPECT_FALSE(m_game.OnNetMessage(Query("receive_files", Files(files))));
    }
    std::string Received(const std::string& name) { return civtest::ReadFile(Ram("server_files/" + name)); }

    FakeLink m_link;
    FakeDownloads m_downloads;
    // Declared last and so destroyed first, while the link and the store it points to still exist.
    Game m_game;
};

TEST_F(Queries, EachQueryReachesItsHook)
{
    // Names must match to the letter: "Test" is not "test". The query "test" counts as handled
    // without running a hook, and "receive_files" without data runs none either.
    struct Case {
        const char* query;
        bool handled;
        const char* hook;  // null: none
    } cases[] = {
        {"test", true, nullptr},
        {"server_lobby_info", true, "lobby"},
        {"server_lobby_info_batch", true, "lobby batch"},
        {"user_online_games_info", true, "games"},
        {"playmate_left_session_notification", true, "left"},
        {"url_news_data", true, "news"},
        {"notification_user_replaced_with_ai", true, "ai"},
        {"server_defined_message", true, "message"},
        {"server_defined_error", true, "error"},
        {"receive_files", false, nullptr},
        {"Test", false, nullptr},
        {"something_else", false, nullptr},
    };
    for (const Case& c : cases) {
        m_game.calls.clear();
        EXPECT_EQ(c.handled, m_game.OnNetMessage(Query(c.query))) << c.query;
        EXPECT_EQ(c.hook ? std::vector<std::string>{c.hook} : std::vector<std::string>{}, m_game.calls) << c.query;
    }
    RefPtr<NetMessage> plain(new NetMessage);
    // A message that is no NetMessageConfig has no query to read and is left unhandled.
    EXPECT_FALSE(m_game.OnNetMessage(plain));
    EXPECT_EQ(nullptr, ServerQueries::GetQueryData(Query("test")));
}

TEST_F(Queries, FilesAreAskedOnceAndArriveThroughTheLink)
{
    // Two names go out in the first query. The second call finds its name still pending and sends
    // nothing; the third sends just extra.txt, as news.txt is pending.
    EXPECT_TRUE(m_game.AskFiles({"lang/de.yaml", "news.txt"}));
    EXPECT_FALSE(m_game.AskFiles({"news.txt"})) << "asked already, not yet arrived";
    EXPECT_TRUE(m_game.AskFiles({"news.txt", "extra.txt"}));
    EXPECT_EQ((std::vector<std::string>{"ask_files", "ask_files"}), m_link.queries);
    EXPECT_EQ(std::vector<std::string>{"extra.txt"}, m_link.AskedNames());
    EXPECT_EQ(-1, m_link.sent.back()->sessionId);
    EXPECT_EQ(3u, m_downloads.stored.size());
    // Once for each call that sent something; the call that returned false did not save.
    EXPECT_EQ(2, m_downloads.saves);

    // Both files are written, the first into a subfolder, and both names leave the store. One save
    // covers the whole answer, which takes the count from 2 to 3.
    Answer({{"lang/de.yaml", "hallo: Hallo\n"}, {"news.txt", "fresh"}});
    EXPECT_EQ("hallo: Hallo\n", Received("lang/de.yaml"));
    EXPECT_EQ("fresh", Received("news.txt"));
    EXPECT_EQ((std::vector<std::string>{"file:lang/de.yaml", "file:news.txt"}), m_game.calls);
    EXPECT_EQ(std::set<String>{String("extra.txt")}, m_downloads.stored);
    EXPECT_EQ(3, m_downloads.saves);
    // Arrived names may be asked for again.
    EXPECT_TRUE(m_game.AskFiles({"news.txt"}));
}

TEST_F(Queries, ExistingFilesStayAndOddEntriesAreSkipped)
{
    civtest::WriteFile(Ram("server_files/kept.txt"), "old");
    m_game.AskFiles({"kept.txt", "b.txt"});
    // Four different entries: a file that exists already, one without data, one without a name,
    // and one with empty data. The last counts as a file and is created empty.
    Answer({{"kept.txt", "new"}, {"b.txt", nullptr}, {nullptr, "orphan"}, {"b.txt", ""}});
    EXPECT_EQ("old", Received("kept.txt"));
    EXPECT_TRUE(civtest::FileExists(Ram("server_files/b.txt")));
    EXPECT_EQ("", Received("b.txt"));
    // The hook runs once, for the file that was written; kept.txt was not and is not announced.
    EXPECT_EQ(std::vector<std::string>{"file:b.txt"}, m_game.calls);
    EXPECT_TRUE(m_downloads.stored.empty()) << "the kept file leaves the list too";

    const int saves = m_downloads.saves;
    RefPtr<Config> notSequence(new ConfigMapping);
    // A mapping and null are both turned away before the store is touched.
    m_game.ReceiveFiles(notSequence);
    m_game.ReceiveFiles(nullptr);
    EXPECT_EQ(saves, m_downloads.saves) << "nothing is saved for data that is not a list";
}

TEST_F(Queries, ServerFileNamesThatLeaveTheirFolderAreRefused)
{
    // Steps up, also after a step down, absolute paths, drive prefixes, backslashes, a folder and
    // no name at all.
    const char* refused[] = {"../escape.txt", "a/../../escape.txt", "/etc/escape.txt", "ram://escape.txt",
                             "rom://escape.txt", "c:\\escape.txt", "a\\..\\..\\escape.txt", "dir/", ""};
    for (const char* name : refused) {
        EXPECT_TRUE(GetReceivedFilePath(name).IsEmpty()) << name;
        // Each name also takes the full way of asking and answering, so the refusal is checked
        // where files are written and not just in the path function.
        m_game.AskFiles({String(name)});
        Answer({{name, "bad"}});
    }
    EXPECT_TRUE(m_game.calls.empty());
    EXPECT_FALSE(civtest::FileExists(Ram("escape.txt")));
    EXPECT_FALSE(civtest::FileExists(Rom("escape.txt")));
    EXPECT_TRUE(m_downloads.stored.empty()) << "refused names are not asked for again";
    EXPECT_STREQ("ram://server_files/sub/ok.txt", GetReceivedFilePath("sub/ok.txt").CStr());

    // One byte over the limit. It holds no zero byte, so the length survives the passage through a
    // C string.
    std::string huge(kMaxReceivedFileBytes + 1, 'x');
    m_game.AskFiles({"huge.bin"});
    Answer({{"huge.bin", huge.c_str()}});
    EXPECT_FALSE(civtest::FileExists(Ram("server_files/huge.bin")));
}

TEST_F(Queries, LoginAsksForWhatAnEarlierRunLeftAndLostLinksFailCleanly)
{
    m_downloads.stored = {String("a.txt"), String("b.txt")};
    // Results 0 and 4 ask for the stored names, result 1 does not.
    struct Case {
        int32_t result;
        size_t queries;
    } cases[] = {{1, 0}, {0, 1}, {4, 1}};
    for (const Case& c : cases) {
        FakeLink link;
        // A new game for each case: names already asked for are remembered per game, and one
        // shared game would not ask a second time.
        Game game;
        game.SetServerLink(&link);
        game.SetDownloadList(&m_downloads);
        int session = 7;
        game.OnLoggedIn(c.result, &session);
        // The session is set to -1 whatever the result was.
        EXPECT_EQ(-1, session);
        EXPECT_EQ(c.queries, link.queries.size()) << c.result;
    }

    // The query fails, but the name has gone into the store all the same.
    m_link.connected = false;
    EXPECT_FALSE(m_game.AskFiles({"c.txt"}));
    EXPECT_EQ(1u, m_downloads.stored.count(String("c.txt"))) << "kept for the next login";
    // Has neither link nor store: asking fails, and there is no provider to find.
    Game unlinked;
    EXPECT_FALSE(unlinked.AskFiles({"d.txt"}));
    EXPECT_EQ(nullptr, unlinked.FindDataProvider(kDataProviderTypeName).Get());
}

TEST_F(Queries, ProvidersHearOfLoginsLogoutsAndLostConnections)
{
    std::vector<std::string> log;
    RefPtr<NetProvider> lobby(new NetProvider(&log, "lobby"));
    RefPtr<NetProvider> chat(new NetProvider(&log, "chat"));
    RefPtr<PlainProvider> plain(new PlainProvider);
    m_game.AddDataProvider(lobby);
    // Added between the other two, so passing it over must not end the round.
    m_game.AddDataProvider(plain);
    m_game.AddDataProvider(chat);
    EXPECT_EQ(&m_link, lobby->registeredWith);

    m_game.OnDataEvent(RefPtr<DataEvent>(new NamedEvent(kLoginEventTypeName)), m_link.client);
    m_game.OnDataEvent(RefPtr<DataEvent>(new NamedEvent(kLogoutEventTypeName)), m_link.client);
    m_game.OnDataEvent(RefPtr<DataEvent>(new NamedEvent("OtherEvent")), m_link.client);
    // A provider gets both login calls before the next one gets its first. Logout passes a null
    // account although the link still has one, and the unknown event adds nothing.
    EXPECT_EQ((std::vector<std::string>{"lobby starting", "lobby login", "chat starting", "chat login",
                                        "lobby logout null", "chat logout null"}),
              log);

    log.clear();
    m_game.sceneAnswers = {false, true};
    // The result is true as soon as one scene says so, here the second.
    EXPECT_TRUE(m_game.OnDisconnected());
    EXPECT_EQ((std::vector<std::string>{"lobby lost", "chat lost"}), log);
    EXPECT_EQ((std::vector<std::string>{"scene0", "scene1"}), m_game.calls) << "every scene is asked";
    m_game.sceneAnswers = {false};
    EXPECT_FALSE(m_game.OnDisconnected());

    // Lobby and chat both fit this name, and the one added first is found. Once lobby is removed
    // below, the same lookup gives chat.
    EXPECT_EQ(lobby.Get(), m_game.FindDataProvider(kNetMessagesDataProviderTypeName).Get());
    // The general name leads to the link's own provider, not to one of those added.
    EXPECT_EQ(m_link.client.Get(), m_game.FindDataProvider(kDataProviderTypeName).Get());
    EXPECT_EQ(nullptr, m_game.FindDataProvider("NoSuchProvider").Get());

    struct Listener : DataListener {
        void OnDataEvent(RefPtr<DataEvent>, DataProvider*) override {}
    } listener;
    m_game.AddDataListener(&listener, kNetMessagesDataProviderTypeName);
    // A name that finds no provider is passed over, so the listener ends with one provider.
    m_game.AddDataListener(&listener, "NoSuchProvider");
    EXPECT_EQ(1u, lobby->GetListeners().size());
    EXPECT_EQ(1u, listener.GetProviders().size());

    m_game.RegisterNetMessageListener("VESK_NetMessageConfig", &m_game, 5);
    // The registration is handed on to the link with its type name and priority.
    EXPECT_EQ(std::vector<std::string>{"VESK_NetMessageConfig:5"}, m_link.listeners);
    m_game.RemoveDataProvider(lobby);
    EXPECT_EQ(chat.Get(), m_game.FindDataProvider(kNetMessagesDataProviderTypeName).Get());
}

TEST_F(Queries, DeviceInfoHasItsThreeKeys)
{
    RefPtr<Config> info = m_game.GetDeviceInfo();
    ASSERT_TRUE(info->IsMapping());
    EXPECT_EQ(3, info->GetSize());
    EXPECT_TRUE(info->HasScalar("BuildVersion"));
    // The fallback "?" makes a missing key show up as a wrong value.
    EXPECT_EQ(GetOSName(), info->GetString("OS", "?"));
    EXPECT_EQ(GetDeviceId(), info->GetString("HWID", "?"));
}

TEST_F(Queries, TheDownloadListLivesInThePersistedOptions)
{
    RefPtr<Options> options(new Options);
    options->Load("ram://opts");
    // Adapts the options to the store interface, so the game works as it does with the fake.
    OptionsDownloadList list(options);
    Game game;
    game.SetServerLink(&m_link);
    game.SetDownloadList(&list);
    game.AskFiles({"a.txt", "b.txt"});
    EXPECT_EQ(2u, options->GetDownloadedFiles().size());
    // Calls the handler directly, without a message around the data; a.txt arrives and b.txt stays
    // open.
    game.ReceiveFiles(Files({{"a.txt", "x"}}));
    EXPECT_EQ(std::set<String>{String("b.txt")}, options->GetDownloadedFiles());

    // A later run finds what is still missing and asks for it at login.
    RefPtr<Options> reloaded(new Options("ram://opts"));
    // Read back from the drive by a second object, which shows that the game saved the list after
    // the file arrived.
    EXPECT_EQ(std::set<String>{String("b.txt")}, reloaded->GetDownloadedFiles());
    FakeLink link;
    Game next;
    OptionsDownloadList nextList(reloaded);
    next.SetServerLink(&link);
    next.SetDownloadList(&nextList);
    // The session pointer may be null when the caller has no use for it.
    next.OnLoggedIn(0, nullptr);
    EXPECT_EQ(std::vector<std::string>{"b.txt"}, link.AskedNames());
}

}  // namespace
