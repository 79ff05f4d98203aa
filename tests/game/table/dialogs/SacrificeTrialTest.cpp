// Units given up and cards picked in a sacrifice dialog are marked on the
// dialog's own copy of the board: the strengths follow the choice, the live
// board stays as it was, whatever the dialog does before it posts.
#include <gtest/gtest.h>

#include "game/rules/image/PlayerImage.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/table/dialogs/SacrificeTrial.h"
#include "tests/game/YamlCards.h"

namespace {

using Vesk::RefPtr;

// Gives each test a live board of three warriors and one knight with one bonus card in hand. The
// board's slots hold plain pointers to definitions obtained from cards, which is declared first
// and so is destroyed after the board.
class SacrificeTrialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        warriors = cards.Civil("{id: WARRIORS, age: 0, type: inf, effect: {x: 1}}");
        knights = cards.Civil("{id: KNIGHTS, age: 1, type: cav, effect: {x: 2}}");
        live = new Zov::PlayerImage;
        // The last value is the number of units: three of strength 1 here and one of strength 2
        // below, 3 * 1 + 1 * 2 = 5 in all.
        live->techSlots[Zov::SlotIndex(Zov::Area::Infantry, 0)] = {true, false, warriors, 3};
        live->techSlots[Zov::SlotIndex(Zov::Area::Cavalry, 1)] = {true, false, knights, 1};
        live->militaryHand.push_back({cards.Military("{id: BONUS_I, age: 1, type: B}"), false});
    }
    gametest::YamlCards cards;
    const Zov::CardDefinition* warriors = nullptr;
    const Zov::CardDefinition* knights = nullptr;
    RefPtr<Zov::PlayerImage> live;
};

TEST_F(SacrificeTrialTest, TheChoiceLivesOnTheDialogsCopy)
{
    const int liveStrength = live->ComputeStrength(false, 2);
    ASSERT_EQ(5, liveStrength);
    {
        Zov::SacrificeTrial trial(*live);
        EXPECT_TRUE(trial.SacrificeUnit(warriors));
        EXPECT_TRUE(trial.SacrificeUnit(knights));
        EXPECT_FALSE(trial.SacrificeUnit(knights)) << "only one knight";
        EXPECT_TRUE(trial.SelectHandCard(0, true));
        // The hand holds a single card at index 0, so index 3 is refused and must not show up in
        // the event below.
        EXPECT_FALSE(trial.SelectHandCard(3, true));
        // One warrior and one knight given up make 1 + 2 = 3, which leaves 5 - 3 = 2. The refused
        // second knight is not counted.
        EXPECT_EQ(3, trial.GetStrengthGiven());
        EXPECT_EQ(2, trial.GetStrengthKept());

        Zov::EventSacrificeUnits event;
        // The event carries card ids, in the order in which the units were given up. They are
        // copied into std::string so that the vectors can be compared whole.
        trial.FillEvent(event);
        std::vector<std::string> units, picked;
        for (const auto& id : event.unitCardIds) units.push_back(id.CStr());
        for (const auto& id : event.militaryCardIds) picked.push_back(id.CStr());
        EXPECT_EQ((std::vector<std::string>{"WARRIORS", "KNIGHTS"}), units);
        EXPECT_EQ((std::vector<std::string>{"BONUS_I"}), picked);

        // Nothing of it reached the live board.
        for (const Zov::TechSlot& slot : live->techSlots) EXPECT_EQ(0, slot.selected);
        EXPECT_FALSE(live->militaryHand[0].takenThisTurn);
        EXPECT_EQ(liveStrength, live->ComputeStrength(false, 1)) << "the others: every unit";

        // Reset clears the whole choice at once: nothing is left to return, and the strength kept
        // is the full 5 again.
        trial.Reset();
        EXPECT_EQ(0, trial.GetSacrificed(warriors));
        EXPECT_FALSE(trial.ReturnUnit(warriors));
        EXPECT_EQ(5, trial.GetStrengthKept());
    }
    EXPECT_EQ(liveStrength, live->ComputeStrength(false, 2)) << "cancelled: the live board as before";
}

}  // namespace
