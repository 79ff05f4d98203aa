// The special decisions: military discards, spoils of a war over technology,
// colonisation bids and sacrifices, war sacrifices, pact answers, aggression
// defence and the choice of an opponent, with their pure rules as tables.
#include "game/ai/eval/MilitaryExpectations.h"
#include "game/ai/eval/Probability.h"
#include "game/ai/search/SearchEvaluation.h"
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

// The choice of an opponent among several: a stronger one the player cannot
// hold off scores by the chance that his hand holds an aggression (and, far
// stronger, a war); a weaker one by the chance of the player's own
// aggression; an equal one by the draw alone, which cannot beat those.
TEST_F(SpecialDecisionsTest, ChoosingAnOpponentWeighsTheThreatOfEachAnswer)
{
    const MilitaryCardDefinition* cultureWar = cards.Military("{id: WAR_OVER_CULTURE, age: 1, type: W}");
    Player& C = *players[2];
    PlayerImage& IC = *C.GetImage();
    // What A cannot see of age I: one aggression in two cards, or one war in two.
    auto unseen = [&](std::initializer_list<const MilitaryCardDefinition*> list) {
        for (const MilitaryCardDefinition* card : {raid, plague, cultureWar}) A().RemoveUnseenMilitaryCard(card);
        for (const MilitaryCardDefinition* card : list) A().AddUnseenMilitaryCard(card);
    };
    auto warriors = [](PlayerImage& im, int count) {
        im.Slot(Zov::Area::Infantry, 0).count = count;
        im.Recalculate();
    };
    auto choose = [&](std::vector<Player*> answers) {
        IA().answers.clear();
        IA().questions.clear();
        for (Player* p : answers) IA().answers.push_back(Zov::AnswerOption(p, Vesk::String("p")));
        IA().questions.push_back(
            Zov::UnresolvedActionRef(new Zov::UnresolvedAction(Zov::UnresolvedAction::ChooseOpponent, plague)));
        Controller& c = MakeController(A(), 1);
        EXPECT_TRUE(c.AnswerQuestion());
        EXPECT_EQ(Posted().kind, EventKind::SendAnswer);
        return Posted().value;
    };
    MilHand(IC, plague);  // one card of age I in his hand
    warriors(IA(), 2);
    warriors(IB(), 2);

    // C is stronger by 2 and A has no defence cards: the aggression is a
    // toss-up (0.5): 50, against B's equal strength (the draw, below 1).
    unseen({raid, plague});
    warriors(IC, 4);
    ASSERT_FLOAT_EQ(0.5f, DrawProbability(0, 1, 1, 1));
    EXPECT_EQ(1, choose({&B(), &C}));
    EXPECT_EQ(0, choose({&C, &B()})) << "a later answer must score strictly more";
    // Without an aggression A cannot see, he holds none: 0 and the draw,
    // a fair contest with B's.
    unseen({plague, cultureWar});
    for (uint32_t seed : {1u, 2u, 3u}) {
        host.random.SetSeed(seed);
        Vesk::Random draws(seed);
        const float b = draws.NextFloat(), c = draws.NextFloat();
        EXPECT_EQ(c > b ? 1 : 0, choose({&B(), &C})) << seed;
    }
    // Far stronger (by more than 10): a war in his hand is a toss-up too,
    // worth half the difference five times over.
    warriors(IC, 2 + 12);
    ASSERT_GT(IC.strength - IA().strength, 10);
    EXPECT_EQ(1, choose({&B(), &C}));

    // C weaker, and A holds an aggression: scored by its chance of success,
    // 50 at a toss-up and 0 at a sure outcome; the draws decide the rest.
    warriors(IC, 1);
    MilHand(IA(), raid);
    Controller& probe = MakeController(A(), 1);
    const float v =
        AggressionSuccessChance(MakeLiveEvaluationNode(probe), IA().strength, IC.strength, IA(), IC, 0);
    for (uint32_t seed : {6u, 7u}) {
        host.random.SetSeed(seed);
        Vesk::Random draws(seed);
        const float b = draws.NextFloat(), c = 50.0f - std::fabs(v - 0.5f) * 100.0f + draws.NextFloat();
        EXPECT_EQ(c > b ? 1 : 0, choose({&B(), &C})) << seed << " chance " << v;
    }
    // Without an aggression a weaker one counts no more than an equal one.
    IA().militaryHand.clear();
    for (uint32_t seed : {4u, 5u}) {
        host.random.SetSeed(seed);
        Vesk::Random draws(seed);
        const float b = draws.NextFloat(), c = draws.NextFloat();
        EXPECT_EQ(c > b ? 1 : 0, choose({&B(), &C})) << seed;
    }
}

// A pact is accepted when the position gains by it: at level 2 the noise is
// at most 0.05 either way, so a clear gain is always taken and a clear loss
// always refused, whatever the draw.
TEST_F(SpecialDecisionsTest, PactsWithAClearGainAreAcceptedAndWithAClearLossRefused)
{
    const MilitaryCardDefinition* supremacy =
        cards.Military("{id: ACCEPTANCE_OF_SUPREMACY, age: 1, type: P, effect: {generic_effects: [0]}}");
    const MilitaryCardDefinition* protection =
        cards.Military("{id: PROMISE_OF_MILITARY_PROTECTION, age: 1, type: P, effect: {generic_effects: [0]}}");
    int accepted = 0, refused = 0;
    for (const MilitaryCardDefinition* pact : {supremacy, protection}) {
        for (bool side : {false, true}) {
            // The gain without the noise: the draw the evaluation takes, known beforehand.
            Controller& c = MakeController(A(), 2);
            host.random.SetSeed(11);
            Vesk::Random draws(11);
            const float noise = (draws.NextFloat() - 0.5f) * 0.1f;
            const float gain = c.EvaluatePact(pact, &B(), side) - noise;
            if (std::fabs(gain) <= 0.05f) continue;
            for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
                host.random.SetSeed(seed);
                ASSERT_TRUE(c.RespondToPact(pact, &B(), side));
                EXPECT_EQ(Posted().kind, EventKind::RespondPact);
                EXPECT_EQ(gain > 0, Posted().flag) << pact->GetId().CStr() << " side " << side << " gain " << gain;
            }
            (gain > 0 ? accepted : refused) += 1;
        }
    }
    EXPECT_GT(accepted, 0) << "a pact worth taking";
    EXPECT_GT(refused, 0) << "a pact worth refusing";
}

// The spoils of a won war over technology: the line the search chose names
// the special technologies taken, within the spoils; the war's second side
// has only the closing move.
TEST_F(SpecialDecisionsTest, SpoilsOfAWarOverTechnologyTakeWhatTheChosenLineNames)
{
    const MilitaryCardDefinition* techWar = cards.Military("{id: WAR_OVER_TECHNOLOGY, age: 2, type: W}");
    const CardDefinition* warfare = cards.Tech("WARFARE", "milit", 1, "M: 1", 0, 4);
    const CardDefinition* laws = cards.Tech("CODE_OF_LAWS", "civil", 1, "I: 1", 0, 6);
    const CardDefinition* maps = cards.Tech("CARTOGRAPHY", "expl", 1, "E: 1", 0, 4);
    IB().PutCardInPlay(warfare);
    IB().PutCardInPlay(laws);
    IB().PutCardInPlay(maps);
    IB().Recalculate();
    struct Case {
        bool won;
        int spoils;
    };
    for (const Case& k : {Case{true, 8}, Case{true, 4}, Case{false, 8}}) {
        SCOPED_TRACE(std::to_string(k.won) + " " + std::to_string(k.spoils));
        IA().wars.clear();
        Zov::UnresolvedActionRef war(k.won ? new Zov::UnresolvedAction(Zov::UnresolvedAction::War, techWar, &A(), &B(), 0)
                                           : new Zov::UnresolvedAction(Zov::UnresolvedAction::War, techWar, &B(), &A(), 0));
        war->amount1 = uint16_t(10 + k.spoils);
        war->amount2 = 10;
        IA().wars.push_back(war);
        const std::string live = LiveDump();
        Controller& c = MakeController(A(), 1);
        ASSERT_TRUE(c.StealBlueTechs());
        const MoveEvent& e = Posted();
        EXPECT_EQ(e.kind, EventKind::StealBlueTechs);
        int cost = 0, taken = 0;
        for (int i = 0; i < Zov::kSpecialTechCount; ++i) {
            if (!e.choices[i]) continue;
            ASSERT_TRUE(IB().specialTechs[i]) << "only what he has: " << i;
            cost += IB().specialTechs[i]->GetScienceCost();
            ++taken;
        }
        if (!k.won) {
            EXPECT_EQ(0, taken) << "the war's second side takes nothing";
        } else {
            EXPECT_LE(cost, k.spoils);
            EXPECT_GT(taken, 0) << "technologies for nothing are worth taking";
        }
        EXPECT_EQ(LiveDump(), live);
        EXPECT_EQ(SearchScope::GetFailedCount(), 0) << SearchScope::GetLastFailure();
    }
}

// A unit given up in a war: its strength (and the castle's bonus) counts on
// the player's side, the war's spoils move as its card says, and the unit
// that gains most is named, or none when giving one up gains nothing.
TEST_F(SpecialDecisionsTest, WarSacrificeWeighsTheSpoilsEachUnitTurns)
{
    const MilitaryCardDefinition* territoryWar = cards.Military("{id: WAR_OVER_TERRITORY, age: 1, type: W}");
    const MilitaryCardDefinition* cultureWar = cards.Military("{id: WAR_OVER_CULTURE, age: 2, type: W}");
    const MilitaryCardDefinition* techWar = cards.Military("{id: WAR_OVER_TECHNOLOGY, age: 2, type: W}");
    const CardDefinition* warfare = cards.Tech("WARFARE", "milit", 1, "M: 1", 0, 4);
    struct Case {
        const MilitaryCardDefinition* war;
        bool attacker;
        int a, b;  // the recorded strengths of the war's first and second player
        int gain;  // 1: the unit is worth giving up, 0: it is kept, -1: the evaluation's call
    };
    // One strength short of a turn in the spoils: the warriors' 1 turns it;
    // far behind or far ahead, a unit changes too little to be worth it.
    const Case cases[] = {
        {cultureWar, true, 5, 5, 1},   {cultureWar, false, 6, 5, 1},  {territoryWar, true, 5, 5, -1},
        {techWar, true, 5, 5, -1},     {cultureWar, true, 30, 2, 0},  {cultureWar, false, 30, 2, 0},
    };
    IB().culture = 20;
    IA().culture = 20;
    IB().PutCardInPlay(warfare);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.war->GetId().CStr() + std::string(k.attacker ? " attacker " : " defender ") +
                     std::to_string(k.a) + "/" + std::to_string(k.b));
        IA().wars.clear();
        IB().wars.clear();
        Player* first = k.attacker ? &A() : &B();
        Player* second = k.attacker ? &B() : &A();
        Zov::UnresolvedActionRef war(new Zov::UnresolvedAction(Zov::UnresolvedAction::War, k.war, first, second, 0));
        war->amount1 = uint16_t(k.a);
        war->amount2 = uint16_t(k.b);
        IA().wars.push_back(war);
        IB().wars.push_back(Zov::UnresolvedActionRef(new Zov::UnresolvedAction(*war)));
        const std::string live = LiveDump();
        Controller& c = MakeController(A(), 2);
        const float none = c.EvaluateWarSacrifice(nullptr);
        const float warriors = c.EvaluateWarSacrifice(inf[0]);
        ASSERT_TRUE(c.SacrificeUnitInWar());
        EXPECT_EQ(Posted().kind, EventKind::SacrificeUnitInWar);
        // The evaluation alone decides: the unit when it gains, none otherwise.
        EXPECT_STREQ(warriors > none ? "WARRIORS" : "", Posted().card.CStr()) << none << " " << warriors;
        if (k.gain == 1) {
            EXPECT_GT(warriors, none) << "turning the spoils is worth a unit";
        } else if (k.gain == 0) {
            EXPECT_LE(warriors, none) << "a unit that changes nothing is kept";
        }
        EXPECT_FALSE(c.GetSearchRoot());
        EXPECT_EQ(LiveDump(), live);
    }
    // Each war card moves its own spoils (yellow tokens, special technologies
    // and science, culture): winning it is worth more than losing it.
    IA().yellowBank = 6;
    IB().yellowBank = 6;
    IB().science = 5;
    IA().science = 5;
    for (const MilitaryCardDefinition* card : {territoryWar, techWar, cultureWar}) {
        SCOPED_TRACE(card->GetId().CStr());
        float value[2];
        for (int won : {0, 1}) {
            IA().wars.clear();
            IB().wars.clear();
            Zov::UnresolvedActionRef war(new Zov::UnresolvedAction(Zov::UnresolvedAction::War, card, &A(), &B(), 0));
            war->amount1 = uint16_t(won ? 14 : 2);
            war->amount2 = uint16_t(won ? 2 : 14);
            IA().wars.push_back(war);
            IB().wars.push_back(Zov::UnresolvedActionRef(new Zov::UnresolvedAction(*war)));
            value[won] = MakeController(A(), 2).EvaluateWarSacrifice(nullptr);
        }
        EXPECT_GT(value[1], value[0]);
    }
}

}  // namespace
}  // namespace aitest
