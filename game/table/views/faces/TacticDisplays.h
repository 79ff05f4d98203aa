#pragma once
// Tactics shown outside the card face: a player's coloured token put on a
// common tactic card, one army a tactic forms (a banner with the unit icons
// it requires and the army's strength), and a cell showing all the armies a
// player's current tactic forms.
#include <vector>

#include "engine/core/RefCount.h"
#include "framework/ui/core/Area.h"

namespace Zov {

class MilitaryCardDefinition;
class Player;

class TacticToken : public Duv::Area {
public:
    TacticToken();
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "TacticToken"; }
    // A null player changes nothing.
    void SetOwner(Player* player);
    void LoadImage(int colourIndex);
    Player* GetOwner() const { return m_owner; }

private:
    Player* m_owner = nullptr;
};

class MilitaryArmyVis : public Duv::Area {
public:
    explicit MilitaryArmyVis(const MilitaryCardDefinition* definition);
    void SetDefinition(const MilitaryCardDefinition* definition);
    void SetStrength(int value);
    int GetStrength() const { return m_strength; }
    const std::vector<Vesk::RefPtr<Duv::Area>>& GetUnitIcons() const { return m_unitIcons; }
    Duv::Area* GetBanner() const { return m_banner; }

private:
    void BuildUnitIcons();
    void LayoutUnitIcons();

    Vesk::RefPtr<MilitaryCardDefinition> m_definition;
    Vesk::RefPtr<Duv::Area> m_banner;
    Vesk::RefPtr<Duv::Area> m_strengthIcon;
    std::vector<Vesk::RefPtr<Duv::Area>> m_unitIcons;
    int m_strength = 0;
};

class MilitaryArmyVisSlot : public Duv::Area {
public:
    MilitaryArmyVisSlot();
    void SetTactic(const MilitaryCardDefinition* tactic);
    // Nothing without a tactic.
    void AddArmy(int strength);
    void SetArmies(const std::vector<int>& strengths);
    void Clear();
    // The armies the player's current tactic forms from the player's units.
    void ShowPlayerArmies(Player* player);
    const std::vector<Vesk::RefPtr<MilitaryArmyVis>>& GetArmies() const { return m_armies; }

private:
    void LayoutArmies();

    std::vector<Vesk::RefPtr<MilitaryArmyVis>> m_armies;
    Vesk::RefPtr<MilitaryCardDefinition> m_tactic;
    uint8_t m_tacticFlag = 0;
};

}  // namespace Zov
