// Pop-up notices: queued, shown one after another for their own time, the
// notice of the open session skipped, a tap on the shown one reported once.
#include "framework/app/scenes/PopupScene.h"
#include "framework/ui/core/Label.h"
#include "tests/framework/app/ShellFixture.h"

namespace {

using namespace shelltest;

// Holds a plain root scene for the pop-up scene to sit on. The test's own reference to it is
// dropped before the base teardown releases the game.
class PopupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        scene = ShowScene();
    }
    void TearDown() override
    {
        scene.Reset();
        ShellTest::TearDown();
    }
    Duv::PopupScene* Popups() { return game->GetPopupScene(); }
    // Gives three kinds of answer: "" when there is no pop-up scene or no shown notice, the text
    // of the notice's first direct label child, and "?" for a notice without such a label. A bare
    // area is therefore never mistaken for an empty screen.
    std::string Shown()
    {
        Duv::Area* notice = Popups() ? Popups()->GetShownNotice() : nullptr;
        if (!notice) return "";
        for (const auto& child : notice->GetChildren())
            if (child->IsKindOf(Duv::kBMLabelTypeName)) return static_cast<Duv::BMLabel*>(child.Get())->GetText().CStr();
        return "?";
    }
    // The sessionID in this data is what ties a notice to a session; the skip test compares it
    // with the open one.
    RefPtr<Vesk::Config> SessionData(int32_t id)
    {
        RefPtr<Vesk::Config> data(new Vesk::ConfigMapping);
        data->Set("sessionID", new Vesk::ConfigScalar(id));
        return data;
    }

    RefPtr<TestScene> scene;
};

TEST_F(PopupTest, NoticesOfOneFrameAreShownOneAfterAnotherForTheirOwnTime)
{
    game->ShowInfoNotice("one", 1000, 72, nullptr);
    game->ShowInfoNotice("two", 2000, 72, nullptr);
    game->ShowInfoNotice("three", 0, 72, nullptr);
    ASSERT_NE(nullptr, Popups());
    EXPECT_EQ(game->GetSceneCount() - 1, game->GetSceneIndex(Popups())) << "on top of the stack";
    EXPECT_EQ(3u, Popups()->GetQueueLength());

    std::vector<std::pair<int, std::string>> changes;
    std::string last = Shown();
    changes.push_back({0, last});
    // Samples every 100 ms and keeps only the changes, each stamped with the end of the frame in
    // which it was seen.
    for (int ms = 100; ms <= 8000; ms += 100) {
        Frame(100);
        // The assignment inside the braces also moves last forward; without it every later sample
        // would count as a change.
        if (Shown() != last) changes.push_back({ms, last = Shown()});
    }
    // Each notice takes its duration plus 1000 ms for folding in and away: 1000 + 1000 = 2000,
    // then 2000 + 2000 + 1000 = 5000, then 5000 + 1000 + 1000 = 7000.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "one"}, {2000, "two"}, {5000, "three"}, {7000, ""}};  // "three": no duration, 1000 ms
    EXPECT_EQ(expected, changes);
    EXPECT_EQ(0u, Popups()->GetQueueLength());
}

TEST_F(PopupTest, ANoticeFoldsInHoldsAndFoldsAway)
{
    game->ShowInfoNotice("one", 1000, 72, nullptr);
    Duv::Area* notice = Popups()->GetShownNotice();
    ASSERT_NE(nullptr, notice);
    EXPECT_FLOAT_EQ(1024, notice->GetX()) << "at the top middle of the screen";
    EXPECT_FLOAT_EQ(62.5f, notice->GetY());
    EXPECT_EQ(7, notice->GetOwnDrawLayer());
    // A frame of 0 ms fills in the displayed values without moving the animation on.
    Frame(0);
    EXPECT_NEAR(0.01f, notice->GetDisplayed().scaleY, 1e-3f) << "it starts folded flat";
    Frames(4, 100);
    EXPECT_NEAR(0.5f, notice->GetDisplayed().scaleY, 1e-3f) << "open at the UI scale after 0.4 s";
    Frames(5, 100);
    EXPECT_EQ(255, notice->GetDisplayedColor().a);
    // 1400 ms in total: 400 to open and 1000 of holding, so this is the last moment at full scale.
    Frames(5, 100);
    EXPECT_NEAR(0.5f, notice->GetDisplayed().scaleY, 1e-3f) << "held for its second";
    // Another 400 ms of folding ends at 1800 ms; the next notice would only follow at 2000.
    Frames(4, 100);
    EXPECT_NEAR(0.01f, notice->GetDisplayed().scaleY, 1e-3f);
    EXPECT_EQ(0, notice->GetDisplayedColor().a) << "folded away and faded out";
}

TEST_F(PopupTest, TheNoticeOfTheOpenSessionIsSkipped)
{
    StartSession(7);
    game->QueuePopup(new Duv::Area(0, 0, 0, 255), 1000, "skipped", SessionData(7));
    EXPECT_EQ(nullptr, Popups()->GetShownNotice());
    EXPECT_EQ(0u, Popups()->GetQueueLength());
    // "first" carries the open session's id and is passed over, "next" is shown, and "other" waits
    // because session 8 is not open. The length of 2 counts the shown notice too.
    game->QueuePopup(new Duv::Area(0, 0, 0, 255), 1000, "first", SessionData(7));
    game->ShowInfoNotice("next", 1000, 72, nullptr);
    game->QueuePopup(new Duv::Area(0, 0, 0, 255), 1000, "other", SessionData(8));
    EXPECT_EQ("next", Shown()) << "the skipped one made way at once";
    EXPECT_EQ(2u, Popups()->GetQueueLength());
}

TEST_F(PopupTest, TappingTheShownNoticeRaisesOneEventWithItsData)
{
    game->ShowUserJoinedLiveGame("eve", "duel");
    // 500 ms is past the 400 ms of opening, so the notice has its full height when it is tapped.
    Frames(5, 100);
    EXPECT_FALSE(Tap(1024, 700)) << "elsewhere";
    EXPECT_TRUE(log.empty());
    Tap(1024, 60);
    EXPECT_EQ(Log{"popup tapped liveSessionJoin"}, log);
}

TEST_F(PopupTest, APopupSceneTakenOffTheStackIsReplacedByTheNextNotice)
{
    game->ShowInfoNotice("one", 1000, 72, nullptr);
    // Holding the old scene keeps its address in use, so the comparison below cannot be fooled by
    // a new scene allocated at the same place.
    RefPtr<Duv::PopupScene> first = Popups();
    game->RemoveScene(first);
    Frame(0);
    game->ShowInfoNotice("two", 1000, 72, nullptr);
    EXPECT_NE(first.Get(), Popups());
    EXPECT_NE(Vesk::kNoSceneIndex, game->GetSceneIndex(Popups()));
    EXPECT_EQ("two", Shown());
}

TEST_F(PopupTest, FrameworkNoticesEscapeTheNamesTheyAreGiven)
{
    // Each row pairs a call with the label text it must give. The names contain markup characters,
    // which must arrive escaped.
    const struct {
        std::function<void()> show;
        const char* text;
    } cases[] = {
        {[&] { game->ShowFriendRequestSent("<a>"); }, "Friend request sent to &lt;a&gt;"},
        {[&] { game->ShowFriendRemoved("a&b"); }, "Friend a&amp;b removed"},
        {[&] { game->ShowUserIgnored("x"); }, "User x added to ignore list"},
        {[&] { game->ShowUserUnignored("x"); }, "User x removed from ignore list"},
        {[&] { game->ShowUserJoinedLiveGame("<u>", "s"); }, "User &lt;u&gt; joined to your live game: s"},
        {[&] { game->ShowGameStartingSoon("'g'"); }, "Game &apos;g&apos; will start in few seconds"},
        {[&] { game->ShowRescueMissionAvailable(); }, "Rescue mission available!"},
        {[&] { game->ShowYourTurnStarted("<s>"); }, "Your turn started in game session: &lt;s&gt;"},
        {[&] { game->OnWrongClientVersion(); }, "Wrong client version.\nPlease update!"},
    };
    for (const auto& c : cases) {
        c.show();
        EXPECT_EQ(c.text, Shown());
        // Ends the notice at once; otherwise it would still be the shown one when the next row is
        // checked.
        Popups()->FinishShown();
    }
}

}  // namespace
