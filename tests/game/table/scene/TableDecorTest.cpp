// The heading banner at other heights, its title, the game's accordion's
// type, and the computer player's icon (portrait by level and gender, an
// empty icon without a level, the pulse not restarted, the bar).
#include "framework/ui/core/Label.h"
#include "framework/ui/display/ProgressBar.h"
#include "game/table/scene/TableDecor.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Vesk::RefPtr;

class TableDecorTest : public uitest::UITest {};

TEST_F(TableDecorTest, TheBannerScalesWithItsHeightAndTheLabelKeepsItsTitleInside)
{
    // Height sets the scale and width only stretches the middle: at height 64 the ornament is
    // drawn at 0.5 and each end is 47 wide. The two ends take 94 of the 500, so the middle is 406
    // wide and the right end starts at 47 + 406 = 453.
    RefPtr<Zov::FancyArea> banner(new Zov::FancyArea());
    banner->SetSize(500, 64);
    EXPECT_FLOAT_EQ(47, banner->GetLeftEnd()->GetWidth());
    EXPECT_FLOAT_EQ(64, banner->GetLeftEnd()->GetHeight());
    EXPECT_FLOAT_EQ(0.5f, banner->GetLeftOrnament()->GetScaleX());
    EXPECT_FLOAT_EQ(500 - 94, banner->GetMiddle()->GetWidth());
    EXPECT_FLOAT_EQ(47, banner->GetMiddle()->GetX());
    EXPECT_FLOAT_EQ(47 + 406, banner->GetRightEnd()->GetX());

    RefPtr<Zov::FancyLabel> label(new Zov::FancyLabel(400, 128));
    EXPECT_EQ(std::string("Super Title"), label->GetLabel()->GetText().CStr());
    // Resizing after construction must lay the title out again: it is inset by 31.33 on both
    // sides, which leaves 600 - 2 * 31.33 = 537.33, not a width based on the first 400.
    label->SetSize(600, 128);
    EXPECT_NEAR(31.33f, label->GetLabel()->GetX(), 0.01f);
    EXPECT_NEAR(537.33f, label->GetLabel()->GetWidth(), 0.01f);
    label->SetText("<b>Ann</b>");
    // GetText hands back the mark-up as it was set, tags included.
    EXPECT_EQ(std::string("<b>Ann</b>"), label->GetLabel()->GetText().CStr());
}

TEST_F(TableDecorTest, TheGamesAccordionAnswersForBothNamesTheFrameworksOnlyForItsOwn)
{
    RefPtr<Zov::Accordion> game(new Zov::Accordion());
    RefPtr<Duv::Accordion> framework(new Duv::Accordion());
    EXPECT_TRUE(game->IsKindOf(Zov::kGameAccordionTypeName));
    EXPECT_TRUE(game->IsKindOf(Duv::kAccordionTypeName));
    EXPECT_FALSE(framework->IsKindOf(Zov::kGameAccordionTypeName));
}

TEST_F(TableDecorTest, TheComputerPlayersIconPulsesOnceAndShowsItsProgress)
{
    EXPECT_EQ(std::string("avatars/ai/aif2.png"), Zov::AIIcon::PortraitFor(2, true).CStr());
    EXPECT_EQ(std::string("avatars/ai/ai2.png"), Zov::AIIcon::PortraitFor(2, false).CStr());

    // Level -1 builds no portrait, so the two calls below must cope with its absence and add no
    // children.
    RefPtr<Zov::AIIcon> empty(new Zov::AIIcon(-1, false, false));
    EXPECT_EQ(nullptr, empty->GetPortrait());
    empty->SetThinking(true);
    empty->SetProgress(0.5f);
    EXPECT_TRUE(empty->GetChildren().empty());

    RefPtr<Zov::AIIcon> icon(new Zov::AIIcon(1, false, false));
    icon->SetProgress(0.3f);
    EXPECT_FALSE(icon->GetProgressBar()->IsVisible()) << "no bar while the portrait is hidden";
    icon->SetThinking(true);
    EXPECT_TRUE(icon->GetPortrait()->IsVisible());
    EXPECT_TRUE(icon->GetPortrait()->IsAnimating());
    icon->SetThinking(true);
    EXPECT_TRUE(icon->GetPortrait()->IsAnimating()) << "the pulse goes on";
    // The value is rounded to a whole percent: 0.456 gives 45.6 and so 46, where cutting off the
    // fraction would give 45.
    icon->SetProgress(0.456f);
    EXPECT_TRUE(icon->GetProgressBar()->IsVisible());
    EXPECT_EQ(46, icon->GetProgressBar()->GetValue());
    // A negative progress hides the bar while the icon is still thinking.
    icon->SetProgress(-1);
    EXPECT_FALSE(icon->GetProgressBar()->IsVisible());
    icon->SetThinking(false);
    EXPECT_FALSE(icon->GetPortrait()->IsVisible());

    RefPtr<Zov::AIIcon> tutorial(new Zov::AIIcon(1, false, true));
    tutorial->SetThinking(true);
    EXPECT_FALSE(tutorial->GetPortrait()->IsVisible()) << "a tutorial shows no thinking";
}

}  // namespace
