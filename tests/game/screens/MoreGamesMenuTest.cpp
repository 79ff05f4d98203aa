// The maker's other games from the main menu against the loopback account
// service, by pointer: the menu asks for the list as it is built, and a tap
// on the extras page's box opens the window with its sections and the
// games' pictures; a tap on a game opens its page.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/ServiceAddresses.h"
#include "framework/services/social/MoreGames.h"
#include "framework/services/social/SafeLinks.h"
#include "framework/services/social/StoreClient.h"
#include "game/screens/menu/MenuScene.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSocialPages.h"
#include "tests/support/ScopedSetting.h"

namespace {

std::vector<std::string> g_openedGames;
int32_t RecordOpened(const char* url, bool)
{
    g_openedGames.push_back(url);
    return 0;
}

class MoreGamesMenuTest : public screentest::ScreenTest {
protected:
    void BeforeStart() override
    {
        certificate = civtest::TestCertificate::Make("127.0.0.1");
        routes = std::make_shared<civtest::LoopbackHttpsRoutes>();
        pages.AddTo(*routes);
        pages.SetGames("11", R"({"ts": 11, "sections": [
            {"section_id": 2, "games": [
              {"image": "bg_cards.png", "width": 300, "height": 200, "titleHeight": 50, "title": "Card Kingdoms",
               "url": "https://games.example.org/kingdoms"},
              {"image": "bg_dice.png", "width": 300, "height": 200, "titleHeight": 50, "title": "Dice Rivers"}]},
            {"section_id": 1, "games": [{"image": "app.png", "width": 300, "height": 200}]}]})");
        server = std::make_unique<civtest::LoopbackHttpsServer>(certificate, civtest::LoopbackHttpsRoutes::Of(routes));
        ASSERT_TRUE(server->Ok());
        address = std::make_unique<civtest::ScopedSetting>("Net", Vesk::kAccountServiceSetting, server->BaseUrl());
        hosts = std::make_unique<civtest::ScopedSetting>("Net", "LinkHosts", "games.example.org");
        http = std::make_unique<Vesk::HttpRequestManager>();
        http->SetCertificates(certificate.certificatePem.c_str());
        // The games' pictures as the shipped data would have them.
        std::filesystem::create_directories(ram / "moreGames/images");
        for (const char* name : {"bg_cards.png", "bg_dice.png", "app.png"})
            std::filesystem::copy_file(std::filesystem::path(civtest::DataDir()) / "common/close_frame.png",
                                       std::filesystem::path(ram / "moreGames/images") / name);
        g_openedGames.clear();
        Duv::SetAllowedLinkOpener(&RecordOpened);
    }
    void TearDown() override
    {
        EndGame();
        Duv::SetAllowedLinkOpener(nullptr);
        http.reset();
        server.reset();
        address.reset();
        hosts.reset();
        ScreenTest::TearDown();
    }
    Duv::MoreGamesData* Data()
    {
        Vesk::RefPtr<Vesk::DataProvider> provider = game->FindDataProvider(Duv::kMoreGamesDataTypeName);
        return static_cast<Duv::MoreGamesData*>(provider.Get());
    }

    civtest::TestCertificate certificate;
    std::shared_ptr<civtest::LoopbackHttpsRoutes> routes;
    civtest::LoopbackSocialPages pages;
    std::unique_ptr<civtest::LoopbackHttpsServer> server;
    std::unique_ptr<civtest::ScopedSetting> address, hosts;
    std::unique_ptr<Vesk::HttpRequestManager> http;
};

TEST_F(MoreGamesMenuTest, TheExtrasBoxShowsTheOtherGamesInTheirSectionsWithPictures)
{
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Data());
    for (int i = 0; i < 2000 && Data()->IsUpdatePending(); ++i) {
        http->Update();
        usleep(1000);
    }
    ASSERT_FALSE(Data()->IsUpdatePending());
    EXPECT_EQ(1, pages.gamesRequests.load()) << "asked as the menu was built";
    EXPECT_EQ("Jex", pages.LastGamesForm()["store"]);
    EXPECT_EQ(11, Data()->GetTimestamp());

    ASSERT_TRUE(Click(menu->Find("arrowExtra")));
    std::vector<std::string> usage;
    game->SetUsageSink([&usage](const char* code, const Zov::Game::UsageParams& params) {
        usage.push_back(code);
        for (const auto& [key, value] : params) usage.push_back(std::string(key.CStr()) + "=" + value.CStr());
    });
    ASSERT_TRUE(Click(menu->Find("moreGames")));
    for (int i = 0; i < 5; ++i) Frame();
    Duv::MoreGamesWindow* window = menu->GetMoreGamesWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->IsVisible());
    // The board games' section with its two games; the apps' section is not shown.
    ASSERT_EQ(2u, window->GetTiles().size());
    EXPECT_EQ(Vesk::String("moreGames/images/bg_cards.png"), window->GetTiles()[0]->image);
    EXPECT_EQ(Vesk::String("Card Kingdoms"), window->GetTiles()[0]->title->GetText());
    ASSERT_TRUE(Click(window->GetTiles()[0].Get()));
    ASSERT_EQ(1u, g_openedGames.size());
    EXPECT_EQ("https://games.example.org/kingdoms", g_openedGames[0]);
    game->SetUsageSink(nullptr);
    EXPECT_EQ((std::vector<std::string>{"MG", "MGT", "PR=https://games.example.org/kingdoms"}), usage)
        << "the window shown, then the game picked";
}

// With no account service set up there is no list: the window says so in
// words on its paper, inside its frame, and its close button (a picture, no
// caption) closes it.
class MoreGamesWithoutServiceTest : public screentest::ScreenTest {};

TEST_F(MoreGamesWithoutServiceTest, TheWindowSaysWhyItHasNoListAndCloses)
{
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Click(menu->Find("arrowExtra")));
    // The box's name plate says what it opens.
    auto* caption = dynamic_cast<Duv::UITextButton*>(menu->Find("moreGamesCaption"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(game->CommonText("more_games"), caption->GetText());
    ASSERT_TRUE(Click(caption));
    for (int i = 0; i < 5; ++i) Frame();
    Duv::MoreGamesWindow* window = menu->GetMoreGamesWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->IsShown());
    EXPECT_TRUE(window->GetTiles().empty());
    ASSERT_TRUE(window->GetEmptyNote());
    EXPECT_EQ(game->CommonText("moregames_no_service"), window->GetEmptyNote()->GetText());
    // The frame covers the window's content; the note and the close button lie inside it.
    Duv::Area* content = window->GetContentArea();
    ASSERT_TRUE(window->GetFrame());
    EXPECT_EQ(content->GetWidth(), window->GetFrame()->GetWidth());
    EXPECT_EQ(content->GetHeight(), window->GetFrame()->GetHeight());
    for (Duv::Component* inside : {static_cast<Duv::Component*>(window->GetEmptyNote()),
                                   static_cast<Duv::Component*>(window->GetCloseButton())}) {
        EXPECT_GE(inside->GetX(), 0);
        EXPECT_GE(inside->GetY(), 0);
        EXPECT_LE(inside->GetX() + inside->GetWidth(), content->GetWidth());
        EXPECT_LE(inside->GetY() + inside->GetHeight(), content->GetHeight());
    }
    // Most of the screen, keeping its margins.
    const float shown = content->GetWidth() * content->GetScaleX();
    EXPECT_NEAR(menu->GetRoot()->GetWidth() - 200, shown, 1.0f);
    Duv::UITextButton* close = window->GetCloseButton();
    EXPECT_EQ(Vesk::String(""), close->GetText());
    EXPECT_EQ(Duv::kBackgroundImage, close->GetKind()) << "drawn as the close picture";
    ASSERT_TRUE(Click(close));
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(game->FindScene(Duv::kUIWindowSceneTypeName));
}

}  // namespace

namespace {

// The store's signed-in user, through the program's store adapter and the
// game object's shell: the menu built without an online account uploads the
// store account to the account service, and the accounts it knows are
// offered.
class StoreAccountTest : public MoreGamesMenuTest {
protected:
    void BeforeStart() override
    {
        MoreGamesMenuTest::BeforeStart();
        store = dlopen(CIV_FAKE_STORE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(store) << dlerror();
        reinterpret_cast<void (*)()>(dlsym(store, "fake_nimbra_Reset"))();
        settings.emplace_back(std::make_unique<civtest::ScopedSetting>("Store", "Library", CIV_FAKE_STORE_LIBRARY));
        settings.emplace_back(std::make_unique<civtest::ScopedSetting>("Store", "ClientId", "12345678901234567"));
        settings.emplace_back(std::make_unique<civtest::ScopedSetting>("Store", "ClientSecret", "0123456789abcdef"));
        routes->Add("/connected_accounts.php", [this](const civtest::LoopbackHttpsServer::Request& request) {
            std::lock_guard<std::mutex> lock(mutex);
            forms.push_back(request.form);
            return civtest::LoopbackHttpsServer::Reply{200, R"([{"service": "jex", "login": "bob"}])"};
        });
    }
    void TearDown() override
    {
        MoreGamesMenuTest::TearDown();
        settings.clear();
        Duv::JexStoreUseLibrary("");
        if (store) dlclose(store);
    }
    std::vector<std::map<std::string, std::string>> Forms()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return forms;
    }

    void* store = nullptr;
    std::vector<std::unique_ptr<civtest::ScopedSetting>> settings;
    std::mutex mutex;
    std::vector<std::map<std::string, std::string>> forms;
};

TEST_F(StoreAccountTest, TheStoresUserIsUploadedAndTheAccountsItHasAreOffered)
{
    ASSERT_TRUE(game->GetSocialServices().Find(Duv::kJexTypeName)) << "the store's adapter is registered";
    ASSERT_TRUE(Duv::JexStoreIsSignedIn());
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    for (int i = 0; i < 3000 && !menu->GetConnectedAccountsDialog(); ++i) {
        http->Update();
        Frame();
        usleep(1000);
    }
    const auto posted = Forms();
    ASSERT_EQ(1u, posted.size()) << "one upload";
    ASSERT_TRUE(posted[0].count("accounts"));
    EXPECT_EQ(R"([{"account":"76561190000000001","service":"jex"}])", posted[0].at("accounts"));
    EXPECT_TRUE(menu->GetConnectedAccountsDialog()) << "the reply's accounts are offered";
}

// Without the store's settings its adapter is there all the same, with no
// user: nothing is uploaded.
TEST_F(MoreGamesMenuTest, WithoutTheStoresSettingsItsAdapterHasNoUser)
{
    ASSERT_TRUE(game->GetSocialServices().Find(Duv::kJexTypeName));
    EXPECT_FALSE(Duv::JexStoreIsSignedIn());
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    for (int i = 0; i < 50; ++i) {
        http->Update();
        Frame();
    }
    EXPECT_FALSE(menu->GetConnectedAccountsDialog());
}

}  // namespace
