// The loot counted across in a result dialog: never more than the giver
// has, in either direction, and nothing to move shown as "-" without arrow.
#include "framework/ui/display/ProgressBar.h"
#include "game/table/dialogs/LootAnimation.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Vesk::RefPtr;

class LootAnimationTest : public uitest::UITest {};

TEST_F(LootAnimationTest, MovesWhatTheGiverHas)
{
    struct Case {
        int a, b, amount, moved;
        const char* label;
        bool arrow;
    } cases[] = {
        {4, 3, 5, 3, "3", true},     // the defender had only 3
        {4, 9, 5, 5, "5", true},
        {2, 9, -5, -2, "2", true},   // the other way: the attacker had only 2
        {4, 3, 0, 0, "-", false},
        {4, 0, 5, 0, "-", false},
    };
    for (const Case& c : cases) {
        RefPtr<Zov::LootAnimation> row(new Zov::LootAnimation("Cards/img/food.png", c.a, c.b, c.amount, 900, 0.5f));
        EXPECT_EQ(c.moved, row->GetMoved()) << c.a << " " << c.b << " " << c.amount;
        EXPECT_EQ(Vesk::String(c.label), row->GetAmountLabel()->GetText());
        EXPECT_EQ(c.arrow, row->GetArrow() != nullptr);
        EXPECT_EQ(c.a + c.moved, row->GetAttackerNumber()->GetTarget());
        EXPECT_EQ(c.b - c.moved, row->GetDefenderNumber()->GetTarget());
    }
}

TEST_F(LootAnimationTest, ANegativeDelayLeavesTheNumbersStill)
{
    RefPtr<Zov::LootAnimation> row(new Zov::LootAnimation("Cards/img/food.png", 4, 3, 5, 900, -1));
    EXPECT_EQ(4, row->GetAttackerNumber()->GetTarget());
    EXPECT_EQ(3, row->GetDefenderNumber()->GetTarget());
    EXPECT_EQ(3, row->GetMoved());
}

}  // namespace
