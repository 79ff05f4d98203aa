#include <gtest/gtest.h>

#include "game/rules/cards/CardDefinition.h"
#include "tests/game/rules/cards/CardTestSupport.h"

using namespace cardtest;
using Zov::CardDefinition;

namespace {

Vesk::RefPtr<CardDefinition> Card(const std::string& yaml)
{
    Vesk::RefPtr<Vesk::Config> node = Yaml(yaml);
    return Vesk::RefPtr<CardDefinition>(new CardDefinition(node.Get()));
}

}  // namespace

TEST(CardDefinition, ReadsEveryKeyOfAFullItem)
{
    auto c = Card(
        "{id: LOUVRE, statId: 77, age: 2, type: W, set: E1, status: p, build_limit: 3, count: [1, 2, 3],"
        " technology_cost: [5, 2, 9], wonder_cost: [3, 4, 5], building_cost: 6,"
        " effect: {R: 1, x: 2, E: 3, M: 4, I: 5, D: 6, Y: 7, C: 8, H: 9, S: 10, U: 11, F: 12,"
        " generic_effects: [4, -1, 7]}}");
    EXPECT_EQ(c->GetId(), "LOUVRE");
    EXPECT_EQ(c->GetStatId(), 77);
    EXPECT_EQ(c->GetAge(), 2);
    EXPECT_EQ(c->GetCategory(), Zov::CategoryWonder);
    EXPECT_EQ(c->GetSet(), "E1");
    EXPECT_TRUE(c->IsPreferred());
    EXPECT_TRUE(c->IsExpansionCard());
    EXPECT_EQ(c->GetBuildLimit(), 3);
    EXPECT_EQ(c->GetBaseScienceCost(), 5);
    EXPECT_EQ(c->GetBaseRevolutionCost(), 2);
    EXPECT_EQ(c->GetWonderStageCount(), 3);
    EXPECT_EQ(c->GetBaseWonderStageCosts(), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(c->GetBaseBuildingCost(), 6);
    EXPECT_EQ(c->GetResources(), 1);
    EXPECT_EQ(c->GetStrength(), 2);
    EXPECT_EQ(c->GetColonizationBonus(), 3);
    EXPECT_EQ(c->GetMilitaryActions(), 4);
    EXPECT_EQ(c->GetCivilActions(), 5);
    EXPECT_EQ(c->GetBlueTokens(), 6);
    EXPECT_EQ(c->GetYellowTokens(), 7);
    EXPECT_EQ(c->GetCulture(), 8);
    EXPECT_EQ(c->GetHappiness(), 9);
    EXPECT_EQ(c->GetScience(), 10);
    EXPECT_EQ(c->GetUnhappiness(), 11);
    EXPECT_EQ(c->GetFood(), 12);
    EXPECT_EQ(c->GetGenericEffects(), (std::vector<int32_t>{4, -1, 7}));
    EXPECT_EQ(c->GetFirstGenericEffect(), 4);
    EXPECT_EQ(c->GetGenericEffect(2), 7);
    EXPECT_EQ(c->GetGenericEffect(-1), 0);
    EXPECT_EQ(c->GetGenericEffect(3), 0);
}

TEST(CardDefinition, DefaultsForMissingOrMalformedInput)
{
    for (const char* yaml : {"[1, 2]", "plain", "{}"}) {
        auto c = Card(yaml);
        EXPECT_EQ(c->GetId(), "No_Identifier") << yaml;
        EXPECT_EQ(c->GetAge(), 99);
        EXPECT_EQ(c->GetCategory(), Zov::CategoryUnknown);
        EXPECT_EQ(c->GetBuildingKind(), Zov::BuildingNone);
        EXPECT_EQ(c->GetSpecialTechType(), Zov::SpecialNone);
        EXPECT_EQ(c->GetActionKind(), Zov::ActionNone);
        EXPECT_FALSE(c->IsTechnology());
        EXPECT_TRUE(c->GetCounts(false).empty());
    }
    // Keys of the wrong form are treated as missing.
    auto c = Card("{id: [A], age: {x: 1}, count: 2, effect: 5, technology_cost: 4, wonder_cost: 3, type: [farm]}");
    EXPECT_EQ(c->GetId(), "No_Identifier");
    EXPECT_EQ(c->GetAge(), 99);
    EXPECT_TRUE(c->GetCounts(false).empty());
    EXPECT_EQ(c->GetBaseScienceCost(), 0);
    EXPECT_EQ(c->GetWonderStageCount(), 0);
    EXPECT_EQ(c->GetCategory(), Zov::CategoryUnknown);
}

TEST(CardDefinition, StartingCardHasAgeA)
{
    auto c = Card("{id: AGRICULTURE, age: -1, type: farm}");
    EXPECT_EQ(c->GetAge(), 0);
    EXPECT_TRUE(c->IsStartingCard());
    EXPECT_FALSE(Card("{id: X, age: 0}")->IsStartingCard());
}

TEST(CardDefinition, TypeStrings)
{
    struct Row {
        const char* type;
        int category, kind, special;
    } rows[] = {
        {"farm", 0, 0, 99},   {"mine", 0, 1, 99},    {"lab", 1, 2, 99},     {"temple", 1, 3, 99},
        {"library", 1, 4, 99}, {"theater", 1, 5, 99}, {"arena", 1, 6, 99},  {"inf", 2, 7, 99},
        {"cav", 2, 8, 99},    {"art", 2, 9, 99},     {"air", 2, 10, 99},    {"expl", 3, 11, 0},
        {"civil", 3, 11, 1},  {"milit", 3, 11, 2},   {"build", 3, 11, 3},   {"W", 4, 11, 99},
        {"P", 5, 11, 99},     {"G", 6, 11, 99},      {"A", 7, 11, 99},      {"Farm", 99, 11, 99},
        {"w", 99, 11, 99},
    };
    for (const Row& r : rows) {
        auto c = Card(std::string("{id: X, type: ") + r.type + "}");
        EXPECT_EQ(c->GetCategory(), r.category) << r.type;
        EXPECT_EQ(c->GetBuildingKind(), r.kind) << r.type;
        EXPECT_EQ(c->GetSpecialTechType(), r.special) << r.type;
    }
    EXPECT_TRUE(Card("{type: G}")->IsTechnology());
    EXPECT_FALSE(Card("{type: W}")->IsTechnology());
    EXPECT_TRUE(Card("{type: air}")->IsBuildableTech());
    EXPECT_FALSE(Card("{type: expl}")->IsBuildableTech());
    EXPECT_TRUE(Card("{type: arena}")->IsProductionOrUrbanTech());
}

TEST(CardDefinition, ActionKindFromIdentifierBeginning)
{
    struct Row {
        const char* id;
        int kind;
    } rows[] = {
        {"RICH_LAND_1", 0},         {"IDEAL_BUILDING_SITE_2", 1}, {"ENGINEERING_GENIUS_0", 2},
        {"WORK_OF_ART", 3},         {"REVOLUTIONARY_IDEA_3", 4},  {"MINERAL_DEPOSITS_1", 5},
        {"BOUNTIFUL_HARVEST_1", 6}, {"PATRIOTISM_2", 7},          {"FRUGALITY_0", 8},
        {"BREAKTHROUGH_1", 9},      {"EFFICIENT_UPGRADE_3", 10},  {"MILITARY_BUILD_UP_anything", 11},
        {"WAVE_OF_NATIONALISM", 11}, {"ENDOWMENT_FOR_THE_ARTS_3", 12}, {"CULTURAL_HERITAGE_1", 13},
        {"URBAN_GROWTH_2", 14},     {"STOCK_PILE_0", 15},         {"RESERVES_1", 16},
        {"rich_land_1", 99},        {"XRICH_LAND", 99},
    };
    for (const Row& r : rows) {
        auto c = Card(std::string("{id: ") + r.id + ", age: 2, type: A}");
        EXPECT_EQ(c->GetActionKind(), r.kind) << r.id;
        EXPECT_TRUE(c->IsActionCard());
        if (r.kind != 99) {
            EXPECT_TRUE(c->IsActionKindOfAge(r.kind, 2));
            EXPECT_FALSE(c->IsActionKindOfAge(r.kind, 1));
        }
    }
    // Only action cards take a kind from their identifier.
    EXPECT_EQ(Card("{id: RICH_LAND_1, type: farm}")->GetActionKind(), 99);
}

TEST(CardDefinition, CountEntries)
{
    auto c = Card("{count: [1, 1+1, 2-1]}");
    EXPECT_EQ(c->GetCounts(false), (std::vector<uint16_t>{1, 1, 2}));
    EXPECT_EQ(c->GetCounts(true), (std::vector<uint16_t>{1, 2, 1}));
    auto d = Card("{count: [abc, 3-3, 0+2]}");
    EXPECT_EQ(d->GetCounts(false), (std::vector<uint16_t>{0, 3, 0}));
    EXPECT_EQ(d->GetCounts(true), (std::vector<uint16_t>{0, 0, 2}));
}

TEST(CardDefinition, CostScaling)
{
    auto c = Card("{technology_cost: [7, 3], building_cost: 7}");
    struct Row {
        int tech, res, science, revolution, building;
    } rows[] = {
        {0, 0, 7, 3, 7},
        {20, 0, 8, 4, 7},   // (120 * 7 + 50) / 100 = 8
        {-20, 0, 6, 2, 7},  // (80 * 7 + 50) / 100 = 6
        {0, 25, 7, 3, 9},
        {0, -50, 7, 3, 4},
    };
    for (const Row& r : rows) {
        ScopedCostPercentages scope(r.tech, r.res, 0);
        EXPECT_EQ(c->GetScienceCost(), r.science) << r.tech;
        EXPECT_EQ(c->GetRevolutionCost(), r.revolution) << r.tech;
        EXPECT_EQ(c->GetBuildingCost(), r.building) << r.res;
    }
}

TEST(CardDefinition, WonderStagesScaleByRunningTotals)
{
    auto three = Card("{type: W, wonder_cost: [3, 3, 3]}");
    {
        ScopedCostPercentages scope(0, 50, 0);
        EXPECT_EQ(three->GetWonderStageCosts(), (std::vector<int32_t>{5, 4, 5}));
        EXPECT_EQ(three->GetWonderTotalCost(), 14);
    }
    auto four = Card("{type: W, wonder_cost: [2, 2, 2, 2]}");
    Zov::CardDatabase::SetCostPercentages(0, 50, 0);
    const std::vector<int32_t>* cached = &four->GetWonderStageCosts();
    EXPECT_EQ(*cached, (std::vector<int32_t>{3, 3, 3, 3}));
    Zov::CardDatabase::SetCostPercentages(0, 0, 0);
    EXPECT_EQ(four->GetWonderStageCosts(), (std::vector<int32_t>{2, 2, 2, 2}));
    EXPECT_EQ(&four->GetWonderStageCosts(), &four->GetBaseWonderStageCosts());
    Zov::CardDatabase::SetCostPercentages(0, 50, 0);
    EXPECT_EQ(&four->GetWonderStageCosts(), cached);
    EXPECT_EQ(four->GetWonderStageCosts(), (std::vector<int32_t>{3, 3, 3, 3}));
    Zov::CardDatabase::SetCostPercentages(0, 25, 0);
    // Totals 2.5 -> 3, 5, 8 (7.5), 10.
    EXPECT_EQ(four->GetWonderStageCosts(), (std::vector<int32_t>{3, 2, 3, 2}));
    EXPECT_EQ(four->GetWonderTotalCost(), 10);
    Zov::CardDatabase::SetCostPercentages(0, 0, 0);
}

TEST(CardDefinition, HugeCostsInCardDataAreBoundedAndNeverOverflow)
{
    auto c = Card("{type: W, technology_cost: [2147483647, -2147483648], building_cost: 2147483647,"
                  " wonder_cost: [2147483647, 2147483647, 2147483647]}");
    EXPECT_EQ(c->GetBaseScienceCost(), Zov::kMaxCardCost);
    EXPECT_EQ(c->GetBaseRevolutionCost(), -Zov::kMaxCardCost);
    EXPECT_EQ(c->GetBaseBuildingCost(), Zov::kMaxCardCost);
    for (const int percentage : {0, 50, 2147483547}) {
        ScopedCostPercentages scope(percentage, percentage, 0);
        SCOPED_TRACE(percentage);
        EXPECT_GE(c->GetWonderTotalCost(), 3 * Zov::kMaxCardCost);
        EXPECT_GE(c->GetScienceCost(), Zov::kMaxCardCost);
        EXPECT_GE(c->GetBuildingCost(), Zov::kMaxCardCost);
        for (const int32_t stage : c->GetWonderStageCosts()) EXPECT_GE(stage, 0);
    }
    EXPECT_EQ(CardDefinition::ScaleCost(2147483647, 2147483547), 2147483647);
    EXPECT_EQ(CardDefinition::ScaleCost(-2147483647, 2147483547), -2147483647 - 1);
}

TEST(CardDefinition, BaseIdentifierOnlyForRevisedSide)
{
    EXPECT_EQ(Card("{id: ORMESTIL_2, set: R1}")->GetBaseId(), "ORMESTIL");
    EXPECT_EQ(Card("{id: ORMESTIL_2, set: E1}")->GetBaseId(), "ORMESTIL_2");
    EXPECT_EQ(Card("{id: ORMESTIL_2}")->GetBaseId(), "ORMESTIL_2");
}

TEST(CardDefinition, BuildDiscountTargets)
{
    auto richLand = Card("{id: RICH_LAND_1, type: A}");
    auto urbanGrowth = Card("{id: URBAN_GROWTH_1, type: A}");
    auto upgrade = Card("{id: EFFICIENT_UPGRADE_1, type: A}");
    auto farm = Card("{type: farm}");
    auto lab = Card("{type: lab}");
    auto government = Card("{type: G}");
    auto notAction = Card("{id: RICH_LAND_X, type: W}");

    EXPECT_TRUE(richLand->IsBuildDiscountFor(farm.Get()));
    EXPECT_FALSE(richLand->IsBuildDiscountFor(lab.Get()));
    EXPECT_FALSE(richLand->IsBuildDiscountFor(government.Get()));
    EXPECT_TRUE(urbanGrowth->IsBuildDiscountFor(lab.Get()));
    EXPECT_FALSE(urbanGrowth->IsBuildDiscountFor(farm.Get()));
    EXPECT_FALSE(upgrade->IsBuildDiscountFor(farm.Get()));
    EXPECT_TRUE(upgrade->IsBuildOrUpgradeDiscountFor(farm.Get()));
    EXPECT_TRUE(upgrade->IsBuildOrUpgradeDiscountFor(lab.Get()));
    EXPECT_FALSE(upgrade->IsBuildOrUpgradeDiscountFor(government.Get()));
    EXPECT_TRUE(richLand->IsBuildOrUpgradeDiscountFor(farm.Get()));
    EXPECT_FALSE(notAction->IsBuildDiscountFor(farm.Get()));
    EXPECT_FALSE(richLand->IsBuildDiscountFor(nullptr));
}

TEST(CardDefinition, WonderAndLeaderPredicates)
{
    EXPECT_TRUE(Card("{id: X, type: W, age: 3}")->IsOneTimeWonder());
    EXPECT_FALSE(Card("{id: X, type: W, age: 3}")->IsPermanentWonder());
    EXPECT_TRUE(Card("{id: X, type: W, age: 0}")->IsPermanentWonder());
    EXPECT_FALSE(Card("{id: OCEAN_LINER_SERVICE, type: W, age: 2}")->IsPermanentWonder());
    EXPECT_FALSE(Card("{id: X, type: P, age: 2}")->IsPermanentWonder());
    EXPECT_TRUE(Card("{id: X, type: P}")->IsPermanentLeader());
    EXPECT_FALSE(Card("{id: ZORVENIK_PELDRAMO, type: P}")->IsPermanentLeader());
    EXPECT_FALSE(Card("{id: YOSTRAM_VELMORA, type: P}")->IsPermanentLeader());
    EXPECT_TRUE(Card("{id: A_RAVAGED_B, type: W}")->IsRavagedWonder());
    EXPECT_FALSE(Card("{id: A_RAVAGED_B, type: P}")->IsRavagedWonder());
    EXPECT_TRUE(Card("{id: RED_CROSS}")->IsRedCross());
    EXPECT_TRUE(Card("{id: ORMESTIL}")->IsOrmestil());
    EXPECT_FALSE(Card("{id: ORMESTIL_2}")->IsOrmestil());
    EXPECT_TRUE(Card("{id: KOSTRELA, type: P}")->IsFemaleLeader());
    EXPECT_TRUE(Card("{id: SORIVANE_2, type: P, set: R1}")->IsFemaleLeader());
    EXPECT_FALSE(Card("{id: KOSTRELA, type: W}")->IsFemaleLeader());
    EXPECT_FALSE(Card("{id: BRESKO, type: P}")->IsFemaleLeader());
}

TEST(CardDefinition, NamesFromTheStringTables)
{
    auto action = Card("{id: RICH_LAND_2, age: 2, type: A}");
    auto wonder = Card("{id: LOUVRE, age: 2, type: W}");
    // Without tables the identifier stands in.
    EXPECT_EQ(action->GetName(), "RICH_LAND_2");

    MapTextSource texts;
    texts.tables["civNames"] = {{"RICH_LAND_2", "Rich Land"}, {"LOUVRE", "Louvre"}};
    ScopedTextSource scope(&texts);
    EXPECT_EQ(action->GetName(), "Rich Land II");
    EXPECT_EQ(wonder->GetName(), "Louvre");
    EXPECT_EQ(wonder->GetColoredName(), "<div color='cc66ff'>Louvre</div>");
    EXPECT_EQ(Card("{age: 7}")->GetAgeNumeral(), "????");
}

TEST(CardDefinition, GameLogForms)
{
    MapTextSource texts;
    texts.tables["gameStrings"] = {
        {"gen-accusative-with-age-a-prod", "a farm"},
        {"gen-accusative-with-age-a-urban", "builds @a lab@ now"},
        {"gen-accusative-with-age-a-new-prod", "a new farm"},
        {"gen-accusative-plural-with-age-urban", "labs"},
        {"gen-accusative-unit-01", "infantry I"},
        {"gen-genitive-unit-13", "cavalry III"},
        {"desc-cardtype-tech-government", "Government"},
    };
    texts.tables["civNames"] = {{"DESPOTISM", "Despotism"}};
    ScopedTextSource scope(&texts);

    auto mine = Card("{id: M, age: 1, type: mine}");
    auto temple = Card("{id: T, age: 0, type: temple}");
    auto infantry = Card("{id: I, age: 1, type: inf}");
    auto cavalry = Card("{id: C, age: 3, type: cav}");
    auto government = Card("{id: DESPOTISM, age: 0, type: G}");

    EXPECT_EQ(mine->GetAccusativeName(), "<div color='cc9955'>a farm|n=1|s=I</div>");
    EXPECT_EQ(temple->GetAccusativeName(), "builds <div color='c0c0c0'>a lab</div> now|n=1|s=A");
    EXPECT_EQ(infantry->GetAccusativeName(), "<div color='ff3333'>infantry I</div>");
    EXPECT_EQ(government->GetAccusativeName(), "<div color='ff9900'>Despotism</div>");
    EXPECT_EQ(mine->GetNewAccusativeName(), "<div color='cc9955'>a new farm|n=1|s=I</div>");
    EXPECT_EQ(government->GetNewAccusativeName(), "<div color='ff9900'></div>");
    EXPECT_EQ(temple->GetAccusativePluralName(), "<div color='c0c0c0'>labs|n=1|s=A</div>");
    EXPECT_EQ(government->GetAccusativePluralName(), "<div color='ff9900'></div>");
    EXPECT_EQ(cavalry->GetGenitiveName(), "<div color='ff3333'>cavalry III</div>");
    EXPECT_EQ(mine->GetGenitiveName(), "<div color='cc9955'></div>");
    EXPECT_EQ(government->GetCardTypeText(), "Government");
    EXPECT_EQ(Card("{}")->GetCardTypeText(), "");
}

TEST(CardDefinition, IconPaths)
{
    EXPECT_EQ(Card("{type: mine}")->GetIconPath(), "Cards/img/Mine_icon.png");
    EXPECT_EQ(Card("{type: theater}")->GetIconPath(), "Cards/img/Theater_icon.png");
    EXPECT_EQ(Card("{type: art}")->GetIconPath(), "Cards/img/Artilery_icon.png");
    EXPECT_EQ(Card("{type: air}")->GetIconPath(), "Cards/img/AirForces_icon.png");
    EXPECT_EQ(Card("{type: build}")->GetIconPath(), "Cards/img/ConstructionTechnology_icon.png");
    EXPECT_EQ(Card("{type: W}")->GetIconPath(), "");
    EXPECT_EQ(Card("{type: G}")->GetIconPath(), "");
}
