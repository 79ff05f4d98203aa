#pragma once
// What a running game reaches of the game object through Zov::GameServices:
// for now the achievements service of the active profile (progress reported
// by the rules, and the progress collected during a game kept or dropped).
// The game object installs one while it lives.
#include "game/session/session/GameServices.h"

namespace Duv {
class Achievements;
}

namespace Zov {

class GameObjectServices : public GameServices {
public:
    GameObjectServices();
    ~GameObjectServices() override;

    void IncrementAchievement(const char* name) override;
    void AdvanceAchievementOnce(const char* name, const Vesk::String& parameter) override;
    void ReportAchievementValue(const char* name, int value) override;
    void ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount) override;
    void CommitAchievementProgress(bool discard) override;

private:
    static Duv::Achievements* Service();
    GameServices* m_previous = nullptr;
};

}  // namespace Zov
