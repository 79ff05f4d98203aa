/*
 * Builds military card definitions from one-line YAML snippets and checks what their getters make
 * of them. Some values are read straight from a key, while others depend on the card's type or id,
 * so several tests feed the same data to two types or ids and expect different answers. Names and
 * gain sentences also need a string table, which those tests install for their own duration
 * through ScopedTextSource. The icon and sentence tests compare whole markup strings, so a changed
 * space or attribute fails them.
 */
#include <gtest/gtest.h>

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "tests/game/rules/cards/CardTestSupport.h"

using namespace cardtest;
using Zov::MilitaryCardDefinition;

namespace {

// The local node keeps the parsed tree alive while the constructor reads it through a raw pointer.
// The returned RefPtr owns the card, and where a test calls a getter directly on the result, the
// card lives until the end of that full expression. Text taken with CStr() must therefore be
// copied or compared within the same statement.
Vesk::RefPtr<MilitaryCardDefinition> MilitaryCard(const std::string& yaml)
{
    Vesk::RefPtr<Vesk::Config> node = Yaml(yaml);
    return Vesk::RefPtr<MilitaryCardDefinition>(new MilitaryCardDefinition(node.Get()));
}

}  // namespace

// The effect keys all carry different numbers, so a getter that reads the wrong key gets a wrong
// value and fails.
TEST(MilitaryCardDefinition, ReadsEveryKey)
{
    auto c = MilitaryCard(
        "{id: COLONY, statId: 9, age: 2, type: N, set: E1, count: 2+1, tacticReq: [1, 2, 3],"
        " effect: {x: 1, D: -2, Y: 3, H: 4, M: 5, I: 6, IR: 7, IC: 8, IS: 9, IF: 10, IW: 11, IMC: 12,"
        " IY: 13, DF: 14, PC: 15, generic_effects: [3, 4]}}");
    EXPECT_EQ(c->GetId(), "COLONY");
    EXPECT_EQ(c->GetStatId(), 9);
    EXPECT_EQ(c->GetAge(), 2);
    EXPECT_EQ(c->GetType(), Zov::MilitaryTerritory);
    EXPECT_TRUE(c->IsExpansionCard());
    EXPECT_EQ(c->GetCount(false), 2);
    EXPECT_EQ(c->GetCount(true), 3);
    EXPECT_EQ(c->GetStrength(), 1);
    EXPECT_EQ(c->GetBlueTokens(), -2);
    EXPECT_EQ(c->GetYellowTokens(), 3);
    EXPECT_EQ(c->GetHappiness(), 4);
    EXPECT_EQ(c->GetMilitaryActions(), 5);
    EXPECT_EQ(c->GetCivilActions(), 6);
    EXPECT_EQ(c->GetColonyResources(), 7);
    EXPECT_EQ(c->GetColonyCulture(), 8);
    EXPECT_EQ(c->GetColonyScience(), 9);
    EXPECT_EQ(c->GetColonyFood(), 10);
    EXPECT_EQ(c->GetColonyPopulation(), 11);
    EXPECT_EQ(c->GetColonyMilitaryCards(), 12);
    EXPECT_EQ(c->GetIyValue(), 13);
    EXPECT_EQ(c->GetDefenceValue(), 14);
    EXPECT_EQ(c->GetPcValue(), 15);
    EXPECT_EQ(c->GetGenericEffects(), (std::vector<int32_t>{3, 4}));
    // Not a tactic, aggression or pact: no by-type field is set.
    EXPECT_EQ(c->GetTacticStrength(), 0);
    // The zeros mean something because the snippet does supply data: if the type were ignored, the
    // aggression value would be 3, from generic_effects, and the cavalry 2, from tacticReq.
    EXPECT_EQ(c->GetAggressionValue(), 0);
    EXPECT_FALSE(c->GetPactFlag());
    EXPECT_EQ(c->GetTacticCavalry(), 0);
}

// The root "[1]" is a list, so there is no key to find and each getter has to fall back to its
// default. An unknown type letter ends in the same value as a missing type.
TEST(MilitaryCardDefinition, Defaults)
{
    auto c = MilitaryCard("[1]");
    EXPECT_EQ(c->GetId(), "");
    EXPECT_EQ(c->GetType(), Zov::MilitaryUnknown);
    EXPECT_EQ(c->GetColor(), "ffffff");
    EXPECT_EQ(c->GetCount(true), 0);
    EXPECT_EQ(MilitaryCard("{type: Q}")->GetType(), Zov::MilitaryUnknown);
}

// The numbers pin the enum values, so reordering the enum fails here. Colours alone would not tell
// the types apart, since E and N share one.
TEST(MilitaryCardDefinition, TypeStringsAndColours)
{
    struct Row {
        const char* type;
        int value;
        const char* color;
    } rows[] = {
        {"E", 0, "55aa00"}, {"N", 1, "55aa00"}, {"B", 2, "009999"}, {"T", 3, "cc3366"},
        {"A", 4, "996633"}, {"W", 5, "666666"}, {"P", 6, "3355ee"}, {"X", 7, "cc9900"},
    };
    for (const Row& r : rows) {
        auto c = MilitaryCard(std::string("{type: ") + r.type + "}");
        EXPECT_EQ(c->GetType(), r.value) << r.type;
        EXPECT_EQ(c->GetColor(), r.color) << r.type;
    }
}

// For type T the first generic effect is the strength and the second the second value, while
// tacticReq lists infantry, cavalry and artillery in that order. A position outside the list, past
// its end or negative, reads as 0.
TEST(MilitaryCardDefinition, TacticValues)
{
    auto one = MilitaryCard("{type: T, tacticReq: [2, 1], effect: {generic_effects: [5]}}");
    EXPECT_EQ(one->GetTacticStrength(), 5);
    EXPECT_EQ(one->GetTacticSecondValue(), 0);
    EXPECT_EQ(one->GetTacticInfantry(), 2);
    EXPECT_EQ(one->GetTacticCavalry(), 1);
    EXPECT_EQ(one->GetTacticArtillery(), 0);  // list shorter than three
    EXPECT_EQ(one->GetTacticRequirement(-1), 0);

    // The -1 must come through unchanged, as it differs from the 0 given for an absent second
    // entry. The third number stays in the generic list.
    auto three = MilitaryCard("{type: T, effect: {generic_effects: [7, -1, 9]}}");
    EXPECT_EQ(three->GetTacticStrength(), 7);
    EXPECT_EQ(three->GetTacticSecondValue(), -1);
    EXPECT_EQ(three->GetGenericEffects().size(), 3u);

    auto notTactic = MilitaryCard("{type: E, tacticReq: [1, 1, 1]}");
    EXPECT_EQ(notTactic->GetTacticCavalry(), 0);
}

// The pact flag is a comparison with 1, not a test for non-zero: a first entry of 2 leaves it
// false, and so does an empty list.
TEST(MilitaryCardDefinition, AggressionAndPactValues)
{
    EXPECT_EQ(MilitaryCard("{type: A, effect: {generic_effects: [4]}}")->GetAggressionValue(), 4);
    EXPECT_TRUE(MilitaryCard("{type: P, effect: {generic_effects: [1]}}")->GetPactFlag());
    EXPECT_FALSE(MilitaryCard("{type: P, effect: {generic_effects: [2]}}")->GetPactFlag());
    EXPECT_FALSE(MilitaryCard("{type: P, effect: {generic_effects: []}}")->GetPactFlag());
}

// The number before the sign is the plain count, and passing true applies the signed rest: "2+1"
// gives 2 or 3, "3-3" gives 3 or 0.
TEST(MilitaryCardDefinition, Counts)
{
    EXPECT_EQ(MilitaryCard("{count: 2+1}")->GetCount(false), 2);
    EXPECT_EQ(MilitaryCard("{count: 2+1}")->GetCount(true), 3);
    EXPECT_EQ(MilitaryCard("{count: 3-3}")->GetCount(false), 3);
    EXPECT_EQ(MilitaryCard("{count: 3-3}")->GetCount(true), 0);
    EXPECT_EQ(MilitaryCard("{count: [2]}")->GetCount(false), 0);  // wrong form
}

// A strength event needs both a listed id and type E, so COLD_WAR as type A fails and so does RATS
// as type E. The pact groups are recognised here by id alone, with no type in the snippet.
TEST(MilitaryCardDefinition, NamedGroups)
{
    EXPECT_TRUE(MilitaryCard("{id: COLD_WAR, type: E}")->IsStrengthEvent());
    EXPECT_FALSE(MilitaryCard("{id: COLD_WAR, type: A}")->IsStrengthEvent());
    EXPECT_FALSE(MilitaryCard("{id: RATS, type: E}")->IsStrengthEvent());
    EXPECT_TRUE(MilitaryCard("{id: MILITARY_ALLIANCE}")->IsMilitaryProtectionPact());
    EXPECT_TRUE(MilitaryCard("{id: PEACE_TREATY}")->IsNonAggressionPact());
    EXPECT_FALSE(MilitaryCard("{id: MILITARY_ALLIANCE}")->IsNonAggressionPact());
}

// The first check runs before a text source is installed, and the name is then the bare id. With
// the table, RAID_2, PLUNDER_1 and COLONY_2 get their age as a Roman numeral, while SPY and RATS
// keep the plain text although they have an age too.
TEST(MilitaryCardDefinition, Names)
{
    EXPECT_EQ(MilitaryCard("{id: RAID_2, type: A, age: 2}")->GetName(), "RAID_2");
    MapTextSource texts;
    texts.tables["milNames"] = {{"RAID_2", "Raid [n]"}, {"COLONY_2", "Colony"}, {"RATS", "Rats"},
                                {"SPY", "Spy"}, {"PLUNDER_1", "Plunder"}};
    // Declared after texts, so it is destroyed first: the previous source is back in place before
    // the table it pointed to goes away.
    ScopedTextSource scope(&texts);
    // Raw text: no argument expansion.
    EXPECT_EQ(MilitaryCard("{id: RAID_2, type: A, age: 2}")->GetName(), "Raid [n] II");
    EXPECT_EQ(MilitaryCard("{id: PLUNDER_1, type: A, age: 1}")->GetName(), "Plunder I");
    EXPECT_EQ(MilitaryCard("{id: SPY, type: A, age: 1}")->GetName(), "Spy");
    EXPECT_EQ(MilitaryCard("{id: COLONY_2, type: N, age: 2}")->GetName(), "Colony II");
    EXPECT_EQ(MilitaryCard("{id: RATS, type: E, age: 1}")->GetName(), "Rats");
    EXPECT_EQ(MilitaryCard("{id: RATS, type: E, age: 1}")->GetDisplayName(), "<div color='55aa00'>Rats</div>");
}

// For Y: 2 the icon is written twice, the second time with a negative pl. A loss puts " -" before
// its icons, and strength is a number with one icon. The civil action icon precedes the smile
// although H comes first in the YAML, so the order is not that of the keys.
TEST(MilitaryCardDefinition, ColonyEffectIcons)
{
    // Both prefixes stop before the tag is closed, so that either ending can be added.
    const std::string yellow = "<img src='Cards/img/token_yellow.png' h='f' ";
    const std::string blue = "<img src='GameScene/TokenBlue.png' h='f' ";
    EXPECT_EQ(MilitaryCard("{type: N, effect: {Y: 2}}")->GetColonyEffectText(false).CStr(),
              yellow + "/>" + yellow + "pl = '-25%'/>");
    EXPECT_EQ(MilitaryCard("{type: E, effect: {Y: 2}}")->GetColonyEffectText(false), "");
    EXPECT_EQ(MilitaryCard("{type: N, effect: {D: -2, x: 3}}")->GetColonyEffectText(false).CStr(),
              " -" + blue + "/>" + blue + "pl = '-25%'/>3<img src='GameScene/strength.png' h='f'/>");
    EXPECT_EQ(MilitaryCard("{type: N, effect: {H: 1, I: 1}}")->GetColonyEffectText(false).CStr(),
              std::string("<img src='GameScene/action_ball_civil.png' h='f' />") +
                  "<img src='GameScene/smile.png' h='f' />");
    // Malformed data: a row of icons stays short, whatever the count.
    for (const char* yaml : {"{type: N, effect: {Y: 2000000000}}", "{type: N, effect: {D: -2147483648}}"}) {
        // The second snippet holds the smallest 32-bit integer, whose positive counterpart does
        // not fit into an int. The limit of 1000 characters leaves room for about seventeen yellow
        // icons.
        const std::string text = MilitaryCard(yaml)->GetColonyEffectText(false).CStr();
        EXPECT_FALSE(text.empty()) << yaml;
        EXPECT_LT(text.size(), 1000u) << yaml;
    }
}

// MapTextSource appends its arguments to the text, so "F|n=2|s=" shows in one string which key was
// chosen, which amount was passed and which icons went along.
TEST(MilitaryCardDefinition, ColonyEffectGainSentence)
{
    MapTextSource texts;
    texts.tables["gameStrings"] = {
        {"colony-effect-food", "F"}, {"colony-effect-pop", "P"},     {"colony-effect-choice", "CH"},
        {"colony-effect-", "NONE"},  {"colony-effect-lose", "loses"}, {"colony-effect-cards", "K"},
    };
    ScopedTextSource scope(&texts);
    const std::string yellow = "<img src='Cards/img/token_yellow.png' h='f' />";
    // Food is tested before resources.
    EXPECT_EQ(MilitaryCard("{type: N, effect: {Y: 1, IF: 2, IR: 1}}")->GetColonyEffectText(true).CStr(),
              "F|n=2|s=" + yellow);
    // Population goes before food: with IW: 1 and IF: 2 the sentence is P with 1, not F with 2.
    EXPECT_EQ(MilitaryCard("{type: N, effect: {Y: 1, IW: 1, IF: 2}}")->GetColonyEffectText(true).CStr(),
              "P|n=1|s=" + yellow);
    EXPECT_EQ(MilitaryCard("{type: N, effect: {Y: 1, IMC: 1}}")->GetColonyEffectText(true).CStr(), "K|n=1|s=" + yellow);
    // Without a gain the id decides: this territory gets the choice text, another id gets the key
    // with nothing after its last hyphen. Both pass 0 as the number.
    EXPECT_EQ(MilitaryCard("{id: AUTONOMOUS_TERRITORY_2, type: N, effect: {Y: 1}}")->GetColonyEffectText(true).CStr(),
              "CH|n=0|s=" + yellow);
    EXPECT_EQ(MilitaryCard("{id: OTHER, type: N, effect: {Y: 1}}")->GetColonyEffectText(true).CStr(),
              "NONE|n=0|s=" + yellow);
    // In a sentence a loss is spelled out with the "lose" text after a comma, in place of the " -"
    // used for icons alone.
    std::string lost = MilitaryCard("{type: N, effect: {D: -1, IF: 1}}")->GetColonyEffectText(true).CStr();
    EXPECT_EQ(lost, "F|n=1|s=, loses <img src='GameScene/TokenBlue.png' h='f' />");
}
