// Developing technologies: the plain development, a breakthrough card,
// PRETOLIN's ability, the superseded special technology, revolutions,
// the scientific cooperation and the leaders' rewards.
#include "game/rules/player/Player.h"
#include "tests/game/rules/transactions/DevelopmentTestSupport.h"

namespace {

using namespace devtest;

// Fixture with four cards and an image that starts under DESPOTISM. TechPlayingTransaction is
// called on that image and writes its result into a Transaction. The tests compare that record
// without applying it, so the hand, science and government stay as they were and a second call in
// the same test starts from the same position.
class TechTransactionTest : public DevelopmentTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the Card calls and the image below build on it.
        DevelopmentTest::SetUp();
        alchemy = Card("{id: ALCHEMY, statId: 21, age: 1, type: lab, building_cost: 6, technology_cost: [4]}");
        breakthrough = Card("{id: BREAKTHROUGH_1, statId: 90, age: 1, type: A, effect: {generic_effects: [2]}}");
        despotism = Card("{id: DESPOTISM, statId: 1, age: 0, type: G, build_limit: 2, effect: {I: 4, M: 2}}");
        // Of the two prices, 6 is paid for a peaceful change and 2 for a revolution. Against
        // DESPOTISM the effects differ by one civil action (I 5 against 4) and one military action
        // (M 3 against 2), which gives the "30 1 0" and "31 1 0" items below.
        monarchy = Card("{id: MONARCHY, statId: 2, age: 1, type: G, build_limit: 3, technology_cost: [6, 2],"
                        " effect: {I: 5, M: 3}}");
        image.government = despotism;
    }
    // Builds the expected head line of a development that spends one civil action. The cost is the
    // science price after discounts, before any extra military science is taken off, and the
    // suffix selects a variant of the message key.
    std::string DevelopLine(int cost, const CardDefinition* card, const char* suffix = "")
    {
        return Markup(1, 0) + "log-a-develop" + suffix + "|Anna|" + std::to_string(cost) + "|" + Name(card);
    }

    const CardDefinition* alchemy = nullptr;
    const CardDefinition* breakthrough = nullptr;
    const CardDefinition* despotism = nullptr;
    const CardDefinition* monarchy = nullptr;
};

// An item string is the kind followed by its values. Kind 28 spends civil actions, 26 changes
// science, 5 plays the card from the hand, 56 updates the special technology count, 77 is a trace
// and 73 an achievement counter. The last argument of the call switches on explaining: without it
// the four game items stay the same, but trace, counter and log lines are gone.
TEST_F(TechTransactionTest, PlainDevelopmentWithAndWithoutExplain)
{
    Hand(alchemy);
    // The 'n_techs' counter item is expected only for a tracked player; the other explained
    // developments here leave this out and get no kind 73.
    session.tracked.insert(image.player);
    Transaction on;
    image.TechPlayingTransaction(on, alchemy, false, nullptr, -1, false, true);
    EXPECT_EQ(Items(on), (Strings{"28 1 0", "26 -4 0", "5 ALCHEMY 0 0", "56 0 0", "77 'A_DEV 21 0'",
                                  "73 'n_techs' '' 1"}));
    EXPECT_EQ(Lines(on), (Strings{DevelopLine(4, alchemy)}));

    Transaction off;
    image.TechPlayingTransaction(off, alchemy, false, nullptr, -1, false, false);
    EXPECT_EQ(Items(off), (Strings{"28 1 0", "26 -4 0", "5 ALCHEMY 0 0", "56 0 0"}));
    EXPECT_TRUE(off.lines.empty());
    EXPECT_TRUE(Failed().empty());
}

// A failed check is reported through the session and does not stop the builder, so a caller can't
// take a filled record as proof that the move was legal. The one exception is an action card index
// that points at a different card.
TEST_F(TechTransactionTest, EachFailedCheckIsReportedAndTheRecordStillFilled)
{
    const CardDefinition* richLand = Card("{id: RICH_LAND_1, age: 1, type: A, effect: {generic_effects: [1]}}");
    struct Case {
        const char* name;
        bool inHand;
        const CardDefinition* action;
        // With -1 the index names the card before the action card. ALCHEMY goes into the hand
        // first at 0 and BREAKTHROUGH_1 follows at 1, so 1 - 1 = 0 hits ALCHEMY.
        int indexShift;  // the index passed is the action card's plus this
        int science;
        const char* failure;
        bool empty = false;  // nothing is built from an index that holds another card
    } cases[] = {
        {"wrong action card", true, richLand, 0, 20, "TechPlayingTransaction - only breakthrough can be used as action card"},
        {"not in hand", false, nullptr, 0, 20, "TechPlayingTransaction - tech card does not exist or not in hand"},
        {"index of another card", true, breakthrough, -1, 20, "TechPlayingTransaction - action card index inconsistency", true},
        {"too little science", true, nullptr, 0, 3,
         "TechPlayingTransaction - performing action that should not be possible"},
    };
    for (const Case& c : cases) {
        // The hand and the failure list carry over between cases, so both are emptied; otherwise
        // "not in hand" would still find ALCHEMY and old messages would mix with the new one.
        image.civilHand.clear();
        session.failed.clear();
        // ALCHEMY costs 4, so 20 is ample and 3 is one short.
        image.science = c.science;
        if (c.inHand) Hand(alchemy);
        // ALCHEMY has to be added before this line, since the shifted index relies on its place in
        // front of the action card.
        const int index = c.action ? Hand(c.action) + c.indexShift : -1;
        Transaction tx;
        image.TechPlayingTransaction(tx, alchemy, false, c.action, index, false, false);
        EXPECT_EQ(Failed(), (Strings{c.failure})) << c.name;
        EXPECT_EQ(GameItems(tx).empty(), c.empty) << c.name;
    }
}

// The hand holds one card, so 0 is the only valid index. The loop tries one below the range, one
// just past its end and one far past it. The record must stay empty, with neither items nor lines,
// even though explaining is on.
TEST_F(TechTransactionTest, AnActionCardIndexOutsideTheHandBuildsNothing)
{
    Hand(alchemy);
    for (int index : {-1, 1, 7}) {
        session.failed.clear();
        Transaction tx;
        image.TechPlayingTransaction(tx, alchemy, false, breakthrough, index, false, true);
        EXPECT_EQ(Failed(), (Strings{"TechPlayingTransaction - action card index inconsistency"})) << index;
        EXPECT_TRUE(tx.IsEmpty()) << index;
    }
}

// Paying and regaining science are separate items: the free technology still records "26 0 0",
// then "26 3 0" follows. The 3 is the card's own 2 plus 1 from SILK_ROAD. In the A_DEV trace the
// second number is the action card's statId, 90 here and 0 when no card is used.
TEST_F(TechTransactionTest, BreakthroughReturnsItsScienceEvenForAFreeTechnology)
{
    const CardDefinition* free = Card("{id: FREE_LAB, statId: 22, age: 1, type: lab, technology_cost: [0]}");
    Hand(free);
    const int index = Hand(breakthrough);
    CompleteKnown("SILK_ROAD");
    Transaction tx;
    image.TechPlayingTransaction(tx, free, false, breakthrough, index, false, true);
    EXPECT_EQ(Items(tx), (Strings{"28 1 0", "26 0 0", "26 3 0", "1 BREAKTHROUGH_1 1 0", "77 'SILKR_USE 90 0 0 1 0 0'",
                                  "5 FREE_LAB 0 0", "56 0 0", "77 'A_DEV 22 90'"}));
    const std::string silk = "log-ada-silk-effect|" + Name(image.completedWonders[0]);
    // With an action card the head line announces that card, and the development moves into a
    // detail line showing the price paid and the science returned, 0 and 3.
    EXPECT_EQ(Lines(tx), Concat({{Markup(1, 0) + "log-a-action|Anna|" + Name(breakthrough)},
                                 DetailLines("log-ada-breakthrough|Anna|0|3|" + Name(free)),
                                 DetailLines(silk)}));
    EXPECT_TRUE(Failed().empty());
}

// The ability is chosen by the second to last argument. It records its use (49), spends zero civil
// actions and lowers the price from 4 to 3. The 2 culture come with it, and the 'pretolinCult'
// flag is set when explaining.
TEST_F(TechTransactionTest, PretolinDevelopsWithoutACivilActionAndOneScienceLess)
{
    SetLeader(image, "PRETOLIN", "0, 0, 2");
    const std::string leader = Name(image.leader);
    Hand(alchemy);
    Transaction tx;
    image.TechPlayingTransaction(tx, alchemy, false, nullptr, -1, true, true);
    EXPECT_EQ(Items(tx), (Strings{"49 0 0", "28 0 0", "26 -3 0", "27 2 0", "77 'PRELU_DEV 21 0'",
                                  "74 'pretolinCult' 0", "5 ALCHEMY 0 0", "56 0 0", "77 'A_DEV 21 0'"}));
    EXPECT_EQ(Lines(tx), Concat({{Markup(0, 0) + "log-a-develop-prelu|Anna|3|" + Name(alchemy) + "|" + leader},
                                 DetailLines("log-ad-pretolin|Anna|2|" + leader)}));
    // The discount must not stay switched on in the image after the record is built, or later
    // costs worked out from the same image could be too low.
    EXPECT_FALSE(image.buildDiscount);

    // Before rules 273 no culture; a free technology stays free
    env.rulesVersion = 272;
    // The discount of 1 has to stop at a price of 0; going on to -1 would turn item 26 into a gain
    // of science.
    const CardDefinition* free = Card("{id: FREE_LAB, age: 1, type: lab, technology_cost: [0]}");
    Hand(free);
    Transaction old;
    image.TechPlayingTransaction(old, free, false, nullptr, -1, true, false);
    EXPECT_EQ(Items(old), (Strings{"49 0 0", "28 0 0", "26 0 0", "5 FREE_LAB 0 0", "56 0 0"}));
}

// With a higher civil technology in play, the lower one is paid for and then thrown away from the
// hand (34), leaving the better card in place. Under rules 243 it still replaces the higher card,
// and the civil actions drop by 1 - 2 = -1, the "30 -1 0" item.
TEST_F(TechTransactionTest, ALowerSpecialTechnologyIsOnlyDiscardedFromRules244)
{
    const CardDefinition* high = Card("{id: CIVIL_SERVICE, age: 2, type: civil, effect: {I: 2}}");
    const CardDefinition* low = Card("{id: CODE_OF_LAWS, age: 1, type: civil, technology_cost: [3], effect: {I: 1}}");
    image.specialTechs[Zov::SpecialCivil] = high;
    Hand(alchemy);
    // ALCHEMY already takes place 0, so this index is 1 and the discard item has to carry the
    // card's real place.
    const int index = Hand(low);
    Transaction now;
    image.TechPlayingTransaction(now, low, false, nullptr, -1, false, false);
    EXPECT_EQ(Items(now), (Strings{"28 1 0", "26 -3 0", "34 CODE_OF_LAWS " + std::to_string(index) + " 0", "56 0 0"}));

    env.rulesVersion = 243;
    Transaction before;
    image.TechPlayingTransaction(before, low, false, nullptr, -1, false, false);
    EXPECT_EQ(Items(before), (Strings{"28 1 0", "26 -3 0", "6 CIVIL_SERVICE 0 0", "5 CODE_OF_LAWS 0 0", "30 -1 0",
                                      "56 0 0"}));
}

// The revolution uses up all 4 actions of DESPOTISM and costs 2 science. MONARCHY then adds a
// fifth civil action (30), and the second "28 1 0" spends it at once, so the player gains no civil
// action to use this turn. That second spending must come after the gain.
TEST_F(TechTransactionTest, RevolutionSpendsAllActionsAndTheNewOnesCountAsSpent)
{
    // The flag added later needs a real Player object. It has no name, which is why the expected
    // lines show "-" where the other tests show Anna.
    Vesk::RefPtr<Zov::Player> owner(new Zov::Player(nullptr));
    image.player = owner.Get();
    // None of the 4 civil actions may be spent beforehand, as the revolution takes the whole
    // allowance.
    image.usedCivilActions = 0;
    Hand(monarchy);
    Transaction tx;
    image.TechPlayingTransaction(tx, monarchy, true, nullptr, -1, false, true);
    EXPECT_EQ(Items(tx), (Strings{"28 4 0", "26 -2 0", "6 DESPOTISM 0 0", "5 MONARCHY 0 0", "30 1 0", "28 1 0",
                                  "31 1 0", "56 0 0", "77 'A_REV 2 0 5 0'", "74 'MONARCHY' 0"}));
    EXPECT_EQ(Lines(tx), Concat({{Markup(4, 0) + "log-a-develop-revolution|-|2|" + Name(monarchy)},
                                 DetailLines("log-ad-revolution-civ-actions|-|1")}));

    // A second government of the same name marks the double government
    owner->AddFlag(Vesk::String("MONARCHY"));
    // The first record was never applied, so MONARCHY is still in the hand and DESPOTISM still
    // rules. This call is a peaceful change: one civil action and the full price of 6.
    Transaction again;
    image.TechPlayingTransaction(again, monarchy, false, nullptr, -1, false, true);
    EXPECT_EQ(Items(again).back(), "74 'doubleGov' 0");
    EXPECT_EQ(Lines(again)[0], Markup(1, 0) + "log-a-develop-peaceful|-|6|" + Name(monarchy));
    // The image outlives the local owner and holds only a plain pointer to it, so the pointer is
    // replaced before the Player is released.
    image.player = txtest::FakePlayer(0);
}

// Under this leader the military actions take the part of the civil ones: the 2 of DESPOTISM pay
// for the revolution, and the new third one is spent as soon as it is gained. The new civil action
// (30) stays usable. The 3 culture are recorded last, and they appear although explaining is off.
TEST_F(TechTransactionTest, SelmardoRevolutionPaysMilitaryActionsAndGainsCulture)
{
    SetLeader(image, "DEBRANIL_SELMARDO");
    Hand(monarchy);
    Transaction tx;
    image.TechPlayingTransaction(tx, monarchy, true, nullptr, -1, false, false);
    EXPECT_EQ(Items(tx), (Strings{"29 2 0", "26 -2 0", "6 DESPOTISM 0 0", "5 MONARCHY 0 0", "30 1 0", "31 1 0",
                                  "29 1 0", "56 0 0", "27 3 0"}));
    EXPECT_TRUE(tx.lines.empty());
    EXPECT_TRUE(Failed().empty());
}

// The pact touches two players in one record. Anna pays 4 - 2 = 2, then item 78 switches to player
// 1, the next science item takes 1 from that partner, and 79 switches back. Anything placed
// between 78 and 79 applies to the partner, so their order matters.
TEST_F(TechTransactionTest, ScientificCooperationCostsThePartnerOneScience)
{
    const Zov::MilitaryCardDefinition* pact = cards.Military("{id: SCIENTIFIC_COOPERATION, statId: 70, age: 1, type: P}");
    Zov::PactRef shared(new Zov::Pact(pact, txtest::FakePlayer(0), txtest::FakePlayer(1), txtest::FakePlayer(0)));
    // Both players hold the same Pact object, not two equal ones.
    image.pacts.push_back(shared);
    other.pacts.push_back(shared);
    other.science = 3;
    Hand(alchemy);
    Transaction tx;
    image.TechPlayingTransaction(tx, alchemy, false, nullptr, -1, false, true);
    // The pact also takes 2 off the cost
    EXPECT_EQ(Items(tx), (Strings{"28 1 0", "26 -2 0", "5 ALCHEMY 0 0", "56 0 0", "77 'A_DEV 21 0'", "78 1 0",
                                  "26 -1 0", "79 0 0", "77 'PC_SCICOOP 2 2'", "77 'PC_SCICOOP -1 -1'"}));
    EXPECT_EQ(Lines(tx), Concat({{DevelopLine(2, alchemy)},
                                 DetailLines("log-ad-scientific-pact|Anna|Boris|" + Name(pact))}));
    // The partner's science loss is credited to the partner
    EXPECT_EQ(Strings(session.traceActors.end() - 2, session.traceActors.end()),
              (Strings{"PC_SCICOOP -1", "PC_SCICOOP 1"}));
    EXPECT_TRUE(Failed().empty());
}

// The rewards come after the special technology count (56), so each expected tail starts there to
// show that nothing lies between. TASMIRO_DA_JOLBREK gives a mine token, OLTRIS_KADVORN gives back
// the civil action as a negative spending, DOVRIN_PASKUVEN gives 3 culture, and HORMAK adds
// nothing.
TEST_F(TechTransactionTest, LeaderRewardsFollowTheDevelopment)
{
    // The mine token reward needs a developed mine to go to; it shows up as "23 0 1", one token at
    // level 0.
    Develop(image, mine[0], 1, 0);
    struct Case {
        const char* leader;
        Strings tail;
    } cases[] = {
        {"TASMIRO_DA_JOLBREK", {"56 0 0", "23 0 1"}},
        {"OLTRIS_KADVORN", {"56 0 0", "28 -1 0"}},
        {"DOVRIN_PASKUVEN", {"56 0 0", "27 3 0"}},
        {"HORMAK", {"56 0 0"}},
    };
    Hand(alchemy);
    for (const Case& c : cases) {
        SetLeader(image, c.leader);
        Transaction tx;
        image.TechPlayingTransaction(tx, alchemy, false, nullptr, -1, false, false);
        const Strings items = Items(tx);
        // Takes the last tail.size() items: a record of five with a tail of two is compared from
        // the fourth on. The record must hold at least that many, or the range would begin before
        // the list.
        EXPECT_EQ(Strings(items.end() - (long)c.tail.size(), items.end()), c.tail) << c.leader;
    }
}

// The reward lines read well in English with the values the leaders really
// give (the same keys serve the civil-life answer, which passes other values).
TEST_F(TechTransactionTest, LeaderRewardLinesInEnglish)
{
    LoadEnglish();
    Develop(image, mine[0], 1, 0);
    Hand(alchemy);
    struct Case {
        const char* leader;
        const char* line;
    } cases[] = {
        {"TASMIRO_DA_JOLBREK", "Anna gains 1 resource for the new technology."},
        {"DOVRIN_PASKUVEN", "Anna scores 3 culture for the new technology."},
    };
    for (const Case& c : cases) {
        SetLeader(image, c.leader);
        // Both cases write into the same session log, so the first one's lines have to go before
        // the count of two is checked.
        session.log.Clear();
        Transaction tx;
        image.TechPlayingTransaction(tx, alchemy, false, nullptr, -1, false, true);
        tx.WriteLog();
        const Strings shown = LogShown();
        // This has to be an ASSERT, because shown[1] is read straight after. The first line is the
        // development and the second the reward, whose "3:" prefix is its indent.
        ASSERT_EQ(shown.size(), 2u) << c.leader;
        EXPECT_EQ(shown[1], std::string("3:") + c.line) << c.leader;
    }
}

// The price falls in two steps. COLOSSEUM takes off the card's age, 6 - 2 = 4, and that 4 is what
// the head line shows. The extra military science then covers 2 of it (19) and ordinary science
// the other 2 (26). The 2 culture from COLOSSEUM come last.
TEST_F(TechTransactionTest, UnitsUseTheMilitarySciencePoolAndColosseumCulture)
{
    const CardDefinition* knights = Card("{id: KNIGHTS, statId: 40, age: 2, type: cav, technology_cost: [6]}");
    CompleteKnown("COLOSSEUM");
    image.extraMilitaryScience = 2;
    Hand(knights);
    Transaction tx;
    image.TechPlayingTransaction(tx, knights, false, nullptr, -1, false, true);
    // From rules 286 COLOSSEUM takes the age off the cost and gives 2 culture
    EXPECT_EQ(GameItems(tx), (Strings{"28 1 0", "19 -2 0", "26 -2 0", "5 KNIGHTS 0 0", "56 0 0", "27 2 0"}));
    const std::string colosseum = Name(image.completedWonders[0]);
    EXPECT_EQ(Lines(tx), Concat({{DevelopLine(4, knights)},
                                 DetailLines("log-ada-colosseum-discount|2|" + colosseum),
                                 DetailLines("log-ad-extra-military-science|Anna|2"),
                                 DetailLines("log-ada-colosseum-cult|Anna|2|" + colosseum)}));
}

}  // namespace
