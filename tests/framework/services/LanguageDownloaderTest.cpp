// The language downloader against the loopback translation service: the
// list is asked for with its form and checked before anything names a path
// or a request; packs are installed (only their string tables and the fonts
// their entry names), updated and kept across a restart; every hostile,
// oversize or malformed pack is refused with an error event and leaves the
// user's data byte for byte as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "framework/services/languages/LanguageDownloader.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/support/FileDrives.h"
#include "tests/support/LoopbackLanguages.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScopedSetting.h"

namespace {

using Vesk::RefPtr;

// Records what the downloader tells its listeners. Every event adds its type name to events, but
// only the two outcomes of a download, installed or refused, add a language id to ids. One entry
// in ids therefore means one finished download, while list, flag and download-started events show
// up in events alone.
struct Heard : Vesk::DataListener {
    std::vector<std::string> events;
    std::vector<std::string> ids;
    void OnDataEvent(RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*) override
    {
        events.push_back(event->GetTypeName());
        if (auto* done = dynamic_cast<Duv::LangDownloadedEvent*>(event.Get())) ids.push_back(done->id.CStr());
        if (auto* error = dynamic_cast<Duv::LangDownloadError*>(event.Get())) ids.push_back(error->id.CStr());
    }
    int Count(const char* name) const { return int(std::count(events.begin(), events.end(), std::string(name))); }
};

// A one-line string table, so CommonTable("Jouer") is menu_play: "Jouer" and a newline. The text
// goes in unescaped and must hold no quote. Tests put the result into a pack and later compare the
// installed file with it byte for byte.
std::string CommonTable(const std::string& text) { return "menu_play: \"" + text + "\"\n"; }

class LanguageDownloaderTest : public apptest::PlatformTest {
protected:
    // The order matters: the routes are added before the site starts, and the setting comes after
    // the start because it holds the running server's base URL. The wrapped check on the drives is
    // needed because a fatal failure inside Start returns only from Start, not from here.
    void SetUp() override
    {
        apptest::PlatformTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
        service.AddTo(*site.routes);
        ASSERT_TRUE(site.Start());
        address = std::make_unique<civtest::ScopedSetting>("Net", Duv::kTranslationServiceSetting, site.https->BaseUrl());
        service.SetFile("fr.png", "flag bytes");
        service.SetFile("fr_hl.png", "lit flag bytes");
    }
    // Takes things down in the reverse direction: the downloader goes first, while the client, the
    // server and the drives are still there for it. Members are destroyed in reverse order, so
    // heard would go before downloader if this Reset were left to the destructor.
    void TearDown() override
    {
        downloader.Reset();
        address.reset();
        site.http.reset();
        site.https.reset();
        drives.Stop();
        apptest::PlatformTest::TearDown();
    }
    std::string Url(const std::string& name) const { return civtest::LoopbackLanguages::FileUrl(site.https->BaseUrl(), name); }
    // One list element in the service's form.
    std::string Element(const std::string& id, const std::string& pack, long long timestamp,
                        const std::string& extra = "") const
    {
        // Nothing is escaped, and extra is pasted in just before the closing brace, so it must
        // start with a comma. Both flags point to the same two files whatever the id is.
        return "{\"id\": \"" + id + "\", \"name\": \"Lang " + id + "\", \"url\": \"" + Url(pack) +
               "\", \"timestamp\": " + std::to_string(timestamp) + ", \"flagData\": \"" + Url("fr.png") +
               "\", \"flagDataHL\": \"" + Url("fr_hl.png") + "\", \"update\": \"Update " + id +
               "\", \"translators\": [\"Ann\", \"Bob\"]" + extra + "}";
    }
    // Builds a downloader over the current user data and drops the fixture's reference to any
    // earlier one. A second call thus plays a restart: heard and switchedTo carry on, so their
    // counts run across both downloaders.
    void Make()
    {
        Duv::LanguageDownloader::Host host;
        host.gameId = 2;
        host.login = [] { return Vesk::String("ann"); };
        host.serverName = [] { return Vesk::String("production"); };
        // Reads the member on each call, so a test can change the current language after Make.
        host.language = [this] { return language; };
        // Only notes the code and leaves language as it was, so a test sees the request to switch
        // and nothing more.
        host.switchLanguage = [this](const Vesk::String& code) { switchedTo.push_back(code.CStr()); };
        downloader = new Duv::LanguageDownloader(host);
        downloader->AddListener(&heard);
    }
    // Drives the HTTP client on the test's own thread until done holds. It runs at least one
    // Update before the first check and gives up after 5000 rounds of a millisecond's sleep,
    // roughly five seconds or more. A timeout is only a false result, so callers must assert it.
    template <class Done>
    bool Pump(Done done)
    {
        for (int i = 0; i < 5000; ++i) {
            site.http->Update();
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }
    // Counts the list events before asking, so that an earlier list can't satisfy the wait. It
    // also wants the client to have nothing pending, which a reply that sets off flag requests can
    // delay.
    bool ListArrives()
    {
        const int before = heard.Count(Duv::kLangListDownloadEventName);
        downloader->RequestList();
        return Pump([&] { return heard.Count(Duv::kLangListDownloadEventName) > before && site.http->GetPendingCount() == 0; });
    }
    // Starts a download and waits for it to end, whatever the outcome. True allows one outcome
    // event or none, so the caller must check ids to tell an install, a refusal and a failed
    // transfer apart. The language must already be listed, since the entry is used without a null
    // check.
    bool DownloadEnds(const char* id)
    {
        const size_t before = heard.ids.size();
        downloader->StartDownload(id);
        return Pump([&] { return !downloader->FindLanguage(id)->IsDownloading(); }) && heard.ids.size() <= before + 1;
    }
    std::string Ram(const std::string& name) const
    {
        std::ifstream in(ram / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        // The stream is false here only when the file could not be opened, so an empty file gives
        // an empty string and a missing one gives the marker.
        return in ? s.str() : std::string("<none>");
    }
    // Every file of the user's data with its bytes.
    std::map<std::string, std::string> Snapshot() const
    {
        // Keyed by the path below the data folder, so two snapshots compare names and contents at
        // once. Folders themselves are not recorded.
        std::map<std::string, std::string> files;
        for (const auto& item : std::filesystem::recursive_directory_iterator(ram.Path()))
            if (item.is_regular_file()) {
                const std::string relative = std::filesystem::relative(item.path(), ram.Path()).string();
                files[relative] = Ram(relative);
            }
        return files;
    }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    civtest::LoopbackHttpsSite site;
    civtest::LoopbackLanguages service;
    // Held by pointer because its value is known only once the site runs, and so that TearDown can
    // end it before the server goes.
    std::unique_ptr<civtest::ScopedSetting> address;
    RefPtr<Duv::LanguageDownloader> downloader;
    Heard heard;
    Vesk::String language = "EN";
    std::vector<std::string> switchedTo;
};

TEST_F(LanguageDownloaderTest, TheListIsAskedForWithItsFormAndOnlySafeEntriesAreTaken)
{
    const std::string base = site.https->BaseUrl();
    service.SetList("[" + Element("FR", "fr.zip", 10) + ", " + Element("unknown", "x.zip", 1) + ", " +
                    R"({"name": "no id", "url": ")" + Url("x.zip") + R"("}, )" + Element("../../x", "x.zip", 1) +
                    ", " + Element("TOOLONGID9", "x.zip", 1) + ", " +
                    R"({"id": "DE", "url": "https://elsewhere.example.net/de.zip"}, )" +
                    R"({"id": "IT", "url": "http://)" + base.substr(8) + R"(/translate/files/it.zip"}, )" +
                    R"({"id": "PL", "url": ")" + Url("pl.zip") +
                    R"(", "flagData": "https://elsewhere.example.net/f.png", "fonts": [["../../evil.ttf", 1], ["Pl Sans.ttf", -3], ["x.exe", 1]]}])");
    Make();
    EXPECT_TRUE(downloader->GetLanguages().empty());
    // ListArrives asks again while this request is still under way, and the single form checked
    // below shows that the second call sent nothing.
    downloader->RequestList();
    ASSERT_TRUE(ListArrives());
    ASSERT_EQ(1u, service.ListForms().size()) << "one request at a time";
    const auto form = service.ListForms().front();
    EXPECT_EQ("ann", form.at("login"));
    EXPECT_EQ("2", form.at("gameID"));
    EXPECT_EQ("0", form.at("sd"));
    EXPECT_EQ(0u, form.count("server")) << "production sends none";

    std::vector<std::string> ids;
    for (const auto& entry : downloader->GetLanguages()) ids.push_back(entry->id.CStr());
    EXPECT_EQ((std::vector<std::string>{"FR", "PL"}), ids);
    RefPtr<Duv::LanguageEntry> pl = downloader->FindLanguage("PL");
    ASSERT_TRUE(pl);
    EXPECT_TRUE(pl->flagData.IsEmpty()) << "a flag on another host is never asked for";
    // Of PL's three fonts, the one with a path and the one that is no font file are dropped. A
    // space in the name and a negative number are both accepted.
    const auto fonts = pl->GetFonts();
    ASSERT_EQ(1u, fonts.size());
    EXPECT_EQ(Vesk::String("Pl Sans.ttf"), fonts[0].first);
    EXPECT_EQ(-3, fonts[0].second);

    // The flags of the new language are fetched and kept under its id.
    ASSERT_TRUE(Pump([&] { return downloader->FindLanguage("FR")->flagHLDownloaded && site.http->GetPendingCount() == 0; }));
    EXPECT_EQ("flag bytes", Ram("MenuScene/flag_FR.png"));
    EXPECT_EQ("lit flag bytes", Ram("MenuScene/flag_FR_hl.png"));
    // Both events are FR's, one for each flag. PL adds none, as its one flag address was refused
    // and it names no lit flag.
    EXPECT_EQ(2, heard.Count(Duv::kFlagDownloadedEventName));

    // The kept list holds languages never downloaded, with their texts.
    RefPtr<Vesk::Config> kept = Vesk::Config::LoadBinary(Duv::kDownloadedLangsFile);
    ASSERT_TRUE(kept && kept->IsSequence());
    ASSERT_EQ(2, kept->GetSize());
    // The default is the opposite of the expected value, so a missing key fails the check instead
    // of passing it; flagHLDownloaded below is read the same way.
    EXPECT_FALSE(kept->GetItem(0)->GetBool("downloaded", true));
    EXPECT_EQ(Vesk::String("Update FR"), kept->GetItem(0)->GetString("update", ""));
    EXPECT_TRUE(kept->GetItem(0)->GetBool("flagHLDownloaded", false));
}

TEST_F(LanguageDownloaderTest, APackIsInstalledUpdatedAndKeptAcrossARestart)
{
    // Seven entries, of which three belong: the two FR tables and the listed font. The rest try to
    // bring in an unlisted font, a profile index, the user's options and another language's table.
    const std::string pack = civtest::MakeZip({
        {"localization_strings/common_strings_FR.yaml", CommonTable("Jouer")},
        {"localization_strings/game_strings_FR.yaml", "age: \"Age\"\n"},
        {"fonts/Fr Sans.ttf", "font bytes"},
        {"fonts/unlisted.ttf", "other font"},
        {"profiles/profiles_config.v2", "not a profile index"},
        {"options.yaml", "language: XX\n"},
        {"localization_strings/common_strings_EN.yaml", CommonTable("replaced")},
    });
    service.SetFile("fr.zip", pack);
    service.SetList("[" + Element("FR", "fr.zip", 10, R"(, "fonts": [["Fr Sans.ttf", -5]])") + "]");
    Make();
    ASSERT_TRUE(ListArrives());
    downloader->StartDownload("FR");
    downloader->StartDownload("FR");
    // No Update has run yet, so the event must come from within StartDownload itself, and the
    // second call must add none.
    EXPECT_EQ(1, heard.Count(Duv::kLangDownloadingEventName)) << "one download per language";
    ASSERT_TRUE(Pump([&] { return !downloader->FindLanguage("FR")->IsDownloading(); }));
    EXPECT_EQ(1, service.FileRequests("fr.zip"));
    ASSERT_EQ(1, heard.Count(Duv::kLangDownloadedEventName));
    EXPECT_EQ(std::vector<std::string>{"FR"}, heard.ids);

    // Only the language's tables and its listed font are installed.
    EXPECT_EQ(CommonTable("Jouer"), Ram("Localization_strings/common_strings_FR.yaml"));
    EXPECT_EQ("age: \"Age\"\n", Ram("Localization_strings/game_strings_FR.yaml"));
    EXPECT_EQ("font bytes", Ram("langFonts/FR/Fr Sans.ttf"));
    // All but the last are names the pack tried to place; langTemp is in no pack and must not be
    // left behind after an install.
    for (const char* never : {"langFonts/FR/unlisted.ttf", "profiles/profiles_config.v2", "options.yaml",
                              "Localization_strings/common_strings_EN.yaml", "langTemp"})
        EXPECT_FALSE(std::filesystem::exists(ram / never)) << never;
    EXPECT_TRUE(downloader->FindLanguage("FR")->downloaded);
    EXPECT_FALSE(downloader->IsUpdateAvailable("FR"));

    // A newer version on the server is an update, and installing it ends it.
    service.SetFile("fr.zip", civtest::MakeZip({{"localization_strings/common_strings_FR.yaml", CommonTable("Jouer!")}}));
    service.SetList("[" + Element("FR", "fr.zip", 11) + "]");
    ASSERT_TRUE(ListArrives());
    EXPECT_TRUE(downloader->IsUpdateAvailable("FR"));
    // The old downloader is let go before the new one is made, and no list is requested
    // afterwards. The entry, its address and the pending update can therefore come only from the
    // kept file.
    downloader.Reset();
    Make();
    ASSERT_EQ(1u, downloader->GetLanguages().size()) << "the kept list";
    EXPECT_TRUE(downloader->IsUpdateAvailable("FR"));
    ASSERT_TRUE(DownloadEnds("FR"));
    EXPECT_FALSE(downloader->IsUpdateAvailable("FR"));
    EXPECT_EQ(CommonTable("Jouer!"), Ram("Localization_strings/common_strings_FR.yaml"));

    // A newer version of a language never installed is no update.
    service.SetList("[" + Element("FR", "fr.zip", 11) + ", " + Element("CY", "cy.zip", 5) + "]");
    ASSERT_TRUE(ListArrives());
    service.SetList("[" + Element("FR", "fr.zip", 11) + ", " + Element("CY", "cy2.zip", 6) + "]");
    ASSERT_TRUE(ListArrives());
    // CY went from timestamp 5 to 6 without ever being installed. The entry still takes over the
    // new address, so a first download would fetch cy2.zip.
    EXPECT_FALSE(downloader->IsUpdateAvailable("CY"));
    EXPECT_EQ(Vesk::String(Url("cy2.zip").c_str()), downloader->FindLanguage("CY")->url);
}

TEST_F(LanguageDownloaderTest, EveryHostileOrBrokenPackIsRefusedAndChangesNothing)
{
    // 9 << 20 is 9,437,184 zero bytes, which has to stay above the downloader's cap for one entry
    // or that case stops testing anything.
    std::string big(9u << 20, '\0');
    struct Case {
        const char* what;
        std::string pack;
    };
    const std::string table = CommonTable("Jouer");
    // The five cases from the parent folder to the oversize entry also carry a good main table, so
    // only the extra entry can cause the refusal. Cutting an archive to 40 bytes loses the
    // directory that a zip keeps at its end.
    const std::vector<Case> cases = {
        {"no main table", civtest::MakeZip({{"localization_strings/game_strings_FR.yaml", "a: b\n"}})},
        {"a main table that is no table", civtest::MakeZip({{"localization_strings/common_strings_FR.yaml", "- x\n"}})},
        {"a parent folder", civtest::MakeZip({{"localization_strings/common_strings_FR.yaml", table},
                                              {"../../escaped.txt", "x"}})},
        {"an absolute name", civtest::MakeZip({{"localization_strings/common_strings_FR.yaml", table},
                                               {"/tmp/absolute.txt", "x"}})},
        {"a backslash", civtest::MakeZip({{"localization_strings/common_strings_FR.yaml", table},
                                          {"localization_strings\\common_strings_FR.yaml", table}})},
        {"a link", civtest::MakeZip({{"localization_strings/common_strings_FR.yaml", table},
                                     {"profiles", "/etc", true}})},
        {"an entry beyond the cap", civtest::MakeZip({{"localization_strings/common_strings_FR.yaml", table},
                                                      {"fonts/huge.ttf", big}})},
        {"not an archive", "PK\x03\x04 this is not a zip at all"},
        {"a cut archive", civtest::MakeZip({{"localization_strings/common_strings_FR.yaml", table}}).substr(0, 40)},
    };
    service.SetList("[" + Element("FR", "fr.zip", 10) + "]");
    Make();
    ASSERT_TRUE(ListArrives());
    // Flags and the kept list also write to the user's data, so the client must be idle before the
    // snapshot, or those writes would look like damage done by a pack.
    ASSERT_TRUE(Pump([&] { return site.http->GetPendingCount() == 0; }));
    const auto before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.SetFile("fr.zip", c.pack);
        // Only ids starts afresh for each case. The events run on, which is why the error count is
        // compared with its value before the download.
        heard.ids.clear();
        const int errors = heard.Count(Duv::kLangDownloadErrorName);
        ASSERT_TRUE(DownloadEnds("FR"));
        EXPECT_EQ(errors + 1, heard.Count(Duv::kLangDownloadErrorName));
        EXPECT_EQ(std::vector<std::string>{"FR"}, heard.ids);
        EXPECT_FALSE(downloader->FindLanguage("FR")->downloaded);
        // Each case is held against the one snapshot from before the loop. The loop also relies on
        // a refused language staying listed and ready for another try.
        EXPECT_EQ(before, Snapshot()) << "the user's data is unchanged";
    }
    EXPECT_EQ(0, heard.Count(Duv::kLangDownloadedEventName));
    // The snapshot sees only the data folder, so files that a pack might have placed outside it
    // are looked for separately.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ram.Path()).parent_path() / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/absolute.txt"));

    // A failed transfer ends the download without an outcome.
    service.SetList("[" + Element("FR", "missing.zip", 11) + "]");
    ASSERT_TRUE(ListArrives());
    heard.ids.clear();
    ASSERT_TRUE(DownloadEnds("FR"));
    // Unlike a refused pack, a failed transfer sends neither the installed nor the error event;
    // the request count below shows that the service was really asked.
    EXPECT_TRUE(heard.ids.empty());
    EXPECT_EQ(1, service.FileRequests("missing.zip"));
}

TEST_F(LanguageDownloaderTest, ALanguageTheServiceNoLongerListsGoesAndTheCurrentOneFallsBackToEnglish)
{
    service.SetList("[" + Element("FR", "fr.zip", 10) + ", " + Element("CY", "cy.zip", 10) + "]");
    Make();
    ASSERT_TRUE(ListArrives());
    language = "CY";
    service.SetList("[" + Element("FR", "fr.zip", 10) + "]");
    // Comes before the request whose reply leaves CY out. CY is the current language by then, so
    // its removal must also ask the host, exactly once, to switch to EN.
    downloader->ResetSeen();
    ASSERT_TRUE(ListArrives());
    EXPECT_FALSE(downloader->HasLanguage("CY"));
    EXPECT_EQ(std::vector<std::string>{"EN"}, switchedTo);
    // A reply that is no list changes nothing.
    service.SetList("{\"id\": \"FR\"}");
    const int lists = heard.Count(Duv::kLangListDownloadEventName);
    downloader->RequestList();
    // Waits for the request to end instead of using ListArrives, which would run into its timeout
    // because no list event may come.
    ASSERT_TRUE(Pump([&] { return !downloader->IsListPending(); }));
    EXPECT_EQ(lists, heard.Count(Duv::kLangListDownloadEventName));
    EXPECT_TRUE(downloader->HasLanguage("FR"));
}

TEST_F(LanguageDownloaderTest, WithoutAnHttpsAddressNothingIsAsked)
{
    for (const char* setting : {"", "http://127.0.0.1:1/"}) {
        // Stands in for the fixture's address during one round and must be set before Make, so
        // that the new downloader never meets the working address.
        civtest::ScopedSetting plain("Net", Duv::kTranslationServiceSetting, setting);
        Make();
        downloader->RequestList();
        // Checked without pumping: straight after RequestList a request would still be pending, so
        // false means that none was begun.
        EXPECT_FALSE(downloader->IsListPending()) << setting;
    }
}

}  // namespace
