#pragma once
// What the winner of a colonisation auction sent: the territory, who took it
// for what force, the units (one token per unit given up, by card), the bonus
// cards and any extra text the state composed. Closed by OK.
#include <vector>

#include "game/table/dialogs/InfoDialogs.h"

namespace Zov {

class CardDefinition;
class Label;
class MilitaryCardDefinition;
class Player;
class PlayerMilitaryVis;

class ColonisationResultDialog : public BasicInfoDialog {
public:
    // Units and cards by identifier; leader points and unknown identifiers
    // are not shown as colonists.
    ColonisationResultDialog(const std::vector<Vesk::String>& units, const std::vector<Vesk::String>& cards,
                             Player* coloniser, const MilitaryCardDefinition* territory, int requiredStrength,
                             const Vesk::String& extraText);
    ~ColonisationResultDialog() override;

    Label* GetInfoLabel() const { return m_info; }
    Label* GetExtraLabel() const { return m_extra; }
    PlayerMilitaryVis* GetUnits() const { return m_units; }
    int GetBonusCardCount() const { return int(m_cards.size()); }

private:
    Vesk::RefPtr<Label> m_info, m_extra;
    Vesk::RefPtr<PlayerMilitaryVis> m_units;
    std::vector<Vesk::RefPtr<Duv::Component>> m_cards;
};

}  // namespace Zov
