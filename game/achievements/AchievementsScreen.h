#pragma once
// The game's achievements screen: the framework's achievements scene with
// the game's look (framed title, overall progress bar, parchment background,
// the settings' tabs, close button) and a cell per achievement with its
// picture, frame, name, points, description, progress bar and badges.
// Opening it completes "first_achievements".
#include "framework/services/achievements/AchievementsScene.h"

namespace Zov {

inline constexpr char kGameAchievementsSceneTypeName[] = "ZovAchievementsScene";

class AchievAdapter : public Duv::AchievementsAdapter {
public:
    AchievAdapter();
    Vesk::RefPtr<Duv::Component> CreateItemView(float columnWidth, Duv::Achievement* achievement) override;
};

class AchievementsScene : public Duv::AchievementsScene {
public:
    AchievementsScene();
    ~AchievementsScene() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kGameAchievementsSceneTypeName || Duv::AchievementsScene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kGameAchievementsSceneTypeName; }
    void Build() override;
    void OpenPanel() override;
    void ClosePanel() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;

protected:
    Vesk::RefPtr<Duv::Component> CreateTitle() override;
    Vesk::RefPtr<Duv::Component> CreateProgressPanel(int32_t completed, int32_t total) override;
    Vesk::RefPtr<Duv::Component> CreateBackground() override;
    Vesk::RefPtr<Duv::Component> CreateCategoryTab(const Vesk::String& name, bool selected, int32_t newCount,
                                                   float width) override;
    Vesk::RefPtr<Duv::Component> CreateCloseButton() override;
    Vesk::RefPtr<Duv::AchievementsAdapter> CreateListAdapter() override;
};

}  // namespace Zov
