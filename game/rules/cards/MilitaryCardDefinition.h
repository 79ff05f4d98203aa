#pragma once
// One military card (event, territory, bonus, tactic, aggression, war, pact or
// a leader's special card) as the military card file describes it. Made once
// by the card database and never changed.
#include <cstdint>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {
class Config;
}

namespace Zov {

enum class CardKey : int16_t;  // a named identifier as an integer (CardKeys.h)

enum MilitaryCardType : int32_t {
    MilitaryEvent = 0,
    MilitaryTerritory = 1,
    MilitaryBonus = 2,
    MilitaryTactic = 3,
    MilitaryAggression = 4,
    MilitaryWar = 5,
    MilitaryPact = 6,
    MilitarySpecial = 7,
    MilitaryUnknown = 999,
};

class MilitaryCardDefinition : public Vesk::RefCount {
public:
    // Reads one item of the military card file; missing or malformed keys keep the defaults.
    explicit MilitaryCardDefinition(const Vesk::Config* node);
    virtual ~MilitaryCardDefinition();

    MilitaryCardDefinition(const MilitaryCardDefinition&) = delete;
    MilitaryCardDefinition& operator=(const MilitaryCardDefinition&) = delete;

    Vesk::String GetId() const { return m_id; }
    const Vesk::String& IdRef() const { return m_id; }
    // The identifier's key (CardKey::None when it names none), found once when the card is read.
    CardKey GetKey() const { return m_key; }
    Vesk::String GetSet() const { return m_set; }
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

    int GetStatId() const { return m_statId; }
    int GetAge() const { return m_age; }
    int GetType() const { return m_type; }
    int GetCount(bool adjusted) const { return adjusted ? m_adjustedCount : m_baseCount; }

    int GetTacticStrength() const { return m_tacticStrength; }
    int GetTacticSecondValue() const { return m_tacticSecondValue; }
    int GetTacticInfantry() const { return GetTacticRequirement(0); }
    int GetTacticCavalry() const { return GetTacticRequirement(1); }
    int GetTacticArtillery() const { return GetTacticRequirement(2); }
    // Units of one army of a tactic; 0 for other types and past the list.
    int GetTacticRequirement(int index) const;
    const std::vector<int32_t>& GetTacticRequirements() const { return m_tacticRequirements; }

    int GetHappiness() const { return m_happiness; }
    int GetStrength() const { return m_strength; }
    int GetYellowTokens() const { return m_yellowTokens; }
    int GetBlueTokens() const { return m_blueTokens; }
    int GetPcValue() const { return m_pcValue; }
    int GetDefenceValue() const { return m_defenceValue; }
    int GetIyValue() const { return m_iyValue; }
    int GetAggressionValue() const { return m_aggressionValue; }
    int GetCivilActions() const { return m_civilActions; }
    int GetMilitaryActions() const { return m_militaryActions; }
    int GetColonyCulture() const { return m_colonyCulture; }
    int GetColonyScience() const { return m_colonyScience; }
    int GetColonyFood() const { return m_colonyFood; }
    int GetColonyResources() const { return m_colonyResources; }
    int GetColonyPopulation() const { return m_colonyPopulation; }
    int GetColonyMilitaryCards() const { return m_colonyMilitaryCards; }
    bool GetPactFlag() const { return m_pactFlag; }
    const std::vector<int32_t>& GetGenericEffects() const { return m_genericEffects; }
    // Entry index; 0 for a negative index or one past the end.
    int GetGenericEffect(int index) const;
    int GetFirstGenericEffect() const { return GetGenericEffect(0); }

    bool IsEvent() const { return m_type == MilitaryEvent; }
    bool IsTerritory() const { return m_type == MilitaryTerritory; }
    bool IsBonus() const { return m_type == MilitaryBonus; }
    bool IsTactic() const { return m_type == MilitaryTactic; }
    bool IsAggression() const { return m_type == MilitaryAggression; }
    bool IsWar() const { return m_type == MilitaryWar; }
    bool IsPact() const { return m_type == MilitaryPact; }
    bool IsSpecial() const { return m_type == MilitarySpecial; }

    bool IsExpansionCard() const;
    bool IsStrengthEvent() const;
    bool IsMilitaryProtectionPact() const;
    bool IsNonAggressionPact() const;

    // Texts
    Vesk::String GetName() const;
    // Six hexadecimal digits by type.
    Vesk::String GetColor() const;
    Vesk::String GetColoredName() const;
    Vesk::String GetDisplayName() const { return GetColoredName(); }
    // The icons of a territory's lasting effects; with withGain the one-time
    // gain sentence around them. Empty for any other type.
    Vesk::String GetColonyEffectText(bool withGain) const;

private:
    Vesk::String m_id;
    CardKey m_key = CardKey(-1);
    uint32_t m_idOrdering = 0;
    uint32_t m_idRank = 0;
    int32_t m_statId = 0;
    int32_t m_age = 0;
    int32_t m_type = MilitaryUnknown;
    int32_t m_tacticStrength = 0;
    int32_t m_tacticSecondValue = 0;
    int32_t m_happiness = 0;
    int32_t m_strength = 0;
    int32_t m_yellowTokens = 0;
    int32_t m_blueTokens = 0;
    int32_t m_pcValue = 0;
    int32_t m_defenceValue = 0;
    int32_t m_iyValue = 0;
    int32_t m_aggressionValue = 0;
    int32_t m_civilActions = 0;
    int32_t m_militaryActions = 0;
    int32_t m_colonyCulture = 0;
    int32_t m_colonyScience = 0;
    int32_t m_colonyFood = 0;
    int32_t m_colonyResources = 0;
    int32_t m_colonyPopulation = 0;
    int32_t m_colonyMilitaryCards = 0;
    uint16_t m_baseCount = 0;
    uint16_t m_adjustedCount = 0;
    bool m_pactFlag = false;
    std::vector<int32_t> m_genericEffects;
    std::vector<int32_t> m_tacticRequirements;
    Vesk::String m_set;
};

using MilitaryCardDefinitionPtr = Vesk::RefPtr<MilitaryCardDefinition>;

}  // namespace Zov
