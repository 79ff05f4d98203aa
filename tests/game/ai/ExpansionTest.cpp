// The children a search node gets: which moves are offered from hand-built
// positions, in which order and with which arguments, for the civil turn,
// the political phase and the special decisions' nodes.
#include <fstream>

#include "game/rules/cards/CardIds.h"
#include "tests/game/ai/AiTestSupport.h"

namespace aitest {
namespace {

using namespace Zov::AI;

class ExpansionTest : public AiFixture {
protected:
    void SetUp() override
    {
        AiFixture::SetUp();
        controller = &MakeController(A(), 1);
        harvest = cards.Action("BOUNTIFUL_HARVEST_1", 1, 2);
        frugality = cards.Action("FRUGALITY_1", 1, 1);
        richLand = cards.Action("RICH_LAND_1", 1, 1);
        reserves = cards.Action("RESERVES_1", 1, 2);
        pyramids = cards.Wonder("PYRAMIDS", 0, "2, 2");
        plainLeader = cards.Leader("TUTOR_A", 0);
        monarchy = cards.Civil("{id: MONARCHY, age: 1, type: G, technology_cost: [5, 2]}");
    }
    void TearDown() override
    {
        root.Reset();  // nodes tell their controller when they go
        AiFixture::TearDown();
    }
    // The root's children after its first expansion
    std::string Expanded()
    {
        root = MakeRoot(*controller);
        root->Expand();
        return Children(*root);
    }

    Controller* controller = nullptr;
    TreeNodeRef root;
    const CardDefinition *harvest = nullptr, *frugality = nullptr, *richLand = nullptr, *reserves = nullptr,
                         *pyramids = nullptr, *plainLeader = nullptr, *monarchy = nullptr;
};

TEST_F(ExpansionTest, FirstRoundOffersOnlyTheEndAndPlainTakes)
{
    session.round = 1;
    PutInRow(0, farm[1]);
    PutInRow(1, plainLeader);
    PutInRow(5, pyramids);
    IA().science = 10;
    Hand(IA(), harvest);
    EXPECT_EQ(Expanded(), "49(0) 44(0) 44(1) 44(5)");
}

TEST_F(ExpansionTest, TakesFollowTheCardCategory)
{
    PutInRow(0, farm[1]);   // developable now: take and develop
    PutInRow(1, plainLeader);     // a leader: take and play
    PutInRow(2, harvest);   // anything else: a plain take
    PutInRow(3, farm[1]);   // a duplicate further right: not offered again
    PutInRow(5, pyramids);  // a wonder
    PutInRow(6, mine[1]);   // not developable with the science left: taken for later
    IA().science = 3;
    IA().civilActions = 3;
    // The copy at 0 leaves the row at the end of the turn: the one at 3 is taken
    EXPECT_EQ(Expanded(), "49(0) 13(1) 44(2) 25(3) 42(5) 44(6)");
}

TEST_F(ExpansionTest, TakeAndDevelopCanOnlyBeFollowedByTheDevelopment)
{
    PutInRow(0, farm[1]);
    IA().science = 3;
    Expanded();
    TreeNodeRef take;
    for (const TreeNodeRef& c : root->GetChildren()) {
        if (c->GetMoveKind() == TAKE_AND_PLAY_TECH) take = c;
    }
    ASSERT_TRUE(take);
    Zov::Transaction scratch;
    take->PerformMove(*root, scratch);
    ASSERT_TRUE(take->Expand());
    const int last = (int)take->GetActingImage()->civilHand.size() - 1;
    EXPECT_EQ(Children(*take), "24(" + std::to_string(last) + ")");
    EXPECT_EQ(SearchScope::GetFailedCount(), 0) << SearchScope::GetLastFailure();
}

TEST_F(ExpansionTest, HandCardsGiveBoostersDevelopmentsAndHeldCards)
{
    IA().science = 5;
    IA().Slot(Zov::Area::Farm, 0).tokens = 6;
    IA().Slot(Zov::Area::Mine, 0).tokens = 6;
    Hand(IA(), harvest);    // 0: a booster of its own
    Hand(IA(), frugality);  // 1: held for raising population
    Hand(IA(), farm[1]);    // 2: developable
    Hand(IA(), reserves);   // 3: a booster with two choices
    Hand(IA(), richLand);   // 4: held for production buildings
    IA().Recalculate();
    // Population first, then buildings in grid order (the temples are at the
    // urban limit), each also with the held card that fits it
    EXPECT_EQ(Expanded(), "49(0) 19(0,0) 19(1,3) 19(2,3) 24(2) 30(0) 30(0,1) 37(0) 37(0,4) 37(4) 37(4,4) 37(8) 37(28)");
    EXPECT_EQ(root->GetHeldActionCards().at(Zov::ActionFrugality), std::vector<int>{1});
    EXPECT_EQ(root->GetHeldActionCards().at(Zov::ActionRichLand), std::vector<int>{4});
}

// An efficient upgrade suits production and urban buildings only: a unit's
// upgrade is never offered with it (the session would refuse it).
TEST_F(ExpansionTest, AnEfficientUpgradeIsOfferedForBuildingsButNotForUnits)
{
    const CardDefinition* efficient = cards.Action("EFFICIENT_UPGRADE_1", 1, 2);
    Develop(IA(), farm[1], 0);
    Develop(IA(), inf[1], 0);
    IA().Slot(Zov::Area::Mine, 0).tokens = 10;
    Hand(IA(), efficient);
    IA().Recalculate();
    Expanded();
    int withCard = 0;
    for (const TreeNodeRef& child : root->GetChildren()) {
        const Zov::AI::Move* move = child->GetMove();
        if (move->GetKind() != UPGRADE || move->GetSecond() != 0) continue;
        const CardDefinition* target = IA().techSlots[size_t(move->GetFirst() / 3)].card;
        EXPECT_FALSE(target->IsMilitaryUnitTech()) << Children(*root);
        ++withCard;
    }
    EXPECT_EQ(withCard, 1) << Children(*root);
}

TEST_F(ExpansionTest, UnhappyPlayerWithoutPopulationMayDestroy)
{
    IA().yellowBank = 0;
    IA().freeWorkers = 0;
    IA().civilActions = 1;
    IA().militaryActions = 0;
    IA().Recalculate();
    // Required happiness at an empty yellow bank is beyond what one temple gives
    ASSERT_LT(IA().happiness + IA().freeWorkers, IA().GetRequiredHappiness());
    EXPECT_EQ(Expanded(), "49(0) 32(0) 32(4) 32(8) 32(12)");
}

TEST_F(ExpansionTest, UnderTheOneLeaderRuleSulkiroIsNeverTaken)
{
    const CardDefinition* sulkiro = cards.Leader(Zov::CardIds::SULKIRO, 1);
    env.startSettings[{&A(), "oneLeader"}] = 1;
    PutInRow(0, sulkiro);
    PutInRow(1, plainLeader);
    EXPECT_EQ(Expanded(), "49(0) 13(1)");
    session.round = 1;
    EXPECT_EQ(Expanded(), "49(0) 44(1)");
}

TEST_F(ExpansionTest, PoliticalOptionsFollowTheMilitaryHand)
{
    const MilitaryCardDefinition* plague = cards.Military("{id: EPIDEMIC, age: 1, type: E}");
    const MilitaryCardDefinition* land = cards.Military("{id: FERTILE_LAND, age: 1, type: N}");
    const MilitaryCardDefinition* war = cards.Military("{id: WAR_OVER_CULTURE, age: 1, type: W, effect: {PC: 1}}");
    const MilitaryCardDefinition* pact = cards.Military("{id: PEACE_TREATY, age: 1, type: P}");
    for (const MilitaryCardDefinition* card : {plague, land, war, pact}) MilHand(IA(), card);
    root = MakeRoot(*controller);
    root->AddPoliticalMoves();
    const std::string children = Children(*root);
    // Events and territories are prepared; the war may be declared on both
    // other seats; pact offers come as weighted children; passing comes last
    EXPECT_EQ(children.substr(0, 28), "11(0) 11(1) 3(2,1) 3(2,2) 9(") << children;
    EXPECT_EQ(children.substr(children.size() - 4), "1(0)") << children;
    for (const TreeNodeRef& child : root->GetChildren()) {
        if (child->GetMoveKind() != OFFER_PACT) continue;
        const auto* offer = dynamic_cast<const WeightedTreeNode*>(child.Get());
        ASSERT_TRUE(offer);
        EXPECT_GT(offer->GetWeight(), 0.0f);
        EXPECT_LE(offer->GetWeight(), 1.0f);
    }
    // The partners' valuations ran on their own roots and left no node behind
    EXPECT_EQ(controller->GetLiveNodes(), 1 + (int)root->GetChildren().size());

    host.finalRound = true;
    root = MakeRoot(*controller);
    root->AddPoliticalMoves();
    EXPECT_EQ(Children(*root).find("3(2,"), std::string::npos);
}

// Every pact of the shipped card data, offered from a calm position to the
// two other seats: a pact whose partners stand alike is offered once to each;
// one with two sides may also be offered taking its second side, which is
// the only side a partner accepts of a pact that costs the first side.
TEST_F(ExpansionTest, PactsWithTwoSidesAreOfferedOnBothSides)
{
    std::ifstream file(civtest::DataDir() + "/cards-src/MilitaryCards.yaml");
    std::string line;
    int pacts = 0;
    while (std::getline(file, line)) {
        if (line.find("type: P,") == std::string::npos) continue;
        const MilitaryCardDefinition* pact = cards.Military(line.substr(line.find('{')));
        IA().militaryHand.clear();
        MilHand(IA(), pact);
        root = MakeRoot(*controller);
        root->AddPoliticalMoves();
        int sideA = 0, sideB = 0;
        for (const TreeNodeRef& child : root->GetChildren()) {
            if (child->GetMoveKind() != OFFER_PACT) continue;
            ++(child->GetMove()->GetFlag() ? sideA : sideB);
        }
        SCOPED_TRACE(pact->GetId().CStr());
        if (pact->GetPactFlag()) {
            EXPECT_EQ(2, sideA);
            EXPECT_EQ(0, sideB);
        } else {
            EXPECT_EQ(2, sideB);
        }
        ++pacts;
    }
    EXPECT_EQ(pacts, 11);
}

TEST_F(ExpansionTest, TovarikEndsTheTurnWithEitherBonus)
{
    IA().leader = cards.Leader(Zov::CardIds::TOVARIK, 2);
    IA().civilActions = 0;
    IA().militaryActions = 0;
    EXPECT_EQ(Expanded(), "49(1) 49(2)");
    env.rulesVersion = 265;
    EXPECT_EQ(Expanded(), "49(0)");
}

TEST_F(ExpansionTest, MilitaryDiscardLeavesRoomForTheDiscardsStillDue)
{
    const MilitaryCardDefinition* e = cards.Military("{id: EPIDEMIC, age: 1, type: E}");
    for (int i = 0; i < 4; ++i) MilHand(IA(), e);
    TreeNodeRef none(new MilDiscardTreeNode(*controller, host.row.Get(), nullptr, 0));
    none->Expand();
    EXPECT_EQ(Children(*none), "49(-777)");
    EXPECT_EQ(none->GetChildren()[0]->GetDepth(), 1);

    TreeNodeRef two(new MilDiscardTreeNode(*controller, host.row.Get(), nullptr, 2));
    two->Expand();
    EXPECT_EQ(Children(*two), "47(0) 47(1) 47(2)");
    // The second discard continues after the first one
    Zov::Transaction scratch;
    TreeNode& second = *two->GetChildren()[1];
    second.PerformMove(*two, scratch);
    second.Expand();
    EXPECT_EQ(Children(second), "47(2) 47(3)");
}

TEST_F(ExpansionTest, ColonisationAlreadyWonOffersOnlyItsEnd)
{
    Zov::TechSlot& warriors = IA().Slot(Zov::Area::Infantry, 0);
    warriors.count = 2;
    warriors.selected = 2;
    IA().Recalculate();
    TreeNodeRef won(new ColonizationTreeNode(*controller, host.row.Get(), nullptr, 1));
    ASSERT_TRUE(won->Expand());
    EXPECT_EQ(Children(*won), "49(-888)");
    EXPECT_TRUE(won->GetChildren()[0]->IsColonizationChoice());

    warriors.selected = 0;
    TreeNodeRef open(new ColonizationTreeNode(*controller, host.row.Get(), nullptr, 5));
    ASSERT_TRUE(open->Expand());
    EXPECT_EQ(Children(*open), "46(28)");
}

}  // namespace
}  // namespace aitest
