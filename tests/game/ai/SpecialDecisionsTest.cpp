// The special decisions: military discards, spoils of a war over technology,
// colonisation bids and sacrifices, war sacrifices, pact answers, aggression
// defence and the choice of an opponent, with their pure rules as tables.
#include "game/rules/cards/CardIds.h"
#include "tests/game/ai/AiTestSupport.h"

namespace aitest {
namespace {

using namespace Zov::AI;

class SpecialDecisionsTest : public AiFixture {
protected:
    void SetUp() override
    {
        AiFixture::SetUp();
        plague = cards.Military("{id: EPIDEMIC, age: 1, type: E}");
        bonus1 = cards.Military("{id: DEFEND_1, age: 1, type: B}");
        bonus2 = cards.Military("{id: DEFEND_2, age: 2, type: B}");
        raid = cards.Military("{id: RAID_1, age: 1, type: A, effect: {PC: 1}}");
        territory = cards.Military("{id: FERTILE_LAND, age: 1, type: N, effect: {IF: 2}}");
    }
    // The aggression the player must answer: the attacker's strength is the
    // player's defence plus the gap
    void Attacked(int gap)
    {
        IA().Recalculate();
        IB().Recalculate();
        const int defence = IA().GetDefenceStrength(&IB(), false);
        Zov::UnresolvedActionRef q(new Zov::UnresolvedAction(Zov::UnresolvedAction::Aggression, raid, &B(), &A(),
                                                             defence + gap));
        IA().questions.push_back(q);
    }
    const MoveEvent& Posted() const { return host.posted.back().second; }

    const MilitaryCardDefinition *plague = nullptr, *bonus1 = nullptr, *bonus2 = nullptr, *raid = nullptr,
                                 *territory = nullptr;
};

TEST_F(SpecialDecisionsTest, DefenceTakesTheCardsClosestToTheDeficit)
{
    MilHand(IA(), plague);  // counts 1
    MilHand(IA(), bonus1);  // counts 2
    MilHand(IA(), bonus2);  // counts 4
    Attacked(3);
    Controller& c = MakeController(A(), 1);
    ASSERT_TRUE(c.AnswerQuestion());
    const MoveEvent& e = Posted();
    EXPECT_EQ(e.kind, EventKind::AggressionDefenseWithSacrifice);
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.positions, (std::vector<int>{0, 1}));
    EXPECT_STREQ(e.card.CStr(), "");
}

TEST_F(SpecialDecisionsTest, HopelessDefencePostsFailureWithoutCards)
{
    MilHand(IA(), plague);
    Attacked(5);
    Controller& c = MakeController(A(), 1);
    ASSERT_TRUE(c.AnswerQuestion());
    EXPECT_FALSE(Posted().flag);
    EXPECT_TRUE(Posted().positions.empty());
    EXPECT_STREQ(Posted().card.CStr(), "");
}

TEST_F(SpecialDecisionsTest, CastleSacrificeClosesWhatTheCardsCannot)
{
    env.civil.push_back(cards.Wonder(Zov::CardIds::HIMEJI_CASTLE, 2, "1", ", effect: {generic_effects: [2]}"));
    Complete(IA(), Zov::CardIds::HIMEJI_CASTLE, 2);
    MilHand(IA(), plague);
    MilHand(IA(), plague);
    IA().militaryActions = 1;  // one card at most
    Controller& c = MakeController(A(), 1);
    // The warriors give 1 + the castle's 2; a card that the sacrifice makes
    // unnecessary is taken back
    struct Case {
        int gap;
        std::vector<int> positions;
    };
    for (const Case& k : {Case{3, {}}, Case{4, {0}}}) {
        IA().questions.clear();
        Attacked(k.gap);
        ASSERT_TRUE(c.AnswerQuestion());
        const MoveEvent& e = Posted();
        EXPECT_TRUE(e.flag) << k.gap;
        EXPECT_STREQ(e.card.CStr(), "WARRIORS");
        EXPECT_EQ(e.positions, k.positions) << k.gap;
    }
}

TEST_F(SpecialDecisionsTest, SingleOpponentToChooseIsAnsweredAtOnce)
{
    IA().answers.push_back(Zov::AnswerOption(&B(), Vesk::String("B")));
    Zov::UnresolvedActionRef q(new Zov::UnresolvedAction(Zov::UnresolvedAction::ChooseOpponent, plague));
    IA().questions.push_back(q);
    Controller& c = MakeController(A(), 1);
    ASSERT_TRUE(c.AnswerQuestion());
    EXPECT_EQ(Posted().kind, EventKind::SendAnswer);
    EXPECT_EQ(Posted().value, 0);
}

TEST_F(SpecialDecisionsTest, MilitaryDiscardPostsExactlyTheCardsDue)
{
    for (const MilitaryCardDefinition* card : {plague, bonus1, raid, bonus2, territory}) MilHand(IA(), card);
    const std::string live = LiveDump();
    Controller& c = MakeController(A(), 1);
    ASSERT_TRUE(c.DiscardMilitaryCards(2));
    const MoveEvent& e = Posted();
    EXPECT_EQ(e.kind, EventKind::DiscardMilitaryCards);
    ASSERT_EQ(e.positions.size(), 2u);
    EXPECT_LT(e.positions[0], e.positions[1]);
    EXPECT_LT(e.positions[1], 5);
    EXPECT_EQ(LiveDump(), live);
    EXPECT_EQ(SearchScope::GetFailedCount(), 0) << SearchScope::GetLastFailure();
}

// A discard searched over many frames (one iteration each) goes on where
// it stopped and posts the cards of the discard decided in one frame.
TEST_F(SpecialDecisionsTest, ADiscardSearchedOverManyFramesPostsTheCardsOfOneFrame)
{
    for (const MilitaryCardDefinition* card : {plague, bonus1, raid, bonus2, territory, plague}) MilHand(IA(), card);
    std::vector<int> positions[2];
    int calls[2] = {0, 0};
    for (int cut = 0; cut < 2; ++cut) {
        host.random.SetSeed(99);
        Controller& c = MakeController(A(), 2);
        if (cut) c.SetStepMs(0.0);
        const size_t posted = host.posted.size();
        for (calls[cut] = 1; !c.DiscardMilitaryCards(3) && calls[cut] < 100000; ++calls[cut]) {
            EXPECT_EQ(host.posted.size(), posted) << "nothing is posted before the search ends";
        }
        ASSERT_EQ(host.posted.size(), posted + 1);
        positions[cut] = Posted().positions;
    }
    EXPECT_EQ(calls[0], 1);
    EXPECT_GT(calls[1], 1);
    EXPECT_EQ(positions[0].size(), 3u);
    EXPECT_EQ(positions[0], positions[1]);
    EXPECT_EQ(SearchScope::GetFailedCount(), 0) << SearchScope::GetLastFailure();
}

TEST_F(SpecialDecisionsTest, SpoilsWithoutAWarTakeNothing)
{
    Controller& c = MakeController(A(), 1);
    ASSERT_TRUE(c.StealBlueTechs());
    const MoveEvent& e = Posted();
    EXPECT_EQ(e.kind, EventKind::StealBlueTechs);
    for (bool taken : e.choices) EXPECT_FALSE(taken);
}

TEST_F(SpecialDecisionsTest, BidderWhoCannotOutbidPassesWithoutSearching)
{
    Controller& c = MakeController(A(), 1);
    const int strength = IA().GetColonizationStrength(true, false);
    std::vector<Player*> bidders{&A(), &B()};
    ASSERT_TRUE(c.BidForColony(territory, strength, false, bidders));
    EXPECT_EQ(Posted().kind, EventKind::ColonisationBid);
    EXPECT_TRUE(Posted().flag);
    EXPECT_FALSE(c.GetSearchRoot());
    EXPECT_FALSE(c.GetBidState());
}

TEST_F(SpecialDecisionsTest, BiddingEndsWithABidOrAPass)
{
    IA().Slot(Zov::Area::Infantry, 0).count = 3;
    IA().Recalculate();
    Controller& c = MakeController(A(), 2);
    const std::string live = LiveDump();
    std::vector<Player*> bidders{&A(), &B()};
    int calls = 0;
    while (!c.BidForColony(territory, 0, false, bidders) && ++calls < 10) {
    }
    const MoveEvent& e = Posted();
    EXPECT_EQ(e.kind, EventKind::ColonisationBid);
    if (!e.flag) {
        EXPECT_GE(e.value, 1);
        EXPECT_LE(e.value, IA().GetColonizationStrength(true, false));
    }
    EXPECT_FALSE(c.GetBidState());
    EXPECT_FALSE(c.GetSearchRoot());
    EXPECT_EQ(LiveDump(), live);
}

TEST_F(SpecialDecisionsTest, TableOfBiddingStops)
{
    struct Case {
        float net, last;
        bool singleRound;
        int bidders;
        bool stop;
    };
    const Case cases[] = {
        {0.0f, -1.0f, false, 3, true},    // not worth anything
        {0.5f, -1.0f, false, 3, false},   // the first bid weighed
        {0.48f, 0.5f, false, 3, true},    // fell by 0.02
        {0.49f, 0.5f, false, 3, false},   // fell by less
        {0.48f, 0.5f, true, 3, false},    // a single round ignores the fall
        {0.5f, 0.4f, false, 1, true},     // nobody left to outbid
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShouldStopBidding(c.net, c.last, c.singleRound, c.bidders), c.stop)
            << c.net << " " << c.last << " " << c.singleRound << " " << c.bidders;
    }
}

TEST_F(SpecialDecisionsTest, ColonySacrificeGivesUpEnoughForce)
{
    IA().Slot(Zov::Area::Infantry, 0).count = 3;
    IA().Recalculate();
    const std::string live = LiveDump();
    Controller& c = MakeController(A(), 1);
    ASSERT_TRUE(c.SacrificeUnitsForColony(2, territory));
    const MoveEvent& e = Posted();
    EXPECT_EQ(e.kind, EventKind::SacrificeUnits);
    EXPECT_EQ(e.units, (std::vector<Vesk::String>{Vesk::String("WARRIORS"), Vesk::String("WARRIORS")}));
    EXPECT_TRUE(e.cards.empty());
    EXPECT_EQ(LiveDump(), live);
}

TEST_F(SpecialDecisionsTest, WarSacrificeThatGainsNothingNamesNoUnit)
{
    Controller& c = MakeController(A(), 2);
    const std::string live = LiveDump();
    ASSERT_TRUE(c.SacrificeUnitInWar());
    EXPECT_EQ(Posted().kind, EventKind::SacrificeUnitInWar);
    EXPECT_STREQ(Posted().card.CStr(), "");
    EXPECT_FALSE(c.GetSearchRoot());
    EXPECT_EQ(LiveDump(), live);
}

TEST_F(SpecialDecisionsTest, PactAnswerLeavesTheBoardsAlone)
{
    const MilitaryCardDefinition* pact = cards.Military("{id: PEACE_TREATY, age: 1, type: P}");
    Controller& c = MakeController(A(), 2);
    const std::string live = LiveDump();
    ASSERT_TRUE(c.RespondToPact(pact, &B(), false));
    EXPECT_EQ(Posted().kind, EventKind::RespondPact);
    EXPECT_FALSE(c.GetSearchRoot());
    EXPECT_EQ(LiveDump(), live);
}

TEST_F(SpecialDecisionsTest, TableOfWarResults)
{
    const MilitaryCardDefinition* territoryWar = cards.Military("{id: WAR_OVER_TERRITORY, age: 1, type: W}");
    const MilitaryCardDefinition* cultureWar = cards.Military("{id: WAR_OVER_CULTURE, age: 2, type: W}");
    const MilitaryCardDefinition* techWar = cards.Military("{id: WAR_OVER_TECHNOLOGY, age: 2, type: W}");
    const MilitaryCardDefinition* hybrid = cards.Military("{id: WAR_HYBRID, age: 3, type: W}");
    struct Case {
        const MilitaryCardDefinition* war;
        int a, b, result;
    };
    const Case cases[] = {
        {territoryWar, 12, 3, 2},  {territoryWar, 3, 12, -2}, {territoryWar, 5, 5, 0},
        {cultureWar, 8, 6, 7},     {cultureWar, 6, 8, -7},   {cultureWar, 4, 4, 0},
        {techWar, 9, 2, 7},        {hybrid, 2, 9, -7},       {raid, 9, 2, 0},
        {nullptr, 9, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetWarResult(c.war, c.a, c.b), c.result) << (c.war ? c.war->GetId().CStr() : "none") << " " << c.a
                                                           << " " << c.b;
    }
}

}  // namespace
}  // namespace aitest
