/*
 * Keeps the game's own rules of progress on top of the framework's achievements service. Progress
 * is brought into line with the recorded parameters on loading and after each parameter that is
 * added. A completed achievement is announced and then sets off a recount of the group
 * achievements, which may complete in turn and come back through the same path; flags on the
 * service turn that return into another pass instead of a nested count.
 */
#include "game/achievements/GameAchievements.h"

#include <cstring>
#include <map>
#include <string>

#include "framework/app/game/Game.h"
#include "game/achievements/AchievementPopup.h"

namespace Zov {

namespace {

constexpr int32_t kPopupMs = 5000;
// Passes over the groups in one update at most: each pass can only complete
// group achievements, of which there are a few.
constexpr int kMaxGroupPasses = 8;

const char* const kSingleGameNames[] = {
    "first_warnings",    "geat_game_difference", "feat_total_war",         "feat_game_score",
    "feat_game_difference", "feat_big_culture",  "feat_big_science",       "feat_big_economy",
    "feat_game_wonders", "feat_holywood",        "feat_internet",          "feat_space_flight",
    "feat_fast_food",    "challenges_max_domination", "challenges_max_domination2",
};

// Matches the part anywhere in the text, not just at its start.
bool Contains(const Vesk::String& text, const char* part) { return std::strstr(text.CStr(), part) != nullptr; }

}  // namespace

// --- one achievement ------------------------------------------------------------------------------

bool Achievement::IsSingleGame() const
{
    // The whole "history" category counts, and beyond it the names listed above.
    if (category == "history") return true;
    for (const char* single : kSingleGameNames)
        if (name == single) return true;
    return false;
}

void Achievement::AdvanceOnce(const Vesk::String& parameter)
{
    // The base class records the parameter first; the progress is then derived again from what is
    // recorded.
    Duv::Achievement::AdvanceOnce(parameter);
    NormalizeProgress();
}

void Achievement::NormalizeProgress()
{
    // Where parameters are recorded, their number is the truth. With 3 recorded and a progress of
    // 5, progress becomes 3; a best result of 5 was the same figure and follows to 3, while one of
    // 7 stays.
    const int32_t counted = int32_t(params.size());
    if (counted > 0 && counted != progress) {
        if (bestProgress == progress) bestProgress = counted;
        progress = counted;
    }
    // The best result of a game stays; the next game starts again from 0.
    if (progress > 0 && progress < objectivesCount && IsSingleGame()) progress = 0;
}

void Achievement::LoadDefinitionExtras(const Vesk::Config& definition)
{
    if (definition.Has("set")) m_set = definition.GetString("set", "");
}

// --- the service ----------------------------------------------------------------------------------

Duv::AchievementRef Achievements::CreateAchievement(const Vesk::String& name)
{
    // The casts to Achievement elsewhere rest on this being the type that the service creates.
    return Duv::AchievementRef(new Achievement(this, name));
}

void Achievements::OnLoaded()
{
    // The file may hold the partial progress of a single-game feat, saved
    // before the game's end took it back.
    for (const auto& achievement : m_inOrder) achievement->NormalizeProgress();
    // Merging comes after the progress has been put right and before the groups are counted, since
    // it can add progress to the expansion feats.
    MergeExpansionFeats();
    UpdateGroupAchievements();
}

void Achievements::MergeExpansionFeats()
{
    const char* const pairs[][2] = {{"feat_all_leaders", "feat_all_leaders_exp"},
                                    {"feat_all_wonders", "feat_all_wonders_exp"},
                                    {"feat_all_tactics", "feat_all_tactics_exp"}};
    for (const auto& pair : pairs) {
        Duv::AchievementRef plain = GetAchievement(pair[0]);
        Duv::AchievementRef expansion = GetAchievement(pair[1]);
        // Goes one way: what was reached for the plain feat also counts for the expansion's, never
        // the reverse. A pair with either side undefined is skipped.
        if (plain && expansion) expansion->AddParamsOf(*plain);
    }
}

void Achievements::UpdateGroupAchievements()
{
    // RaiseProgressTo below can complete a group, which comes back here through
    // OnAchievementCompleted. Noting the request and returning keeps the counting from nesting.
    if (m_updatingGroups) {
        m_groupsAgain = true;
        return;
    }
    m_updatingGroups = true;
    int passes = 0;
    do {
        m_groupsAgain = false;
        ++m_groupUpdates;
        std::map<std::string, int32_t> all, base;
        for (const auto& [name, achievement] : m_byName) {
            // The groups themselves are left out of the count, or a completed group would raise
            // another's number.
            if (achievement->invisible || Contains(name, "completion_") || !achievement->IsComplete()) continue;
            const std::string category = achievement->category.CStr();
            ++all[category];
            if (static_cast<Achievement*>(achievement.Get())->GetSet() != "E") ++base[category];
        }
        // With 5 completed in "history", 2 of them from set "E", completion_triplets is raised to
        // 3 and completion_triplets_exp to 5.
        const std::pair<const char*, int32_t> groups[] = {
            {"completion_triplets", base["history"]}, {"completion_triplets_exp", all["history"]},
            {"completion_feats", base["feats"]},      {"completion_feats_exp", all["feats"]},
            {"completion_devotion", all["devotion"]},
        };
        for (const auto& [group, count] : groups)
            if (Duv::AchievementRef achievement = GetAchievement(group)) achievement->RaiseProgressTo(count);
    } while (m_groupsAgain && ++passes < kMaxGroupPasses);
    m_updatingGroups = false;
}

void Achievements::OnAchievementCompleted(Duv::Achievement& achievement)
{
    // An invisible achievement is neither announced nor counted in a group, so no recount is
    // needed.
    if (achievement.invisible) return;
    if (m_announcer)
        m_announcer(achievement);
    else
        ShowAchievementPopup(achievement);
    UpdateGroupAchievements();
}

void Achievements::IncrementByName(const char* name)
{
    Duv::AchievementRef achievement = GetAchievement(name);
    if (achievement && !achievement->IsComplete()) achievement->Increment();
}

void ShowAchievementPopup(Duv::Achievement& achievement)
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return;
    Vesk::RefPtr<AchievementPopup> popup(new AchievementPopup(&achievement));
    game->QueuePopup(popup.Get(), kPopupMs, Vesk::String(), nullptr);
}

}  // namespace Zov
