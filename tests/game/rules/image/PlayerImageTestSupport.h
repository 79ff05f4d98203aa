/*
 * Gives image tests a small world they control completely. ImageTest installs its FakeEnvironment
 * as the current one before a test and puts the former one back afterwards; the rules then read
 * whatever the test has stored in the public members. Cards turns short arguments into YAML and so
 * into card definitions, and MakeGrid builds the usual technologies and registers them for
 * look-up. A test puts cards into play with Develop and its sister helpers, asks the image, and
 * can compare two Dump texts to see whether the question changed anything.
 */
#pragma once
// Cards made from YAML snippets, a fake environment (rules version, options,
// players and their images, start settings, database look-ups) and a dump of
// an image's state for "nothing changed" checks.
#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "tests/game/YamlCards.h"

namespace imagetest {

using Zov::CardDefinition;
using Zov::MilitaryCardDefinition;
using Zov::Player;
using Zov::PlayerImage;

// Answers come straight from the public members at the time of the call, so a test may change them
// between two questions. What has not been entered reads as 0, false or null.
class FakeEnvironment : public Zov::PlayerImageEnvironment {
public:
    // Tests run under the newest rules unless they set an older version or revision themselves.
    int rulesVersion = Zov::kNewestRulesVersion;
    int rulesRevision = Zov::kNewestRulesRevision;
    std::map<std::string, int> options;
    // The position in this list is the seat number.
    std::vector<Player*> players;
    std::map<const Player*, PlayerImage*> images;
    // The name is stored as std::string, so settings match by their text and not by the address of
    // the literal.
    std::map<std::pair<const Player*, std::string>, int> startSettings;
    std::map<const Player*, int> tableYellow;
    // The pointers are not owned here. A card that was built but not added to this list is not
    // found by the look-ups.
    std::vector<const CardDefinition*> civil;
    std::vector<const MilitaryCardDefinition*> military;
    // The flag beside each card tells whether that common tactic is improved.
    std::vector<std::pair<const MilitaryCardDefinition*, bool>> commonTactics;
    Player* firstPlayer = nullptr;
    // The setter is const in the interface, so the record must be mutable. Tests can read here
    // which culture was reported for a player.
    mutable std::map<const Player*, int> unitedNationsCulture;

    int GetRulesVersion() const override { return rulesVersion; }
    int GetRulesRevision() const override { return rulesRevision; }
    // Asks for presence alone: an option entered with value 0 still counts as there.
    bool HasOption(const char* name) const override { return options.count(name) != 0; }
    int GetOption(const char* name) const override
    {
        // find leaves the map as it is. Inserting a 0 for an unknown name would make HasOption
        // true from then on.
        auto it = options.find(name);
        return it == options.end() ? 0 : it->second;
    }
    int GetPlayerCount() const override { return (int)players.size(); }
    Player* GetPlayerAt(int seat) const override
    {
        // A seat outside the list gives null, so code that walks past the last player gets a
        // defined answer.
        return seat >= 0 && seat < (int)players.size() ? players[seat] : nullptr;
    }
    PlayerImage* GetImageOf(const Player* p) const override
    {
        auto it = images.find(p);
        return it == images.end() ? nullptr : it->second;
    }
    Player* GetFirstPlayer() const override { return firstPlayer; }
    bool HasStartSetting(const Player* p, const char* name) const override
    {
        // Kept apart from the value so that a setting of 0 can be told from no setting.
        return startSettings.count({p, name}) != 0;
    }
    int GetStartSettingValue(const Player* p, const char* name) const override
    {
        auto it = startSettings.find({p, name});
        return it == startSettings.end() ? 0 : it->second;
    }
    int GetTableYellowTokenCount(const Player* p) const override
    {
        auto it = tableYellow.find(p);
        return it == tableYellow.end() ? 0 : it->second;
    }
    const CardDefinition* FindCivilCardByKind(int kind, int age) const override
    {
        // The first match in order of registration wins if two cards share kind and age.
        for (const CardDefinition* c : civil) {
            if (c->GetBuildingKind() == kind && c->GetAge() == age) return c;
        }
        return nullptr;
    }
    const CardDefinition* FindCivilCard(const char* id) const override
    {
        for (const CardDefinition* c : civil) {
            if (c->IdRef() == id) return c;
        }
        return nullptr;
    }
    const MilitaryCardDefinition* FindMilitaryCard(const char* id) const override
    {
        for (const MilitaryCardDefinition* c : military) {
            if (c->IdRef() == id) return c;
        }
        return nullptr;
    }
    void SetUnitedNationsCulture(Player* p, int culture) const override { unitedNationsCulture[p] = culture; }
    int GetCommonTacticCount() const override { return (int)commonTactics.size(); }
    const MilitaryCardDefinition* GetCommonTactic(int i, bool* improved) const override
    {
        // The caller may pass null if it does not need the flag. The index is not checked and must
        // be below GetCommonTacticCount.
        if (improved) *improved = commonTactics[i].second;
        return commonTactics[i].first;
    }
    // Handing back the key lets tests compare keys instead of translated wording.
    Vesk::String GetText(const char* key) const override { return Vesk::String(key); }
    Vesk::String FormatText(const char* key, int value) const override
    {
        // The key "gain" with value 3 becomes "gain(3)", so both can be checked in the result.
        return Vesk::String::Format("%s(%d)", key, value);
    }
};

// Distinct player identities; the image never looks inside a player.
inline Player* FakePlayer(int seat)
{
    // Each seat from 0 to 7 is the address of its own byte. The array is static, so a seat gives
    // the same pointer on each call. The pointer serves for comparison and as a map key and must
    // not be dereferenced.
    static char seats[8];
    return reinterpret_cast<Player*>(&seats[seat]);
}

// Owns the cards of one test.
class Cards : public gametest::YamlCards {
public:
    // A technology of an area type ("farm", "inf", ...) and age.
    const CardDefinition* Tech(const char* id, const char* type, int age, const std::string& effects = "",
                               int buildingCost = 0, int scienceCost = 0)
    {
        std::ostringstream y;
        // Tech("IRON", "mine", 1, "R: 2", 5, 5) yields {id: IRON, age: 1, type: mine,
        // building_cost: 5, technology_cost: [5], effect: {R: 2}}.
        y << "{id: " << id << ", age: " << age << ", type: " << type << ", building_cost: " << buildingCost
          << ", technology_cost: [" << scienceCost << "]";
        if (!effects.empty()) y << ", effect: {" << effects << "}";
        y << "}";
        return Civil(y.str());
    }
    // The identifier must be a leader of the shipped card data: the rules
    // know leaders by identifier, so a made-up one tests nothing real.
    const CardDefinition* Leader(const char* id, int age = 1, const std::string& generic = "")
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. The card is still built after a failure.
        EXPECT_TRUE(gametest::IsShippedCivilCard(id)) << id << " is not a card of the game's card data";
        std::ostringstream y;
        y << "{id: " << id << ", age: " << age << ", type: P";
        if (!generic.empty()) y << ", effect: {generic_effects: [" << generic << "]}";
        y << "}";
        return Civil(y.str());
    }
    const CardDefinition* Wonder(const char* id, int age, const std::string& stages, const std::string& extra = "")
    {
        std::ostringstream y;
        // extra is appended as it stands, so it has to bring its own leading comma.
        y << "{id: " << id << ", age: " << age << ", type: W, wonder_cost: [" << stages << "]" << extra << "}";
        return Civil(y.str());
    }
    const CardDefinition* Action(const char* id, int age, int value)
    {
        std::ostringstream y;
        y << "{id: " << id << ", age: " << age << ", type: A, effect: {generic_effects: [" << value << "]}}";
        return Civil(y.str());
    }
};

// Installs a fake environment for one test and removes it again.
class ImageTest : public ::testing::Test {
protected:
    // The former environment is kept so that TearDown can put it back. env is a member of the
    // fixture and dies with it, so it must not stay installed beyond the test.
    void SetUp() override { m_previous = Zov::SetImageEnvironment(&env); }
    void TearDown() override { Zov::SetImageEnvironment(m_previous); }

    // The usual grid: farms and mines A..III, labs, temples, theaters,
    // libraries, arenas and units, all known to the fake database.
    void MakeGrid()
    {
        // The index in each array is the card's age. The last two numbers are the building cost
        // and the science cost, the latter 0 where it is left out.
        farm[0] = cards.Tech("AGRICULTURE", "farm", 0, "F: 1", 2);
        farm[1] = cards.Tech("IRRIGATION", "farm", 1, "F: 2", 4, 3);
        farm[2] = cards.Tech("SELECTIVE_BREEDING", "farm", 2, "F: 3", 6, 5);
        farm[3] = cards.Tech("MECHANIZED_AGRICULTURE", "farm", 3, "F: 5", 8, 7);
        mine[0] = cards.Tech("BRONZE", "mine", 0, "R: 1", 2);
        mine[1] = cards.Tech("IRON", "mine", 1, "R: 2", 5, 5);
        mine[2] = cards.Tech("COAL", "mine", 2, "R: 3", 8, 7);
        mine[3] = cards.Tech("OIL", "mine", 3, "R: 5", 11, 9);
        lab[0] = cards.Tech("PHILOSOPHY", "lab", 0, "S: 1", 3);
        lab[1] = cards.Tech("ALCHEMY", "lab", 1, "S: 2", 6, 4);
        lab[2] = cards.Tech("SCIENTIFIC_METHOD", "lab", 2, "S: 3", 8, 6);
        lab[3] = cards.Tech("COMPUTERS", "lab", 3, "S: 5", 11, 8);
        temple[0] = cards.Tech("RELIGION", "temple", 0, "H: 1, C: 1", 3);
        temple[1] = cards.Tech("THEOLOGY", "temple", 1, "H: 2, C: 1", 5, 2);
        library[1] = cards.Tech("PRINTING_PRESS", "library", 1, "S: 1, C: 1", 3, 3);
        library[2] = cards.Tech("JOURNALISM", "library", 2, "S: 2, C: 2", 8, 6);
        theater[1] = cards.Tech("DRAMA", "theater", 1, "H: 1, C: 2", 4, 3);
        theater[2] = cards.Tech("OPERA", "theater", 2, "H: 1, C: 3", 8, 6);
        arena[1] = cards.Tech("BREAD_AND_CIRCUSES", "arena", 1, "H: 2, x: 1", 3, 3);
        inf[0] = cards.Tech("WARRIORS", "inf", 0, "x: 1", 2);
        inf[1] = cards.Tech("SWORDSMEN", "inf", 1, "x: 2", 3, 3);
        inf[2] = cards.Tech("RIFLEMEN", "inf", 2, "x: 3", 5, 5);
        inf[3] = cards.Tech("MODERN_INFANTRY", "inf", 3, "x: 5", 7, 7);
        cav[1] = cards.Tech("KNIGHTS", "cav", 1, "x: 2", 3, 3);
        cav[2] = cards.Tech("CAVALRYMEN", "cav", 2, "x: 3", 5, 5);
        cav[3] = cards.Tech("TANKS", "cav", 3, "x: 5", 7, 7);
        art[2] = cards.Tech("CANNON", "art", 2, "x: 3", 5, 5);
        art[3] = cards.Tech("ROCKETS", "art", 3, "x: 5", 7, 7);
        air[3] = cards.Tech("AIR_FORCES", "air", 3, "x: 5", 7, 7);
        for (auto* list : {&farm, &mine, &lab, &temple, &library, &theater, &arena, &inf, &cav, &art, &air}) {
            for (const CardDefinition* c : *list) {
                // Several types do not exist in each age here, such as arenas outside age 1. Those
                // places stay null and must not reach the look-up list.
                if (c) env.civil.push_back(c);
            }
        }
    }

    // A developed slot with workers (and blue tokens)
    void Develop(PlayerImage& image, const CardDefinition* card, int count = 0, int tokens = 0)
    {
        image.PutCardInPlay(card);
        // The card has to be in play first. A card without a technology slot gives null, and its
        // count and tokens are then ignored.
        Zov::TechSlot* slot = image.GetTechSlot(card);
        if (slot) {
            // The numbers replace what the slot had, they are not added: a second call with 1
            // leaves one worker. They are stored in 8 bits, so they must stay within 0 to 255.
            slot->count = (uint8_t)count;
            slot->tokens = (uint8_t)tokens;
        }
    }

    void Complete(PlayerImage& image, const char* wonderId, int age = 1)
    {
        image.completedWonders.push_back(cards.Wonder(wonderId, age, "1"));
    }

    void SetLeader(PlayerImage& image, const char* id, const std::string& generic = "")
    {
        // Sets the pointer and nothing else. A test that needs the leader's starting counter calls
        // the image's own SetLeader.
        image.leader = cards.Leader(id, 1, generic);
    }

    // The card at index of the image's military hand, other cards before it
    // where the hand is shorter (moves name a hand card by its index)
    void MilitaryAt(PlayerImage& image, const Zov::MilitaryCardDefinition* card, int index)
    {
        // The filler is made on first use and then shared by later calls in the same test.
        if (!m_filler) m_filler = cards.Military("{id: FILLER_EVENT, age: 1, type: E}");
        while ((int)image.militaryHand.size() <= index) image.militaryHand.push_back({m_filler, false});
        image.militaryHand[index] = {card, false};
    }

    FakeEnvironment env;
    Cards cards;
    // The braces start each entry as null, which MakeGrid relies on to tell gaps from cards.
    std::array<const CardDefinition*, 4> farm{}, mine{}, lab{}, temple{}, library{}, theater{}, arena{}, inf{},
        cav{}, art{}, air{};

private:
    Zov::PlayerImageEnvironment* m_previous = nullptr;
    const Zov::MilitaryCardDefinition* m_filler = nullptr;
};

// Every field a rules question could change, as text.
inline std::string Dump(const PlayerImage& im)
{
    std::ostringstream o;
    o << "hand:";
    // Cards are written as addresses, so a dump shows which card object is meant but can only be
    // compared within the same run.
    for (const auto& e : im.civilHand) o << e->card << "/" << e->takenThisTurn << ",";
    o << " mil:";
    for (const auto& e : im.militaryHand) o << e.card << "/" << e.takenThisTurn << ",";
    o << " slots:";
    for (const auto& s : im.techSlots) {
        // The counters are 8 bits wide and would be printed as characters without the conversion
        // to int.
        o << s.inPlay << s.aiMark << s.card << "/" << int(s.count) << "/" << int(s.tokens) << "/"
          << int(s.savedTokens) << "/" << int(s.selected) << ";";
    }
    // Completed wonders, colonies, questions and wars enter by number, not by identity. A new
    // field of the image has to be added to this text before the comparisons can notice it.
    o << " x:" << im.extraUnitResources << "," << im.extraMilitaryScience << "," << im.extraUrbanResources << ","
      << im.militaryBoost << " cards:" << im.government << im.leader << im.unfinishedWonder << im.adornedWonder
      << im.tactic << im.tacticImproved << " cw:" << im.completedWonders.size() << " col:" << im.colonies.size()
      << " act:" << im.civilActions << "," << im.militaryActions << "," << im.usedCivilActions << ","
      << im.usedMilitaryActions << "," << im.substituteCivilActions << im.substituteActive << " banks:"
      << im.blueBank << "," << im.yellowBank << "," << im.freeWorkers << "," << im.wonderStagesBuilt << ","
      << im.savedBlueBank << " rates:" << im.scienceRate << "," << im.cultureRate << "," << im.strength << ","
      << im.happiness << "," << im.leaderCounter << "," << im.resources << "," << im.food << "," << im.foodRate
      << "," << im.resourceRate << "," << im.science << "," << im.culture << " flags:" << im.tradeRouteUsed
      << im.tradeRouteAvailable << im.militaryForCivilUsed << im.secondPoliticalActionUsed << im.crossUpgradeDone
      << im.linerUsed << im.halstrenOption << im.silkRoadUsed << im.pretolinDiscountUsed << im.harvardUsed
      << im.buildDiscount << im.tovarikState << im.leaderReplaced << im.tacticPlayed << im.louvreUsed
      << im.redCrossUsed << " q:" << im.questions.size() << "," << im.wars.size() << "," << im.currentQuestion
      << " lt:" << im.louvreTokens << " la:" << int(im.leaderAgeUsed) << "/" << int(im.leaderAgeBits);
    return o.str();
}

}  // namespace imagetest
