// Culture and science per turn: the urban terms with every leader rule, the
// wonder, government, leader and pact terms, the version thresholds, the
// scenario rules and the explanation lines.
#include <functional>

#include "engine/core/StringManager.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/image/PlayerImageExplain.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"
#include "tests/game/rules/image/PlayerImageRatesTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

namespace imagetest {
namespace {

using Zov::PlayerImage;

// Checks the culture and science a player earns per turn, term by term and as totals, together
// with the lines that explain them. Each Compute method takes a flag: false gives the bare number,
// true also emits explanation lines, which Keys and Lines capture. Tests change one shared image
// and environment step by step, so a later check depends on the cards, options and version left by
// the earlier ones. The last fixture loads the English strings and compares finished texts instead
// of keys.
class PlayerImageCultureTest : public RatesTest {
protected:
    // Temples 2 x A (C1) + 1 x I (C1); libraries 2 x I (C1) + 1 x II (C2);
    // theaters 1 x I (C2) + 2 x II (C3); arenas 2 x I; labs 2 x A (S1) + 1 x II (S3)
    void UrbanBoard()
    {
        Develop(image, temple[0], 2);
        Develop(image, temple[1], 1);
        Develop(image, library[1], 2);
        Develop(image, library[2], 1);
        Develop(image, theater[1], 1);
        Develop(image, theater[2], 2);
        Develop(image, arena[1], 2);
        Develop(image, lab[0], 2);
        Develop(image, lab[2], 1);
    }
    // Appends without looking for an earlier copy, so a test that calls it repeatedly has to clear
    // the wonders first.
    void Basilica() { image.completedWonders.push_back(WonderWith("ST_PETERS_BASILICA", "C: 1")); }
};

// One row of the urban table: the term to call and the board details that vary. A null leader
// means none, and the name is what a failing row reports.
struct UrbanCase {
    const char* name;
    const char* leader;
    int rules;
    bool basilica;
    std::function<int(const PlayerImage&)> term;
    int expected;
};

TEST_F(PlayerImageCultureTest, UrbanTermsFollowEveryLeaderRule)
{
    auto temples = [](const PlayerImage& i) { return i.ComputeTempleCulture(false); };
    auto libraries = [](const PlayerImage& i) { return i.ComputeLibraryCulture(false); };
    auto theaters = [](const PlayerImage& i) { return i.ComputeTheaterCulture(false); };
    auto labs = [](const PlayerImage& i) { return i.ComputeLabCulture(false); };
    auto arenas = [](const PlayerImage& i) { return i.ComputeArenaCulture(false); };
    auto traskell = [](const PlayerImage& i) { return i.ComputeTraskellCulture(false); };
    const int now = Zov::kNewestRulesVersion;
    // Without a leader the terms are plain sums, such as 2 * 1 + 1 * 2 = 4 for libraries and 1 * 2
    // + 2 * 3 = 8 for theaters. ORMESTIL adds the temples' happy faces, 2 * 1 + 1 * 2 = 4, and
    // with the basilica one more for each of the three temples, hence 7. SERRAVIN adds 1 per area
    // however many buildings stand there. Rows with a fixed version mark both sides of a rule
    // change.
    const UrbanCase cases[] = {
        {"temples", nullptr, now, false, temples, 3},
        {"temples SERRAVIN", "SERRAVIN", now, false, temples, 4},
        {"temples ORMESTIL", "ORMESTIL", now, false, temples, 3 + 4},
        {"temples ORMESTIL basilica", "ORMESTIL", now, true, temples, 3 + 7},
        {"temples ORMESTIL_2 is not ORMESTIL", "ORMESTIL_2", now, false, temples, 3},
        {"libraries", nullptr, now, false, libraries, 4},
        {"libraries FORNAVEL", "FORNAVEL", now, false, libraries, 7},
        {"libraries SERRAVIN", "SERRAVIN", now, false, libraries, 5},
        {"libraries YORL_DRAVOK", "YORL_DRAVOK", now, false, libraries, 6},
        {"theaters", nullptr, now, false, theaters, 8},
        {"theaters GROMPEL", "LODVAN_KORMAVEL_GROMPEL", now, false, theaters, 11},
        {"theaters GROMPEL_2", "LODVAN_KORMAVEL_GROMPEL_2", now, false, theaters, 11},
        {"theaters MERVIDO", "MERVIDO_SODREVAL", now, false, theaters, 11},
        {"theaters SERRAVIN", "SERRAVIN", now, false, theaters, 9},
        {"theaters ORMESTIL", "ORMESTIL", now, false, theaters, 11},
        {"theaters FERNOT_PUVO", "FERNOT_PUVO", now, false, theaters, 10},
        {"theaters YORL_DRAVOK", "YORL_DRAVOK", now, false, theaters, 10},
        {"theaters SPORNAL 286", "OBRIMA_SPORNAL", 286, false, theaters, 10},
        {"theaters SPORNAL 272", "OBRIMA_SPORNAL", 272, false, theaters, 8 + 5},
        {"theaters SPORNAL 273", "OBRIMA_SPORNAL", 273, false, theaters, 10},
        {"labs", nullptr, now, false, labs, 0},
        {"labs OMBAR_TALKUNE", "OMBAR_TALKUNE", now, false, labs, 2},
        {"labs FORNAVEL", "FORNAVEL", now, false, labs, 3},
        {"labs SERRAVIN", "SERRAVIN", now, false, labs, 1},
        {"arenas", nullptr, now, false, arenas, 0},
        {"arenas SERRAVIN", "SERRAVIN", now, false, arenas, 1},
        {"arenas FERNOT_PUVO", "FERNOT_PUVO", now, false, arenas, 1},
        {"arenas PRADOLET 271", "PRADOLET", 271, false, arenas, 1},
        {"arenas PRADOLET 272", "PRADOLET", 272, false, arenas, 2},
        {"arenas PRADOLET 280", "PRADOLET", 280, false, arenas, 2},
        {"arenas PRADOLET 281", "PRADOLET", 281, false, arenas, 4},
        {"arenas ORMESTIL_2", "ORMESTIL_2", now, false, arenas, 4},
        {"arenas ORMESTIL_2 basilica", "ORMESTIL_2", now, true, arenas, 6},
        {"traskell pairs", "OSPERIN_TRASKELL", now, false, traskell, 6},
    };
    // Built once, since the rows change just the version, the wonders and the leader.
    UrbanBoard();
    for (const UrbanCase& c : cases) {
        SCOPED_TRACE(c.name);
        renv.rulesVersion = c.rules;
        // Wonders and leader are set anew for each row, so a row without them does not inherit
        // those of the row before.
        image.completedWonders.clear();
        if (c.basilica) Basilica();
        image.leader = c.leader ? cards.Leader(c.leader, 1, "1, 5") : nullptr;
        EXPECT_EQ(c.term(image), c.expected);
    }
}

TEST_F(PlayerImageCultureTest, SpornalComparesTheatresBetweenPlayersOnlyFrom273To285)
{
    UrbanBoard();
    SetLeader(image, "OBRIMA_SPORNAL", "1, 5");
    PlayerImage other;
    other.player = FakePlayer(1);
    Develop(other, theater[2], 1);
    renv.players = {image.player, other.player};
    // The rival is reached through the environment, so it needs an entry both in the player list
    // and in the image map.
    renv.images[other.player] = &other;
    renv.rulesVersion = 285;
    EXPECT_EQ(image.GetSpornalCulture(), 2);  // equal age is no higher
    // The age III slot is filled by hand with a card, the in-play mark and one building. That
    // gives the rival a higher theater than this player's age II, which ends the bonus at 285.
    Zov::TechSlot& s = other.Slot(Zov::Area::Theater, 3);
    s.card = cards.Tech("SHOWS", "theater", 3, "C: 4");
    s.inPlay = true;
    s.count = 1;
    EXPECT_EQ(image.GetSpornalCulture(), 0);
    renv.rulesVersion = 286;
    // The rival's better theater is still there, so the 2 comes back purely through the version.
    EXPECT_EQ(image.GetSpornalCulture(), 2);
    image.leader = nullptr;
    // The getter checks for the leader itself and does not rely on the caller to do so.
    EXPECT_EQ(image.GetSpornalCulture(), 0);
}

TEST_F(PlayerImageCultureTest, GovernmentAndStatueOfLiberty)
{
    EXPECT_EQ(image.ComputeGovernmentCulture(false), 0);
    image.government = Government("C: 1", 2);
    EXPECT_EQ(image.ComputeGovernmentCulture(false), 1);
    const CardDefinition* statue = WonderWith("STATUE_OF_LIBERTY", "", 3);
    image.completedWonders.push_back(statue);
    // The government's own 1 plus 2 more through the statue. Both parts share a single line that
    // names the wonder.
    EXPECT_EQ(image.ComputeGovernmentCulture(false), 3);
    EXPECT_EQ(Keys([&] { image.ComputeGovernmentCulture(true); }),
              (std::vector<std::string>{"det-cult-card-with-wonder"}));
    image.government = Government("", 0);
    // With the statue the line shows even for 0.
    EXPECT_EQ(Keys([&] { image.ComputeGovernmentCulture(true); }),
              (std::vector<std::string>{"det-cult-card-with-wonder"}));
    image.completedWonders.clear();
    // Without the statue a government that gives 0 leaves no line.
    EXPECT_TRUE(Keys([&] { image.ComputeGovernmentCulture(true); }).empty());
}

TEST_F(PlayerImageCultureTest, WonderCultureByAgeVersionAndLeader)
{
    const CardDefinition* roads = WonderWith("ROMAN_ROADS", "");
    image.completedWonders.push_back(roads);
    struct {
        // The wonder gives no culture in Age II even under a late version. In Age III it gives 1
        // up to 285 and 2 from 286.
        int age, rules, expected;
    } roadCases[] = {{2, 352, 0}, {3, 285, 1}, {3, 286, 2}};
    for (auto c : roadCases) {
        renv.sessionAge = c.age;
        renv.rulesVersion = c.rules;
        EXPECT_EQ(image.ComputeWonderCulture(false), c.expected) << c.age << " " << c.rules;
    }
    image.completedWonders = {cards.Civil("{id: LOUVRE, age: 2, type: W, wonder_cost: [1], effect: "
                                          "{C: 1, generic_effects: [3]}}")};
    // Each token is worth 2 up to 265 and then the 3 from the card's effect, so two tokens add 4
    // and later 6 to the card's own 1.
    image.louvreTokens = 2;
    renv.rulesVersion = 265;
    EXPECT_EQ(image.ComputeWonderCulture(false), 1 + 4);
    renv.rulesVersion = 266;
    EXPECT_EQ(image.ComputeWonderCulture(false), 1 + 6);

    // ORMESTIL: happy faces of wonders, +1 for the adorned one, +1 with the
    // basilica except for the basilica itself.
    const CardDefinition* gardens = WonderWith("HANGING_GARDENS", "H: 1, C: 1");
    const CardDefinition* basilica = WonderWith("ST_PETERS_BASILICA", "C: 1");
    image.completedWonders = {gardens, basilica};
    image.adornedWonder = gardens;
    SetLeader(image, "ORMESTIL");
    // The gardens give their own 1 plus 3 from the leader: one face, the adornment and the
    // basilica. The basilica gives its own 1 and nothing more.
    EXPECT_EQ(image.ComputeWonderCulture(false), (1 + 3) + 1);
    // Counts the leader's share alone, without the 2 the wonders give by themselves.
    EXPECT_EQ(image.GetOrmestilCulture(), 3);
    image.leader = cards.Leader("ORMESTIL_2");
    // The other leader id does not trigger these rules, so just the two printed values remain.
    EXPECT_EQ(image.ComputeWonderCulture(false), 2);

    renv.options["extraCultureFor2Wonders"] = 3;
    // Two completed wonders make one pair, and the option's 3 is paid per pair. The pair gets its
    // own line after those of the wonders.
    EXPECT_EQ(image.ComputeWonderCulture(false), 2 + 3);
    EXPECT_EQ(Keys([&] { image.ComputeWonderCulture(true); }),
              (std::vector<std::string>{"det-cult-wonder", "det-cult-wonder", "scenario-det-cult-from-wonder-pairs"}));
}

TEST_F(PlayerImageCultureTest, LeaderCultureTerms)
{
    SetLeader(image, "TORBIS_FELNOR");
    // The leader needs a colony: with none there is no culture, and the first one brings 2.
    EXPECT_EQ(image.ComputeLeaderCulture(false), 0);
    image.colonies.push_back(cards.Military("{id: COLONY, age: 1, type: N}"));
    EXPECT_EQ(image.ComputeLeaderCulture(false), 2);
    EXPECT_EQ(image.GetFelnorCulture(), 2);

    image.leader = LeaderWith("ESTRIVA_LOSKENDE", "C: 1");
    Develop(image, lab[1], 1);
    Develop(image, mine[2], 1);
    EXPECT_EQ(image.ComputeLeaderCulture(false), 1 + 2);

    // OMBRIEL_VOLKARN: g1 + g2 per spare happy face, only when content
    Known("{id: OMBRIEL_VOLKARN, age: 2, type: P, effect: {generic_effects: [-1, 1, 2]}}");
    SetLeader(image, "OMBRIEL_VOLKARN");
    image.yellowBank = 10;  // 3 happy faces required
    image.happiness = 2;
    // Two faces against three required means unhappy workers, so even the fixed part is lost.
    EXPECT_EQ(image.ComputeLeaderCulture(false), 0);
    image.happiness = 5;
    // Five faces leave two to spare. The values used are the second and third of the effect list,
    // 1 and 2.
    EXPECT_EQ(image.ComputeLeaderCulture(false), 1 + 2 * 2);

    // PRADOLET counts arena technologies of ages I to III from 272 to 280 only
    SetLeader(image, "PRADOLET");
    // The technology is developed but has no building, and still counts here. The arena term of
    // the urban table is where the buildings themselves pay.
    Develop(image, arena[1], 0);
    renv.rulesVersion = 272;
    EXPECT_EQ(image.ComputeLeaderCulture(false), 1);
    renv.rulesVersion = 281;
    EXPECT_EQ(image.ComputeLeaderCulture(false), 0);
}

TEST_F(PlayerImageCultureTest, HormakArmiesGiveCultureExceptFrom280To285)
{
    SetLeader(image, "HORMAK");
    image.tactic =
        cards.Military("{id: LEGION, age: 1, type: T, tacticReq: [3, 0, 0], effect: {generic_effects: [4, 2]}}");
    // Six infantry at three per army form two armies, each worth 1 culture.
    Develop(image, inf[1], 6);
    for (auto [rules, expected] : {std::pair{279, 2}, {280, 0}, {285, 0}, {286, 2}}) {
        renv.rulesVersion = rules;
        EXPECT_EQ(image.ComputeLeaderCulture(false), expected) << rules;
    }
}

TEST_F(PlayerImageCultureTest, PactCulture)
{
    struct {
        const char* pact;
        bool sideA;
        // The side matters: what the promise or the loss of sovereignty gives to one party it
        // takes from the other. The alliance row shows that a pact without culture adds nothing.
        int expected;
    } cases[] = {{"PROMISE_OF_MILITARY_PROTECTION", true, 1}, {"PROMISE_OF_MILITARY_PROTECTION", false, -1},
                 {"PEACE_TREATY", false, 1},   {"LOSS_OF_SOVEREIGNITY", true, 2},
                 {"LOSS_OF_SOVEREIGNITY", false, -2}, {"MILITARY_ALLIANCE", true, 0}};
    for (auto c : cases) {
        image.pacts.clear();
        AddPact(c.pact, c.sideA);
        EXPECT_EQ(image.ComputePactCulture(false), c.expected) << c.pact << c.sideA;
    }
    image.pacts.clear();
    AddPact("INTERNATIONAL_TOURISM", false);
    PlayerImage other;
    other.completedWonders = {WonderWith("A", ""), WonderWith("B", "")};
    // The tourism pact pays for the partner's wonders, here two, so the partner's image has to be
    // reachable through the environment.
    renv.images[FakePlayer(1)] = &other;
    EXPECT_EQ(image.ComputePactCulture(false), 2);
    EXPECT_EQ(Keys([&] { image.ComputePactCulture(true); }), (std::vector<std::string>{"det-cult-pact"}));
}

TEST_F(PlayerImageCultureTest, TotalFloorScenarioAndThirds)
{
    AddPact("LOSS_OF_SOVEREIGNITY", false);  // -2
    renv.rulesVersion = 243;
    // Up to 243 a negative total is passed on as it is; from 244 it is raised to 0.
    EXPECT_EQ(image.ComputeCulture(false), -2);
    renv.rulesVersion = 244;
    EXPECT_EQ(image.ComputeCulture(false), 0);

    // Goes back below the floor rule, as otherwise the negative sum would be cut to 0 before the
    // division could be seen.
    renv.rulesVersion = 243;
    renv.cultureBonus = -2;  // -4 in all
    renv.startSettings[{image.player, "cultureThirded"}] = 1;
    EXPECT_EQ(image.ComputeCulture(false), -1);  // (-4 + 1) / 3 truncates toward zero
    image.pacts.clear();
    renv.rulesVersion = Zov::kNewestRulesVersion;
    renv.cultureBonus = 7;
    // The setting is a number of thirds, and the results fit (7 * v + 1) / 3 in whole numbers: 8 /
    // 3 = 2 and 15 / 3 = 5. Three thirds give the full 7.
    for (auto [v, expected] : {std::pair{0, 0}, {1, 2}, {2, 5}, {3, 7}}) {
        renv.startSettings[{image.player, "cultureThirded"}] = v;
        EXPECT_EQ(image.ComputeCulture(false), expected) << v;
    }
    // The loop ends with 3, so the setting is put back to 2 before the lines are read. The number
    // is part of the line's key.
    renv.startSettings[{image.player, "cultureThirded"}] = 2;
    EXPECT_EQ(Keys([&] { image.ComputeCulture(true); }),
              (std::vector<std::string>{"det-cult-scenario", "det-cult-scenario-thirded2"}));
}

TEST_F(PlayerImageCultureTest, LeaderHintLinesOnlyExplain)
{
    SetLeader(image, "ABRETH_KELOTRA");
    image.yellowBank = 10;
    image.happiness = 5;
    // Taken first without lines, so the next call can prove that explaining does not change the
    // result.
    const int value = image.ComputeCulture(false);
    std::vector<std::string> lines = Lines([&] { EXPECT_EQ(image.ComputeCulture(true), value); });
    ASSERT_EQ(lines.size(), 1u);
    // A bank of 10 requires 3 faces and 5 are there, so the hint reports 2. The leader's line is a
    // note and is not part of the sum.
    EXPECT_EQ(lines[0],
              "<div color='00000000'>.   </div>det-cultbonus-kelotra|2|<div color='66ff00'>ABRETH_KELOTRA</div>");

    SetLeader(image, "DERVANT_HALSTREN");
    renv.firstPlayer = image.player;
    image.halstrenOption = 1;
    // With the option at 1 the hint is suppressed, even for the first player; at 0 it appears.
    EXPECT_TRUE(Lines([&] { image.ComputeCulture(true); }).empty());
    image.halstrenOption = 0;
    EXPECT_EQ(Keys([&] { image.ComputeCulture(true); }), (std::vector<std::string>{"det-cultbonus-halstren"}));
    SetLeader(image, "TARVUSH_UDRIM");
    EXPECT_EQ(Keys([&] { image.ComputeCulture(true); }), (std::vector<std::string>{"det-cultbonus-tarvush"}));
}

TEST_F(PlayerImageCultureTest, CultureLinesFollowTheTermsAndValuesDoNotDependOnThem)
{
    UrbanBoard();
    Known("{id: ORMESTIL, age: 0, type: P}");
    Known("{id: ST_PETERS_BASILICA, age: 1, type: W, wonder_cost: [1]}");
    image.leader = cards.Leader("ORMESTIL");
    Basilica();
    image.government = Government("C: 1");
    const int value = image.ComputeCulture(false);
    std::vector<std::string> keys;
    keys = Keys([&] { EXPECT_EQ(image.ComputeCulture(true), value); });
    // Lines come in the order of the terms. A leader's share follows directly after the term it
    // belongs to, which is why the same addition key appears after both temples and theaters.
    EXPECT_EQ(keys, (std::vector<std::string>{"det-cult-temples", "det-addition-card-with", "det-cult-libraries",
                                              "det-cult-theatres", "det-addition-card-with", "det-cult-card",
                                              "det-cult-wonder"}));
    // Temples 3 with 4 faces and 3 through the basilica, libraries 4, theaters 8 with 2 more for
    // each of three, then the government and the basilica itself: 30 in all.
    EXPECT_EQ(value, (3 + 7) + 4 + (8 + 3 * 2) + 1 + 1);

    image.leader = cards.Leader("MERVIDO_SODREVAL");
    // The basilica still stands but has no part in this leader's rule, so the addition line uses
    // the key without a second card.
    EXPECT_EQ(Keys([&] { image.ComputeTheaterCulture(true); }),
              (std::vector<std::string>{"det-cult-theatres-with", "det-addition-card"}));
}

TEST_F(PlayerImageCultureTest, CountHappinessSources)
{
    UrbanBoard();  // 3 theaters, 3 temples, 2 arenas
    image.leader = LeaderWith("X", "H: 1");
    image.government = Government("H: 0");
    image.colonies = {cards.Military("{id: C1, age: 1, type: N, effect: {H: 1}}"),
                      cards.Military("{id: C2, age: 1, type: N}")};
    const CardDefinition* plain = WonderWith("W1", "");
    image.completedWonders = {WonderWith("W0", "H: 2"), plain};
    EXPECT_EQ(image.CountHappinessSources(), 3 + 3 + 1 + 2 + 1 + 0 + 1 + 1);
    // This wonder has no happy face of its own, so the adornment alone makes it a source and lifts
    // the count from 12 to 13.
    image.adornedWonder = plain;
    EXPECT_EQ(image.CountHappinessSources(), 13);
}

// --- science -------------------------------------------------------------------

TEST_F(PlayerImageCultureTest, BuildingScienceAndBoostLeaders)
{
    Develop(image, lab[0], 2);
    Develop(image, lab[2], 1);
    Develop(image, library[1], 2);
    // Two age-A labs at 1, one age II lab at 3 and two libraries at 1.
    EXPECT_EQ(image.ComputeBuildingScience(false), 2 + 3 + 2);
    struct {
        const char* leader;
        int expected;
        const char* boostKey;
    } cases[] = {{"TASMIRO_DA_JOLBREK", 9, "det-sci-boost-lab"},
                 {"OLTRIS_KADVORN", 9, "det-sci-boost-lab"},
                 {"DOVRIN_PASKUVEN", 9, "det-sci-boost-lab"},
                 {"OMBAR_TALKUNE", 7 - 3, nullptr}};
    for (auto c : cases) {
        SetLeader(image, c.leader);
        EXPECT_EQ(image.ComputeBuildingScience(false), c.expected) << c.leader;
        std::vector<std::string> keys = Keys([&] { image.ComputeBuildingScience(true); });
        if (c.boostKey) {
            EXPECT_EQ(keys, (std::vector<std::string>{"det-sci-labs", "det-sci-libraries", c.boostKey}));
        } else {
            EXPECT_EQ(keys, (std::vector<std::string>{"det-sci-labs-with", "det-sci-libraries"}));
        }
    }
    // Equal and library-led boosts
    SetLeader(image, "TASMIRO_DA_JOLBREK");
    // An age II library now draws level with the best lab, so the boost is credited to both.
    // Emptying the age II lab then leaves the library ahead. The boost line comes last, hence
    // back().
    Develop(image, library[2], 1);
    EXPECT_EQ(Keys([&] { image.ComputeBuildingScience(true); }).back(), "det-sci-boost-both");
    image.Slot(Zov::Area::Lab, 2).count = 0;
    EXPECT_EQ(Keys([&] { image.ComputeBuildingScience(true); }).back(), "det-sci-boost-library");
}

TEST_F(PlayerImageCultureTest, OmbarTalkuneWithPhilosophyLabsShowsZero)
{
    Develop(image, lab[0], 3);
    SetLeader(image, "OMBAR_TALKUNE");
    // Three labs at 1 less 1 each give 0. The line is kept all the same, so the player sees why
    // the labs yield nothing.
    std::vector<std::string> lines = Lines([&] { EXPECT_EQ(image.ComputeBuildingScience(true), 0); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(KeyOf(lines[0]), "det-sci-labs-with");
    EXPECT_NE(lines[0].find("|+0|"), std::string::npos) << lines[0];
}

TEST_F(PlayerImageCultureTest, ScienceTotal)
{
    Develop(image, lab[0], 1);
    image.completedWonders = {WonderWith("ROMAN_ROADS", ""), WonderWith("UNIVERSITAS_CAROLINA", "S: 2")};
    image.leader = LeaderWith("ESTRIVA_LOSKENDE", "S: 1");
    image.government = Government("S: 1");
    Develop(image, mine[3], 1);
    renv.scienceBonus = 2;
    renv.sessionAge = 2;
    // In order: lab, Roman roads, university, leader, government, scenario bonus, and 3 through
    // the leader from the age III mine, 11 in all.
    EXPECT_EQ(image.ComputeScience(false), 1 + 1 + 2 + 1 + 1 + 2 + 3);
    EXPECT_EQ(Keys([&] { image.ComputeScience(true); }),
              (std::vector<std::string>{"det-sci-labs", "det-sci-wonder-age", "det-sci-wonder", "det-sci-leader",
                                        "det-sci-card", "det-sci-scenario", "det-sci-mines-with"}));
    renv.sessionAge = 3;
    // In Age III the roads give no science, so 11 becomes 10. Their culture starts in that same
    // age, as the wonder test shows.
    EXPECT_EQ(image.ComputeScience(false), 10);
    renv.options["extraScienceFor2Wonders"] = 2;
    // Two completed wonders form one pair, which adds the option's 2.
    EXPECT_EQ(image.ComputeScience(false), 12);
}

TEST_F(PlayerImageCultureTest, NegativeScienceIsZeroWithALine)
{
    image.government = Government("S: -2");
    // The total is cut to 0, and a closing line accounts for the gap between it and the -2 shown
    // for the government.
    EXPECT_EQ(image.ComputeScience(false), 0);
    EXPECT_EQ(Keys([&] { image.ComputeScience(true); }), (std::vector<std::string>{"det-sci-card", "det-sci-neg"}));
}

// --- explanation texts in English -----------------------------------------------

class EnglishTexts : public Zov::TransactionEnvironment {
public:
    // Hands out a plain pointer while the member below keeps the strings alive, so the environment
    // has to outlive each use of it.
    Vesk::StringManager* GetGameStrings() const override { return strings.Get(); }
    Vesk::RefPtr<Vesk::StringManager> strings{new Vesk::StringManager()};
};

// Runs the explanations against the real English string file. It needs the file module first, then
// the drive, then the loaded strings, and installs its environment last; TearDown undoes this in
// reverse.
class PlayerImageExplainTextTest : public PlayerImageCultureTest {
protected:
    void SetUp() override
    {
        PlayerImageCultureTest::SetUp();
        civtest::BeginOwnFileModule();
        s3eFileSetDrivePath("rom://", civtest::DataDir().c_str());
        ASSERT_TRUE(texts.strings->LoadFile("rom://Localization_strings/game_strings_EN.yaml"));
        // The call returns the environment that was active, which is kept so that the base fixture
        // finds its own one again in TearDown.
        m_previous = Zov::SetTransactionEnvironment(&texts);
    }
    void TearDown() override
    {
        // Has to happen before the fixture is destroyed, as the installed pointer refers to its
        // member texts.
        Zov::SetTransactionEnvironment(m_previous);
        civtest::EndOwnFileModule();
        PlayerImageCultureTest::TearDown();
    }
    EnglishTexts texts;

private:
    Zov::TransactionEnvironment* m_previous = nullptr;
};

TEST_F(PlayerImageExplainTextTest, CultureAndScienceTexts)
{
    // An image without any source gives a fixed sentence rather than an empty text.
    EXPECT_STREQ(image.ExplainCulture().CStr(), "No culture production");
    Develop(image, temple[0], 2);
    SetLeader(image, "SERRAVIN");
    const CardDefinition* templeA = temple[0];
    // Two temples at 1 plus 1 from the leader. The line's colour is read from the temple card,
    // while the leader's name keeps its own.
    EXPECT_EQ(std::string(image.ExplainCulture().CStr()),
              "<div color='" + std::string(templeA->GetCategoryColor().CStr()) +
                  "'>+3 from temples (with <div color='66ff00'>SERRAVIN</div>)</div>");
    Develop(image, lab[0], 1);
    image.completedWonders = {WonderWith("ROMAN_ROADS", "")};
    renv.sessionAge = 2;
    EXPECT_STREQ(image.ExplainScience().CStr(),
              "<div color='c0c0c0'>+1 from labs</div><br />+1 from <div color='cc66ff'>ROMAN_ROADS</div> in Age II");
}

TEST_F(PlayerImageExplainTextTest, LeaderShareOfTheaterCultureReadsAsAShare)
{
    // Two theaters at 2 give 4, and the leader adds 1 for each, so the first line already shows
    // the sum of 6.
    Develop(image, theater[1], 2);
    SetLeader(image, "MERVIDO_SODREVAL");
    // The indented line tells how much of the sum the leader adds
    EXPECT_STREQ(image.ExplainCulture().CStr(),
                 "<div color='c0c0c0'>+6 from theaters (with <div color='66ff00'>MERVIDO_SODREVAL</div>)</div>"
                 "<br /><div color='00000000'>.   </div>including 2 from <div color='66ff00'>MERVIDO_SODREVAL</div>");
}

TEST_F(PlayerImageExplainTextTest, FoodResourceHappinessAndStrengthTexts)
{
    // A farm without workers is developed as well, to show that it leaves no line.
    Develop(image, farm[0], 0);
    Develop(image, farm[1], 2);
    // A bank of 3 means 4 food eaten, which balances the two farms at 2 each.
    image.yellowBank = 3;
    EXPECT_STREQ(image.ExplainFood().CStr(),
                 "<div color='cc9955'>+4 from 2 farms of Age I</div><br />-4 consumed by your population");

    Develop(image, mine[0], 0);
    Develop(image, mine[2], 1);
    EXPECT_STREQ(image.ExplainResources().CStr(), "<div color='cc9955'>+3 from 1 mine of Age II</div>");

    Known("{id: DESPOTISM, age: 0, type: G}");
    Develop(image, temple[0], 2);
    // Two faces less three would be -1, so a last line states that the count stops at 0.
    image.government = Government("U: 3");
    EXPECT_STREQ(image.ExplainHappiness().CStr(),
                 "<div color='c0c0c0'>+2 from temples</div><br /><div color='ff9900'>-3 from your government</div>"
                 "<br />Happy faces cannot fall below 0");

    // Infantry without units is left out of the count: the text speaks of 2 units, not of the two
    // technologies.
    Develop(image, inf[0], 0);
    Develop(image, inf[1], 2);
    image.tactic =
        cards.Military("{id: LEGION, age: 1, type: T, tacticReq: [2, 0, 0], effect: {generic_effects: [4, 2]}}");
    // Two infantry at 2 each give 4 and form one army. They are of the tactic's own age, so the
    // army is worth the first value, 4, and not 2.
    EXPECT_STREQ(image.ExplainStrength().CStr(),
                 "<div color='ff3333'>+4 from 2 units</div><br />+4 from 1 army of <div color='cc3366'>LEGION</div>");
}

}  // namespace
}  // namespace imagetest
