// The game's achievements: the shipped definitions hold every achievement
// the game reports and every text they name; single-game feats, expansion
// sets, group achievements (counted again, never twice, and bounded when a
// group completes while the groups are counted), and the announcement of
// what completes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "game/achievements/GameAchievements.h"
#include "tests/support/AchievementDefinitions.h"
#include "tests/support/FileDrives.h"

namespace {

using Vesk::RefPtr;

// Reads the bytes unchanged. A file that cannot be opened gives an empty text and no error, so it
// is up to the assertions of the callers to notice it.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects the top-level keys only. A table that does not parse, or is no mapping, gives an empty
// set, and then each text looked up in it is reported missing.
std::set<std::string> KeysOf(const std::filesystem::path& table)
{
    const std::string text = ReadText(table);
    RefPtr<Vesk::Config> tree = Vesk::ParseYaml(text.c_str(), int(text.size()));
    std::set<std::string> keys;
    if (tree && tree->IsMapping())
        for (const auto& [key, value] : tree->GetMap()) keys.insert(key.CStr());
    return keys;
}

// The names the game's sources report progress to, by the literal they pass
// to an achievement operation; the triplets by their themes.
std::set<std::string> ReportedNames()
{
    // Group 1 is the operation and group 2 the literal. One argument without quotes or parentheses
    // may precede the literal, and it may be wrapped in a Vesk::String: GetAchievement("n_wars")
    // yields n_wars. A name put together at run time is not found, which is why triplets have
    // their own pattern.
    const std::regex call(R"re((\w*Achievement\w*|Advance|Record)\((?:[^"()]*,\s*)?(?:Vesk::String\()?"([a-z0-9_]+)")re");
    const std::regex triplet(R"re(ReportTriplet\("([a-z0-9_]+)")re");
    std::set<std::string> names;
    const std::filesystem::path root = std::filesystem::path(civtest::SourceDir()) / "game";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Only sources are read; a name reported from a header would go unnoticed here.
        if (entry.path().extension() != ".cpp") continue;
        const std::string text = ReadText(entry.path());
        // The matches point into the text, so it has to outlive the iterators; the set keeps
        // copies.
        for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) names.insert((*m)[2]);
        for (std::sregex_iterator m(text.begin(), text.end(), triplet), end; m != end; ++m)
            names.insert("triplet_" + (*m)[1].str());
    }
    return names;
}

TEST(ShippedAchievementsTest, EveryReportedAchievementAndEveryTextItNamesExists)
{
    civtest::TempDir ram;
    civtest::QuietFileDrives drives;
    civtest::TempDir unused;
    ASSERT_NO_FATAL_FAILURE(drives.Start(unused, ram));
    ASSERT_EQ(0, s3eFileSetDrivePath("rom://", civtest::DataDir().c_str()));
    // No host is given: only definitions are loaded here, never progress.
    RefPtr<Zov::Achievements> service(new Zov::Achievements(nullptr));
    service->LoadDefinitions();
    drives.Stop();
    // Without this floor an empty load would let the loop over the definitions pass with nothing
    // checked.
    ASSERT_GT(service->GetInOrder().size(), 90u) << "the converted definitions are shipped";

    std::set<std::string> reported = ReportedNames();
    // Known names guard the scan itself: a wrong source directory or a pattern that no longer
    // matches would leave little to compare, and the next loop would pass.
    ASSERT_TRUE(reported.count("finish_game") && reported.count("triplet_russian") && reported.count("n_wars"))
        << "the sources were read";
    // The check runs one way: a defined achievement that nothing reports is not an error.
    for (const std::string& name : reported)
        EXPECT_TRUE(service->GetAchievement(name.c_str())) << name << " is reported but not defined";
    // The screen's own achievement and the group achievements.
    for (const char* name : {"first_achievements", "completion_triplets", "completion_triplets_exp",
                             "completion_feats", "completion_feats_exp", "completion_devotion"})
        EXPECT_TRUE(service->GetAchievement(name)) << name;

    const std::filesystem::path strings = std::filesystem::path(civtest::DataDir()) / "Localization_strings";
    const std::set<std::string> texts = KeysOf(strings / "achievements_strings_EN.yaml");
    for (const auto& achievement : service->GetInOrder()) {
        const std::string name = achievement->name.CStr();
        // The name serves as a text key too, so each achievement needs an entry for its own name
        // besides its descriptions and category.
        for (const Vesk::String& key : {achievement->name, achievement->preDesc, achievement->postDesc,
                                        achievement->category})
            EXPECT_TRUE(texts.count(key.CStr())) << name << " names the missing text " << key.CStr();
        EXPECT_GT(achievement->objectivesCount, 0) << name;
        EXPECT_GT(achievement->points, 0) << name;
    }
    const std::set<std::string> common = KeysOf(strings / "common_strings_EN.yaml");
    for (const char* key : {"ach_achievements", "achievements_progress", "best_result", "new"})
        EXPECT_TRUE(common.count(key)) << key;
}

// Runs the service on a small table of definitions in temporary directories, so each test knows
// the exact counts and can load again from what was saved.
class GameAchievementsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
        // The group sizes matter: a feats or triplets group needs two members, so one completed
        // member leaves it open, while completion_devotion needs one and completes with n_wars.
        Define({
            "{name: feat_game_score, category: feats, objectivesCount: 100}",
            "{name: triplet_russian, category: history, objectivesCount: 3}",
            "{name: triplet_spain, category: history, objectivesCount: 3, set: E}",
            "{name: feat_red_cross, category: feats, objectivesCount: 3, set: E}",
            "{name: feat_double_gov, category: feats, objectivesCount: 1}",
            "{name: n_wars, category: devotion, objectivesCount: 2}",
            "{name: secret, category: feats, objectivesCount: 1, invisible: true}",
            "{name: feat_all_leaders, category: feats, objectivesCount: 3}",
            "{name: feat_all_leaders_exp, category: feats, objectivesCount: 5, set: E}",
            "{name: completion_triplets, category: completion, objectivesCount: 2}",
            "{name: completion_triplets_exp, category: completion, objectivesCount: 2}",
            "{name: completion_feats, category: completion, objectivesCount: 2}",
            "{name: completion_feats_exp, category: completion, objectivesCount: 2}",
            "{name: completion_devotion, category: completion, objectivesCount: 1}",
        });
        // The definitions must be written before this, since making the service loads them.
        service = Make();
    }
    void TearDown() override
    {
        // The service goes before the drives it works on, and before the list its announcer writes
        // to is destroyed.
        service = nullptr;
        drives.Stop();
    }
    void Define(const std::vector<std::string>& items) { civtest::WriteAchievementDefinitions(rom, items); }
    // A second call acts as a restart of the game: a new service reads the progress left on the
    // same drives. The announcer is set before loading, so anything announced by a load is
    // recorded too, and the list is never cleared between services.
    RefPtr<Zov::Achievements> Make()
    {
        RefPtr<Zov::Achievements> made(new Zov::Achievements(&host));
        made->SetAnnouncer([this](Duv::Achievement& a) { announced.push_back(a.name.CStr()); });
        made->LoadDefinitions();
        made->LoadProgress("");
        return made;
    }
    // Looks the achievement up in the current service each time, so no test holds on to one from
    // before a reload.
    Duv::AchievementRef Get(const char* name) { return service->GetAchievement(name); }
    int Progress(const char* name) { return Get(name)->GetProgress(); }

    struct Host : Duv::AchievementsHost {
        Vesk::String GetActiveProfileDirectory() override { return "profiles/ann/"; }
        bool IsActiveProfileLinked() override { return false; }
        bool SendNetMessage(Vesk::NetMessageObject&, int32_t*) override { return false; }
    } host;
    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    RefPtr<Zov::Achievements> service;
    std::vector<std::string> announced;
};

TEST_F(GameAchievementsTest, SingleGameFeatsKeepOnlyTheBestOfAGameUnlessReachedWhole)
{
    // Two of three is short of the whole: the progress stays 0 and only the best result keeps the
    // 2.
    Get("triplet_russian")->ReportValue(2);
    EXPECT_EQ(0, Progress("triplet_russian"));
    EXPECT_EQ(2, Get("triplet_russian")->GetBestProgress());
    // Counted parameters of a single-game achievement start again at the next game.
    Get("triplet_russian")->AdvanceOnce("a");
    EXPECT_EQ(0, Progress("triplet_russian"));
    // The right side runs first, so the new service loads while the old one still exists, and sees
    // only what was already saved.
    service = Make();
    EXPECT_EQ(0, Progress("triplet_russian")) << "partial progress does not survive a load either";
    EXPECT_EQ(2, Get("triplet_russian")->GetBestProgress());
    Get("triplet_russian")->ReportValue(3);
    EXPECT_TRUE(Get("triplet_russian")->IsComplete());
    // One announcement over both services: neither the partial report nor the reload added one.
    EXPECT_EQ(std::vector<std::string>{"triplet_russian"}, announced);
}

TEST_F(GameAchievementsTest, GroupsCountTheirCategoryAndTheExpansionOnlyInItsOwn)
{
    // Three of three completes a feat of set E, which counts in the expansion's group alone.
    Get("feat_red_cross")->ReportValue(3);
    EXPECT_EQ(1, Progress("completion_feats_exp"));
    EXPECT_EQ(0, Progress("completion_feats")) << "an expansion feat";
    // A feat without a set counts in both groups, so the expansion's goes from 1 to 2 and the base
    // game's from 0 to 1.
    Get("feat_double_gov")->Increment();
    EXPECT_EQ(2, Progress("completion_feats_exp"));
    EXPECT_EQ(1, Progress("completion_feats"));
    Get("triplet_spain")->ReportValue(3);
    EXPECT_EQ(1, Progress("completion_triplets_exp"));
    EXPECT_EQ(0, Progress("completion_triplets"));

    // Loading again counts afresh and raises nothing twice.
    service = Make();
    // Adding to the saved counts instead of counting afresh would give 4 here and 2 below.
    EXPECT_EQ(2, Progress("completion_feats_exp"));
    EXPECT_EQ(1, Progress("completion_feats"));
    EXPECT_EQ(1, Progress("completion_triplets_exp"));
}

TEST_F(GameAchievementsTest, AGroupCompletedWhileGroupsAreCountedIsCountedOnceMore)
{
    // Completing a devotion achievement completes its group, whose own
    // completion asks the groups to be counted again: one more pass, not a
    // nested count.
    Get("n_wars")->AdvanceTimes(2);
    EXPECT_TRUE(Get("completion_devotion")->IsComplete());
    // The order matters: the achievement is announced before the group it completes.
    EXPECT_EQ((std::vector<std::string>{"n_wars", "completion_devotion"}), announced);
    EXPECT_LE(service->GetGroupUpdateCount(), 3);
}

TEST_F(GameAchievementsTest, InvisibleAchievementsAreNeitherAnnouncedNorCounted)
{
    // The feat completes like others, yet its category's group stays at 0.
    Get("secret")->Increment();
    EXPECT_TRUE(Get("secret")->IsComplete());
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(0, Progress("completion_feats"));
}

TEST_F(GameAchievementsTest, TheExpansionCollectionsTakeOverTheBaseGameParameters)
{
    // Two of the three base game parameters are recorded; the expansion's own collection, of five,
    // is not touched directly.
    Get("feat_all_leaders")->AdvanceOnce("A");
    Get("feat_all_leaders")->AdvanceOnce("B");
    service = Make();
    EXPECT_EQ(2, Progress("feat_all_leaders_exp"));
    // The second load meets parameters already taken over; taking them again would give 4.
    service = Make();
    EXPECT_EQ(2, Progress("feat_all_leaders_exp")) << "each parameter once";
}

}  // namespace
