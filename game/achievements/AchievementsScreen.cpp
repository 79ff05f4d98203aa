/*
 * Builds the look of the achievements screen on top of the framework's scene: the overrides hand
 * back finished components, and the base class supplies the data, the list and the tabs. Sizes are
 * derived from the UI scale, read afresh in each method rather than stored, so parts built under
 * the same scale fit together. Opening loads the picture atlases first and then lets the base
 * class open the panel; building lets the base class go first and then adjusts the list it made.
 * The adapter turns one achievement at a time into a cell, and its column count also decides how
 * large the descriptions are written.
 */
#include "game/achievements/AchievementsScreen.h"

#include <algorithm>

#include "engine/app/input/Gesture.h"
#include "engine/app/render/TextureAtlas.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/game/Game.h"
#include "framework/ui/core/Label.h"
#include "game/achievements/AchievementPopup.h"
#include "game/achievements/GameAchievements.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/settings/SettingsScene.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"
#include "game/table/widgets/Window.h"

namespace Zov {

namespace {

constexpr float kSmallestCellScale = 0.75f;

// Without a game object, or with a scale of 0 or less, the answer is 0.5, so the sizes multiplied
// by it stay positive.
float AchievementsScale()
{
    Duv::Game* game = Duv::Game::Get();
    const float scale = game ? game->GetUIScale() : 0.5f;
    return scale > 0 ? scale : 0.5f;
}

// Null when there is no game object; callers must test the result, and those here fall back to a
// plain text or to the key itself.
Vesk::RefPtr<Duv::StringManager> Table(const char* name)
{
    Duv::Game* game = Duv::Game::Get();
    return game ? game->GetStringTable(name) : Vesk::RefPtr<Duv::StringManager>();
}

Vesk::RefPtr<Duv::Area> Picture(const char* path, int32_t kind, float x, float y, float w, float h)
{
    return AchievementPicture(path, kind, x, y, w, h);
}

// The screen's pictures come packed in two atlases: the achievements' own
// pictures, and the frames, bars and badges around them.
void LoadAtlas(const char* name)
{
    // One name gives both files: "achievements_ui" loads Atlases/achievements_ui.pack together
    // with Atlases/achievements_ui.png.
    const Vesk::String atlas = Vesk::String("Atlases/") + name;
    Vesk::LoadTextureAtlas((atlas + ".pack").CStr(), (atlas + ".png").CStr(), true);
}

void ReportScreenUsage(const char* code)
{
    // Without a screen host the report is dropped.
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage(code);
}

}  // namespace

// --- one cell -------------------------------------------------------------------------------------

// Three columns at a small UI scale, but only on a window large enough that
// their descriptions (16 design units) stand at least 10 px high; in a
// smaller one two columns with larger text.
static int32_t GridColumns()
{
    // A scale of 0.75 or more settles it before the window is looked at; the pixel test below
    // concerns smaller scales alone.
    if (AchievementsScale() >= 0.75f) return 2;
    Duv::Game* game = Duv::Game::Get();
    const Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    // An unknown or zero height gives three columns and keeps the division below away from 0.
    if (!screen || screen->GetDesignHeight() <= 0 || screen->GetDeviceHeight() <= 0) return 3;
    // Example: a design height of 1080 on a 720 px window gives 0.667 px per unit, so 16 units are
    // 10.7 px and three columns fit. On a 600 px window they are 8.9 px, and the grid falls back
    // to two.
    const float pixelsPerUnit = float(screen->GetDeviceHeight()) / float(screen->GetDesignHeight());
    return 16 * pixelsPerUnit >= 10 ? 3 : 2;
}

// The column count is settled here, when the adapter is created. CreateItemView asks GetColumns()
// for it when it picks the text size, so a change of scale or window needs a new adapter to take
// effect.
AchievAdapter::AchievAdapter() : Duv::AchievementsAdapter(GridColumns()) {}

// Builds the cell from the outside in: the background to the right of the frame, the picture with
// its frame, then the texts and the bar as children of the background. Positions of those children
// count from the background's corner, not the cell's. The order matters, since the description
// gets the height that the name above and the bar below leave over.
Vesk::RefPtr<Duv::Component> AchievAdapter::CreateItemView(float W, Duv::Achievement* achievement)
{
    // A cell is laid out at no less than 0.75 of the UI scale: its texts keep
    // their sizes while its boxes follow the scale, and at the default 0.5 a
    // description above a progress bar was left 5 to 7 px high.
    const float U = std::max(AchievementsScale(), kSmallestCellScale);
    const float P = AchievementPictureSize();
    // The frame is 33 units larger than the picture. With a picture of 200 and U = 0.75 the frame
    // is 233 * 0.75 = 174.75 high and the cell 182.75.
    const float F = P + 33;
    const bool incomplete = achievement->progress < achievement->objectivesCount;
    Vesk::RefPtr<Duv::Area> cell(new Duv::Area());
    cell->SetName(achievement->name.CStr());
    cell->SetSize(W - 30, F * U + 8);

    // The frame is square and starts at x = 30, so the background, starting at frame + 5, slides
    // 25 units under its right edge. The frame is added after the background and the picture and
    // so comes later among the cell's children.
    const float frame = F * U;
    Vesk::RefPtr<Duv::Area> background =
        Picture(incomplete ? "achievements/achiev_bg_gray.png" : "achievements/achiev_bg.png",
                Duv::kBackgroundThreePatch, frame + 5, 0, std::max(1.0f, W - 30 - frame), F * U);
    cell->AddChild(background.Get());
    cell->AddChild(Picture((Vesk::String("achievements/images/") + achievement->GetPicture()).CStr(),
                           Duv::kBackgroundImage, 14 * U + 30, 14 * U, P * U, P * U)
                       .Get());
    cell->AddChild(Picture(incomplete ? "achievements/img_frame_gray.png" : "achievements/img_frame.png",
                           Duv::kBackgroundImage, 30, 0, frame, frame)
                       .Get());

    // The width left for the name takes out 130 * U for the points badge at the right. With U =
    // 0.75 that makes bw - 137.5, held at 1 or more so that a narrow column never gives a negative
    // size.
    const float bw = background->GetWidth(), bh = background->GetHeight();
    const float nameWidth = std::max(1.0f, bw - 40 - 130 * U);
    Vesk::RefPtr<Duv::BMLabel> name = AchievementText(AchievementTitle(*achievement), 50, 7, nameWidth, 70 * U, 22);
    name->SetName("name");
    background->AddChild(name.Get());
    // Taken from the finished label rather than from the 70 * U asked for, so the separator and
    // the description follow the name's real lower edge.
    const float nameBottom = name->GetY() + name->GetHeight();
    // The picture is 100 high and starts 50 above nameBottom, which puts its middle on the name's
    // lower edge.
    Vesk::RefPtr<Duv::Area> separator =
        Picture(incomplete ? "achievements/separator_gray.png" : "achievements/separator.png", Duv::kBackgroundImage,
                0, nameBottom - 50, std::max(1.0f, bw - 40), 100);
    separator->SetAlpha(90);
    background->AddChild(separator.Get());

    // Turns the badge's measures, given for a cell 595 high, into this cell's. At a height of
    // 174.75, k is 0.294 and the badge about 81 by 93, flush with the right edge and centred in
    // height (159 is half of 318).
    const float k = F * U / 595;
    Vesk::RefPtr<Duv::Area> points =
        Picture(incomplete ? "achievements/points_bg_gray.png" : "achievements/points_bg.png", Duv::kBackgroundImage,
                bw - 275 * k, bh * 0.5f - 159 * k, 275 * k, 318 * k);
    points->AddChild(
        AchievementText(Vesk::String::Format("%d", int(achievement->points)), 54 * k, 46 * k, 181 * k, 180 * k, 40).Get());
    background->AddChild(points.Get());

    // Without a progress bar the description may reach down to 24 above the background's lower
    // edge; the bar, when there is one, moves this limit up.
    float descriptionBottom = bh - 24;
    Duv::Game* game = Duv::Game::Get();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    // At least 0.08 inch high on this screen.
    const float B = (screen ? screen->InchesToDesign(38.0f, 0.08f) : 38.0f) * U;
    // An achievement with a single objective has no partial progress to show, and a completed one
    // needs no bar.
    if (achievement->objectivesCount > 1 && incomplete) {
        const float barWidth = std::max(1.0f, bw - 150);
        Vesk::RefPtr<Duv::Area> bar = Picture("achievements/progressBarBig_gray.png", Duv::kBackgroundThreePatch, 0, 0,
                                              barWidth, B);
        bar->SetName("progressBar");
        bar->SetByCenter(true);
        // The position is the bar's centre. With bh = 174.75 and B = 28.5 it lies at y = 148.8, so
        // the bar covers about 134.5 to 163 and the description has to end at 121.5.
        bar->SetPosition(bw * 0.5f, bh - (bh * 0.18f + B) * 0.5f + 4);
        // The bar's art is laid down at full width and the cover hides what has not been reached.
        // At 25 percent of a bar 400 wide, fill is 100 and the cover starts at 106.
        const float fill = achievement->GetProgressPercent() * barWidth / 100;
        float coverFrom = fill;
        if (achievement->bestProgress > achievement->progress) {
            // A better earlier result gets a dark strip between the present fill and the best one.
            // With fill 100 and a best of 50 percent on a bar of 400, best is 194: the strip runs
            // from 106 for 88 units and the cover moves on to 200, where the strip's end is left
            // in view.
            const float best = achievement->GetBestPercent() * (barWidth - 12) / 100;
            Vesk::RefPtr<Duv::Area> mark(new Duv::Area(0, 0, 0, 150));
            mark->SetName("bestMark");
            mark->SetPosition(fill + 6, 4);
            mark->SetSize(std::max(0.0f, best - fill - 6), std::max(1.0f, B - 8));
            bar->AddChild(mark.Get());
            coverFrom = std::max(fill, best);
        }
        // The cover ends 6 units before the bar's right edge whatever its start; near full
        // progress the width would drop below 0 and is held there.
        bar->AddChild(Picture("achievements/progressBarBigCover.png", Duv::kBackgroundImage, coverFrom + 6, 0,
                              std::max(0.0f, barWidth - 6 - (coverFrom + 6)), B)
                          .Get());
        Vesk::String text;
        const bool showBest = achievement->bestProgress > achievement->progress;
        // With a best result and no present progress, "0/n" is left out and the best result stands
        // alone in brackets. With both, the spaces added below keep them apart, as in "2/5
        // (...)".
        if (!(showBest && achievement->progress == 0))
            text = Vesk::String::Format("%d/%d", int(achievement->progress), int(achievement->objectivesCount));
        if (showBest) {
            if (achievement->progress > 0) text += "        ";
            Vesk::RefPtr<Duv::StringManager> common = Table("common");
            const Vesk::String best = common ? common->GetString("best_result", int(achievement->bestProgress),
                                                                  int(achievement->objectivesCount))
                                             : Vesk::String("best");
            text += Vesk::String("(") + best + ")";
        }
        Vesk::RefPtr<Duv::BMLabel> label = AchievementText(text, 0, B * 0.085f, barWidth, B * 0.83f, 30);
        label->SetName("progressText");
        // Dark: white stood at 2.6:1 on the bar's light grey.
        label->SetTextColorRGBA(24, 14, 6, 255);
        bar->AddChild(label.Get());
        background->AddChild(bar.Get());
        // GetY() of the bar is its centre, hence half of B to reach its upper edge, and 13 more as
        // a gap.
        descriptionBottom = bar->GetY() - B * 0.5f - 13;
    }
    const bool twoColumns = GetColumns() == 2;
    // The text fills what lies between the name and descriptionBottom, at size 30 in two columns
    // and 16 in three. A tall name above a bar can use up that space, so the height is kept at 1
    // or more.
    Vesk::RefPtr<Duv::BMLabel> description =
        AchievementText(AchievementDescription(*achievement), 50, nameBottom + 10, nameWidth,
             std::max(1.0f, descriptionBottom - (nameBottom + 10)), twoColumns ? 30 : 16);
    description->SetName("description");
    description->SetLineMode(1);
    if (!incomplete) description->SetTextColorRGBA(253, 225, 170, 255);
    background->AddChild(description.Get());

    // The badge starts at x = 20, 10 units left of the frame, and its lower edge meets the
    // frame's. At a frame of 174.75 it is about 105 wide and 60 high.
    if (!incomplete && achievement->isNew) {
        const float N = F * U * 0.6f;
        Vesk::RefPtr<Duv::Area> badge = Picture("achievements/new_label.png", Duv::kBackgroundImage, 0, 0, N, N * 0.57f);
        badge->SetName("newBadge");
        badge->SetByCenter(true);
        badge->SetPosition(N * 0.5f + 20, F * U - N * 0.57f * 0.5f);
        badge->AddChild(AchievementText(CommonText("new"), 0, 0, N, N * 0.57f, 33).Get());
        cell->AddChild(badge.Get());
    }
    // The cast is unchecked: it relies on the service making Zov::Achievement objects, as
    // Achievements::CreateAchievement does. The icon is a child of the name label, placed at its
    // right end, so it moves with the label.
    if (static_cast<Achievement*>(achievement)->GetSet() == "E") {
        const float side = std::max(1.0f, name->GetHeight() - 10);
        name->AddChild(Picture(incomplete ? "achievements/achievements_expansion_icon_dimmed.png"
                                          : "achievements/achievements_expansion_icon.png",
                               Duv::kBackgroundImage, name->GetWidth() - 2, 7, side, side)
                           .Get());
    }
    return Vesk::RefPtr<Duv::Component>(cell.Get());
}

// --- the scene ------------------------------------------------------------------------------------

AchievementsScene::AchievementsScene() : Duv::AchievementsScene(20, 0, 0, 0) {}
AchievementsScene::~AchievementsScene() = default;

// The title takes 440 * U of the screen's height, of which the window covers the upper 330 * U.
// CreateBackground subtracts the same 440 * U, so the two numbers have to change together.
Vesk::RefPtr<Duv::Component> AchievementsScene::CreateTitle()
{
    const float U = AchievementsScale();
    Vesk::RefPtr<Duv::Area> title(new Duv::Area());
    title->SetName("achievementsTitle");
    title->SetSize(m_screenWidth, 440 * U);
    Vesk::RefPtr<Window> window(new Window(m_screenWidth, 330 * U, false));
    title->AddChild(window.Get());
    Vesk::RefPtr<Duv::BMLabel> caption = AchievementText(CommonText("ach_achievements"), 0, 0, m_screenWidth, 50, int(60 * U));
    caption->SetTextColorRGBA(51, 29, 11, 255);
    caption->SetByCenter(true);
    caption->SetPosition(m_screenWidth / 2, 100 * U);
    title->AddChild(caption.Get());
    return Vesk::RefPtr<Duv::Component>(title.Get());
}

Vesk::RefPtr<Duv::Component> AchievementsScene::CreateProgressPanel(int32_t completed, int32_t total)
{
    // Its regions belong to the screen's group: they go when the screen does.
    if (Vesk::ResourceManager* resources = Vesk::GetResourceManager()) {
        // The current group is a setting of the shared resource manager. It is put back after the
        // load, or whatever is loaded next would be filed under the default group too.
        const uint32_t previous = resources->GetCurrentGroupId();
        resources->SetCurrentGroup(Vesk::kDefaultResourceGroup);
        LoadAtlas("achievements_images");
        resources->SetCurrentGroupId(previous);
    }
    const float U = AchievementsScale();
    const float H = 112 * U;
    const float barHeight = H - 16;
    // The bar is 1745 * U wide, of which 1692 * U can be filled. The x given here is provisional:
    // the bar is centred below by its own width.
    Vesk::RefPtr<Duv::Area> bar =
        Picture("achievements/progressBarBig.png", Duv::kBackgroundThreePatch, 0, 180 * U, 1745 * U, barHeight);
    bar->SetSplits(0.2f, 0.97f, 0.0f, 1.0f);
    bar->SetName("overallProgress");
    bar->SetPosition(m_screenWidth / 2 - bar->GetWidth() / 2, 180 * U);
    // No visible achievements: nothing achieved, and no division by their number.
    const float fill = total > 0 ? float(completed) / float(total) * 1692 * U : 0.0f;
    // The cover starts 22 past the fill and ends at 1692 * U + 22 for any progress. With U = 0.5
    // and 30 of 120 completed, fill is 211.5 and the cover runs from 233.5 to 868 on a bar of
    // 872.5.
    bar->AddChild(Picture("achievements/progressBarBigCover.png", Duv::kBackgroundImage, fill + 22,
                          barHeight * 0.0714f, std::max(0.0f, 1692 * U - fill), barHeight * 0.78f)
                      .Get());
    // The side pieces are H high, 16 more than the bar, so they stand out by 8 above and below.
    // Each lies 0.6 of its width outside the bar and 0.4 over it.
    const float D = 0.72f * H;
    bar->AddChild(Picture("achievements/side_decor_left.png", Duv::kBackgroundImage, -0.6f * D,
                          -(H - barHeight) / 2, D, H)
                      .Get());
    bar->AddChild(Picture("achievements/side_decor_right.png", Duv::kBackgroundImage, bar->GetWidth() - 0.4f * D,
                          -(H - barHeight) / 2, D, H)
                      .Get());
    Vesk::RefPtr<Duv::StringManager> common = Table("common");
    const Vesk::String text = common ? common->GetString("achievements_progress", int(completed), int(total))
                                     : Vesk::String::Format("%d / %d", int(completed), int(total));
    Vesk::RefPtr<Duv::BMLabel> label =
        AchievementText(text, (bar->GetWidth() - 1692 * U) / 2, (barHeight - 90 * U) / 2, 1692 * U, 90 * U, int(36 * U),
             "#roboto");
    label->SetName("overallProgressText");
    label->SetTextColorRGBA(24, 14, 6, 255);
    bar->AddChild(label.Get());
    return Vesk::RefPtr<Duv::Component>(bar.Get());
}

Vesk::RefPtr<Duv::Component> AchievementsScene::CreateBackground()
{
    const float U = AchievementsScale();
    Vesk::RefPtr<Duv::Area> background(new Duv::Area(221, 198, 168, 255));
    background->SetName("achievementsBackground");
    // What the title leaves: with U = 0.5 that is the screen's height less 220, and at least 1 on
    // a very low screen.
    background->SetSize(m_screenWidth, std::max(1.0f, m_screenHeight - 440 * U));
    return Vesk::RefPtr<Duv::Component>(background.Get());
}

Vesk::RefPtr<Duv::Component> AchievementsScene::CreateCategoryTab(const Vesk::String& name, bool selected,
                                                                  int32_t newCount, float width)
{
    const float U = AchievementsScale();
    Vesk::RefPtr<Duv::StringManager> strings = Table("achievementsStrings");
    // The tab shows the translated text but keeps the untranslated category as its component name.
    // Without a string table the category itself is shown.
    Vesk::RefPtr<SettingsTab> tab(new SettingsTab(strings ? strings->GetString(name) : name, U));
    tab->SetName(name.CStr());
    tab->SetSize(std::min(width, 400.0f), 100 * U);
    tab->SetSelected(selected);
    // The badge is laid out at 60 by 60 and then scaled by U as a whole, so the number inside
    // shrinks with the circle. Its centre sits 20 * U inside the tab's right edge.
    if (newCount > 0) {
        Vesk::RefPtr<Duv::Area> badge(new Duv::Area("Friendlist/redcircle.png", Duv::kBackgroundImage));
        badge->SetName("newCount");
        badge->SetSize(60, 60);
        badge->SetByCenter(true);
        badge->SetScale(U, U);
        badge->SetPosition(tab->GetWidth() - 20 * U, 40 * U);
        badge->AddChild(AchievementText(Vesk::String::Format("%d", int(newCount)), 0, 0, 60, 60, 36).Get());
        tab->AddChild(badge.Get());
    }
    return Vesk::RefPtr<Duv::Component>(tab.Get());
}

Vesk::RefPtr<Duv::Component> AchievementsScene::CreateCloseButton()
{
    // Halfway between full size and the UI scale, so the button shrinks less than the rest: a
    // scale of 0.5 gives 0.75.
    const float scale = 1 - (1 - AchievementsScale()) * 0.5f;
    Vesk::RefPtr<Duv::Area> close(new Duv::Area("common/close_frame.png", Duv::kBackgroundImage));
    close->SetName("achievementsClose");
    close->SetSize(90, 85);
    close->SetByCenter(true);
    close->SetScale(scale, scale);
    // The position is the centre, and 45 and 42.5 are half the button's size, which leaves a gap
    // of 12 to the top and right edges at any scale.
    close->SetPosition(m_screenWidth - 45 * scale - 12, 42.5f * scale + 12);
    return Vesk::RefPtr<Duv::Component>(close.Get());
}

Vesk::RefPtr<Duv::AchievementsAdapter> AchievementsScene::CreateListAdapter()
{
    return Vesk::RefPtr<Duv::AchievementsAdapter>(new AchievAdapter());
}

void AchievementsScene::Build()
{
    // The base class has to build first: the list and the root used below are its members. Without
    // a list there is nothing left to adjust.
    Duv::AchievementsScene::Build();
    if (!m_list) return;
    if (m_wide) m_list->SetEdgeEffect(Duv::UIScrollList::kEdgeNone);
    // A long list shows where it is: the bar stands 15 from the screen's right edge.
    m_list->SetVerticalScrollbar("common/scrollbar_handle.png", "common/scrollbar_bg.png", 10, true);
    m_list->SetVerticalScrollbarMargins(10, 10);
    // The offset counts from the list's right edge. With a root 1920 wide and a list ending at
    // 1850 it is 55, which puts the bar at 1905.
    if (m_root) m_list->SetScrollbarOffset(m_root->GetWidth() - (m_list->GetX() + m_list->GetWidth()) - 15);
}

void AchievementsScene::OpenPanel()
{
    ReportScreenUsage("AC");
    // Both atlases are loaded before the base class opens the panel, so that the pictures it asks
    // for can come from them.
    LoadAtlas("achievements_images");
    LoadAtlas("achievements_ui");
    // Done before the base class opens the panel, so that what it shows can already count this
    // achievement. A service of another type is passed over, and opening the screen again changes
    // nothing once the achievement is complete.
    if (auto* game = dynamic_cast<Achievements*>(GetService())) game->IncrementByName("first_achievements");
    Duv::AchievementsScene::OpenPanel();
    // The panel belongs to the base class and is touched after its call, when it has had the
    // chance to create it.
    if (m_panel) m_panel->SetAreaColor(Duv::Color4{0, 0, 0, 255});
}

void AchievementsScene::ClosePanel()
{
    ReportScreenUsage("ACX");
    Duv::AchievementsScene::ClosePanel();
}

bool AchievementsScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    auto* component = dynamic_cast<Duv::Component*>(sender);
    if (component && event && event->GetTypeName() == Vesk::kTapGestureEvent) {
        // Adds just the button sound, for taps on a tab or on the close button. The event goes on
        // to the base class in either case, which does the actual switching and closing.
        const bool tab = std::any_of(m_tabs.begin(), m_tabs.end(), [&](const auto& t) { return t.Get() == component; });
        if ((tab || component == m_closeButton.Get()) && Sounds::Get()) Sounds::Get()->PlayButtonSound();
    }
    return Duv::AchievementsScene::OnEvent(sender, event);
}

}  // namespace Zov
