// Declaring aggressions and wars, their resolution and spoils, the HIMEJI
// sacrifice, TOVARIK's decision, destroying, discarding and losing colonies,
// and the leaders' and LOUVRE's own actions.
#include <algorithm>

#include "game/rules/cards/CardIds.h"
#include "game/rules/transactions/ChangeItem.h"
#include "game/rules/questions/WarDeclaration.h"
#include "tests/game/rules/questions/QuestionTestSupport.h"

namespace qtest {
namespace {

namespace Ids = Zov::CardIds;
namespace Kind = Zov::ChangeKind;
using Zov::Transaction;
using Zov::TransactionRef;

// Checks the records that the rules methods build, without applying them. Here image is the player
// at seat 0, Anna, and other is the opponent at seat 1, Boris. An item reads as its kind number
// followed by its arguments, so most expectations fix both the content and the order of the items.
class AggressionWarTest : public QuestionTest {
protected:
    static int CountKind(const Transaction& t, int kind)
    {
        return (int)std::count_if(t.items.begin(), t.items.end(), [&](const auto& i) { return i->kind == kind; });
    }
    // Looks for the complete item text anywhere in the record, for cases where its position does
    // not matter.
    static bool HasItem(const Transaction& t, const std::string& text)
    {
        const Strings items = Items(t);
        return std::find(items.begin(), items.end(), text) != items.end();
    }
};

TEST_F(AggressionWarTest, WarSpoilsByKindAndDifference)
{
    struct Case {
        const char* war;
        int attacker, defender, spoils;
    };
    // Spoils are seen from the attacker, so they turn negative when the defender is stronger.
    // Territory grows in steps: a lead of 4 gives 1, a lead of 5 gives 2 and a deficit of 7 gives
    // -2. Technology and the hybrid war give the plain difference, culture gives 8 either way for
    // a difference of 3, ties give 0, and an unknown war gives 0 even with a lead of 7.
    const Case cases[] = {
        {Ids::WAR_OVER_TERRITORY, 9, 5, 1},   {Ids::WAR_OVER_TERRITORY, 10, 5, 2}, {Ids::WAR_OVER_TERRITORY, 3, 10, -2},
        {Ids::WAR_OVER_TERRITORY, 5, 5, 0},   {Ids::WAR_OVER_TECHNOLOGY, 7, 2, 5}, {Ids::WAR_OVER_TECHNOLOGY, 2, 7, -5},
        {Ids::WAR_OVER_CULTURE, 6, 3, 8},     {Ids::WAR_OVER_CULTURE, 3, 6, -8},   {Ids::WAR_OVER_CULTURE, 4, 4, 0},
        {Ids::WAR_HYBRID, 8, 1, 7},           {"WAR_OF_NOTHING", 8, 1, 0},
    };
    for (const Case& c : cases) {
        const MilitaryCardDefinition* card = Mil(c.war, 2, "W");
        EXPECT_EQ(Zov::GetWarSpoilsFor(card, c.attacker, c.defender), c.spoils) << c.war << " " << c.attacker << "-" << c.defender;
        // Asks the queued war the same question. It keeps the attacker's strength from the
        // constructor and the defender's in amount2, and must agree with the free function.
        UnresolvedAction war(UnresolvedAction::War, card, FakePlayer(0), FakePlayer(1), c.attacker);
        war.amount2 = (uint16_t)c.defender;
        EXPECT_EQ(war.GetWarSpoils(), c.spoils);
    }
}

TEST_F(AggressionWarTest, SettledAggressionsMoveTheirSpoils)
{
    struct Case {
        const char* card;
        int age;
        int science, culture, food, resources;  // the loser's
        Strings expected;                     // the spoils items, switch items included
        bool question;
    };
    // A loss is capped by the card and by what the loser owns: spying takes 2 of 2 science but
    // only 5 of 9. The loser's items stand between the switch items and the winner's gain follows.
    // Cards that leave a choice record only the question, which ends with the 6 passed in below.
    const std::vector<Case> cases = {
        {Ids::SPY, 2, 2, 0, 0, 0, {"78 1 0", "26 -2 0", "79 0 0", "26 2 0"}, false},
        {Ids::SPY, 2, 9, 0, 0, 0, {"78 1 0", "26 -5 0", "79 0 0", "26 5 0"}, false},
        {Ids::ARMED_INTERVENTION, 2, 0, 10, 0, 0, {"78 1 0", "27 -7 0", "79 0 0", "27 7 0"}, false},
        {Ids::EXPLOITING, 2, 10, 10, 0, 0, {"78 1 0", "26 -3 0", "27 -3 0", "79 0 0", "26 3 0", "27 3 0"}, false},
        {Ids::RAID_1, 1, 0, 0, 0, 0, {"66 1 6"}, true},
        {Ids::KIDNAPPING, 1, 0, 0, 0, 0, {"66 1 6"}, true},
        {"PLUNDER_2", 2, 0, 0, 3, 3, {"66 1 6"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // The opponent's image is shared by all cases, so each one sets all four values again.
        other.science = c.science;
        other.culture = c.culture;
        other.food = c.food;
        other.resources = c.resources;
        TransactionRef t(new Transaction());
        EXPECT_EQ(image.ResolveAggression(*t, Mil(c.card, c.age, "A"), other, false, 6, false), c.question);
        Strings items = Items(*t);
        for (std::string& s : items) {
            // Cuts the card id so that one expected text fits several cards: "66 RAID_1 1 6"
            // becomes "66 1 6". Only the first letter of the argument is compared, so a new card
            // whose id starts with another letter needs its own entry here.
            const size_t space = s.find(' ');
            if (s.compare(space + 1, 1, "9") == 0 || s.compare(space + 1, 1, "P") == 0 || s.compare(space + 1, 1, "R") == 0 ||
                s.compare(space + 1, 1, "S") == 0 || s.compare(space + 1, 1, "K") == 0 || s.compare(space + 1, 1, "E") == 0 ||
                s.compare(space + 1, 1, "A") == 0) {
                s = s.substr(0, space) + s.substr(s.find(' ', space + 1));  // drop the card id
            }
        }
        EXPECT_EQ(items, c.expected);
    }
}

TEST_F(AggressionWarTest, PlunderTakesEverythingUpToTheLimitWithoutAQuestion)
{
    // The tokens on the farm and the mine match the food and resource totals set below. Together
    // the loser has 5 goods, which can be taken without a choice, while 3 and 3 in the test before
    // raise the question.
    Develop(other, farm[0], 0, 2);
    Develop(other, mine[0], 0, 3);
    other.food = 2;
    other.resources = 3;
    Develop(image, farm[0]);
    Develop(image, mine[0]);
    // The gained goods need blue tokens, and 9 leave room for all 5.
    image.blueBank = 9;
    TransactionRef t(new Transaction());
    // The true after the opponent selects the forced wording of the concession in the log, and the
    // last one turns the log lines on.
    EXPECT_FALSE(image.ResolveAggression(*t, Mil("PLUNDER_2", 2, "A"), other, true, 7, true));
    EXPECT_EQ(CountKind(*t, Kind::AddAggressionLoot), 0);
    EXPECT_TRUE(HasItem(*t, "23 0 -3"));  // the loser's mine tokens
    EXPECT_TRUE(HasItem(*t, "22 0 -2"));
    EXPECT_TRUE(HasItem(*t, "23 0 3"));   // the winner's
    EXPECT_TRUE(HasItem(*t, "22 0 2"));
    const Strings lines = Lines(*t);
    EXPECT_EQ(lines[0], "#indent");
    EXPECT_EQ(lines[1], "log-aggr-concede-forced|Boris");
    EXPECT_EQ(lines[3], "aggression_food_res|Anna|3|2");
    // The text ends by closing two indent levels, so that later log lines are not shifted.
    EXPECT_EQ(lines[lines.size() - 2], "#unindent");
    EXPECT_EQ(lines.back(), "#unindent");

    // Too little room in the blue bank: the winner splits the gain later
    image.blueBank = 2;
    // With only 2 blue tokens the 5 goods do not fit. The call now answers true, and the queued
    // item carries the full gain of 2 food and 3 resources for the winner to split.
    TransactionRef shortage(new Transaction());
    EXPECT_TRUE(image.ResolveAggression(*shortage, Mil("PLUNDER_2", 2, "A"), other, true, 7, false));
    EXPECT_TRUE(HasItem(*shortage, "67 PLUNDER_2 2 3"));
    EXPECT_TRUE(image.aggressionMark);
}

TEST_F(AggressionWarTest, OldPlunderChargesTheLoserItsResourceCountInFood)
{
    // Below 241 the food payment takes the resource count: 1 of the 3 food
    Develop(other, farm[0], 0, 3);
    Develop(other, mine[0], 0, 1);
    other.food = 3;
    other.resources = 1;
    Develop(image, farm[0]);
    Develop(image, mine[0]);
    image.blueBank = 9;
    Strings records[2];
    for (int rules : {240, 241}) {
        SCOPED_TRACE(rules);
        env.rulesVersion = rules;
        // The expected payments come from the loser's own payment methods, resources before food,
        // so the test checks the amounts handed to them and not how the tokens are chosen.
        Transaction expected;
        expected.AddSwitchPlayer(FakePlayer(1));
        other.AddResourcePayment(expected, 1);
        other.AddFoodPayment(expected, rules < 241 ? 1 : 3);
        expected.AddSwitchBack();
        TransactionRef t(new Transaction());
        EXPECT_FALSE(image.ResolveAggression(*t, Mil("PLUNDER_2", 2, "A"), other, false, 7, false));
        const Strings items = Items(*t);
        const Strings payments = Items(expected);
        ASSERT_GE(items.size(), payments.size());
        // Only the beginning is compared, because the winner's gains follow the payments.
        EXPECT_EQ(Strings(items.begin(), items.begin() + (long)payments.size()), payments);
        records[rules - 240] = items;
    }
    // Guards against both versions building the same record, in which case the loop would not show
    // the rule change.
    EXPECT_NE(records[0], records[1]);
    env.rulesVersion = Zov::kNewestRulesVersion;
}

TEST_F(AggressionWarTest, AnnexTakesTheOnlyColonyAndAsksForOneOfSeveral)
{
    const MilitaryCardDefinition* colony = Mil("LAND", 1, "N");
    other.colonies = {colony};
    TransactionRef t(new Transaction());
    EXPECT_FALSE(image.ResolveAggression(*t, Mil(Ids::ANNEX, 2, "A"), other, false, 5, false));
    // With a single colony there is nothing to choose, so the one at index 0 is taken at once.
    EXPECT_EQ(Items(*t)[0], "61 0 1");
    other.colonies.push_back(Mil("SEA", 2, "N"));
    TransactionRef two(new Transaction());
    // A second colony turns the same call into a question: the record then holds only the question
    // item and no colony changes hands yet.
    EXPECT_TRUE(image.ResolveAggression(*two, Mil(Ids::ANNEX, 2, "A"), other, false, 5, false));
    EXPECT_EQ(Items(*two), (Strings{"66 ANNEX 1 5"}));
}

TEST_F(AggressionWarTest, InfiltrateTakesWhatThereIsOrAsks)
{
    const MilitaryCardDefinition* infiltrate = Mil(Ids::INFILTRATE, 2, "A");
    // An unfinished wonder and a leader are the two possible targets. The age 2 wonder alone is
    // removed at once and brings the winner 6 culture.
    other.unfinishedWonder = cards.Wonder("HALF_BUILT", 2, "3, 3");
    TransactionRef wonder(new Transaction());
    EXPECT_FALSE(image.ResolveAggression(*wonder, infiltrate, other, false, 5, false));
    EXPECT_EQ(Items(*wonder), (Strings{"78 1 0", "17 0 0", "79 0 0", "27 6 0"}));

    other.leader = cards.Leader("TUTOR_A", 1);
    TransactionRef both(new Transaction());
    // With both targets present the winner has to choose, so nothing is taken yet.
    EXPECT_TRUE(image.ResolveAggression(*both, infiltrate, other, false, 5, false));
    EXPECT_EQ(Items(*both), (Strings{"66 INFILTRATE 1 5"}));

    other.unfinishedWonder = nullptr;
    TransactionRef person(new Transaction());
    EXPECT_FALSE(image.ResolveAggression(*person, infiltrate, other, false, 5, false));
    const Strings items = Items(*person);
    EXPECT_NE(std::find(items.begin(), items.end(), "4 0 0"), items.end());  // the leader leaves
    // The leader is of age 1 and brings 3 culture, where the age 2 wonder brought 6.
    EXPECT_EQ(items.back(), "27 3 0");

    other.leader = nullptr;
    TransactionRef nothing(new Transaction());
    // Without a target the aggression still succeeds: the loser gets its flag between the switch
    // items, but no culture follows for the winner. The last argument adds the trace item at the
    // front, which is checked separately below.
    EXPECT_FALSE(image.ResolveAggression(*nothing, infiltrate, other, false, 5, true));
    const Strings lines = Lines(*nothing);
    EXPECT_EQ(lines[1], "log-aggr-concede|Boris");
    const Strings texts = Items(*nothing);
    EXPECT_EQ(Strings(texts.begin() + 1, texts.end()), (Strings{"78 1 0", "74 'lostAggr' 0", "79 0 0"}));
    EXPECT_EQ(texts[0].substr(0, 10), "77 'P_AGGR");
}

TEST_F(AggressionWarTest, ResolutionTracesNameTheCardAndTheLeftoverSpoils)
{
    // OSTREFO_USED carries the card and its PC value, PC_OB_USED the card
    const MilitaryCardDefinition* spy = Mil(Ids::SPY, 2, "A", "PC: 2");
    // The pact and the opponent's leader are both needed, because each of them adds its own trace
    // when the aggression is resolved.
    image.pacts.emplace_back(
        new Zov::Pact(Mil(Ids::OPEN_BORDERS_AGREEMENT, 1, "P"), FakePlayer(0), FakePlayer(1), FakePlayer(0)));
    SetLeader(other, Ids::TIRAKUN_OSTREFO);
    other.science = 1;
    TransactionRef t(new Transaction());
    EXPECT_FALSE(image.ResolveAggression(*t, spy, other, false, 6, true));
    // The id is read from the card, so the test does not depend on the number the card was given.
    const std::string stat = std::to_string(spy->GetStatId());
    EXPECT_TRUE(HasItem(*t, "77 'OSTREFO_USED " + stat + " 2'"));
    EXPECT_TRUE(HasItem(*t, "77 'PC_OB_USED " + stat + "'"));
    EXPECT_NE(std::find(session.traceActors.begin(), session.traceActors.end(), "OSTREFO_USED 1"),
              session.traceActors.end());

    // WAR_SCI: the spoils left after the technologies and s = min(v, science), even below 0
    const CardDefinition* civil1 = cards.Tech("CIVIL_1", "civil", 1, "", 0, 7);
    other.specialTechs[Zov::SpecialCivil] = civil1;
    other.science = 4;
    Vesk::RefPtr<UnresolvedAction> war(
        new UnresolvedAction(UnresolvedAction::War, Mil(Ids::WAR_OVER_TECHNOLOGY, 3, "W"), FakePlayer(0), FakePlayer(1), 9));
    // The strengths 9 and 4 give 5, and the technology costs 7, which leaves -2. The smaller of -2
    // and the loser's 4 science is -2, so the trace shows -2 twice and no science moves.
    war->amount2 = 4;  // spoils 5, 7 spent on the technology
    TransactionRef lost(new Transaction());
    image.ResolveTechnologyWar(*lost, *war, other, false, true, false, false, true);
    EXPECT_TRUE(HasItem(*lost, "77 'WAR_SCI -2 -2'"));
    EXPECT_EQ(CountKind(*lost, Kind::AddScience), 0);
    // Here 17 - 4 = 13, less 7 for the technology leaves 6, and the loser has only 4 science to
    // give, so the trace reads 6 and 4.
    war->amount1 = 17;  // spoils 13: 6 left, the loser's 4 taken
    TransactionRef all(new Transaction());
    image.ResolveTechnologyWar(*all, *war, other, false, true, false, false, true);
    EXPECT_TRUE(HasItem(*all, "77 'WAR_SCI 6 4'"));
    EXPECT_EQ(session.traceActors.back(), "WAR_SCI 1");
}

TEST_F(AggressionWarTest, EnslaveAsksTheLoserWhenNoWorkerIsFree)
{
    Develop(image, farm[0]);
    Develop(image, mine[0]);
    image.blueBank = 9;
    other.freeWorkers = 0;
    const MilitaryCardDefinition* enslave = Mil(Ids::ENSLAVE_1, 1, "A");
    TransactionRef t(new Transaction());
    // The answer is false because the winner has nothing to decide. The question goes to the
    // loser, between the switch items, and the record can no longer be undone.
    EXPECT_FALSE(image.ResolveAggression(*t, enslave, other, false, 5, false));
    const Strings items = Items(*t);
    EXPECT_EQ(Strings(items.begin(), items.begin() + 3), (Strings{"78 1 0", "63 ENSLAVE_1 4 -1", "79 0 0"}));
    EXPECT_TRUE(t->notUndoable);

    other.freeWorkers = 1;
    TransactionRef free(new Transaction());
    image.ResolveAggression(*free, enslave, other, false, 5, false);
    // A free worker is simply taken, so there is no question and the record stays undoable.
    EXPECT_EQ(Items(*free)[1], "10 -1 0");
    EXPECT_FALSE(free->notUndoable);
}

TEST_F(AggressionWarTest, DeclaringAWarSetsTheCardAsideAndQueuesItForBoth)
{
    const MilitaryCardDefinition* war = Mil(Ids::WAR_OVER_CULTURE, 2, "W", "PC: 2");
    image.militaryActions = 3;
    image.AddMilitaryCardToHand(Mil(Ids::SPY, 2, "A"), -1);
    // The spy card was added first, so the war sits at index 1, the position passed to the call
    // and repeated in the items.
    image.AddMilitaryCardToHand(war, -1);
    TransactionRef t(new Transaction());
    image.PlayAggressionOrWar(*t, war, 1, FakePlayer(1), nullptr, true);
    const Strings items = Items(*t);
    ASSERT_GE(items.size(), 6u);
    EXPECT_EQ(items[0], "37 WAR_OVER_CULTURE 1 0");
    EXPECT_EQ(items[1].substr(0, 3), "29 ");
    EXPECT_EQ(items[2], "72 WAR_OVER_CULTURE 0 0");
    EXPECT_EQ(items[3], "36 WAR_OVER_CULTURE 1 0");
    EXPECT_EQ(items[4], "64 WAR_OVER_CULTURE 6 1");
    EXPECT_EQ(items[5].substr(0, 23), "87 'log-politics-war|An");
    EXPECT_EQ(items[6], "74 '1stWar' 0");
    const Strings lines = Lines(*t);
    // The declaration is written one level further out than the current text, and the last line
    // restores the indent.
    EXPECT_EQ(lines.front(), "#unindent");
    EXPECT_NE(lines[1].find("log-politics-war|Anna|Boris|"), std::string::npos);
    EXPECT_EQ(lines.back(), "#indent");

    // With the first flag already set the declaration must give the second one. The record above
    // was only built and not applied, which is why the flag is set by hand and the same hand index
    // is used again.
    services.flags.insert({FakePlayer(0), "1stWar"});
    services.tutorial = true;
    TransactionRef second(new Transaction());
    image.PlayAggressionOrWar(*second, war, 1, FakePlayer(1), nullptr, true);
    EXPECT_EQ(Items(*second)[6], "74 '2ndWar' 0");
    EXPECT_TRUE(second->notUndoable);
}

TEST_F(AggressionWarTest, AnAggressionIsDiscardedAndCostsCultureDuringTheOlympics)
{
    const MilitaryCardDefinition* spy = Mil(Ids::SPY, 2, "A");
    // The leader's text carries two numbers. The second, 3, is the culture that the attacker loses
    // for attacking a player who holds the games.
    env.civil.push_back(cards.Leader(Ids::PRADOLET, 2, "4, 3"));
    other.olympicGames = true;
    image.AddMilitaryCardToHand(spy, -1);
    TransactionRef t(new Transaction());
    image.PlayAggressionOrWar(*t, spy, 0, FakePlayer(1), nullptr, false);
    // An aggression is discarded from the hand, unlike a war, which is set aside and queued.
    EXPECT_EQ(Items(*t)[3], "35 SPY 0 1");
    EXPECT_EQ(Items(*t).back(), "27 -3 0");
    EXPECT_TRUE(t->lines.empty());
}

TEST_F(AggressionWarTest, AnAttackBreaksTheProtectionPactWithTheTarget)
{
    const MilitaryCardDefinition* pact = Mil(Ids::MILITARY_ALLIANCE, 2, "P");
    image.pacts.emplace_back(new Zov::Pact(pact, FakePlayer(1), FakePlayer(0), FakePlayer(1)));
    const MilitaryCardDefinition* spy = Mil(Ids::SPY, 2, "A");
    image.AddMilitaryCardToHand(spy, -1);
    TransactionRef t(new Transaction());
    image.PlayAggressionOrWar(*t, spy, 0, FakePlayer(1), nullptr, false);
    const Strings items = Items(*t);
    // The pact ends last, after the attack itself is recorded, and between the switch items for
    // seat 1, who offered it.
    EXPECT_EQ(Strings(items.end() - 3, items.end()), (Strings{"78 1 0", "80 MILITARY_ALLIANCE 0 1", "79 0 0"}));
}

TEST_F(AggressionWarTest, HimejiSacrifice)
{
    // The 3 in the wonder's text is the culture that a sacrifice brings.
    env.civil.push_back(cards.Wonder(Ids::HIMEJI_CASTLE, 2, "3"));
    Develop(image, inf[1], 7);
    TransactionRef attack(new Transaction());
    image.HimejiAggressionSacrifice(*attack, inf[1], true, true);
    // The unit gives up its worker, which is then removed as well, so the player loses it for good
    // and gets 3 culture.
    EXPECT_EQ(Items(*attack), (Strings{"25 SWORDSMEN -1 -1", "10 -1 0", "27 3 0"}));
    EXPECT_EQ(Lines(*attack).size(), 3u);

    // Under this older version the culture item is missing, but the text still has three lines.
    env.rulesVersion = 260;
    TransactionRef old(new Transaction());
    image.HimejiAggressionSacrifice(*old, inf[1], true, true);
    EXPECT_EQ(Items(*old).size(), 2u);
    EXPECT_EQ(Lines(*old).size(), 3u);
    env.rulesVersion = Zov::kNewestRulesVersion;

    // The defender's heroic death: explain, age-I infantry, seven or more of it
    struct Case {
        const CardDefinition* unit;
        int count;
        bool explain, flag;
    };
    // The first case meets all conditions, and each of the others breaks exactly one: six units
    // instead of seven, no explanation, or infantry of a later level.
    for (const Case& c : {Case{inf[1], 7, true, true}, Case{inf[1], 6, true, false}, Case{inf[1], 7, false, false},
                          Case{inf[2], 7, true, false}}) {
        // The count is set on the slot of the lower infantry in each case, so the last one shows
        // that seven of those do not help when another unit is sacrificed.
        image.Slot(Zov::Area::Infantry, 1).count = (uint8_t)c.count;
        TransactionRef d(new Transaction());
        image.HimejiAggressionSacrifice(*d, c.unit, false, c.explain);
        EXPECT_EQ(CountKind(*d, Kind::SetPlayerFlag), c.flag ? 1 : 0) << c.count << c.explain;
        EXPECT_TRUE(d->lines.empty());
    }

    // In a war the strength comes first and the line names the side
    image.wars.emplace_back(new UnresolvedAction(UnresolvedAction::War, Mil(Ids::WAR_OVER_CULTURE, 2, "W"),
                                                 FakePlayer(0), FakePlayer(1), 0));
    TransactionRef war(new Transaction());
    image.HimejiWarSacrifice(*war, inf[1], true);
    const int bonus = Zov::GetHimejiBonus(true) + 2;
    // Here the strength and the culture come before the unit leaves, whereas an aggression has the
    // unit first.
    EXPECT_EQ(Items(*war), (Strings{"71 " + std::to_string(bonus) + " 0", "27 3 0", "25 SWORDSMEN -1 -1", "10 -1 0"}));
    EXPECT_EQ(Lines(*war)[0].substr(0, 37), "log-war-himeji-improve-attacker|Anna|");
    // The log line depends on who owns the war. With seat 1 as the owner Anna is the defender, and
    // the line loses its "attacker" part.
    image.wars[0]->owner = FakePlayer(1);
    TransactionRef defence(new Transaction());
    image.HimejiWarSacrifice(*defence, inf[1], true);
    EXPECT_EQ(Lines(*defence)[0].substr(0, 28), "log-war-himeji-improve|Anna|");
}

TEST_F(AggressionWarTest, TheDefencesSacrificeAndItsCardsLeaveWithoutLogLines)
{
    env.civil.push_back(cards.Wonder(Ids::HIMEJI_CASTLE, 2, "3"));
    Develop(image, inf[1], 7);
    const MilitaryCardDefinition* raid = Mil(Ids::RAID_1, 1, "A");
    // The three cards sit at indices 0 to 2. The record discards them from the highest index down,
    // because removing a lower one first would shift the others.
    image.militaryHand = {{Mil("D0", 1, "D"), false}, {Mil("B1", 2, "B"), false}, {Mil("E2", 1, "E"), false}};
    TransactionRef t(new Transaction());
    image.AddAggressionDefence(*t, raid, {0, 1, 2}, inf[1], true);
    // A defence uses the other wonder bonus than the war sacrifice above, added to the strength of
    // the unit given up.
    const std::string strength = std::to_string(inf[1]->GetStrength() + Zov::GetHimejiBonus(false));
    EXPECT_EQ(Items(*t), (Strings{"25 SWORDSMEN -1 -1", "10 -1 0", "74 'heroicDeath' 0",
                                  "77 'HIME_AGR_D " + std::to_string(raid->GetStatId()) + " " + strength + " " +
                                      std::to_string(inf[1]->GetStatId()) + "'",
                                  "35 E2 2 0", "35 B1 1 1", "35 D0 0 0"}));
    EXPECT_TRUE(t->lines.empty());

    TransactionRef cardsOnly(new Transaction());
    image.AddAggressionDefence(*cardsOnly, raid, {1}, nullptr, true);
    // Without a sacrificed unit the trace is still written, with 0 for both the strength and the
    // unit.
    EXPECT_EQ(Items(*cardsOnly),
              (Strings{"77 'HIME_AGR_D " + std::to_string(raid->GetStatId()) + " 0 0'", "35 B1 1 1"}));
    TransactionRef quiet(new Transaction());
    image.AddAggressionDefence(*quiet, raid, {}, inf[1], false);
    // Without the explanation neither the flag nor the trace appears, only the loss of the unit.
    EXPECT_EQ(Items(*quiet), (Strings{"25 SWORDSMEN -1 -1", "10 -1 0"}));
}

TEST_F(AggressionWarTest, TovarikDecision)
{
    SetLeader(image, Ids::TOVARIK);
    image.tovarikState = 2;
    TransactionRef again(new Transaction());
    image.TovarikDecisionTransaction(*again, 2, false);
    // Choosing what is already held records the state alone. The extra item of 1 is added when
    // choice 2 is newly taken and given back when it is left, as the next two records show.
    EXPECT_EQ(Items(*again), (Strings{"54 2 0"}));
    TransactionRef back(new Transaction());
    image.TovarikDecisionTransaction(*back, 1, false);
    EXPECT_EQ(Items(*back), (Strings{"54 1 0", "30 -1 0"}));
    image.tovarikState = 0;
    TransactionRef first(new Transaction());
    image.TovarikDecisionTransaction(*first, 2, false);
    EXPECT_EQ(Items(*first), (Strings{"54 2 0", "30 1 0"}));
    // Under this version choice 2 pays 1 science and 2 culture instead, and the log line names the
    // same two amounts.
    env.rulesVersion = 265;
    TransactionRef old(new Transaction());
    image.TovarikDecisionTransaction(*old, 2, true);
    const Strings oldItems = Items(*old);
    ASSERT_EQ(oldItems.size(), 4u);  // state, science, culture, trace
    EXPECT_EQ(Strings(oldItems.begin(), oldItems.begin() + 3), (Strings{"54 2 0", "26 1 0", "27 2 0"}));
    EXPECT_NE(Lines(*old)[0].find("log-tovarik-sci-cult|Anna|1|2|"), std::string::npos);

    // Ranks against equal and stronger players
    env.rulesVersion = Zov::kNewestRulesVersion;
    image.tovarikState = 1;
    const int s = image.ComputeStrength(false, 2);
    PlayerImage third;
    env.players = {FakePlayer(0), FakePlayer(1), FakePlayer(2)};
    env.images[FakePlayer(2)] = &third;
    other.strength = s;
    third.strength = s + 2;
    TransactionRef ranked(new Transaction());
    image.TovarikDecisionTransaction(*ranked, 0, true);
    // The traced gaps are the player's own strength minus a rival's: s - (s + 2) = -2 against the
    // third player and 0 against the equal one.
    EXPECT_NE(std::string(ranked->items.back()->trace->GetText().CStr()).find("TOVRE_DEC 0 -2 0 3 2"), std::string::npos);
    EXPECT_EQ(image.tovarikState, 1);

    // Older games clear the held choice on the image, but only for a real move
    env.rulesVersion = 273;
    // The last argument tells a real move from a trial. A trial must not touch the image, while
    // the real call below clears the choice there at once, even though its record is never
    // applied.
    TransactionRef search(new Transaction());
    image.TovarikDecisionTransaction(*search, 0, false);
    EXPECT_EQ(image.tovarikState, 1);
    TransactionRef real(new Transaction());
    image.TovarikDecisionTransaction(*real, 0, true);
    EXPECT_EQ(image.tovarikState, 0);
    env.rulesVersion = Zov::kNewestRulesVersion;

    env.players = {FakePlayer(0)};
    TransactionRef alone(new Transaction());
    image.TovarikDecisionTransaction(*alone, 0, true);
    // Without a rival there is no gap to compute, so the starting values 9999 and -9999 remain in
    // the trace.
    EXPECT_NE(std::string(alone->items.back()->trace->GetText().CStr()).find("TOVRE_DEC 0 9999 -9999 1 1"), std::string::npos);
}

TEST_F(AggressionWarTest, DestroyingDiscardingAndLosingAColony)
{
    Develop(image, inf[0], 1);
    Develop(image, temple[0], 1);
    image.civilActions = 1;
    TransactionRef disband(new Transaction());
    image.DestroyingTransaction(*disband, inf[0], false);
    // Disbanding infantry uses a military action and not the civil one that destroying a building
    // costs.
    EXPECT_EQ(Items(*disband), (Strings{"29 1 0", "25 WARRIORS -1 -1"}));
    TransactionRef destroy(new Transaction());
    image.DestroyingTransaction(*destroy, temple[0], true);
    const Strings items = Items(*destroy);
    // The explanation puts a trace item at the front, so the cost starts at index 1.
    EXPECT_EQ(items[1], "28 1 0");
    EXPECT_EQ(items[2], "25 RELIGION -1 -1");
    EXPECT_NE(Lines(*destroy)[0].find("log-a-destroy|Anna|"), std::string::npos);
    TransactionRef bad(new Transaction());
    image.DestroyingTransaction(*bad, farm[3], false);
    // The farm was never developed here. The attempt is reported as two failures, yet the record
    // still gets its two items.
    EXPECT_EQ(session.failed.size(), 2u);
    EXPECT_EQ(Items(*bad).size(), 2u);

    image.militaryHand = {{Mil("E0", 1, "E"), false}, {Mil("B1", 2, "B"), false}, {Mil("E2", 1, "E"), false},
                          {Mil("B3", 3, "B"), false}};
    TransactionRef discard(new Transaction());
    image.DiscardMilitaryCards(*discard, {1, 3}, true, false);
    // The indices are passed in rising order and worked off from the top, so that index 1 still
    // names the same card after 3 is gone.
    EXPECT_EQ(Items(*discard), (Strings{"35 B3 3 1", "35 B1 1 1"}));
    SetLeader(image, Ids::OSMINDRA);
    TransactionRef outside(new Transaction());
    image.DiscardMilitaryCards(*outside, {0, 2}, false, false);
    EXPECT_EQ(Items(*outside), (Strings{"35 E2 2 0", "35 E0 0 0"}));
    services.discardPhase = true;
    TransactionRef osmindra(new Transaction());
    image.DiscardMilitaryCards(*osmindra, {0, 2}, false, true);
    // The leader pays only in the discard phase, as a single item that counts both cards, not as
    // one item for each.
    EXPECT_EQ(CountKind(*osmindra, Kind::AddCulture), 1);
    EXPECT_TRUE(HasItem(*osmindra, "27 2 0"));

    image.colonies = {Mil("PLAIN", 1, "N")};
    TransactionRef colony(new Transaction());
    image.LoseColony(*colony, 0, false);
    // The loss of the colony is followed by the reversal of its effects, which are written even
    // when they are 0.
    EXPECT_EQ(Items(*colony), (Strings{"60 0 0", "33 0 0", "32 0 0", "30 0 0", "31 0 0"}));
}

TEST_F(AggressionWarTest, DestroyingPaysACivilActionOrTolvareksMilitaryOneAndDisbandingAlwaysAMilitaryOne)
{
    Develop(image, inf[0], 1);
    Develop(image, temple[0], 1);
    struct Case {
        const char* name;
        bool disband;
        const char* leader;
        int civil, military;
        Strings items;  // without the trace lines
        int markupCivil, markupMilitary;
    };
    // Destroying costs a civil action. The leader lets a military one stand in only when no civil
    // action is left and a military one is available; the civil cost is then written as 0. With
    // neither available the plain civil cost is recorded. The last two numbers are the civil and
    // military cost expected in the log.
    const Case cases[] = {
        {"disband", true, nullptr, 2, 1, {"29 1 0", "25 WARRIORS -1 -1"}, 0, 1},
        {"disband under Tolvarek", true, Ids::TOLVAREK, 0, 1, {"29 1 0", "25 WARRIORS -1 -1"}, 0, 1},
        {"destroy", false, nullptr, 1, 1, {"28 1 0", "25 RELIGION -1 -1"}, 1, 0},
        {"one short under Tolvarek", false, Ids::TOLVAREK, 0, 1, {"28 0 0", "29 1 0", "43 0 0", "25 RELIGION -1 -1"}, 0, 1},
        {"one short under Tolvarek 2", false, Ids::TOLVAREK_2, 0, 2, {"28 0 0", "29 1 0", "43 0 0", "25 RELIGION -1 -1"}, 0, 1},
        {"not short under Tolvarek", false, Ids::TOLVAREK, 1, 1, {"28 1 0", "25 RELIGION -1 -1"}, 1, 0},
        {"no military action to stand in", false, Ids::TOLVAREK, 0, 0, {"28 1 0", "25 RELIGION -1 -1"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image is shared by all cases, so the leader of the case before must be removed
        // first.
        image.leader = nullptr;
        if (c.leader) SetLeader(image, c.leader);
        image.civilActions = c.civil;
        image.militaryActions = c.military;
        TransactionRef t(new Transaction());
        image.DestroyingTransaction(*t, c.disband ? inf[0] : temple[0], true);
        Strings items;
        for (const std::string& i : Items(*t)) {
            // Leaves out the trace items. The space in the prefix keeps other kinds from matching.
            if (i.compare(0, 3, "77 ") != 0) items.push_back(i);
        }
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(Items(*t)[0].substr(0, 9), "77 'A_DST");
        Vesk::String markup;
        PlayerImage::FormatActionCost(markup, c.markupCivil, c.markupMilitary);
        ASSERT_EQ(Lines(*t).size(), 1u);
        const std::string line = Lines(*t)[0];
        EXPECT_EQ(line.substr(0, markup.Length()), markup.CStr());
        // After the cost markup, nine characters are enough to tell the disbanding text from the
        // destroying one.
        EXPECT_EQ(line.compare(markup.Length(), 9, c.disband ? "log-a-dis" : "log-a-des"), 0) << line;
    }
}

TEST_F(AggressionWarTest, WarOverTechnologyTakesSpecialTechnologiesThenScience)
{
    const CardDefinition* civil1 = cards.Tech("CIVIL_1", "civil", 1, "", 0, 7);
    const CardDefinition* civil2 = cards.Tech("CIVIL_2", "civil", 2, "", 0, 9);
    const CardDefinition* milit1 = cards.Tech("MILIT_1", "milit", 1, "", 0, 3);
    const CardDefinition* milit3 = cards.Tech("MILIT_3", "milit", 3, "", 0, 4);
    // The winner holds the better civil technology and the loser the better military one, so one
    // war shows both outcomes: a card that only leaves and a card that changes hands.
    image.specialTechs[Zov::SpecialCivil] = civil2;
    other.specialTechs[Zov::SpecialCivil] = civil1;
    image.specialTechs[Zov::SpecialMilitary] = milit1;
    other.specialTechs[Zov::SpecialMilitary] = milit3;
    other.science = 4;
    Vesk::RefPtr<UnresolvedAction> war(
        new UnresolvedAction(UnresolvedAction::War, Mil(Ids::WAR_OVER_TECHNOLOGY, 3, "W"), FakePlayer(0), FakePlayer(1), 20));
    // The attacker's 20 minus 4 makes the 16, and all 4 of the loser's science go although 5 could
    // be paid for.
    war->amount2 = 4;  // spoils 16: 7 + 4 for the technologies, 5 left, 4 taken
    TransactionRef t(new Transaction());
    image.ResolveTechnologyWar(*t, *war, other, false, true, true, false, true);
    const Strings items = Items(*t);
    EXPECT_TRUE(HasItem(*t, "6 CIVIL_1 0 0"));      // the loser's older card only leaves
    EXPECT_TRUE(HasItem(*t, "6 MILIT_1 0 0"));      // the winner's younger card gives way
    EXPECT_TRUE(HasItem(*t, "7 MILIT_3 1 0"));      // and the loser's comes over
    EXPECT_TRUE(HasItem(*t, "26 4 0"));
    EXPECT_TRUE(HasItem(*t, "26 -4 0"));
    EXPECT_NE(std::find(t->lines.begin(), t->lines.end(), Vesk::String("log-war-technology-sci-all|Anna|Boris")),
              t->lines.end());
    // The same closing item is written for both players, first for the winner and then, after the
    // switch, for the loser.
    EXPECT_EQ(Strings(items.end() - 4, items.end()), (Strings{"69 0 0", "78 1 0", "69 0 0", "79 0 0"}));

    // Spoils 5 after a technology of science cost 7 give no science
    other.specialTechs[Zov::SpecialCivil] = civil1;
    // Without a civil technology of its own the winner now takes over the card that was merely
    // removed before.
    image.specialTechs[Zov::SpecialCivil] = nullptr;
    war->amount1 = 9;
    TransactionRef small(new Transaction());
    image.ResolveTechnologyWar(*small, *war, other, false, true, false, false, false);
    EXPECT_EQ(CountKind(*small, Kind::AddScience), 0);
    EXPECT_TRUE(HasItem(*small, "7 CIVIL_1 1 0"));
}

TEST_F(AggressionWarTest, LeaderAndWonderActions)
{
    env.players = {FakePlayer(0), FakePlayer(1), FakePlayer(2), FakePlayer(3)};
    // The environment keeps only the addresses of these images, so they must live through all the
    // calls below.
    PlayerImage third, fourth;
    env.images[FakePlayer(2)] = &third;
    env.images[FakePlayer(3)] = &fourth;
    image.strength = 5;
    other.strength = 2;
    third.strength = 5;
    fourth.strength = 1;
    env.tableYellow = {{FakePlayer(1), 1}, {FakePlayer(2), 3}, {FakePlayer(3), 0}};
    TransactionRef four(new Transaction());
    image.MirvayneExpansionTransaction(*four, false);
    // Only seat 1 loses a yellow token. Seat 2 is as strong as the acting player, and seat 3 is
    // weaker but has no yellow token on the table.
    EXPECT_EQ(Items(*four), (Strings{"78 1 0", "32 -1 0", "78 0 0", "50 0 0"}));

    env.players = {FakePlayer(0), FakePlayer(1)};
    TransactionRef two(new Transaction());
    image.MirvayneExpansionTransaction(*two, false);
    // With two players the acting player also gains the token that the rival loses; with four no
    // such gain is recorded.
    EXPECT_EQ(Items(*two), (Strings{"78 1 0", "32 -1 0", "78 0 0", "32 1 0", "50 0 0"}));

    SetLeader(image, Ids::VORDANIK_THE_GREAT);
    TransactionRef vordanik(new Transaction());
    image.VordanikConquestTransaction(*vordanik, false);
    // The leader is given up for this action, and one yellow token is gained.
    EXPECT_EQ(Items(*vordanik), (Strings{"4 0 0", "32 1 0"}));

    image.leader = cards.Leader(Ids::PRADOLET, 2, "4, 3");
    TransactionRef olympics(new Transaction());
    image.PradoletOlympicsTransaction(*olympics, false);
    // This uses the first number of the leader's text, 4; the second one is what an attack on the
    // holder costs.
    EXPECT_EQ(Items(*olympics), (Strings{"27 4 0", "83 0 0"}));

    Develop(image, mine[0]);
    image.blueBank = 0;
    TransactionRef louvre(new Transaction());
    image.LouvreUseTransaction(*louvre, true);
    EXPECT_EQ(Items(*louvre)[0], "51 0 0");
    EXPECT_EQ(Items(*louvre)[1], "23 0 1");
    EXPECT_NE(std::find(louvre->lines.begin(), louvre->lines.end(), Vesk::String("#bigindent")), louvre->lines.end());
    // The bank starts empty, yet the record still puts one token on the mine. Building it must
    // leave the bank of the image at 0.
    EXPECT_EQ(image.blueBank, 0);
}

}  // namespace
}  // namespace qtest
