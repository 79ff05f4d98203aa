// The mark-up helpers against fragments written out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "game/rules/image/PlayerImage.h"
#include "game/session/trace/LogMarkup.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Zov;

std::string S(const Vesk::String& s) { return s.CStr(); }

// These fragments start after the opening of the tag, so that First and Next can put the overlap
// attribute in front of the same icon text.
const std::string kCivil = "s='GameScene/action_ball_civil.png' height='f' />";
const std::string kMilitary = "s='GameScene/action_ball_military.png' height='f' />";
const std::string kWhiteX = "s='GameScene/white_actionX.png' height='f' />";
const std::string kRedX = "s='GameScene/red_actionX.png' height='f' />";
const std::string kPretolin = "s='GameScene/pretolin.png' height='f' />";
const std::string kShift = "pl='-50%' ";

std::string First(const std::string& icon) { return "<img " + icon; }
// The shift belongs to the position in the row and not to the kind of icon: whichever icon comes
// first goes without it, and those after it carry it.
std::string Next(const std::string& icon) { return "<img " + kShift + icon; }

TEST(LogMarkupTest, SignedNumbersPlainAndColoured)
{
    // Zero takes a plus sign like a gain but has a colour of its own, so the colour cannot be
    // chosen from the sign character alone.
    const struct {
        int n;
        const char* plain;
        const char* coloured;
    } cases[] = {
        {3, "+3", "<div color='c0ffc0'>+3</div>"},
        {0, "+0", "<div color='e0e0c0'>+0</div>"},
        {-2, "-2", "<div color='ff8080'>-2</div>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S(FormatSignedNumber(c.n)), c.plain);
        EXPECT_EQ(S(FormatColoredSignedNumber(c.n)), c.coloured);
    }
}

TEST(LogMarkupTest, WrapInColourByAtMarks)
{
    const Vesk::String red("ff0000");
    // Without an @ the whole text is coloured. With marks, the first opens the colour and the
    // second closes it, and both are dropped from the output. A single mark colours to the end of
    // the text, so the div is still closed.
    EXPECT_EQ(S(WrapInColor(Vesk::String("gain 3"), red)), "<div color='ff0000'>gain 3</div>");
    EXPECT_EQ(S(WrapInColor(Vesk::String("a @b@ c"), red)), "a <div color='ff0000'>b</div> c");
    EXPECT_EQ(S(WrapInColor(Vesk::String("a @b c"), red)), "a <div color='ff0000'>b c</div>");
}

TEST(LogMarkupTest, AmountsWithIcons)
{
    EXPECT_EQ(S(FormatFoodAmount(4)), "4<img src='GameScene/food.png' height='f' />");
    EXPECT_EQ(S(FormatResourceAmount(2)), "2<img src='GameScene/resources.png' height='f' />");
    EXPECT_EQ(S(FormatScienceAmount(7)), "7<img src='GameScene/science.png' height='f' />");
    // Only the number is inside the coloured div; the icon follows outside it, just as in
    // FormatFoodAmount.
    EXPECT_EQ(S(FormatFoodShortage(5)), "<div color='ff8080'>5</div><img src='GameScene/food.png' height='f' />");
    EXPECT_EQ(S(GetGrompelIconText()), "<img src='GameScene/icon_grompel.png' height='f' />");
    EXPECT_EQ(S(FormatAgesText({})), "");
}

TEST(LogMarkupTest, ActionIconRowsOverlapFromTheSecond)
{
    EXPECT_EQ(S(FormatActionIcons(0, 0, 0, 0, false)), "");
    EXPECT_EQ(S(FormatActionIcons(3, 0, 0, 0, false)), First(kCivil) + Next(kCivil) + Next(kCivil));
    // One of each kind fixes the order of the row: pretolin, civil, military, white cross, red
    // cross. The costs tested below rely on this order.
    EXPECT_EQ(S(FormatActionIcons(1, 1, 1, 1, true)),
              First(kPretolin) + Next(kCivil) + Next(kMilitary) + Next(kWhiteX) + Next(kRedX));
}

class ActionCostTest : public imagetest::ImageTest {
protected:
    void SetUp() override
    {
        ImageTest::SetUp();
        tolvarek = cards.Leader("TOLVAREK");
        board = new PlayerImage();
    }
    imagetest::Cards cards;
    const CardDefinition* tolvarek = nullptr;
    Vesk::RefPtr<PlayerImage> board;
};

TEST_F(ActionCostTest, CivilCostsWithAndWithoutAMilitaryActionStandingIn)
{
    // Civil actions pay first, then military ones if the leader is TOLVAREK, and what is still
    // unpaid becomes white crosses. With 2 civil, 1 military and a cost of 3, the leader turns the
    // third icon from a cross into a military action. Spare actions are not drawn: 3 left for a
    // cost of 2 shows two icons.
    const struct {
        int left;
        int military;
        bool tolvarek;
        int cost;
        std::string expected;
    } cases[] = {
        {2, 1, true, 3, First(kCivil) + Next(kCivil) + Next(kMilitary)},
        {2, 1, false, 3, First(kCivil) + Next(kCivil) + Next(kWhiteX)},
        {2, 0, true, 3, First(kCivil) + Next(kCivil) + Next(kWhiteX)},
        {3, 0, false, 2, First(kCivil) + Next(kCivil)},
        {0, 0, false, 2, First(kWhiteX) + Next(kWhiteX)},
    };
    for (const auto& c : cases) {
        board->civilActions = c.left;
        board->militaryActions = c.military;
        board->leader = c.tolvarek ? tolvarek : nullptr;
        EXPECT_EQ(S(FormatCivilActionCost(*board, c.cost)), c.expected) << c.left << "/" << c.cost;
    }
}

TEST_F(ActionCostTest, ShortageOfACostThatIsNotShortIsFlagged)
{
    board->civilActions = 1;
    // One civil action covers a cost of 1, so there is no shortage to draw and the marker text is
    // returned in place of icons.
    EXPECT_EQ(S(FormatCivilActionShortage(*board, 1)), "[ILLEGAL ACTION SHORTAGE]");
    board->leader = tolvarek;
    board->militaryActions = 1;
    EXPECT_EQ(S(FormatCivilActionShortage(*board, 2)), "[ILLEGAL ACTION SHORTAGE]");
    EXPECT_EQ(S(FormatCivilActionShortage(*board, 4)), First(kCivil) + Next(kMilitary) + Next(kWhiteX) + Next(kWhiteX));
}

TEST_F(ActionCostTest, MilitaryCostsShowRedCrossesForWhatIsMissing)
{
    board->militaryActions = 1;
    EXPECT_EQ(S(FormatMilitaryActionCost(*board, 3)), First(kMilitary) + Next(kRedX) + Next(kRedX));
    EXPECT_EQ(S(FormatMilitaryActionCost(*board, 1)), First(kMilitary));
    EXPECT_EQ(S(FormatMilitaryActionCostIfAny(*board, 0)), "");
    // The discount puts its icon in front of the cost and takes nothing off it: the one military
    // action is still shown.
    board->buildDiscount = true;
    EXPECT_EQ(S(FormatMilitaryActionCost(*board, 1)), First(kPretolin) + Next(kMilitary));
}

TEST_F(ActionCostTest, FoodCostIsJudgedWithoutTradeRoutesAndThePermissionComesBack)
{
    // A shown cost leaves the permission as it found it: a view that turned it
    // on changed the board, and a saved game then replayed to another board.
    for (const bool permitted : {false, true}) {
        SCOPED_TRACE(permitted ? "permitted" : "not permitted");
        // The stock of 2 is the boundary: a cost of 2 is just payable, and a cost of 3 is short.
        // The shortage shows the full price of 3, not the 1 that is missing. Both must come out
        // the same for either value of the permission.
        board->food = 2;
        board->tradeRouteAvailable = permitted;
        EXPECT_EQ(S(FormatFoodCost(*board, 2)), S(FormatFoodAmount(2)));
        EXPECT_EQ(S(FormatFoodCost(*board, 3)), S(FormatFoodShortage(3)));
        EXPECT_EQ(permitted, board->tradeRouteAvailable);
        board->resources = 0;
        EXPECT_EQ(S(FormatResourceCost(*board, 1, nullptr)),
                  "<div color='ff8080'>1</div><img src='GameScene/resources.png' height='f' />");
        // Checked again because the resource cost is a separate call that could also leave the
        // permission changed.
        EXPECT_EQ(permitted, board->tradeRouteAvailable);
    }
}

TEST_F(ActionCostTest, YellowTokenIconByFreeWorkers)
{
    board->freeWorkers = 0;
    EXPECT_EQ(S(FormatYellowTokenIcon(*board)), "<img src='GameScene/TokenYellowX.png' height='f' />");
    board->freeWorkers = 1;
    EXPECT_EQ(S(FormatYellowTokenIcon(*board)), "<img src='GameScene/TokenYellow.png' height='f' />");
}

TEST(LogMarkupTest, EveryIconTheMarkUpNamesIsAShippedPicture)
{
    // The operands of + are evaluated in no fixed order, so each FormatActionCost call gets a
    // string of its own and cannot depend on what another did with it.
    Vesk::String costs[3];
    const std::string markup = S(FormatActionIcons(1, 1, 1, 1, true) + FormatFoodAmount(1) + FormatResourceAmount(1) +
                                 FormatScienceAmount(1) + GetGrompelIconText() +
                                 PlayerImage::FormatActionCost(costs[0], 0, 0) +
                                 PlayerImage::FormatActionCost(costs[1], 1, 1) +
                                 PlayerImage::FormatActionCost(costs[2], 0, 1));
    // Icon rows name their picture with s= and single icons with src=, so both spellings have to
    // match.
    const std::regex source("(?:s|src)='([^']+)'");
    std::vector<std::string> missing;
    int named = 0;
    for (auto it = std::sregex_iterator(markup.begin(), markup.end(), source); it != std::sregex_iterator(); ++it) {
        ++named;
        const std::string path = (*it)[1];
        if (!std::filesystem::exists(civtest::DataDir() + "/" + path)) missing.push_back(path);
    }
    // Guards the check below, which would pass with nothing missing if the pattern matched
    // nothing. The icon row names five pictures and the four single icons one each, so at least
    // three more must come from the action costs.
    EXPECT_GE(named, 12);
    EXPECT_EQ(std::vector<std::string>{}, missing);
}

TEST(ActionFrameTest, TitleAndPlainLooks)
{
    const ActionFrame plain = CreateActionFrame(Vesk::String("x"), 600.0f, false, true, 0.5f);
    EXPECT_STREQ(plain.frameImage, "common/ActionFrame.png");
    EXPECT_EQ(plain.horizontalAlign, 2);
    EXPECT_EQ(plain.padding, 32.0f);
    EXPECT_EQ(plain.colour[0], 243);
    // The width is 200 plus the padding of 32 on both sides plus 10 more, which makes 274. The
    // height is 50 plus the two paddings only, which makes 114.
    EXPECT_EQ(plain.FrameWidth(200.0f), 274.0f);
    EXPECT_EQ(plain.FrameHeight(50.0f), 114.0f);
    const ActionFrame title = CreateActionFrame(Vesk::String("x"), 600.0f, true, false, 0.0f);
    EXPECT_STREQ(title.frameImage, "common/ActionFrame_top.png");
    EXPECT_EQ(title.horizontalAlign, 1);
    EXPECT_EQ(title.padding, 80.0f);
    EXPECT_EQ(title.insetLow, 0.45f);
    EXPECT_EQ(title.colour[0], 201);
}

}  // namespace
