// The game-services window over the menu, by pointer: without a platform
// game service only the sign-in button shows and it closes the window; with
// a signed-in one the achievements and leaderboard buttons ask every
// registered service and leave the window open, and sign-out closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/services/social/GameServicesScene.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

class PlatformService : public Duv::IGameSocialService {
public:
    // The log is held by reference, so it must outlive the service. The test declares it before
    // the registry that owns the service, and locals are destroyed in reverse order.
    explicit PlatformService(std::vector<std::string>& log) : m_log(log) {}
    const char* GetTypeName() const override { return Duv::kGooglePlayServicesTypeName; }
    bool IsAvailable() const override { return true; }
    bool IsSignedIn() const override { return true; }
    bool SignIn() override { return true; }
    bool SignOut() override
    {
        m_log.push_back("sign out");
        return true;
    }
    void SyncAchievements(const std::map<Vesk::String, Duv::AchievementRef>&) override {}
    void ShowAchievements() override { m_log.push_back("achievements"); }
    // The requested name goes into the entry, so the final comparison also proves that the window
    // passed on the name from its style, giving "leaderboard ZOVOnlineRank".
    void ShowLeaderboard(const Vesk::String& name) override { m_log.push_back("leaderboard " + std::string(name.CStr())); }
    void ShowLeaderboards() override {}
    void UnlockAchievement(Duv::Achievement&, int32_t) override {}
    void SubmitScore(const Vesk::String&, int64_t) override {}

private:
    std::vector<std::string>& m_log;
};

class GameServicesWindowTest : public screentest::ScreenTest {
protected:
    // Puts a new window on the game's stack and runs three frames, which is too few for it to
    // finish growing in; tests that need it at rest call Settle afterwards. The window is given
    // the registry as a plain pointer, so a test with a local registry resets scene before it
    // returns.
    Duv::GooglePlayScene* Open(Duv::GameSocialServices* registry)
    {
        Duv::GameServicesStyle style;
        style.leaderboardName = "ZOVOnlineRank";
        scene = new Duv::GooglePlayScene(style, registry);
        game->PushScene(scene.Get());
        for (int i = 0; i < 3; ++i) Frame();
        return scene.Get();
    }
    // Relies on the index of a scene that has left the stack not being below the scene count. The
    // scene can still be asked about after it closed because the fixture holds its own reference.
    bool IsShown() const { return game->GetSceneIndex(scene.Get()) < game->GetSceneCount(); }
    void Settle()
    {
        // Twenty frames are enough for the window to grow to full scale and, after a closing tap,
        // to leave the stack.
        for (int i = 0; i < 20; ++i) Frame();
    }

    Vesk::RefPtr<Duv::GooglePlayScene> scene;
};

TEST_F(GameServicesWindowTest, WithoutAPlatformServiceOnlySignInShowsAndClosesTheWindow)
{
    Duv::GooglePlayScene* window = Open(&game->GetSocialServices());
    ASSERT_TRUE(window->GetSignInButton());
    EXPECT_FALSE(window->GetAchievementsButton());
    EXPECT_FALSE(window->GetSignOutButton());
    ASSERT_TRUE(Click(window->GetSignInButton()));
    Settle();
    EXPECT_FALSE(IsShown());
}

TEST_F(GameServicesWindowTest, ASignedInServiceOffersItsViewsAndSignOut)
{
    std::vector<std::string> log;
    Duv::GameSocialServices registry;
    // The registry takes ownership of the service, while the test keeps reading the results
    // through the log it shares with it.
    ASSERT_TRUE(registry.Register(std::make_unique<PlatformService>(log)));
    Duv::GooglePlayScene* window = Open(&registry);
    // Once grown in.
    Settle();
    ASSERT_TRUE(window->GetAchievementsButton());
    ASSERT_TRUE(Click(window->GetAchievementsButton()));
    ASSERT_TRUE(Click(window->GetLeaderboardButton()));
    Settle();
    EXPECT_TRUE(IsShown()) << "the views leave the window open";
    ASSERT_TRUE(Click(window->GetSignOutButton()));
    Settle();
    EXPECT_FALSE(IsShown());
    // The vector comparison checks order and number as well as content: a view asked for twice, or
    // a sign-out before the views, would fail here.
    EXPECT_EQ((std::vector<std::string>{"achievements", "leaderboard ZOVOnlineRank", "sign out"}), log);
    // The scene is a fixture member and would outlive this test's registry and log, so the
    // reference is dropped while both still exist.
    scene.Reset();
}

TEST_F(GameServicesWindowTest, TheWindowGrowsInAndTapsOutsideItOrOnItsCloseButtonCloseIt)
{
    Duv::GameSocialServices registry;
    Duv::GooglePlayScene* window = Open(&registry);
    Duv::Area* frame = window->GetWindow();
    ASSERT_TRUE(frame);
    EXPECT_EQ(Duv::kBackgroundNone, frame->GetKind()) << "an unfilled record draws no box";
    EXPECT_EQ(Duv::kBackgroundNone, window->GetCloseButton()->GetKind());
    EXPECT_LT(frame->GetDisplayed().scaleX, 1.0f) << "it starts small";
    EXPECT_LT(int(frame->GetDisplayedColor().a), 255);
    Settle();
    EXPECT_FLOAT_EQ(1.0f, frame->GetDisplayed().scaleX);
    EXPECT_EQ(255, int(frame->GetDisplayedColor().a));

    // A tap on the window itself (beside its button) keeps it.
    const Duv::Vec2f onFrame = frame->LocalToWorld(150, 300);
    // The point was converted from the window's own coordinates after it had settled, so it
    // follows wherever the layout placed the window.
    ASSERT_TRUE(ClickAt(onFrame.x, onFrame.y));
    Settle();
    EXPECT_TRUE(IsShown());

    // Within the close button's touch margin (70 on every side) closes it.
    Duv::Area* close = window->GetCloseButton();
    // The point is 50 beyond the button's right edge and halfway down it: off the button itself,
    // but 20 short of the end of the 70 margin.
    const Duv::Vec2f nearClose = close->LocalToWorld(close->GetWidth() + 50, close->GetHeight() * 0.5f);
    ASSERT_TRUE(ClickAt(nearClose.x, nearClose.y));
    Settle();
    EXPECT_FALSE(IsShown());

    // Outside the window, on the dimmed menu, closes it too.
    window = Open(&registry);
    // A second window over the same registry replaces the closed one in scene. It is left to grow
    // in fully, so that the corner tap meets a window at rest.
    Settle();
    ASSERT_TRUE(ClickAt(5, 5));
    Settle();
    EXPECT_FALSE(IsShown());
    scene.Reset();
}

}  // namespace
