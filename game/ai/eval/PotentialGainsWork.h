#pragma once
// The working state of one potential-gains projection, shared by its phases:
// cards and leaders, food and science, buildings and the allocation of
// workers and resources, then culture cards, action limits and tactics.
#include <vector>

#include "game/ai/eval/CardGains.h"
#include "game/ai/eval/PotentialGains.h"

namespace Zov::AI {

class EvaluationSession;

struct GainsWork {
    GainsWork(const EvaluationNode& node, const PlayerSummary& summary, PlayerImage& image,
              const CardRowImage* cardRow, float rounds, int age, bool laterAge, bool skipFirstCorruption,
              bool militaryOnly);

    const EvaluationNode& node;
    const EvaluationSession& session;
    PlayerSummary summary;  // the caller's summary, changed in two places
    PlayerImage& image;
    const CardRowImage* cardRow;
    float rounds;
    int age;
    bool laterAge;
    bool skipFirstCorruption;
    bool militaryOnly;

    int level;
    int seat;           // this player's seat (-1 when not found)
    bool acting;        // the image is the searching player's
    bool finalRound;
    float roundsAhead;  // U0
    int playerCount;    // N
    float defaultCardValue;

    PlayerSummary result;
    AvailabilityMap availability;
    MilitaryCardList militaryList;
    std::vector<const CardDefinition*> civilList;
    std::vector<const CardDefinition*> newerGovernments;
    int handSpecialTechs[4] = {};
    int expectedMilitaryCards = 0;

    // Carry-overs of the leader phase
    float populationCostDiscount = 0;
    float unitResourceDiscount = 0;
    float wonderHappinessBonus = 0;
    float unitActionShare = 0;
    float revolutionShare = 0;
    float buildingResourceDiscount = 0;
    float happinessCultureShare = 0;
    float wonderResourceBonus = 0;
    float techCultureShare3 = 0;
    float techCultureShare4 = 0;
    float labLibraryDiscount = 0;
    float growthPointsShare = 0;

    // Food, science and building values
    float resourcesIn3 = 0;
    float netFood = 0;
    bool foodIsAmple = false;
    float foodStock = 0;
    float growthDiscountCards = 0;
    float growth = 0;
    float workers = 0;
    float unhappiness = 0;
    float science = 0;
    float scienceForTimeline = 0;
    float scienceGain = 0;
    float scienceSpent = 0;
    float affordable = 1;
    float resources = 0;
    float engineering = 0;
    float resourceBudget = 0;
    float resourcesNet = 0;
    float wonderResources = 0;
    float technologyCount = 0;
    float newTechChance[11] = {};
    PlayerSummary groups[7];  // new units, farms and mines, urban; their upgrades; wonders
    float needs[7] = {};
    float counts[3] = {};
    float resourcesSpent = 0;
    float workersNeeded = 0;
    float civilFactor = 1;  // the share of the gains the civil actions carry

    // An action card's value: its first (or second) generic effect, +1 with SILK_ROAD
    float ActionValue(const CardDefinition* card, int index = 0) const;
    // The card passes the filters of militaryOnly and of the final round
    bool PassesFilters(const CardDefinition* card) const;
    const PlayerImage* ImageAt(int seat) const;
    // The worth of a card of the row or the deck, -1 when it is passed over
    float OfferValue(const CardDefinition* card, bool laterAge) const;

    void CardsPhase();
    void LeaderPhase();
    void FoodPhase();
    void SciencePhase();
    void BuildingPhase();
    void AllocationPhase();
    void CultureCardsAndCivilLimit();
    void TacticsPhase();
    void MilitaryLimit();
    void LapsingPacts();
};

}  // namespace Zov::AI
