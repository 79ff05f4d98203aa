// The challenges store over the shipped definitions and the current
// profile's progress files: groups and their unlocking, results recorded
// only when better, the state written whole, the merge of a downloaded copy
// (only shipped challenges taken from it), and the challenge achievements
// (each finish counted once however often they are evaluated).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/app/game/Game.h"
#include "game/app/GameObjectServices.h"
#include "engine/core/FileUtils.h"
#include "game/challenges/ChallengeStart.h"
#include "game/challenges/ChallengesStore.h"
#include "game/session/config/ConfigPlayer.h"
#include "tests/game/app/GameObjectFixture.h"

namespace {

using Vesk::RefPtr;
using Zov::ChallengesStore;

// Stores here share nothing in memory. What one test step hands to the next goes through the
// current profile's progress files and the game's achievements, so the game object and its
// services must be running before a store is made.
class ChallengesStoreTest : public gametest::GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        // A fatal failure inside a called function returns only from that function; the macro
        // makes SetUp return too, so services are not started on a game that failed to start.
        ASSERT_NO_FATAL_FAILURE(StartGameObject());
        game->StartServices();
    }
    // Builds a new store on each call, so a check made on it sees what was written to the profile
    // and not what an earlier store still holds.
    RefPtr<ChallengesStore> Loaded()
    {
        RefPtr<ChallengesStore> store(new ChallengesStore());
        store->LoadDefinitions();
        return store;
    }
    int Progress(const char* name) { return game->GetAchievements()->GetAchievement(name)->GetProgress(); }
};

TEST_F(ChallengesStoreTest, EachSetHasAGroupOfThreeThatOpensInOrder)
{
    RefPtr<ChallengesStore> store = Loaded();
    // Set 0 is the original, 2 the expansion with ids ending in _exp, 3 the mix with ids ending in
    // _mix.
    for (uint8_t set : {uint8_t(0), uint8_t(2), uint8_t(3)}) {
        const auto groups = store->GetGroups(set);
        // The two size checks are fatal because the lines below index groups[0] and its entries 0
        // to 2.
        ASSERT_EQ(1u, groups.size()) << int(set);
        ASSERT_EQ(3u, groups[0].size()) << int(set);
        EXPECT_TRUE(groups[0][0]->unlocked);
        EXPECT_FALSE(groups[0][1]->unlocked);
        EXPECT_FALSE(groups[0][2]->unlocked);
        // Easy, middle and hard.
        EXPECT_LT(groups[0][0]->difficulty, groups[0][1]->difficulty);
        EXPECT_LT(groups[0][1]->difficulty, groups[0][2]->difficulty);
        EXPECT_FALSE(store->FindNextChallenge(groups[0][2]->id, set)) << "the last of its group";
    }
    EXPECT_EQ(Vesk::String("scenarios/images/frontier_1.png"),
              store->FindChallenge("frontier_1_exp", 2)->GetImageName(false))
        << "the picture of the id without its set's suffix";
}

TEST_F(ChallengesStoreTest, ResultsAreRecordedWhenBetterAndUnlockTheNext)
{
    RefPtr<ChallengesStore> store(new ChallengesStore());
    // RecordResult returns the best margin from before the call, -1 for a challenge never
    // finished. That is why a margin of 0 still counts as better the first time.
    EXPECT_EQ(-1, store->RecordResult("classic_1", 0)) << "a tie finishes it";
    const int64_t stamp = Zov::ReadChallengesStateTimestamp(0);
    EXPECT_GT(stamp, 0);
    EXPECT_EQ(0, store->RecordResult("classic_1", 0)) << "not better: nothing written";
    // The same 0 comes back as in the call before, yet this time 7 replaces it. The return value
    // alone does not tell whether a result was taken; it has to be compared with the margin passed
    // in. The next call returns 7 and leaves it, as 3 is lower.
    EXPECT_EQ(0, store->RecordResult("classic_1", 7));
    EXPECT_EQ(7, store->RecordResult("classic_1", 3));

    RefPtr<ChallengesStore> loaded = Loaded();
    EXPECT_EQ(Vesk::String("classic_1"), loaded->GetActiveChallenge(0));
    EXPECT_EQ(7, loaded->FindChallenge("classic_1", 0)->bestResult);
    EXPECT_TRUE(loaded->FindChallenge("classic_2", 0)->unlocked);
    EXPECT_FALSE(loaded->FindChallenge("classic_3", 0)->unlocked);
    // Only the best margin counts: 7, not 0 + 7 + 3. Unfinished challenges add nothing; if their
    // -1 were summed, the untouched set 2 would give -3 and not 0.
    EXPECT_EQ(7, loaded->SumBestResults(0));
    EXPECT_EQ(0, loaded->SumBestResults(2));

    // Starting the next one: the active challenge is saved with the results.
    loaded->SetActiveChallenge(0, "classic_2");
    loaded->SaveState(0);
    EXPECT_EQ(Vesk::String("classic_2"), Loaded()->GetActiveChallenge(0));
    // The state is written whole, so a save made to change the active challenge must carry the
    // earlier results along or they would be lost.
    EXPECT_EQ(7, Loaded()->FindChallenge("classic_1", 0)->bestResult);
}

TEST_F(ChallengesStoreTest, AFirstFinishCountsOnceHoweverOftenTheAchievementsAreEvaluated)
{
    RefPtr<ChallengesStore> store(new ChallengesStore());
    store->RecordResult("classic_1", 12);
    // Each look uses a new store, so the note that a finish was already counted has to outlive the
    // store that made it. Without it the counts below would be 3, and the total 36 instead of 12.
    for (int look = 0; look < 3; ++look) Loaded()->EvaluateAchievements();
    EXPECT_EQ(1, Progress("challenge_white"));
    EXPECT_EQ(1, Progress("challenges_all_green"));
    EXPECT_EQ(1, Progress("challenge_all_types"));
    EXPECT_EQ(12, Progress("challenges_total_domination"));
    EXPECT_EQ(12, game->GetAchievements()->GetAchievement("challenges_max_domination")->GetBestProgress());

    // The game's end reports through the game object's services.
    Zov::GameServices& services = Zov::GetGameServices();
    EXPECT_EQ(-1, services.GetChallengeMargin(2, "frontier_1_exp"));
    services.StoreChallengeMargin(2, "frontier_1_exp", 4);
    // This call carries no margin, only the set and the id, so the margin has to be stored before
    // it.
    services.OnChallengeImproved(2, "frontier_1_exp");
    EXPECT_EQ(4, services.GetChallengeMargin(2, "frontier_1_exp"));
    // The finishes of both sets add up here: classic_1 and then frontier_1_exp.
    EXPECT_EQ(2, Progress("challenge_white"));
    EXPECT_EQ(1, Progress("challenges_all_green")) << "the original set's only";
    auto& objectServices = static_cast<Zov::GameObjectServices&>(services);
    EXPECT_EQ(Vesk::String("frontier_1_exp"), objectServices.GetJustWonChallenge());
}

TEST_F(ChallengesStoreTest, ADownloadedCopyCountsOnlyForShippedChallenges)
{
    RefPtr<ChallengesStore> store(new ChallengesStore());
    store->RecordResult("classic_1", 5);
    store->RecordResult("classic_2", 9);
    // The copy: a better classic_1, an unknown challenge and an active one
    // the program does not ship.
    const std::string copy = Ram("copy/");
    RefPtr<Vesk::Config> tree(new Vesk::ConfigMapping);
    tree->Set("timestamp", new Vesk::ConfigScalar((long long)99));
    tree->Set("activeChallenge", new Vesk::ConfigScalar("../../evil"));
    RefPtr<Vesk::Config> list(new Vesk::ConfigSequence);
    // One entry for each case of the merge: 7 beats the local 5, nowhere is not shipped, and 3
    // loses to the local 9.
    for (const auto& [id, best] : std::vector<std::pair<const char*, int>>{{"classic_1", 7}, {"nowhere", 50}, {"classic_2", 3}}) {
        RefPtr<Vesk::Config> entry(new Vesk::ConfigMapping);
        entry->Set("challengeID", new Vesk::ConfigScalar(id));
        entry->Set("bestResult", new Vesk::ConfigScalar(best));
        list->Append(entry.Get());
    }
    tree->Set("listOfResults", list.Get());
    // The same tree is saved for two sets: set 0, where the profile has its own state to merge
    // with, and set 3, where it has none.
    ASSERT_TRUE(tree->SaveBinary("copy/saves/challenges_state"));
    ASSERT_TRUE(tree->SaveBinary("copy/saves/challenges_mix_state"));

    const Vesk::String profile = game->GetCurrentProfile()->GetDirectory();
    Zov::MergeChallengesStates(profile, "copy/");
    RefPtr<ChallengesStore> merged(new ChallengesStore());
    // No call set the active challenge; classic_2 has it because its result was recorded last.
    EXPECT_EQ(Vesk::String("classic_2"), merged->LoadState(0)) << "the local active challenge stays";
    const auto results = Zov::ReadChallengeResults(Vesk::Config::LoadBinary(Zov::GetChallengesStatePath(0).CStr()).Get());
    EXPECT_EQ(2u, results.size());
    EXPECT_EQ(7, results.at("classic_1"));
    EXPECT_EQ(9, results.at("classic_2"));
    // Only the copy has a mix file: taken without what the program does not ship.
    EXPECT_EQ(Vesk::String(""), merged->LoadState(3));
    // Ids are judged against the set of the file: classic_1 and classic_2 are shipped, but in set
    // 0, so the mix keeps neither. The two results loaded for set 0 just before must not linger in
    // the store either.
    EXPECT_TRUE(merged->GetResults().empty());
    (void)copy;
}

TEST_F(ChallengesStoreTest, AChallengesGameIsItsScenarioWithThePersonAndItsSaveIsFoundInTheProfile)
{
    Zov::SessionConfigRef config = Zov::MakeChallengeConfig("classic_2", 0, Zov::ChallengePerson{"Ann", 1, "", 2}, 5);
    ASSERT_TRUE(config);
    EXPECT_EQ(Vesk::String("classic_2"), config->scenario);
    EXPECT_EQ(Zov::kGameTypeCampaign, config->gameType);
    EXPECT_EQ(0, config->cardSet);
    EXPECT_EQ(5, config->seed) << "the seed given, whatever the scenario holds";
    ASSERT_EQ(3u, config->players.size());
    // Of the three seats exactly one is the person's. The person asks for colour 2, so neither
    // opponent may hold it, whatever the scenario gives them.
    int people = 0;
    for (const auto& seat : config->players) {
        if (seat->isThisPlayer) {
            ++people;
            EXPECT_EQ(Vesk::String("Ann"), seat->name);
            EXPECT_EQ(2, seat->colour);
        } else {
            EXPECT_NE(2, seat->colour) << "the person's colour is left to the person";
            EXPECT_TRUE(seat->name == "Queen Mirel" || seat->name == "Lord Tarrow") << seat->name.CStr();
        }
    }
    EXPECT_EQ(1, people);
    // The id must match a shipped one as a whole; ending in classic_2 is not enough. A refused id
    // gives a null config.
    EXPECT_FALSE(Zov::MakeChallengeConfig("../classic_2", 0, Zov::ChallengePerson{}, 5));
    EXPECT_FALSE(Zov::MakeChallengeConfig("nowhere", 0, Zov::ChallengePerson{}, 5));

    // The profile "Ann" keeps its capital in its folder, and its save is found there.
    EXPECT_FALSE(Zov::HasChallengeSave("classic_2"));
    const Vesk::String path = Zov::GetChallengeSavePath("classic_2");
    EXPECT_NE(nullptr, std::strstr(path.CStr(), "profiles/Ann/")) << path.CStr();
    Vesk::CreateRamDirectories(path.CStr());
    // The folders have to be there before the write. One byte is enough, since the file's presence
    // is what counts and its content is not examined.
    ASSERT_TRUE(Vesk::WriteFileSynced(Vesk::WritablePath(path.CStr()).CStr(), "x", 1));
    EXPECT_TRUE(Zov::HasChallengeSave("classic_2"));
}

}  // namespace
