#pragma once
// A player's military units as pictures grouped by unit kind and age, each
// with one strength badge per unit, beside the armies of the player's
// current tactic. The unit-sacrifice dialogs show one for the player's units
// and others as the strips of units chosen for sacrifice.
#include <map>

#include "engine/core/RefCount.h"
#include "framework/ui/core/Area.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/TacticDisplays.h"

namespace Zov {

class CardDefinition;
class CivilCard;
class MilitaryArmyVisSlot;
class MyCard;
class PlayerArea;
class PlayerMilitaryVis;
class PlayerImage;
class Player;

class UnitSlot : public Duv::Area {
public:
    explicit UnitSlot(const CardDefinition* unit);
    explicit UnitSlot(MyCard* boardCard);
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "UnitSlot"; }
    void SetSize(float width, float height) override;

    void SetCard(MyCard* boardCard);
    void AddUnit();
    void ClearUnits();
    // The newest unit leaves; answers a picture of the billboard's shadow
    // part to animate, or null.
    Vesk::RefPtr<Duv::Area> TakeUnit();
    const CardDefinition* GetDefinition() const;
    int GetUnitCount() const;
    bool HasUnits() const { return GetUnitCount() > 0; }
    int GetStrength() const { return m_strength; }
    Duv::Area* GetPicture() const { return m_picture; }
    Duv::Area* GetBadgeHolder() const { return m_holder; }
    void SetOwner(PlayerMilitaryVis* owner) { m_owner = owner; }
    void Relayout();

private:
    void BuildParts();
    void UpdateStrengthMarks();

    Vesk::RefPtr<Duv::Area> m_picture;
    Vesk::RefPtr<CivilCard> m_card;
    std::vector<Vesk::RefPtr<Duv::Area>> m_marks;
    Vesk::RefPtr<Duv::Area> m_holder;
    int m_strength = 0;
    PlayerMilitaryVis* m_owner = nullptr;
};

class UnitsArea : public Duv::Component {
public:
    using Slots = std::map<int, std::map<int, Vesk::RefPtr<UnitSlot>>>;
    explicit UnitsArea(int layoutMode);
    void ShowPlayer(PlayerArea* board, PlayerMilitaryVis* owner);
    void Layout();
    Slots& GetSlots() { return m_slots; }

private:
    Slots m_slots;
    int m_mode;
};

class PlayerMilitaryVis : public Duv::Component {
public:
    PlayerMilitaryVis(float width, float height, int layoutMode);
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "PlayerMilitaryVis"; }

    // The player's units from the board, the armies from the board model.
    void SetPlayer(PlayerArea* board, Player* player);
    void AddUnit(const CardDefinition* unit);
    Vesk::RefPtr<UnitSlot>& GetSlotCell(const CardDefinition* unit);
    UnitsArea::Slots& GetSlots() { return m_units->GetSlots(); }
    UnitsArea* GetUnitsArea() const { return m_units; }
    MilitaryArmyVisSlot* GetArmySlot() const { return m_armies; }
    bool HasAnyUnits();
    const CardDefinition* GetFirstUnitDefinition();
    void SetInteractive(bool interactive);

private:
    Vesk::RefPtr<UnitsArea> m_units;
    Vesk::RefPtr<MilitaryArmyVisSlot> m_armies;
};

}  // namespace Zov
