#pragma once
// The announcement of a completed achievement near the top of the screen:
// its picture in a frame, its name, its description and its points. Built
// whole in the constructor; the pop-up queue shows it for 5000 ms.
#include "framework/services/achievements/Achievements.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"

namespace Zov {

inline constexpr char kAchievementPopupTypeName[] = "AchievementPopup";

// Picture size: 200 design units, or 0.4 inch when that is more.
float AchievementPictureSize();
// A picture area of the achievements' look at (x, y) with the size (w, h);
// three-slice pictures split at 0.4 and 0.42.
Vesk::RefPtr<Duv::Area> AchievementPicture(const Vesk::String& path, int32_t kind, float x, float y, float w, float h);
// A white text centred both ways, shrunk to fit.
Vesk::RefPtr<Duv::BMLabel> AchievementText(const Vesk::String& text, float x, float y, float w, float h, int32_t size,
                                           const char* font = "#merri");
// The texts of the achievement from "achievementsStrings" ([n]: its objectives count).
Vesk::String AchievementTitle(const Duv::Achievement& achievement);
Vesk::String AchievementDescription(const Duv::Achievement& achievement);

class AchievementPopup : public Duv::Area {
public:
    explicit AchievementPopup(Duv::Achievement* achievement);
    ~AchievementPopup() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kAchievementPopupTypeName || Duv::Area::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kAchievementPopupTypeName; }
    Duv::Achievement* GetAchievement() const { return m_achievement.Get(); }
    Duv::BMLabel* GetNameLabel() const { return m_name.Get(); }
    Duv::BMLabel* GetDescriptionLabel() const { return m_description.Get(); }

private:
    Duv::AchievementRef m_achievement;
    Vesk::RefPtr<Duv::BMLabel> m_name;
    Vesk::RefPtr<Duv::BMLabel> m_description;
};

}  // namespace Zov
