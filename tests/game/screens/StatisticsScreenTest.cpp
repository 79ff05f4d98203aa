// The statistics screen by pointer: opened from the main menu's profile
// page, it shows the totals of the profile's records as a page; choosing a
// filter refreshes them, opening a list hides the page, the filters stay
// for the next opening, and a tap beside the panel closes the screen.
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/core/Label.h"
#include "game/screens/lobby/SettingsDropdowns.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/statistics/StatisticsScene.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/game/screens/StatisticsPageFigures.h"

namespace {

using Zov::StatisticsScene;

// Against II, won 120 to 95 (digital rules); against I and III, lost 50 to
// 60 and 40 (tabletop); against A, resigned; a game in progress; a game
// of people only.
constexpr char kRecords[] =
    "- {id: 1, digi_rules: true, players: [user, '1'], result: [[0, '120'], [1, '95']]}\n"
    "- {id: 2, players: [user, '0', '2'], result: [[0, '50'], [1, '60'], [2, '40']]}\n"
    "- {id: 3, resigned: true, players: [user, '3'], result: [[0, resign], [1, '-1']]}\n"
    "- {id: 4, running: true, players: [user, '1', '1']}\n"
    "- {id: 5, players: [user, user], result: [[0, '10'], [1, '5']]}\n";

class StatisticsScreenTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        civtest::WriteFile(Ram("profiles/Ann/stats/custom/conf.yaml"), kRecords);
        menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        ASSERT_TRUE(menu);
    }
    StatisticsScene* Open()
    {
        EXPECT_TRUE(Click(menu->Find("arrowProfile")));
        EXPECT_TRUE(Click(menu->Find("m_statistics")));
        for (int i = 0; i < 5; ++i) Frame();
        auto* scene = dynamic_cast<StatisticsScene*>(game->FindScene(Zov::kStatisticsSceneTypeName));
        EXPECT_TRUE(scene);
        return scene;
    }
    void Pick(StatisticsScene& scene, StatisticsScene::Filter filter, int row)
    {
        Duv::UIDropdown* dropdown = scene.GetDropdown(filter);
        ASSERT_TRUE(dropdown);
        ASSERT_TRUE(Click(dropdown));
        ASSERT_TRUE(dropdown->IsOpen());
        EXPECT_TRUE(scene.GetPageArea()->IsAHidden()) << "the page does not cover the list";
        for (int i = 0; i < 5; ++i) Frame();
        ASSERT_TRUE(Click(dropdown->GetList()->GetActiveView(row)));
        for (int i = 0; i < 5; ++i) Frame();
    }
    static std::string Value(const StatisticsScene& scene, const char* id) { return statstest::PageValue(scene, id); }

    Zov::MenuScene1* menu = nullptr;
};

TEST_F(StatisticsScreenTest, TheTotalsFollowTheFilters)
{
    StatisticsScene* scene = Open();
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->GetPageArea()->IsAHidden());
    EXPECT_EQ("2", Value(*scene, "gameFinished"));
    EXPECT_EQ("1", Value(*scene, "gameResigned"));
    EXPECT_EQ("1", Value(*scene, "victories"));
    EXPECT_EQ("33%", Value(*scene, "victoryRate"));
    EXPECT_EQ("170", Value(*scene, "totalCulture"));
    EXPECT_EQ("25", Value(*scene, "bestDomination"));
    EXPECT_EQ(1, scene->GetTotals().unfinished);

    const statstest::FilterCase cases[] = {
        {StatisticsScene::kPlayersFilter, 2, "1", "0", "0", "0%"},      // three players
        {StatisticsScene::kPlayersFilter, 1, "1", "1", "1", "50%"},     // two players
        {StatisticsScene::kRulesFilter, 1, "1", "0", "1", "100%"},      // two players, digital rules
        {StatisticsScene::kRulesFilter, 2, "0", "1", "0", "0%"},        // two players, tabletop rules
        {StatisticsScene::kOpponentsFilter, 4, "0", "0", "0", "-"},     // tabletop, level III alone
        {StatisticsScene::kOpponentsFilter, 1, "0", "1", "0", "0%"},    // tabletop, level A alone
    };
    for (const statstest::FilterCase& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Pick(*scene, c.filter, c.row));
        EXPECT_FALSE(scene->GetPageArea()->IsAHidden()) << "shown again after the choice";
        statstest::ExpectFigures(*scene, c);
    }
    EXPECT_TRUE(civtest::FileExists(Ram("statisticsram/data.html")));
    EXPECT_TRUE(civtest::FileExists(Ram("statisticsram/style.css")));
}

TEST_F(StatisticsScreenTest, ItClosesBesideThePanelAndKeepsItsFilters)
{
    StatisticsScene* scene = Open();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(menu->IsPaused()) << "the menu under the screen takes no taps";
    ASSERT_NO_FATAL_FAILURE(Pick(*scene, StatisticsScene::kPlayersFilter, 2));
    // A tap on the panel itself does nothing.
    ASSERT_TRUE(ClickAt(scene->GetBackground()->GetX() + 30, scene->GetBackground()->GetY() + 30));
    EXPECT_TRUE(game->FindScene(Zov::kStatisticsSceneTypeName));
    // Left of the panel, below the friends button that stays over every screen.
    ASSERT_TRUE(ClickAt(60, 700));
    EXPECT_FALSE(game->FindScene(Zov::kStatisticsSceneTypeName)) << "closed by a tap beside the panel";
    EXPECT_TRUE(scene->GetPageArea()->IsAHidden() && scene->GetPageArea()->IsBHidden());
    EXPECT_FALSE(menu->IsPaused()) << "and the menu is resumed";

    StatisticsScene* again = Open();
    EXPECT_EQ(scene, again) << "the menu keeps the scene";
    EXPECT_EQ(2, again->GetFilters().players);
    EXPECT_EQ("1", Value(*again, "gameFinished")) << "still the three-player totals";
    ASSERT_TRUE(Click(again->GetBackButton()));
    EXPECT_FALSE(game->FindScene(Zov::kStatisticsSceneTypeName));
    EXPECT_FALSE(menu->IsPaused());
    ASSERT_TRUE(Click(menu->Find("m_statistics"))) << "the menu answers taps again";
    EXPECT_TRUE(game->FindScene(Zov::kStatisticsSceneTypeName));
}

// A filter's face is its icon and a small caption kept inside the button;
// an entry of the open list is its picture and its title alone, in the middle.
TEST_F(StatisticsScreenTest, TheFiltersShowTheirCaptionsSmallAndTheirEntriesCentred)
{
    StatisticsScene* scene = Open();
    ASSERT_TRUE(scene);
    for (auto filter : {StatisticsScene::kPlayersFilter, StatisticsScene::kRulesFilter, StatisticsScene::kOpponentsFilter}) {
        SCOPED_TRACE(filter);
        Duv::UIDropdown* dropdown = scene->GetDropdown(filter);
        ASSERT_TRUE(dropdown);
        auto* face = dynamic_cast<Zov::SettingsArea*>(dropdown->GetPreview());
        ASSERT_TRUE(face);
        Duv::UITextArea* caption = face->GetCaption();
        EXPECT_EQ(Duv::UITextArea::kFitShrinkIfOverflow, caption->GetFitMode());
        EXPECT_EQ(20, caption->GetLabel()->GetFontSize());
        EXPECT_EQ((std::vector<float>{16, 40, 25, 80}),
                  (std::vector<float>{caption->GetPaddingTop(), caption->GetPaddingRight(), caption->GetPaddingBottom(),
                                      caption->GetPaddingLeft()}));
        EXPECT_GT(caption->GetHeight() - caption->GetPaddingTop() - caption->GetPaddingBottom(), 20.0f)
            << "room for the caption's line";
        ASSERT_TRUE(Click(dropdown));
        ASSERT_TRUE(dropdown->IsOpen());
        for (int i = 0; i < 5; ++i) Frame();
        // The open list on the top layer (8 stands for it), for drawing and for taps alike.
        Duv::Area* container = dropdown->GetListContainer();
        EXPECT_EQ(Duv::kLayerMax, container->GetDrawLayer(0));
        EXPECT_EQ(Duv::kLayerMax, container->GetAnimLayer(0));
        auto* entry = dynamic_cast<Zov::SettingsDetailArea*>(dropdown->GetList()->GetActiveView(0));
        ASSERT_TRUE(entry);
        EXPECT_FALSE(entry->GetSeparator()->IsVisible()) << "no line under a title without a text";
        Duv::UITextArea* title = entry->GetTitle();
        EXPECT_EQ(Duv::BMLabel::kAlignMiddle, title->GetLabel()->GetVAlign());
        EXPECT_EQ(0.0f, title->GetPaddingTop() + title->GetPaddingLeft());
        const Duv::Vec2f middle = entry->GetWorldCenter();
        const Duv::Vec2f centre = title->GetWorldCenter();
        EXPECT_NEAR(middle.x, centre.x, 2.0f);
        EXPECT_NEAR(middle.y, centre.y, 2.0f);
        ASSERT_TRUE(Click(dropdown->GetList()->GetActiveView(0)));
        for (int i = 0; i < 5; ++i) Frame();
    }
}

// A new window size lays the screens out at a new scale: the page's views,
// placed in window pixels, would stand where the area no longer is.
TEST_F(StatisticsScreenTest, ANewWindowSizeHidesThePage)
{
    StatisticsScene* scene = Open();
    ASSERT_TRUE(scene);
    ASSERT_FALSE(scene->GetPageArea()->IsAHidden());
    game->OnWindowResized();
    EXPECT_TRUE(scene->GetPageArea()->IsAHidden() && scene->GetPageArea()->IsBHidden());
}

}  // namespace
