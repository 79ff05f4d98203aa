// The game object's answers to the layers around it: the rank leaderboard
// (an account's rank score, the end-of-game rank display through the
// table), the music of a situation, the string tables of a language, and the
// open scenes following a change of the UI scale.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/app/app/EngineServices.h"
#include "engine/app/sound/MusicPlayer.h"
#include "engine/net/OnlineAccount.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Label.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/dialogs/Dialog.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/input/ControlArea.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/TableParts.h"
#include "tests/game/app/GameObjectFixture.h"
#include "tests/support/ScoreRecorder.h"

namespace {

using gametest::GameObjectTest;
using civtest::ScoreRecorder;
using civtest::Scores;

// Starts the whole game object and checks how it answers accounts, the table, the settings and a
// change of the UI scale. The shared fixture owns the game and ends it at teardown. Scores go to
// two recorders registered with the social services, so one submission shows as two equal entries;
// music goes to an output that makes no sound and keeps a list of its requests. Tests of the table
// first play until the person has to decide, so that the table's scene is up before it is asked
// anything.
TEST_F(GameObjectTest, TheRankScoreOfAnAccountAndOfTheEndOfAGameGoesToEveryServicesRanking)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    Scores scores;
    ASSERT_TRUE(game->GetSocialServices().Register(std::make_unique<ScoreRecorder>("First", scores)));
    ASSERT_TRUE(game->GetSocialServices().Register(std::make_unique<ScoreRecorder>("Second", scores)));
    const std::string board = game->GetRankLeaderboardName().CStr();

    // An account the game keeps tells of its new rank score; another player's does not.
    Vesk::RefPtr<Vesk::OnlineAccount> own(new Vesk::OnlineAccount);
    // This flag is the only thing set differently on the two accounts: the second leaves it at its
    // default, and its 99 reaches neither recorder.
    own->notifyChanges = true;
    own->SetRankScore(1234);
    EXPECT_EQ((Scores{{board, 1234}, {board, 1234}}), scores);
    scores.clear();
    Vesk::RefPtr<Vesk::OnlineAccount> other(new Vesk::OnlineAccount);
    other->SetRankScore(99);
    EXPECT_TRUE(scores.empty());

    // The rank display of a finished game asks the table's dialogs' host,
    // which hands the total to the game object.
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    ASSERT_TRUE(dynamic_cast<Zov::GameScene*>(game->GetRootScene()));
    Zov::GetDialogHost().SubmitRankScore(220);
    EXPECT_EQ((Scores{{board, 220}, {board, 220}}), scores);
}

// A music output that plays nothing and counts what it was asked.
class CountingOutput : public Vesk::MusicOutput {
public:
    // A start while something already plays is written down like the first one, so a forced
    // restart shows up as a new entry.
    bool Play(const char* fileName, uint32_t repeatCount) override
    {
        played.emplace_back(fileName);
        repeats.push_back(repeatCount);
        playing = true;
        return true;
    }
    bool PlayFromBuffer(void*, uint32_t, uint32_t) override { return true; }
    void Stop() override { playing = false; }
    bool Resume() override { return true; }
    // Gives 1 from Play until Stop and 0 otherwise.
    int32_t GetStatus() override { return playing ? 1 : 0; }
    void SetVolume(int32_t) override {}
    int32_t GetError() override { return 0; }
    void RegisterStop(StopCallback, void*) override {}
    void UnRegisterStop(StopCallback) override {}
    std::vector<std::string> played;
    // One entry for each Play. The music test empties played but not this list, so its final check
    // of the counts also covers what start-up played.
    std::vector<uint32_t> repeats;
    bool playing = false;
};

// The factory in the test below is a lambda without captures, so it reaches the test's output
// through this pointer. It owns nothing: the output lives on that test's stack.
CountingOutput* g_output = nullptr;

TEST_F(GameObjectTest, TheMusicOfASituationStartsOnceUnlessForcedAndTracksWithoutAFileAreSilence)
{
    CountingOutput output;
    g_output = &output;
    Vesk::EngineServiceFactories& factories = Vesk::GetEngineServiceFactories();
    const auto kept = factories.music;
    factories.music = []() -> Vesk::MusicService* { return new Vesk::MusicPlayer(g_output); };
    StartGameObject();
    // The factory is needed only while the game object starts. It is put back before the check for
    // failure, so a failed start does not leave the replacement behind for later tests.
    factories.music = kept;
    ASSERT_FALSE(HasFatalFailure());
    output.played.clear();

    struct Step {
        int track;
        bool force;
        std::vector<std::string> played;  // the files started by this request
        bool playing;
    };
    // The order of the rows matters, since each request meets the track left by the one before.
    // Track 3 starts its file, asked again it starts nothing, and forced it starts anew. Tracks 9
    // and 1 share a file, yet going from 9 to 1 starts it again: the track number decides, not the
    // file. Track 0 stops what 10 started, and 11 leaves the silence.
    const Step steps[] = {
        {3, false, {"Music/ZOV - Age I.mp3"}, true},
        {3, false, {}, true},
        {3, true, {"Music/ZOV - Age I.mp3"}, true},
        {9, false, {"Music/ZOV Main Menu.mp3"}, true},
        {1, false, {"Music/ZOV Main Menu.mp3"}, true},
        {10, false, {"Music/ZOV - Age IV.mp3"}, true},
        {0, false, {}, false},
        {11, false, {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.track);
        // With the list emptied for each step, a row without names means that the request started
        // nothing. The playing flag carries over, which is why the unforced repeat still expects
        // true.
        output.played.clear();
        game->PlayMusic(step.track, step.force);
        EXPECT_EQ(step.played, output.played);
        EXPECT_EQ(step.playing, output.playing);
        // The number is kept for silent tracks too: after 0 and 11 those are the current ones.
        EXPECT_EQ(step.track, game->GetCurrentMusicTrack());
    }
    // A situation's music plays until the next one starts.
    EXPECT_EQ(std::vector<uint32_t>(output.repeats.size(), 0u), output.repeats);
    // The game has to end while the output still exists, because its music player was given a
    // pointer to it. The fixture's teardown then finds no game and does nothing more for it.
    EndGame();
    g_output = nullptr;
}

TEST_F(GameObjectTest, TablesAreKeptOnlyForTheLanguageInUseAndKeysFallBackToThemselves)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    const Vesk::String language = game->GetLanguage();
    // Holding this reference keeps the first table alive, so a newly read one cannot land at the
    // same address and the pointer comparisons below stay meaningful.
    Vesk::RefPtr<Duv::StringManager> common = game->GetCommonStrings();
    ASSERT_TRUE(common);
    game->ChangeLanguage(language);
    EXPECT_EQ(common.Get(), game->GetCommonStrings().Get()) << "the language in use keeps its tables";
    game->ChangeLanguage("DE");
    EXPECT_NE(common.Get(), game->GetCommonStrings().Get()) << "another language reads them again";
    EXPECT_EQ(common->GetString("yes"), game->LocalizeKey("yes"));
    // A text that differs from its key shows that an entry was found; a key without one comes back
    // unchanged.
    EXPECT_NE(Vesk::String("yes"), game->LocalizeKey("yes"));
    EXPECT_EQ(Vesk::String("no_such_key_anywhere"), game->LocalizeKey("no_such_key_anywhere"));
    EXPECT_FALSE(game->GetStringTable("unknownTable")) << "a name without files makes no table";
    EXPECT_EQ(common->GetLanguage(), language) << "a holder keeps its old table";
}

// The settings' language switch widens the tooltip box for Chinese and
// narrows it back, its height kept.
TEST_F(GameObjectTest, TheLanguageSwitchSizesTheTooltipBoxForTheLanguage)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    // The third draw of the pre-loading scene starts the services and the menu, and the fourth
    // frame has the menu as root scene.
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_STREQ(Zov::kMenuSceneTypeName, game->GetRootScene()->GetTypeName());
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    ASSERT_TRUE(hotkeys && hotkeys->GetTooltipLabel());
    Duv::BMLabel& box = *hotkeys->GetTooltipLabel();
    ASSERT_FLOAT_EQ(400, box.GetWidth());
    const float height = box.GetHeight();
    Zov::ScreenHost* host = Zov::ScreenHost::Get();
    ASSERT_TRUE(host);
    // Starting from 400, the width must go 500, 400, 500, 400. The second widening would expose a
    // change that adds up instead of being set.
    const struct {
        const char* language;
        float width;
    } cases[] = {{"ZH", 500}, {"DE", 400}, {"ZH", 500}, {"EN", 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        host->SetLanguage(c.language);
        EXPECT_EQ(Vesk::String(c.language), game->GetLanguage());
        EXPECT_FLOAT_EQ(c.width, box.GetWidth());
        EXPECT_FLOAT_EQ(height, box.GetHeight());
    }
}

TEST_F(GameObjectTest, TheTableAndItsPauseMenuFollowAChangeOfTheUiScale)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    Vesk::RefPtr<Zov::GameSession> session = game->StartGame(gametest::OnePersonAgainstComputers(5));
    ASSERT_TRUE(PlayUntilThePersonDecides(*session));
    auto* table = dynamic_cast<Zov::GameScene*>(game->GetRootScene());
    ASSERT_TRUE(table && table->GetControlArea() && table->GetPauseScene());
    Duv::Area* menuButton = table->GetPauseScene()->GetMenuButton();
    ASSERT_TRUE(menuButton);
    // One step up and one down. The expected values are worked out from the scale read back
    // afterwards, so they do not depend on how much of the step is applied.
    for (const float delta : {0.6f, -0.8f}) {
        SCOPED_TRACE(delta);
        game->ChangeDisplayScale(delta);
        const float s = game->GetUIScale();
        EXPECT_FLOAT_EQ(Zov::GetDampedUiScale(s), table->GetControlArea()->GetScaleX());
        // The button takes half of the scale's distance from 1: a UI scale of 1.2 gives 1.1, and
        // 0.8 gives 0.9.
        EXPECT_FLOAT_EQ(1 - (1 - s) * 0.5f, menuButton->GetScaleX());
        Duv::Area* root = table->GetRoot();
        // The width is the unscaled one, so it is multiplied here: a button 100 wide at scale 1.1
        // must start 110 left of the root's right edge.
        EXPECT_NEAR(root->GetWidth(), menuButton->GetX() + menuButton->GetWidth() * menuButton->GetScaleX(), 0.01)
            << "the pause button keeps to the right edge";
    }
}

}  // namespace
