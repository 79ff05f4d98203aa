// Lasting effects of governments, leaders, wonders and colonies: the actions
// and tokens cards bring and take, the culture leaders leave behind and the
// culture and science wonders score.
#include "tests/game/rules/transactions/DevelopmentTestSupport.h"

namespace {

using namespace devtest;

// Checks which items and log lines lasting card effects add to a transaction, and what leaders and
// wonders score. A test sets up the image, passes a new transaction to one method and compares its
// items as text, in order. The methods record the changes in the transaction, so several cases can
// run on one image without undoing the last. The scoring methods also accept a null transaction
// and then just return the value.
class LastingEffectsTest : public DevelopmentTest {
protected:
    // Builds a leader whose effects are given as card text, so a test can fix the exact values
    // that a swap or a departure has to take back.
    const CardDefinition* LeaderWith(const char* id, const std::string& effects)
    {
        return Card(std::string("{id: ") + id + ", age: 1, type: P, effect: {" + effects + "}}");
    }
    // Passes no transaction and no logging, so it can be called many times on one image for the
    // bare score.
    int Score(const CardDefinition* wonder) { return image.ScoreCompletedWonder(nullptr, wonder, false); }
    const CardDefinition* WonderCard(const char* id, const std::string& extra = "")
    {
        return Card(std::string("{id: ") + id + ", statId: 55, age: 3, type: W, wonder_cost: [2, 2]" + extra + "}");
    }
};

TEST_F(LastingEffectsTest, SwapEffectsAreTheDifferenceOfTheTwoCards)
{
    const CardDefinition* one = LeaderWith("ONE", "I: 1");
    const CardDefinition* none = LeaderWith("NONE", "I: 0");
    const CardDefinition* monarchy = Card("{id: MONARCHY, age: 1, type: G, effect: {I: 5, M: 3, Y: 1, D: 2}}");
    const CardDefinition* despotism = Card("{id: DESPOTISM, age: 0, type: G, effect: {I: 4, M: 2}}");
    struct Case {
        const char* name;
        const CardDefinition* newCard;
        const CardDefinition* oldCard;
        bool revolution;
        Strings items;
    } cases[] = {
        {"one action less", none, one, false, {"30 -1 0"}},
        {"no spending of a loss", none, one, true, {"30 -1 0"}},
        {"nothing against nothing", none, nullptr, true, {}},
        {"peaceful change", monarchy, despotism, false, {"30 1 0", "31 1 0", "32 1 0", "33 2 0"}},
        {"revolution spends the new civil actions", monarchy, despotism, true,
         {"30 1 0", "28 1 0", "31 1 0", "32 1 0", "33 2 0"}},
        {"leaving play", nullptr, despotism, false, {"30 -4 0", "31 -2 0"}},
    };
    for (const Case& c : cases) {
        // A new transaction for each case keeps the items of one swap out of the next.
        Transaction tx;
        image.AddCardSwapEffects(tx, c.newCard, c.oldCard, c.revolution, false);
        EXPECT_EQ(Items(tx), c.items) << c.name;
    }
    // Under DEBRANIL_SELMARDO the revolution spends the new military actions instead
    SetLeader(image, "DEBRANIL_SELMARDO");
    // The spending item comes right after the gain it uses up: 28 after 30 in a normal revolution,
    // 29 after 31 under this leader.
    Transaction selmardo;
    image.AddCardSwapEffects(selmardo, monarchy, despotism, true, false);
    EXPECT_EQ(Items(selmardo), (Strings{"30 1 0", "31 1 0", "29 1 0", "32 1 0", "33 2 0"}));
}

TEST_F(LastingEffectsTest, TovariksDecisionCostsAnActionWhenHeLeavesFromRules266)
{
    const CardDefinition* tovarik = LeaderWith("TOVARIK", "I: 1");
    // The state stays at 2 through both passes. From rules 266 it adds one more lost action to the
    // leader's own I: 1, and both go into a single item of -2.
    image.tovarikState = 2;
    for (int rules : {266, 265}) {
        env.rulesVersion = rules;
        Transaction tx;
        image.AddCardSwapEffects(tx, nullptr, tovarik, false, false);
        EXPECT_EQ(Items(tx), (Strings{rules >= 266 ? "30 -2 0" : "30 -1 0"})) << rules;
    }
}

TEST_F(LastingEffectsTest, ColoniesBringAndTakeTheirValues)
{
    const Zov::MilitaryCardDefinition* colony =
        cards.Military("{id: INHABITED_TERRITORY_1, age: 1, type: N, effect: {D: 2, Y: 1, I: 1, M: 1}}");
    // A colony brings tokens before actions, 33 and 32 and then 30 and 31, unlike a card swap,
    // which starts with the actions.
    Transaction gain;
    image.GainTerritoryEffects(gain, colony, false);
    EXPECT_EQ(Items(gain), (Strings{"33 2 0", "32 1 0", "30 1 0", "31 1 0"}));
    // An empty yellow bank and a blue bank of 5 show both outcomes at once: the two blue tokens
    // can be paid in full, the yellow one cannot.
    image.yellowBank = 0;
    image.blueBank = 5;
    Transaction lose;
    image.LoseTerritoryEffects(lose, colony, true);
    // The yellow token is already gone from the bank: nothing to lose
    EXPECT_EQ(Items(lose), (Strings{"33 -2 0", "32 0 0", "30 -1 0", "31 -1 0"}));
    EXPECT_EQ(Lines(lose), (DetailLines("log-yellow-loss-shortage-0")));
}

TEST_F(LastingEffectsTest, LeadersLeavingPlay)
{
    const Zov::MilitaryCardDefinition* legion = cards.Military("{id: LEGION, age: 0, type: T, tacticReq: [2]}");
    // Every leader here has I: 1, so 4 and 30 -1 appear in each case and the rest is particular to
    // the leader. QUELMARO's science comes before them and only from 286, while the tactic and
    // culture items come after them.
    struct Case {
        const char* leader;
        int rules;
        bool tactic;
        Strings items;
    } cases[] = {
        {"QUELMARO", 286, false, {"26 1 0", "77 'QUELT_SCI 1 0 0'", "4 0 0", "30 -1 0"}},
        {"QUELMARO", 285, false, {"4 0 0", "30 -1 0"}},
        {"HESKU_VORLU", 286, true, {"4 0 0", "30 -1 0", "58 0 0"}},
        {"HESKU_VORLU", 286, false, {"4 0 0", "30 -1 0"}},
        {"BRESKO", 286, false, {"4 0 0", "30 -1 0", "27 3 0"}},
    };
    // These are for BRESKO. The two workers on farm[1] make 4 together, but he scores 3, the yield
    // of one worker on mine[2], so single buildings are compared and not whole cards.
    Develop(image, farm[1], 2);
    Develop(image, mine[2], 1);
    for (const Case& c : cases) {
        env.rulesVersion = c.rules;
        image.leader = LeaderWith(c.leader, "I: 1");
        // Item 58 is expected only with a tactic in play, so the field is set or cleared in every
        // case.
        image.tactic = c.tactic ? legion : nullptr;
        Transaction tx;
        image.ApplyLeaderLeaveEffects(tx, false);
        EXPECT_EQ(Items(tx), c.items) << c.leader << " " << c.rules;
    }
    // With no leader there is nothing to take back, and even with logging on no item is added.
    image.leader = nullptr;
    Transaction nobody;
    image.ApplyLeaderLeaveEffects(nobody, true);
    EXPECT_TRUE(nobody.IsEmpty());
}

TEST_F(LastingEffectsTest, BreskoScoresHisBestFarmOrMine)
{
    // Farm and mine are level at 2, so the cases differ only by version and wonder. The unworked
    // farm[2] would give 3 if it were counted.
    Develop(image, farm[1], 1);  // food 2
    Develop(image, farm[2]);     // no worker: not counted
    Develop(image, mine[1], 1);  // resources 2
    // Before 279 he scores nothing. Rules 279 give twice the best yield, 4, without any wonder,
    // while 286 gives the plain 2 and reaches 4 only when a wonder doubles the building.
    struct Case {
        int rules;
        const char* wonder;
        int culture;
    } cases[] = {
        {278, nullptr, 0},
        {279, nullptr, 4},
        {286, nullptr, 2},
        {286, "TRANSCONTINENTAL_RAILROAD", 4},
        {286, "MACHU_PICCHU", 4},  // age I: at least 2 x 2
    };
    for (const Case& c : cases) {
        env.rulesVersion = c.rules;
        // The wonder of the previous case has to go, or its doubling would carry over.
        image.completedWonders.clear();
        if (c.wonder) Complete(image, c.wonder);
        EXPECT_EQ(image.ScoreBreskoLeave(nullptr, false), c.culture) << c.rules << " " << (c.wonder ? c.wonder : "");
    }
    // Rules 286 and MACHU_PICCHU still hold from the last case, so the logged call must return the
    // same 4.
    Transaction tx;
    EXPECT_EQ(image.ScoreBreskoLeave(&tx, true), 4);
    EXPECT_EQ(Items(tx), (Strings{"27 4 0", "77 'BRESKO_CULT 4 4 4'"}));
    EXPECT_EQ(Lines(tx), (Strings{"#indent", "log-bresko-leave-mine|Anna|4|BRESKO", "#unindent"}));
}

TEST_F(LastingEffectsTest, WonderStagesGiveScienceOrCultureAndComplete)
{
    const CardDefinition* stonehenge = Card("{id: STONEHENGE, age: 0, type: W, wonder_cost: [1, 2, 3]}");
    image.unfinishedWonder = stonehenge;
    // Two of the three stages are built, so there is a science item but no completion.
    Transaction two;
    image.AddWonderStageEffects(two, stonehenge, 2, true, nullptr);
    EXPECT_EQ(Items(two), (Strings{"26 3 0"}));
    EXPECT_EQ(Lines(two), DetailLines("log-ad-wonder-stonehenge|Anna|3"));
    // Under 263 the two stages are worth 2 instead of 3. The version stays in force for the last
    // block, which therefore also expects 2.
    env.rulesVersion = 263;
    Transaction old;
    image.AddWonderStageEffects(old, stonehenge, 2, false, nullptr);
    EXPECT_EQ(Items(old), (Strings{"26 2 0"}));

    // The last stage completes the wonder
    image.wonderStagesBuilt = 1;
    // One stage is already built, and two more reach the three of wonder_cost. Item 16 for the
    // completion follows the science.
    Transaction last;
    image.AddWonderStageEffects(last, stonehenge, 2, false, nullptr);
    EXPECT_EQ(Items(last), (Strings{"26 2 0", "16 0 0"}));
}

TEST_F(LastingEffectsTest, CompletedWondersScore)
{
    // FAST_FOOD_CHAINS: 2 per worker on farms and mines, 1 per urban building or unit
    Develop(image, farm[0], 2);
    // Three workers on farm and mine count double, and the one in the temple and two in the
    // infantry count once: 6 + 3 = 9.
    Develop(image, mine[0], 1);
    Develop(image, temple[0], 1);
    Develop(image, inf[0], 2);
    EXPECT_EQ(Score(WonderCard("FAST_FOOD_CHAINS")), 2 * 3 + 3);

    // FIRST_SPACE_FLIGHT: the developed technologies by age
    image.government = Card("{id: MONARCHY, age: 1, type: G}");
    // No workers are given here, since a developed technology counts without them. The government
    // gives 1, lab[2] gives 2 and inf[3] gives 3, while the age-A cards from above add nothing.
    Develop(image, lab[2]);
    Develop(image, inf[3]);
    EXPECT_EQ(Score(WonderCard("FIRST_SPACE_FLIGHT")), 1 + 2 * 1 + 3 * 1);

    // MANHATTAN_PROJECT: the science rate
    image.scienceRate = 7;
    EXPECT_EQ(Score(WonderCard("MANHATTAN_PROJECT")), 7);

    // RED_CROSS: the colonies of every player
    const Zov::MilitaryCardDefinition* colony = cards.Military("{id: INHABITED_TERRITORY_1, age: 1, type: N}");
    image.colonies = {colony};
    // The other player's two colonies count along with the image's own one.
    other.colonies = {colony, colony};
    EXPECT_EQ(Score(WonderCard("RED_CROSS")), 3);

    // HOLLYWOOD: twice the culture of libraries and theaters
    EXPECT_EQ(Score(WonderCard("HOLLYWOOD")),
              2 * (image.ComputeLibraryCulture(false) + image.ComputeTheaterCulture(false)));
    // INTERNET: the culture and science of the buildings and the arenas' strength
    EXPECT_EQ(Score(WonderCard("INTERNET")), image.ComputeBuildingCulture(false) +
                                                 image.ComputeBuildingScience(false) +
                                                 image.ComputeArenaStrength(false));

    // Any other wonder scores nothing
    EXPECT_EQ(Score(WonderCard("PYRAMIDS")), 0);
}

TEST_F(LastingEffectsTest, UnitedNationsCountsItsBestCategory)
{
    const CardDefinition* un = WonderCard("UNITED_NATIONS");
    // Two completed wonders, three urban technologies and three special ones. The wonder being
    // scored makes the first category 3 as well, and each counted card is worth 4 culture.
    Complete(image, "PYRAMIDS");
    Complete(image, "COLOSSUS");
    Develop(image, lab[0], 1);
    Develop(image, temple[0], 1);
    Develop(image, theater[1], 1);
    for (int type : {0, 1, 2}) image.specialTechs[type] = Card("{id: SPECIAL, age: 1, type: civil}");
    // W = 2 + 1 (this one), U = 3, B = 3: the tie keeps the wonders
    Transaction tx;
    EXPECT_EQ(image.ScoreCompletedWonder(&tx, un, true), 12);
    EXPECT_EQ(Items(tx), (Strings{"27 12 0", "77 'UN_CNTS 3 3 3 3'"}));
    EXPECT_EQ(Lines(tx), Concat({DetailLines("log-ad-wonder-finished-scoring|Anna|12|" + Name(un)),
                                 DetailLines("log-ad-wonder-un-finished-wonders|Anna|3")}));
    // Completed already (the last completed wonder is this one): no extra one
    image.completedWonders.push_back(un);
    // A fourth special technology breaks the tie: 4 x 4 = 16, while the wonders stay at 3 because
    // this one is now in the list and is not added again.
    image.specialTechs[3] = Card("{id: SPECIAL4, age: 1, type: build}");
    EXPECT_EQ(Score(un), 16);
    // The same card read as another definition object is still this card
    image.completedWonders.back() = WonderCard("UNITED_NATIONS");
    Transaction again;
    EXPECT_EQ(image.ScoreCompletedWonder(&again, un, true), 16);
    EXPECT_EQ(Items(again), (Strings{"27 16 0", "77 'UN_CNTS 4 3 3 4'"}));  // W = 3: the blue ones win
}

TEST_F(LastingEffectsTest, EmpireStateWinsOnlyStrictlyBestCategories)
{
    // The third player is needed for the strength tie. The image has to be entered both in the
    // player list and in the image map, and it is a local, so the map entry is good only within
    // this test.
    Zov::PlayerImage third;
    third.player = txtest::FakePlayer(2);
    env.players.push_back(third.player);
    env.images[third.player] = &third;
    // All start level at 3, so a category can be won only through the changes below. Culture and
    // resources stay tied and win nothing.
    for (Zov::PlayerImage* im : {&image, &other, &third}) {
        im->scienceRate = 3;
        im->cultureRate = 3;
        im->strength = 3;
        im->foodRate = 3;
        im->resourceRate = 3;
    }
    image.scienceRate = 5;
    image.foodRate = 4;
    image.strength = 4;
    third.strength = 4;  // a tie does not win
    const CardDefinition* empire = WonderCard("EMPIRE_STATE");
    Transaction tx;
    // Science at 5 and food at 4 are each ahead of both rivals, and two wins at 8 make 16.
    // Strength at 4 is only shared with the third player.
    EXPECT_EQ(image.ScoreCompletedWonder(&tx, empire, true), 16);
    EXPECT_EQ(Items(tx), (Strings{"27 16 0"}));
    // The log lists just the categories won, between the indent lines, while the culture is a
    // single item for the total.
    EXPECT_EQ(Lines(tx), Concat({DetailLines("log-ad-wonder-finished-scoring|Anna|16|" + Name(empire)), {"#indent"},
                                 DetailLines("log-ad-wonder-empire-sci|8"), DetailLines("log-ad-wonder-empire-food|8"),
                                 {"#unindent"}}));
    // The categories go to the session trace at once: resources, food, science, culture, strength
    EXPECT_EQ(playerSession.traces, (Strings{"EMP_WINS 2 0 1 1 0 0"}));
    // Without a transaction the score is the same but no second trace is written, so a preview
    // leaves the session as it was.
    EXPECT_EQ(image.ScoreCompletedWonder(nullptr, empire, false), 16);
    EXPECT_EQ(playerSession.traces.size(), 1u);
}

TEST_F(LastingEffectsTest, ColosseumAndToselda)
{
    const CardDefinition* colosseum = CompleteKnown("COLOSSEUM");
    const CardDefinition* knights = cav[1];
    const CardDefinition* cannon = art[2];
    // Cavalry counts under both versions tried here, artillery only under 285, and a farm does not
    // count even there.
    EXPECT_TRUE(image.IsColosseumCard(knights));
    EXPECT_FALSE(image.IsColosseumCard(cannon));
    env.rulesVersion = 285;
    EXPECT_TRUE(image.IsColosseumCard(cannon));
    EXPECT_FALSE(image.IsColosseumCard(farm[0]));

    Transaction culture;
    // The culture goes in as one item of 2 with a statistics entry beside it, and the log names
    // the wonder by its card.
    image.AddColosseumCulture(culture, knights, true);
    EXPECT_EQ(Items(culture), (Strings{"27 2 0", "77 'CLSSM_CULT 0 2'"}));
    EXPECT_EQ(Lines(culture), DetailLines("log-ada-colosseum-cult|Anna|2|" + Name(colosseum)));

    // The bonus method checks for the leader itself, so a caller may call it for any player and
    // gets an empty transaction without her.
    Transaction none;
    image.AddToseldaBonus(none, true);
    EXPECT_TRUE(none.IsEmpty());
    SetLeader(image, "TOSELDA_GUNDRELL");
    Transaction toselda;
    image.AddToseldaBonus(toselda, true);
    // With her in play it adds 1 science and 1 culture, in that order, and then the statistics
    // entry.
    EXPECT_EQ(Items(toselda), (Strings{"26 1 0", "27 1 0", "77 'TOSGU_SC 1 1'"}));
}

}  // namespace
