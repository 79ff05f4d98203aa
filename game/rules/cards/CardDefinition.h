#pragma once
// One civil card (technology, wonder, leader, government or action card) as
// the civil card file describes it. Made once by the card database and never
// changed afterwards, except for the cache of scaled wonder stage costs.
#include <cstdint>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {
class Config;
}

namespace Zov {

enum class CardKey : int16_t;  // a named identifier as an integer (CardKeys.h)

enum CardCategory : int32_t {
    CategoryProductionTech = 0,
    CategoryUrbanTech = 1,
    CategoryMilitaryUnitTech = 2,
    CategorySpecialTech = 3,
    CategoryWonder = 4,
    CategoryLeader = 5,
    CategoryGovernment = 6,
    CategoryActionCard = 7,
    CategoryUnknown = 99,
};

// Also the technology areas of a board: a card's slot is area * 4 + age.
enum BuildingKind : int32_t {
    BuildingFarm = 0,
    BuildingMine = 1,
    BuildingLab = 2,
    BuildingTemple = 3,
    BuildingLibrary = 4,
    BuildingTheater = 5,
    BuildingArena = 6,
    BuildingInfantry = 7,
    BuildingCavalry = 8,
    BuildingArtillery = 9,
    BuildingAirForces = 10,
    BuildingNone = 11,
};

enum SpecialTechType : int32_t {
    SpecialColonization = 0,
    SpecialCivil = 1,
    SpecialMilitary = 2,
    SpecialConstruction = 3,
    SpecialNone = 99,
};

// Decided by the beginning of an action card's identifier.
enum ActionKind : int32_t {
    ActionRichLand = 0,
    ActionIdealBuildingSite = 1,
    ActionEngineeringGenius = 2,
    ActionWorkOfArt = 3,
    ActionRevolutionaryIdea = 4,
    ActionMineralDeposits = 5,
    ActionBountifulHarvest = 6,
    ActionPatriotism = 7,
    ActionFrugality = 8,
    ActionBreakthrough = 9,
    ActionEfficientUpgrade = 10,
    ActionMilitaryBuildUp = 11,  // also WAVE_OF_NATIONALISM
    ActionEndowmentForTheArts = 12,
    ActionCulturalHeritage = 13,
    ActionUrbanGrowth = 14,
    ActionStockPile = 15,
    ActionReserves = 16,
    ActionNone = 99,
};

// The largest cost a card's data may give (larger ones are read as this).
constexpr int kMaxCardCost = 100000;

class CardDefinition : public Vesk::RefCount {
public:
    // Reads one item of the civil card file. A node that is not a mapping, or
    // a key of the wrong form, keeps the defaults.
    explicit CardDefinition(const Vesk::Config* node);
    virtual ~CardDefinition();

    CardDefinition(const CardDefinition&) = delete;
    CardDefinition& operator=(const CardDefinition&) = delete;

    // Identity
    Vesk::String GetId() const { return m_id; }
    // The identifier without the two-character suffix of a rebalanced ("R1") variant.
    Vesk::String GetBaseId() const;
    Vesk::String GetSet() const { return m_set; }
    const Vesk::String& IdRef() const { return m_id; }
    // The keys of the identifier and of the base identifier (CardKey::None
    // for an identifier that names no key), found once when the card is read.
    CardKey GetKey() const { return m_key; }
    CardKey GetBaseKey() const { return m_baseKey; }
    int GetStatId() const { return m_statId; }
    // The identifier's place in the identifier order of the card list it
    // was loaded with (equal identifiers share a place), so ordered maps
    // compare two integers; places compare only within one ordering, and
    // ordering 0 means none was given.
    uint32_t GetIdOrdering() const { return m_idOrdering; }
    uint32_t GetIdRank() const { return m_idRank; }
    void SetIdRank(uint32_t ordering, uint32_t rank)
    {
        m_idOrdering = ordering;
        m_idRank = rank;
    }

    int GetAge() const { return m_age; }
    int GetCategory() const { return m_category; }
    int GetBuildingKind() const { return m_buildingKind; }
    int GetSpecialTechType() const { return m_specialTechType; }
    int GetActionKind() const { return m_actionKind; }

    // Effects
    int GetStrength() const { return m_strength; }
    int GetScience() const { return m_science; }
    int GetCulture() const { return m_culture; }
    int GetHappiness() const { return m_happiness; }
    int GetUnhappiness() const { return m_unhappiness; }
    int GetFood() const { return m_food; }
    int GetResources() const { return m_resources; }
    int GetColonizationBonus() const { return m_colonizationBonus; }
    int GetCivilActions() const { return m_civilActions; }
    int GetMilitaryActions() const { return m_militaryActions; }
    int GetBlueTokens() const { return m_blueTokens; }
    int GetYellowTokens() const { return m_yellowTokens; }

    int GetBuildLimit() const { return m_buildLimit; }
    int GetWonderStageCount() const { return m_wonderStageCount; }

    // Copies per number of players: entry 0 for two players, 1 for three, 2 for four.
    const std::vector<uint16_t>& GetCounts(bool adjusted) const
    {
        return adjusted ? m_adjustedCounts : m_baseCounts;
    }

    // Costs, scaled by the database's percentages of the running session.
    int GetScienceCost() const;
    int GetRevolutionCost() const;
    int GetBuildingCost() const;
    const std::vector<int32_t>& GetWonderStageCosts() const;
    int GetWonderTotalCost() const;
    // The stored, unscaled values.
    int GetBaseScienceCost() const { return m_scienceCost; }
    int GetBaseRevolutionCost() const { return m_revolutionCost; }
    int GetBaseBuildingCost() const { return m_buildingCost; }
    const std::vector<int32_t>& GetBaseWonderStageCosts() const { return m_wonderCosts; }

    const std::vector<int32_t>& GetGenericEffects() const { return m_genericEffects; }
    // Entry index; 0 for a negative index or one past the end.
    int GetGenericEffect(int index) const;
    int GetFirstGenericEffect() const { return GetGenericEffect(0); }

    // Category tests
    bool IsProductionTech() const { return m_category == CategoryProductionTech; }
    bool IsUrbanTech() const { return m_category == CategoryUrbanTech; }
    bool IsMilitaryUnitTech() const { return m_category == CategoryMilitaryUnitTech; }
    bool IsSpecialTech() const { return m_category == CategorySpecialTech; }
    bool IsWonder() const { return m_category == CategoryWonder; }
    bool IsLeader() const { return m_category == CategoryLeader; }
    bool IsGovernment() const { return m_category == CategoryGovernment; }
    bool IsActionCard() const { return m_category == CategoryActionCard; }
    // Governments count as technologies; wonders, leaders and action cards do not.
    bool IsTechnology() const;
    bool IsBuildableTech() const;
    bool IsProductionOrUrbanTech() const;

    bool IsFarm() const { return m_buildingKind == BuildingFarm; }
    bool IsMine() const { return m_buildingKind == BuildingMine; }
    bool IsLab() const { return m_buildingKind == BuildingLab; }
    bool IsTemple() const { return m_buildingKind == BuildingTemple; }
    bool IsLibrary() const { return m_buildingKind == BuildingLibrary; }
    bool IsTheater() const { return m_buildingKind == BuildingTheater; }
    bool IsInfantry() const { return m_buildingKind == BuildingInfantry; }
    bool IsCavalry() const { return m_buildingKind == BuildingCavalry; }
    bool IsAirForces() const { return m_buildingKind == BuildingAirForces; }
    bool IsUnit() const { return m_buildingKind >= BuildingInfantry && m_buildingKind <= BuildingAirForces; }

    bool IsActionKind(int kind) const { return IsActionCard() && m_actionKind == kind; }
    bool IsActionKindOfAge(int kind, int age) const { return IsActionKind(kind) && m_age == age; }
    bool IsBuildDiscountFor(const CardDefinition* target) const;
    bool IsBuildOrUpgradeDiscountFor(const CardDefinition* target) const;

    bool IsStartingCard() const { return m_isStartingCard; }
    bool IsPreferred() const { return m_isPreferred; }
    bool IsExpansionCard() const;
    bool IsOneTimeWonder() const;
    bool IsPermanentWonder() const;
    bool IsPermanentLeader() const;
    bool IsRavagedWonder() const;
    bool IsRedCross() const;
    bool IsOrmestil() const;
    bool IsFemaleLeader() const;

    // Texts
    // "A", "I", "II", "III"; "????" for any other age.
    static Vesk::String GetAgeNumeral(int age);
    Vesk::String GetAgeNumeral() const { return GetAgeNumeral(m_age); }
    Vesk::String GetName() const;
    // Six hexadecimal digits by category.
    Vesk::String GetCategoryColor() const;
    Vesk::String GetColoredName() const;
    Vesk::String GetAccusativeName() const;
    Vesk::String GetNewAccusativeName() const;
    Vesk::String GetAccusativePluralName() const;
    Vesk::String GetGenitiveName() const;
    Vesk::String GetCardTypeText() const;
    Vesk::String GetIconPath() const;
    Vesk::String GetProductionKindName() const;
    Vesk::String GetUrbanKindName() const;
    Vesk::String GetUnitKindName() const;
    Vesk::String GetSpecialTechName() const;

    // Shared reading of "N", "N+a" and "N-b" count texts: base N, adjusted N + a - b.
    static void ParseCountText(const Vesk::String& text, uint16_t& base, uint16_t& adjusted);
    // A cost scaled by a percentage: c when p is 0, else ((p + 100) * c + 50) / 100,
    // held within the integer range.
    static int ScaleCost(int cost, int percentage);

private:
    void ReadType(const Vesk::String& type);
    void ReadEffects(const Vesk::Config* effect);

    Vesk::String m_id;
    CardKey m_key = CardKey(-1);
    CardKey m_baseKey = CardKey(-1);
    uint32_t m_idOrdering = 0;
    uint32_t m_idRank = 0;
    int32_t m_statId = 0;
    int32_t m_age = 99;
    int32_t m_strength = 0;
    int32_t m_science = 0;
    int32_t m_culture = 0;
    int32_t m_happiness = 0;
    int32_t m_food = 0;
    int32_t m_resources = 0;
    int32_t m_buildingCost = 0;
    int32_t m_wonderStageCount = 0;
    int32_t m_scienceCost = 0;
    int32_t m_revolutionCost = 0;
    int32_t m_unhappiness = 0;
    int32_t m_colonizationBonus = 0;
    int32_t m_civilActions = 0;
    int32_t m_militaryActions = 0;
    int32_t m_blueTokens = 0;
    int32_t m_yellowTokens = 0;
    std::vector<uint16_t> m_baseCounts;
    std::vector<uint16_t> m_adjustedCounts;
    int32_t m_category = CategoryUnknown;
    int32_t m_buildingKind = BuildingNone;
    int32_t m_specialTechType = SpecialNone;
    int32_t m_actionKind = ActionNone;
    bool m_isStartingCard = false;
    std::vector<int32_t> m_genericEffects;
    std::vector<int32_t> m_wonderCosts;
    int32_t m_buildLimit = 0;
    mutable int32_t m_scaledForPercentage = 0;
    mutable std::vector<int32_t> m_scaledWonderCosts;
    bool m_isPreferred = false;
    Vesk::String m_set;
};

using CardDefinitionPtr = Vesk::RefPtr<CardDefinition>;

}  // namespace Zov
