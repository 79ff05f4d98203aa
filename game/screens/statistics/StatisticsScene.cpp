/*
 * Shows the totals of stored game records as a web page, narrowed by three drop-downs. BuildLayout
 * takes the parts from a layout file and gives the drop-downs their adapters and listeners. A
 * selection reaches OnUIEvent, changes one number in m_filters and calls RefreshTotals, which
 * computes the totals, fills an HTML template, writes the page to the RAM drive and has the page
 * area load it. The first Build puts the style sheet there beforehand. Close hides the screen,
 * removes the scene and resumes the menu.
 */
#include "game/screens/statistics/StatisticsScene.h"

#include <sstream>

#include "engine/app/input/Gesture.h"
#include "engine/core/FileUtils.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/ui/core/UIEvent.h"
#include "framework/ui/lists/UIScrollList.h"
#include "game/screens/GameComponentsLoader.h"
#include "game/screens/ScreenHost.h"
#include "game/statistics/StatisticsStore.h"
#include "platform/s3eFile.h"

namespace Zov {

namespace {

// The icons are matched by index with the entry tables of the filters. The loops in Entries take
// their length from those tables, so an entry added there needs an icon at the same place here;
// the same holds for the two arrays below.
const char* const kPlayerIcons[] = {
    "statistics/images/zov_statistics_icon_players_2-4.png", "statistics/images/zov_statistics_icon_players_2.png",
    "statistics/images/zov_statistics_icon_players_3.png",   "statistics/images/zov_statistics_icon_players_4.png",
    "statistics/images/zov_statistics_icon_players_2-3.png", "statistics/images/zov_statistics_icon_players_3-4.png"};
const char* const kRulesIcons[] = {"achievements/images/win_game_modes.png", "settings/rules_digital.png",
                                   "settings/rules_boardgame.png"};
const char* const kOpponentIcons[] = {
    "statistics/images/zov_statistics_icon_ai_training-hard.png",
    "statistics/images/zov_statistics_icon_ai_training.png",
    "statistics/images/zov_statistics_icon_ai_easy.png",
    "statistics/images/zov_statistics_icon_ai_medium.png",
    "statistics/images/zov_statistics_icon_ai_hard.png",
    "statistics/images/zov_statistics_icon_ai_training-easy.png",
    "statistics/images/zov_statistics_icon_ai_training-medium.png",
    "statistics/images/zov_statistics_icon_ai_easy-medium.png",
    "statistics/images/zov_statistics_icon_ai_easy-hard.png",
    "statistics/images/zov_statistics_icon_ai_medium-hard.png"};

// The host's strings are fetched anew at each call, and the local reference holds the table while
// the text is looked up.
Vesk::String CommonLabel(const char* key)
{
    ScreenHost* host = ScreenHost::Get();
    Vesk::RefPtr<Duv::StringManager> common = host ? host->GetCommonStrings() : nullptr;
    return Vesk::TextOrKey(common.Get(), key);
}

}  // namespace

StatisticsFilterAdapter::StatisticsFilterAdapter(const std::vector<Duv::PreviewItem>& entries)
    : SettingsAdapter(entries)
{
    SetFullStyle(false);
}

void StatisticsFilterAdapter::FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index)
{
    // The icon as the base shows it; the caption is the entry's text, not its
    // key, small enough for the longest filter and shrunk only when it must.
    SettingsAdapter::FillItemView(view, entry, index);
    // The base has already filled the view at this point, so the padding, font size and text set
    // below replace what it put there. A view of another class keeps the base's look.
    auto* area = dynamic_cast<SettingsArea*>(view);
    if (!area) return;
    Duv::UITextArea* caption = area->GetCaption();
    // Top 16, right 40, bottom 25 and left 80, clear of the icon: read as
    // left, top, right, bottom the button has no room left for its text.
    caption->SetPadding(16, 40, 25, 80);
    if (Duv::BMLabel* label = caption->GetLabel()) label->SetFontSize(20);
    caption->SetFitMode(Duv::UITextArea::kFitShrinkIfOverflow);
    caption->SetText(entry.caption.CStr());
}

void StatisticsFilterAdapter::FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index)
{
    // The base fills the preview first; what follows takes away the separator and moves the title
    // it has just placed.
    SettingsAdapter::FillPreview(view, entry, index);
    auto* detail = dynamic_cast<SettingsDetailArea*>(view);
    if (!detail) return;
    // A filter has no description: its title stands alone in the middle.
    detail->GetSeparator()->SetVisible(false);
    Duv::UITextArea* title = detail->GetTitle();
    if (Duv::BMLabel* label = title->GetLabel()) label->SetVAlign(Duv::BMLabel::kAlignMiddle);
    title->SetPadding(0, 0, 0, 0);
    Duv::Area* background = detail->GetBackground();
    // The title's position is counted in the background's own scaled units, so the view's middle
    // is shifted by the background's origin and divided by its scale. With a view 400 wide, the
    // background at x 20 and scale 0.5, the title goes to (200 - 20) / 0.5 = 360. A scale of zero
    // or below is taken as 1, which keeps the division valid.
    const float scale = background->GetScaleX() > 0 ? background->GetScaleX() : 1.0f;
    title->SetByCenter(true);
    title->SetPosition((view->GetWidth() / 2 - background->GetX()) / scale,
                       (view->GetHeight() / 2 - background->GetY()) / scale);
}

StatisticsScene::StatisticsScene() = default;

StatisticsScene::~StatisticsScene()
{
    // Mirrors the listeners added in BuildLayout. The null checks are needed because a part the
    // layout lacks stays null, and so does everything when the scene was never built.
    for (auto& dropdown : m_dropdowns)
        if (dropdown) {
            dropdown->RemoveListener(Duv::kUIOnSelectEvent, this);
            dropdown->RemoveListener(Duv::kUIOpenEvent, this);
        }
    if (m_back) m_back->RemoveListener(Duv::kUIButtonEvent, this);
}

// Builds a filter's list in table order. The place of an entry is its meaning: OnUIEvent stores
// the selected index straight into m_filters, so reordering a table changes what a selection
// counts.
std::vector<Duv::PreviewItem> StatisticsScene::Entries(Filter filter) const
{
    std::vector<Duv::PreviewItem> entries;
    auto add = [&](const char* key, const char* caption, const char* icon) {
        const Vesk::String title = CommonLabel(caption);
        entries.push_back({key, title, "", icon, ""});
    };
    switch (filter) {
    case kPlayersFilter:
        for (size_t i = 0; i < std::size(kStatisticsPlayerEntries); ++i)
            add(kStatisticsPlayerEntries[i], kStatisticsPlayerEntries[i], kPlayerIcons[i]);
        break;
    case kRulesFilter:
        // The rules have captions of their own, apart from their keys; the other two filters look
        // up the key itself as the caption.
        for (size_t i = 0; i < std::size(kStatisticsRulesEntries); ++i)
            add(kStatisticsRulesEntries[i], kStatisticsRulesCaptions[i], kRulesIcons[i]);
        break;
    default:
        for (size_t i = 0; i < std::size(kStatisticsOpponentEntries); ++i)
            add(kStatisticsOpponentEntries[i], kStatisticsOpponentEntries[i], kOpponentIcons[i]);
        break;
    }
    return entries;
}

void StatisticsScene::BuildLayout()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    ComponentsLoader loader;
    Vesk::RefPtr<Duv::StringManager> common = host ? host->GetCommonStrings() : nullptr;
    if (common) loader.SetStringTable(common.Get());
    loader.SetRoot(m_root.Get());
    loader.SetUIScale(game ? game->GetUIScale() : 1.0f);
    loader.Load(kStatisticsLayout);
    loader.ApplyGeometry(true);
    // A part missing from the layout, or of another class, leaves its behaviour out.
    m_background = dynamic_cast<Duv::Area*>(loader.GetComponent("background"));
    m_buttonsArea = loader.GetComponent("buttonsArea");
    m_dropdowns[kPlayersFilter] = dynamic_cast<Duv::UIDropdown*>(loader.GetComponent("numberOfPlayersButton"));
    m_dropdowns[kRulesFilter] = dynamic_cast<Duv::UIDropdown*>(loader.GetComponent("rulesSelectionButton"));
    m_dropdowns[kOpponentsFilter] = dynamic_cast<Duv::UIDropdown*>(loader.GetComponent("AISelectionButton"));
    m_back = dynamic_cast<Duv::UITextButton*>(loader.GetComponent("backButton"));
    m_title = dynamic_cast<Duv::UITextArea*>(loader.GetComponent("mainLabel"));
    m_page = dynamic_cast<Duv::WebViewArea*>(loader.GetComponent("statisticsWebViewArea"));
    m_listContainer = dynamic_cast<Duv::Area*>(loader.GetComponent("listContainerArea"));
    // The drop-downs need somewhere to open their lists, so a layout without the container gets a
    // plain area made here. Either way it is then stretched over the whole root and hidden.
    if (!m_listContainer) {
        m_listContainer = new Duv::Area(0, 0, 0, 120);
        m_root->AddChild(m_listContainer);
    }
    m_listContainer->SetSize(m_root->GetWidth(), m_root->GetHeight());
    m_listContainer->SetPosition(0, 0);
    m_listContainer->SetVisible(false);
    SetLayers(m_listContainer.Get(), 8);
    for (int filter = 0; filter < kFilters; ++filter) {
        Duv::UIDropdown* dropdown = m_dropdowns[filter].Get();
        if (!dropdown) continue;
        dropdown->AddListener(Duv::kUIOpenEvent, this);
        Vesk::RefPtr<StatisticsFilterAdapter> adapter(new StatisticsFilterAdapter(Entries(Filter(filter))));
        dropdown->SetListContainer(m_listContainer.Get());
        dropdown->SetAdapter(adapter.Get());
        // The select listener is added after the adapter is set, so a selection event raised while
        // the adapter goes in would not reach this scene and write a page in the middle of the
        // build.
        dropdown->AddListener(Duv::kUIOnSelectEvent, this);
    }
    if (m_back) m_back->AddListener(Duv::kUIButtonEvent, this);
}

void StatisticsScene::Build()
{
    // The parts, listeners and filters are made once. A later Build skips this block and so keeps
    // the filters chosen, but still counts the records again below.
    if (m_firstBuild) {
        Duv::Scene::Build();
        BuildLayout();
        // The page's style sheet lies next to the page.
        s3eFileDelete("ram://statisticsram/style.css");
        // The folder has to exist before the style sheet is copied into it.
        Vesk::CreateRamDirectories("statisticsram/");
        Vesk::CopyFile("rom://statistics/style.css", "ram://statisticsram/style.css");
        m_filters = StatisticsFilters();
        m_firstBuild = false;
        if (m_page) {
            m_page->NavigateA(kStatisticsPageAddress);
            m_page->NavigateB(kStatisticsLoadingAddress);
        }
        m_root->SetTapIgnored(false);
        if (m_background) m_background->SetTapIgnored(false);
    }
    RefreshTotals();
}

// Runs the whole path from records to screen: totals, template, page text, file, web view. It can
// be called again at will, since it recomputes from the store and m_filters and rewrites the same
// file.
void StatisticsScene::RefreshTotals()
{
    ScreenHost* host = ScreenHost::Get();
    StatisticsStore* store = host ? host->GetStatisticsStore() : nullptr;
    // Without a profile there are no records: every figure shows as none.
    static const std::vector<StatisticsRecordRef> none;
    m_totals->Compute(store ? store->GetRecords() : none, m_filters);
    std::stringstream templateText;
    Vesk::ReadFileToStream(templateText, "rom://statistics/index.html", "rb");
    // The template is read up to its first zero byte, as it passes through a C string.
    const Vesk::String pageTemplate = templateText.str().c_str();
    m_pageText = BuildStatisticsPage(pageTemplate, *m_totals, [](const char* key) { return CommonLabel(key); });
    Vesk::CreateRamDirectories("statisticsram/");
    if (s3eFileHandle file = s3eFileOpen((Vesk::String("ram://") + kStatisticsPagePath).CStr(), "wb")) {
        s3eFileWrite(m_pageText.CStr(), 1, uint32_t(m_pageText.Length()), file);
        s3eFileClose(file);
    }
    // The text and the file are made even when the layout has no page area; just the display is
    // left out.
    if (!m_page) return;
    // The page view shows the new page; the loading view covers it until then.
    m_page->NavigateA(kStatisticsPageAddress);
    m_page->ShowBoth();
}

void StatisticsScene::HideWebViews()
{
    if (m_page) m_page->HideBoth();
}

// Showing does not build anything: it notes the menu for Close and makes the root visible. The
// menu argument is ignored when closing, as Close uses the one noted at the opening.
void StatisticsScene::Show(bool show, Vesk::BaseScene* menu)
{
    ScreenHost* host = ScreenHost::Get();
    if (show) {
        if (host) host->ReportUsage("ST");
        m_shown = true;
        m_menu = menu;
        if (m_root) m_root->SetVisible(true);
        return;
    }
    Close();
}

void StatisticsScene::Close()
{
    // Closing can be asked for by a tap beside the panel, the back button, the back key or
    // Show(false). This check lets the first one through, so the usage report and the menu's
    // Resume happen once per opening.
    if (!m_shown) return;
    m_shown = false;
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage("STX");
    for (auto& dropdown : m_dropdowns)
        if (dropdown && dropdown->IsOpen()) dropdown->CloseList();
    if (m_root) m_root->SetVisible(false);
    HideWebViews();
    // Removing the scene may release the last outside reference to it, and m_menu is still read
    // and cleared afterwards; this one keeps the object alive until the method ends.
    Vesk::RefPtr<StatisticsScene> hold(this);
    if (Duv::Game* game = Duv::Game::Get()) game->RemoveScene(this);
    // The menu paused itself under the screen.
    if (Vesk::BaseScene* menu = m_menu.Get()) menu->Resume();
    m_menu = nullptr;
}

bool StatisticsScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    if (event && event->IsKindOf(Vesk::kTapGestureEvent)) {
        // A tap on the panel itself ends here, so it neither closes the screen nor reaches the
        // base handler.
        if (m_background && sender == m_background.Get()) return true;
        // Beside the panel: the screen closes, and the tap goes on as any other.
        if (m_root && sender == m_root.Get()) Close();
    }
    return Duv::Scene::OnEvent(sender, event);
}

bool StatisticsScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    // Event types are compared by address, not by characters, so the sender must use the same
    // constant as the checks below.
    const char* type = event ? event->GetTypeName() : nullptr;
    for (int filter = 0; filter < kFilters; ++filter) {
        Duv::UIDropdown* dropdown = m_dropdowns[filter].Get();
        if (!dropdown || sender != dropdown) continue;
        if (type == Duv::kUIOnSelectEvent) {
            // No list, or an index below zero for no selection, falls back to entry 0, the first
            // of the filter.
            const int index = dropdown->GetList() ? dropdown->GetList()->GetSelectedIndex() : 0;
            int& selection = filter == kPlayersFilter ? m_filters.players
                             : filter == kRulesFilter ? m_filters.rules
                                                      : m_filters.opponents;
            selection = index < 0 ? 0 : index;
            // Besides counting again, this ends with ShowBoth, which brings back the web views
            // that opening the list had hidden.
            RefreshTotals();
            return true;
        }
        if (type == Duv::kUIOpenEvent) {
            // The platform's web view would cover the opened list.
            HideWebViews();
            return Duv::Scene::OnUIEvent(sender, event);
        }
    }
    if (type == Duv::kUIButtonEvent && m_back && sender == m_back.Get()) {
        Close();
        return true;
    }
    return Duv::Scene::OnUIEvent(sender, event);
}

bool StatisticsScene::OnBackPressed()
{
    // The back key works in two stages: with a list open the first press closes that list, and the
    // next press closes the screen.
    for (auto& dropdown : m_dropdowns)
        if (dropdown && dropdown->IsOpen()) {
            dropdown->CloseList();
            return true;
        }
    Close();
    return true;
}

}  // namespace Zov
