/*
 * Shows achievements grouped into categories, with tabs above a scrolling list of the selected
 * category. Build creates the lasting components once and leaves them hidden with input blocked.
 * OpenPanel then reads the service, spreads the visible achievements over one adapter per category
 * and hands over to SelectCategory, which rebuilds the tabs and gives the list its adapter. Taps
 * on tabs, swipes and achievement changes lead back to SelectCategory, while the close button and
 * the back key go through ClosePanel. m_selected is an index into m_categories, so the two must be
 * kept in step.
 */
#include "framework/services/achievements/AchievementsScene.h"

#include <algorithm>
#include <cmath>

#include "engine/app/input/Gesture.h"
#include "framework/app/game/Game.h"

namespace Duv {

namespace {

constexpr float kFadeSeconds = 0.3f;
constexpr float kSwipeDistance = 80.0f;

}  // namespace

// --- one category's cells -----------------------------------------------------------------------

AchievementsAdapter::AchievementsAdapter(int32_t columns) : m_columns(columns < 1 ? 1 : columns) { SetValid(true); }
AchievementsAdapter::~AchievementsAdapter() = default;

// Null is ignored. Sorting after each insertion keeps the cells arranged by their order field, and
// the stable sort leaves achievements with equal values in the order they were added.
void AchievementsAdapter::AddAchievement(Achievement* achievement)
{
    if (!achievement) return;
    m_achievements.push_back(AchievementRef(achievement));
    std::stable_sort(m_achievements.begin(), m_achievements.end(),
                     [](const AchievementRef& a, const AchievementRef& b) { return a->order < b->order; });
    NotifyDataSetChanged();
}

// The name comes from the first achievement, so the adapter relies on its caller to add
// achievements of one category only, as OpenPanel does.
Vesk::String AchievementsAdapter::GetCategoryName() const
{
    return m_achievements.empty() ? Vesk::String() : m_achievements.front()->category;
}

int32_t AchievementsAdapter::CountNewCompleted() const
{
    int32_t count = 0;
    for (const AchievementRef& achievement : m_achievements)
        if (achievement->isNew && achievement->IsComplete()) ++count;
    return count;
}

// Counts rows, not achievements, rounding up to include a part-filled last row: 5 achievements in
// 2 columns give (5 + 2 - 1) / 2 = 3. The constructor raises a column count below 1 to 1, which
// keeps a zero out of this division.
int32_t AchievementsAdapter::GetCount() const
{
    return (int32_t(m_achievements.size()) + m_columns - 1) / m_columns;
}

// Builds one row of up to m_columns cells. A reused view is emptied first, or the cells of its
// former row would remain beside the new ones.
Vesk::RefPtr<Component> AchievementsAdapter::GetItemView(int32_t row, Component* reuse, Component* parent, bool)
{
    Vesk::RefPtr<Component> view(reuse);
    if (view) {
        while (!view->GetChildren().empty()) view->RemoveChild(view->GetChildren().back().Get());
    } else {
        view = new Area();
    }
    const float listWidth = parent ? parent->GetWidth() : 0.0f;
    const float columnWidth = listWidth / float(m_columns);
    float height = 100.0f;
    for (int32_t i = 0; i < m_columns; ++i) {
        const size_t index = size_t(row) * size_t(m_columns) + size_t(i);
        // With 5 achievements in 2 columns, row 2 starts at index 4 and stops at index 5, leaving
        // its second place blank.
        if (row < 0 || index >= m_achievements.size()) break;
        Vesk::RefPtr<Component> cell = CreateItemView(columnWidth, m_achievements[index].Get());
        if (!cell) continue;
        cell->SetPosition(float(i) * columnWidth, cell->GetY());
        view->AddChild(cell.Get());
        // The last cell made decides the row's height; a row without cells keeps 100.
        height = cell->GetHeight();
    }
    view->SetSize(listWidth, height);
    return view;
}

void AchievementsAdapter::GetItemSize(int32_t index, float& width, float& height, Component* parent, bool selected)
{
    // Measured on the first call and then returned for every index, with a negative width marking
    // a size not yet known. Rows must therefore share one size.
    if (m_itemWidth < 0) UIListAdapter::GetItemSize(index, m_itemWidth, m_itemHeight, parent, selected);
    width = m_itemWidth;
    height = m_itemHeight;
}

// --- the scene ----------------------------------------------------------------------------------

AchievementsScene::AchievementsScene(float top, float right, float bottom, float left)
    : m_top(top), m_right(right), m_bottom(bottom), m_left(left)
{
}

AchievementsScene::~AchievementsScene() = default;

Achievements* AchievementsScene::GetService() const
{
    Game* game = Game::Get();
    return game ? game->GetAchievements() : nullptr;
}

void AchievementsScene::Build()
{
    Scene::Build();
    m_screenWidth = m_root->GetWidth();
    m_screenHeight = m_root->GetHeight();
    // 1920 by 1080 (about 1.78) counts as wide, 1024 by 768 (about 1.33) does not. The height is
    // checked first to avoid dividing by zero.
    m_wide = m_screenHeight > 0 && m_screenWidth / m_screenHeight > 1.4f;
    m_panel = new Area();
    m_panel->SetName("achievementsPanel");
    m_panel->SetSize(m_screenWidth, m_screenHeight);
    m_root->AddChild(m_panel.Get());
    m_title = CreateTitle();
    m_background = CreateBackground();
    if (m_background) {
        m_background->SetPosition(0, m_title ? m_title->GetHeight() : 0.0f);
        m_panel->AddChild(m_background.Get());
    }
    if (m_title) {
        m_title->SetPosition(0, 0);
        m_panel->AddChild(m_title.Get());
    }
    const float bw = m_background ? m_background->GetWidth() : m_screenWidth;
    const float bh = m_background ? m_background->GetHeight() : m_screenHeight;
    // Besides the margins, 5% of the background's width is left free, half on each side. With a
    // width of 1000 and side margins of 20 the list is 910 wide from x = 45 and ends at 955. The
    // lower bound of 1 keeps large margins from giving a zero or negative size.
    const float listWidth = std::max(1.0f, bw * 0.95f - m_left - m_right);
    const float listHeight = std::max(1.0f, bh - m_top - m_bottom);
    m_list = new UIScrollList(m_left + bw * 0.05f / 2, m_top, listWidth, listHeight, UIScrollList::kEdgeSquash, true,
                              false);
    m_list->SetName("achievementsList");
    if (m_background) m_background->AddChild(m_list.Get());
    // Swipes between categories go over the list.
    m_swipeArea = new Area();
    m_swipeArea->SetName("achievementsSwipe");
    // The swipe area hangs on the root while the list sits inside the background, so the list's
    // position is converted to world coordinates. It is taken once, so the background must already
    // be placed and the list added to it.
    const Vec2f at = m_background ? WorldPositionOf(m_list.Get()) : Vec2f{m_list->GetX(), m_list->GetY()};
    m_swipeArea->SetPosition(at.x, at.y);
    m_swipeArea->SetSize(listWidth, listHeight);
    m_swipeArea->AcceptGesture(Vesk::kSwipeGestureEvent);
    m_swipeArea->SetTapIgnored(true);
    m_root->AddChild(m_swipeArea.Get());
    m_closeButton = CreateCloseButton();
    if (m_closeButton) {
        m_closeButton->AcceptGesture(Vesk::kTapGestureEvent);
        m_panel->AddChild(m_closeButton.Get());
    }
    m_panel->SetVisible(false);
    BlockInput();
}

void AchievementsScene::OpenPanel()
{
    UnblockInput();
    if (!m_panel) return;
    m_panel->StopAnimations();
    m_panel->SetVisible(true);
    m_panel->SetAlpha(0);
    m_panel->ApplyChanges();
    m_panel->SetAlpha(255);
    m_panel->AnimateColor(kFadeSeconds, 0, 0);

    m_categories.clear();
    m_completed = m_visible = 0;
    if (Achievements* service = GetService()) {
        // The listener is added only if the service is not yet among this scene's providers, so
        // reopening does not register it twice.
        if (std::find(GetProviders().begin(), GetProviders().end(), Vesk::RefPtr<Vesk::DataProvider>(service)) ==
            GetProviders().end())
            service->AddListener(this);
        for (const AchievementRef& achievement : service->GetInOrder()) {
            if (achievement->invisible) continue;
            ++m_visible;
            if (achievement->IsComplete()) ++m_completed;
            Vesk::RefPtr<AchievementsAdapter> category;
            for (const auto& existing : m_categories)
                if (existing->GetCategoryName() == achievement->category) category = existing;
            // Categories follow the order in which their first visible achievement comes from the
            // service. A new adapter receives its achievement at once, so GetCategoryName has one
            // to read on the next pass.
            if (!category) {
                category = CreateListAdapter();
                if (!category) continue;
                m_categories.push_back(category);
            }
            category->AddAchievement(achievement.Get());
        }
    }
    // The panel of an earlier opening is taken out first, or old and new counts would both be on
    // screen.
    if (m_progressPanel && m_progressPanel->GetParent()) m_progressPanel->GetParent()->RemoveChild(m_progressPanel.Get());
    m_progressPanel = CreateProgressPanel(m_completed, m_visible);
    if (m_progressPanel) m_panel->AddChild(m_progressPanel.Get());
    SelectCategory(0);
    m_open = true;
}

void AchievementsScene::ClosePanel()
{
    // Cleared first, so that OnDataEvent ignores achievement events raised while the new flags are
    // reset below.
    m_open = false;
    // The scene the screen was opened over goes on again.
    if (Game* game = Game::Get())
        if (Vesk::BaseScene* shown = game->GetRootScene(); shown && shown != this) shown->Resume();
    if (m_panel) {
        m_panel->StopAnimations();
        m_panel->SetVisible(false);
        m_panel->SetAlpha(0);
        m_panel->AnimateColor(kFadeSeconds, 0, 0);
    }
    // Looked at: the completed ones are no longer new.
    if (Achievements* service = GetService()) {
        for (const auto& [name, achievement] : service->GetByName())
            if (achievement->IsComplete()) achievement->SetNew(false);
    }
    BlockInput();
    if (Game* game = Game::Get()) game->RemoveScene(this);
}

void AchievementsScene::SelectCategory(int32_t index)
{
    m_selected = index;
    if (m_list) m_list->SetAdapter(nullptr);
    for (const auto& tab : m_tabs)
        if (tab->GetParent()) tab->GetParent()->RemoveChild(tab.Get());
    m_tabs.clear();
    // No visible achievements: no tabs and an empty list.
    if (m_categories.empty() || !m_panel) return;
    // An index out of range falls back to the first category.
    if (m_selected < 0 || m_selected >= int32_t(m_categories.size())) m_selected = 0;
    const float tabWidth = m_panel->GetWidth() / float(m_categories.size());
    float sum = 0;
    for (size_t i = 0; i < m_categories.size(); ++i) {
        Vesk::RefPtr<Component> tab = CreateCategoryTab(m_categories[i]->GetCategoryName(), int32_t(i) == m_selected,
                                                        m_categories[i]->CountNewCompleted(), tabWidth);
        if (!tab) continue;
        tab->AcceptGesture(Vesk::kTapGestureEvent);
        m_tabs.push_back(tab);
        sum += tab->GetWidth() * tab->GetScaleX();
    }
    // The scaled widths are summed first so that the row can be centred: tabs adding up to 600 on
    // a panel of 1000 start at x = 200.
    float x = (m_panel->GetWidth() - sum) / 2;
    const float titleHeight = m_title ? m_title->GetHeight() : 0.0f;
    for (const auto& tab : m_tabs) {
        // Tabs stand on the title's lower edge: under a title 120 high, a tab 80 high at scale 0.5
        // gets y = 120 - 40 = 80.
        tab->SetPosition(x, titleHeight - tab->GetHeight() * tab->GetScaleY());
        tab->SetDrawLayer(5);
        tab->SetAnimLayer(5);
        if (m_title)
            m_title->AddChild(tab.Get());
        else
            m_panel->AddChild(tab.Get());
        x += tab->GetWidth() * tab->GetScaleX();
    }
    if (m_list) m_list->SetAdapter(m_categories[size_t(m_selected)].Get());
}

bool AchievementsScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    auto* component = dynamic_cast<Component*>(sender);
    const char* type = event ? event->GetTypeName() : "";
    if (component && type == Vesk::kTapGestureEvent) {
        if (component == m_closeButton.Get()) {
            ClosePanel();
            return true;
        }
        for (size_t i = 0; i < m_tabs.size(); ++i)
            if (component == m_tabs[i].Get()) {
                // A tap on the tab already selected is consumed without rebuilding anything.
                if (int32_t(i) != m_selected) SelectCategory(int32_t(i));
                return true;
            }
    }
    if (component && component == m_swipeArea.Get() && event && event->IsKindOf(Vesk::kSwipeGestureEvent)) {
        const auto* swipe = static_cast<Vesk::SwipeGestureEvent*>(event);
        const float dx = swipe->endX - swipe->startX, dy = swipe->endY - swipe->startY;
        // Only a mainly horizontal swipe changes the category. From x = 300 to 200 with little
        // vertical travel, dx is -100 and the next category opens; a travel of exactly 80 is too
        // short. There is no wrapping at either end.
        if (std::fabs(dx) > std::fabs(dy)) {
            if (dx > kSwipeDistance && m_selected > 0)
                SelectCategory(m_selected - 1);
            else if (dx < -kSwipeDistance && m_selected + 1 < int32_t(m_categories.size()))
                SelectCategory(m_selected + 1);
        }
        return true;
    }
    return Scene::OnEvent(sender, event);
}

bool AchievementsScene::OnBackPressed()
{
    if (!m_open) return false;
    ClosePanel();
    return true;
}

void AchievementsScene::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*)
{
    if (!event || !event->IsKindOf(kAchievEventTypeName) || !m_open) return;
    for (const auto& category : m_categories) category->NotifyDataSetChanged();
    // The tabs are rebuilt too, because their counts of new completed achievements may have
    // changed. Passing m_selected keeps the player in the same category.
    SelectCategory(m_selected);
}

}  // namespace Duv
