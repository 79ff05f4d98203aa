// Where a dragged worker may go and what its badge shows, on fixed boards
// whose costs are worked out by hand: a lab of cost 6 over a lab of cost 3
// (an upgrade of 3), the lab leader's discount, the urban limit of a board
// without government (2), and the missing civil or military action.
#include "game/table/input/ActionHints.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"

namespace imagetest {
namespace {

using Zov::BadgePicture;
using Zov::CostBadge;

const BadgePicture kFrame{"Cards/img/resource_cost.png", 130, 130, 0, 0};
const BadgePicture kBonusFrame{"Cards/img/cards_cost_bonus/resource_cost.png", 130, 130, 0, 0};
const BadgePicture kMilitaryFrame{"Cards/img/resource_cost_military.png", 130, 130, 0, 0};
const BadgePicture kDenied{"Cards/img/resource_cost_denied.png", 184, 130, 0, 0};
const BadgePicture kResource{"Cards/img/resource_small.png", 115, 90, 152.5f, 76, true};
const BadgePicture kPretolin{"GameScene/pretolin.png", 100, 100, -50, 0};
const BadgePicture kNoCivil{"Cards/img/no_civ_action.png", 116, 106, 0, 0};
const BadgePicture kNoMilitary{"Cards/img/no_mil_action.png", 116, 106, 0, 0};

class ActionHintsTest : public ImageTest {
protected:
    void SetUp() override
    {
        ImageTest::SetUp();
        MakeGrid();
        Develop(board, lab[0], 1);
        Develop(board, lab[1], 0);
        Develop(board, inf[0], 1);
        board.freeWorkers = 1;
        board.civilActions = 4;
        board.militaryActions = 2;
    }
    static void ExpectBadge(const CostBadge& badge, const std::vector<BadgePicture>& pictures, int cost, float x = 0,
                            float y = 0)
    {
        EXPECT_EQ(pictures, badge.pictures);
        EXPECT_EQ(cost, badge.cost);
        if (cost < 0) return;
        EXPECT_FLOAT_EQ(x, badge.numberX);
        EXPECT_FLOAT_EQ(y, badge.numberY);
    }
    PlayerImage board;
};

TEST_F(ActionHintsTest, BuildBadgesOfAFreeWorker)
{
    board.resources = 6;
    EXPECT_TRUE(Zov::IsBuildHintAllowed(board, lab[1]));
    ExpectBadge(Zov::MakeBuildCostBadge(board, lab[1]), {kFrame, kResource}, 6, 65, 66);

    board.resources = 5;
    EXPECT_FALSE(Zov::IsBuildHintAllowed(board, lab[1]));
    ExpectBadge(Zov::MakeBuildCostBadge(board, lab[1]), {kDenied}, 6, 70, 66);

    // The lab leader's discount: one resource short is enough, and the badge says 5.
    SetLeader(board, "PRETOLIN");
    EXPECT_TRUE(Zov::IsBuildHintAllowed(board, lab[1]));
    ExpectBadge(Zov::MakeBuildCostBadge(board, lab[1]), {kPretolin, kBonusFrame, kResource}, 5, 65, 66);
    board.pretolinDiscountUsed = true;
    EXPECT_FALSE(Zov::IsBuildHintAllowed(board, lab[1]));

    board.resources = 20;
    board.civilActions = 0;
    ExpectBadge(Zov::MakeBuildCostBadge(board, lab[1]), {kNoCivil}, -1);
    board.civilActions = 1;
    board.militaryActions = 0;
    ExpectBadge(Zov::MakeBuildCostBadge(board, inf[0]), {kNoMilitary}, -1);
    board.militaryActions = 1;
    ExpectBadge(Zov::MakeBuildCostBadge(board, inf[0]), {kMilitaryFrame, kResource}, 2, 65, 66);

    // Two labs stand already: the limit of a board without government, and no number.
    board.GetTechSlot(lab[0])->count = 2;
    EXPECT_FALSE(Zov::IsBuildHintAllowed(board, lab[1]));
    ExpectBadge(Zov::MakeBuildCostBadge(board, lab[1]), {{"Cards/img/urban_limit_denied2.png", 130, 130, 0, 0}}, -1);
}

TEST_F(ActionHintsTest, UpgradeBadgesAndThePoolOfAWorkerDraggedOffABuilding)
{
    board.resources = 3;
    EXPECT_TRUE(Zov::IsUpgradeCandidate(board, lab[0], lab[1]));
    EXPECT_FALSE(Zov::IsUpgradeCandidate(board, lab[0], temple[0])) << "another kind";
    EXPECT_TRUE(Zov::IsUpgradeHintAllowed(board, lab[0], lab[1]));
    EXPECT_TRUE(Zov::GetsUpgradeBadge(lab[0], lab[1]));
    EXPECT_FALSE(Zov::GetsUpgradeBadge(lab[1], lab[0])) << "an earlier age is judged but gets no badge";
    EXPECT_FALSE(Zov::GetsUpgradeBadge(lab[0], lab[0]));
    ExpectBadge(Zov::MakeUpgradeCostBadge(board, lab[0], lab[1]), {kFrame, kResource}, 3, 65, 66);

    board.resources = 2;
    EXPECT_FALSE(Zov::IsUpgradeHintAllowed(board, lab[0], lab[1]));
    ExpectBadge(Zov::MakeUpgradeCostBadge(board, lab[0], lab[1]), {kDenied}, 3, 70, 66);
    SetLeader(board, "PRETOLIN");
    ExpectBadge(Zov::MakeUpgradeCostBadge(board, lab[0], lab[1]), {kPretolin, kFrame, kResource}, 2, 65, 66);

    // Back to the pool: only a missing action of the building's kind says no.
    EXPECT_TRUE(Zov::MakeUpgradeCostBadge(board, lab[0], nullptr).IsEmpty());
    EXPECT_FALSE(Zov::IsDestroyHintDenied(board, lab[0]));
    board.civilActions = 0;
    EXPECT_TRUE(Zov::IsDestroyHintDenied(board, lab[0]));
    EXPECT_FALSE(Zov::IsDestroyHintDenied(board, inf[0])) << "a unit needs a military action";
    board.pretolinDiscountUsed = true;
    ExpectBadge(Zov::MakeUpgradeCostBadge(board, lab[0], nullptr), {kNoCivil}, -1);
    board.militaryActions = 0;
    EXPECT_TRUE(Zov::IsDestroyHintDenied(board, inf[0]));
    ExpectBadge(Zov::MakeUpgradeCostBadge(board, inf[0], inf[1]), {kNoMilitary}, -1);
}

}  // namespace
}  // namespace imagetest
