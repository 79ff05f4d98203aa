// Every name the program asks for while a person goes through the menus and
// plays turns on the table with the pointer is in the shipped data: no
// string key without a text, no missing image, sound or description file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/resources/ResourceManager.h"
#include "engine/core/File.h"
#include "engine/core/MissingNames.h"
#include "engine/core/StringManager.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/sound/SoundLoader.h"
#include "framework/ui/widgets/UIWindow.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/screens/settings/SettingsScene.h"
#include "game/screens/setup/MenuGameSetting.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/dialogs/ConfirmEndTurnDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/input/ControlArea.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/TableButtons.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/session/events/PoliticsEvents.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

std::string Listed(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names) out += "\n  " + name;
    return out;
}

// A sound table of the shipped data.
class ShippedSounds : public Duv::SoundLoader {
public:
    Vesk::String GetConfigPath() const override { return "sounds/config.yaml"; }
};

class MissingNamesTest : public gametest::GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        Vesk::MissingNames::Take();
    }
    void TearDown() override
    {
        Vesk::MissingNames::SetRecording(false);
        Vesk::MissingNames::Take();
        GameObjectTest::TearDown();
    }
};

TEST_F(MissingNamesTest, EachKindOfLookupNotesAMissingNameOnceAndOnlyWhileRecording)
{
    Vesk::RefPtr<Vesk::StringManager> table(new Vesk::StringManager());
    table->texts["known"] = "Known";
    Vesk::ResourceManager resources;
    ShippedSounds sounds;
    Duv::ComponentsLoader loader;
    Duv::HotkeyManager hotkeys("hotkeys.yaml");
    const std::string anImage = "parts/glow.png";
    if (!Vesk::File::Exists(anImage.c_str())) GTEST_SKIP() << "data not built (targets civ_data)";

    struct Case {
        const char* what;
        std::function<void()> lookUp;
        const char* noted;  // null: found
    };
    const Case cases[] = {
        {"a string key with a text", [&] { table->GetString("known"); }, nullptr},
        {"a string key without one", [&] { table->GetString("unknown"); }, "string: unknown"},
        {"a shipped image", [&] { resources.GetTexture(anImage.c_str(), true); }, nullptr},
        {"an image not shipped", [&] { resources.GetTexture("parts/no_such.png", true); }, "image: parts/no_such.png"},
        {"a sound not in the table", [&] { sounds.ResolveSound("no_such_sound"); }, "sound: no_such_sound"},
        {"a shipped hotkey", [&] { hotkeys.BindHotkeyTap("ok", nullptr, nullptr); }, nullptr},
        {"a hotkey without a binding", [&] { hotkeys.BindHotkeyTap("no_such_key", nullptr, nullptr); },
         "hotkey: no_such_key"},
        {"a description file not shipped", [&] { loader.Load("ComponentsConf/NoSuch/layout.yaml"); },
         "description: ComponentsConf/NoSuch/layout.yaml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vesk::MissingNames::SetRecording(false);
        c.lookUp();
        EXPECT_TRUE(Vesk::MissingNames::Take().empty()) << "nothing is noted unless recording";
        Vesk::MissingNames::SetRecording(true);
        c.lookUp();
        c.lookUp();
        const std::vector<std::string> noted = Vesk::MissingNames::Take();
        if (c.noted)
            EXPECT_EQ(std::vector<std::string>{c.noted}, noted) << "noted once";
        else
            EXPECT_TRUE(noted.empty()) << Listed(noted);
    }
}

class ShippedNamesTest : public screentest::ScreenTest {
protected:
    void BeforeStart() override
    {
        // The program's resource manager: images are asked for as the screens are built.
        Vesk::SetResourceManager(&resources);
        withProfile = false;
        Vesk::MissingNames::Take();
        Vesk::MissingNames::SetRecording(true);
    }
    void TearDown() override
    {
        Vesk::MissingNames::SetRecording(false);
        Vesk::MissingNames::Take();
        Zov::MenuGameSetting::SetSeedSource(nullptr);
        ScreenTest::TearDown();
        Vesk::SetResourceManager(nullptr);
    }
    // Frames until the person on turn may act; shown dialogs are closed
    // with their last button, and politics passed, as a person would.
    bool PlayUntilThePersonActs(Zov::GameSession& session, Zov::GameScene& scene)
    {
        Zov::InGameControlArea& controls = *scene.GetControlArea();
        for (int frame = 0; frame < 6000; ++frame) {
            if (Duv::Area* dialog = scene.GetShownDialogView()) {
                if (!dialog->GetChildren().empty()) Click(dialog->GetChildren().back().Get());
                continue;
            }
            Zov::GameSession::PoliticsAndActions* turn = session.FindPoliticsAndActions();
            Zov::Player* onTurn = session.GetTurnPlayer();
            if (turn && session.GetCurrentState() == turn && onTurn && !onTurn->HasAI() && turn->IsInActions())
                return true;
            for (auto id : {Zov::InGameControlArea::PassPolitics, Zov::InGameControlArea::Continue})
                if (frame % 20 == 19 && controls.IsButtonShown(id)) Click(controls.GetButton(id));
            Frame();
        }
        return false;
    }

    // A press and a release at a point of the component given as parts of its size.
    bool ClickAt(Duv::Component* component, float fx, float fy)
    {
        if (!component || !component->IsVisible()) return false;
        const Duv::Vec2f at = component->LocalToWorld(component->GetWidth() * fx, component->GetHeight() * fy);
        const Vesk::ScreenPixel p = game->GetVirtualScreen()->DesignToDevicePixel(at.x, at.y);
        router.HandleButton(0, true, p.x, p.y);
        Frame();
        s_clock += 60;
        router.HandleButton(0, false, p.x, p.y);
        Frame();
        s_clock += 400;
        return true;
    }
    // Marks the next unmarked military card by a tap on its uncovered left
    // part. A hand card also takes double taps: its tap comes once the
    // double tap's wait has passed.
    void TapAndWait(Duv::Component* card)
    {
        ClickAt(card, 0.12f, 0.5f);
        for (int i = 0; i < 10; ++i) Frame();
    }
    // Marks one more card by its mark button; the first mark is also taken
    // off and set again.
    void MarkADiscard(Zov::GameSession& session, Zov::GameScene& scene, Zov::Player* person)
    {
        Zov::TableModel* table = session.GetTable();
        if (!table) return;
        const std::vector<Zov::CardInstanceRef> cards = table->GetHand(person->GetSeatIndex()).GetMilitaryCards();
        for (const Zov::CardInstanceRef& card : cards) {
            Duv::Area* mark = scene.GetDiscardMark(card.Get());
            if (!mark || scene.IsMarkedForDiscard(card.Get())) continue;
            const int before = scene.GetDiscardMarkCount();
            TapAndWait(mark);
            if (scene.GetDiscardMarkCount() == before) continue;
            if (before == 0) {
                TapAndWait(mark);
                EXPECT_EQ(0, scene.GetDiscardMarkCount());
                TapAndWait(mark);
                EXPECT_EQ(1, scene.GetDiscardMarkCount());
            }
            return;
        }
    }

    Vesk::ResourceManager resources;
    int discards = 0;
};

TEST_F(ShippedNamesTest, TheMenusAndSeededTurnsOnTheTableAskOnlyForShippedNames)
{
    if (!civtest::FileExists(civtest::DataDir() + "/GameScene/undo_slot.png"))
        GTEST_SKIP() << "data not built (targets civ_data)";
    // The profile scene of a first start.
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    auto* profiles = dynamic_cast<Zov::ProfileScene*>(game->FindScene(Zov::kProfileSceneTypeName));
    ASSERT_TRUE(profiles);
    ASSERT_TRUE(Click(profiles->GetNameBox()));
    Type("Ann");
    ASSERT_TRUE(Click(profiles->GetConfirmButton()));
    Frame();
    ASSERT_TRUE(game->GetCurrentProfile());

    // The settings, every tab.
    ASSERT_TRUE(Click(menu->GetButton("settingsButton")));
    auto* settings = dynamic_cast<Zov::SettingsScene*>(game->FindScene(Zov::kSettingsSceneTypeName));
    ASSERT_TRUE(settings);
    using Tab = Zov::SettingsScene::Tab;
    for (Tab tab : {Tab::kTabSounds, Tab::kTabLanguage, Tab::kTabReplay, Tab::kTabGraphics})
        ASSERT_TRUE(Click(settings->GetTab(tab)));
    ASSERT_TRUE(Click(settings->GetOkButton()));
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_FALSE(settings->IsShown());

    // The menu's pages, then the setup of a game against the computer.
    ASSERT_TRUE(Click(menu->GetButton("custom_game")));
    auto* setup = dynamic_cast<Zov::MenuGameSetting*>(game->FindScene(Zov::kMenuGameSettingTypeName));
    ASSERT_TRUE(setup);
    if (setup->GetTrainingNotice()) {
        ASSERT_TRUE(Click(setup->GetTrainingNotice()->GetYesButton()));
    }
    Zov::MenuGameSetting::SetSeedSource([] { return 7u; });
    ASSERT_TRUE(Click(setup->GetStartButton()));
    // The game starts a moment after the press, the button seen pressed first.
    for (int i = 0; i < 10 && !game->GetSession(); ++i) Frame();
    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    ASSERT_TRUE(session);
    auto* scene = dynamic_cast<Zov::GameScene*>(&session->GetPresenter());
    ASSERT_TRUE(scene);

    // Turns on the table: each ended with the end-turn button.
    int turns = 0;
    for (; turns < 6; ++turns) {
        ASSERT_TRUE(PlayUntilThePersonActs(*session, *scene)) << "turn " << turns;
        Zov::InGameControlArea& controls = *scene->GetControlArea();
        for (int i = 0; i < 50 && !controls.IsButtonShown(Zov::InGameControlArea::EndTurn); ++i) Frame();
        ASSERT_TRUE(controls.IsButtonShown(Zov::InGameControlArea::EndTurn));
        Zov::Player* person = session->GetTurnPlayer();
        ASSERT_TRUE(Click(controls.GetButton(Zov::InGameControlArea::EndTurn)));
        for (int i = 0; i < 600 && session->GetTurnPlayer() == person; ++i) {
            // The warnings before the end of a turn are confirmed.
            Zov::ConfirmEndTurnDialog* warning = scene->GetDialogs().GetEndTurnDialog();
            // Military cards above the hand limit are marked, then confirmed.
            if (scene->IsChoosingDiscards() && !controls.IsButtonEnabled(Zov::InGameControlArea::Confirm)) {
                MarkADiscard(*session, *scene, person);
                continue;
            }
            if (scene->IsChoosingDiscards()) {
                // The confirm discards exactly the marked cards, in one event.
                ++discards;
                const size_t marked = size_t(scene->GetDiscardMarkCount());
                const size_t events = session->GetSaver().GetEvents().size();
                Click(controls.GetButton(Zov::InGameControlArea::Confirm));
                const auto& saved = session->GetSaver().GetEvents();
                EXPECT_FALSE(scene->IsChoosingDiscards());
                EXPECT_EQ(0, scene->GetDiscardMarkCount()) << "the marks went with the discard";
                bool discarded = false;
                for (size_t e = events; e < saved.size(); ++e)
                    if (auto* discard = dynamic_cast<Zov::EventDiscardMilitaryCards*>(saved[e].Get()))
                        discarded = discard->militaryPositions.size() == marked;
                EXPECT_TRUE(discarded) << "one discard of the " << marked << " marked cards";
                continue;
            }
            if (warning && warning->GetEndTurnButton() && warning->GetEndTurnButton()->IsVisible())
                Click(warning->GetEndTurnButton());
            else if (Duv::Area* dialog = scene->GetShownDialogView()) {
                if (!dialog->GetChildren().empty()) Click(dialog->GetChildren().back().Get());
            } else if (i % 20 == 19 && controls.IsButtonShown(Zov::InGameControlArea::Confirm)) {
                Click(controls.GetButton(Zov::InGameControlArea::Confirm));
            }
            Frame();
        }
        ASSERT_NE(person, session->GetTurnPlayer()) << "turn " << turns << " ended";
    }
    EXPECT_GT(discards, 0) << "the seeded game reached a discard above the military hand limit";

    const std::vector<std::string> missing = Vesk::MissingNames::Take();
    EXPECT_TRUE(missing.empty()) << missing.size() << " names are not in the shipped data:" << Listed(missing);
}

}  // namespace
