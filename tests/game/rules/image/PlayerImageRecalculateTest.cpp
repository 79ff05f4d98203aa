// The recalculation of a board's rates and the small board-model operations
// that the change application and the opponents use.
#include <algorithm>

#include "tests/game/rules/image/PlayerImageRatesTestSupport.h"

namespace imagetest {
namespace {

namespace Area = Zov::Area;
using Zov::PlayerImage;

// Checks that a board's stored rates agree with a fresh computation, and that the small operations
// which change a board keep its parts consistent. Recalculate writes the rates and stocks into
// fields, and other methods then read those fields instead of the slots, so tests that skip it set
// food and resources by hand. The later tests cover removals, refunds and undo steps, where tokens
// and actions have to return to the counter they belong to.
class PlayerImageRecalculateTest : public RatesTest {};

TEST_F(PlayerImageRecalculateTest, RecalculateStoresEveryRateAndClampsHappiness)
{
    Develop(image, farm[1], 2, 1);   // food 4 per turn, 2 held
    Develop(image, mine[1], 1, 2);   // resources 2 per turn, 4 held
    Develop(image, lab[1], 2);       // science 4
    Develop(image, temple[1], 3);    // culture 3, happy 6
    Develop(image, inf[1], 2);       // strength 4
    image.government = Government("H: 5");
    image.completedWonders = {WonderWith("CARTOGRAPHERS", "E: 2")};
    const int before = image.recalcCount;
    EXPECT_EQ(image.Recalculate(), 2);
    EXPECT_EQ(image.recalcCount, before + 1);
    EXPECT_EQ(image.scienceRate, 4);
    EXPECT_EQ(image.cultureRate, 3);
    EXPECT_EQ(image.strength, 4);
    EXPECT_EQ(image.colonizationBonus, 2);
    EXPECT_EQ(image.happiness, 8);  // 11 faces, clamped
    EXPECT_EQ(image.food, 2);
    EXPECT_EQ(image.resources, 4);
    EXPECT_EQ(image.foodRate, 4);
    EXPECT_EQ(image.resourceRate, 2);
    image.government = Government("U: 9");
    // The new government replaces the one with H: 5, so the temple's 6 less 9 falls below zero and
    // the stored value stops at 0.
    image.Recalculate();
    EXPECT_EQ(image.happiness, 0);
}

TEST_F(PlayerImageRecalculateTest, ValuesAreTheSameWithAndWithoutExplanation)
{
    Develop(image, farm[0], 2);
    Develop(image, mine[1], 1);
    Develop(image, lab[2], 1);
    Develop(image, temple[0], 2);
    Develop(image, theater[2], 1);
    Develop(image, library[1], 1);
    Develop(image, arena[1], 1);
    Develop(image, inf[1], 3);
    Develop(image, cav[2], 1);
    image.tactic = cards.Military("{id: T, age: 1, type: T, tacticReq: [1, 1, 0], effect: {generic_effects: [3, 1]}}");
    image.completedWonders = {WonderWith("ST_PETERS_BASILICA", "C: 1"), WonderWith("MACHU_PICCHU", "H: 1")};
    image.yellowBank = 8;
    for (const char* leader : {"ORMESTIL", "SERRAVIN", "OBRIMA_SPORNAL", "IRMESTA_OF_TULM", "PENDRIK_WOLTRIM",
                               "HORMAK", "ESTRIVA_LOSKENDE", "TEVRO_DOMBREL", "KEMBRALT_HORVANTE"}) {
        SCOPED_TRACE(leader);
        SetLeader(image, leader, "1, 1");
        // Recalculate runs outside Lines and stores the plain values. Lines then installs a
        // builder and repeats the computations, so a rate that changes with explanation on shows
        // up as a mismatch. The collected lines themselves are dropped.
        image.Recalculate();
        Lines([&] {
            EXPECT_EQ(image.ComputeCulture(true), image.cultureRate);
            EXPECT_EQ(image.ComputeScience(true), image.scienceRate);
            EXPECT_EQ(image.ComputeStrength(true, Zov::UnitSelection::All), image.strength);
            // The stored happiness is held to 0 to 8, so the fresh value gets the same clamp
            // before the two are compared.
            EXPECT_EQ(std::clamp(image.ComputeHappiness(true), 0, 8), image.happiness);
            EXPECT_EQ(image.ComputeFood(true), image.foodRate);
            EXPECT_EQ(image.ComputeResources(true), image.resourceRate);
        });
    }
}

TEST_F(PlayerImageRecalculateTest, PredicatesAndValues)
{
    EXPECT_FALSE(image.HasLowerWorkedSlot(farm[0]));
    Develop(image, farm[0], 1);
    // A slot counts when it is in the same area, has a lower age and holds a worker. The checks
    // below change the area, then remove the worker, then ask about a wonder.
    EXPECT_TRUE(image.HasLowerWorkedSlot(farm[2]));
    EXPECT_FALSE(image.HasLowerWorkedSlot(mine[2]));
    image.Slot(Area::Farm, 0).count = 0;
    EXPECT_FALSE(image.HasLowerWorkedSlot(farm[2]));
    EXPECT_FALSE(image.HasLowerWorkedSlot(cards.Wonder("PYRAMIDS", 0, "1")));

    EXPECT_FALSE(image.IsCooperationPartnerOutOfScience());
    AddPact("SCIENTIFIC_COOPERATION", true);
    PlayerImage partner;
    renv.images[FakePlayer(1)] = &partner;
    // The partner's board is looked up through the environment, and this new board has no science
    // yet.
    EXPECT_TRUE(image.IsCooperationPartnerOutOfScience());
    partner.science = 1;
    EXPECT_FALSE(image.IsCooperationPartnerOutOfScience());

    image.leaderAgeUsed = 1 << 5;
    image.leaderAgeBits = 4;
    EXPECT_FALSE(image.IsLeaderAgeUsed(1));
    image.leaderAgeBits = 8;
    // With leaderAgeBits at 8, the set bit 5 answers for age 1 as well as for 5; with 4, age 1
    // does not see it.
    EXPECT_TRUE(image.IsLeaderAgeUsed(1));
    EXPECT_TRUE(image.IsLeaderAgeUsed(5));
    EXPECT_FALSE(image.IsLeaderAgeUsed(2));

    // Corruption is paid from resources first, then food.
    image.blueBank = 3;  // corruption 4
    // No slot holds a token here, so the payment is worked out from these stored fields. Tokens
    // changed without a refresh would not be noticed.
    image.resources = 1;
    image.food = 10;
    int r = -1, f = -1;
    EXPECT_EQ(image.ComputeCorruptionPayment(&r, &f), 4);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(f, 3);
    image.food = 2;
    // 1 resource and 2 food cover 3 of the 4; the return value is what can be paid, not what is
    // due.
    EXPECT_EQ(image.ComputeCorruptionPayment(&r, &f), 3);
}

TEST_F(PlayerImageRecalculateTest, BuildableWonderStages)
{
    EXPECT_EQ(image.GetBuildableWonderStages(true), 0);
    image.unfinishedWonder = cards.Wonder("COLOSSUS", 1, "2, 3, 4");
    image.specialTechs[Zov::SpecialConstruction] = cards.Civil("{id: MASONRY, age: 1, type: build}");  // 2 per action
    // With true the cost is left out: no resources have been given, yet both stages of one action
    // are allowed.
    EXPECT_EQ(image.GetBuildableWonderStages(true), 2);
    Develop(image, mine[1], 0, 2);  // 4 resources
    image.resources = 4;
    // The first stage costs 2, but two cost 2 + 3 = 5, more than the 4 held.
    EXPECT_EQ(image.GetBuildableWonderStages(false), 1);
    image.Slot(Area::Mine, 1).tokens = 3;
    // Nothing recalculates here, so the stored amount is kept in step with the tokens by hand: 3
    // tokens of 2 make 6, enough for two stages.
    image.resources = 6;
    EXPECT_EQ(image.GetBuildableWonderStages(false), 2);
    image.wonderStagesBuilt = 2;
    EXPECT_EQ(image.GetBuildableWonderStages(true), 1);
}

TEST_F(PlayerImageRecalculateTest, FamineUsesTheFoodProduction)
{
    Develop(image, farm[1], 1, 1);  // 2 food held, 2 produced
    image.food = 2;
    image.resources = 0;
    image.blueBank = 20;  // no corruption
    image.yellowBank = 3;  // consumption 4
    EXPECT_EQ(image.ComputeFamine(), 0);
    image.yellowBank = 0;  // consumption 6
    EXPECT_EQ(image.ComputeFamine(), 2);
    image.blueBank = 3;  // corruption 4, uncovered by resources, eats the held food
    // The corruption takes the 2 food held but not the 2 still to be produced, so the shortage is
    // 6 - 2 = 4 and not 6.
    EXPECT_EQ(image.ComputeFamine(), 4);
}

TEST_F(PlayerImageRecalculateTest, HandColonyLeaderAndTacticMutations)
{
    image.civilHand.emplace_back(new Zov::CivilHandEntry(farm[1], false));
    image.civilHand.emplace_back(new Zov::CivilHandEntry(lab[1], false));
    image.RemoveCivilHandEntry(0);
    ASSERT_EQ(image.civilHand.size(), 1u);
    EXPECT_EQ(image.civilHand[0]->card, lab[1]);
    image.RemoveCivilHandEntry(5);
    EXPECT_EQ(image.civilHand.size(), 1u);

    const MilitaryCardDefinition* a = cards.Military("{id: A, age: 1, type: N}");
    const MilitaryCardDefinition* b = cards.Military("{id: B, age: 1, type: N}");
    image.militaryHand = {{a, false}, {b, true}};
    image.RemoveMilitaryCard(0);
    ASSERT_EQ(image.militaryHand.size(), 1u);
    EXPECT_EQ(image.militaryHand[0].card, b);
    // This call also clears the flag on military hand entries, not just the slot selection checked
    // at the end of the test.
    image.ClearSacrificeSelection();
    EXPECT_FALSE(image.militaryHand[0].takenThisTurn);

    image.colonies = {a, b, a};
    image.RemoveColonyAt(2);  // that very entry, not the first equal one
    EXPECT_EQ(image.colonies, (std::vector<const MilitaryCardDefinition*>{a, b}));
    image.RemoveColonyAt(5);
    EXPECT_EQ(image.colonies.size(), 2u);
    image.RemoveColony(a);
    EXPECT_EQ(image.colonies, (std::vector<const MilitaryCardDefinition*>{b}));

    image.SetLeader(cards.Leader("BELVAMOR", 2, "1, 3"));
    EXPECT_EQ(image.leaderCounter, 3);
    image.ClearLeader();
    EXPECT_EQ(image.leader, nullptr);
    EXPECT_EQ(image.leaderCounter, 0);
    image.SetTactic(a, true);
    EXPECT_EQ(image.tactic, a);
    EXPECT_TRUE(image.tacticImproved);

    Develop(image, inf[1], 2);
    image.Slot(Area::Infantry, 1).selected = 1;
    image.ClearSacrificeSelection();
    EXPECT_EQ(image.Slot(Area::Infantry, 1).selected, 0);
}

TEST_F(PlayerImageRecalculateTest, RemoveFromPlayPactsAndQuestions)
{
    const CardDefinition* gov = Government("");
    const CardDefinition* masonry = cards.Civil("{id: MASONRY, age: 1, type: build}");
    image.government = gov;
    image.PutCardInPlay(masonry);
    Develop(image, lab[2], 1);
    image.RemoveFromPlay(gov);
    image.RemoveFromPlay(masonry);
    // A slot card only leaves play: the slot still points to it afterwards, while the government
    // and special technology pointers become null.
    image.RemoveFromPlay(lab[2]);
    EXPECT_EQ(image.government, nullptr);
    EXPECT_EQ(image.specialTechs[Zov::SpecialConstruction], nullptr);
    EXPECT_FALSE(image.Slot(Area::Lab, 2).inPlay);
    EXPECT_EQ(image.Slot(Area::Lab, 2).card, lab[2]);

    EXPECT_FALSE(image.RemovePact(Pact("PEACE_TREATY")));
    AddPact("OPEN_BORDERS_AGREEMENT", true);
    image.militaryActions = 2;
    image.usedMilitaryActions = 1;
    // Losing this pact costs one military action, taken from the used ones first: 2 left and 1
    // used become 2 and 0. In the second round no used action remains, so an available one goes,
    // from 2 to 1.
    EXPECT_TRUE(image.RemovePact(image.pacts[0]->card));
    EXPECT_TRUE(image.pacts.empty());
    EXPECT_EQ(image.usedMilitaryActions, 0);
    EXPECT_EQ(image.militaryActions, 2);
    AddPact("OPEN_BORDERS_AGREEMENT", true);
    EXPECT_TRUE(image.RemovePact(image.pacts[0]->card));
    EXPECT_EQ(image.militaryActions, 1);

    Zov::UnresolvedActionRef war(new Zov::UnresolvedAction(Zov::UnresolvedAction::War, nullptr));
    Zov::UnresolvedActionRef event(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, nullptr));
    Zov::UnresolvedActionRef event2(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, nullptr));
    image.wars = {war};
    image.questions = {event, event2};
    // The same call serves wars and questions and removes by identity, so the second event of the
    // same kind stays.
    image.RemoveQuestion(war.Get());
    image.RemoveQuestion(event.Get());
    EXPECT_TRUE(image.wars.empty());
    ASSERT_EQ(image.questions.size(), 1u);
    EXPECT_EQ(image.questions[0].Get(), event2.Get());
}

TEST_F(PlayerImageRecalculateTest, TokensWondersAndActionRefunds)
{
    Develop(image, farm[0], 1, 1);
    Develop(image, farm[1], 1, 2);
    Develop(image, mine[0], 1, 2);
    Develop(image, lab[1], 0, 1);
    image.blueBank = 0;
    image.ReturnTokensFromCards(3);  // farm A, lab I, then mine A
    EXPECT_EQ(image.Slot(Area::Farm, 0).tokens, 0);
    EXPECT_EQ(image.Slot(Area::Lab, 1).tokens, 0);
    EXPECT_EQ(image.Slot(Area::Mine, 0).tokens, 1);
    EXPECT_EQ(image.Slot(Area::Farm, 1).tokens, 2);
    EXPECT_EQ(image.blueBank, 3);

    const CardDefinition* louvre = cards.Wonder("LOUVRE", 2, "2, 2, 2");
    const CardDefinition* colossus = cards.Wonder("COLOSSUS", 1, "2, 2");
    const CardDefinition* ravaged = cards.Wonder("COLOSSUS_RAVAGED", 1, "2, 2");
    image.completedWonders = {colossus, louvre};
    image.adornedWonder = colossus;
    // The replacement keeps its place in the list, and adornedWonder moves along with it;
    // otherwise it would still point to the old card.
    image.ReplaceCompletedWonder(colossus, ravaged);
    EXPECT_EQ(image.completedWonders[0], ravaged);
    EXPECT_EQ(image.adornedWonder, ravaged);

    image.louvreTokens = 3;
    // The 3 tokens kept on LOUVRE become its 3 stages again, so the bank stays at 3.
    image.UncompleteLastWonder();
    EXPECT_EQ(image.unfinishedWonder, louvre);
    EXPECT_EQ(image.wonderStagesBuilt, 3);
    EXPECT_EQ(image.louvreTokens, 0);
    EXPECT_EQ(image.blueBank, 3);
    image.ReturnWonderTokens(1);
    EXPECT_EQ(image.wonderStagesBuilt, 2);
    EXPECT_EQ(image.blueBank, 4);
    image.louvreUsed = true;
    // This reverses TakeLouvreToken: one token leaves the bank, 4 to 3, and the used mark is
    // cleared.
    image.PutTokenOnLouvre();
    EXPECT_EQ(image.louvreTokens, 1);
    EXPECT_EQ(image.blueBank, 3);
    EXPECT_FALSE(image.louvreUsed);
    image.UncompleteLastWonder();  // the ravaged colossus: its stages come from the bank
    EXPECT_EQ(image.unfinishedWonder, ravaged);
    EXPECT_EQ(image.blueBank, 1);

    image.civilActions = 2;
    image.usedCivilActions = 1;
    image.RefundCivilAction();
    EXPECT_EQ(image.civilActions, 3);
    EXPECT_EQ(image.usedCivilActions, 0);
    image.RefundCivilAction();
    EXPECT_EQ(image.civilActions, 3);
    image.substituteActive = true;
    // While the substitute is active the refund goes to its own counter, even with
    // usedCivilActions at 0.
    image.RefundCivilAction();
    EXPECT_EQ(image.substituteCivilActions, 1);
    image.militaryActions = 0;
    image.usedMilitaryActions = 1;
    image.RefundMilitaryAction();
    image.RefundMilitaryAction();
    EXPECT_EQ(image.militaryActions, 1);
    EXPECT_EQ(image.usedMilitaryActions, 0);
}

TEST_F(PlayerImageRecalculateTest, RefreshStocks)
{
    Develop(image, farm[2], 1, 2);
    Develop(image, mine[2], 1, 1);
    // The stock is tokens times the card's yield, here 2 * 3, and the call both stores and returns
    // it.
    EXPECT_EQ(image.RefreshFoodStock(), 6);
    EXPECT_EQ(image.food, 6);
    EXPECT_EQ(image.RefreshResourceStock(), 3);
    EXPECT_EQ(image.resources, 3);
}

}  // namespace
}  // namespace imagetest
