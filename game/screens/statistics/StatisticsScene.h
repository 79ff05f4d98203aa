#pragma once
// The statistics screen, opened from the main menu: a panel with three
// filters (number of players, rules, computer opponents), the back button
// and a web view area showing the totals of the current profile's records
// that pass the filters, as a page written on the writable drive each time
// the screen opens or a filter changes. The menu keeps the scene, so the
// filters chosen stay for the next opening.
#include <vector>

#include "framework/app/scenes/Scene.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/ui/web/WebViewArea.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/lobby/SettingsDropdowns.h"
#include "game/statistics/StatisticsTotals.h"

namespace Zov {

inline constexpr char kStatisticsSceneTypeName[] = "StatisticsScene";
inline constexpr char kStatisticsLayout[] = "ComponentsConf/statisticsScene_new.yaml";
// The filled page and where the web view reads it.
inline constexpr char kStatisticsPagePath[] = "statisticsram/data.html";
inline constexpr char kStatisticsPageAddress[] = "ram://statisticsram/data.html";
inline constexpr char kStatisticsLoadingAddress[] = "rom://statistics/loading.html";

// A filter's drop-down: the entry's icon and caption, closed and open.
class StatisticsFilterAdapter : public SettingsAdapter {
public:
    explicit StatisticsFilterAdapter(const std::vector<Duv::PreviewItem>& entries);
    void FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override;
    void FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override;
};

class StatisticsScene : public Duv::Scene {
public:
    enum Filter { kPlayersFilter = 0, kRulesFilter, kOpponentsFilter, kFilters };

    StatisticsScene();
    ~StatisticsScene() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kStatisticsSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kStatisticsSceneTypeName; }

    // The first time the layout, the page's folder and the filters; every
    // time the totals and the page.
    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    // Shown over the menu, which pauses meanwhile and is resumed at the
    // close; or closed.
    void Show(bool show, Vesk::BaseScene* menu = nullptr);
    void HideWebViews();
    // Counts the records that pass the filters, writes the page and shows it.
    void RefreshTotals();

    const StatisticsTotals& GetTotals() const { return *m_totals; }
    const StatisticsFilters& GetFilters() const { return m_filters; }
    Duv::UIDropdown* GetDropdown(Filter filter) const { return m_dropdowns[filter].Get(); }
    Duv::UITextButton* GetBackButton() const { return m_back.Get(); }
    Duv::Area* GetBackground() const { return m_background.Get(); }
    Duv::WebViewArea* GetPageArea() const { return m_page.Get(); }
    // The page as last written.
    const Vesk::String& GetPageText() const { return m_pageText; }

private:
    void BuildLayout();
    void Close();
    std::vector<Duv::PreviewItem> Entries(Filter filter) const;

    Vesk::RefPtr<Duv::WebViewArea> m_page;
    Vesk::RefPtr<StatisticsTotals> m_totals{new StatisticsTotals()};
    Vesk::RefPtr<Duv::Area> m_background;
    Vesk::RefPtr<Duv::Component> m_buttonsArea;
    Vesk::RefPtr<Duv::UIDropdown> m_dropdowns[kFilters];
    Vesk::RefPtr<Duv::Area> m_listContainer;
    Vesk::RefPtr<Duv::UITextArea> m_title;
    Vesk::RefPtr<Duv::UITextButton> m_back;
    Vesk::SoftRef<Vesk::BaseScene> m_menu;
    bool m_firstBuild = true;
    bool m_shown = false;
    StatisticsFilters m_filters;
    Vesk::String m_pageText;
};

}  // namespace Zov
