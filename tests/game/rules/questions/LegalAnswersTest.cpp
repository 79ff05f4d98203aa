// The legal answers of each question type, in the order the saved games rely on.
#include <functional>

#include "game/rules/cards/CardIds.h"
#include "tests/game/rules/questions/QuestionTestSupport.h"

namespace qtest {
namespace {

using Zov::CivilHandEntry;
using Zov::CivilHandEntryRef;
namespace Ids = Zov::CardIds;

// Adds nothing to QuestionTest. Each test sets up image and other, queues a question with Ask and
// compares the texts from Build with literals; where the whole list is compared, a moved answer
// fails just like a wrong amount.
class LegalAnswersTest : public QuestionTest {};

TEST_F(LegalAnswersTest, SimpleEventsListTheirAnswersInOrder)
{
    struct Case {
        const char* card;
        std::function<void()> board;
        Strings expected;
    };
    // RAIDERS takes 2 in total: with 3 food, the splits that need resources the player lacks stay
    // listed as unavailable. With 1 food or 1 resource the loss shrinks to what is there.
    // POLITICS_OF_APPEASEMENT wants 4 of one kind: with 3 of each nothing can be paid, so a bare
    // answer is added to let the player go on, and with 4 science it disappears.
    const std::vector<Case> cases = {
        {Ids::DEVELOPMENT_OF_MARKETS, [] {}, {"+ r2 'ab-event-gain-res|2'", "+ f2 'ab-event-gain-food|2'"}},
        {Ids::RAIDERS, [&] { image.food = 1; }, {"+ f-1 'ab-event-lose-food|1'"}},
        {Ids::RAIDERS, [&] { image.resources = 1; }, {"+ r-1 'ab-event-lose-res|1'"}},
        {Ids::RAIDERS, [] {}, {"+ 'ab-event-lose-nothing'"}},
        {Ids::RAIDERS,
         [&] { image.food = 3; },
         {"+ f-2 'ab-event-lose-food|2'", "- f-1 r-1 'ab-event-lose-res+food|1|1'", "- r-2 'ab-event-lose-res|2'"}},
        {Ids::POLITICS_OF_APPEASEMENT,
         [&] { image.food = image.resources = image.science = 3; },
         {"- f4 'ab-pay-food|4'", "- r4 'ab-pay-res|4'", "- Y s4 'ab-pay-sci|4'", "+"}},
        {Ids::POLITICS_OF_APPEASEMENT,
         [&] { image.food = image.resources = 3, image.science = 4; },
         {"- f4 'ab-pay-food|4'", "- r4 'ab-pay-res|4'", "+ Y s4 'ab-pay-sci|4'"}},
        {Ids::INTERNATIONAL_AGREEMENT,
         [] {},
         {"+ Y 'ab-international-agreement-accept'", "+ 'ab-international-agreement-decline'"}},
        {Ids::DEVELOPMENT_OF_WARFARE,
         [&] { image.freeWorkers = 0; },
         {"- Y 'ab-event-dev-warriors-no-free|" + std::string(inf[0]->GetAccusativeName().CStr()) + "'", "+"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // A new image drops the question and the stock of the case before. It has to come before
        // board runs, or the changes made there would be lost.
        image = PlayerImage();
        image.player = FakePlayer(0);
        Develop(image, inf[0], 1);
        c.board();
        Ask(UnresolvedAction::Event, Mil(c.card, 1, "E"));
        EXPECT_EQ(Build(), c.expected);
    }
}

// One question is rebuilt under three boards, since Build works from the image as it stands.
// Comparing just the start leaves the label's arguments free.
TEST_F(LegalAnswersTest, DevelopmentOfReligionTellsWhyTheTempleCannotBeBuilt)
{
    image.government = cards.Civil("{id: DESPOTISM, age: 0, type: G, build_limit: 2}");
    Develop(image, temple[0], 0);
    Ask(UnresolvedAction::Event, Mil(Ids::DEVELOPMENT_OF_RELIGION, 0, "E"));
    image.freeWorkers = 1;
    Strings answers = Build();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].substr(0, 30), "+ Y 'ab-event-dev-temple-build");
    image.freeWorkers = 0;
    EXPECT_EQ(Build()[0].substr(0, 32), "- Y 'ab-event-dev-temple-no-free");
    image.freeWorkers = 1;
    image.Slot(Zov::Area::Temple, 0).count = 9;
    EXPECT_EQ(Build()[0].substr(0, 36), "- Y 'ab-event-dev-temple-urban-limit");
}

// Version 257 sorts the buildings by age across farms and mines: AGRICULTURE, BRONZE, IRRIGATION.
// Version 258 finishes the farms before the mine. The event takes 1 off the prices: MONARCHY 3 - 1
// = 2 science, IRRIGATION 4 - 1 = 3 resources.
TEST_F(LegalAnswersTest, CivilLifeBuildOrderChangesWithTheRulesVersion)
{
    Develop(image, farm[0], 1);
    Develop(image, farm[1], 0);
    Develop(image, mine[0], 1);
    image.resources = 10;
    image.freeWorkers = 1;
    image.food = 0;
    const CardDefinition* monarchy = cards.Civil("{id: MONARCHY, age: 1, type: G, technology_cost: [3, 1]}");
    image.civilHand.emplace_back(new CivilHandEntry(monarchy, false));
    image.science = 2;
    Ask(UnresolvedAction::Event, Mil(Ids::DEVELOPMENT_OF_CIVIL_LIFE, 0, "E"));

    env.rulesVersion = 257;
    const Strings old = Build(false);
    env.rulesVersion = 258;
    const Strings current = Build(false);
    ASSERT_EQ(old.size(), 7u);
    EXPECT_EQ(old[0].substr(0, 4), "- T0");                // raise population
    EXPECT_EQ(old[1], "+ T1 s-2 MONARCHY");              // develop
    EXPECT_EQ(old[2], "+ T2 MONARCHY");                  // revolution (costs 1 - 1): all civil actions left
    EXPECT_EQ(old[3], "+ T3 r-1 AGRICULTURE");
    EXPECT_EQ(old[4], "+ T3 r-1 BRONZE");
    EXPECT_EQ(old[5], "+ T3 r-3 IRRIGATION");
    EXPECT_EQ(old[6], "+");
    EXPECT_EQ(current[3], "+ T3 r-1 AGRICULTURE");
    EXPECT_EQ(current[4], "+ T3 r-3 IRRIGATION");
    EXPECT_EQ(current[5], "+ T3 r-1 BRONZE");

    // No revolution once an action was used, unless DEBRANIL_SELMARDO has all military actions
    image.usedCivilActions = 1;
    EXPECT_EQ(Build(false).size(), 6u);
    SetLeader(image, Ids::DEBRANIL_SELMARDO);
    EXPECT_EQ(Build(false).size(), 7u);
    image.usedMilitaryActions = 1;
    EXPECT_EQ(Build(false).size(), 6u);
}

// The loot is 5 in total, starting with food alone and moving one unit at a time to resources. The
// list ends at f3 r2 because the loser has 2 resources; splits beyond that are left out, not
// marked unavailable. The label gives resources before food.
TEST_F(LegalAnswersTest, PlunderOffersOnlySplitsTheLoserCanPay)
{
    other.food = 5;
    other.resources = 2;
    Ask(UnresolvedAction::AggressionLoot, Mil("PLUNDER_2", 2, "A"));
    EXPECT_EQ(Build(), (Strings{"+ f5 'ab-aggr-plunder|0|5'", "+ f4 r1 'ab-aggr-plunder|1|4'",
                                "+ f3 r2 'ab-aggr-plunder|2|3'"}));
}

// The age limit is the card's age minus the step: 2 - 0 admits the age 2 library, 2 - 1 stops at
// ALCHEMY. The farm stays out as it is not an urban building.
TEST_F(LegalAnswersTest, RaidOffersUrbanBuildingsUpToTheCardAgeLessTheStep)
{
    Develop(other, temple[0], 1);
    Develop(other, lab[1], 2);
    Develop(other, library[2], 1);
    Develop(other, farm[0], 3);
    UnresolvedAction* q = Ask(UnresolvedAction::AggressionLoot, Mil(Ids::RAID_2, 2, "A"));
    EXPECT_EQ(Build(false), (Strings{"+ RELIGION", "+ ALCHEMY", "+ JOURNALISM"}));
    q->step = 1;
    EXPECT_EQ(Build(false), (Strings{"+ RELIGION", "+ ALCHEMY"}));
    q->step = 2;
    // At step 2 the limit is 2 - 2 = 0, which RELIGION would still meet. With its count at zero
    // nothing is left to take, and a single bare answer keeps the question answerable.
    other.Slot(Zov::Area::Temple, 0).count = 0;
    EXPECT_EQ(Build(false), (Strings{"+"}));
}

// AnswerText finds no card on the two colony answers, so their position is what tells them apart.
// For INFILTRATE the first number in the label is three times the age: 2 x 3 = 6 for the leader, 1
// x 3 = 3 for the wonder.
TEST_F(LegalAnswersTest, LootOfAnnexInfiltrateAndKidnapping)
{
    other.colonies = {Mil("C1", 1, "N"), Mil("C2", 1, "N")};
    Ask(UnresolvedAction::AggressionLoot, Mil(Ids::ANNEX, 2, "A"));
    EXPECT_EQ(Build(false), (Strings{"+ Y", "+ Y"}));

    image.questions.clear();
    other.leader = cards.Leader("TUTOR_A", 2);
    other.unfinishedWonder = cards.Wonder("SOMETHING", 1, "2");
    Ask(UnresolvedAction::AggressionLoot, Mil(Ids::INFILTRATE, 2, "A"));
    const Strings infiltrate = Build();
    ASSERT_EQ(infiltrate.size(), 2u);
    EXPECT_EQ(infiltrate[0].substr(0, 33), "+ Y 'ab-aggr-infiltrate-person|6|");
    EXPECT_EQ(infiltrate[1].substr(0, 31), "+ 'ab-aggr-infiltrate-wonder|3|");
}

// A free worker goes first; the occupied cards are listed when there is none. Their order is farm,
// temple, infantry, although the infantry is developed before the temple.
TEST_F(LegalAnswersTest, PopulationQuestionsKeepTheirLabelsWithoutTexts)
{
    image.freeWorkers = 1;
    Ask(UnresolvedAction::LosePopulation, nullptr);
    EXPECT_EQ(Build(false), (Strings{"+ Y 'ab-event-lose-free-worker'"}));
    image.freeWorkers = 0;
    Develop(image, farm[0], 1);
    Develop(image, inf[0], 2);
    Develop(image, temple[0], 1);
    EXPECT_EQ(Build(false), (Strings{"+ AGRICULTURE", "+ RELIGION", "+ WARRIORS"}));
    image.questions.clear();
    Ask(UnresolvedAction::GainPopulation, nullptr);
    EXPECT_EQ(Build(false), (Strings{"+ Y 'ab-event-population-free'"}));
}

// FORAY hands out 3 goods, and each needs room in the blue bank. Room for 10 allows the splits
// from r3 to f3; no room leaves nothing to choose.
TEST_F(LegalAnswersTest, ShortageSplitsFollowTheRoomInTheBlueBank)
{
    Develop(image, farm[0]);
    Develop(image, mine[0]);
    const MilitaryCardDefinition* foray = Mil(Ids::FORAY, 1, "E");
    Ask(UnresolvedAction::Event, foray);

    image.blueBank = 0;
    EXPECT_EQ(Build(), (Strings{"+ 'continue'"}));

    image.blueBank = 10;
    EXPECT_EQ(Build(false), (Strings{"+ r3", "+ f1 r2", "+ f2 r1", "+ f3"}));

    // Room for two tokens: splits that do not fit give way to the largest that fits
    image.blueBank = 2;
    EXPECT_EQ(Build(), (Strings{"+ f2 'ab-event-gain-res+food|0|2'", "+ f1 r1 'ab-event-gain-res+food|1|1'",
                                "+ r2 'ab-event-gain-res+food|2|0'"}));
    env.rulesVersion = 244;
    EXPECT_EQ(Build(false), (Strings{"+ r3", "+ f1 r2", "+ f2 r1", "+ f3"}));

    // A shortage question stops at the first split with all the resources
    env.rulesVersion = Zov::kNewestRulesVersion;
    image.questions.clear();
    // This constructor takes the amounts owed, 3 food and 1 resource, which Ask cannot pass. With
    // room for 10 the first split already pays in full and nothing follows it.
    image.questions.emplace_back(new UnresolvedAction(Mil("PLUNDER_1", 1, "A"), 3, 1));
    image.blueBank = 10;
    // Set beforehand to show that building the answers of a shortage question clears it.
    image.aggressionMark = true;
    EXPECT_EQ(Build(false), (Strings{"+ f3 r1"}));
    EXPECT_FALSE(image.aggressionMark);
}

// Tokens matter here and not workers, so the counts are 0. The age 0 mine comes before the age 1
// farm, and the label carries the number of tokens. The lab has a token too but is left out until
// the leader is set.
TEST_F(LegalAnswersTest, WonderBlueShortageOffersTheBuildingsWithTokensAgeByAge)
{
    Develop(image, farm[1], 0, 2);
    Develop(image, mine[0], 0, 1);
    Develop(image, lab[1], 0, 1);
    Ask(UnresolvedAction::WonderBlueShortage, nullptr);
    EXPECT_EQ(Build(), (Strings{"+ BRONZE 'ab-take-res-from-building|1|" + std::string(mine[0]->GetColoredName().CStr()) + "'",
                                "+ IRRIGATION 'ab-take-food-from-building|2|" +
                                    std::string(farm[1]->GetColoredName().CStr()) + "'"}));
    SetLeader(image, Ids::TEVRO_DOMBREL);
    EXPECT_EQ(Build(false), (Strings{"+ BRONZE", "+ ALCHEMY", "+ IRRIGATION"}));
}

// Under version 271 the player chosen earlier is still offered. The picture in Boris's label comes
// from the age 2 card in his military hand; Cyril, with an empty hand, has his bare name.
TEST_F(LegalAnswersTest, ChooseOpponentLeavesOutTheEarlierChoiceFrom272)
{
    env.players = {FakePlayer(0), FakePlayer(1), FakePlayer(2)};
    PlayerImage third;
    env.images[FakePlayer(2)] = &third;
    other.militaryHand.push_back({Mil("X", 2, "E"), false});
    image.chosenOpponent = FakePlayer(1);
    Ask(UnresolvedAction::ChooseOpponent, nullptr);
    EXPECT_EQ(Build(), (Strings{"+ P2 'ab-dravok-option|Cyril'", "+"}));
    env.rulesVersion = 271;
    EXPECT_EQ(Build(), (Strings{"+ P1 'ab-dravok-option|Boris<img src='Cards/images/ageMil2_small.png' h='f'/>'",
                                "+ P2 'ab-dravok-option|Cyril'", "+"}));
}

// With no room in the blue bank, food and resources are unavailable, while science and culture
// need no tokens. The effects 3, 2, 4, 5 are resources, food, science and culture, but the answers
// start with science.
TEST_F(LegalAnswersTest, ChoicesOfLeadersWondersAndColonies)
{
    Develop(image, farm[0]);
    image.blueBank = 0;
    Ask(UnresolvedAction::GainChoice, nullptr);
    EXPECT_EQ(Build(false), (Strings{"- f1", "- r1", "+ Y s1"}));

    image.questions.clear();
    Ask(UnresolvedAction::AutonomousTerritory, Mil(Ids::AUTONOMOUS_TERRITORY_2, 2, "N", "generic_effects: [3, 2, 4, 5]"));
    EXPECT_EQ(Build(false), (Strings{"+ Y s4", "- r3", "- f2", "+ Y c5"}));

    image.questions.clear();
    image.militaryHand = {{Mil("LAND", 1, "N"), false}, {Mil("IMPACT_OF_X", 3, "E"), false}, {Mil("OLD", 2, "E"), false}};
    Ask(UnresolvedAction::Suez, nullptr);
    EXPECT_EQ(Build(false), (Strings{"+ LAND", "+"}));
    image.questions.clear();
    Ask(UnresolvedAction::UnitedNations, nullptr);
    EXPECT_EQ(Build(false), (Strings{"+ IMPACT_OF_X", "+"}));
    image.questions.clear();
    Ask(UnresolvedAction::Olympics, nullptr);
    EXPECT_EQ(Build(false), (Strings{"+ Y", "+"}));
    // These kinds have no answer list. The first one also shows that Build empties the list, as
    // two answers of the question before are still in the image.
    for (int type : {UnresolvedAction::Aggression, UnresolvedAction::War, UnresolvedAction::GameEnd,
                     UnresolvedAction::PactOffer}) {
        image.questions.clear();
        Ask(type, nullptr);
        EXPECT_TRUE(Build().empty()) << type;
    }
}

// RAVAGES_OF_TIME skips the wonders of age 2 and 3 and takes the one of age 1. TERRORISM takes the
// temple and not the farm, BORDER_CONFLICT the farm and not the warriors.
TEST_F(LegalAnswersTest, EventsThatListCardsOrBuildings)
{
    image.colonies = {Mil("C1", 1, "N"), Mil("C2", 1, "N")};
    Ask(UnresolvedAction::Event, Mil(Ids::INDEPENDENCE_DECLARATION, 2, "E"));
    EXPECT_EQ(Build(false), (Strings{"+", "+"}));

    image.questions.clear();
    image.completedWonders = {cards.Wonder("LATE", 2, "1"), cards.Wonder("NEWER", 3, "1")};
    Ask(UnresolvedAction::Event, Mil(Ids::RAVAGES_OF_TIME, 2, "E"));
    EXPECT_TRUE(Build().empty());
    image.completedWonders.insert(image.completedWonders.begin(), cards.Wonder("EARLY", 1, "1"));
    EXPECT_EQ(Build(), (Strings{"+ EARLY"}));

    image.questions.clear();
    Develop(other, temple[0], 1);
    Develop(other, farm[0], 1);
    Ask(UnresolvedAction::Event, Mil(Ids::TERRORISM, 2, "E"));
    EXPECT_EQ(Build(), (Strings{"+ RELIGION"}));
    image.questions.clear();
    Develop(image, farm[0], 1);
    Develop(image, inf[0], 1);
    Ask(UnresolvedAction::Event, Mil(Ids::BORDER_CONFLICT, 1, "E"));
    EXPECT_EQ(Build(), (Strings{"+ AGRICULTURE"}));
}

// Three of the four deck cards are offered, in deck order, followed by a bare answer. Cards that
// could do nothing now stay listed as unavailable: WARFARE finds no free worker and SETTLEMENT an
// empty yellow bank, while one blue token is enough for MARKETS.
TEST_F(LegalAnswersTest, PlanningOffersTheTopOfTheDeck)
{
    image.freeWorkers = 0;
    image.blueBank = 1;
    image.yellowBank = 0;
    services.deck = {Mil(Ids::DEVELOPMENT_OF_WARFARE, 0, "E"), Mil(Ids::DEVELOPMENT_OF_MARKETS, 0, "E"),
                     Mil(Ids::DEVELOPMENT_OF_SETTLEMENT, 0, "E"), Mil(Ids::DEVELOPMENT_OF_SCIENCE, 0, "E")};
    Ask(UnresolvedAction::Event, Mil(Ids::DEVELOPMENT_OF_PLANNING, 0, "E"));
    EXPECT_EQ(Build(), (Strings{"- DEVELOPMENT_OF_WARFARE", "+ DEVELOPMENT_OF_MARKETS", "- DEVELOPMENT_OF_SETTLEMENT", "+"}));
}

// The weaker side, 2 against 9, pays. The effects 2, 1, 1 are the food, resources and science
// asked for: Boris has 3 food and 1 science but no resources, so the middle answer is unavailable.
TEST_F(LegalAnswersTest, NegotiationsNameThePayerAndTheReceiver)
{
    image.strength = 9;
    other.strength = 2;
    other.food = 3;
    other.resources = 0;
    other.science = 1;
    Ask(UnresolvedAction::Event, Mil(Ids::INTERNATIONAL_NEGOTIATIONS, 2, "E", "generic_effects: [2, 1, 1]"));
    EXPECT_EQ(Build(), (Strings{"+ f2 'ab-p-pays-you-food|Boris|2'", "- r1 'ab-p-pays-you-res|Boris|1'",
                                "+ Y s1 'ab-p-pays-you-sci|Boris|1'"}));
}

TEST_F(LegalAnswersTest, FreedomOfMovementAndRevolutionInWarfareHaveTwoSteps)
{
    Develop(image, farm[0], 1);
    Develop(image, mine[0], 0);
    Develop(image, mine[1], 0);
    image.resources = 2;
    UnresolvedAction* q = Ask(UnresolvedAction::Event, Mil(Ids::FREEDOM_OF_MOVEMENT, 0, "E"));
    EXPECT_EQ(Build(false), (Strings{"+ AGRICULTURE", "+"}));
    // The answer must be stored before the second step is built: that step prices its targets
    // against the chosen card, and the next Build replaces image.answers.
    q->SetChosenAnswer(image.answers[0]);
    q->step = 1;
    // Costs 2 (BRONZE) and 5 (IRON) against the source's 2
    EXPECT_EQ(Build(false), (Strings{"+ BRONZE", "- r3 IRON"}));
    // The move to IRON costs 5 - 2 = 3 with 2 resources in stock; the text gives such a price the
    // colour ff8080.
    const Strings labelled = Build();
    EXPECT_NE(labelled[1].find("<div color='ff8080'>3</div><img src='GameScene/resources.png' height='f' />: ab-fom-option-place|"),
              std::string::npos);

    image.questions.clear();
    const MilitaryCardDefinition* legion = Mil("LEGION", 2, "T");
    image.militaryHand = {{Mil("FIGHTING_BAND", 1, "T"), false}, {legion, false}};
    q = Ask(UnresolvedAction::Event, Mil(Ids::REVOLUTION_IN_WARFARE_2, 2, "E", "generic_effects: [0, 2]"));
    // LEGION of age 2 is offered and FIGHTING_BAND of age 1 is not. The second step lists the same
    // card without the science amount.
    EXPECT_EQ(Build(false), (Strings{"+ s1 LEGION", "+"}));
    q->SetChosenAnswer(image.answers[0]);
    q->step = 1;
    EXPECT_EQ(Build(false), (Strings{"+ LEGION", "+"}));
}

}  // namespace
}  // namespace qtest
