// The slider's values and gestures, and the settings scene driven through
// the gesture router: volumes and full screen kept in the options across a
// restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/app/input/GestureRouter.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "engine/app/options/Options.h"
#include "engine/app/screen/VirtualScreen.h"
#include "platform/s3eKeyboard.h"
#include "platform/s3eSurface.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/lobby/SettingsDropdowns.h"
#include "game/screens/settings/SettingsScene.h"
#include "game/screens/settings/Slider.h"
#include "game/screens/profile/GameProfile.h"
#include "tests/game/app/GameObjectFixture.h"

namespace {

TEST(SliderTest, ValuesFollowTheTrackAndTapsStepTowardsThePoint)
{
    // The first four arguments are the width, minimum, maximum and step.
    Vesk::RefPtr<Zov::Slider> slider(new Zov::Slider(1400, 0, 100, 2, 0, false));
    slider->SetValue(50);
    // The track runs from 260 to 1140 in the slider's own units.
    struct Case {
        float x;
        int value;
    };
    // The track is 880 long for 100 values, so 8.8 units make one: 700 gives (700 - 260) / 8.8 =
    // 50. Points beyond either end give the end's value.
    for (const Case& c : {Case{0, 0}, Case{260, 0}, Case{700, 50}, Case{1140, 100}, Case{1400, 100}})
        EXPECT_EQ(c.value, slider->ValueAt(c.x, 50, true)) << c.x;
    // ValueAt just computes: after five calls the knob still stands where SetValue(50) put it, at
    // 260 + 50 * 8.8.
    EXPECT_FLOAT_EQ(700.0f, slider->GetKnob()->GetX());

    // Goes straight to HandleGesture with the slider itself as the touched component, so neither
    // the router nor screen coordinates play a part.
    const auto tap = [&](float x) {
        Vesk::RefPtr<Vesk::TapGestureEvent> event(new Vesk::TapGestureEvent);
        event->x = x;
        event->y = 50;
        return slider->HandleGesture(slider.Get(), event.Get());
    };
    // A tap steps and doesn't jump: 1100 lies at about value 95, yet the slider goes from 50 to
    // 52, and the tap at 300 brings it back by one step.
    EXPECT_TRUE(tap(1100));
    EXPECT_EQ(52, slider->GetValue());
    EXPECT_TRUE(tap(300));
    EXPECT_EQ(50, slider->GetValue());
    // A full step would give 101, so the result is cut to 100.
    slider->SetValue(99);
    tap(1300);
    EXPECT_EQ(100, slider->GetValue()) << "never beyond the maximum";
    // SetValue keeps to the range too, not just the gestures.
    slider->SetValue(-5);
    EXPECT_EQ(0, slider->GetValue());

    Vesk::RefPtr<Vesk::TouchGestureEvent> drag(new Vesk::TouchGestureEvent);
    drag->SetType(Vesk::kTouchMoveGestureEvent);
    drag->x = 920;
    drag->y = 50;
    // A drag takes the value under the pointer, (920 - 260) / 8.8 = 75, and is not rounded to the
    // step of 2.
    EXPECT_TRUE(slider->HandleGesture(slider->GetKnob(), drag.Get()));
    EXPECT_EQ(75, slider->GetValue());
    // The same event on the fill is refused: a touch drags the slider by its knob.
    EXPECT_FALSE(slider->HandleGesture(slider->GetFill(), drag.Get()));
}

// A tap or a drag on a slider 1400 wide, in its own units (the track runs
// from 260 to 1140).
struct SliderGesture {
    float x;
    // AfterGesture compares this pointer with Vesk's constant, so use the constants themselves;
    // another string with the same letters could be taken for a touch.
    const char* type;  // a tap on the slider, or a touch of the knob
};

// Sends the gesture with the component it belongs to, the slider for a tap and the knob for a
// touch, and returns the value it leaves. The gesture must also be reported as handled, even when
// the value stays as it was.
int AfterGesture(Zov::Slider& slider, const SliderGesture& gesture)
{
    if (gesture.type == Vesk::kTapGestureEvent) {
        Vesk::RefPtr<Vesk::TapGestureEvent> tap(new Vesk::TapGestureEvent);
        tap->x = gesture.x;
        tap->y = 50;
        EXPECT_TRUE(slider.HandleGesture(&slider, tap.Get()));
    } else {
        Vesk::RefPtr<Vesk::TouchGestureEvent> touch(new Vesk::TouchGestureEvent);
        touch->SetType(gesture.type);
        touch->x = gesture.x;
        touch->y = 50;
        EXPECT_TRUE(slider.HandleGesture(slider.GetKnob(), touch.Get()));
    }
    return slider.GetValue();
}

TEST(SliderTest, TheFillEndsAtTheKnobsCentre)
{
    Vesk::RefPtr<Zov::Slider> slider(new Zov::Slider(1400, 0, 100, 2, 40, false));
    // A new slider's fill is 1 wide, not 0; the case of value 0 below shows that SetValue(0)
    // brings it to 0.
    EXPECT_FLOAT_EQ(1.0f, slider->GetFill()->GetWidth()) << "at the minimum until a value is set";
    // Units of track per value: (1140 - 260) / 100.
    EXPECT_FLOAT_EQ(8.8f, slider->Scale());
    struct Case {
        int value;
        float fill;
    };
    // The fill's width is the value times the scale, 50 * 8.8 = 440, and the knob stands that far
    // right of the track's start, at 700.
    for (const Case& c : {Case{50, 440}, Case{0, 0}, Case{100, 880}, Case{1, 8.8f}}) {
        slider->SetValue(c.value);
        EXPECT_FLOAT_EQ(c.fill, slider->GetFill()->GetWidth()) << c.value;
        EXPECT_FLOAT_EQ(260 + c.fill, slider->GetKnob()->GetX()) << c.value;
    }
}

// The value bubble sits on the track's top edge whatever its size, its text
// centred both ways.
TEST(SliderTest, TheBubbleKeepsToTheTrackWhenResized)
{
    // The last argument asks for the value bubble; the sliders of the other tests here pass false.
    Vesk::RefPtr<Zov::Slider> slider(new Zov::Slider(1400, 0, 100, 2, 40, true));
    // The bubble is 1.07 times as high as wide and lies half its height above zero, so -107 means
    // a height of 214 and a starting size of 200.
    EXPECT_FLOAT_EQ(-107, slider->GetBubble()->GetY());
    Duv::BMLabel* text = slider->GetBubbleText()->GetLabel();
    ASSERT_TRUE(text);
    EXPECT_EQ(Duv::BMLabel::kAlignCentre, text->GetHAlign());
    EXPECT_EQ(Duv::BMLabel::kAlignMiddle, text->GetVAlign());
    slider->SetBubbleSize(125);
    EXPECT_FLOAT_EQ(125, slider->GetBubble()->GetWidth());
    EXPECT_FLOAT_EQ(1.07f * 125, slider->GetBubble()->GetHeight());
    // 1.07 * 125 = 133.75 high, so its position is -66.875. It has to be worked out again on
    // resizing, or the bubble would stay at -107 and float off the track.
    EXPECT_FLOAT_EQ(-0.5f * 1.07f * 125, slider->GetBubble()->GetY()) << "moved at once, not at the next value";
    EXPECT_FLOAT_EQ(100, slider->GetBubbleText()->GetHeight());
    slider->SetValue(50);
    // Setting a value must leave the height alone and not put back the one for the starting size.
    EXPECT_FLOAT_EQ(-0.5f * 1.07f * 125, slider->GetBubble()->GetY());
}

// Every tap moves the value: at the minimum a step up wherever it lands, at
// the maximum a step down, on the knob a step down; drags are cut towards
// zero, and left of the track give a thousandth of the range.
TEST(SliderTest, TapsAlwaysMoveTheValueAndDragsStayInTheRange)
{
    const char* const tap = Vesk::kTapGestureEvent;
    const char* const move = Vesk::kTouchMoveGestureEvent;
    struct Case {
        int minimum, maximum, step, value;
        SliderGesture gesture;
        int expected;
    };
    // Worked numbers for the less plain rows: a tap at 710 lies at about 51.1, above 50, so it
    // steps up to 52, while 700 is exactly 50 and steps down. A drag to 918 gives 74.77, cut to
    // 74. Left of the track, a thousandth of 5000 is 5, but a thousandth of 100 is 0.1 and is cut
    // to 0.
    const Case cases[] = {
        // At the minimum, a tap anywhere: a step up.
        {0, 100, 2, 0, {0, tap}, 2},
        {0, 100, 2, 0, {260, tap}, 2},
        {0, 100, 2, 0, {700, tap}, 2},
        {0, 100, 1, 0, {1400, tap}, 1},
        {20, 60, 2, 20, {100, tap}, 22},
        // At the maximum, a tap anywhere: a step down.
        {0, 100, 2, 100, {1400, tap}, 98},
        {0, 100, 2, 100, {1140, tap}, 98},
        {0, 100, 1, 100, {0, tap}, 99},
        // On the knob's value: a step down; beside it, a step towards the tap.
        {0, 100, 2, 50, {700, tap}, 48},
        {0, 100, 2, 50, {710, tap}, 52},
        {0, 100, 2, 50, {690, tap}, 48},
        // Within the range whatever the step.
        {0, 100, 2, 99, {1300, tap}, 100},
        {0, 100, 2, 1, {0, tap}, 0},
        // Drags of the knob.
        {0, 100, 2, 10, {700, move}, 50},
        {0, 100, 2, 10, {2000, move}, 100},
        {0, 100, 2, 10, {-500, move}, 0},
        {0, 5000, 1, 10, {-500, move}, 5},
        {0, 100, 2, 10, {918, Vesk::kTouchStartGestureEvent}, 74},
        {0, 100, 2, 10, {920, Vesk::kTouchEndGestureEvent}, 75},
        // A touch of another kind changes nothing but is the knob's.
        {0, 100, 2, 10, {920, Vesk::kTouchGestureEvent}, 10},
    };
    for (const Case& c : cases) {
        // A new slider for each row, so that no value or gesture carries over from the row before.
        Vesk::RefPtr<Zov::Slider> slider(new Zov::Slider(1400, c.minimum, c.maximum, c.step, 0, false));
        slider->SetValue(c.value);
        EXPECT_EQ(c.expected, AfterGesture(*slider, c.gesture))
            << c.minimum << "-" << c.maximum << " at " << c.value << ", " << c.gesture.type << " at " << c.gesture.x;
    }
}

TEST(SliderTest, RangeLabelsComeFromTheGamesLabelsWhenThereAreSome)
{
    // Static so that the lambda can count without capturing anything.
    static int made = 0;
    // The maker belongs to the class, not to one slider, so it serves whatever slider is built
    // while it is set.
    Zov::Slider::SetLabelMaker([](const char* text) -> Duv::Component* {
        ++made;
        auto* label = new Duv::UITextArea(text, Duv::UITextArea::kFitNone, nullptr);
        label->SetName("game label");
        return label;
    });
    Vesk::RefPtr<Zov::Slider> slider(new Zov::Slider(1400, 90, 110, 2, 0, false));
    // Taken out right after the construction, before any check can end the test, or sliders built
    // later in this process would still use it. That the count is already right shows that the
    // constructor makes both labels, one for each end of the range.
    Zov::Slider::SetLabelMaker(nullptr);
    EXPECT_EQ(2, made);
    ASSERT_TRUE(slider->GetMaxLabel());
    EXPECT_EQ(Vesk::String("game label"), slider->GetMaxLabel()->GetName());
    // The cast relies on the maker above, which returns a UITextArea.
    EXPECT_EQ(Vesk::String("110"), static_cast<Duv::UITextArea*>(slider->GetMaxLabel())->GetText());
    // Centred 100 right of the right cap's right edge.
    EXPECT_FLOAT_EQ(1400 - 260 + 60 + 100, slider->GetMaxLabel()->GetX());
    slider->HideRangeLabels();
    EXPECT_FALSE(slider->GetMinLabel()->IsVisible());
}

// Runs the whole game with the settings already open over the main menu, as Start leaves them.
// Input goes in as button events on the router, and the router's time is s_clock, which moves on
// with the clicks and not with real time.
class SettingsTest : public gametest::GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        s_clock = 1000;
        router.Init();
        router.SetClock([] { return s_clock; });
        Vesk::SetGestureRouter(&router);
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    void TearDown() override
    {
        // The game ends while the router is still in place; then the global pointer is cleared
        // before the router shuts down, so nobody can reach a closed router through it.
        EndGame();
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        GameObjectTest::TearDown();
    }
    // Also called by tests after EndGame() to play a restart. It finds the new run's settings
    // scene, so sliders, tabs and boxes fetched before the restart must be fetched again through
    // settings.
    void Start()
    {
        // Each run of the program hands over from its splash once.
        Zov::PreLoadingScene::ResetDrawCount();
        ASSERT_NO_FATAL_FAILURE(StartGameObject());
        // Cleared so that Reported answers for this run alone. The sink is set once the game has
        // started, so events sent during the start are not recorded.
        usage.clear();
        game->SetUsageSink([this](const char* code, const Zov::ScreenHost::UsageParams& params) {
            usage.emplace_back(code, params);
        });
        // A few frames for the main menu to become the root scene, which the next lines need.
        for (int i = 0; i < 5; ++i) Frame();
        auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        ASSERT_TRUE(menu);
        ASSERT_TRUE(Click(menu->GetButton("settingsButton")));
        settings = dynamic_cast<Zov::SettingsScene*>(game->FindScene(Zov::kSettingsSceneTypeName));
        ASSERT_TRUE(settings);
    }
    // Clicks a point given in the component's own units: to the design screen, then to device
    // pixels, then a press and a release with a frame after each. A missing or hidden component
    // gives false before any event is sent, so callers should check the result.
    bool ClickAt(Duv::Component* component, float localX, float localY)
    {
        if (!component || !component->IsVisible()) return false;
        const Duv::Vec2f at = component->LocalToWorld(localX, localY);
        const Vesk::ScreenPixel p = game->GetVirtualScreen()->DesignToDevicePixel(at.x, at.y);
        router.HandleButton(0, true, p.x, p.y);
        Frame();
        // 60 between press and release and 400 afterwards keep the press short and set each click
        // apart from the next.
        s_clock += 60;
        router.HandleButton(0, false, p.x, p.y);
        Frame();
        s_clock += 400;
        return true;
    }
    bool Click(Duv::Component* component)
    {
        // The null test has to come first, as the width and height are read to find the middle.
        return component && ClickAt(component, component->GetWidth() * 0.5f, component->GetHeight() * 0.5f);
    }

    // The parameters of the last usage event of that code ("" names: absent).
    std::map<std::string, std::string> Reported(const char* code) const
    {
        // Searched from the end, so the newest event of that code wins.
        for (auto it = usage.rbegin(); it != usage.rend(); ++it)
            if (it->first == code) {
                // The entry under "" marks that the event was sent at all: one without parameters
                // gives a map of one entry, one that was not sent gives an empty map.
                std::map<std::string, std::string> out{{"", "reported"}};
                for (const auto& [key, value] : it->second) out[key.CStr()] = value.CStr();
                return out;
            }
        return {};
    }

    // Static because the clock given to the router is a lambda without captures. It outlives a
    // single test, so SetUp sets it back to 1000.
    static inline uint64_t s_clock = 0;
    Vesk::GestureRouter router;
    // Not owned: the scene belongs to the running game, and Start sets this anew for each run.
    Zov::SettingsScene* settings = nullptr;
    std::vector<std::pair<std::string, Zov::ScreenHost::UsageParams>> usage;
};

TEST_F(SettingsTest, VolumesAndFullScreenPersistAcrossARestart)
{
    Zov::Slider* music = settings->GetMusicSlider();
    Zov::Slider* sounds = settings->GetSoundSlider();
    ASSERT_EQ(50, music->GetValue());
    ASSERT_EQ(50, sounds->GetValue());
    EXPECT_FALSE(settings->GetFullscreenBox()) << "built with its tab";
    // Taps right of the music knob, left of the sound knob.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ClickAt(music, 1100, Zov::Slider::kHeight * 0.5f));
    // The two sliders step differently: three music taps make 50 + 3 * 2 = 56, four sound taps 50
    // - 4 * 1 = 46.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(ClickAt(sounds, 300, Zov::Slider::kHeight * 0.5f));
    EXPECT_EQ(56, music->GetValue());
    EXPECT_EQ(46, sounds->GetValue());
    ASSERT_TRUE(Click(settings->GetTab(Zov::SettingsScene::kTabGraphics)));
    // The box shows the window's real mode (here a window: the stored wish for
    // the full screen was never granted), not the stored wish.
    ASSERT_TRUE(game->GetOptions()->GetBool("fullscreen", true));
    ASSERT_FALSE(settings->GetFullscreenBox()->IsChecked());
    ASSERT_TRUE(Click(settings->GetFullscreenBox()));
    EXPECT_TRUE(settings->GetFullscreenBox()->IsChecked());
    EXPECT_EQ("reported", Reported("OP")[""]) << "opened";
    // Nothing is reported on leaving while the settings are still open, though the values have
    // already changed.
    EXPECT_TRUE(Reported("OPX").empty());
    ASSERT_TRUE(Click(settings->GetOkButton()));
    EXPECT_FALSE(settings->IsShown());
    // Closing tells the values the player leaves with.
    const std::map<std::string, std::string> closed = Reported("OPX");
    // The whole map is compared, so a parameter too many or too few fails as well. The "" entry is
    // the mark set by Reported.
    EXPECT_EQ((std::map<std::string, std::string>{{"", "reported"}, {"Language", "EN"}, {"M_level", "56"},
                                                  {"S_level", "46"}, {"RS", "medium_info"}, {"RA", "medium_info"},
                                                  {"RL", "fast"}, {"RH", "fast"}, {"SN", "loud"},
                                                  {"UI", "1.000000"}, {"FS", "true"}}),
              closed);

    // From here on the game is a new run, and what it shows can come just from what the first one
    // stored.
    EndGame();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FLOAT_EQ(0.56f, game->GetOptions()->GetMusicVolume());
    EXPECT_FLOAT_EQ(0.46f, game->GetOptions()->GetSoundVolume());
    // The default passed is the opposite of the expected answer, here and in the next line, so a
    // value that was not stored can't pass by accident.
    EXPECT_TRUE(game->GetOptions()->GetBool("fullscreen", false));
    EXPECT_FALSE(game->GetOptions()->GetBool("old_fullscreen", true)) << "what the question reverts to";
    EXPECT_EQ(56, settings->GetMusicSlider()->GetValue());
    EXPECT_EQ(46, settings->GetSoundSlider()->GetValue());
    ASSERT_TRUE(Click(settings->GetTab(Zov::SettingsScene::kTabGraphics)));
    // Compared with the window's real mode and not with true, since the display may refuse the
    // full screen.
    EXPECT_EQ(s3eSurfaceIsFullScreen(), settings->GetFullscreenBox()->IsChecked());
}

TEST_F(SettingsTest, EachTabShowsItsOwnContentAndOk)
{
    const float width = settings->GetWindow()->GetWidth();
    EXPECT_FLOAT_EQ(0.8f * settings->GetRoot()->GetWidth(), width);
    // Four fifths of the screen, but at most 1200: a root 1536 high would give 1228.8 and is cut
    // to 1200.
    EXPECT_FLOAT_EQ(std::min(0.8f * settings->GetRoot()->GetHeight(), 1200.0f), settings->GetWindow()->GetHeight());
    using Tab = Zov::SettingsScene::Tab;
    struct Case {
        Tab tab;
        int index;  // left to right
    };
    // Goes from right to left and ends with the sounds, the tab the settings open on, so that
    // every click really changes the tab.
    for (const Case& c : {Case{Tab::kTabGraphics, 3}, Case{Tab::kTabReplay, 2}, Case{Tab::kTabLanguage, 1},
                          Case{Tab::kTabSounds, 0}}) {
        SCOPED_TRACE(int(c.tab));
        Zov::SettingsTab* tab = settings->GetTab(c.tab);
        ASSERT_TRUE(tab);
        // The tabs share the width left by a margin of 30 on either side: a window 1660 wide gives
        // four tabs of 400, starting at 30, 430, 830 and 1230.
        EXPECT_FLOAT_EQ((width - 60) / 4, tab->GetWidth());
        EXPECT_FLOAT_EQ(30 + float(c.index) * (width - 60) / 4, tab->GetX());
        ASSERT_TRUE(Click(tab));
        EXPECT_EQ(c.tab, settings->GetSelectedTab());
        EXPECT_TRUE(tab->IsSelected());
        // Choosing a tab must also let go of the one before it, so the three others are checked
        // each time.
        for (Tab other : {Tab::kTabSounds, Tab::kTabLanguage, Tab::kTabReplay, Tab::kTabGraphics})
            if (other != c.tab) { EXPECT_FALSE(settings->GetTab(other)->IsSelected()); }
        ASSERT_TRUE(settings->GetOkButton());
        EXPECT_TRUE(settings->GetOkButton()->IsVisible());
    }
    EXPECT_EQ(std::vector<Vesk::String>{"EN"}, settings->GetLanguages());

    // From the pause screen: three tabs, no language.
    Vesk::RefPtr<Zov::SettingsScene> paused(new Zov::SettingsScene(false));
    // Pushed over the settings already open, so the checks from here on use paused and not the
    // fixture's settings.
    game->PushScene(paused);
    Frame();
    EXPECT_FALSE(paused->GetTab(Tab::kTabLanguage));
    ASSERT_TRUE(paused->GetTab(Tab::kTabReplay));
    // Without the language tab three share the same space, 533.3 each in a window 1660 wide, and
    // the replay tab moves from third place to second.
    EXPECT_FLOAT_EQ((width - 60) / 3, paused->GetTab(Tab::kTabReplay)->GetWidth());
    EXPECT_FLOAT_EQ(30 + (width - 60) / 3, paused->GetTab(Tab::kTabReplay)->GetX());
    ASSERT_TRUE(Click(paused->GetTab(Tab::kTabReplay)));
    EXPECT_EQ(Tab::kTabReplay, paused->GetSelectedTab());
}

// Enter is the shown tab's ok: it keeps the values and closes the settings;
// hidden, they leave Enter to the menu beneath.
TEST_F(SettingsTest, EnterConfirmsTheShownTabAndIsTheMenusAgainOnceClosed)
{
    using Tab = Zov::SettingsScene::Tab;
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    ASSERT_TRUE(hotkeys && hotkeys->FindBinding("confirm"));
    for (Tab tab : {Tab::kTabSounds, Tab::kTabReplay}) {
        SCOPED_TRACE(int(tab));
        // The first round finds the settings open from Start; the second has to open them again,
        // since Enter closed them.
        if (!settings->IsShown()) {
            auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
            ASSERT_TRUE(menu && Click(menu->GetButton("settingsButton")));
        }
        ASSERT_TRUE(settings->IsShown());
        ASSERT_TRUE(Click(settings->GetTab(tab)));
        // The binding must follow the tab shown, or Enter would press a button of another tab.
        EXPECT_EQ(settings->GetOkButton(), hotkeys->FindBinding("confirm")->tapComponent.Get());
        if (tab == Tab::kTabSounds) {
            ASSERT_TRUE(ClickAt(settings->GetMusicSlider(), 1100, Zov::Slider::kHeight * 0.5f)) << "a change to keep";
        }
        // Read before Enter, to compare with the option once the settings are closed. The second
        // round changes nothing and so checks that the earlier value is still kept.
        const int music = settings->GetMusicSlider()->GetValue();
        game->HandleKey(Vesk::KeyEvent{s3eKeyEnter, 1});
        game->HandleKey(Vesk::KeyEvent{s3eKeyEnter, 0});
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_FALSE(settings->IsShown());
        EXPECT_FLOAT_EQ(float(music) / 100, game->GetOptions()->GetMusicVolume());
        EXPECT_FALSE(hotkeys->FindBinding("confirm")->tapComponent.Get()) << "nothing asleep holds Enter";
    }
}

// The settings' lists are the game's drop-downs in their wide form: a wide
// button without an icon, its caption the chosen option, and open rows with
// the option's text and description and no picture; the online speeds share
// one list.
TEST_F(SettingsTest, TheListsAreTheGamesDropDownsInTheirWideForm)
{
    using Tab = Zov::SettingsScene::Tab;
    ASSERT_TRUE(Click(settings->GetTab(Tab::kTabReplay)));
    // The notice's list takes place 0, so replay kind k stands at place k + 1, which the last
    // three checks count on.
    std::vector<Duv::UIDropdown*> lists{settings->GetNotificationDropdown()};
    for (int kind = 0; kind < 4; ++kind) lists.push_back(settings->GetReplayDropdown(kind));
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(lists[i]);
        auto* adapter = dynamic_cast<Zov::SettingsAdapter*>(lists[i]->GetAdapter());
        ASSERT_TRUE(adapter);
        EXPECT_TRUE(adapter->IsFullStyle());
        auto* closed = dynamic_cast<Zov::SettingsArea*>(lists[i]->GetPreview());
        ASSERT_TRUE(closed);
        EXPECT_EQ(Duv::LoadImage("settings/button_full.png"), closed->GetBackground()->GetTexture());
        EXPECT_FALSE(closed->GetIcon()->IsVisible());
        const int32_t chosen = lists[i]->GetList()->GetSelectedIndex();
        // Stops here when nothing is chosen, as a negative index must not reach the entries below.
        ASSERT_GE(chosen, 0);
        // An entry has two texts: the closed button shows its value, an open row its caption.
        EXPECT_EQ(adapter->GetEntries()[chosen].value, closed->GetCaption()->GetText());
        // Row 1 is asked for straight from the adapter, so the list need not be opened. The
        // reference keeps the view alive while it is checked.
        Vesk::RefPtr<Duv::Component> row = adapter->GetItemView(1, nullptr, lists[i]->GetList(), false);
        auto* open = dynamic_cast<Zov::SettingsDetailArea*>(row.Get());
        ASSERT_TRUE(open);
        EXPECT_FALSE(open->GetPicture()->IsVisible());
        EXPECT_EQ(adapter->GetEntries()[1].caption, open->GetTitle()->GetText());
    }
    // The single player's list needs an adapter of its own, or choosing there would affect the
    // online lists as well.
    EXPECT_NE(lists[1]->GetAdapter(), lists[2]->GetAdapter()) << "the single player's own";
    EXPECT_EQ(lists[2]->GetAdapter(), lists[3]->GetAdapter());
    EXPECT_EQ(lists[2]->GetAdapter(), lists[4]->GetAdapter());
}

// Shown again, the settings fade in over a fifth of a second; hidden, they
// go at once.
TEST_F(SettingsTest, ShownAgainTheSettingsFadeIn)
{
    Duv::Area* window = settings->GetWindow();
    ASSERT_TRUE(window);
    // Lets the first showing settle, so that the opaque reading doesn't depend on how many frames
    // Start ran.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(255, window->GetDisplayedColor().a) << "the first showing is opaque";
    // Twice, so that a fade that works just the first time the settings return would be noticed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        settings->SetShown(false, false);
        EXPECT_FALSE(window->IsVisible()) << "hidden at once";
        Frame();
        auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        // The menu's button brings back the same scene, so settings and window stay valid through
        // both rounds.
        ASSERT_TRUE(menu && Click(menu->GetButton("settingsButton")));
        ASSERT_TRUE(settings->IsShown());
        EXPECT_TRUE(window->IsVisible());
        // The click runs two frames, one after the press and one after the release, which is too
        // short for the whole fade.
        EXPECT_LT(window->GetDisplayedColor().a, 255) << "part way in";
        // Ten frames of 33 make 330 ms, more than the 200 ms the fade takes.
        for (int i = 0; i < 10; ++i) Frame(33);
        EXPECT_EQ(255, window->GetDisplayedColor().a);
    }
}

// Each volume's caption stands under its own slider, nearer to it than to the next one.
TEST_F(SettingsTest, EachVolumesCaptionStandsNearerItsOwnSlider)
{
    Zov::Slider* music = settings->GetMusicSlider();
    Zov::Slider* sound = settings->GetSoundSlider();
    ASSERT_TRUE(music && sound);
    const Duv::Component* caption = nullptr;
    // The caption is found by its text among the slider's siblings; when none matches, the pointer
    // stays null and the test stops below.
    for (const auto& child : music->GetParent()->GetChildren())
        if (auto* text = dynamic_cast<const Duv::UITextArea*>(child.Get());
            text && text->GetText() == game->CommonText("music_vol"))
            caption = text;
    ASSERT_TRUE(caption);
    // All three are placed by their centres.
    const auto top = [](const Duv::Component* c) { return c->GetY() - c->GetHeight() * c->GetScaleY() / 2; };
    // The height is scaled before it is halved, as a caption drawn smaller also ends higher.
    const auto bottom = [](const Duv::Component* c) { return c->GetY() + c->GetHeight() * c->GetScaleY() / 2; };
    EXPECT_GT(top(caption), bottom(music));
    // The gap above must be less than half the gap below: with 20 to the music's slider, the
    // sound's has to be more than 40 away.
    EXPECT_LT(2 * (top(caption) - bottom(music)), top(sound) - bottom(caption))
        << "clearly nearer the music's slider than the next (midway, it read as either's)";
}

TEST_F(SettingsTest, ReplaySpeedsAndTheTurnNoticeAreKeptInTheProfile)
{
    // Opens a list, clicks one of its rows and expects it to close by itself. It gives false as
    // soon as a step fails, also when the row has no view at the moment, since just the active
    // views are searched.
    auto pick = [this](Duv::UIDropdown* list, int row) {
        if (!Click(list) || !list->IsOpen()) return false;
        const auto view = list->GetList()->GetActiveViews().find(row);
        return view != list->GetList()->GetActiveViews().end() && Click(view->second.Get()) && !list->IsOpen();
    };
    // The enum's value serves as the row's number, so the rows must stand in the enum's order; the
    // profile is later compared with the same constants.
    ASSERT_TRUE(pick(settings->GetNotificationDropdown(), Zov::kNotifyNone));
    ASSERT_TRUE(Click(settings->GetTab(Zov::SettingsScene::kTabReplay)));
    // Single player on tap, hot seat instant.
    ASSERT_TRUE(pick(settings->GetReplayDropdown(0), Zov::kReplayOnTap));
    ASSERT_TRUE(pick(settings->GetReplayDropdown(3), Zov::kReplayInstant));
    // Back closes an open list first, then the settings.
    ASSERT_TRUE(Click(settings->GetReplayDropdown(1)));
    // Both calls return true, as each had something to close: the list with the first, the
    // settings with the second.
    EXPECT_TRUE(settings->OnBackPressed());
    EXPECT_FALSE(settings->GetReplayDropdown(1)->IsOpen());
    EXPECT_TRUE(settings->IsShown());
    EXPECT_TRUE(settings->OnBackPressed());
    Frame();
    EXPECT_FALSE(settings->IsShown());

    EndGame();
    withProfile = false;  // the profiles as the last run left them
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* profile = dynamic_cast<Zov::Profile*>(game->GetCurrentProfile());
    ASSERT_TRUE(profile);
    EXPECT_EQ(Zov::kNotifyNone, profile->GetTurnNotification());
    // List 0 ends up in the AI setting and list 3 in the hot seat one. The setting between them
    // was not picked and must not have changed with them.
    EXPECT_EQ(Zov::kReplayOnTap, profile->GetTurnReplayAI());
    EXPECT_EQ(Zov::kReplayMediumInfo, profile->GetTurnReplayAsync());
    EXPECT_EQ(Zov::kReplayInstant, profile->GetTurnReplayHotseat());
    ASSERT_TRUE(Click(settings->GetTab(Zov::SettingsScene::kTabReplay)));
    // The list has to start on the kept choice, not just the profile hold it.
    EXPECT_EQ(Zov::kReplayOnTap, settings->GetReplayDropdown(0)->GetList()->GetSelectedIndex());
}

// Through the pointer: a click on the knob moves it, also at the minimum,
// and the volume follows.
TEST_F(SettingsTest, AClickOnTheKnobMovesItAndTheVolume)
{
    Zov::Slider* music = settings->GetMusicSlider();
    // At the minimum a step down is impossible, so a click on the knob must go up or it would do
    // nothing.
    music->SetValue(0);
    Frame();
    ASSERT_TRUE(Click(music->GetKnob()));
    EXPECT_EQ(2, music->GetValue()) << "a step up from the minimum";
    EXPECT_FLOAT_EQ(0.02f, game->GetOptions()->GetMusicVolume());
    music->SetValue(50);
    Frame();
    ASSERT_TRUE(Click(music->GetKnob()));
    // Not an exact value: the click is rounded to a whole pixel and may land just beside the
    // knob's centre, giving 48 or 52.
    EXPECT_NE(50, music->GetValue());
    EXPECT_FLOAT_EQ(float(music->GetValue()) / 100.0f, game->GetOptions()->GetMusicVolume());
}

TEST_F(SettingsTest, MovesOfTheSoundSliderGiveOneTestSoundAfterTheFirst)
{
    Zov::Slider* sounds = settings->GetSoundSlider();
    ASSERT_TRUE(ClickAt(sounds, 300, Zov::Slider::kHeight * 0.5f));
    const float first = settings->GetTestSoundDelay();
    EXPECT_GT(first, 0.0f);
    // The second tap changes the value again while the delay is running. A restarted delay would
    // read the same as first; a lower reading shows that it simply ran on.
    ASSERT_TRUE(ClickAt(sounds, 300, Zov::Slider::kHeight * 0.5f));
    EXPECT_LT(settings->GetTestSoundDelay(), first) << "a running delay is not restarted";
    // Enough frames for the delay to run out, and for a second sound to show up if the second tap
    // had asked for one.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(1, settings->GetTestSoundsPlayed());
    EXPECT_FALSE(settings->IsTestSoundPending());
}

TEST_F(SettingsTest, TheInterfaceSizeIsPreviewedAndKeptOnlyOnTheGraphicsOk)
{
    ASSERT_TRUE(Click(settings->GetTab(Zov::SettingsScene::kTabGraphics)));
    // Fetched after the tab was clicked, as the graphics tab's contents are built when it is first
    // shown.
    Zov::Slider* size = settings->GetUIScaleSlider();
    ASSERT_TRUE(size);
    EXPECT_EQ(100, size->GetValue());
    ASSERT_TRUE(ClickAt(size, 1100, Zov::Slider::kHeight * 0.5f));
    EXPECT_EQ(102, size->GetValue()) << "a tap steps by 2";
    // The scale in use is half the slider's hundredth: 102 / 100 * 0.5 = 0.51. The stored option
    // below has no such half and becomes 1.02.
    EXPECT_FLOAT_EQ(0.51f, game->GetUIScale()) << "the window previews the new size";
    EXPECT_FLOAT_EQ(1.0f, game->GetOptions()->GetFloat("uiScale", 1.0f)) << "not kept yet";
    ASSERT_TRUE(Click(settings->GetOkButton()));
    EXPECT_FLOAT_EQ(1.02f, game->GetOptions()->GetFloat("uiScale", 1.0f));
}

}  // namespace
