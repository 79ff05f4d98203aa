// The change records of applied answers.
#include <algorithm>

#include "game/rules/cards/CardIds.h"
#include "game/rules/transactions/ChangeItem.h"
#include "tests/game/rules/questions/QuestionTestSupport.h"

namespace qtest {
namespace {

namespace Ids = Zov::CardIds;
namespace Kind = Zov::ChangeKind;
using Zov::Transaction;

// Fixture for applying answers. Tests set up the answering player in image and the opponent in
// other, queue a question on image, and compare the resulting Transaction with expected strings.
// An item reads as its kind number, then a card name or amount, then further values. Log lines are
// held apart from the items, and rejected applications show up in session.failed. State stays in
// the fixture for the whole test, so a test that asks a second, unrelated question clears the
// queue first.
class AnswerApplicationTest : public QuestionTest {
protected:
    // Builds the answers of the first question and applies the one at index
    Strings Apply(int index, bool texts, Transaction& t)
    {
        // The list is rebuilt from the current state on each call, so an index counts within the
        // list as it stands now, and changes made to answers beforehand are lost. Tests that need
        // to inspect or alter the list call BuildAnswers and ApplyAnswer themselves.
        image.BuildAnswers(&other, texts);
        // Takes the front question, so a newly asked one is reached only once the older ones are
        // cleared.
        image.ApplyAnswer(t, *image.questions.front(), index, texts);
        return Items(t);
    }
    static bool Has(const Strings& lines, const std::string& prefix)
    {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test. It leaves open the tail of a line, where card names may follow.
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    static int CountKind(const Transaction& t, int kind)
    {
        return (int)std::count_if(t.items.begin(), t.items.end(), [&](const auto& i) { return i->kind == kind; });
    }
};

TEST_F(AnswerApplicationTest, AnIndexOutsideTheLegalAnswersGivesAnEmptyRecord)
{
    image.food = 0;
    Ask(UnresolvedAction::Event, Mil(Ids::RAIDERS, 1, "E"));
    // Covers an index below the list, one that is not legal while food is 0, and one far beyond.
    // Each gets its own record, so an entry left by one index can't hide behind another.
    for (int index : {-1, 1, 7}) {
        Vesk::RefPtr<Transaction> t(new Transaction());
        Apply(index, true, *t);
        EXPECT_TRUE(t->IsEmpty()) << index;
    }
    // Listed but not available is not legal either
    image.food = 3;
    // Food of 3 changes the list that Apply builds, and index 2 now points at an entry that is
    // shown but can't be taken. The check therefore has to look at availability as well as at the
    // list's size.
    Vesk::RefPtr<Transaction> t(new Transaction());
    Apply(2, true, *t);
    EXPECT_TRUE(t->IsEmpty());
    // Three failures from the loop and one from the unavailable answer make 4, so each rejection
    // is reported exactly once.
    EXPECT_EQ(session.failed.size(), 4u);
    EXPECT_EQ(session.failed[0], "ApplyAnswer - answer not among the legal answers");
}

TEST_F(AnswerApplicationTest, ReligionWithoutTextsOnlyMovesTheWorker)
{
    Develop(image, temple[0]);
    image.freeWorkers = 1;
    Ask(UnresolvedAction::Event, Mil(Ids::DEVELOPMENT_OF_RELIGION, 0, "E"));
    Vesk::RefPtr<Transaction> t(new Transaction());
    // The 1 after the card name is the worker added. A destroyed building has -1 in the same
    // place, as in the raid test.
    EXPECT_EQ(Apply(0, false, *t), (Strings{"25 RELIGION 1 -1"}));
    EXPECT_TRUE(t->lines.empty());

    // A fresh record for the second answer: Items reads the whole record, so reusing the first
    // would mix both results.
    Vesk::RefPtr<Transaction> declined(new Transaction());
    EXPECT_TRUE(Apply(1, true, *declined).size() == 1);  // only the trace
    EXPECT_TRUE(Has(Lines(*declined), "log-event-dev-temple-no|Anna|"));
}

TEST_F(AnswerApplicationTest, ForayThatPlacesOnlyTwoTokensSaysSo)
{
    Develop(image, farm[0]);
    Develop(image, mine[0]);
    // Two tokens in the bank limit what can be gained. The expected line reports 0 and 2, so both
    // went to resources, and they are recorded as one MoveMineTokens item rather than one per
    // token.
    image.blueBank = 2;
    env.rulesVersion = 244;  // the four plain answers
    Ask(UnresolvedAction::Event, Mil(Ids::FORAY, 1, "E"));
    Vesk::RefPtr<Transaction> t(new Transaction());
    Apply(1, true, *t);
    EXPECT_EQ(Lines(*t), (Strings{"log-shortage-foray|Anna|0|2"}));
    EXPECT_EQ(CountKind(*t, Kind::MoveMineTokens), 1);
}

TEST_F(AnswerApplicationTest, PlanningQueuesMarketsBehindTheCurrentQuestion)
{
    image.blueBank = 3;
    const MilitaryCardDefinition* markets = Mil(Ids::DEVELOPMENT_OF_MARKETS, 0, "E");
    // The answers follow the order of the deck: 0 is science, 1 markets and 2 politics. Reordering
    // these cards changes what the indexes below select.
    services.deck = {Mil(Ids::DEVELOPMENT_OF_SCIENCE, 0, "E"), markets, Mil(Ids::DEVELOPMENT_OF_POLITICS, 0, "E")};
    Ask(UnresolvedAction::Event, Mil(Ids::DEVELOPMENT_OF_PLANNING, 0, "E"));
    Vesk::RefPtr<Transaction> t(new Transaction());
    const Strings items = Apply(1, true, *t);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], "65 DEVELOPMENT_OF_MARKETS 0 -1");
    // The first 20 characters are the text key and its bar. The rest of the line is left
    // unchecked.
    EXPECT_EQ(Lines(*t)[0].substr(0, 20), "log-dev-of-planning|");

    Vesk::RefPtr<Transaction> politics(new Transaction());
    EXPECT_EQ(Apply(2, false, *politics), (Strings{"2 3 0"}));
    EXPECT_TRUE(politics->notUndoable);
    Vesk::RefPtr<Transaction> science(new Transaction());
    EXPECT_EQ(Apply(0, false, *science), (Strings{"26 2 0"}));
}

TEST_F(AnswerApplicationTest, CivilLifeRevolutionUnderSelmardoSpendsTheMilitaryActions)
{
    const CardDefinition* despotism = cards.Civil("{id: DESPOTISM, age: 0, type: G}");
    // The two costs tell the ways of changing government apart: 6 is the normal price, 2 the price
    // of a revolution. The last item takes 1 science, so the revolution price applies, with one
    // off for the event.
    const CardDefinition* monarchy = cards.Civil("{id: MONARCHY, age: 1, type: G, technology_cost: [6, 2]}");
    image.PutCardInPlay(despotism);
    image.government = despotism;
    image.civilHand.emplace_back(new Zov::CivilHandEntry(monarchy, false));
    image.science = 9;
    image.civilActions = 3;
    image.militaryActions = 2;
    SetLeader(image, Ids::DEBRANIL_SELMARDO);
    Ask(UnresolvedAction::Event, Mil(Ids::DEVELOPMENT_OF_CIVIL_LIFE, 0, "E"));
    Vesk::RefPtr<Transaction> t(new Transaction());
    const Strings items = Apply(2, false, *t);  // raise, develop, revolution
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0], "6 DESPOTISM 0 0");
    // Both military actions are used up. The civil ones stay untouched although 3 are free, which
    // the count of UseCivilActions items at the end confirms.
    EXPECT_EQ(items[1], "29 2 0");
    EXPECT_EQ(items[2], "5 MONARCHY 0 0");
    EXPECT_EQ(items.back(), "26 -1 0");
    EXPECT_EQ(CountKind(*t, Kind::UseCivilActions), 0);
}

TEST_F(AnswerApplicationTest, AppeasementAlwaysLogsFourAndMovesToTheReceiver)
{
    // The 5 tokens on the mine match image.resources below. Tests here that pay with resources
    // keep these two numbers equal, so change them together.
    Develop(image, mine[0], 0, 5);
    Develop(other, mine[0], 0, 0);
    image.resources = 5;
    other.blueBank = 10;
    Ask(UnresolvedAction::Event, Mil(Ids::POLITICS_OF_APPEASEMENT, 2, "E"));
    Vesk::RefPtr<Transaction> t(new Transaction());
    const Strings items = Apply(1, true, *t);
    EXPECT_EQ(Lines(*t), (Strings{"log-p-pays-res|Anna|Boris|4"}));
    // The payment comes first in the payer's own context. Then 78 switches to player 1, the same
    // amount is added there, and 79 switches back. Items apply to whoever is current, so their
    // order matters.
    EXPECT_EQ(items[0], "23 0 -4");
    EXPECT_EQ(items[1], "78 1 0");
    EXPECT_EQ(items[2], "23 0 4");
    EXPECT_EQ(items[3], "79 0 0");

    image.science = 5;
    Vesk::RefPtr<Transaction> science(new Transaction());
    const Strings sciItems = Apply(2, true, *science);
    // Only the first four items are compared, as texts are on and further entries may follow.
    // Paying with science mirrors the resource payment: -4, switch, +4, back.
    EXPECT_EQ(Strings(sciItems.begin(), sciItems.begin() + 4), (Strings{"26 -4 0", "78 1 0", "26 4 0", "79 0 0"}));
    EXPECT_EQ(Lines(*science), (Strings{"log-p-pays-sci|Anna|Boris|4"}));
}

TEST_F(AnswerApplicationTest, RaidGainsHalfTheBuildingCostsRoundedUp)
{
    // The costs 3 and 4 add up to 7, and half of that, rounded up, is 4. Halving each building
    // separately would give 2 + 2, also 4, so these numbers do not tell the two methods apart.
    const CardDefinition* a = cards.Tech("TEMPLE_A", "temple", 0, "H: 1", 3);
    const CardDefinition* b = cards.Tech("LAB_A", "lab", 0, "S: 1", 4);
    Develop(other, a, 1);
    Develop(other, b, 1);
    Develop(image, mine[0], 0, 0);
    image.blueBank = 10;
    UnresolvedAction* q = Ask(UnresolvedAction::AggressionLoot, Mil(Ids::RAID_2, 2, "A"));
    Vesk::RefPtr<Transaction> first(new Transaction());
    EXPECT_EQ(Apply(1, true, *first), (Strings{"78 1 0", "25 TEMPLE_A -1 -1", "79 0 0"}));
    EXPECT_TRUE(first->lines.empty());  // more to choose
    // The test moves the question to its second step by hand. The list is then built for the
    // second building, and index 0 is LAB_A.
    q->step = 1;
    Vesk::RefPtr<Transaction> second(new Transaction());
    const Strings items = Apply(0, true, *second);
    // The gain appears only with the last choice, after the switch back, so that the 4 resources
    // go to the raider and not to the raided player.
    EXPECT_EQ(Strings(items.begin(), items.begin() + 4), (Strings{"78 1 0", "25 LAB_A -1 -1", "79 0 0", "23 0 4"}));
    EXPECT_TRUE(Has(Lines(*second), "aggresion_raid_result|Anna|Boris|4|"));
    EXPECT_EQ(second->lines.back(), "#unindent");
}

TEST_F(AnswerApplicationTest, PlunderQueuesAShortageQuestionFrom245)
{
    other.food = 3;
    other.resources = 3;
    Develop(image, farm[0]);
    Develop(image, mine[0]);
    // The chosen loot of 2 food and 1 resource needs 3 tokens on the basic farm and mine, one more
    // than the bank holds. From rules version 245 this queues a question instead of being settled
    // at once.
    image.blueBank = 2;
    Ask(UnresolvedAction::AggressionLoot, Mil("PLUNDER_1", 1, "A"));
    Vesk::RefPtr<Transaction> t(new Transaction());
    Apply(1, false, *t);  // 2 food, 1 resource
    EXPECT_EQ(CountKind(*t, Kind::AddBlueTokenShortage), 1);
    EXPECT_TRUE(image.aggressionMark);

    // The mark sits on the image, not in the record, so it would survive from the first
    // application and spoil the check for version 244.
    image.aggressionMark = false;
    env.rulesVersion = 244;
    Vesk::RefPtr<Transaction> old(new Transaction());
    Apply(1, false, *old);
    EXPECT_EQ(CountKind(*old, Kind::AddBlueTokenShortage), 0);
    EXPECT_FALSE(image.aggressionMark);
}

TEST_F(AnswerApplicationTest, InfiltrateScoresThreeCulturePerAge)
{
    other.leader = cards.Leader("TUTOR_A", 2);
    other.unfinishedWonder = cards.Wonder("SOMETHING", 1, "2");
    Ask(UnresolvedAction::AggressionLoot, Mil(Ids::INFILTRATE, 2, "A"));
    Vesk::RefPtr<Transaction> person(new Transaction());
    EXPECT_EQ(Items(*person).size(), 0u);
    const Strings p = Apply(0, false, *person);
    EXPECT_EQ(p.front(), "78 1 0");
    // The leader is of age 2, so 3 x 2 = 6 culture. The wonder below is of age 1 and gives 3. The
    // culture comes after the switch back, so it goes to the infiltrating player.
    EXPECT_EQ(p.back(), "27 6 0");
    Vesk::RefPtr<Transaction> wonder(new Transaction());
    EXPECT_EQ(Apply(1, false, *wonder), (Strings{"78 1 0", "17 0 0", "79 0 0", "27 3 0"}));
}

TEST_F(AnswerApplicationTest, KidnappingChecksTheCardAtThePosition)
{
    const CardDefinition* wonder = cards.Wonder("PYRAMIDS", 1, "2");
    other.civilHand.emplace_back(new Zov::CivilHandEntry(wonder, false));
    Ask(UnresolvedAction::AggressionLoot, Mil(Ids::KIDNAPPING, 2, "A"));
    image.BuildAnswers(&other, false);
    // Forces the answer to be legal, so that ApplyAnswer gets past that check and reaches the one
    // on the hand card. Going through Apply would rebuild the list and drop this override.
    image.answers[0].available = true;
    Vesk::RefPtr<Transaction> t(new Transaction());
    image.ApplyAnswer(*t, *image.questions.front(), 0, false);
    EXPECT_EQ(Items(*t), (Strings{"85 0 1", "88 PYRAMIDS 0 0", "86 PYRAMIDS 0 0"}));
    EXPECT_TRUE(session.failed.empty());

    // Swaps the card at position 0 without rebuilding the answers, so the chosen answer no longer
    // fits the hand. The mismatch is reported, yet the record still receives its three items.
    other.civilHand[0] = new Zov::CivilHandEntry(cards.Leader("BRENKOTH"), false);
    Vesk::RefPtr<Transaction> wrong(new Transaction());
    image.ApplyAnswer(*wrong, *image.questions.front(), 0, false);
    EXPECT_EQ(session.failed, (std::vector<std::string>{"Kidnapping: Wrong civil card in hand!"}));
    EXPECT_EQ(Items(*wrong).size(), 3u);
}

TEST_F(AnswerApplicationTest, WonderBlueShortageOnALabLogsItsAgeAsResources)
{
    SetLeader(image, Ids::TEVRO_DOMBREL);
    Develop(image, lab[2], 0, 1);
    image.unfinishedWonder = cards.Wonder("BIG", 2, "2, 2");
    Ask(UnresolvedAction::WonderBlueShortage, nullptr);
    Vesk::RefPtr<Transaction> t(new Transaction());
    const Strings items = Apply(0, true, *t);
    // Takes the single token off the lab. The log line further down must contain a 2, the age of
    // this lab, as the amount of resources.
    EXPECT_EQ(items[0], "24 2 -1");
    EXPECT_EQ(items[1], "15 1 0");
    ASSERT_GE(t->lines.size(), 3u);
    EXPECT_EQ(t->lines[1].Find("log-ad-wonder-blue-shortage|Anna|"), 0);
    EXPECT_NE(t->lines[1].Find("2"), -1);
}

TEST_F(AnswerApplicationTest, AutonomousTerritoryCultureWithoutTextsIsOnlyCulture)
{
    Ask(UnresolvedAction::AutonomousTerritory, Mil(Ids::AUTONOMOUS_TERRITORY_2, 2, "N", "generic_effects: [3, 2, 4, 5]"));
    Vesk::RefPtr<Transaction> t(new Transaction());
    // Answer 3 pays out the fourth entry of generic_effects, counted from 0, which is 5.
    EXPECT_EQ(Apply(3, false, *t), (Strings{"27 5 0"}));
    EXPECT_TRUE(t->lines.empty());
    Vesk::RefPtr<Transaction> texts(new Transaction());
    const Strings items = Apply(3, true, *texts);
    EXPECT_EQ(Strings(items.begin(), items.begin() + 2), (Strings{"27 5 0", "76 0 5"}));
    EXPECT_EQ(texts->lines.front(), "#bigindent");
    EXPECT_EQ(texts->lines.back(), "#bigunindent");
}

TEST_F(AnswerApplicationTest, UnitedNationsReportsTheLeadOverTheOthers)
{
    const MilitaryCardDefinition* impact = Mil("IMPACT_OF_SOMETHING", 3, "E");
    image.militaryHand = {{impact, false}};
    // Only player 0 has an impact value, so the lead over the others is the full 4, and that
    // becomes the culture gained.
    services.impact = {{FakePlayer(0), 4}};
    services.live.insert(FakePlayer(0));
    services.unCounter = 1;
    Ask(UnresolvedAction::UnitedNations, nullptr);
    Vesk::RefPtr<Transaction> t(new Transaction());
    const Strings items = Apply(0, true, *t);
    EXPECT_EQ(services.achievements, (std::vector<std::string>{"feat_united_nations 10004"}));
    // Looked up anywhere in the record, since its place among the other items is not part of what
    // is tested.
    EXPECT_NE(std::find(items.begin(), items.end(), "27 4 0"), items.end());
    EXPECT_EQ(CountKind(*t, Kind::SwitchPlayer), 1);
}

TEST_F(AnswerApplicationTest, PopulationAndGainChoiceAnswers)
{
    // With no free worker, the loss has to come from the one Warriors unit.
    image.freeWorkers = 0;
    Develop(image, inf[0], 1);
    Ask(UnresolvedAction::LosePopulation, nullptr)->text = Vesk::String("LOSE_POP");
    Vesk::RefPtr<Transaction> t(new Transaction());
    const Strings items = Apply(0, true, *t);
    EXPECT_EQ(Strings(items.begin(), items.begin() + 2), (Strings{"25 WARRIORS -1 -1", "10 -1 0"}));
    EXPECT_EQ(Lines(*t)[0].substr(0, 36), "log-event-lose-population-unit|Anna|");

    image.questions.clear();
    // An empty yellow bank has nothing to give, so the answer leaves no items.
    image.yellowBank = 0;
    Ask(UnresolvedAction::GainPopulation, nullptr);
    Vesk::RefPtr<Transaction> none(new Transaction());
    EXPECT_TRUE(Apply(0, false, *none).empty());

    image.questions.clear();
    Ask(UnresolvedAction::GainChoice, nullptr);
    Vesk::RefPtr<Transaction> science(new Transaction());
    EXPECT_EQ(Apply(2, false, *science), (Strings{"26 1 0"}));
}

TEST_F(AnswerApplicationTest, TerrorismIndependenceAndCivilLifeBuild)
{
    Develop(other, temple[0], 1);
    UnresolvedAction* terror = Ask(UnresolvedAction::Event, Mil(Ids::TERRORISM, 2, "E"));
    // Adds Boris as the target, whose temple is then destroyed between a switch to him and a
    // switch back.
    terror->AddPlayer(FakePlayer(1));
    Vesk::RefPtr<Transaction> t(new Transaction());
    EXPECT_EQ(Strings(Apply(0, true, *t)).size(), 4u);  // switch, destroy, back, trace
    EXPECT_EQ(Items(*t)[1], "25 RELIGION -1 -1");
    EXPECT_TRUE(Has(Lines(*t), "log-event-terrorism-destroy|Anna|Boris|"));

    image.questions.clear();
    image.colonies = {Mil("C1", 1, "N", "D: 1, I: 1"), Mil("C2", 1, "N", "Y: 1, M: 1")};
    image.yellowBank = 3;
    Ask(UnresolvedAction::Event, Mil(Ids::INDEPENDENCE_DECLARATION, 2, "E"));
    Vesk::RefPtr<Transaction> independence(new Transaction());
    const Strings lost = Apply(1, false, *independence);
    // The first item names the colony by its position, so 60 1 0 means C2. The comparison is
    // exact, which also fixes the order in which its effects are undone.
    EXPECT_EQ(lost, (Strings{"60 1 0", "33 0 0", "32 -1 0", "30 0 0", "31 -1 0"}));

    image.questions.clear();
    Develop(image, farm[0], 1);
    image.resources = 1;
    image.freeWorkers = 1;
    image.food = 9;
    Develop(image, mine[0], 0, 1);
    Ask(UnresolvedAction::Event, Mil(Ids::DEVELOPMENT_OF_CIVIL_LIFE, 0, "E"));
    image.BuildAnswers(&other, false);
    int build = -1;
    // Finds the answer by type and card, because its index depends on which other options the
    // position offers. The same list must then be used for applying, so it is not rebuilt.
    for (int i = 0; i < (int)image.answers.size(); ++i) {
        if (image.answers[i].type == AnswerOption::Build && image.answers[i].card == farm[0]) build = i;
    }
    ASSERT_GE(build, 0);
    Vesk::RefPtr<Transaction> civil(new Transaction());
    image.ApplyAnswer(*civil, *image.questions.front(), build, false);
    EXPECT_EQ(Items(*civil), (Strings{"25 AGRICULTURE 1 -1", "23 0 -1"}));
}

TEST_F(AnswerApplicationTest, TwoStepEventsRememberTheFirstChoice)
{
    Develop(image, farm[0], 1);
    Develop(image, mine[0], 0, 3);
    Develop(image, mine[1], 0);
    image.resources = 3;
    UnresolvedAction* q = Ask(UnresolvedAction::Event, Mil(Ids::FREEDOM_OF_MOVEMENT, 0, "E"));
    Vesk::RefPtr<Transaction> first(new Transaction());
    // The first choice changes nothing yet: it is only stored in q->chosen. The second application
    // reads it from there and writes both worker moves.
    EXPECT_TRUE(Apply(0, false, *first).empty());
    ASSERT_EQ(q->chosen.size(), 1u);
    EXPECT_EQ(q->chosen[0].card, farm[0]);
    q->step = 1;
    Vesk::RefPtr<Transaction> second(new Transaction());
    const Strings items = Apply(1, true, *second);  // IRON: 5 - 2 = 3 resources
    // Compares the two items before the last one: the worker leaves Agriculture first and then
    // enters Iron.
    EXPECT_EQ(Strings(items.end() - 3, items.end() - 1), (Strings{"25 AGRICULTURE -1 -1", "25 IRON 1 -1"}));
    EXPECT_TRUE(Has(Lines(*second), "#indent"));

    image.questions.clear();
    const MilitaryCardDefinition* legion = Mil("LEGION", 2, "T");
    // LEGION lies second in hand but is the first answer, as OTHER is not offered. The expected
    // item carries hand position 1, not answer index 0.
    image.militaryHand = {{Mil("OTHER", 1, "E"), false}, {legion, false}};
    // The old pointer belonged to the question just cleared, so q is taken again from the new one.
    q = Ask(UnresolvedAction::Event, Mil(Ids::REVOLUTION_IN_WARFARE_2, 2, "E", "generic_effects: [0, 2]"));
    Vesk::RefPtr<Transaction> play(new Transaction());
    const Strings played = Apply(0, true, *play);
    EXPECT_EQ(Strings(played.begin(), played.begin() + 2), (Strings{"9 LEGION 1 0", "27 2 0"}));
    EXPECT_EQ(played[2].substr(0, 31), "87 'log-warfare-tactic-dravok|<");
    q->step = 1;
    Vesk::RefPtr<Transaction> copy(new Transaction());
    EXPECT_EQ(Apply(0, false, *copy), (Strings{"53 LEGION 0 0"}));
}

TEST_F(AnswerApplicationTest, DigitalRulesPutTheCardBeforeEveryLine)
{
    services.digital = true;
    // With no tokens in the bank, the gain of 2 food is announced and the indented line reports 0
    // placed. Control lines starting with # carry no card prefix.
    image.blueBank = 0;
    const MilitaryCardDefinition* markets = Mil(Ids::DEVELOPMENT_OF_MARKETS, 0, "E");
    Ask(UnresolvedAction::Event, markets);
    Vesk::RefPtr<Transaction> t(new Transaction());
    Apply(1, true, *t);
    const std::string prefix = std::string(markets->GetColoredName().CStr()) + ": ";
    EXPECT_EQ(Lines(*t), (Strings{prefix + "log-event-gain-food|Anna|2", "#indent", prefix + "log-shortage-food-gain|0",
                                  "#unindent"}));
}

TEST_F(AnswerApplicationTest, DigitalRulesPrefixTheShortageLinesOfAPlunder)
{
    services.digital = true;
    env.rulesVersion = 244;  // the gain is made at once, with what fits
    other.food = 3;
    other.resources = 3;
    Develop(image, farm[0]);
    Develop(image, mine[0]);
    image.blueBank = 0;
    const MilitaryCardDefinition* plunder = Mil("PLUNDER_1", 1, "A");
    Ask(UnresolvedAction::AggressionLoot, plunder);
    Vesk::RefPtr<Transaction> t(new Transaction());
    Apply(1, true, *t);  // 2 food and 1 resource, nothing of it placed
    const std::string prefix = std::string(plunder->GetColoredName().CStr()) + ": ";
    int shortage = 0;
    for (const std::string& line : Lines(*t)) {
        if (line[0] == '#') continue;
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        if (line.find("log-shortage-") != std::string::npos) ++shortage;
    }
    // One shortage line for food and one for resources. The count also keeps the test from passing
    // when the loop meets no such line.
    EXPECT_EQ(shortage, 2);
}

TEST_F(AnswerApplicationTest, RavagesOfTimeReplacesTheWonderAndCountsTheEarlyOnes)
{
    services.digital = true;
    const CardDefinition* early = cards.Wonder("EARLY", 0, "1");
    const CardDefinition* first = cards.Wonder("FIRST", 1, "1");
    // LATER stands between the two early wonders, so answer 1 is FIRST although it is third in
    // this list: age 2 is not offered. The closing 2 in the trace counts EARLY and FIRST.
    image.completedWonders = {early, cards.Wonder("LATER", 2, "1"), first};
    const MilitaryCardDefinition* ravages = Mil(Ids::RAVAGES_OF_TIME, 2, "E");
    Ask(UnresolvedAction::Event, ravages);
    Vesk::RefPtr<Transaction> t(new Transaction());
    const Strings items = Apply(1, true, *t);  // the age-I wonder
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], "62 FIRST 0 0");
    const std::string prefix = std::string(ravages->GetColoredName().CStr()) + ": ";
    EXPECT_EQ(Lines(*t)[0], prefix + "log-event-ravage|Anna|" + first->GetColoredName().CStr());
    // The trace: placement of the event, the wonder, wonders of ages A and I
    const std::string trace =
        "77 'E2_RAV 1 " + std::to_string(Zov::TraceValue(first)) + " 2'";
    EXPECT_NE(std::find(items.begin(), items.end(), trace), items.end());
    EXPECT_EQ(session.traceActors.back(), "E2_RAV 0");

    Vesk::RefPtr<Transaction> quiet(new Transaction());
    EXPECT_EQ(Apply(0, false, *quiet)[0], "62 EARLY 0 0");
    EXPECT_TRUE(quiet->lines.empty());
    EXPECT_EQ(CountKind(*quiet, Kind::TraceLine), 0);
}

TEST_F(AnswerApplicationTest, ShortageOffersAndOlympicsAnswers)
{
    Develop(image, farm[0]);
    Develop(image, mine[0]);
    image.blueBank = 2;
    // Built directly to pass the two amounts, 2 and 2. The bank holds just 2 tokens, so answer 1
    // splits them evenly. The items put resources before food, while the log line names food
    // first.
    image.questions.emplace_back(new UnresolvedAction(Mil("PLUNDER_1", 1, "A"), 2, 2));
    Vesk::RefPtr<Transaction> split(new Transaction());
    EXPECT_EQ(Apply(1, true, *split), (Strings{"23 0 1", "22 0 1"}));
    EXPECT_EQ(Lines(*split), (Strings{"#bigindent", "log-shortage-food-res-gain|Anna|1|1", "#bigunindent"}));

    image.questions.clear();
    Ask(UnresolvedAction::Suez, nullptr);
    Vesk::RefPtr<Transaction> suez(new Transaction());
    // Declining changes nothing in the game but is still logged, so the items are empty while the
    // lines are not.
    EXPECT_TRUE(Apply(0, true, *suez).empty());
    EXPECT_EQ(Lines(*suez), (Strings{"#bigindent", "#indent", "log-suez-answer-no|Anna", "#unindent", "#bigunindent"}));

    image.questions.clear();
    image.leader = cards.Leader(Zov::CardIds::PRADOLET, 2, "4, 3");
    Ask(UnresolvedAction::Olympics, nullptr);
    Vesk::RefPtr<Transaction> declare(new Transaction());
    // The first of the leader's two effect numbers, 4, is the culture gained.
    EXPECT_EQ(Apply(0, false, *declare), (Strings{"27 4 0", "83 0 0"}));
    Vesk::RefPtr<Transaction> decline(new Transaction());
    EXPECT_TRUE(Apply(1, true, *decline).empty());

    image.questions.clear();
    Ask(UnresolvedAction::ChooseOpponent, nullptr);
    Vesk::RefPtr<Transaction> opponent(new Transaction());
    Apply(0, true, *opponent);
    EXPECT_TRUE(opponent->IsEmpty());
}

TEST_F(AnswerApplicationTest, LabelsAndLinesReadInEnglish)
{
    LoadEnglish();
    image.food = 5;
    image.resources = 4;
    Develop(image, mine[0], 0, 4);
    Develop(other, mine[0]);
    other.blueBank = 10;
    Ask(UnresolvedAction::Event, Mil(Ids::POLITICS_OF_APPEASEMENT, 2, "E"));
    image.BuildAnswers(&other, true);
    // Food 5 and resources 4 both cover the price of 4 and are marked +. No science is set up, so
    // that answer is listed with a -.
    EXPECT_EQ(AnswerTexts(image), (Strings{"+ f4 'Pay 4 food'", "+ r4 'Pay 4 resources'", "- Y s4 'Pay 4 science'"}));
    Vesk::RefPtr<Transaction> t(new Transaction());
    image.ApplyAnswer(*t, *image.questions.front(), 1, true);
    // The record only holds the line until WriteLog hands it to the log that LogShown reads.
    t->WriteLog();
    EXPECT_EQ(LogShown(), (Strings{"0:Anna pays 4 resources to Boris."}));
}

}  // namespace
}  // namespace qtest
