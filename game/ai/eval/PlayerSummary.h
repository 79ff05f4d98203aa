#pragma once
// The computer players' description of one player: 59 floats (production,
// rates, stocks, actions, strength, buildings and units by age, colonies).
// The same vector holds expected changes (an event, an aggression, a card),
// so every expectation is a scaled delta added to a seat's summary.
#include <algorithm>
#include <cstring>
#include <iterator>

namespace Zov {
class PlayerImage;
}

namespace Zov::AI {

namespace SummaryField {
enum : int {
    ResourceProduction = 0,
    FoodProduction = 1,
    ScienceRate = 2,
    CultureRate = 3,
    UnitStrength = 4,
    TacticStrength = 5,
    OtherStrength = 6,
    ColonisationModifier = 7,
    Happiness = 8,
    YellowBank = 9,
    BlueBank = 10,
    CivilActions = 11,
    MilitaryActions = 12,
    FreeWorkers = 13,
    CulturePoints = 14,
    StoredResources = 15,
    StoredFood = 16,
    SciencePoints = 17,
    // Working fields of the potential gains, carried from one age's
    // projection into the next one's
    WonderChance = 18,
    AffordableShare = 19,
    CivilActionFactor = 20,
    CivilActionDemand = 21,
    MilitaryActionDemand = 22,
    LandUnits = 23,  // four ages each from here
    Farms = 27,
    Mines = 31,
    Labs = 35,
    Temples = 39,
    Libraries = 43,
    Theaters = 47,
    Arenas = 51,
    AirForces = 55,
    LeaderLost = 56,  // a flag: summing caps it at 1, scaling leaves it alone
    Colonies = 57,
    RomanRoads = 58,
    Count = 59,
};
}

struct PlayerSummary {
    float v[SummaryField::Count];

    float& operator[](int i) { return v[i]; }
    float operator[](int i) const { return v[i]; }

    float& resourceProduction() { return v[SummaryField::ResourceProduction]; }
    float resourceProduction() const { return v[SummaryField::ResourceProduction]; }
    float& foodProduction() { return v[SummaryField::FoodProduction]; }
    float foodProduction() const { return v[SummaryField::FoodProduction]; }
    float& scienceRate() { return v[SummaryField::ScienceRate]; }
    float scienceRate() const { return v[SummaryField::ScienceRate]; }
    float& cultureRate() { return v[SummaryField::CultureRate]; }
    float cultureRate() const { return v[SummaryField::CultureRate]; }
    float& unitStrength() { return v[SummaryField::UnitStrength]; }
    float unitStrength() const { return v[SummaryField::UnitStrength]; }
    float& tacticStrength() { return v[SummaryField::TacticStrength]; }
    float tacticStrength() const { return v[SummaryField::TacticStrength]; }
    float& otherStrength() { return v[SummaryField::OtherStrength]; }
    float otherStrength() const { return v[SummaryField::OtherStrength]; }
    float& colonisationModifier() { return v[SummaryField::ColonisationModifier]; }
    float colonisationModifier() const { return v[SummaryField::ColonisationModifier]; }
    float& happiness() { return v[SummaryField::Happiness]; }
    float happiness() const { return v[SummaryField::Happiness]; }
    float& yellowBank() { return v[SummaryField::YellowBank]; }
    float yellowBank() const { return v[SummaryField::YellowBank]; }
    float& blueBank() { return v[SummaryField::BlueBank]; }
    float blueBank() const { return v[SummaryField::BlueBank]; }
    float& civilActions() { return v[SummaryField::CivilActions]; }
    float civilActions() const { return v[SummaryField::CivilActions]; }
    float& militaryActions() { return v[SummaryField::MilitaryActions]; }
    float militaryActions() const { return v[SummaryField::MilitaryActions]; }
    float& freeWorkers() { return v[SummaryField::FreeWorkers]; }
    float freeWorkers() const { return v[SummaryField::FreeWorkers]; }
    float& culturePoints() { return v[SummaryField::CulturePoints]; }
    float culturePoints() const { return v[SummaryField::CulturePoints]; }
    float& storedResources() { return v[SummaryField::StoredResources]; }
    float storedResources() const { return v[SummaryField::StoredResources]; }
    float& storedFood() { return v[SummaryField::StoredFood]; }
    float storedFood() const { return v[SummaryField::StoredFood]; }
    float& sciencePoints() { return v[SummaryField::SciencePoints]; }
    float sciencePoints() const { return v[SummaryField::SciencePoints]; }
    float& civilActionDemand() { return v[SummaryField::CivilActionDemand]; }
    float civilActionDemand() const { return v[SummaryField::CivilActionDemand]; }
    float& militaryActionDemand() { return v[SummaryField::MilitaryActionDemand]; }
    float militaryActionDemand() const { return v[SummaryField::MilitaryActionDemand]; }
    float* landUnits() { return v + SummaryField::LandUnits; }
    const float* landUnits() const { return v + SummaryField::LandUnits; }
    float* farms() { return v + SummaryField::Farms; }
    const float* farms() const { return v + SummaryField::Farms; }
    float* mines() { return v + SummaryField::Mines; }
    const float* mines() const { return v + SummaryField::Mines; }
    float* labs() { return v + SummaryField::Labs; }
    const float* labs() const { return v + SummaryField::Labs; }
    float* temples() { return v + SummaryField::Temples; }
    const float* temples() const { return v + SummaryField::Temples; }
    float* libraries() { return v + SummaryField::Libraries; }
    const float* libraries() const { return v + SummaryField::Libraries; }
    float* theaters() { return v + SummaryField::Theaters; }
    const float* theaters() const { return v + SummaryField::Theaters; }
    float* arenas() { return v + SummaryField::Arenas; }
    const float* arenas() const { return v + SummaryField::Arenas; }
    float& airForces() { return v[SummaryField::AirForces]; }
    float airForces() const { return v[SummaryField::AirForces]; }
    float& leaderLost() { return v[SummaryField::LeaderLost]; }
    float leaderLost() const { return v[SummaryField::LeaderLost]; }
    float& colonies() { return v[SummaryField::Colonies]; }
    float colonies() const { return v[SummaryField::Colonies]; }
    float& romanRoads() { return v[SummaryField::RomanRoads]; }
    float romanRoads() const { return v[SummaryField::RomanRoads]; }

    // The sum of the three strength fields
    float TotalStrength() const
    {
        return v[SummaryField::UnitStrength] + v[SummaryField::TacticStrength] + v[SummaryField::OtherStrength];
    }

    void Clear() { std::fill(std::begin(v), std::end(v), 0.0f); }
    // Every field from the board model; the working fields, the leader-lost
    // flag and (without the wonder) the roads flag are 0
    void Build(const PlayerImage& image);
    // Field by field; the leader-lost flag stays at most 1
    void Add(const PlayerSummary& other);
    // Every field but the leader-lost flag
    void Scale(float k);
    // Adds other scaled by k (other is left as it is)
    void AddScaled(const PlayerSummary& other, float k);
    bool Equals(const PlayerSummary& other) const;
    // Every yellow token the player owns: bank, free, on cards
    float GetYellowTokenTotal() const;
};

static_assert(sizeof(PlayerSummary) == SummaryField::Count * sizeof(float), "plain vector of 59 floats");

// Kind of a technology area (0 farm .. 6 arena) to its first summary field,
// -1 for unit areas
int SummaryFieldOfArea(int area);

// Moves the yields of the completed ROMAN_ROADS when the evaluation looks
// into age II (production to science) or age III (science to double culture)
void ShiftRomanRoadsYield(PlayerSummary* summaries, int count, int age);

}  // namespace Zov::AI
