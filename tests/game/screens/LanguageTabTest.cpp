// The settings' language tab against the loopback translation service, by
// pointer: a community translation is listed, its window offers the
// download, the download window follows it, the ok switches the game to it
// and the new menu speaks it; an update replaces it. A hostile pack ends in
// the failure text with retry, and the user's data stays byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app/options/Options.h"
#include "engine/net/HttpRequest.h"
#include "platform/s3eKeyboard.h"
#include "framework/services/languages/LanguageDownloader.h"
#include "game/screens/menu/MenuScene.h"
#include "framework/services/friends/FriendRows.h"
#include "game/screens/settings/SettingsScene.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/LoopbackLanguages.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScopedSetting.h"

namespace {

// Reads in binary mode, so the bytes come back unchanged for PNG files and for snapshot
// comparisons. A file that cannot be opened gives an empty string and no error.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped English table with the hot-seat button's caption changed.
std::string FrenchTable(const std::string& hotseat)
{
    // Starting from the full shipped table leaves the other strings in place, so the hot-seat
    // caption alone tells which pack is in use. FrenchTable("A deux") turns the line into hotseat:
    // "A deux". If the searched line is absent, the table comes back unchanged and the caption
    // checks in the tests fail instead.
    std::string table = ReadAll(civtest::DataDir() + "/Localization_strings/common_strings_EN.yaml");
    const std::string line = "hotseat: \"Pass and play\"";
    const size_t at = table.find(line);
    if (at != std::string::npos) table.replace(at, line.size(), "hotseat: \"" + hotseat + "\"");
    return table;
}

class LanguageTabTest : public screentest::ScreenTest {
protected:
    // The order matters: the certificate is needed to start the server, and the server must be up
    // before its base URL can go into the setting and into the list's file addresses. The default
    // state is one French translation with timestamp 10, which tests then replace piece by piece.
    void BeforeStart() override
    {
        certificate = civtest::TestCertificate::Make("127.0.0.1");
        routes = std::make_shared<civtest::LoopbackHttpsRoutes>();
        service.AddTo(*routes);
        server = std::make_unique<civtest::LoopbackHttpsServer>(certificate, civtest::LoopbackHttpsRoutes::Of(routes));
        ASSERT_TRUE(server->Ok());
        address = std::make_unique<civtest::ScopedSetting>("Net", Duv::kTranslationServiceSetting, server->BaseUrl());
        http = std::make_unique<Vesk::HttpRequestManager>();
        // The client is given the same certificate that the loopback server was started with,
        // which is what lets it accept an HTTPS connection to 127.0.0.1.
        http->SetCertificates(certificate.certificatePem.c_str());
        // One shipped image serves as both the normal and the highlighted flag, since the tests do
        // not look at the picture.
        const std::string flag = ReadAll(civtest::DataDir() + "/MenuScene/flag_EN.png");
        service.SetFile("fr.png", flag);
        service.SetFile("fr_hl.png", flag);
        List(10, "fr.zip");
        service.SetFile("fr.zip", civtest::MakeZip({{"localization_strings/common_strings_FR.yaml", FrenchTable("A plusieurs")}}));
    }
    void TearDown() override
    {
        // The game goes first, while the HTTP manager, the server and the setting it works with
        // still exist; these then go in the reverse of the order they were made in.
        EndGame();
        http.reset();
        server.reset();
        address.reset();
        ScreenTest::TearDown();
    }
    // Publishes a list with the single language FR. The timestamp is its version: publishing 10
    // and later 11 is what makes an installed pack count as outdated. The pack's file itself is
    // set separately with SetFile, under the same name as given here.
    void List(int timestamp, const std::string& pack)
    {
        const std::string base = server->BaseUrl();
        // Raw string pieces keep the JSON quotes readable. The timestamp is inserted between them
        // without quotes, so it arrives as a number, and the button and message texts are French
        // so that the tests can tell them from the game's own.
        service.SetList(R"([{"id": "FR", "name": "Francais", "url": ")" + civtest::LoopbackLanguages::FileUrl(base, pack) +
                        R"(", "timestamp": )" + std::to_string(timestamp) + R"(, "flagData": ")" +
                        civtest::LoopbackLanguages::FileUrl(base, "fr.png") + R"(", "flagDataHL": ")" +
                        civtest::LoopbackLanguages::FileUrl(base, "fr_hl.png") +
                        R"(", "madeBy": "Fait par", "translators": ["Anne"], "download": "Telecharger", "update": "Mettre a jour",
                        "downloading": "Telechargement", "downloadFailed": "Echec", "retry": "Encore", "cancel": "Annuler"}])");
    }
    Duv::LanguageDownloader* Downloader()
    {
        // The downloader is looked up anew on each call, so no pointer is kept when the game
        // changes. It gives null if the provider is missing or of another type, which
        // OpenLanguageTab checks before it is used.
        return dynamic_cast<Duv::LanguageDownloader*>(game->FindDataProvider(Duv::kLanguageDownloaderTypeName).Get());
    }
    // Steps the HTTP manager until the condition holds and returns false when it gives up. With
    // 4000 passes and a sleep of 1 ms after each, that takes at least four seconds. A game frame
    // runs on every 20th pass, 200 in total at most, so the transfer advances much more often than
    // the screens. The condition is tested after both steps, so it sees their latest results.
    template <class Done>
    bool Pump(Done done)
    {
        for (int i = 0; i < 4000; ++i) {
            http->Update();
            if (i % 20 == 0) Frame();
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }
    // The settings from the menu, on the language tab, with the service's list in.
    Zov::SettingsScene* OpenLanguageTab()
    {
        auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        EXPECT_TRUE(menu);
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so each
        // EXPECT is paired with an explicit return of null, which the tests then assert on.
        if (!menu) return nullptr;
        EXPECT_TRUE(Click(menu->GetButton("settingsButton")));
        auto* settings = dynamic_cast<Zov::SettingsScene*>(game->FindScene(Zov::kSettingsSceneTypeName));
        EXPECT_TRUE(settings);
        if (!settings) return nullptr;
        EXPECT_TRUE(Click(settings->GetTab(Zov::SettingsScene::kTabLanguage)));
        EXPECT_TRUE(Downloader());
        if (!Downloader()) return nullptr;
        // Waiting for the list alone is not enough: the HTTP queue must be empty too, so that
        // requests queued along with the list or after it have been taken up before the rows are
        // looked at.
        EXPECT_TRUE(Pump([&] { return !Downloader()->IsListPending() && http->GetPendingCount() == 0; }));
        Frame();
        return settings;
    }
    // Finds the row's position by language id in the adapter, then takes the view the list
    // currently has for that position. In the usual layout FR is at index 2. The view should be
    // fetched again after the list changes and not kept.
    Duv::Component* Row(Zov::SettingsScene* settings, const char* id)
    {
        const int32_t index = settings->GetLanguageRows()->IndexOfId(id);
        return settings->GetLanguageList()->GetActiveView(index);
    }
    std::map<std::string, std::string> Snapshot() const
    {
        // Maps path to content for the regular files under the game's writable directory. As the
        // map is ordered by path, two snapshots are equal exactly when no file was added, removed
        // or altered, whatever order the directory is walked in.
        std::map<std::string, std::string> files;
        for (const auto& item : std::filesystem::recursive_directory_iterator(ram.Path()))
            if (item.is_regular_file()) files[item.path().string()] = ReadAll(item.path().string());
        return files;
    }
    // Taps the language, then the pack window's button, and waits for the
    // download window to finish.
    bool Download(Zov::SettingsScene* settings)
    {
        if (!Click(Row(settings, "FR"))) return false;
        Zov::LangPopup* popup = settings->GetLangPopup();
        Settle();
        if (!popup || !popup->IsShown() || !Click(popup->GetDownloadButton())) return false;
        Frame();
        Zov::LangDownloadPopup* downloading = settings->GetLangDownloadPopup();
        if (!downloading || !downloading->IsShown()) return false;
        // True means that the download ended, not that it succeeded: the hostile pack's test also
        // expects true here and then looks for the failure text.
        return Pump([&] { return !Downloader()->FindLanguage("FR")->IsDownloading(); });
    }
    // Windows fade in before they take taps.
    void Settle()
    {
        for (int i = 0; i < 10; ++i) Frame();
    }
    Vesk::String HotseatCaption()
    {
        auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        return menu && menu->GetButton("hotseat") ? menu->GetButton("hotseat")->GetText() : Vesk::String("<none>");
    }

    civtest::TestCertificate certificate;
    std::shared_ptr<civtest::LoopbackHttpsRoutes> routes;
    civtest::LoopbackLanguages service;
    std::unique_ptr<civtest::LoopbackHttpsServer> server;
    std::unique_ptr<civtest::ScopedSetting> address;
    std::unique_ptr<Vesk::HttpRequestManager> http;
};

TEST_F(LanguageTabTest, ATranslationIsDownloadedChosenAndSpokenByTheMenuAndAnUpdateReplacesIt)
{
    // Fixes the starting point, so that the later caption can only have come from the downloaded
    // table.
    ASSERT_EQ(Vesk::String("Pass and play"), HotseatCaption());
    Zov::SettingsScene* settings = OpenLanguageTab();
    ASSERT_TRUE(settings);
    Zov::LanguagesAdapter* rows = settings->GetLanguageRows();
    ASSERT_TRUE(rows);
    // English, the title, the translation, and the invitation (English is current).
    ASSERT_EQ(4, rows->GetCount());
    EXPECT_EQ(Vesk::String("EN"), rows->GetIdAt(0));
    EXPECT_EQ(Vesk::String("FR"), rows->GetIdAt(2));
    EXPECT_TRUE(rows->GetRow(3).expand);
    EXPECT_FALSE(rows->IsSelectable(1));
    EXPECT_EQ(0, settings->GetLanguageList()->GetSelectedIndex());

    // A listed pack opens its window, whose button downloads it.
    ASSERT_TRUE(Click(Row(settings, "FR")));
    Zov::LangPopup* popup = settings->GetLangPopup();
    ASSERT_TRUE(popup && popup->IsShown());
    EXPECT_EQ(Vesk::String("Telecharger"), popup->GetDownloadButton()->GetText());
    // The credits join the list's "madeBy" text and the translator's name with a line break.
    EXPECT_EQ(Vesk::String("Fait par\nAnne"), popup->GetCredits()->GetText());
    Settle();
    ASSERT_TRUE(Click(popup->GetDownloadButton()));
    Settle();
    EXPECT_FALSE(popup->IsShown());
    Zov::LangDownloadPopup* downloading = settings->GetLangDownloadPopup();
    ASSERT_TRUE(downloading && downloading->IsShown()) << "the download window follows";
    EXPECT_EQ(Vesk::String("Telechargement"), downloading->GetMessage()->GetText());
    ASSERT_TRUE(Pump([&] { return !Downloader()->FindLanguage("FR")->IsDownloading(); }));
    // The end of the download is noticed inside Pump, possibly between two game frames, so the
    // screens get ten more to react and close the window.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(downloading->IsShown()) << "closed once installed";
    EXPECT_EQ(Vesk::String("FR"), settings->GetSelectedLanguage());
    // Index 2 is the FR row, after English at 0 and the title at 1; the installed pack was
    // selected without a tap on its row.
    EXPECT_EQ(2, settings->GetLanguageList()->GetSelectedIndex());

    // The ok switches the game and makes the menu anew in the new language;
    // the switch is reported as a closing of the settings, in the new language.
    std::vector<std::string> closings;
    // Collects the "Language" value from the "OPX" reports and ignores the rest. Comparing the
    // whole vector below also proves that the switch was reported exactly once.
    game->SetUsageSink([&closings](const char* code, const Zov::ScreenHost::UsageParams& params) {
        for (const auto& [key, value] : params)
            if (std::string(code) == "OPX" && key == "Language") closings.emplace_back(value.CStr());
    });
    ASSERT_TRUE(Click(settings->GetOkButton()));
    for (int i = 0; i < 5; ++i) Frame();
    // The sink refers to the local vector, so it is removed before the test goes on to close the
    // settings again and before the vector goes out of scope.
    game->SetUsageSink(nullptr);
    EXPECT_EQ(std::vector<std::string>{"FR"}, closings);
    EXPECT_EQ(Vesk::String("FR"), game->GetOptions()->GetLanguage());
    EXPECT_EQ(Vesk::String("A plusieurs"), HotseatCaption());
    EXPECT_FALSE(game->FindScene(Zov::kSettingsSceneTypeName)) << "the new menu makes its own";

    // A newer version is offered as an update on the selected row, and installed again.
    List(11, "fr2.zip");
    service.SetFile("fr2.zip", civtest::MakeZip({{"localization_strings/common_strings_FR.yaml", FrenchTable("A deux")}}));
    // The earlier settings scene went with the old menu, so the pointer is replaced here and the
    // new list, already published with timestamp 11, is fetched on the way.
    settings = OpenLanguageTab();
    ASSERT_TRUE(settings);
    // English, the title and FR make three rows; the fourth was the invitation.
    EXPECT_EQ(3, settings->GetLanguageRows()->GetCount()) << "no invitation with a translation current";
    auto* item = dynamic_cast<Zov::LanguageItem*>(Row(settings, "FR"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->GetStatus()->IsVisible());
    EXPECT_TRUE(item->GetExclamation()->IsVisible());
    ASSERT_TRUE(settings->GetLanguageBadge());
    EXPECT_EQ(0, settings->GetLanguageBadge()->GetNumber()) << "the list came while its tab was shown";
    // Left on another tab and opened again, the settings point at the update
    // on the language tab until that tab is shown.
    ASSERT_TRUE(Click(settings->GetTab(Zov::SettingsScene::kTabSounds)));
    // Back is called on the scene directly, and true means that it took the press. The settings
    // are left without the ok, so nothing is applied.
    EXPECT_TRUE(settings->OnBackPressed());
    Frame();
    ASSERT_FALSE(settings->IsShown());
    EXPECT_EQ(settings, game->FindScene(Zov::kSettingsSceneTypeName)) << "kept, hidden";
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Click(menu->GetButton("settingsButton")));
    // Looked up again after the tap; the scene is the one that was hidden, now with the update
    // counted on its badge.
    settings = dynamic_cast<Zov::SettingsScene*>(game->FindScene(Zov::kSettingsSceneTypeName));
    ASSERT_TRUE(settings && settings->GetLanguageBadge());
    EXPECT_EQ(1, settings->GetLanguageBadge()->GetNumber());
    EXPECT_TRUE(settings->GetLanguageBadge()->IsVisible());
    ASSERT_TRUE(Click(settings->GetTab(Zov::SettingsScene::kTabLanguage)));
    ASSERT_TRUE(Pump([&] { return !Downloader()->IsListPending() && http->GetPendingCount() == 0; }));
    Frame();
    EXPECT_EQ(0, settings->GetLanguageBadge()->GetNumber()) << "seen";
    // The same steps as for a first download work for an update, because the row's tap opens the
    // pack's window in both cases.
    ASSERT_TRUE(Download(settings));
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_TRUE(Click(settings->GetOkButton()));
    for (int i = 0; i < 5; ++i) Frame();
    // The language was FR before and after, so this shows that the ok also brings in new strings
    // when the chosen language's id has not changed.
    EXPECT_EQ(Vesk::String("A deux"), HotseatCaption()) << "the current language's new strings";
}

// Back closes what is on top: first a pack's window, then the settings,
// which stay on the stack asleep with their tab and show it again.
TEST_F(LanguageTabTest, BackClosesThePacksWindowBeforeTheSettingsWhichKeepTheirTab)
{
    Zov::SettingsScene* settings = OpenLanguageTab();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(Click(Row(settings, "FR")));
    Zov::LangPopup* popup = settings->GetLangPopup();
    ASSERT_TRUE(popup && popup->IsShown());
    Settle();
    // The first press meets the pack's window on top. The frames on either side matter: the window
    // must have faded in before the key and have had time to close after it.
    Key(s3eKeyEsc);
    Settle();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(settings->IsShown()) << "only the pack's window closed";
    EXPECT_TRUE(settings->GetWindow()->IsVisible());

    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->IsSuspended()) << "the menu sleeps under the settings";
    Key(s3eKeyEsc);
    Settle();
    EXPECT_FALSE(settings->IsShown());
    EXPECT_FALSE(settings->GetWindow()->IsVisible());
    EXPECT_FALSE(menu->IsSuspended());
    EXPECT_EQ(settings, game->FindScene(Zov::kSettingsSceneTypeName));
    // False tells the caller that the press was not used, so a hidden scene that stays on the
    // stack does not swallow Back from the menu.
    EXPECT_FALSE(settings->OnBackPressed()) << "hidden settings take no Back";

    ASSERT_TRUE(Click(menu->GetButton("settingsButton")));
    EXPECT_EQ(settings, game->FindScene(Zov::kSettingsSceneTypeName)) << "the same scene again";
    EXPECT_TRUE(settings->IsShown());
    EXPECT_EQ(Zov::SettingsScene::kTabLanguage, settings->GetSelectedTab()) << "the tab it was left on";
}

TEST_F(LanguageTabTest, AHostilePackEndsInTheFailureTextAndChangesNothing)
{
    // Replaces the good pack under the name the list already points at. The archive holds a usable
    // string table beside an entry whose path climbs out with "../..", so the snapshot comparison
    // would also catch a pack that was installed in part.
    service.SetFile("fr.zip", civtest::MakeZip({{"localization_strings/common_strings_FR.yaml", FrenchTable("x")},
                                                {"../../options.yaml", "language: FR\n"},
                                                {"profiles", "/", true}}));
    Zov::SettingsScene* settings = OpenLanguageTab();
    ASSERT_TRUE(settings);
    // Taken after the tab was opened and the list fetched, so files written by those steps are in
    // both snapshots and only the download is judged.
    const auto before = Snapshot();
    ASSERT_TRUE(Download(settings));
    Frame();
    Zov::LangDownloadPopup* downloading = settings->GetLangDownloadPopup();
    ASSERT_TRUE(downloading->IsShown());
    EXPECT_EQ(Vesk::String("Echec"), downloading->GetMessage()->GetText());
    EXPECT_TRUE(downloading->GetRetryButton()->IsVisible());
    EXPECT_EQ(before, Snapshot());

    // Cancel leaves English selected, and the ok switches nothing.
    Settle();
    // The failure window stays open until it is answered, and it had to settle before it could
    // take this tap. After it closes, the pack's window must not come back from beneath it.
    ASSERT_TRUE(Click(downloading->GetCancelButton()));
    Settle();
    EXPECT_FALSE(downloading->IsShown());
    EXPECT_FALSE(settings->GetLangPopup()->IsShown());
    EXPECT_EQ(0, settings->GetLanguageList()->GetSelectedIndex());
    ASSERT_TRUE(Click(settings->GetOkButton()));
    for (int i = 0; i < 5; ++i) Frame();
    // Both the stored option and the menu's caption are checked, as one could change without the
    // other.
    EXPECT_EQ(Vesk::String("EN"), game->GetOptions()->GetLanguage());
    EXPECT_EQ(Vesk::String("Pass and play"), HotseatCaption());
}

// The status row under the built-in languages never says the list is on its
// way when none will come: a list that could not be fetched, and no service set up.
Vesk::String StatusRowText(Zov::SettingsScene* settings)
{
    // The status row is the last one. Every way of not finding it returns its own bracketed text,
    // so a failing comparison says whether the rows, the view or the status itself was missing.
    Zov::LanguagesAdapter* rows = settings ? settings->GetLanguageRows() : nullptr;
    if (!rows || rows->GetCount() == 0) return "<no rows>";
    const int32_t last = rows->GetCount() - 1;
    if (rows->GetRow(last).IsLanguage()) return "<a language>";
    // The adapter knows about the row even when the list has no view for it; dynamic_cast turns a
    // null view into a null item, which ends in "<no view>".
    auto* item = dynamic_cast<Zov::LanguageItem*>(settings->GetLanguageList()->GetActiveView(last));
    return item && item->GetNameText() ? item->GetNameText()->GetText() : Vesk::String("<no view>");
}

TEST_F(LanguageTabTest, AListThatCouldNotBeFetchedIsSaidSo)
{
    // Overrides the list from BeforeStart, and does so before the tab is opened so that the wait
    // in OpenLanguageTab ends on this reply.
    service.SetList("");  // an empty reply
    Zov::SettingsScene* settings = OpenLanguageTab();
    ASSERT_TRUE(settings);
    for (int i = 0; i < 3; ++i) Frame();
    // The expected text is taken from the game's own string table by key, so a change of wording
    // does not break the test.
    EXPECT_EQ(std::string(game->CommonText("lang_list_failed").CStr()), StatusRowText(settings).CStr());
}

// Derives from ScreenTest directly, so LanguageTabTest's server, address setting and HTTP manager
// are not made here.
class LanguageTabWithoutServiceTest : public screentest::ScreenTest {};

TEST_F(LanguageTabWithoutServiceTest, SaysThatNoTranslationServiceIsSetUp)
{
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Click(menu->GetButton("settingsButton")));
    auto* settings = dynamic_cast<Zov::SettingsScene*>(game->FindScene(Zov::kSettingsSceneTypeName));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(Click(settings->GetTab(Zov::SettingsScene::kTabLanguage)));
    // With no HTTP manager to step there is nothing to pump; a few frames let the list build its
    // row views.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(std::string(game->CommonText("lang_no_service").CStr()), StatusRowText(settings).CStr());
}

}  // namespace
