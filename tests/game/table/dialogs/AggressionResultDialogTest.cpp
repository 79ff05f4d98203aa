// The result of an aggression as every player sees it: the buildings a raid
// destroyed (one centred under the defender, two side by side, a third
// below) with half their costs rounded up as the gain, a plunder counted
// across, the choice text while the attacker chooses, and a defence showing
// the bonus cards' faces and the other cards' backs; the presenter picks
// them by the session's model, and OK closes them.
#include "framework/ui/cards/Card.h"
#include "framework/ui/display/ProgressBar.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/AggressionResultDialogs.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/LootAnimation.h"
#include "game/rules/cards/CardInstance.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/game/YamlCards.h"

namespace {

using Vesk::RefPtr;
using namespace Zov;

// Gives each test its own attacker and defender, each with an empty image the tests fill in, and
// card definitions written as short YAML. The dialogs are built straight from these and read back
// through their getters and children; only the presenter's test goes through a session model.
class AggressionResultDialogTest : public uitest::UITest {
protected:
    AggressionResultDialogTest()
    {
        // Loops over the members' addresses because the pointers themselves are assigned; a list
        // of the members would hold copies and leave the fixture's two null.
        for (auto* p : {&attacker, &defender}) {
            *p = new Player(nullptr);
            (*p)->SetImage(new PlayerImage);
        }
    }
    // The cost is part of the id, so buildings of different costs in one case are different cards:
    // a cost of 5 gives TEMPLE_5.
    const CardDefinition* Building(int cost)
    {
        return cards.Civil("{id: TEMPLE_" + std::to_string(cost) + ", age: 1, type: temple, building_cost: " +
                           std::to_string(cost) + "}");
    }
    // The middle in the parent's coordinates, with the scale counted in: x 10, width 100 and scale
    // 0.5 give 35. Components of different scale can so be compared by their middles.
    float CentreX(Duv::Component* c) { return c->GetX() + c->GetWidth() * c->GetScaleX() / 2; }

    // Declared before the players, so it is destroyed after them. The tests keep the definitions
    // it returns as plain pointers and never free them.
    gametest::YamlCards cards;
    RefPtr<Player> attacker, defender;
};

TEST_F(AggressionResultDialogTest, ARaidShowsTheDestroyedBuildingsAndHalfTheirCostRoundedUp)
{
    const MilitaryCardDefinition* raid = cards.Military("{id: RAID_1, age: 1, type: A}");
    // The costs tell rounding the sum from rounding each building. 5 gives 2.5, so 3; 1, 2 and 3
    // sum to 6, so 3, whereas halves rounded up one by one would make 1 + 1 + 2 = 4.
    struct Case {
        std::vector<int> costs;
        const char* gain;
        std::vector<float> offsets;  // from the defender's avatar
        // Measured against the first building's y, so the first entry has to be false.
        std::vector<bool> below;
    } cases[] = {
        {{5}, "+3", {0}, {false}},
        {{2, 4}, "+3", {-80, 80}, {false, false}},
        {{1, 2, 3}, "+3", {-80, 80, 0}, {false, false, true}},
    };
    for (const Case& c : cases) {
        // The gain is +3 in each case, so the number of buildings is added to tell the traces
        // apart: +31, +32, +33.
        SCOPED_TRACE(c.gain + std::to_string(c.costs.size()));
        std::vector<const CardDefinition*> destroyed;
        for (int cost : c.costs) destroyed.push_back(Building(cost));
        RefPtr<AggressionResultDialog> dialog(
            new AggressionResultDialog(raid, attacker.Get(), defender.Get(), 7, false, 0, 0, destroyed, nullptr));
        ASSERT_TRUE(dialog->GetGainLabel());
        // rfind from position 0 finds the gain only at the very start, so the label may go on with
        // more after the number.
        EXPECT_EQ(0, std::string(dialog->GetGainLabel()->GetText().CStr()).rfind(c.gain, 0));
        ASSERT_EQ(dialog->GetCrossed().size(), c.costs.size());
        // The avatar's x is taken as its middle without adding half its width, so an offset of 0
        // means centred under it.
        const float dx = dialog->GetDefenderAvatar()->GetX();
        for (size_t i = 0; i < c.costs.size(); ++i) {
            EXPECT_FLOAT_EQ(CentreX(dialog->GetCrossed()[i]) - dx, c.offsets[i]) << i;
            EXPECT_EQ(dialog->GetCrossed()[i]->GetY() > dialog->GetCrossed()[0]->GetY(), c.below[i]) << i;
        }
    }
}

TEST_F(AggressionResultDialogTest, APlunderCountsAcrossAndAChoiceOnlyTellsIt)
{
    const MilitaryCardDefinition* plunder = cards.Military("{id: PLUNDER_1, age: 1, type: A}");
    // Less than the 3 and 2 passed to the dialog below, so the rows' counts must come from the
    // arguments and not from what the defender holds.
    defender->GetImage()->resources = 1;
    defender->GetImage()->food = 0;
    RefPtr<AggressionResultDialog> result(
        new AggressionResultDialog(plunder, attacker.Get(), defender.Get(), 7, false, 3, 2, {}, nullptr));
    // Collected in the order of the dialog's children, so the comparison checks which row comes
    // first as well as the amounts.
    std::vector<int> moved;
    for (const auto& child : result->GetChildren())
        if (auto* row = dynamic_cast<LootAnimation*>(child.Get())) moved.push_back(row->GetMoved());
    EXPECT_EQ(moved, (std::vector<int>{3, 2})) << "resources, then food";

    // The flag is now true and both amounts are 0: nothing has been taken yet, so one text block
    // stands in place of the rows.
    RefPtr<AggressionResultDialog> choice(
        new AggressionResultDialog(plunder, attacker.Get(), defender.Get(), 7, true, 0, 0, {}, nullptr));
    int rows = 0, texts = 0;
    for (const auto& child : choice->GetChildren()) {
        rows += dynamic_cast<LootAnimation*>(child.Get()) != nullptr;
        texts += child->GetName() == Vesk::String("text_block");
    }
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(texts, 1);
}

TEST_F(AggressionResultDialogTest, TheDefenceShowsBonusCardsFaceUpAndOthersFaceDown)
{
    const MilitaryCardDefinition* raid = cards.Military("{id: RAID_1, age: 1, type: A}");
    // The null at the end means that no unit was given up; the next test passes one there.
    RefPtr<AggressionDefendedResultDialog> dialog(new AggressionDefendedResultDialog(
        raid, attacker.Get(), defender.Get(), 6, 8,
        {cards.Military("{id: BONUS_II, age: 2, type: B}"), cards.Military("{id: RAIDERS, age: 1, type: A}")},
        nullptr));
    // In the order the cards were passed: the type B card is face up, the type A card face down.
    EXPECT_EQ(dialog->GetFacesUp(), (std::vector<bool>{true, false}));
    // Both sides show their strength on their avatars' badges.
    for (Avatar* avatar : {dialog->GetAttackerAvatar(), dialog->GetDefenderAvatar()}) {
        ASSERT_TRUE(avatar);
        EXPECT_TRUE(avatar->IsStrengthVisible());
        EXPECT_FALSE(avatar->GetStrengthIcon()->GetChildren().empty()) << "the number";
    }
}

TEST_F(AggressionResultDialogTest, TheCastlesDefenceShowsTheUnitAndTheCardsInOneRow)
{
    const MilitaryCardDefinition* raid = cards.Military("{id: RAID_1, age: 1, type: A}");
    const CardDefinition* swordsmen = cards.Civil("{id: SWORDSMEN, age: 1, type: inf, effect: {x: 2}}");
    RefPtr<AggressionDefendedResultDialog> dialog(new AggressionDefendedResultDialog(
        raid, attacker.Get(), defender.Get(), 6, 8,
        {cards.Military("{id: BONUS_II, age: 2, type: B}"), cards.Military("{id: RAIDERS, age: 1, type: A}")},
        swordsmen));
    Duv::Area* row = dialog->GetCardsSummary();
    ASSERT_TRUE(row);
    std::vector<std::string> civil, military;
    int tokens = 0;
    for (const auto& child : row->GetChildren()) {
        // An area without a card falls through to the other branch, where the cast gives null, so
        // it is left out of both lists.
        if (auto* unit = dynamic_cast<Zov::BuildingImageArea*>(child.Get()); unit && unit->GetCard()) {
            civil.push_back(unit->GetCard()->GetCivil()->GetId().CStr());
            tokens += unit->GetCard()->GetYellowTokens();
        } else if (auto* card = dynamic_cast<MilitaryCard*>(child.Get())) {
            // The facing is joined to the id, so one comparison checks the cards, their order and
            // the side they show.
            military.push_back(std::string(card->GetDefinition()->GetId().CStr()) +
                               (card->GetFacing() == Duv::kFacingUp ? " up" : " down"));
        }
    }
    EXPECT_EQ(civil, std::vector<std::string>{"SWORDSMEN"});
    EXPECT_EQ(tokens, 1) << "one unit given up";
    EXPECT_EQ(military, (std::vector<std::string>{"BONUS_II up", "RAIDERS down"}));
    // The width is scaled before it is added, since a row shrunk to fit still reports its full
    // width.
    EXPECT_LE(row->GetX() + row->GetWidth() * row->GetScaleX(), dialog->GetWidth()) << "within the dialog";
    Duv::Component* text = dialog->FindChild("text_block");
    ASSERT_TRUE(text);
    // Leaves 20 units of play: the row may start that far above the lower edge of the text's box.
    EXPECT_GE(row->GetY(), text->GetY() + text->GetHeight() - 20) << "below the text, not over it";
}

TEST_F(AggressionResultDialogTest, AnInfiltrationCrossesOutTheWonderInProgressOrTheLeader)
{
    const MilitaryCardDefinition* infiltrate = cards.Military("{id: INFILTRATE, age: 2, type: A}");
    const CardDefinition* wonder = cards.Civil("{id: COLOSSUS, age: 1, type: W, wonder_cost: [2, 2]}");
    const CardDefinition* leader = cards.Civil("{id: KOSTRELA, age: 1, type: P}");
    // Stays set for the leader's round too, so the dialog must go by the card that was lost and
    // not by whether the defender has a wonder in progress.
    defender->GetImage()->unfinishedWonder = wonder;
    defender->GetImage()->wonderStagesBuilt = 1;
    for (const CardDefinition* lost : {wonder, leader}) {
        SCOPED_TRACE(lost->GetId().CStr());
        RefPtr<AggressionResultDialog> dialog(new AggressionResultDialog(
            infiltrate, attacker.Get(), defender.Get(), 7, false, 0, 0, {lost}, nullptr));
        ASSERT_EQ(dialog->GetCrossed().size(), 1u);
        Duv::Component* crossed = dialog->GetCrossed()[0];
        Avatar* avatar = dialog->GetDefenderAvatar();
        if (lost == wonder) {
            auto* picture = dynamic_cast<BuildingImageArea*>(crossed);
            ASSERT_TRUE(picture) << "the wonder as the board shows it";
            EXPECT_EQ(picture->GetCard()->GetCivil(), wonder);
            // One token for the one stage in wonderStagesBuilt, out of the two the wonder's cost
            // lists.
            EXPECT_EQ(picture->GetCard()->GetBlueTokens(), 1) << "at the stage he had reached";
            EXPECT_TRUE(picture->FindChild("cross"));
            EXPECT_FLOAT_EQ(CentreX(picture), avatar->GetX());
        } else {
            // A leader's cross has the avatar's own width and position, while the wonder gets a
            // picture of its own centred on it.
            EXPECT_FLOAT_EQ(crossed->GetWidth(), avatar->GetWidth()) << "the portrait crossed out";
            EXPECT_FLOAT_EQ(crossed->GetX(), avatar->GetX());
            EXPECT_FLOAT_EQ(crossed->GetY(), avatar->GetY());
        }
        // The same +6 for both, so it is not half the cost as in a raid: the wonder's 2 + 2 would
        // give +2, and the leader has no cost at all.
        EXPECT_EQ(std::string(dialog->GetGainLabel()->GetText().CStr()).rfind("+6", 0), 0u);
    }
}

TEST_F(AggressionResultDialogTest, ThePresenterShowsTheModelsAndOkClosesThem)
{
    DialogPresenter dialogs;
    RefPtr<Duv::Area> root(new Duv::Area);
    dialogs.SetRoot(root.Get());
    const MilitaryCardDefinition* raid = cards.Military("{id: RAID_1, age: 1, type: A}");
    RefPtr<InfoDialog> won(new InfoDialog(InfoDialog::AggressionResult));
    won->militaryCards = {raid};
    won->players = {attacker.Get(), defender.Get()};
    won->numbers = {7, 0, 0};
    won->flag = true;
    RefPtr<InfoDialog> defended(new InfoDialog(InfoDialog::AggressionDefendedResult));
    // The aggression comes first and the defender's cards after it. The presenter has to split
    // them, which is why one face is expected below and not two.
    defended->militaryCards = {raid, cards.Military("{id: BONUS_I, age: 1, type: B}")};
    defended->players = {attacker.Get(), defender.Get()};
    dialogs.ShowInfoDialog(*won);
    dialogs.ShowInfoDialog(*defended);
    // Both dialogs are up at once, so each must be found by its own model.
    EXPECT_TRUE(dynamic_cast<AggressionResultDialog*>(dialogs.FindInfoDialog(*won)));
    auto* shown = dynamic_cast<AggressionDefendedResultDialog*>(dialogs.FindInfoDialog(*defended));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetFacesUp(), std::vector<bool>{true}) << "the aggression's card is not a played one";
    // The tap is handed to the presenter with the button as its target, so no position on the
    // screen matters. The result is read from the model, which is what the session sees.
    dialogs.OnGesture(shown->GetOkButton(), RefPtr<Vesk::GestureEvent>(new Vesk::TapGestureEvent));
    EXPECT_TRUE(defended->IsClosed());
}

TEST_F(AggressionResultDialogTest, AWarsOutcomeCountsToTheBoardsAfterIt)
{
    // These are the totals after the war. The counter must end on the image's own figure, 10 for
    // culture and 6 for science, with nothing added to it.
    attacker->GetImage()->culture = 10;
    defender->GetImage()->culture = 2;
    attacker->GetImage()->science = 6;
    struct Case {
        const char* yaml;
        bool counted;
        int attackerAfter;
    } cases[] = {
        {"{id: WAR_OVER_CULTURE, age: 2, type: W}", true, 10},
        {"{id: WAR_OVER_TECHNOLOGY, age: 2, type: W}", true, 6},
        {"{id: WAR_OF_WORDS, age: 2, type: W}", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaml);
        RefPtr<WarResultDialog> dialog(
            new WarResultDialog(cards.Military(c.yaml), attacker.Get(), defender.Get(), 9, 2));
        // Stops the case on a mismatch, so the loot is not null when its number is read. The war
        // without a count expects no loot, and its attackerAfter is not used.
        ASSERT_EQ(dialog->GetLoot() != nullptr, c.counted);
        if (c.counted) { EXPECT_EQ(dialog->GetLoot()->GetAttackerNumber()->GetTarget(), c.attackerAfter); }
    }
}

}  // namespace
