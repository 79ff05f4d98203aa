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

class ColonisationResultDialog : public BasicInfoDialog {
public:
    // Units and cards by identifier (the leader's once per bonus point bought).
    ColonisationResultDialog(const std::vector<Vesk::String>& units, const std::vector<Vesk::String>& cards,
                             Player* coloniser, const MilitaryCardDefinition* territory, int requiredStrength,
                             const Vesk::String& extraText);
    ~ColonisationResultDialog() override;

    Label* GetInfoLabel() const { return m_info; }
    Label* GetExtraLabel() const { return m_extra; }
    // The unit cards (a token per unit sent) and the bonus cards, in one row.
    Duv::Area* GetCardsSummary() const { return m_summary; }

private:
    Vesk::RefPtr<Label> m_info, m_extra;
    Duv::Area* m_summary = nullptr;
};

}  // namespace Zov
