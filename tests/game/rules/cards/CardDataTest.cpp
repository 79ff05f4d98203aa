// Checks of the shipped card data: every card the rules code names (and the
// integer keys of those names), the set rules that keep one technology per
// area and age, the decks each card set deals, and the English texts behind
// every key the card code looks up.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Localization.h"
#include "engine/core/StringManager.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardKeys.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"
#include "tests/game/rules/cards/CardTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

using namespace cardtest;
using Zov::CardDatabase;
using Zov::CardDefinition;
using Zov::MilitaryCardDefinition;

namespace {

// Loads the card sources into a database and holds them against fixed tables, against rules
// restated in the tests and against the English texts. SourceTree parses one source file; the
// CardData fixture feeds two such trees to a new database for each test and attaches a fake
// session, which deck building works with. EnglishTables adds the string tables on top, and
// RecordingTexts notes which keys the card code asks for. Tests that build decks start each game
// with a fresh session, because cards gathered there would otherwise mix with those of the game
// before.
Vesk::RefPtr<Vesk::Config> SourceTree(const char* name)
{
    return Yaml(civtest::ReadFile(civtest::DataDir() + "/cards-src/" + name + ".yaml"));
}

// Members are built anew for each test, so no test sees cards or session state left by another.
// Reports of both loads are kept for the test that checks them.
class CardData : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto civil = SourceTree("CivilCards");
        auto military = SourceTree("MilitaryCards");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a database without cards.
        ASSERT_TRUE(civil && military);
        civilReport = db.LoadCivilCardsFromTree(civil.Get(), CardDatabase::kCivilCardsPath);
        militaryReport = db.LoadMilitaryCardsFromTree(military.Get(), CardDatabase::kMilitaryCardsPath);
        // The database keeps working with this one session object. Tests reset it by assigning a
        // new value to it, which leaves its address unchanged, so it need not be attached again.
        db.AttachSession(&session);
    }

    CardDefinition* Civil(const std::string& id) { return db.FindCivilCard(Vesk::String(id.c_str())); }
    MilitaryCardDefinition* Military(const std::string& id) { return db.FindMilitaryCard(Vesk::String(id.c_str())); }

    CardDatabase db;
    FakeCardSession session;
    Zov::CardLoadReport civilReport, militaryReport;
};

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

TEST_F(CardData, LoadsWholeAndClean)
{
    // The message is built only on failure, when problems has at least one entry; indexing it on
    // success would read past an empty list.
    EXPECT_TRUE(civilReport.problems.empty()) << civilReport.problems[0].CStr();
    EXPECT_TRUE(militaryReport.problems.empty());
    EXPECT_EQ(civilReport.skippedByStatus + civilReport.skippedMalformed, 0);
    // Lower bounds and not exact counts: cards may be added freely, but a source that parses
    // without complaint and yields only a few cards still fails.
    EXPECT_GT(civilReport.loaded, 200);
    EXPECT_GT(militaryReport.loaded, 100);
}

TEST_F(CardData, EveryIdentifierTheRulesNameExists)
{
    for (const char* id : Zov::CardIds::kCivilCardIds) EXPECT_NE(Civil(id), nullptr) << id;
    for (const char* id : Zov::CardIds::kMilitaryCardIds) EXPECT_NE(Military(id), nullptr) << id;

    // A prefix names a family of cards, one or more per age, so it is enough that one card starts
    // with it. The type must fit as well, or an unrelated card with a similar name would satisfy
    // the check.
    auto anyMilitary = [&](const std::string& prefix, int type) {
        for (const auto& c : db.GetMilitaryCards())
            if (StartsWith(c->IdRef().CStr(), prefix) && c->GetType() == type) return true;
        return false;
    };
    EXPECT_TRUE(anyMilitary(Zov::CardIds::kRaidPrefix, Zov::MilitaryAggression));
    EXPECT_TRUE(anyMilitary(Zov::CardIds::kPlunderPrefix, Zov::MilitaryAggression));
    EXPECT_TRUE(anyMilitary(Zov::CardIds::kImpactPrefix, Zov::MilitaryEvent));
}

TEST_F(CardData, NamedCardsHaveTheKindAndAgeTheRulesGiveThem)
{
    // Kind is BuildingNone for governments, wonders and leaders; the other rows name the building
    // area their technology belongs to. The last column is true only for the six age 0 cards at
    // the top, which are starting cards and therefore are not dealt from a deck.
    struct Row {
        const char* id;
        int category, kind, age;
        bool starting;
    } rows[] = {
        {"AGRICULTURE", Zov::CategoryProductionTech, Zov::BuildingFarm, 0, true},
        {"BRONZE", Zov::CategoryProductionTech, Zov::BuildingMine, 0, true},
        {"PHILOSOPHY", Zov::CategoryUrbanTech, Zov::BuildingLab, 0, true},
        {"RELIGION", Zov::CategoryUrbanTech, Zov::BuildingTemple, 0, true},
        {"WARRIORS", Zov::CategoryMilitaryUnitTech, Zov::BuildingInfantry, 0, true},
        {"DESPOTISM", Zov::CategoryGovernment, Zov::BuildingNone, 0, true},
        {"AIR_FORCES", Zov::CategoryMilitaryUnitTech, Zov::BuildingAirForces, 3, false},
        {"IRRIGATION", Zov::CategoryProductionTech, Zov::BuildingFarm, 1, false},
        {"IRON", Zov::CategoryProductionTech, Zov::BuildingMine, 1, false},
        {"SWORDSMEN", Zov::CategoryMilitaryUnitTech, Zov::BuildingInfantry, 1, false},
        {"PRINTING_PRESS", Zov::CategoryUrbanTech, Zov::BuildingLibrary, 1, false},
        {"MONARCHY", Zov::CategoryGovernment, Zov::BuildingNone, 1, false},
        {"LIBRARY_OF_ALEXANDRIA", Zov::CategoryWonder, Zov::BuildingNone, 0, false},
        {"UNIVERSITAS_CAROLINA", Zov::CategoryWonder, Zov::BuildingNone, 1, false},
        {"TRANSCONTINENTAL_RAILROAD", Zov::CategoryWonder, Zov::BuildingNone, 2, false},
        {"BRENKOTH", Zov::CategoryLeader, Zov::BuildingNone, 0, false},
        {"TARVUSH_UDRIM", Zov::CategoryLeader, Zov::BuildingNone, 1, false},
        {"LODVAN_KORMAVEL_GROMPEL", Zov::CategoryLeader, Zov::BuildingNone, 2, false},
        {"TUTOR_A", Zov::CategoryLeader, Zov::BuildingNone, 0, false},
        // Tokens in each round of its age and the age A estimate of 3: an age A leader
        {"FENDROSK", Zov::CategoryLeader, Zov::BuildingNone, 0, false},
        // Scored under an age III event and an age II event's reward: an age III leader
        {"QUELMARO", Zov::CategoryLeader, Zov::BuildingNone, 3, false},
    };
    for (const Row& r : rows) {
        CardDefinition* c = Civil(r.id);
        // Stops the test here, because the lines below go through the pointer.
        ASSERT_NE(c, nullptr) << r.id;
        EXPECT_EQ(c->GetCategory(), r.category) << r.id;
        EXPECT_EQ(c->GetBuildingKind(), r.kind) << r.id;
        EXPECT_EQ(c->GetAge(), r.age) << r.id;
        EXPECT_EQ(c->IsStartingCard(), r.starting) << r.id;
    }
    EXPECT_EQ(Civil("CARTOGRAPHY")->GetSpecialTechType(), Zov::SpecialColonization);
    EXPECT_EQ(Civil("WARFARE")->GetSpecialTechType(), Zov::SpecialMilitary);
    for (const char* id : {"HOLLYWOOD", "INTERNET", "FIRST_SPACE_FLIGHT", "FAST_FOOD_CHAINS", "EMPIRE_STATE",
                           "RED_CROSS", "UNITED_NATIONS", "MANHATTAN_PROJECT"})
        EXPECT_TRUE(Civil(id)->IsOneTimeWonder()) << id;
    EXPECT_LE(Civil("OCEAN_LINER_SERVICE")->GetAge(), 2);
    for (const char* id : {"SORIVANE", "TRENWYTH", "IRMESTA_OF_TULM", "KOSTRELA", "OSMINDRA", "MIRVAYNE",
                           "TOSELDA_GUNDRELL", "ESTRIVA_LOSKENDE", "OBRIMA_SPORNAL"})
        EXPECT_TRUE(Civil(id)->IsFemaleLeader()) << id;
    // Named action cards and the tutorial's action kinds by age.
    EXPECT_TRUE(Civil("ENGINEERING_GENIUS_0")->IsActionKindOfAge(Zov::ActionEngineeringGenius, 0));
    EXPECT_TRUE(Civil("MILITARY_BUILD_UP_3")->IsActionKindOfAge(Zov::ActionMilitaryBuildUp, 3));
    // The lists hold action kinds as plain integers, first for age 0 and then for age 1. They
    // differ: 15 is asked for only at age 0, and 16, 9 and 7 only at age 1.
    for (int kind : {15, 14, 13, 8, 0, 2}) EXPECT_NE(db.FindActionCard(kind, 0), nullptr) << kind;
    for (int kind : {16, 14, 0, 9, 8, 7, 13, 2}) EXPECT_NE(db.FindActionCard(kind, 1), nullptr) << kind;

    struct MilRow {
        const char* id;
        int type, age;
    } mil[] = {
        {"DEVELOPMENT_OF_POLITICS", Zov::MilitaryEvent, 0}, {"REIGN_OF_TERROR", Zov::MilitaryEvent, 1},
        {"FIGHTING_BAND", Zov::MilitaryTactic, 1},          {"MEDIEVAL_ARMY", Zov::MilitaryTactic, 1},
        {"INHABITED_TERRITORY_1", Zov::MilitaryTerritory, 1}, {"ENSLAVE_1", Zov::MilitaryAggression, 1},
        {"DEFENCE_COLONISATION_1", Zov::MilitaryBonus, 1},  {"RAID_1", Zov::MilitaryAggression, 1},
        {"WAR_OVER_TERRITORY", Zov::MilitaryWar, 2},        {"DEFENCE_COLONISATION_2", Zov::MilitaryBonus, 2},
        {"AUTONOMOUS_TERRITORY_2", Zov::MilitaryTerritory, 2}, {"IMPACT_OF_COLONIES", Zov::MilitaryEvent, 3},
        {"VORDANIKS_CONQUEST", Zov::MilitarySpecial, 1},    {"PEACE_TREATY", Zov::MilitaryPact, 3},
    };
    for (const MilRow& r : mil) {
        ASSERT_NE(Military(r.id), nullptr) << r.id;
        EXPECT_EQ(Military(r.id)->GetType(), r.type) << r.id;
        EXPECT_EQ(Military(r.id)->GetAge(), r.age) << r.id;
    }
    for (const char* id : {"PEACE_TREATY", "MILITARY_ALLIANCE", "OPEN_BORDERS_AGREEMENT"})
        EXPECT_TRUE(Military(id)->GetPactFlag()) << id;
    // The counterexample: a pact without the flag, so a loader that set it on every pact would be
    // caught.
    EXPECT_FALSE(Military("PROMISE_OF_MILITARY_PROTECTION")->GetPactFlag());
}

TEST_F(CardData, IdentifiersAndStatisticsNumbersAreUnique)
{
    std::set<std::string> ids;
    // Shared by both loops and not cleared between them, so a statistics number used by a civil
    // card may not come back on a military card.
    std::set<int> statIds;
    for (const auto& c : db.GetCivilCards()) {
        // insert reports false in second when the value is already there, which is how a duplicate
        // shows up.
        EXPECT_TRUE(ids.insert(c->IdRef().CStr()).second) << c->IdRef().CStr();
        EXPECT_GT(c->GetStatId(), 0) << c->IdRef().CStr();
        EXPECT_TRUE(statIds.insert(c->GetStatId()).second) << c->IdRef().CStr();
        // One count each for 2, 3 and 4 players; deck building picks by position, so a missing
        // entry would shift or lose a deck size.
        EXPECT_EQ(c->GetCounts(false).size(), 3u) << c->IdRef().CStr();
    }
    // Identifiers need to be unique only within their own kind of card, so the military cards
    // start with an empty set.
    ids.clear();
    for (const auto& c : db.GetMilitaryCards()) {
        EXPECT_TRUE(ids.insert(c->IdRef().CStr()).second) << c->IdRef().CStr();
        EXPECT_TRUE(statIds.insert(c->GetStatId()).second) << c->IdRef().CStr();
    }
}

TEST_F(CardData, RavagedTwinsForEveryWonderOfAgesAAndI)
{
    for (const auto& c : db.GetCivilCards()) {
        if (!c->IsWonder() || c->IsRavagedWonder() || c->GetAge() > 1) continue;
        std::string id = c->IdRef().CStr();
        // A twin is wanted under the full identifier and under the base one. For COLOSSUS_2 these
        // are COLOSSUS_2_RAVAGED and COLOSSUS_RAVAGED; for a wonder without a variant suffix both
        // names are the same and the check simply runs twice.
        for (std::string twin : {id + "_RAVAGED", std::string(c->GetBaseId().CStr()) + "_RAVAGED"}) {
            CardDefinition* ravaged = Civil(twin);
            ASSERT_NE(ravaged, nullptr) << twin;
            EXPECT_TRUE(ravaged->IsRavagedWonder());
            EXPECT_EQ(ravaged->GetAge(), c->GetAge());
            // With zero copies for every player count under both ways of counting, no deck can
            // deal a ravaged card.
            for (uint16_t n : ravaged->GetCounts(true)) EXPECT_EQ(n, 0) << twin;
            for (uint16_t n : ravaged->GetCounts(false)) EXPECT_EQ(n, 0) << twin;
        }
    }
}

TEST_F(CardData, ShapeRulesOfTheCardKinds)
{
    for (const auto& c : db.GetMilitaryCards()) {
        std::string id = c->IdRef().CStr();
        // The sum is tested, so a tactic may leave out one or two kinds of unit but not all three.
        if (c->IsTactic()) {
            EXPECT_GT(c->GetTacticInfantry() + c->GetTacticCavalry() + c->GetTacticArtillery(), 0) << id;
        }
        if (c->IsTerritory()) {
            // The colony sentence needs a lasting effect to show.
            EXPECT_FALSE(c->GetColonyEffectText(false).IsEmpty()) << id;
        }
        if (c->IsBonus()) {
            // Both values follow from the age: a bonus card of age II must have defence 4 and a
            // GetIyValue of 2.
            EXPECT_EQ(c->GetDefenceValue(), 2 * c->GetAge()) << id;
            EXPECT_EQ(c->GetIyValue(), c->GetAge()) << id;
        }
        EXPECT_NE(c->GetType(), Zov::MilitaryUnknown) << id;
    }
    for (const auto& c : db.GetCivilCards()) {
        std::string id = c->IdRef().CStr();
        EXPECT_NE(c->GetCategory(), Zov::CategoryUnknown) << id;
        if (c->IsActionCard()) {
            EXPECT_NE(c->GetActionKind(), Zov::ActionNone) << id;
            int kind = c->GetActionKind();
            // Four action kinds are not to be dealt, so their cards must have no copies. The rule
            // runs one way only: a card of another kind may also have zero copies without failing.
            bool playable = !(kind == Zov::ActionIdealBuildingSite || kind == Zov::ActionWorkOfArt ||
                              kind == Zov::ActionMineralDeposits || kind == Zov::ActionBountifulHarvest);
            int copies = 0;
            for (uint16_t n : c->GetCounts(true)) copies += n;
            if (!playable) {
                EXPECT_EQ(copies, 0) << id;
            }
            if (kind == Zov::ActionMilitaryBuildUp || kind == Zov::ActionEndowmentForTheArts) {
                EXPECT_EQ(c->GetGenericEffects().size(), 3u) << id;  // one value per player count
            }
        }
        // Ravaged wonders are exempt, as they are not built in stages from the deck.
        if (c->IsWonder() && !c->IsRavagedWonder()) {
            EXPECT_GT(c->GetWonderStageCount(), 0) << id;
        }
        if (c->IsGovernment()) {
            EXPECT_GT(c->GetBuildLimit(), 0) << id;
        }
        if (c->IsBuildableTech()) {
            EXPECT_GT(c->GetBaseBuildingCost(), 0) << id;
        }
    }
}

namespace {

struct DeckRun {
    int cardSet, players;
};

// Reference composition of a civil deck: what the data and the set rules give.
std::multiset<std::string> ExpectedCivil(const CardDatabase& db, int age, int players, int cardSet,
                                         std::multiset<std::string>* drawPool)
{
    // The rules below go by the set in force at this age and not by the number passed in, so a
    // card set can follow different rules from one age to the next.
    int e = CardDatabase::EffectiveCardSet(cardSet, age);
    bool addAll = e == 0 || e == 1;
    std::multiset<std::string> expected;
    for (const auto& c : db.GetCivilCards()) {
        if (c->GetAge() != age || c->IsStartingCard()) continue;
        std::string set = c->GetSet().CStr();
        // O1 cards belong to effective set 0 alone, R1 cards to all the others, and E1 cards are
        // left out of 0 and 1. In set 2, for example, R1 and E1 cards pass and O1 cards are
        // dropped.
        if ((set == "O1" && e != 0) || (set == "R1" && e == 0) || (set == "E1" && addAll)) continue;
        bool drawn = c->IsLeader() || c->IsWonder();
        // In set 2 leaders and wonders come from E1 only; other cards of the remaining sets still
        // go in.
        if (drawn && e == 2 && set != "E1") continue;
        // Three players use the second count, four the third, and any other number the first.
        int index = players == 3 ? 1 : players == 4 ? 2 : 0;
        // Set 0 reads one list of counts and every other set the second list.
        int n = c->GetCounts(e != 0)[index];
        // In set 3 the leaders and wonders are drawn from a pool, so which of them end up in the
        // deck is not fixed. They go to drawPool for the caller to check by number; the rest must
        // match exactly. drawPool must therefore point to a set whenever set 3 can be in force.
        for (int i = 0; i < n; ++i) (drawn && e == 3 ? *drawPool : expected).insert(c->IdRef().CStr());
    }
    return expected;
}

}  // namespace

TEST_F(CardData, DecksHoldExactlyWhatTheDataAndSetRulesGive)
{
    for (int cardSet = 0; cardSet <= 4; ++cardSet) {
        for (int players = 2; players <= 4; ++players) {
            // Each pair of card set and player count is one game. Without the reset, gameCivil
            // would still hold technologies chosen for the previous game and the uniqueness checks
            // below would see two in one slot.
            session = FakeCardSession();
            std::map<std::pair<int, int>, std::set<std::string>> techs;     // (kind, age) -> ids
            std::map<std::pair<int, int>, std::set<std::string>> specials;  // (type, age) -> ids
            // All four ages are built within the same session, so the checks after this loop look
            // at the game as a whole.
            for (int age = 0; age <= 3; ++age) {
                Zov::CivilDeckCards deck = db.BuildCivilDeck(age, players, cardSet, nullptr);
                std::multiset<std::string> pool;
                // The pool stays empty unless set 3 is in force, and then every card of the deck
                // falls into got.
                std::multiset<std::string> expected = ExpectedCivil(db, age, players, cardSet, &pool);
                std::multiset<std::string> got, drawnLeaders, drawnWonders;
                for (const auto& c : deck) {
                    std::string id = c->IdRef().CStr();
                    // Sorts the deck into cards that must match the reference exactly and drawn
                    // ones, of which only the number is known beforehand.
                    if (!pool.count(id)) got.insert(id);
                    else (c->IsLeader() ? drawnLeaders : drawnWonders).insert(id);
                }
                EXPECT_EQ(got, expected) << "set " << cardSet << " players " << players << " age " << age;
                if (CardDatabase::EffectiveCardSet(cardSet, age) == 3) {
                    // Two players get one leader and one wonder fewer than three or four do.
                    EXPECT_EQ(drawnLeaders.size(), players > 2 ? 7u : 6u) << "age " << age;
                    EXPECT_EQ(drawnWonders.size(), players > 2 ? 5u : 4u) << "age " << age;
                    // A repeated leader would be counted twice in the multiset, so a count of 1
                    // for each proves the drawing takes no leader again.
                    for (const auto& id : drawnLeaders) EXPECT_EQ(drawnLeaders.count(id), 1u) << id;
                }
                // Military decks: the count of every card for the set, expansion cards only in 2 and 3.
                bool adjusted = cardSet == 2 || cardSet == 3;
                std::multiset<std::string> military, militaryExpected;
                for (const auto& c : db.BuildMilitaryDeck(age, players, cardSet)) military.insert(c->IdRef().CStr());
                for (const auto& c : db.GetMilitaryCards()) {
                    // Pacts are left out of games for two players.
                    if (c->GetAge() != age || (c->IsPact() && players <= 2)) continue;
                    if (c->IsExpansionCard() && !adjusted) continue;
                    // A military card has a single count per way of counting, without regard to
                    // the number of players; only the pact rule above makes the decks differ
                    // between two players and more.
                    for (int i = 0; i < c->GetCount(adjusted); ++i) militaryExpected.insert(c->IdRef().CStr());
                }
                EXPECT_EQ(military, militaryExpected) << "set " << cardSet << " players " << players << " age " << age;
            }
            // One technology per area and age, one special technology per type and age, in the whole game.
            for (const auto& c : session.gameCivil) {
                // Sets of identifiers ignore repeated copies: four copies of one farm card leave
                // one entry, while two different farm cards of the same age leave two and fail
                // below.
                if (c->IsBuildableTech()) techs[{c->GetBuildingKind(), c->GetAge()}].insert(c->IdRef().CStr());
                if (c->IsSpecialTech()) specials[{c->GetSpecialTechType(), c->GetAge()}].insert(c->IdRef().CStr());
            }
            for (const auto& [slot, ids] : techs)
                EXPECT_EQ(ids.size(), 1u) << "set " << cardSet << " area " << slot.first << " age " << slot.second;
            for (const auto& [slot, ids] : specials) EXPECT_EQ(ids.size(), 1u) << "set " << cardSet;
            // Every area the rules look up is present in every game.
            for (int kind : {0, 1, 2, 3, 7}) EXPECT_TRUE(techs.count({kind, 0})) << kind;
            // A slot without any card has no entry in the maps, so the uniqueness checks pass over
            // it. Presence has to be asked for separately.
            for (int age = 1; age <= 3; ++age) {
                for (int kind : {0, 1, 2, 4, 5, 6, 7, 8}) EXPECT_TRUE(techs.count({kind, age})) << kind << " " << age;
                for (int type = 0; type <= 3; ++type) EXPECT_TRUE(specials.count({type, age})) << type << " " << age;
            }
            // Air forces are required in age III only, so they stand outside the loop over the
            // ages.
            EXPECT_TRUE(techs.count({Zov::BuildingAirForces, 3}));
        }
    }
}

TEST_F(CardData, DeckSizesOfTheOriginalAndExpansionSets)
{
    // Pinned so that a change of the card data is a deliberate one.
    struct Row {
        int cardSet, players, age, civil, military;
    } rows[] = {
        {0, 2, 0, 21, 7},  {0, 2, 1, 53, 31}, {0, 2, 2, 53, 36}, {0, 2, 3, 53, 29},
        {0, 4, 0, 31, 7},  {0, 4, 1, 57, 34}, {0, 4, 2, 57, 39}, {0, 4, 3, 57, 32},
        {2, 3, 0, 18, 12}, {2, 3, 1, 63, 42}, {2, 3, 2, 58, 48}, {2, 3, 3, 64, 41},
    };
    for (const Row& r : rows) {
        // Every row counts as a game of its own, even where only the age differs, so the size may
        // not depend on decks built for earlier rows.
        session = FakeCardSession();
        EXPECT_EQ(db.BuildCivilDeck(r.age, r.players, r.cardSet, nullptr).size(), size_t(r.civil))
            << r.cardSet << " " << r.players << " " << r.age;
        EXPECT_EQ(db.BuildMilitaryDeck(r.age, r.players, r.cardSet).size(), size_t(r.military))
            << r.cardSet << " " << r.players << " " << r.age;
    }
}

// The balance of the civil decks: each of ages I to III lasts about as many
// rounds whatever the number of players. At the start of each turn the card
// row loses its first 5 - P cards and is refilled with them and with the
// cards taken since, so a deck of m cards lasts about
//   0.5 * (m / (P (k + 2)) + m / (P (k + 1) - 1.2)) rounds, k = 5 - P,
// the estimate the computer opponents make of the rounds left. Equal rounds
// need decks in the proportion 0.86 : 1 : 0.92 for 2, 3 and 4 players.
double EstimatedRounds(int cards, int players)
{
    // For 53 cards and 2 players k is 3, giving 53 / 10 = 5.3 and 53 / 6.8 = 7.79, on average 6.55
    // rounds. With 62 cards and 3 players the result is 6.56, and with 57 cards and 4 players
    // 6.57. The estimate is meant for 2 to 4 players.
    const int k = 5 - players;
    // The cast keeps the first quotient from being cut to a whole number, as its divisor is an
    // integer.
    return 0.5 * (double(cards) / (players * (k + 2)) + double(cards) / (players * (k + 1) - 1.2));
}

TEST_F(CardData, EachAgeLastsAboutAsManyRoundsForEveryNumberOfPlayers)
{
    // Civil deck sizes for 2, 3 and 4 players, by card set and age; the sets
    // differ only in how many leaders and wonders they deal.
    struct Row {
        int cardSet, age, civil[3];
    } rows[] = {
        {0, 1, {53, 62, 57}}, {0, 2, {53, 62, 57}}, {0, 3, {53, 62, 57}},  // original
        {1, 1, {53, 63, 58}}, {1, 2, {53, 62, 57}}, {1, 3, {53, 62, 57}},  // revised sides
        {2, 1, {53, 63, 58}}, {2, 2, {49, 58, 53}}, {2, 3, {55, 64, 59}},  // expansion
        {3, 1, {52, 64, 59}}, {3, 2, {51, 62, 57}}, {3, 3, {53, 64, 59}},  // mix
        {4, 1, {53, 63, 58}}, {4, 2, {53, 62, 57}}, {4, 3, {53, 62, 57}},  // expansion start
    };
    for (const Row& r : rows) {
        double rounds[3];
        for (int players = 2; players <= 4; ++players) {
            // Also reset inside the loop over the players, since each number of players is a
            // separate game.
            session = FakeCardSession();
            const int size = int(db.BuildCivilDeck(r.age, players, r.cardSet, nullptr).size());
            EXPECT_EQ(size, r.civil[players - 2]) << "set " << r.cardSet << " age " << r.age << " players " << players;
            // Uses the size actually dealt and not the one in the table, so the balance checks
            // below still speak about the real deck when a pinned number is out of date.
            rounds[players - 2] = EstimatedRounds(size, players);
        }
        const double shortest = *std::min_element(rounds, rounds + 3);
        const double longest = *std::max_element(rounds, rounds + 3);
        // Within half a round of each other (the mixed set deals one leader
        // and one wonder less to two players, which costs the most)
        EXPECT_LT(longest - shortest, 0.5) << "set " << r.cardSet << " age " << r.age;
        // About six and a half rounds per age in every set
        EXPECT_GT(shortest, 5.5) << "set " << r.cardSet << " age " << r.age;
        EXPECT_LT(longest, 7.5) << "set " << r.cardSet << " age " << r.age;
    }
}

TEST_F(CardData, EveryActionFamilyGivesMoreInLaterAges)
{
    // The values of the playable action cards of one kind, by age: none
    // smaller than in the age before and at least one larger
    std::map<int, std::map<int, std::vector<int32_t>>> families;
    for (const auto& c : db.GetCivilCards()) {
        if (!c->IsActionCard()) continue;
        int copies = 0;
        for (uint16_t n : c->GetCounts(false)) copies += n;
        // Cards without copies are skipped, since their values would never come into play. The
        // effects are stored per kind and age, ready to be compared from one age to the next.
        if (copies > 0) families[c->GetActionKind()][c->GetAge()] = c->GetGenericEffects();
    }
    // Guards the loop below, which would pass without checking anything if the filter above left
    // no families.
    EXPECT_GE(families.size(), 12u);
    for (const auto& [kind, byAge] : families) {
        // Points into the map, which is not changed while the loop runs, so it stays valid from
        // one age to the next.
        const std::vector<int32_t>* previous = nullptr;
        int previousAge = -1;
        // The map yields ages in rising order. If a kind has no card in some age, the next one is
        // compared with the last age that had one, for example age 3 with age 1.
        for (const auto& [age, values] : byAge) {
            if (previous) {
                // Needed before the loop, which uses the same index in both lists. Where a card
                // holds one value per player count, this compares like with like.
                ASSERT_EQ(values.size(), previous->size()) << "kind " << kind << " age " << age;
                // Every single value may stay equal, but not all of them: {2, 3, 4} followed by
                // {2, 3, 5} passes, while the same list again or {3, 3, 3} fails.
                bool larger = false;
                for (size_t i = 0; i < values.size(); ++i) {
                    EXPECT_GE(values[i], (*previous)[i]) << "kind " << kind << " age " << age << " value " << i;
                    larger = larger || values[i] > (*previous)[i];
                }
                EXPECT_TRUE(larger) << "kind " << kind << ": age " << age << " gives no more than age " << previousAge;
            }
            previous = &values;
            previousAge = age;
        }
    }
}

TEST_F(CardData, LeadersCarryThePlainValuesOfTheirAbilities)
{
    // The extra military actions (and hand limit) these leaders give are
    // read from the card, like a government's; every other ability of a
    // leader is a rule of its own, so its card carries no plain value that
    // would count it a second time.
    struct Row {
        const char* id;
        int militaryActions;
    } rows[] = {
        {"VAUDREL_QUENDRAS", 1},   {"VAUDREL_QUENDRAS_2", 1}, {"IRMESTA_OF_TULM", 1},
        {"DEBRANIL_SELMARDO", 1},  {"KEMBRALT_HORVANTE", 2}, {"KEMBRALT_HORVANTE_2", 2},
    };
    std::map<std::string, int> expected;
    // Leaders that are not in this map are expected to give 0, so a value added to another
    // leader's card fails as well.
    for (const Row& r : rows) expected[r.id] = r.militaryActions;
    for (const auto& c : db.GetCivilCards()) {
        if (!c->IsLeader()) continue;
        const std::string id = c->IdRef().CStr();
        // count is asked first because indexing a map with an unknown key would insert it.
        EXPECT_EQ(c->GetMilitaryActions(), expected.count(id) ? expected[id] : 0) << id;
        EXPECT_EQ(c->GetCivilActions(), 0) << id;
        for (int value : {c->GetCulture(), c->GetScience(), c->GetStrength(), c->GetResources(), c->GetHappiness(),
                          c->GetFood()}) {
            EXPECT_EQ(value, 0) << id;
        }
    }
}

namespace {

// English string tables read from the shipped files, as the game loads them.
class EnglishTables : public CardData {
protected:
    void SetUp() override
    {
        // The database must be filled first; the tests of this fixture compare its cards with the
        // tables loaded below.
        CardData::SetUp();
        civtest::BeginOwnFileModule();
        s3eFileSetDrivePath("rom://", civtest::DataDir().c_str());
        // The short names must be the ones the card code passes when it asks for a text, because
        // lookups go through this map by that name. The file name is put together from the second
        // part, giving for example CivilCards_card_names_EN.yaml.
        for (const auto& [table, file] : std::map<std::string, std::string>{
                 {"civNames", "CivilCards_card_names_"},
                 {"milNames", "MilitaryCards_card_names_"},
                 {"gameStrings", "game_strings_"}}) {
            Vesk::RefPtr<Vesk::StringManager> strings(new Vesk::StringManager());
            ASSERT_TRUE(strings->LoadFile(("rom://Localization_strings/" + file + "EN.yaml").c_str())) << file;
            tables[table] = strings;
        }
        // The card texts, from the files the game's table names lead to
        for (const char* table : {"civTexts", "milTexts"}) {
            const char* base = Vesk::GetStringTableBasePath(table);
            // Checked before the path is joined, as a null pointer must not be added to a string.
            ASSERT_NE(base, nullptr) << table;
            Vesk::RefPtr<Vesk::StringManager> strings(new Vesk::StringManager());
            ASSERT_TRUE(strings->LoadFile((std::string("rom://") + base + "EN.yaml").c_str())) << table;
            tables[table] = strings;
        }
    }
    // Ends what SetUp began with BeginOwnFileModule. The framework calls it even after a failed
    // SetUp.
    void TearDown() override { civtest::EndOwnFileModule(); }

    // Owns the tables. The text sources in the tests only get plain pointers from here, so they
    // must not outlive the fixture.
    std::map<std::string, Vesk::RefPtr<Vesk::StringManager>> tables;
};

// Passes every lookup on to the real tables and remembers the keys asked for.
class RecordingTexts : public Zov::StringTableCardTexts {
public:
    using StringTableCardTexts::StringTableCardTexts;
    // Pairs of table and key. Being a set, it holds a key once however many cards ask for it, so
    // its size counts different keys and not lookups.
    std::set<std::pair<std::string, std::string>> asked;
    Vesk::String Lookup(const char* table, const Vesk::String& key) override
    {
        // Noted before the call is passed on, so a key is remembered whether or not the table has
        // a text for it.
        asked.insert({table, key.CStr()});
        return StringTableCardTexts::Lookup(table, key);
    }
    Vesk::String GetString(const char* table, const Vesk::String& key, int n, const Vesk::String& s) override
    {
        asked.insert({table, key.CStr()});
        return StringTableCardTexts::GetString(table, key, n, s);
    }
};

}  // namespace

TEST_F(EnglishTables, EveryKeyTheCardCodeLooksUpHasAnEnglishText)
{
    // Gives null for a table name the fixture has not loaded.
    RecordingTexts texts([this](const char* table) -> Vesk::StringManager* {
        auto it = tables.find(table);
        return it == tables.end() ? nullptr : it->second.Get();
    });
    // Declared after texts and so destroyed before it: the card code is not left pointing at a
    // source that is gone.
    ScopedTextSource scope(&texts);
    std::vector<std::string> shown;
    for (const auto& c : db.GetCivilCards()) {
        // The calls matter twice over: they make the card code ask for its keys, which fills
        // asked, and their results are kept for the search for leftover markers.
        for (const Vesk::String& text : {c->GetName(), c->GetColoredName(), c->GetAccusativeName(),
                                         c->GetNewAccusativeName(), c->GetAccusativePluralName(),
                                         c->GetGenitiveName(), c->GetCardTypeText()})
            shown.push_back(text.CStr());
    }
    for (const auto& c : db.GetMilitaryCards()) {
        for (const Vesk::String& text : {c->GetName(), c->GetColonyEffectText(true)}) shown.push_back(text.CStr());
    }
    // A small number would mean that the card code does not go through the recording source, and
    // the loop below would then prove little.
    EXPECT_GT(texts.asked.size(), 400u);
    for (const auto& [table, key] : texts.asked) {
        // Asks the table directly, so a missing key shows even if the card code buries the answer
        // inside a longer text.
        Vesk::String text = tables[table]->Lookup(Vesk::String(key.c_str()));
        // A lookup that fails gives a text with this phrase in it and not an empty one; Find
        // returns -1 when the phrase is absent.
        EXPECT_EQ(text.Find("There is no string with key"), -1) << table << ": " << key;
    }
    for (const auto& text : shown) {
        EXPECT_EQ(text.find("???"), std::string::npos) << text;
        EXPECT_EQ(text.find("There is no string"), std::string::npos) << text;
    }
    // Spot checks of the expanded English.
    EXPECT_STREQ(Civil("IRRIGATION")->GetAccusativeName().CStr(), "<div color='cc9955'>a farm of age I</div>");
    EXPECT_STREQ(Civil("RICH_LAND_2")->GetName().CStr(), "Rich Land II");
    EXPECT_STREQ(Military("RAID_3")->GetName().CStr(), "Raid III");
    EXPECT_STREQ(Civil("KNIGHTS")->GetGenitiveName().CStr(), "<div color='ff3333'>the cavalry unit of age I</div>");
    // The article follows the noun, "an infantry unit" here against "a farm" for IRRIGATION above.
    EXPECT_STREQ(Civil("SWORDSMEN")->GetAccusativeName().CStr(), "<div color='ff3333'>an infantry unit of age I</div>");
    EXPECT_STREQ(Civil("OPERA")->GetAccusativePluralName().CStr(), "<div color='c0c0c0'>theaters of age II</div>");
    EXPECT_STREQ(Military("FERTILE_TERRITORY_1")->GetColonyEffectText(true).CStr(),
                 "<img src='Cards/img/token_yellow.png' h='f' />, and at once 3 food");
}

// The board model explains a blocked population increase with these keys; the
// food reason carries the food still missing.
TEST_F(EnglishTables, RaisePopulationReasonsHaveEnglishTexts)
{
    Vesk::StringManager* strings = tables["gameStrings"].Get();
    for (const char* key :
         {"abdr-food", "abdr-civil-action", "abdr-no-yellow-tokens", "abdr-used-liner", "abdr-also"}) {
        Vesk::String text = strings->Lookup(Vesk::String(key));
        EXPECT_FALSE(text.IsEmpty()) << key;
        EXPECT_EQ(text.Find("There is no string"), -1) << key;
    }
    // Answers with the game strings whatever table is named, which is enough as only that table is
    // asked.
    Zov::StringTableCardTexts texts([strings](const char*) { return strings; });
    // The number 3 replaces the placeholder for the amount in the text.
    EXPECT_STREQ(texts.GetString("gameStrings", Vesk::String("abdr-food"), 3).CStr(), "You need 3 more food.");
}

TEST_F(EnglishTables, NameTablesHoldExactlyTheCards)
{
    std::set<std::string> civil, military;
    for (const auto& c : db.GetCivilCards()) civil.insert(c->IdRef().CStr());
    for (const auto& c : db.GetMilitaryCards()) military.insert(c->IdRef().CStr());
    for (const auto& [table, ids] : {std::pair{"civNames", civil}, std::pair{"milNames", military}}) {
        // Reads the source file itself and not the loaded table, so that its keys can be listed.
        // The table name is turned into a string first, because comparing two plain character
        // pointers would compare addresses.
        auto tree = Yaml(civtest::ReadFile(civtest::DataDir() + "/Localization_strings/" +
                                           (std::string(table) == "civNames" ? "CivilCards" : "MilitaryCards") +
                                           "_card_names_EN.yaml"));
        std::set<std::string> keys;
        for (const auto& [key, value] : tree->GetMap()) {
            keys.insert(key.CStr());
            EXPECT_FALSE(value->AsString().IsEmpty()) << key.CStr();
        }
        // Comparing whole sets catches both a card without a name and a name without a card.
        EXPECT_EQ(keys, ids) << table;
    }
}

TEST_F(EnglishTables, EveryCardHasANameAndATextForEveryPlayerCount)
{
    // The text under a card's name gets the number of players. Tactics and
    // bonus cards say it in the pictures their faces draw where the text
    // stands, and so do the colonies but one: their texts are empty.
    const auto pictured = [&](const Vesk::String& key) {
        // Civil identifiers are not found among the military cards, so the answer for them is
        // false.
        const Zov::MilitaryCardDefinition* card = db.FindMilitaryCard(key);
        return card && (card->IsTactic() || card->IsBonus() || card->IsTerritory());
    };
    auto check = [&](const char* namesTable, const char* textsTable, const std::set<std::string>& ids) {
        for (const std::string& id : ids) {
            const Vesk::String key(id.c_str());
            const std::string name = tables[namesTable]->Lookup(key).CStr();
            EXPECT_FALSE(name.empty()) << id;
            EXPECT_EQ(name.find("There is no string"), std::string::npos) << id;
            for (int players = 2; players <= 4; ++players) {
                const std::string text = tables[textsTable]->GetString(key, players).CStr();
                // An empty text is let through only for pictured military cards; any other card
                // goes on and fails on the length below.
                if (std::string(textsTable) == "milTexts" && pictured(key) && text.empty()) continue;
                // A pictured card that does have a text gets here, and only AUTONOMOUS_TERRITORY_2
                // may. For other cards the first half of the condition is already true.
                EXPECT_TRUE(!pictured(key) || id == "AUTONOMOUS_TERRITORY_2") << id << ": its face draws over the text";
                // Must stop the test on a short text, since back() below may not be called on an
                // empty one.
                ASSERT_GT(text.size(), 10u) << id;
                EXPECT_EQ(text.find("There is no string"), std::string::npos) << id;
                EXPECT_EQ(text.find("???"), std::string::npos) << id << " with " << players << " players";
                EXPECT_EQ(text.find_first_of("[]"), std::string::npos) << id << " with " << players << " players";
                EXPECT_EQ(text.back(), '.') << id;
            }
        }
    };
    std::set<std::string> civil, military;
    for (const auto& c : db.GetCivilCards()) civil.insert(c->IdRef().CStr());
    for (const auto& c : db.GetMilitaryCards()) military.insert(c->IdRef().CStr());
    check("civNames", "civTexts", civil);
    check("milNames", "milTexts", military);
    // No text for a card that does not exist
    for (const auto& [table, ids] : {std::pair{"civTexts", civil}, std::pair{"milTexts", military}}) {
        std::set<std::string> keys;
        for (const auto& [key, text] : tables[table]->texts) keys.insert(key.CStr());
        EXPECT_EQ(keys, ids) << table;
    }
    // A text that depends on the number of players
    const Vesk::String empire("EMPIRE_STATE");
    // The same key must give a different text for 2 and for 4 players, which shows that the number
    // really reaches the text.
    EXPECT_NE(std::string(tables["civTexts"]->GetString(empire, 2).CStr()).find("score 7 culture"), std::string::npos);
    EXPECT_NE(std::string(tables["civTexts"]->GetString(empire, 4).CStr()).find("score 9 culture"), std::string::npos);
}

TEST_F(EnglishTables, TheBuiltBinaryFilesMatchTheSource)
{
    // Checked first so that a build without the card data fails with this hint and not with a list
    // of differing cards.
    ASSERT_TRUE(civtest::FileExists(civtest::DataDir() + "/Cards/CivilCards.v2"))
        << "card data not built (target civ_card_data)";
    // A second database, filled from the built files, while db still holds the cards read from the
    // sources.
    CardDatabase built;
    built.LoadCivilCards("rom://Cards/CivilCards");
    built.LoadMilitaryCards("rom://Cards/MilitaryCards");
    ASSERT_TRUE(built.GetCivilLoadReport().fileRead);
    // Sizes have to agree before the loops below use one index for both lists. Cards are compared
    // place by place, so the built files must keep the order of the sources too.
    ASSERT_EQ(built.GetCivilCards().size(), db.GetCivilCards().size());
    ASSERT_EQ(built.GetMilitaryCards().size(), db.GetMilitaryCards().size());
    for (size_t i = 0; i < db.GetCivilCards().size(); ++i) {
        const auto& a = db.GetCivilCards()[i];
        const auto& b = built.GetCivilCards()[i];
        EXPECT_EQ(a->GetId(), b->GetId());
        EXPECT_EQ(a->GetStatId(), b->GetStatId());
        EXPECT_EQ(a->GetCounts(true), b->GetCounts(true));
        EXPECT_EQ(a->GetCounts(false), b->GetCounts(false));
        EXPECT_EQ(a->GetGenericEffects(), b->GetGenericEffects());
        EXPECT_EQ(a->GetSet(), b->GetSet());
    }
    for (size_t i = 0; i < db.GetMilitaryCards().size(); ++i) {
        EXPECT_EQ(db.GetMilitaryCards()[i]->GetId(), built.GetMilitaryCards()[i]->GetId());
        EXPECT_EQ(db.GetMilitaryCards()[i]->GetCount(true), built.GetMilitaryCards()[i]->GetCount(true));
    }
    Vesk::String message;
    EXPECT_TRUE(built.HasCardData(&message));
}

// Every card's key names its identifier: in the shipped lists, in a second
// list ranked after them (other places for the same identifiers), and for a
// card of no list; a rebalanced card's base key names its identifier without
// the variant's suffix.
TEST_F(CardData, EveryCardsKeyNamesItsIdentifier)
{
    // Joins the two lists in the order the keys are numbered: civil identifiers first, then
    // military ones. The number of a key is its place in this joined list, so inserting an
    // identifier into a list without doing the same for the keys fails here.
    std::vector<std::string> names(std::begin(Zov::CardIds::kCivilCardIds), std::end(Zov::CardIds::kCivilCardIds));
    names.insert(names.end(), std::begin(Zov::CardIds::kMilitaryCardIds), std::end(Zov::CardIds::kMilitaryCardIds));
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(int(Zov::KeyOfId(names[i].c_str())), int(i)) << names[i];
    EXPECT_EQ(Zov::KeyOfId("NO_SUCH_CARD"), Zov::CardKey::None);
    EXPECT_EQ(Zov::KeyOf(static_cast<const CardDefinition*>(nullptr)), Zov::CardKey::None);

    // None is not a place in the list and is answered first; at would throw for a number outside
    // it.
    auto nameOf = [&names](Zov::CardKey key) {
        return key == Zov::CardKey::None ? std::string("none") : names.at(size_t(key));
    };
    // Finds the answer by searching for the text, without using the key functions under test.
    auto expected = [&names](const Vesk::String& id) {
        return std::find(names.begin(), names.end(), id.CStr()) == names.end() ? std::string("none")
                                                                                : std::string(id.CStr());
    };
    CardDatabase second;
    // AAA_FIRST is in neither list and comes before the others, so LOUVRE and IRON stand at other
    // places here than in the shipped data. A key taken from the place alone would name the wrong
    // card.
    second.LoadCivilCardsFromTree(
        Yaml("- {id: AAA_FIRST, age: 1, type: A}\n- {id: LOUVRE, age: 2, type: W}\n- {id: IRON, age: 1, type: mine}\n")
            .Get(),
        CardDatabase::kCivilCardsPath);
    second.LoadMilitaryCardsFromTree(Yaml("- {id: AAA_FIRST, age: 1, type: E}\n- {id: SPY, age: 2, type: A}\n").Get(),
                                     CardDatabase::kMilitaryCardsPath);
    // Twice over: the places met first are then looked up again.
    for (int pass = 0; pass < 2; ++pass) {
        // Going back and forth between the databases within each pass shows that looking up one
        // does not spoil the answers for the other.
        for (const CardDatabase* cards : {&db, &second}) {
            for (const auto& c : cards->GetCivilCards()) EXPECT_EQ(nameOf(Zov::KeyOf(c.Get())), expected(c->IdRef()));
            for (const auto& c : cards->GetMilitaryCards())
                EXPECT_EQ(nameOf(Zov::KeyOf(c.Get())), expected(c->IdRef()));
        }
    }
    Vesk::RefPtr<CardDefinition> loose(new CardDefinition(Yaml("{id: COLOSSEUM, age: 1, type: W}").Get()));
    // A card that was never put into a database has ordering 0, so its key can come only from its
    // identifier.
    EXPECT_EQ(loose->GetIdOrdering(), 0u);
    EXPECT_EQ(Zov::KeyOf(loose.Get()), Zov::CardKey::COLOSSEUM);
    EXPECT_EQ(loose->GetBaseKey(), Zov::CardKey::COLOSSEUM);
    // The two keys part here: the full key keeps the suffix _2, and the base key drops it.
    Vesk::RefPtr<CardDefinition> rebalanced(new CardDefinition(Yaml("{id: COLOSSUS_2, age: 0, type: W, set: R1}").Get()));
    EXPECT_EQ(Zov::KeyOf(rebalanced.Get()), Zov::CardKey::COLOSSUS_2);
    EXPECT_EQ(rebalanced->GetBaseKey(), Zov::CardKey::COLOSSUS);
    // An identifier that no list contains gives None for both keys, with or without its suffix.
    Vesk::RefPtr<CardDefinition> unnamed(new CardDefinition(Yaml("{id: NO_SUCH_R1, age: 0, type: W, set: R1}").Get()));
    EXPECT_EQ(Zov::KeyOf(unnamed.Get()), Zov::CardKey::None);
    EXPECT_EQ(unnamed->GetBaseKey(), Zov::CardKey::None);
}
