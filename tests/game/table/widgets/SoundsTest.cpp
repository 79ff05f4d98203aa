// The game's named sounds: which name each game moment plays, at which
// volume and delay, the option and replay guards, and the loud turn
// notification.
#include "engine/app/options/Options.h"
#include "framework/session/EventSession.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "tests/game/YamlCards.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using widgettest::RecordingSounds;
using Zov::CardDefinition;


// Calls the sound player's game-moment methods and compares what comes out at the far end, the
// hand-over to the sound manager, with the expected paths, volumes and delays. The recorder
// overrides that last step, so the guards on volume and replay run before anything is logged, and
// an empty log means the call was stopped or had nothing to play. The log grows through a test, so
// a test that checks in stages clears it or counts on the earlier entries. The last test uses no
// fixture and checks the shipped sound table against the files on disk.
class SoundsTest : public widgettest::WidgetsTest {
protected:
    // Loads the options just when the game has none, so a second call in one test changes the
    // value in the same options. The load has to come first because the next line dereferences
    // them.
    void SetVolume(float volume)
    {
        if (!game->GetOptions()) game->LoadOptions("options");
        game->GetOptions()->SetFloat("sounds", volume);
    }
    // Built with the fixture, before any test body, which makes it the instance that
    // Zov::Sounds::Get() returns.
    RecordingSounds sounds;
    gametest::YamlCards cards;
};

TEST_F(SoundsTest, TheSoundsOfCardMoves)
{
    // Half volume, so that a sound played at full volume by mistake would show.
    SetVolume(0.5f);
    const CardDefinition& farm = *cards.Civil("{id: FARM_I, age: 1, type: farm}");
    const CardDefinition& unit = *cards.Civil("{id: KNIGHTS, age: 1, type: cav}");
    const CardDefinition& government = *cards.Civil("{id: MONARCHY, age: 1, type: G}");
    const CardDefinition& wonder = *cards.Civil("{id: GREAT_WALL, age: 2, type: W}");

    // Each row is one call and the complete list of sounds it may cause, in order; an empty list
    // means silence. A farm of age 1 gives BUILD_1 at once and its own sound 1250 ms later, while
    // a unit gives just its own. The revolution flag matters for a government and changes nothing
    // for the farm.
    struct Case {
        std::function<void()> play;
        std::vector<std::pair<std::string, float>> expected;  // path, delay
    } cases[] = {
        {[&] { sounds.PlayBuildSound(&farm); }, {{"sounds/BUILD_1", 0}, {"sounds/FARM_I", 1250}}},
        {[&] { sounds.PlayBuildSound(&unit); }, {{"sounds/KNIGHTS", 0}}},
        {[&] { sounds.PlayDevelopSound(&government, true); }, {{"sounds/GOVERNMENT_REVOLUTION", 0}}},
        {[&] { sounds.PlayDevelopSound(&government, false); }, {{"sounds/GOVERNMENT_DEVELOP", 0}}},
        {[&] { sounds.PlayDevelopSound(&farm, true); }, {{"sounds/FARM_I", 0}}},
        {[&] { sounds.PlayDestroySound(&unit); }, {{"sounds/DISBAND_UNIT", 0}}},
        {[&] { sounds.PlayDestroySound(&farm); }, {{"sounds/DESTROY_BUILDING", 0}}},
        {[&] { sounds.PlayBuildAgeSound(&wonder); }, {{"sounds/BUILD_2", 0}}},
        {[&] { sounds.PlayCardSoundDelayed(&wonder); }, {{"sounds/GREAT_WALL", 800}}},
        {[&] {
             // The argument is in seconds and the recorded delay in milliseconds: 0.25 * 3 = 0.75
             // comes out as 750. Quarters are exact in a float, which the plain comparison of the
             // pairs below relies on.
             for (int i = 0; i < 4; ++i) sounds.PlayDealCardSound(0.25f * float(i));
         },
         {{"sounds/DEAL_CARD", 0}, {"sounds/DEAL_CARD", 250}, {"sounds/DEAL_CARD", 500}, {"sounds/DEAL_CARD", 750}}},
        {[&] { sounds.PlayDevelopSound(nullptr, false); }, {}},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the rows, so the sounds of the row before must go first.
        sounds.played.clear();
        c.play();
        std::vector<std::pair<std::string, float>> got;
        for (const auto& p : sounds.played) got.push_back({p.path, p.delayMs});
        EXPECT_EQ(c.expected, got);
        for (const auto& p : sounds.played) EXPECT_FLOAT_EQ(0.5f, p.volume);
    }
}

// Five calls give two sounds. The technology plays on a board but not with a place of 0, the
// leader stays silent even on a board, and the wonder plays until a player in the list has it as
// his unfinished one.
TEST_F(SoundsTest, TheCardDetailPlaysTechnologiesAndFinishedWondersOnBoards)
{
    const CardDefinition& wonder = *cards.Civil("{id: GREAT_WALL, age: 2, type: W}");
    const CardDefinition& tech = *cards.Civil("{id: FARM_I, age: 1, type: farm}");
    const CardDefinition& leader = *cards.Civil("{id: SULKIRO, age: 1, type: P}");
    Vesk::RefPtr<Zov::PlayerImage> image(new Zov::PlayerImage);
    Vesk::RefPtr<Zov::Player> builder(new Zov::Player(nullptr));
    builder->SetImage(image);
    std::vector<Zov::Player*> players{builder.Get()};

    sounds.PlayBoardCardSound(&tech, Zov::kCardOnBoard, players);
    sounds.PlayBoardCardSound(&tech, 0, players);
    sounds.PlayBoardCardSound(&leader, Zov::kCardOnBoard, players);
    sounds.PlayBoardCardSound(&wonder, Zov::kCardOnBoard, players);
    // The one change between two identical calls, so the missing third path can come from nothing
    // else.
    image->unfinishedWonder = &wonder;
    sounds.PlayBoardCardSound(&wonder, Zov::kCardOnBoard, players);
    EXPECT_EQ((std::vector<std::string>{"sounds/FARM_I", "sounds/GREAT_WALL"}), sounds.Paths());
}

// The three settings are tried in turn at volume 0 and the log is counted once at the end: one
// entry, at volume 1.0 whatever the option says. Setting 1 then follows the option, giving 0.5 at
// 0.5.
TEST_F(SoundsTest, NothingPlaysAtVolumeZeroButTheLoudTurnNotification)
{
    SetVolume(0);
    sounds.PlayButtonSound();
    sounds.PlayDealCardSound(0);
    EXPECT_TRUE(sounds.played.empty());

    for (int setting : {0, 1, 2}) {
        // The setting is captured by value because the source is stored and must not refer to the
        // loop's variable.
        sounds.SetTurnNotificationSource([setting] { return setting; });
        sounds.PlayNewTurnSound();
    }
    ASSERT_EQ(1u, sounds.played.size()) << "only the loud setting plays at volume 0";
    EXPECT_EQ("sounds/NEW_TURN", sounds.played[0].path);
    EXPECT_FLOAT_EQ(1.0f, sounds.played[0].volume);

    SetVolume(0.5f);
    sounds.played.clear();
    sounds.SetTurnNotificationSource([] { return 1; });
    sounds.PlayNewTurnSound();
    ASSERT_EQ(1u, sounds.played.size());
    EXPECT_FLOAT_EQ(0.5f, sounds.played[0].volume) << "with the other sounds";
}

TEST_F(SoundsTest, NothingPlaysWhileASavedGameReplaysNotEvenTheTurnNotification)
{
    // Above zero, or the silence below could come from the volume instead of the replay.
    SetVolume(0.5f);
    auto session = StartSession(7);
    session->SetReplayMode(Duv::EventSession::kFastReplay);
    sounds.SetTurnNotificationSource([] { return 0; });
    sounds.PlayNewTurnSound();
    sounds.PlayButtonSound();
    EXPECT_TRUE(sounds.played.empty());
    // The same call with the same source now plays, which shows that the replay mode alone had
    // held it back.
    session->SetReplayMode(0);
    sounds.PlayNewTurnSound();
    EXPECT_EQ(1u, sounds.played.size());
}

// The slot with the higher age wins as soon as it has a worker, not the one with more workers:
// bronze has 2 and iron 0, so BRONZE plays; with iron at 1 it is IRON. A null player plays
// nothing. The volume is half the option, 0.8 * 0.5 = 0.4.
TEST_F(SoundsTest, ResourcesSoundOfTheHighestMineWithWorkersAtHalfVolume)
{
    SetVolume(0.8f);
    const CardDefinition& bronze = *cards.Civil("{id: BRONZE, age: 0, type: mine}");
    const CardDefinition& iron = *cards.Civil("{id: IRON, age: 1, type: mine}");
    Vesk::RefPtr<Zov::PlayerImage> image(new Zov::PlayerImage);
    Vesk::RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    player->SetImage(image);
    // References into the player's image, so the later change of one.count is seen by the next
    // call without setting the image again.
    auto& a = image->techSlots[Zov::SlotIndex(Zov::Area::Mine, 0)];
    auto& one = image->techSlots[Zov::SlotIndex(Zov::Area::Mine, 1)];
    a = {true, false, &bronze, 2};
    one = {true, false, &iron, 0};
    sounds.PlayProduceResourcesSound(player);
    one.count = 1;
    sounds.PlayProduceResourcesSound(player);
    sounds.PlayProduceResourcesSound(nullptr);
    EXPECT_EQ((std::vector<std::string>{"sounds/BRONZE", "sounds/IRON"}), sounds.Paths());
    EXPECT_FLOAT_EQ(0.4f, sounds.played[0].volume);
}

TEST_F(SoundsTest, TheTableNamesAndTheInstance)
{
    EXPECT_EQ(&sounds, Zov::Sounds::Get());
    EXPECT_EQ(Vesk::String("sounds/config.yaml"), sounds.GetConfigPath());
    {
        RecordingSounds second;
        EXPECT_EQ(&sounds, Zov::Sounds::Get()) << "the first stays the instance";
    }
    // The second object is destroyed by now; its destructor must leave the instance alone when it
    // is not the instance itself.
    EXPECT_EQ(&sounds, Zov::Sounds::Get());
}

}  // namespace

namespace {

TEST(ShippedSoundsTest, EveryFixedNameHasAClipThatTheBuildMade)
{
    const std::string text = civtest::ReadFile(civtest::DataDir() + "/sounds/config.yaml");
    Vesk::RefPtr<Vesk::Config> table = Vesk::ParseYaml(Vesk::String(text.c_str()));
    ASSERT_TRUE(table && table->IsMapping());
    // Kept by hand: a new fixed name is checked just when it is added here. BUILD_0 to BUILD_3 are
    // one build sound for each age, as a wonder of age 2 plays BUILD_2.
    const char* names[] = {"BUTTON_GENERIC", "BUTTON_DISABLED", "COLONIZATION",   "DEAL_CARD",
                           "DISBAND_UNIT",   "DESTROY_BUILDING", "GOVERNMENT_DEVELOP", "GOVERNMENT_REVOLUTION",
                           "DISCARD",        "DRAW_CARD",       "HIDE_CARD_DETAIL", "SHOW_CARD_DETAIL",
                           "NEW_TURN",       "PLAY_EVENT",      "PLAY_LEADER",      "PLAY_TACTIC",
                           "PRODUCE_FOOD",   "REVEAL_EVENT",    "ROLL_IN",          "ROLL_OUT",
                           "SAMPLE_SOUND",   "SCENARIO_COMPLETE", "SCENARIO_UNLOCK", "BUILD_0",
                           "BUILD_1",        "BUILD_2",         "BUILD_3"};
    for (const char* name : names) {
        const Vesk::Config* entry = table->Has(name) ? table->Get(name) : nullptr;
        // A malformed entry ends the test because the next line reads its first item, the clip's
        // file name. A missing file is only an EXPECT, so one run lists every missing clip up to
        // there.
        ASSERT_TRUE(entry && entry->IsSequence() && entry->GetSize() == 2) << name;
        const std::string file = civtest::DataDir() + "/sounds/" + entry->ItemAt(0)->AsString().CStr();
        EXPECT_TRUE(civtest::FileExists(file)) << file;
    }
}

}  // namespace
