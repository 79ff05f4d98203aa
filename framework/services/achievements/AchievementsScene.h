#pragma once
// The achievements of the active profile by category: a title strip with
// one tab per category, the overall progress, a scrolling grid of cells for
// the selected category and a close button. The game supplies the look
// through the factory operations; the scene keeps the flow (categories,
// tabs, swipes between categories, the new-flags cleared on closing) and
// follows achievement changes while it is open.
#include <vector>

#include "engine/core/DataProvider.h"
#include "framework/app/scenes/Scene.h"
#include "framework/services/achievements/Achievements.h"
#include "framework/ui/lists/UIListAdapter.h"
#include "framework/ui/lists/UIScrollList.h"

namespace Duv {

inline constexpr char kAchievementsSceneTypeName[] = "AchievementsScene";

// The cells of one category, in rows of several columns.
class AchievementsAdapter : public UIListAdapter {
public:
    explicit AchievementsAdapter(int32_t columns);
    ~AchievementsAdapter() override;
    // Kept in definition order.
    void AddAchievement(Achievement* achievement);
    Vesk::String GetCategoryName() const;
    const std::vector<AchievementRef>& GetAchievements() const { return m_achievements; }
    int32_t GetColumns() const { return m_columns; }
    int32_t CountNewCompleted() const;

    int32_t GetCount() const override;
    Vesk::RefPtr<Component> GetItemView(int32_t index, Component* reuse, Component* parent, bool selected) override;
    void GetItemSize(int32_t index, float& width, float& height, Component* parent, bool selected) override;

    virtual Vesk::RefPtr<Component> CreateItemView(float columnWidth, Achievement* achievement) = 0;

protected:
    std::vector<AchievementRef> m_achievements;
    int32_t m_columns = 2;
    float m_itemWidth = -1, m_itemHeight = -1;
};

class AchievementsScene : public Scene, public Vesk::DataListener {
public:
    AchievementsScene(float top, float right, float bottom, float left);
    ~AchievementsScene() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kAchievementsSceneTypeName || Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kAchievementsSceneTypeName; }

    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;

    virtual void OpenPanel();
    virtual void ClosePanel();
    virtual void SelectCategory(int32_t index);

    // --- reading (tests and the game's screen) ---
    bool IsOpen() const { return m_open; }
    int32_t GetSelected() const { return m_selected; }
    const std::vector<Vesk::RefPtr<AchievementsAdapter>>& GetCategories() const { return m_categories; }
    const std::vector<Vesk::RefPtr<Component>>& GetTabs() const { return m_tabs; }
    Component* GetCloseButton() const { return m_closeButton.Get(); }
    Component* GetProgressPanel() const { return m_progressPanel.Get(); }
    Component* GetSwipeArea() const { return m_swipeArea.Get(); }
    UIScrollList* GetList() const { return m_list.Get(); }
    Area* GetPanel() const { return m_panel.Get(); }
    int32_t GetCompletedCount() const { return m_completed; }
    int32_t GetVisibleCount() const { return m_visible; }

protected:
    virtual Vesk::RefPtr<Component> CreateTitle() = 0;
    virtual Vesk::RefPtr<Component> CreateProgressPanel(int32_t completed, int32_t total) = 0;
    virtual Vesk::RefPtr<Component> CreateBackground() = 0;
    virtual Vesk::RefPtr<Component> CreateCategoryTab(const Vesk::String& name, bool selected, int32_t newCount,
                                                      float width) = 0;
    virtual Vesk::RefPtr<Component> CreateCloseButton() = 0;
    virtual Vesk::RefPtr<AchievementsAdapter> CreateListAdapter() = 0;
    // The service whose achievements are shown (the game object's).
    virtual Achievements* GetService() const;

    Vesk::RefPtr<Area> m_panel;
    Vesk::RefPtr<Component> m_title;
    Vesk::RefPtr<Component> m_background;
    Vesk::RefPtr<Component> m_closeButton;
    Vesk::RefPtr<Component> m_progressPanel;
    std::vector<Vesk::RefPtr<Component>> m_tabs;
    int32_t m_selected = 0;
    Vesk::RefPtr<UIScrollList> m_list;
    Vesk::RefPtr<Area> m_swipeArea;
    std::vector<Vesk::RefPtr<AchievementsAdapter>> m_categories;
    float m_top, m_right, m_bottom, m_left;
    float m_screenWidth = 0, m_screenHeight = 0;
    bool m_wide = false;
    bool m_open = false;
    int32_t m_completed = 0, m_visible = 0;
};

}  // namespace Duv
