// The main menu's news over the HTTP manager against a loopback HTTPS
// service: the unread count on the news button, the news page opened by a
// tap with the moment of reading kept, the menu answering again after the
// page was closed, one request at a time, and a menu that goes while its
// request is in flight.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/ServiceAddresses.h"
#include "framework/ui/widgets/UITextArea.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/setup/MenuGameSetting.h"
#include "platform/s3eKeyboard.h"
#include "game/table/widgets/Web.h"
#include "game/table/widgets/Window.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/MenuEntries.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScopedSetting.h"

namespace {

std::vector<std::string> g_opened;
int32_t RecordPage(const char* url, bool)
{
    g_opened.emplace_back(url);
    return 0;
}

class MenuNewsTest : public screentest::ScreenTest {
protected:
    // The news service is set before the menu is made, as the program
    // reads it from its settings.
    void BeforeStart() override
    {
        certificate = civtest::TestCertificate::Make("127.0.0.1");
        server = std::make_unique<civtest::LoopbackHttpsServer>(
            certificate, [this](const civtest::LoopbackHttpsServer::Request& request) {
                if (request.path.rfind("/news_countZOV.php?", 0) != 0) return civtest::LoopbackHttpsServer::Reply{404, ""};
                return civtest::LoopbackHttpsServer::Reply{200, "{\"unread\": " + std::to_string(unread.load()) + "}"};
            });
        ASSERT_TRUE(server->Ok());
        service = std::make_unique<civtest::ScopedSetting>("Net", Vesk::kNewsServiceSetting, server->BaseUrl());
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        ASSERT_TRUE(menu);
        g_opened.clear();
        Zov::Web::SetBrowserOpener(&RecordPage);
    }
    void TearDown() override
    {
        menu.Reset();
        EndGame();
        http.reset();
        server.reset();
        service.reset();
        Zov::Web::SetBrowserOpener(nullptr);
        ScreenTest::TearDown();
    }
    void Serve(int count)
    {
        unread = count;
        http = std::make_unique<Vesk::HttpRequestManager>();
        http->SetCertificates(certificate.certificatePem.c_str());
    }
    // Frames with the HTTP manager's per-frame step until the request ended.
    bool AwaitReply()
    {
        for (int i = 0; i < 400 && menu->IsNewsRequestPending(); ++i) {
            http->Update();
            Frame();
            if (menu->IsNewsRequestPending()) usleep(5000);
        }
        return !menu->IsNewsRequestPending();
    }

    civtest::TestCertificate certificate;
    std::atomic<int> unread{0};
    std::unique_ptr<civtest::LoopbackHttpsServer> server;
    std::unique_ptr<civtest::ScopedSetting> service;
    std::unique_ptr<Vesk::HttpRequestManager> http;
    // The menu's entry, its section opened first when it is folded.
    Duv::UITextButton* MenuEntry(const char* name)
    {
        return civtest::ShowMenuEntry(menu, name, [this](Duv::Component* c) { return Click(c); }, [this] { Frame(); });
    }
    Vesk::RefPtr<Zov::MenuScene1> menu;
};

TEST_F(MenuNewsTest, TheUnreadCountShowsOnTheNewsButtonAndATapOpensThePage)
{
    ASSERT_NO_FATAL_FAILURE(Serve(3));
    menu->StartNewsCountRequest();
    ASSERT_TRUE(menu->IsNewsRequestPending());
    menu->StartNewsCountRequest();
    ASSERT_TRUE(AwaitReply());
    EXPECT_EQ(1u, server->GetRequests().size()) << "one request at a time";
    EXPECT_EQ(3, menu->GetUnreadNews());
    Duv::UITextArea* badge = menu->GetNewsBadge();
    ASSERT_TRUE(badge && badge->IsVisible());
    EXPECT_EQ(Vesk::String("3"), badge->GetText());
    EXPECT_EQ(menu->GetButton("extras"), badge->GetParent()) << "on the folded section's header";
    Duv::UITextButton* news = MenuEntry("news");
    EXPECT_EQ(news, badge->GetParent()) << "on the news entry once it shows";
    EXPECT_TRUE(badge->IsVisible());
    // Towards the lower right of the entry, clear of its caption's middle.
    EXPECT_FLOAT_EQ(news->GetWidth() - 140, badge->GetX());
    EXPECT_FLOAT_EQ(news->GetHeight() - 10, badge->GetY());
    EXPECT_EQ(game->CommonText("news"), news->GetText());

    ASSERT_TRUE(Click(news));
    ASSERT_TRUE(menu->GetNewsPage());
    EXPECT_TRUE(game->FindScene(Zov::kWebTypeName));
    ASSERT_EQ(1u, g_opened.size());
    const std::string page = server->BaseUrl() + "/indexZOV.php?";
    EXPECT_EQ(page, g_opened[0].substr(0, page.size()));
    // Read now: the badge fades out and the next query starts from this moment.
    EXPECT_EQ(0, badge->GetColor().a) << "fading out";
    EXPECT_EQ(0, menu->GetUnreadNews());
    EXPECT_NE(Vesk::String("140901010101"), Zov::MenuScene1::GetSeenNewsTime());
    EXPECT_EQ(0, menu->BuildNewsQuery().Find(Zov::MenuScene1::GetSeenNewsTime().CStr()));
    menu->OpenNewsPage(false);
    Frame();
    EXPECT_FALSE(game->FindScene(Zov::kWebTypeName));
}

// A larger count pulses the badge; the same or a smaller one does not; none
// fades it out, and a later count brings it back at once.
TEST_F(MenuNewsTest, ALargerCountPulsesTheBadgeAndNoneFadesItOut)
{
    const auto settle = [this] {
        for (int i = 0; i < 60; ++i) Frame();
    };
    menu->OnNewsCountReply(200, "{unread: 2}");
    Duv::UITextArea* badge = menu->GetNewsBadge();
    ASSERT_TRUE(badge);
    settle();
    struct Step {
        const char* reply;
        bool pulses;
    };
    for (const Step& step : {Step{"{unread: 4}", true}, Step{"{unread: 4}", false}, Step{"{unread: 1}", false}}) {
        SCOPED_TRACE(step.reply);
        menu->OnNewsCountReply(200, step.reply);
        EXPECT_EQ(step.pulses, badge->IsAnimating());
        if (step.pulses) EXPECT_GT(badge->GetDisplayed().scaleX, 1.0f) << "it swells, then settles";
        settle();
        EXPECT_FLOAT_EQ(1.0f, badge->GetDisplayed().scaleX);
    }
    menu->OnNewsCountReply(200, "{unread: 0}");
    EXPECT_TRUE(badge->IsAnimating()) << "it fades";
    settle();
    EXPECT_EQ(0, badge->GetDisplayedColor().a);
    menu->OnNewsCountReply(200, "{unread: 6}");
    EXPECT_EQ(255, badge->GetDisplayedColor().a) << "back at once";
    EXPECT_TRUE(badge->IsVisible());
}

TEST_F(MenuNewsTest, TheMenuAnswersAgainOnceThePageIsClosedByItsButtonTheBackdropOrBack)
{
    enum Closer { kCloseButton, kBackdrop, kBackKey };
    for (Closer closer : {kCloseButton, kBackdrop, kBackKey}) {
        SCOPED_TRACE(closer);
        ASSERT_TRUE(Click(MenuEntry("news")));
        auto* page = dynamic_cast<Zov::Web*>(menu->GetNewsPage());
        ASSERT_TRUE(page);
        if (closer == kCloseButton) { ASSERT_TRUE(Click(page->GetWindow()->GetCloseButton())); }
        if (closer == kBackdrop) { ASSERT_TRUE(ClickAt(20, 20)); }
        if (closer == kBackKey) Key(s3eKeyEsc);
        Frame();
        EXPECT_FALSE(page->GetWindow()->IsVisible());
        EXPECT_FALSE(game->FindScene(Zov::kWebTypeName)) << "the closed page leaves the stack";

        ASSERT_TRUE(Click(MenuEntry("custom_game")));
        Vesk::BaseScene* setup = game->FindScene(Zov::kMenuGameSettingTypeName);
        ASSERT_TRUE(setup) << "the menu took the click";
        game->RemoveScene(setup);
        Frame();
    }
}

// Back from a screen that stood over it, the menu asks for the count again at
// once, without waiting for its next poll.
TEST_F(MenuNewsTest, TheCountIsAskedAgainWhenTheMenuIsActiveAgain)
{
    ASSERT_NO_FATAL_FAILURE(Serve(1));
    menu->StartNewsCountRequest();
    ASSERT_TRUE(AwaitReply());
    const size_t asked = server->GetRequests().size();
    ASSERT_TRUE(Click(menu->Find("settingsButton")));
    Frame();
    ASSERT_TRUE(menu->IsSuspended()) << "asleep under the settings";
    EXPECT_FALSE(menu->IsNewsRequestPending());
    Key(s3eKeyEsc);
    Frame();
    ASSERT_FALSE(menu->IsSuspended());
    ASSERT_TRUE(menu->IsNewsRequestPending()) << "asked on activation";
    ASSERT_TRUE(AwaitReply());
    EXPECT_EQ(asked + 1, server->GetRequests().size());
}

// A shown badge follows the page moves between the main and the extras page:
// it rides on the pages' root, hidden at once and faded in, beside the news
// entry on the extras page and on the "extra" arrow back on the main page; the
// section's fold then takes it back onto the news entry or the header.
TEST_F(MenuNewsTest, AShownBadgeFollowsThePagesAndThenTheSectionsFold)
{
    Duv::Component* root = menu->Find("menuRoot");
    Duv::Component* arrow = menu->Find("arrowExtra");
    Duv::UITextButton* news = menu->GetButton("news");
    ASSERT_TRUE(root && arrow && news);
    const auto settle = [this] {
        for (int i = 0; i < 60; ++i) Frame();
    };
    menu->OnNewsCountReply(200, "{unread: 2}");
    Duv::UITextArea* badge = menu->GetNewsBadge();
    ASSERT_TRUE(badge && badge->IsVisible());
    settle();

    struct Move {
        const char* arrowName;
        int page;
    };
    for (const Move& move : {Move{"arrowExtra", Zov::MenuScene1::kExtrasPage},
                             Move{"arrowBackRight", Zov::MenuScene1::kMainPage}}) {
        SCOPED_TRACE(move.arrowName);
        Duv::Component* tapped = menu->Find(move.arrowName);
        ASSERT_TRUE(Click(tapped));
        ASSERT_EQ(move.page, menu->GetCurrentPage());
        EXPECT_EQ(root, badge->GetParent());
        Duv::Vec2f expected;
        if (move.page == Zov::MenuScene1::kExtrasPage) {
            const Duv::Vec2f at = root->GetLocalPositionOf(news);
            expected = {at.x + news->GetWidth() * game->GetUIScale() * 0.5f + 5, at.y + news->GetHeight() * 0.5f};
        } else {
            const Duv::Vec2f at = root->GetLocalPositionOf(arrow);
            expected = {at.x + 85, at.y + arrow->GetHeight() - 50};
        }
        EXPECT_FLOAT_EQ(expected.x, badge->GetX());
        EXPECT_FLOAT_EQ(expected.y, badge->GetY());
        EXPECT_EQ(255, badge->GetDisplayedColor().a) << "faded in by the time the pages rest";
        EXPECT_EQ(Vesk::String("2"), badge->GetText());
    }
    // Straight after the move it is transparent and fading in.
    menu->PageRight();
    EXPECT_EQ(0, badge->GetDisplayedColor().a);
    EXPECT_TRUE(badge->IsAnimating());
    settle();
    EXPECT_EQ(255, badge->GetDisplayedColor().a);
    menu->PageLeft();
    settle();

    // Unfolding the extras puts it back on the news entry.
    ASSERT_EQ(news, MenuEntry("news"));
    EXPECT_EQ(news, badge->GetParent());
    EXPECT_FLOAT_EQ(news->GetWidth() - 140, badge->GetX());

    // With nothing unread the moves leave the hidden badge where it is.
    menu->OnNewsCountReply(200, "{unread: 0}");
    settle();
    ASSERT_TRUE(Click(menu->Find("arrowExtra")));
    EXPECT_EQ(news, badge->GetParent());
    EXPECT_EQ(0, badge->GetDisplayedColor().a);
}

// A window that offers more of the news tells the menu, which opens the page.
TEST_F(MenuNewsTest, AWindowAskingForMoreNewsOpensTheNewsPage)
{
    ASSERT_NO_FATAL_FAILURE(Serve(4));
    menu->StartNewsCountRequest();
    ASSERT_TRUE(AwaitReply());
    ASSERT_EQ(4, menu->GetUnreadNews());
    Vesk::RefPtr<Duv::UITextButton> window(new Duv::UITextButton("", "", 0, nullptr));
    window->AddListener(Zov::kUINewsMoreEvent, menu.Get());
    Vesk::RefPtr<Duv::UIEvent> more(new Duv::UIEvent(Zov::kUINewsMoreEvent));
    EXPECT_TRUE(window->SendEvent(Zov::kUINewsMoreEvent, more.Get()));
    ASSERT_TRUE(menu->GetNewsPage());
    EXPECT_TRUE(game->FindScene(Zov::kWebTypeName));
    ASSERT_EQ(1u, g_opened.size());
    const std::string page = server->BaseUrl() + "/indexZOV.php?";
    EXPECT_EQ(page, g_opened[0].substr(0, page.size()));
    EXPECT_EQ(0, menu->GetUnreadNews()) << "read now";
    menu->OpenNewsPage(false);
    Frame();
}

TEST_F(MenuNewsTest, AMenuThatGoesWhileItsRequestIsInFlightHearsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Serve(5));
    menu->StartNewsCountRequest();
    ASSERT_TRUE(menu->IsNewsRequestPending());
    ASSERT_EQ(1u, http->GetPendingCount() + (http->GetCurrent() ? 1u : 0u));
    game->SetRootScene(new Duv::Scene());
    Frame();
    Frame();
    menu.Reset();
    EXPECT_EQ(0u, http->GetPendingCount());
    EXPECT_FALSE(http->GetCurrent());
    for (int i = 0; i < 20; ++i) {
        http->Update();
        Frame();
    }
}

}  // namespace
