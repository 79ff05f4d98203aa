// The reconnect overlay over the scenes, and automatic reconnection with
// its growing pauses, driven by a fake client and a fake clock.
#include "framework/app/game/Reconnector.h"
#include "framework/app/scenes/ReconnectScene.h"
#include "framework/ui/core/Label.h"
#include "tests/framework/app/ShellFixture.h"

namespace {

using namespace shelltest;

// Puts a session state that logs its input and a tappable area under the overlay, so a test can
// tell from the log whether a tap got through.
class OverlayTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        below = ShowScene();
        // First: a change of state takes the gestures of the scene's components.
        StartSession(3);
        area = new Duv::Area(255, 0, 0, 255);
        // The area covers 1500 to 1700 by 1200 to 1400; the taps at (1600, 1300) land in its
        // middle.
        area->SetPosition(1500, 1200);
        area->SetSize(200, 200);
        area->AcceptGesture(Vesk::kTapGestureEvent);
        below->GetRoot()->AddChild(area);
        Frame(0);
    }
    void TearDown() override
    {
        area.Reset();
        below.Reset();
        ShellTest::TearDown();
    }
    Duv::ReconnectScene* Overlay() { return game->GetReconnectScene(); }
    // Hands the tap straight to the overlay with the button as its target, so no position or hit
    // search is involved.
    bool Pressed(Duv::Area* button)
    {
        RefPtr<Vesk::TapGestureEvent> tap(new Vesk::TapGestureEvent);
        return Overlay()->OnEvent(button, tap);
    }

    RefPtr<TestScene> below;
    RefPtr<Duv::Area> area;
};

TEST_F(OverlayTest, TheIndicatorWaitsForItsDelayAndALossBeforeThatShowsTheWindowOnly)
{
    game->GetReconnectOverlay().indicatorDelayMs = 1000;
    game->ShowReconnectScene(true, false);
    ASSERT_NE(nullptr, Overlay());
    EXPECT_FALSE(Overlay()->GetIndicator()->IsVisible());
    // Ten frames add up to exactly 1000 ms, which is not enough: the indicator appears only once
    // the delay is exceeded, on the eleventh frame at 1100 ms.
    Frames(10, 100);
    EXPECT_FALSE(Overlay()->GetIndicator()->IsVisible()) << "1000 ms reached, not passed";
    Frame(100);
    EXPECT_TRUE(Overlay()->GetIndicator()->IsVisible());
    EXPECT_FALSE(Overlay()->GetDialogWindow()->IsVisible());

    // Closing and showing again starts a new wait. The loss comes 500 ms into it, and the 2000 ms
    // run afterwards would be ample for the indicator if it were still pending.
    game->CloseReconnectScene();
    game->ShowReconnectScene(true, false);
    Frames(5, 100);
    game->OnDisconnected();
    EXPECT_TRUE(Overlay()->GetDialogWindow()->IsVisible());
    Frames(20, 100);
    EXPECT_FALSE(Overlay()->GetIndicator()->IsVisible()) << "the pending indicator was dropped";
}

TEST_F(OverlayTest, WithoutTheDialogALossOnlyHidesTheIndicator)
{
    game->ShowReconnectScene(false, true);
    EXPECT_TRUE(Overlay()->GetIndicator()->IsVisible()) << "no delay: at once";
    EXPECT_TRUE(Overlay()->IsHoldingInput());
    // With no window wanted, the loss leaves nothing of the overlay visible, and the hold on the
    // input has to end with it.
    game->OnDisconnected();
    EXPECT_FALSE(Overlay()->GetIndicator()->IsVisible());
    EXPECT_FALSE(Overlay()->GetDialogWindow()->IsVisible());
    EXPECT_FALSE(Overlay()->IsHoldingInput());
}

TEST_F(OverlayTest, AModalOverlaySwallowsTapsAndANonModalOneLetsThemThrough)
{
    game->ShowReconnectScene(true, false);
    EXPECT_TRUE(Overlay()->IsInputCaptured());
    // Drops the entries made so far, so whatever is in the log afterwards comes from the tap.
    log.clear();
    EXPECT_TRUE(Tap(1600, 1300));
    EXPECT_TRUE(log.empty()) << "the scene below heard nothing";
    game->CloseReconnectScene();

    // Set while no overlay is up, so it applies to the one shown next.
    game->reconnectSceneModal = false;
    game->ShowReconnectScene(true, true);
    EXPECT_FALSE(Overlay()->IsInputCaptured());
    EXPECT_TRUE(Tap(1600, 1300));
    // The state declines the tap as component input and then takes it as plain input; a count of
    // one shows it was delivered once.
    EXPECT_EQ(1, Count(log, "input TapGestureEvent"));
}

TEST_F(OverlayTest, OneOverlayAtATime)
{
    game->ShowReconnectScene(false, false);
    // Counted with the first overlay already up, so the second call must leave the number
    // unchanged.
    const uint32_t scenes = game->GetSceneCount();
    Duv::ReconnectScene* first = Overlay();
    EXPECT_FALSE(first->IsDialogOnLoss());
    game->ShowReconnectScene(true, false);
    EXPECT_EQ(scenes, game->GetSceneCount());
    EXPECT_EQ(first, Overlay());
    EXPECT_TRUE(first->IsDialogOnLoss()) << "the shown overlay takes the new wish";
    EXPECT_EQ(scenes - 1, game->GetSceneIndex(first)) << "on top";
    // Switched off with an overlay still up: closing must work all the same, and only showing a
    // new one is refused.
    game->reconnectOverlayEnabled = false;
    game->CloseReconnectScene();
    game->ShowReconnectScene(true, false);
    EXPECT_EQ(nullptr, Overlay()) << "switched off";
}

TEST_F(OverlayTest, TheButtonsGoToTheMenuOrReconnect)
{
    game->ShowReconnectScene(true, false);
    game->OnDisconnected();
    link.log.clear();
    // The menu button takes the overlay out of the game; this reference keeps the object and its
    // buttons usable for the checks after that.
    RefPtr<Duv::ReconnectScene> overlay = Overlay();
    EXPECT_TRUE(Pressed(overlay->GetReconnectButton()));
    // The fake client's Disconnect reports a loss back to the game in the middle of the button's
    // handling. The indicator must still be up and the window hidden once the login has been asked
    // for.
    EXPECT_EQ((Log{"disconnect", "login ann"}), link.log);
    EXPECT_TRUE(overlay->GetIndicator()->IsVisible());
    EXPECT_FALSE(overlay->GetDialogWindow()->IsVisible());
    EXPECT_EQ(overlay.Get(), Overlay());

    EXPECT_TRUE(Pressed(overlay->GetMenuButton()));
    EXPECT_EQ(nullptr, Overlay());
    EXPECT_EQ(Vesk::kNoSceneIndex, game->GetSceneIndex(overlay));
}

TEST_F(OverlayTest, WithoutTheReconnectButtonTheMenuButtonIsCentred)
{
    game->GetReconnectOverlay().showReconnectButton = false;
    game->ShowReconnectScene(true, false);
    EXPECT_FALSE(Overlay()->GetReconnectButton()->IsVisible());
    EXPECT_TRUE(Overlay()->GetMenuButton()->IsVisible());
    EXPECT_FLOAT_EQ(300, Overlay()->GetMenuButton()->GetX());
    EXPECT_FLOAT_EQ(510, Overlay()->GetMenuButton()->GetY());
}

TEST_F(OverlayTest, TheOverlayIsBuiltFromTheSettings)
{
    // A reference to the game's own settings: the writes must come before the overlay is shown to
    // be used in building it. The message text is left alone and keeps its default.
    Duv::ReconnectOverlaySettings& settings = game->GetReconnectOverlay();
    settings.titleText = "Lost";
    settings.titleColor = 0xFF0000FFu;
    settings.indicatorX = 100;
    game->ShowReconnectScene(true, false);
    EXPECT_STREQ("Lost", Overlay()->GetTitleLabel()->GetText().CStr());
    EXPECT_STREQ("You were disconnected!", Overlay()->GetMessageLabel()->GetText().CStr());
    EXPECT_FLOAT_EQ(100, Overlay()->GetIndicator()->GetX());
    EXPECT_FLOAT_EQ(1024, Overlay()->GetDialogWindow()->GetX()) << "the window in the middle of the screen";
    EXPECT_FLOAT_EQ(0.5f, Overlay()->GetDialogWindow()->GetScaleX()) << "at the UI scale";
    EXPECT_EQ(7, Overlay()->GetDialogWindow()->GetOwnDrawLayer());
    EXPECT_TRUE(Overlay()->IsKindOf(Duv::kSceneTypeName));
}

TEST_F(OverlayTest, ADeliveredMessageTakesTheWaitingOverlayAway)
{
    game->ShowReconnectScene(true, false);
    // What decides is whether the client still has undelivered messages, not the number passed in:
    // message 4 changes nothing, message 5 closes the overlay.
    link.undelivered = true;
    game->OnMessageDelivered(4);
    EXPECT_NE(nullptr, Overlay()) << "messages still on their way";
    link.undelivered = false;
    game->OnMessageDelivered(5);
    EXPECT_EQ(nullptr, Overlay());
}

TEST_F(OverlayTest, TheOverlayStaysThroughARootSwitch)
{
    game->ShowReconnectScene(true, false);
    ShowScene();
    ASSERT_NE(nullptr, Overlay());
    EXPECT_NE(Vesk::kNoSceneIndex, game->GetSceneIndex(Overlay()));
}

// --- automatic reconnection -------------------------------------------------------------

int64_t g_now = 0;
// The reconnector is given its clock as a plain function pointer, so the fake time has to be a
// global; SetUp resets it for each test.
int64_t Now() { return g_now; }

class ReconnectorTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        g_now = 100000;
        // The link is offline before the reconnector is built, so it starts out with no
        // connection.
        link.connected = false;
        link.state = Vesk::kNetOffline;
        reconnector = std::make_unique<Duv::Reconnector>(game, &Now);
        link.log.clear();
    }
    // One update at that time; a sign-in that was started fails at once.
    void At(int64_t ms)
    {
        g_now = 100000 + ms;
        reconnector->Update();
        link.state = Vesk::kNetOffline;
    }
    std::unique_ptr<Duv::Reconnector> reconnector;
};

TEST_F(ReconnectorTest, ThePausesGrowByOneAndAHalfSecondsAfterEachAttempt)
{
    std::vector<int64_t> attempts;
    // A longer log marks an attempt. All due times are multiples of the 100 ms step, so they are
    // hit exactly.
    for (int64_t ms = 0; ms <= 16000; ms += 100) {
        const size_t before = link.log.size();
        At(ms);
        if (link.log.size() > before) attempts.push_back(ms);
    }
    // The pauses are 1500, 3000, 4500 and 6000 ms. The next would be 7500, making the sixth
    // attempt due at 22500, beyond the end of the loop.
    EXPECT_EQ((std::vector<int64_t>{0, 1500, 4500, 9000, 15000}), attempts);
    EXPECT_EQ(5, reconnector->GetAttempts());
}

TEST_F(ReconnectorTest, AnOfflineProfileIsNeverSignedInButTheCountGrows)
{
    services.offline = true;
    At(0);
    At(1500);
    EXPECT_TRUE(link.log.empty());
    EXPECT_EQ(2, reconnector->GetAttempts());
    services.offline = false;
    services.linked = false;
    // 4500 is the time of the third attempt, so a login would be due here if the profile were
    // linked.
    At(4500);
    EXPECT_TRUE(link.log.empty()) << "nor one that is not linked";
}

TEST_F(ReconnectorTest, AfterFiftyAttemptsItStops)
{
    int64_t ms = 0;
    // The longest pause before the fiftieth attempt is 49 * 1500 = 73500 ms, so with 100000 ms
    // between updates every one of them is due. The last ten calls must add nothing.
    for (int i = 0; i < 60; ++i) {
        At(ms);
        ms += 100000;
    }
    EXPECT_EQ(50, reconnector->GetAttempts());
    EXPECT_EQ(50u, link.log.size());
}

TEST_F(ReconnectorTest, TheDelegatesHearOfTheConnectionOnceWhenItIsFirstSeen)
{
    // A delegate is a plain function with a context pointer; here the context is the counter.
    struct Counter {
        static void Back(void* n) { ++*static_cast<int*>(n); }
    };
    int back = 0;
    reconnector->delegates.push_back({&Counter::Back, &back});
    At(0);
    EXPECT_EQ(Duv::Reconnector::kConnecting, reconnector->GetState()) << "it signed in";
    link.Connect();
    // Update is called directly because At() would set the link offline again after the first
    // update.
    g_now += 10;
    reconnector->Update();
    reconnector->Update();
    EXPECT_EQ(1, back);
    EXPECT_EQ(Duv::Reconnector::kConnected, reconnector->GetState());
    EXPECT_EQ(0, reconnector->GetAttempts());
    // The link starts connecting without the reconnector having asked. CheckState notices it and
    // raises the count from 0 to 1.
    link.state = Vesk::kNetConnecting;
    link.connected = false;
    reconnector->CheckState();
    EXPECT_EQ(Duv::Reconnector::kConnecting, reconnector->GetState());
    EXPECT_EQ(1, reconnector->GetAttempts()) << "a sign-in of its own counts as the first attempt";
    // The next connection is told again, once.
    link.Connect();
    reconnector->Update();
    reconnector->Update();
    EXPECT_EQ(2, back);
}

TEST_F(ReconnectorTest, AHeldReconnectorWaitsAndAttemptNowOnlyActsWhileWaiting)
{
    reconnector->SetHeld(true);
    At(0);
    // Far beyond any early pause, so only the hold can explain the missing login.
    At(100000);
    EXPECT_TRUE(link.log.empty());
    reconnector->AttemptNow();
    EXPECT_EQ(Log{"login ann"}, link.log) << "asked for, it tries even while held";
    link.Connect();
    reconnector->Update();
    reconnector->AttemptNow();
    EXPECT_EQ(1u, link.log.size()) << "connected: nothing to do";
}

}  // namespace
