// The main menu driven by pointer input through the gesture router: page
// arrows, the back key, the exit question, continuing the last custom game,
// buttons of screens the program does not have, and the links it may open.
#include <gtest/gtest.h>

#include <set>

#include "framework/app/scenes/SceneNames.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/File.h"
#include "engine/core/NameTables.h"
#include "engine/net/ServiceAddresses.h"
#include "framework/session/EventSaver.h"
#include "framework/ui/widgets/UIWindow.h"
#include "game/ai/selfplay/GameDescription.h"
#include "game/rules/player/Player.h"
#include "game/screens/credits/CreditsScene.h"
#include "game/screens/menu/MenuDialogs.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/Screens.h"
#include "game/screens/statistics/StatisticsScene.h"
#include "game/session/config/SessionConfig.h"
#include "game/table/scene/ConfirmDialog.h"
#include "game/table/scene/SimplePopupMessage.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Web.h"
#include "game/table/widgets/Window.h"
#include "platform/s3eKeyboard.h"
#include "tests/game/app/GameObjectFixture.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/screens/setup/MenuGameSetting.h"
#include "game/table/scene/TableDecor.h"
#include "game/table/views/panels/Avatar.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/lobby/LobbyMessages.h"
#include "framework/services/friends/FriendScene.h"
#include "framework/services/social/GameServicesScene.h"
#include "game/screens/settings/SettingsScene.h"
#include "game/table/widgets/Sounds.h"
#include "tests/framework/lobby/LobbyFixture.h"
#include "tests/game/screens/RecordingLink.h"
#include "tests/support/MenuEntries.h"
#include "tests/support/ScopedSetting.h"

namespace {

class MenuTest : public gametest::GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        s_clock = 1000;
        router.Init();
        router.SetClock([] { return s_clock; });
        Vesk::SetGestureRouter(&router);
        BeforeStart();
        ASSERT_NO_FATAL_FAILURE(StartGameObject());
        for (int i = 0; i < 4; ++i) Frame();
        menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        ASSERT_TRUE(menu);
    }
    void TearDown() override
    {
        menu.Reset();
        EndGame();
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        GameObjectTest::TearDown();
    }

    virtual void BeforeStart() {}
    // A press and a release over the middle of the component, in window
    // pixels, through the router; false when it is not shown.
    bool Click(Duv::Component* component)
    {
        if (!component || !component->IsVisible()) return false;
        ClickAt(component->LocalToWorld(component->GetWidth() * 0.5f, component->GetHeight() * 0.5f));
        return true;
    }
    // The same at a point of the design screen.
    void ClickAt(Duv::Vec2f at)
    {
        const Vesk::ScreenPixel p = game->GetVirtualScreen()->DesignToDevicePixel(at.x, at.y);
        router.HandleButton(0, true, p.x, p.y);
        Frame();
        s_clock += 60;
        router.HandleButton(0, false, p.x, p.y);
        Frame();
        // A person goes on once the pages stopped moving.
        for (int i = 0; i < 60 && menu->IsPageMoving(); ++i) Frame();
    }
    bool Click(const char* name) { return Click(menu->Find(name)); }
    // The entry, its section opened first when it is folded.
    Duv::UITextButton* Entry(const char* name)
    {
        return civtest::ShowMenuEntry(menu, name, [this](Duv::Component* c) { return Click(c); }, [this] { Frame(); });
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Key(int32_t key)
    {
        game->HandleKey(Vesk::KeyEvent{key, 1});
        game->HandleKey(Vesk::KeyEvent{key, 0});
        Frame();
    }
    float MenuRootX() { return menu->Find("menuRoot")->GetX(); }

    static inline uint64_t s_clock = 0;
    Vesk::GestureRouter router;
    Vesk::RefPtr<Zov::MenuScene1> menu;
};

TEST_F(MenuTest, PageArrowsMoveAPageAtATimeAndBackReturnsToTheMainPage)
{
    struct Step {
        const char* arrow;
        int page;
    };
    for (const Step& step : {Step{"arrowExtra", 2}, Step{"arrowBackRight", 1}, Step{"arrowProfile", 0},
                             Step{"arrowBackLeft", 1}}) {
        SCOPED_TRACE(step.arrow);
        ASSERT_TRUE(Click(step.arrow));
        EXPECT_EQ(step.page, menu->GetCurrentPage());
        EXPECT_FLOAT_EQ(-2048.0f * float(step.page), MenuRootX());
    }
    ASSERT_TRUE(Click("arrowExtra"));
    Key(s3eKeyEsc);
    EXPECT_EQ(Zov::MenuScene1::kMainPage, menu->GetCurrentPage());
    EXPECT_FALSE(menu->GetExitDialog());
}

// The version at the foot of the menu begins with the system the program
// runs on, not the platform it presents itself as to the servers.
TEST_F(MenuTest, TheVersionNamesTheSystemItRunsOn)
{
    auto* version = dynamic_cast<Duv::UITextArea*>(menu->Find("versionLabel"));
    ASSERT_TRUE(version);
    const std::string text = version->GetText().CStr();
    EXPECT_EQ(0u, text.find("Version: linux_")) << text;
    EXPECT_EQ(Vesk::String("windows"), Vesk::GetOSName()) << "the servers still hear of the desktop platform";
}

// The quit question is the menu's own window (900 x 600, its text over its
// two buttons); its no, the back key and its yes end it, only the yes ends
// the program.
TEST_F(MenuTest, BackOnTheMainPageAsksBeforeTheGameEnds)
{
    std::vector<std::string> usage;
    game->SetUsageSink([&usage](const char* code, const Zov::Game::UsageParams&) { usage.push_back(code); });
    const auto shown = [this] {
        Frames(20);
        Zov::ExitDialog* exit = menu->GetExitDialog();
        return exit && exit->GetParent() && exit->IsVisible() ? exit : nullptr;
    };
    Key(s3eKeyEsc);
    Zov::ExitDialog* exit = shown();
    ASSERT_TRUE(exit);
    EXPECT_EQ(900.0f, exit->GetContentArea()->GetWidth());
    EXPECT_EQ(Vesk::String("Close the program? The game is saved."), exit->GetTextArea()->GetText());
    const float textBottom = exit->GetTextArea()->GetY() + exit->GetTextArea()->GetHeight();
    EXPECT_LE(textBottom, exit->GetSubmitButton()->GetY()) << "its text stands over its buttons";
    ASSERT_TRUE(Click(exit->GetCancelButton()));
    EXPECT_FALSE(menu->GetExitDialog()) << "the menu lets go of it";
    EXPECT_FALSE(shown());
    EXPECT_FALSE(game->IsQuitRequested());

    // A second back closes it as its no does.
    Key(s3eKeyEsc);
    ASSERT_TRUE(shown());
    Key(s3eKeyEsc);
    EXPECT_FALSE(shown());

    ASSERT_TRUE(Click("exitButton"));
    exit = shown();
    ASSERT_TRUE(exit);
    ASSERT_TRUE(Click(exit->GetSubmitButton()));
    EXPECT_TRUE(game->IsQuitRequested());
    game->SetUsageSink(nullptr);
    EXPECT_EQ((std::vector<std::string>{"XD", "XDXN", "XD", "XDXN", "XD", "XDXY"}), usage);
}

// The main buttons answer the shipped hotkeys as a tap would; the quit
// question's yes answers "confirm" (Enter).
TEST_F(MenuTest, TheMainButtonsAndTheQuitQuestionAnswerTheirHotkeys)
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    ASSERT_TRUE(hotkeys);
    const std::pair<const char*, const char*> bound[] = {
        {"custom", "custom_game"}, {"challenges", "challenges"},     {"tutorial", "tutorial"},
        {"passplay", "hotseat"},   {"online", "online_game"},        {"settings", "settingsButton"},
        {"achievements", "achievements"},
    };
    for (const auto& [hotkey, button] : bound) {
        Duv::HotkeyBinding* binding = hotkeys->FindBinding(hotkey);
        ASSERT_TRUE(binding) << hotkey << " is in hotkeys.yaml";
        ASSERT_TRUE(menu->Find(button)) << button;
        EXPECT_EQ(menu->Find(button), binding->tapComponent.Get()) << hotkey;
    }
    // Ctrl+G opens the custom game's setup (the left control held down).
    static bool s_control = false;
    hotkeys->SetKeyReader([](int32_t key) { return key == s3eKeyControl && s_control; });
    s_control = true;
    Key(s3eKeyA + ('g' - 'a'));
    s_control = false;
    hotkeys->SetKeyReader(nullptr);
    Frames(10);
    EXPECT_TRUE(game->FindScene("MenuGameSetting"));
    game->RequestMainMenu();
    Frames(4);
    menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);

    Key(s3eKeyEsc);
    Frames(20);
    ASSERT_TRUE(menu->GetExitDialog());
    Key(s3eKeyEnter);
    EXPECT_TRUE(game->IsQuitRequested());
}

// A section's header shows whether it is open: its arrow points down while
// its entries show and turns to the right when a tap folds them (folding
// looked like nothing happening); "online_game", which opens the lobby, has none.
TEST_F(MenuTest, ASectionsArrowShowsWhetherItIsOpen)
{
    enum Turn { kNone, kRight, kDown };
    const auto arrowOf = [this](const char* header) {
        const Duv::Component* arrow = menu->Find((std::string(header) + "_arrow").c_str());
        if (!arrow || !arrow->IsVisible()) return kNone;
        return std::abs(arrow->GetDisplayed().angle) < 0.01f ? kRight : kDown;
    };
    EXPECT_EQ(kDown, arrowOf("local_game"));
    EXPECT_EQ(kRight, arrowOf("extras"));
    EXPECT_EQ(kNone, arrowOf("online_game"));
    ASSERT_TRUE(Click("local_game"));
    Frames(40);
    EXPECT_EQ(kRight, arrowOf("local_game")) << "folded by the tap";
    ASSERT_TRUE(Click("extras"));
    Frames(40);
    EXPECT_EQ(kDown, arrowOf("extras"));
    EXPECT_EQ(kRight, arrowOf("local_game"));
}

TEST_F(MenuTest, ButtonsOfScreensTheProgramDoesNotHaveAreDisabled)
{
    // A menu made while nothing can start the tutorial.
    Zov::ScreenHost::SetTutorialStarter(nullptr);
    game->RequestMainMenu();
    for (int i = 0; i < 4; ++i) Frame();
    menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    for (const char* name : {"tutorial"}) {
        SCOPED_TRACE(name);
        Duv::UITextButton* button = menu->GetButton(name);
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->IsEnabled());
        Click(button);
        EXPECT_EQ(menu.Get(), game->GetRootScene());
        const uint32_t besides = (game->GetPopupScene() ? 1u : 0u) + (game->FindScene(Duv::kFriendSceneTypeName) ? 1u : 0u);
        EXPECT_EQ(1u, game->GetSceneCount() - besides) << "nothing opened over the menu";
    }
}

// With the screens registered, every entry of the menu opens its screen or
// window: the pushed ones over the menu, the tutorial through its starter,
// the privacy policy (its address set) in the browser. (The achievements and
// the challenges have their own tests.)
class EntriesTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // In place of the game's own starter, registered as the game began.
        tutorialModes.clear();
        Zov::ScreenHost::SetTutorialStarter([](int chapter) { tutorialModes.push_back(chapter); });
    }
    void BeforeStart() override
    {
        opened.clear();
        Zov::MenuScene1::SetLinkOpener([](const char* url, bool) {
            opened.push_back(url);
            return int32_t(0);
        });
        privacy = std::make_unique<civtest::ScopedSetting>("Net", Vesk::kPrivacyPolicySetting,
                                                           "https://www.zovcards.example/privacy");
    }
    void TearDown() override
    {
        Zov::ScreenHost::SetTutorialStarter(nullptr);
        Zov::MenuScene1::SetLinkOpener(nullptr);
        MenuTest::TearDown();
    }
    static inline std::vector<int> tutorialModes;
    static inline std::vector<std::string> opened;
    std::unique_ptr<civtest::ScopedSetting> privacy;
};

TEST_F(EntriesTest, EveryEntryOpensItsScreenOrWindow)
{
    std::vector<std::string> usage;
    game->SetUsageSink([&usage](const char* code, const Zov::Game::UsageParams&) { usage.push_back(code); });
    ASSERT_TRUE(Click(Entry("credits")));
    ASSERT_TRUE(menu->GetCreditsScene());
    EXPECT_TRUE(menu->GetCreditsScene()->IsShown()) << "the credits over the menu";
    menu->GetCreditsScene()->SetShown(false);
    Frame();

    ASSERT_TRUE(Click(Entry("tutorial")));
    EXPECT_EQ(std::vector<int>{1}, tutorialModes) << "the tutorial starts from the menu";

    ASSERT_FALSE(game->GetRulebookPath().IsEmpty()) << "the rulebook ships";
    ASSERT_TRUE(Click(Entry("rules")));
    auto* rulebook = dynamic_cast<Zov::Web*>(menu->GetWebPage());
    ASSERT_TRUE(rulebook && game->GetSceneIndex(rulebook) != Vesk::kNoSceneIndex);
    ASSERT_TRUE(Click(rulebook->GetWindow()->GetCloseButton())) << "closed as a person closes it";
    Frame();

    ASSERT_TRUE(Click("arrowProfile"));
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_TRUE(Click("m_statistics"));
    Vesk::RefPtr<Zov::StatisticsScene> statistics(menu->GetStatisticsScene());
    ASSERT_TRUE(statistics);
    EXPECT_NE(Vesk::kNoSceneIndex, game->GetSceneIndex(statistics.Get()));
    menu->CloseStatisticsScene();
    Frame();
    EXPECT_EQ(Vesk::kNoSceneIndex, game->GetSceneIndex(statistics.Get())) << "closed at the statistics' request";
    EXPECT_FALSE(menu->GetStatisticsScene());
    EXPECT_FALSE(menu->IsPaused()) << "the menu takes taps again";
    ASSERT_TRUE(Click("arrowBackLeft"));
    for (int i = 0; i < 20; ++i) Frame();

    ASSERT_TRUE(Click(Entry("privacypolicy_btn")));
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(0u, opened[0].rfind("https://", 0)) << opened[0];
    ASSERT_TRUE(Click(Entry("show_bug_report_btn")));
    EXPECT_TRUE(game->FindScene(Duv::kUIWindowSceneTypeName)) << "the bug report window";
    game->RemoveScene(game->FindScene(Duv::kUIWindowSceneTypeName));
    Frame();
    game->SetUsageSink(nullptr);
    EXPECT_EQ((std::vector<std::string>{"CR", "CRX", "MMXT", "RB", "RBX", "MMXPT", "ML", "ST", "MLXBT", "TSPP",
                                        "MMBR", "BR", "BRXC"}),
              usage)
        << "the credits shown and closed, the tutorial's start, the rulebook opened and closed, the profile page's "
           "arrow and the page, "
           "the statistics' opening, the way back, the privacy policy, the bug report's opening and its closing "
           "unsent";
}

// Every sound the menu played.
class CountingMenuSounds : public Zov::Sounds {
public:
    size_t played = 0;

protected:
    void PlayResolved(const Duv::ResolvedSound&, float) override { ++played; }
};

class MenuFeedbackTest : public MenuTest {
protected:
    // Made before the game object, so the game's clicks are these.
    CountingMenuSounds sounds;
};

// Each button of the menu clicks once; those that open something also show
// their pressed look for a moment (the settings button for the flag too),
// the headers and arrows do not.
TEST_F(MenuFeedbackTest, EveryButtonClicksOnceAndThoseThatOpenSomethingFlash)
{
    struct Row {
        const char* name;
        bool entry;            // in a section of the stack
        const char* pressed;   // the button that shows the press, or null
    };
    for (const Row& row : {Row{"extras", false, nullptr}, Row{"news", true, "news"},
                           Row{"credits", true, "credits"}, Row{"arrowExtra", false, nullptr},
                           Row{"arrowBackRight", false, nullptr}, Row{"settingsButton", false, "settingsButton"}}) {
        SCOPED_TRACE(row.name);
        Duv::Component* button = row.entry ? Entry(row.name) : menu->Find(row.name);
        ASSERT_TRUE(button);
        sounds.played = 0;
        ASSERT_TRUE(Click(button));
        EXPECT_EQ(1u, sounds.played);
        if (row.pressed) {
            EXPECT_TRUE(menu->GetButton(row.pressed)->IsPressed()) << "pressed for a moment";
        } else if (auto* plain = dynamic_cast<Duv::UITextButton*>(button)) {
            EXPECT_FALSE(plain->IsPressed());
        }
        // Back to the bare menu.
        if (menu->GetCreditsScene() && menu->GetCreditsScene()->IsShown()) menu->GetCreditsScene()->SetShown(false);
        if (game->FindScene(Zov::kSettingsSceneTypeName)) Key(s3eKeyEsc);
        Frames(20);
        if (row.pressed && !menu->IsUpdateStopped())
            EXPECT_FALSE(menu->GetButton(row.pressed)->IsPressed()) << "and then its normal look";
    }
}

// The main page's stack: the local games' section open at the start, one
// section open at a time, a second tap on the open header folds it; a folded
// entry is hidden and takes no tap.
TEST_F(MenuTest, TheStackShowsTheEntriesOfOneSectionAtATime)
{
    Zov::Accordion* stack = menu->GetMainMenu();
    ASSERT_TRUE(stack);
    const std::vector<std::string> local = {"custom_game", "challenges", "tutorial", "hotseat"};
    const std::vector<std::string> extras = {"news", "credits", "rules", "show_bug_report_btn", "privacypolicy_btn"};
    const auto shown = [this](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& name : names) {
            Duv::UITextButton* entry = menu->GetButton(name.c_str());
            if (!entry) return "no " + name;
            if (entry->IsVisible()) out += name + " ";
        }
        return out;
    };
    const auto all = [](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& name : names) out += name + " ";
        return out;
    };
    EXPECT_TRUE(stack->IsOpenSection(menu->GetButton("local_game")));
    EXPECT_EQ(all(local), shown(local));
    EXPECT_EQ("", shown(extras));
    // Top to bottom: the headers, the open section's entries under its own.
    const char* order[] = {"local_game", "custom_game", "challenges", "tutorial", "hotseat", "online_game", "extras"};
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(menu->Find(order[i - 1])->GetY(), menu->Find(order[i])->GetY()) << order[i];
    // Where the first local entry stands while its section is open.
    Duv::Component* custom = menu->GetButton("custom_game");
    const Duv::Vec2f customAt = custom->LocalToWorld(custom->GetWidth() * 0.5f, custom->GetHeight() * 0.5f);

    struct Step {
        const char* header;
        const char* open;  // afterwards; null: all folded
    };
    for (const Step& step : {Step{"extras", "extras"}, Step{"extras", nullptr}, Step{"local_game", "local_game"},
                             Step{"extras", "extras"}}) {
        SCOPED_TRACE(std::string(step.header) + " tapped");
        ASSERT_TRUE(Click(step.header));
        Frames(45);
        EXPECT_EQ(step.open ? menu->GetButton(step.open) : nullptr, stack->GetOpenSection());
        const bool localOpen = step.open && std::string(step.open) == "local_game";
        const bool extrasOpen = step.open && std::string(step.open) == "extras";
        EXPECT_EQ(localOpen ? all(local) : "", shown(local));
        EXPECT_EQ(extrasOpen ? all(extras) : "", shown(extras));
        EXPECT_EQ(Zov::MenuScene1::kMainPage, menu->GetCurrentPage());
        EXPECT_FALSE(game->FindScene(Zov::kMenuGameSettingTypeName)) << "a header opens no screen";
        if (!step.open) {
            // Only the three headers are left, in the middle: nothing where the entry was.
            ClickAt(customAt);
            EXPECT_FALSE(game->FindScene(Zov::kMenuGameSettingTypeName)) << "a folded entry takes no tap";
        }
    }
    // A new window lays the menu out anew: the local games again.
    menu->Rescale(game->GetUIScale());
    Frame();
    EXPECT_EQ(menu->GetButton("local_game"), menu->GetMainMenu()->GetOpenSection());
    EXPECT_EQ(all(local), shown(local));
}

// The profile's avatar stands beside the stack; on the profile page it
// stands on the holder's top edge with its rank emblem and status icon on
// their captions, and returns with them to its corners; a tap on it edits
// the profile; it follows the profile when that changes.
TEST_F(MenuTest, TheAvatarMovesOntoTheProfileHolderWithItsDecorationsAndBack)
{
    Zov::Avatar* avatar = menu->GetProfileAvatar();
    ASSERT_TRUE(avatar);
    Duv::Component* stack = menu->GetMainMenu();
    Duv::Component* holder = menu->Find("profileHolder");
    ASSERT_TRUE(stack && holder);
    // The holder stretches between its corners, which keep their round shape.
    auto* paper = dynamic_cast<Duv::Area*>(holder);
    ASSERT_TRUE(paper);
    EXPECT_EQ(Duv::kBackgroundNinePatch, paper->GetKind());
    EXPECT_FLOAT_EQ(0.48f, paper->GetSplitU0());
    EXPECT_FLOAT_EQ(0.52f, paper->GetSplitU1());
    EXPECT_FLOAT_EQ(0.627f, paper->GetSplitV0());
    EXPECT_FLOAT_EQ(0.65f, paper->GetSplitV1());
    // A swipe over the menu ends at its root.
    EXPECT_TRUE(menu->GetRoot()->AcceptsGesture(Vesk::kSwipeGestureEvent, 0, 0));
    EXPECT_EQ(menu->Find("menuRoot"), avatar->GetParent());
    EXPECT_NEAR(stack->GetX(), avatar->GetX() + avatar->GetWidth() * avatar->GetScaleX() * 0.5f, 0.5f)
        << "its right edge on the stack's left";
    EXPECT_EQ(Vesk::String("Ann"), avatar->GetNameText());
    Duv::Area* icon = avatar->GetStatusIcon();
    const auto rankEmblem = [](Zov::Avatar* of) {
        for (const auto& child : of->GetChildren())
            if (child->GetName() == Vesk::String("rank")) return child.Get();
        return static_cast<Duv::Component*>(nullptr);
    };
    Duv::Component* emblem = rankEmblem(avatar);
    ASSERT_TRUE(icon && emblem);
    EXPECT_TRUE(icon->IsVisible());

    const auto placedOnCaptions = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(holder, avatar->GetParent());
        EXPECT_FLOAT_EQ(holder->GetWidth() * 0.5f, avatar->GetX());
        EXPECT_FLOAT_EQ(-30, avatar->GetY());
        Duv::UITextArea* status = menu->GetStatusLabel();
        Duv::UITextArea* rank = menu->GetRankLabel();
        ASSERT_TRUE(status && rank);
        // Shown where they were sent: compared on screen.
        const Duv::Vec2f statusTop = status->DisplayedLocalToWorld(status->GetWidth() * 0.5f, 0);
        const Duv::Vec2f iconBottom = icon->DisplayedLocalToWorld(icon->GetWidth() * 0.5f, icon->GetHeight());
        EXPECT_NEAR(statusTop.x, iconBottom.x, 1);
        EXPECT_NEAR(statusTop.y, iconBottom.y, 1);
        EXPECT_FLOAT_EQ(1, icon->GetScaleX());
        const Duv::Vec2f rankLeft = rank->DisplayedLocalToWorld(0, 0), rankRight = rank->DisplayedLocalToWorld(rank->GetWidth(), 0);
        const Duv::Vec2f emblemLeft = emblem->DisplayedLocalToWorld(0, emblem->GetHeight());
        const Duv::Vec2f emblemRight = emblem->DisplayedLocalToWorld(emblem->GetWidth(), emblem->GetHeight());
        EXPECT_NEAR(rankLeft.x, emblemLeft.x, 1) << "as wide as the rank caption";
        EXPECT_NEAR(rankRight.x, emblemRight.x, 1);
        EXPECT_NEAR(rankLeft.y, emblemLeft.y, 1) << "standing on it";
    };
    ASSERT_TRUE(Click("arrowProfile"));
    Frames(30);
    placedOnCaptions("the profile page");
    // A window of another size lays the pages out anew, the avatar staying.
    menu->Rescale(game->GetUIScale());
    Frames(2);
    holder = menu->Find("profileHolder");
    avatar = menu->GetProfileAvatar();
    icon = avatar->GetStatusIcon();
    emblem = rankEmblem(avatar);
    placedOnCaptions("after a new layout");

    ASSERT_TRUE(Click("arrowBackLeft"));
    Frames(30);
    EXPECT_EQ(menu->Find("menuRoot"), avatar->GetParent());
    EXPECT_NEAR(menu->GetMainMenu()->GetX(), avatar->GetX() + avatar->GetWidth() * avatar->GetScaleX() * 0.5f, 0.5f);
    struct Corner {
        Duv::Component* part;
        float x, y, width, height;
    };
    for (const Corner& c : {Corner{icon, 430, 365, 94, 94}, Corner{emblem, 120, 390, 192, 151}}) {
        SCOPED_TRACE(c.part->GetName().CStr());
        EXPECT_FLOAT_EQ(c.x, c.part->GetX());
        EXPECT_FLOAT_EQ(c.y, c.part->GetY());
        EXPECT_FLOAT_EQ(c.width, c.part->GetWidth());
        EXPECT_FLOAT_EQ(c.height, c.part->GetHeight());
        EXPECT_FLOAT_EQ(1, c.part->GetScaleX());
        EXPECT_FLOAT_EQ(1, c.part->GetDisplayed().scaleX) << "shown back at its size";
    }

    // The profile renamed elsewhere: the next frame shows it.
    Zov::ScreenHost::Get()->GetCurrentProfile()->SetName("Bea");
    Frame();
    EXPECT_EQ(Vesk::String("Bea"), avatar->GetNameText());

    // Its middle stands above the holder's top edge: the holder lets taps through to it.
    ASSERT_TRUE(Click("arrowProfile"));
    Frames(30);
    ASSERT_LT(avatar->LocalToWorld(0, avatar->GetHeight() * 0.5f).y, holder->LocalToWorld(0, 0).y);
    ASSERT_TRUE(Click(avatar));
    auto* profiles = dynamic_cast<Zov::ProfileScene*>(menu->GetProfileScene());
    ASSERT_TRUE(profiles) << "a tap on the avatar opens the profile";
    EXPECT_EQ(Zov::ProfileScene::kModeUpdate, profiles->GetMode());
}

// The popup's warnings: the kind's text, shown over the menu, taking every
// gesture until its OK closes it.
TEST_F(MenuTest, AWarningShowsItsTextInThePopupUntilOk)
{
    Zov::SimplePopupMessage* popup = menu->GetMessagePopup();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->IsShown());
    menu->ShowWarning(3);
    for (int i = 0; i < 15; ++i) Frame();
    ASSERT_TRUE(popup->IsShown());
    const std::string noAccount = popup->GetTextLabel()->GetText().CStr();
    EXPECT_NE(std::string::npos, noAccount.find("online account")) << noAccount;
    // Readable on a small window whatever the interface's scale.
    EXPECT_GE(popup->GetDisplayed().scaleX, std::max(game->GetUIScale(), 0.8f) - 0.001f);
    ASSERT_TRUE(Click("arrowExtra"));
    EXPECT_EQ(Zov::MenuScene1::kMainPage, menu->GetCurrentPage()) << "the menu beneath takes no tap";
    ASSERT_TRUE(Click(popup->GetOkButton()));
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_FALSE(popup->IsShown());
    ASSERT_TRUE(Click("arrowExtra"));
    EXPECT_EQ(Zov::MenuScene1::kExtrasPage, menu->GetCurrentPage());
    menu->ShowWarning(99);
    EXPECT_EQ(noAccount, popup->GetTextLabel()->GetText().CStr()) << "an unknown kind repeats";
}

// The maker's pages are settings, set here before the menu is made.
class MenuLinksTest : public MenuTest {
protected:
    void BeforeStart() override
    {
        makerSite = std::make_unique<civtest::ScopedSetting>("Net", Vesk::kMakerSiteSetting,
                                                             "https://www.zovcards.example/");
    }
    std::unique_ptr<civtest::ScopedSetting> makerSite;
};

TEST_F(MenuLinksTest, OnlyHttpsAddressesReachTheBrowser)
{
    static std::vector<std::string> opened;
    opened.clear();
    Zov::MenuScene1::SetLinkOpener([](const char* url, bool) {
        opened.push_back(url);
        return 0;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    for (const Case& c : {Case{"https://www.zovcards.example/", true}, Case{"http://example.com/", false},
                          Case{"file:///etc/passwd", false}, Case{"https://a b.example/;rm -rf", false},
                          Case{"javascript:alert(1)", false}})
        EXPECT_EQ(c.opens, Zov::MenuScene1::OpenWebPage(c.url)) << c.url;
    ASSERT_TRUE(Click("arrowExtra"));
    ASSERT_TRUE(Click("makerSiteButton"));
    Zov::MenuScene1::SetLinkOpener(nullptr);
    ASSERT_EQ(2u, opened.size());
    EXPECT_EQ("https://www.zovcards.example/", opened.back());
}

TEST_F(MenuTest, TheLandscapePansWithDepthWhenThePageChanges)
{
    Duv::Component* far = menu->Find("m0");
    Duv::Component* mask = menu->Find("m5-mask");
    ASSERT_TRUE(far);
    ASSERT_TRUE(mask);
    // Pictures stand a page left of their given place, under the menu.
    EXPECT_FLOAT_EQ(1839 - 2048, far->GetX());
    EXPECT_EQ(-1, far->GetOwnDrawLayer());
    EXPECT_FALSE(mask->IsVisible()) << "a mask is never drawn by itself";
    // A piece of scale 4 pans by its factor divided by the scale.
    Duv::Component* fliers = menu->Find("zov/fliers");
    ASSERT_TRUE(fliers);
    EXPECT_FLOAT_EQ(0.13f / 4, menu->GetPanFactor(fliers));

    struct Piece {
        Duv::Component* component;
        float pan;
    };
    std::vector<Piece> pieces;
    std::vector<float> before;
    for (const auto& [component, pan] : menu->GetParallaxLayers()) {
        pieces.push_back({component.Get(), pan});
        before.push_back(component->GetX());
    }
    ASSERT_TRUE(Click("arrowProfile"));
    ASSERT_EQ(Zov::MenuScene1::kProfilePage, menu->GetCurrentPage());
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_FLOAT_EQ(before[i] + pieces[i].pan * 2048, pieces[i].component->GetX()) << i;
    // The glitter and its mask move alike.
    for (const auto& [component, pan] : menu->GetParallaxLayers())
        if (component->GetName() == Vesk::String("zov/Waterglitterhigh")) { EXPECT_FLOAT_EQ(0.1f, pan); }
    EXPECT_FLOAT_EQ(0.1f, menu->GetPanFactor(mask));
}

// Without the settings no request leaves the machine and no page opens: the
// news is not asked for and its button is disabled; the links to the maker's
// pages (pictures that look alike enabled or not) say why nothing opens.
TEST_F(MenuTest, WithoutConfiguredAddressesNothingIsAskedOrOpened)
{
    static std::vector<std::string> asked;
    asked.clear();
    Zov::MenuScene1::SetNewsFetcher([](const Vesk::String& url, Zov::MenuScene1*) { asked.push_back(url.CStr()); });
    Zov::MenuScene1::SetLinkOpener([](const char* url, bool) {
        asked.push_back(url);
        return 0;
    });
    menu->StartNewsCountRequest();
    // The news and the privacy policy stay enabled, and a tap says why nothing opens.
    for (const char* entry : {"news", "privacypolicy_btn"}) {
        menu->ShowCommonMessage("ok");
        ASSERT_TRUE(menu->GetButton(entry)) << entry;
        EXPECT_TRUE(menu->GetButton(entry)->IsEnabled()) << entry;
        ASSERT_TRUE(Click(Entry(entry))) << entry;
        EXPECT_EQ(Vesk::String("web_link_no_service"), menu->GetMessageKey()) << entry;
    }
    EXPECT_FALSE(menu->GetNewsPage());
    ASSERT_TRUE(Click("arrowExtra"));
    for (const char* button : {"facebookButton", "twitterButton", "makerSiteButton", "accountLogo"}) {
        menu->ShowCommonMessage("ok");
        ASSERT_TRUE(Click(button)) << button;
        EXPECT_EQ(Vesk::String("web_link_no_service"), menu->GetMessageKey()) << button;
    }
    EXPECT_NE(Vesk::String("web_link_no_service"), game->CommonText("web_link_no_service")) << "in the English table";
    EXPECT_TRUE(Zov::ScreenHost::Get()->GetPrivacyPolicyUrl().IsEmpty());
    Zov::MenuScene1::SetNewsFetcher(nullptr);
    Zov::MenuScene1::SetLinkOpener(nullptr);
    EXPECT_TRUE(asked.empty()) << asked.front();
}

TEST_F(MenuTest, TheNewsCountIsAskedOverHttpsWithTheLastReadingTime)
{
    civtest::ScopedSetting service("Net", Vesk::kNewsServiceSetting, "https://news.zovcards.example");
    EXPECT_EQ(Vesk::String("140901010101"), Zov::MenuScene1::GetSeenNewsTime()) << "never read";
    static std::vector<std::string> asked;
    asked.clear();
    Zov::MenuScene1::SetNewsFetcher([](const Vesk::String& url, Zov::MenuScene1*) { asked.push_back(url.CStr()); });
    menu->StartNewsCountRequest();
    menu->StartNewsCountRequest();
    ASSERT_EQ(1u, asked.size()) << "one request at a time";
    const std::string prefix = "https://news.zovcards.example/news_countZOV.php?140901010101&EN&";
    EXPECT_EQ(prefix, asked[0].substr(0, prefix.size()));
    EXPECT_NE(std::string::npos, asked[0].find("&380&")) << asked[0];
    EXPECT_EQ("&jex", asked[0].substr(asked[0].size() - 4));

    struct Reply {
        int status;
        const char* body;
        int unread;  // afterwards
    };
    // A reply that makes more nodes than a count reply may is not read.
    std::string crowded = "{unread: 7, more: [0";
    for (int i = 0; i < 300; ++i) crowded += ",0";
    crowded += "]}";
    for (const Reply& r : {Reply{200, "{unread: 3}", 3}, Reply{500, "{unread: 9}", 3}, Reply{200, "[1, 2]", 3},
                           Reply{200, "{other: 1}", 3}, Reply{200, crowded.c_str(), 3},
                           Reply{200, "{\"unread\": 0}", 0}}) {
        SCOPED_TRACE(r.body);
        menu->OnNewsCountReply(r.status, r.body);
        EXPECT_EQ(r.unread, menu->GetUnreadNews());
        EXPECT_FALSE(menu->IsNewsRequestPending());
    }

    // A service that is not https is never asked.
    {
        civtest::ScopedSetting plain("Net", Vesk::kNewsServiceSetting, "http://news.zovcards.example");
        menu->StartNewsCountRequest();
    }
    Zov::MenuScene1::SetNewsFetcher(nullptr);
    EXPECT_EQ(1u, asked.size());

    Zov::MenuScene1::MarkNewsSeen();
    const Vesk::String seen = Zov::MenuScene1::GetSeenNewsTime();
    ASSERT_EQ(12, seen.Length());
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(seen.CharAt(i) >= '0' && seen.CharAt(i) <= '9');
    EXPECT_EQ(0, menu->BuildNewsQuery().Find(seen.CStr()));
}

class ContinueTest : public MenuTest {
protected:
    // A custom game played up to the person's first decision, saved, and
    // left for the menu; its board as text.
    std::string LeaveAGame()
    {
        Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(11));
        EXPECT_TRUE(PlayUntilThePersonDecides(*session));
        game->FlushSaves();
        firstEvent = session->GetSaver().GetEvents().front();
        std::string board = Zov::AI::DescribeGame(*session);
        game->RequestMainMenu();
        Frame();
        Frame();
        menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        return board;
    }
    // The saved game's events padded to 51 a player: a long game.
    void MakeTheSavedGameLong()
    {
        Zov::SessionConfigRef record = Zov::ReadSessionConfig(game->GetSaveFolder() + "autosavesingleplayer");
        ASSERT_TRUE(record);
        Vesk::RefPtr<Duv::EventSaver> saver(new Duv::EventSaver());
        for (size_t i = 0; i < 51 * record->players.size(); ++i) saver->AddEvent(firstEvent);
        ASSERT_TRUE(saver->SaveAs("autosavesingleplayer"));
        ASSERT_TRUE(game->IsAutosaveAdvanced(Zov::MenuScene1::kCustomKind));
    }
    std::vector<std::string> usage;
    void CollectUsage()
    {
        game->SetUsageSink([this](const char* code, const Zov::Game::UsageParams&) { usage.push_back(code); });
    }
    bool SavedGameKept()
    {
        return Vesk::File::Exists(game->GetSaveFileName(1, true).CStr()) &&
               Vesk::File::Exists(game->GetSaveFileName(1, false).CStr());
    }
    Vesk::RefPtr<Vesk::BaseEvent> firstEvent;
};

TEST_F(ContinueTest, CustomGameOffersToContinueTheLastGameAndContinueResumesIt)
{
    const std::string board = LeaveAGame();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(game->GetSession());
    CollectUsage();
    ASSERT_TRUE(Click("custom_game"));
    Zov::ConfirmDialog* question = menu->GetContinueDialog();
    ASSERT_TRUE(question);
    ASSERT_TRUE(question->IsShown());
    // The game's framed question over the menu, its buttons and message from the string table.
    EXPECT_EQ(Vesk::String("continue_dialog"), question->GetName());
    EXPECT_EQ(Vesk::String("Continue your last custom game?"), question->GetMessageLabel()->GetText());
    EXPECT_EQ(Vesk::String("Continue"), question->GetYesButton()->GetCaptionLabel()->GetText());
    EXPECT_EQ(Vesk::String("New game"), question->GetNoButton()->GetCaptionLabel()->GetText());
    ASSERT_TRUE(question->GetCloseButton());
    ASSERT_TRUE(Click(question->GetYesButton()));
    game->SetUsageSink(nullptr);
    EXPECT_EQ((std::vector<std::string>{"CGR", "CGRXR", "MMXGI"}), usage);
    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    ASSERT_TRUE(session);
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    EXPECT_EQ(board, Zov::AI::DescribeGame(*session));
}

TEST_F(ContinueTest, ANewGameInsteadThrowsTheShortAutosaveAway)
{
    LeaveAGame();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Vesk::File::Exists(game->GetSaveFileName(1, true).CStr()));
    CollectUsage();
    ASSERT_TRUE(Click("custom_game"));
    ASSERT_TRUE(menu->GetContinueDialog());
    ASSERT_TRUE(Click(menu->GetContinueDialog()->GetNoButton()));
    game->SetUsageSink(nullptr);
    EXPECT_EQ((std::vector<std::string>{"CGR", "CGRXS", "MMXGM", "CG"}), usage)
        << "the question asked, a new game chosen, then its setup opened";
    EXPECT_FALSE(menu->GetContinueDialog()->IsShown());
    EXPECT_FALSE(menu->GetCancelAdvancedDialog());
    EXPECT_FALSE(Vesk::File::Exists(game->GetSaveFileName(1, true).CStr()));
    EXPECT_FALSE(Vesk::File::Exists(game->GetSaveFileName(1, false).CStr()));
    EXPECT_FALSE(game->GetSession());
    EXPECT_TRUE(game->FindScene("MenuGameSetting"));
}

// Closing the question, by its close button or the back key, changes nothing
// and leaves the menu's buttons working.
TEST_F(ContinueTest, ClosingTheQuestionKeepsTheSavedGame)
{
    LeaveAGame();
    ASSERT_TRUE(menu);
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "close button");
        usage.clear();
        CollectUsage();
        ASSERT_TRUE(Click("custom_game"));
        Zov::ConfirmDialog* question = menu->GetContinueDialog();
        ASSERT_TRUE(question && question->IsShown());
        if (byKey) {
            Key(s3eKeyEsc);
        } else {
            ASSERT_TRUE(Click(question->GetCloseButton()));
        }
        game->SetUsageSink(nullptr);
        EXPECT_FALSE(question->IsShown());
        EXPECT_FALSE(question->IsVisible());
        EXPECT_EQ((std::vector<std::string>{"CGR", "CGRXC"}), usage);
        EXPECT_TRUE(SavedGameKept());
        EXPECT_FALSE(game->GetSession());
        EXPECT_FALSE(game->FindScene("MenuGameSetting"));
        EXPECT_FALSE(menu->GetExitDialog()) << "the back key only closed the question";
    }
    ASSERT_TRUE(Click("arrowExtra"));
    EXPECT_EQ(Zov::MenuScene1::kExtrasPage, menu->GetCurrentPage());
}

// A long game asks a second time before it is thrown away.
TEST_F(ContinueTest, ANewGameInsteadOfALongOneAsksAgain)
{
    struct Case {
        const char* answer;
        bool kept;
        std::vector<std::string> usage;
    };
    for (const Case& c : {Case{"close", true, {"CGR"}}, Case{"no", false, {"CGR", "CGRXS", "MMXGM", "CG"}}}) {
        SCOPED_TRACE(c.answer);
        LeaveAGame();
        ASSERT_TRUE(menu);
        ASSERT_NO_FATAL_FAILURE(MakeTheSavedGameLong());
        usage.clear();
        CollectUsage();
        ASSERT_TRUE(Click("custom_game"));
        ASSERT_TRUE(Click(menu->GetContinueDialog()->GetNoButton()));
        Zov::ConfirmDialog* again = menu->GetCancelAdvancedDialog();
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->IsShown());
        EXPECT_FALSE(menu->GetContinueDialog()->IsShown());
        EXPECT_EQ(Vesk::String("Your last game is well advanced. Throw it away and start a new one?"),
                  again->GetMessageLabel()->GetText());
        EXPECT_EQ(Vesk::String("Start anew"), again->GetNoButton()->GetCaptionLabel()->GetText());
        EXPECT_TRUE(SavedGameKept()) << "nothing thrown away on the first answer";
        ASSERT_TRUE(Click(std::string(c.answer) == "no" ? again->GetNoButton() : again->GetCloseButton()));
        game->SetUsageSink(nullptr);
        EXPECT_FALSE(again->IsShown());
        EXPECT_EQ(c.usage, usage);
        EXPECT_EQ(c.kept, SavedGameKept());
        EXPECT_EQ(!c.kept, game->FindScene("MenuGameSetting") != nullptr);
        EXPECT_FALSE(game->GetSession());
        if (Vesk::BaseScene* setup = game->FindScene("MenuGameSetting")) game->RemoveScene(setup, false);
        Frame();
    }
}

TEST_F(ContinueTest, WithoutASavedGameNoQuestionIsAsked)
{
    ASSERT_TRUE(Click("hotseat"));
    EXPECT_FALSE(menu->GetContinueDialog());
    EXPECT_EQ(Zov::MenuScene1::kHotSeatKind, menu->GetSelectedKind());
}

}  // namespace

namespace {

// A page switch pans the landscape over half a second, each piece by its
// depth; a tap while it moves changes no page.
TEST_F(MenuTest, ThePagesMoveOverHalfASecondAndTakeNoTurnWhileMoving)
{
    Duv::Component* root = menu->Find("menuRoot");
    Duv::Component* far = menu->Find("m0");
    ASSERT_TRUE(root && far);
    const float farFrom = far->GetDisplayed().x;
    // The arrow pressed and released, nothing waited for.
    Duv::Component* arrow = menu->Find("arrowExtra");
    const Duv::Vec2f at = arrow->LocalToWorld(arrow->GetWidth() * 0.5f, arrow->GetHeight() * 0.5f);
    const Vesk::ScreenPixel p = game->GetVirtualScreen()->DesignToDevicePixel(at.x, at.y);
    router.HandleButton(0, true, p.x, p.y);
    Frame();
    s_clock += 60;
    router.HandleButton(0, false, p.x, p.y);
    Frames(4);
    ASSERT_EQ(Zov::MenuScene1::kExtrasPage, menu->GetCurrentPage());
    ASSERT_TRUE(menu->IsPageMoving());
    // From the main page's place (-2048) to the extras page's (-4096).
    const float midway = root->GetDisplayed().x;
    EXPECT_LT(midway, -2048.0f);
    EXPECT_GT(midway, -4096.0f) << "on its way, not there at once";
    // Back while it moves: not taken.
    menu->PageLeft();
    Key(s3eKeyEsc);
    EXPECT_EQ(Zov::MenuScene1::kExtrasPage, menu->GetCurrentPage());
    Frames(20);
    EXPECT_FALSE(menu->IsPageMoving());
    EXPECT_FLOAT_EQ(-4096.0f, root->GetDisplayed().x);
    EXPECT_NEAR(farFrom - 0.02f * 2048, far->GetDisplayed().x, 0.01f) << "the far landscape by its factor";
    Key(s3eKeyEsc);
    EXPECT_EQ(Zov::MenuScene1::kMainPage, menu->GetCurrentPage()) << "once still, the back key is taken";
}

// The count of online games on the person's turn stands on "online_game",
// from the lobby's lists and turns as they change.
TEST_F(MenuTest, TheOnlineBadgeCountsTheGamesOnThePlayersTurnFromTheLobby)
{
    // The lobby of a program that talks to a game server, the menu made after it.
    screentest::RecordingLink link;
    game->AttachServerLink(&link);
    game->StartLobby();
    game->RequestMainMenu();
    Frames(4);
    menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    Duv::LobbyData* lobby = game->GetLobbyData();
    ASSERT_TRUE(lobby);
    Vesk::RefPtr<Vesk::OnlineAccount> ann = lobbytest::Account(1, "ann");
    lobby->OnLogin(ann.Get());
    const auto apply = [&](Vesk::NetMessage* message) {
        lobby->OnNetMessage(message);
        Frame();
    };
    const auto shown = [this] {
        Duv::UITextArea* badge = menu->GetOnlineBadge();
        return badge && badge->IsVisible() ? std::string(badge->GetText().CStr()) : std::string("hidden");
    };
    apply(lobbytest::Read<Duv::LobbyGetListResponse>(
              "{timestamp: \"7\", session_list: {running_sessions: [" + lobbytest::SessionYaml(8, 2, {1, 2}) + ", " +
              lobbytest::SessionYaml(9, 3, {1, 3}) + "]}}")
              .Get());
    EXPECT_EQ("hidden", shown()) << "nobody's turn yet";
    // A turn in a game the lists do not hold counts nothing.
    struct Turn {
        int32_t session;
        const char* users;
        const char* badge;
    };
    for (const Turn& turn : {Turn{8, "[1]", "1"}, Turn{9, "[1]", "2"}, Turn{10, "[1]", "2"}}) {
        SCOPED_TRACE(turn.session);
        apply(lobbytest::Read<Duv::LobbyStartTurnUpdate>("{sessionID: " + std::to_string(turn.session) +
                                                         ", users: " + turn.users +
                                                         ", timeouts: [\"60\"], reserves: [\"100\"]}")
                  .Get());
        EXPECT_EQ(turn.badge, shown());
    }
    Duv::UITextButton* online = menu->GetButton("online_game");
    EXPECT_EQ(online, menu->GetOnlineBadge()->GetParent()) << "on the button it counts for";
    // The lists replaced: what they hold counts.
    apply(lobbytest::Read<Duv::LobbyGetListResponse>("{timestamp: \"8\", session_list: {running_sessions: []}}").Get());
    EXPECT_EQ("hidden", shown());
    lobby->OnLogout(ann.Get());
    game->AttachServerLink(nullptr);
}

// The settings corner: in the top-right corner, at most 0.68 of its size
// whatever the interface's scale, but never so small on the window that its
// two round buttons (94 units wide) are under 44 pixels across; the
// language flag under it only when the program ships two languages, and a
// tap on the flag opens the settings on their language tab.
TEST_F(MenuTest, TheSettingsCornerKeepsItsSizeAndItsFlagOpensTheLanguages)
{
    // On this 1024 x 768 window a design unit is half a pixel: the buttons
    // keep 44 pixels at either scale of the interface.
    const float smallest = 44.0f / (94.0f * 0.5f);
    for (const float displayScale : {1.0f, 2.0f}) {
        SCOPED_TRACE(displayScale);
        game->SetDisplayScale(displayScale);
        menu->Rescale(game->GetUIScale());
        Frame();
        Duv::Component* panel = menu->Find("settingsPanel");
        ASSERT_TRUE(panel);
        ASSERT_LT(std::min(game->GetUIScale(), 0.68f), smallest);
        EXPECT_FLOAT_EQ(smallest, panel->GetScaleX());
        EXPECT_FLOAT_EQ(menu->GetRoot()->GetWidth() - 128 * smallest, panel->GetX());
        EXPECT_FLOAT_EQ(0, panel->GetY());
        for (const auto& [name, y] : {std::pair{"settingsButton", 127.0f}, {"exitButton", 9.0f}}) {
            Duv::Component* button = menu->Find(name);
            ASSERT_TRUE(button) << name;
            EXPECT_EQ(panel, button->GetParent());
            EXPECT_FLOAT_EQ(94, button->GetWidth()) << name;
            EXPECT_FLOAT_EQ(21, button->GetX()) << name;
            EXPECT_FLOAT_EQ(y, button->GetY()) << name;
            const Vesk::ScreenPoint shown =
                game->GetVirtualScreen()->DesignToDevice(button->GetWidth() * panel->GetScaleX(), 0, true);
            EXPECT_NEAR(44.0f, shown.x, 0.5f) << name << " in window pixels";
        }
    }
    game->SetDisplayScale(1.0f);
    Duv::Component* flag = menu->GetLanguageFlag();
    ASSERT_TRUE(flag);
    EXPECT_FALSE(flag->IsVisible()) << "one shipped language: nothing to choose";
    EXPECT_FLOAT_EQ(-1, flag->GetScaleY()) << "mirrored, as English's flag reads";

    // A program with two languages shows it; a tap opens the settings on the language tab.
    game->GetConfig()->Set("languages", Vesk::ParseYaml(Vesk::String("[EN, FR]")).Get());
    menu->Rescale(game->GetUIScale());
    Frame();
    flag = menu->GetLanguageFlag();
    ASSERT_TRUE(flag && flag->IsVisible());
    ASSERT_TRUE(Click(flag));
    auto* settings = dynamic_cast<Zov::SettingsScene*>(game->FindScene(Zov::kSettingsSceneTypeName));
    ASSERT_TRUE(settings);
    EXPECT_EQ(Zov::SettingsScene::kTabLanguage, settings->GetSelectedTab());
}

// The profiles button keeps room for the profile picture on its left end
// and opens the list of profiles; the hotkeys' tooltips have the menu's box.
TEST_F(MenuTest, TheProfilesButtonOpensTheListAndTheTooltipsHaveTheirBox)
{
    auto* profiles = dynamic_cast<Zov::ButtonProfiles*>(menu->GetButton("profiles"));
    ASSERT_TRUE(profiles);
    EXPECT_FLOAT_EQ(0.45f * profiles->GetHeight(), profiles->GetPaddingLeft());
    EXPECT_FLOAT_EQ(40, profiles->GetPaddingTop());
    ASSERT_TRUE(Click("arrowProfile"));
    ASSERT_TRUE(Click(profiles));
    auto* scene = dynamic_cast<Zov::ProfileScene*>(game->FindScene(Zov::kProfileSceneTypeName));
    ASSERT_TRUE(scene);
    EXPECT_EQ(Zov::ProfileScene::kModeChoose, scene->GetMode());

    Duv::BMLabel* box = menu->GetTooltipBox();
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(400, box->GetWidth());
    EXPECT_EQ(25, box->GetRequestedFontSize());
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    ASSERT_TRUE(hotkeys);
    // The friends button's tooltip shows in it once the pointer rested there.
    auto* friends = dynamic_cast<Duv::FriendScene*>(game->FindScene(Duv::kFriendSceneTypeName));
    ASSERT_TRUE(friends);
    Vesk::MouseoverGestureEvent start;
    start.SetType(Vesk::kMouseoverStartGestureEvent);
    hotkeys->OnTooltipGesture(&start, friends->GetToggle());
    for (int i = 0; i < 40 && !hotkeys->GetShownTooltip(); ++i) Frame();
    EXPECT_EQ(box, hotkeys->GetShownTooltip());
}

// The extras page's picture links each say where they lead once the pointer
// rests on them (the maker's site and the account page carry one sign).
TEST_F(MenuTest, TheExtrasPagesLinksSayWhereTheyLead)
{
    ASSERT_TRUE(Click("arrowExtra"));
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    ASSERT_TRUE(hotkeys);
    std::set<std::string> texts;
    for (const char* button : {"facebookButton", "twitterButton", "makerSiteButton", "accountLogo"}) {
        SCOPED_TRACE(button);
        Duv::Component* link = menu->Find(button);
        ASSERT_TRUE(link);
        hotkeys->HideTooltip();
        Vesk::MouseoverGestureEvent start;
        start.SetType(Vesk::kMouseoverStartGestureEvent);
        hotkeys->OnTooltipGesture(&start, link);
        for (int i = 0; i < 40 && !hotkeys->GetShownTooltip(); ++i) Frame();
        ASSERT_TRUE(hotkeys->GetShownTooltip());
        const std::string text = hotkeys->GetShownTooltip()->GetText().CStr();
        EXPECT_EQ(std::string::npos, text.find("tooltip_")) << "a text, not its key: " << text;
        texts.insert(text);
        Vesk::MouseoverGestureEvent end;
        end.SetType(Vesk::kMouseoverEndGestureEvent);
        hotkeys->OnTooltipGesture(&end, link);
    }
    EXPECT_EQ(4u, texts.size()) << "each its own";
}

// Without a platform's game service the menu has no button for one; with
// "GameCenter" signed in, the button shows its achievements.
TEST_F(MenuTest, TheGameServicesButtonIsThereOnlyWithAService)
{
    EXPECT_FALSE(menu->GetGameServicesButton());
    struct GameCenter : Duv::IGameSocialService {
        const char* GetTypeName() const override { return Zov::kGameCenterTypeName; }
        bool IsAvailable() const override { return true; }
        bool IsSignedIn() const override { return true; }
        bool SignIn() override { return true; }
        bool SignOut() override { return true; }
        void SyncAchievements(const std::map<Vesk::String, Duv::AchievementRef>&) override {}
        void ShowAchievements() override { ++*shown; }
        void ShowLeaderboard(const Vesk::String&) override {}
        void ShowLeaderboards() override {}
        void UnlockAchievement(Duv::Achievement&, int32_t) override {}
        void SubmitScore(const Vesk::String&, int64_t) override {}
        int* shown = nullptr;
    };
    int shown = 0;
    auto service = std::make_unique<GameCenter>();
    service->shown = &shown;
    ASSERT_TRUE(game->GetSocialServices().Register(std::move(service)));
    menu->Rescale(game->GetUIScale());
    Frame();
    ASSERT_TRUE(menu->GetGameServicesButton());
    ASSERT_TRUE(Click("arrowProfile"));
    ASSERT_TRUE(Click(menu->GetGameServicesButton()));
    EXPECT_EQ(1, shown);
    EXPECT_FALSE(game->FindScene(Duv::kGooglePlaySceneTypeName)) << "the service's own view, not the window";
}

}  // namespace
