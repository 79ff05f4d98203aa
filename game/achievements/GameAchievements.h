#pragma once
// The game's achievements: each may belong to a card set ("E" the
// expansion), achievements that must be reached within one game lose partial
// progress between games, group achievements count the completed ones of a
// category, a completed achievement is announced by the pop-up, and progress
// is never recorded as session events.
#include <functional>

#include "framework/services/achievements/Achievements.h"

namespace Zov {

class Achievement : public Duv::Achievement {
public:
    Achievement(Duv::Achievements* owner, const Vesk::String& name) : Duv::Achievement(owner, name) {}
    void AdvanceOnce(const Vesk::String& parameter) override;
    void NormalizeProgress() override;
    void LoadDefinitionExtras(const Vesk::Config& definition) override;
    const Vesk::String& GetSet() const { return m_set; }
    // Reached within one game or not at all.
    bool IsSingleGame() const;

private:
    Vesk::String m_set;
};

class Achievements : public Duv::Achievements {
public:
    explicit Achievements(Duv::AchievementsHost* host) : Duv::Achievements(host) {}
    bool RecordsProgressAsEvents() const override { return false; }
    Duv::AchievementRef CreateAchievement(const Vesk::String& name) override;
    void OnLoaded() override;
    void OnAchievementCompleted(Duv::Achievement& achievement) override;

    void UpdateGroupAchievements();
    void MergeExpansionFeats();
    // Increments the named achievement when it exists and is not complete.
    void IncrementByName(const char* name);

    // How a completed achievement is announced (by default the pop-up on the
    // game object's pop-up queue for 5000 ms).
    using Announcer = std::function<void(Duv::Achievement&)>;
    void SetAnnouncer(Announcer announcer) { m_announcer = std::move(announcer); }
    int GetGroupUpdateCount() const { return m_groupUpdates; }

private:
    Announcer m_announcer;
    // A group achievement completed while the groups are counted asks for
    // one more pass instead of counting again inside the first.
    bool m_updatingGroups = false;
    bool m_groupsAgain = false;
    int m_groupUpdates = 0;
};

// Queues the pop-up of the achievement on the framework game's pop-up queue.
void ShowAchievementPopup(Duv::Achievement& achievement);

}  // namespace Zov
