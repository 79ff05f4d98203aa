// The account service's social pages against the loopback HTTPS server: the
// tournaments badge shows the server's count, a page address is taken only
// when allowed, the interval never goes below 30 seconds with one request in
// flight; the maker's other games list is asked for with its stamp, kept as
// sent, and laid out in sections of tiles (pictures as plain names, titles
// literally, rows filled by the tiles' widths), whose taps open only allowed
// pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/OnlineAccount.h"
#include "framework/services/social/MoreGames.h"
#include "framework/services/social/SafeLinks.h"
#include "framework/services/social/TournamentsLink.h"
#include "framework/ui/core/UIEvent.h"
#include "platform/s3eConfig.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/support/FileDrives.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSocialPages.h"

namespace {

using Vesk::RefPtr;

// The addresses handed to the link opener, in order. It is a global because the opener is a plain
// function pointer and cannot capture the fixture; SetUp empties it for each test.
std::vector<std::string> g_opened;
int32_t RecordOpened(const char* url, bool)
{
    g_opened.push_back(url);
    return 0;
}

// The fixture joins a loopback HTTPS server, the client that talks to it and the settings that
// name it. Requests move forward only while Pump runs, and pages that would open in a browser end
// up in g_opened.
class SocialPagesTest : public apptest::PlatformTest {
protected:
    void SetUp() override
    {
        apptest::PlatformTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
        // The routes are in place before the server starts to answer.
        pages.AddTo(*site.routes);
        ASSERT_TRUE(site.Start());
        s3eConfigSet("Net", "AccountServiceUrl", site.https->BaseUrl().c_str(), true);
        // The one extra host on which links may open; the account service's own address is allowed
        // besides it.
        s3eConfigSet("Net", "LinkHosts", "games.example.org", true);
        g_opened.clear();
        Duv::SetAllowedLinkOpener(&RecordOpened);
    }
    void TearDown() override
    {
        // The recorder is taken out first, then the settings; the client goes before the server it
        // talks to, and the base class, set up first, is torn down last.
        Duv::SetAllowedLinkOpener(nullptr);
        for (const char* name : {"AccountServiceUrl", "LinkHosts"}) s3eConfigSet("Net", name, "", true);
        site.http.reset();
        site.https.reset();
        drives.Stop();
        apptest::PlatformTest::TearDown();
    }
    template <class Done>
    bool Pump(Done done)
    {
        // Up to 3000 turns with a sleep of 1 ms, so it gives up after three seconds or a little
        // more. The condition is tested after each update, and false means the time ran out, which
        // is why callers assert the result.
        for (int i = 0; i < 3000; ++i) {
            site.http->Update();
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    civtest::LoopbackHttpsSite site;
    civtest::LoopbackSocialPages pages;
};

TEST_F(SocialPagesTest, TheTournamentsBadgeShowsTheServersCount)
{
    RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
    account->userId = 42;
    // Captured by reference: the link is built while nobody is signed in, and assigning this
    // pointer later signs the user in without rebuilding it.
    Vesk::OnlineAccount* signedIn = nullptr;
    RefPtr<Duv::TournamentsLink> link(
        new Duv::TournamentsLink([&] { return signedIn; }, [] { return Vesk::String("production"); }));
    link->UpdateTimer(16);
    EXPECT_FALSE(link->IsRequestPending()) << "no account, no request";

    // One reply for three rules: a count to show, a page on a host that is not allowed, and an
    // interval of 5 that is below the minimum.
    pages.SetTournaments(42, R"({"count": 3, "url": "https://evil.example.net/x", "interval": 5})");
    signedIn = account.Get();
    link->RequestTournamentsInfo();
    ASSERT_TRUE(link->IsRequestPending());
    // Asked again while the first request is under way; the server must have counted one request
    // in the end.
    link->RequestTournamentsInfo();
    ASSERT_TRUE(Pump([&] { return !link->IsRequestPending(); }));
    EXPECT_EQ(1, pages.tournamentRequests.load()) << "one request in flight";
    EXPECT_EQ(3, link->GetCount());
    EXPECT_TRUE(link->GetBadge()->IsVisible());
    EXPECT_EQ(3, link->GetBadge()->GetNumber());
    EXPECT_EQ(Vesk::String("3"), link->GetBadge()->GetLabel()->GetText());
    EXPECT_EQ(Duv::kTournamentsMinIntervalMs, link->GetInterval()) << "never below 30 seconds";
    // The refused address leaves the default page in place, which is on the account service's own
    // host and so can be opened in the next step.
    EXPECT_EQ(Vesk::String(site.https->BaseUrl().c_str()) + "/tournaments", link->GetPageUrl()) << "a foreign page is refused";
    EXPECT_TRUE(link->OpenTournamentsPage());
    ASSERT_EQ(1u, g_opened.size());

    // An allowed page is taken; an interval of 0 stops the requests.
    pages.SetTournaments(42, R"({"url": "https://games.example.org/cup", "interval": 0})");
    // This reply has no count, which is different from a count of 0: the 3 stays.
    link->RequestTournamentsInfo();
    ASSERT_TRUE(Pump([&] { return !link->IsRequestPending(); }));
    EXPECT_EQ(Vesk::String("https://games.example.org/cup"), link->GetPageUrl());
    EXPECT_EQ(3, link->GetCount()) << "no count, the badge stays";

    // A grown count pops the badge; a smaller one does not.
    struct Step {
        const char* reply;
        int32_t count;
        bool pops;
    };
    // The order matters, as each count is compared with the one before: 3 to 5 grows and pops, 5
    // to 2 and 2 to 0 do not, and 0 hides the badge.
    for (const Step& step : {Step{R"({"count": 5})", 5, true}, Step{R"({"count": 2})", 2, false},
                             Step{R"({"count": 0})", 0, false}}) {
        // Ends the pop of the step before, whose enlarged scale could otherwise be taken for a new
        // one.
        link->GetBadge()->GetLabel()->StopAnimations();
        pages.SetTournaments(42, step.reply);
        link->RequestTournamentsInfo();
        ASSERT_TRUE(Pump([&] { return !link->IsRequestPending(); })) << step.reply;
        EXPECT_EQ(step.count, link->GetBadge()->GetNumber()) << step.reply;
        EXPECT_EQ(step.count > 0, link->GetBadge()->IsVisible()) << step.reply;
        // A pop is recognised by the label's displayed scale, which is above 1.5 right after the
        // reply that caused it.
        EXPECT_EQ(step.pops, link->GetBadge()->GetLabel()->GetDisplayed().scaleX > 1.5f) << step.reply;
    }
    // Ten minutes in steps of one, far beyond the minimum interval of 30 seconds. The later
    // replies named no interval, so the 0 still holds and no request may start.
    for (int i = 0; i < 10; ++i) link->UpdateTimer(60000);
    EXPECT_FALSE(link->IsRequestPending());
}

TEST_F(SocialPagesTest, OnlyHttpsAddressesOnAllowedHostsOpen)
{
    const std::string base = site.https->BaseUrl();
    struct Case {
        std::string url;
        bool allowed;
    };
    for (const Case& c : {Case{base + "/profile/", true}, Case{"https://games.example.org/a?b=c", true},
                          Case{"HTTPS://GAMES.EXAMPLE.ORG/", true}, Case{"http://games.example.org/", false},
                          Case{"https://games.example.org.evil.net/", false},
                          Case{"https://games.example.org@evil.net/", false}, Case{"https://games.example.org/a b", false},
                          Case{"/bin/sh -c reboot", false}, Case{"file:///etc/passwd", false}})
        EXPECT_EQ(c.allowed, Duv::IsAllowedLink(c.url.c_str())) << c.url;
}

TEST_F(SocialPagesTest, TheOtherGamesListIsAskedForWithItsStampAndKeptAsSent)
{
    // The first number is sent as "gameID", as the form below shows.
    RefPtr<Duv::MoreGamesData> data(new Duv::MoreGamesData(2, 5, [] { return Vesk::String("test"); }));
    EXPECT_EQ(0, data->GetTimestamp());
    EXPECT_FALSE(data->GetSections());
    pages.SetGames("7", R"({"ts": 7, "sections": [{"section_id": 2, "games": []}]})");
    data->RequestUpdate();
    // Dropped, because an update is already pending; the server sees one request.
    data->RequestUpdate();
    ASSERT_TRUE(Pump([&] { return !data->IsUpdatePending(); }));
    EXPECT_EQ(1, pages.gamesRequests.load());
    auto form = pages.LastGamesForm();
    // With no list stored the stamp is 0; the reply's "ts" of 7 replaces it and goes out with the
    // next request.
    EXPECT_EQ("0", form["timestamp"]);
    EXPECT_EQ("2", form["gameID"]);
    EXPECT_EQ("Jex", form["store"]);
    EXPECT_EQ("test", form["server"]);
    EXPECT_EQ(7, data->GetTimestamp());
    ASSERT_TRUE(data->GetSections());

    // Up to date: the stored list stays.
    data->RequestUpdate();
    ASSERT_TRUE(Pump([&] { return !data->IsUpdatePending(); }));
    EXPECT_EQ("7", pages.LastGamesForm()["timestamp"]);
    EXPECT_EQ(7, data->GetTimestamp());
    ASSERT_TRUE(data->GetSections());
}

TEST_F(SocialPagesTest, TheWindowLaysOutSectionsAndRowsByTheTilesWidths)
{
    std::filesystem::create_directories(rom / "moreGames/images");
    // One byte of text is enough for a picture here: the layout takes its sizes from the list and
    // needs only the file to exist. "missing.png" is left out on purpose.
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) std::ofstream(std::filesystem::path(rom / "moreGames/images") / name) << "x";
    // Of the six games in section 2, the fourth has no file and the fifth names a path, which is
    // refused although an "a.png" exists in the images folder. That leaves a, b, c and c.
    const std::string list = R"({"sections": [
        {"divider": {"path": "d.png", "width": 300, "height": 20}, "section_id": 1,
         "games": [{"image": "a.png", "width": 300, "height": 150}]},
        {"section_id": 2, "games": [
          {"image": "a.png", "width": 300, "height": 150, "titleHeight": 40, "title": "<b>Bold</b>", "url": "https://games.example.org/a"},
          {"image": "b.png", "width": 300, "height": 150, "url": "https://evil.example.net/"},
          {"image": "c.png", "width": 300, "height": 150},
          {"image": "missing.png", "width": 300, "height": 150},
          {"image": "../../../etc/a.png", "width": 300, "height": 150},
          {"image": "c.png", "width": 300, "height": 150}]}]})";
    RefPtr<Vesk::Config> tree = Vesk::ParseYaml(list.c_str(), int(list.size()));
    Duv::MoreGamesStyle style;
    // Section 1 has no entry of its own here, and the entry for -1 does not make its games appear.
    style.shownSections = {{-1, true}, {2, true}};
    style.sectionTitles = {{2, "Board games"}};
    std::vector<std::string> tapped;
    style.tileTapped = [&](const Vesk::String& link) { tapped.push_back(link.CStr()); };
    RefPtr<Duv::MoreGamesWindow> window(new Duv::MoreGamesWindow(style));
    window->SetSize(1730, 1000);  // a list 1550 wide
    window->BuildSections(tree->Get("sections"));

    // Section 1 is not shown (its divider is); of section 2 the four usable
    // games: three tiles of 400 leave no room for a fourth in 1550, though
    // its picture of 300 would fit.
    ASSERT_EQ(4u, window->GetTiles().size());
    // Four tiles with three to a row make a full row and a row of one.
    ASSERT_EQ(2u, window->GetRows().size());
    EXPECT_EQ(3u, window->GetRows()[0]->GetChildren().size());
    // Four equal gaps around three tiles.
    const auto& first = window->GetRows()[0]->GetChildren();
    // Three tiles of 400 take 1200 of 1550, and the remaining 350 is shared by four gaps of 87.5.
    // The second tile starts at 87.5 + 400 + 87.5 = 575.
    EXPECT_FLOAT_EQ(87.5f, first[0]->GetX());
    EXPECT_FLOAT_EQ(575, first[1]->GetX());
    // The title is shown as it came.
    ASSERT_TRUE(window->GetTiles()[0]->title);
    // Raw text keeps the "<b>" as characters instead of reading it as markup.
    EXPECT_TRUE(window->GetTiles()[0]->title->IsRawText());
    EXPECT_EQ(Vesk::String("<b>Bold</b>"), window->GetTiles()[0]->title->GetText());

    // A tap on a tile: told, and opened only when allowed.
    RefPtr<Duv::UIEvent> press(new Duv::UIEvent(Duv::kUIButtonEvent));
    // The first tile's address is on the allowed host, the second's is not. Both taps reach
    // tileTapped, but only the first reaches the opener.
    window->OnUIEvent(window->GetTiles()[0].Get(), press.Get());
    window->OnUIEvent(window->GetTiles()[1].Get(), press.Get());
    EXPECT_EQ(2u, tapped.size());
    ASSERT_EQ(1u, g_opened.size());
    EXPECT_EQ("https://games.example.org/a", g_opened[0]);
}

}  // namespace
