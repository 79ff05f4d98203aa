#pragma once
// How a card just changed the players' culture: the card at the left, one
// row per player concerned (avatar, culture counter, the symbol and the
// change), the rows revealed one after another, each counting its change
// into the culture. Closed by OK at any time.
#include <utility>
#include <vector>

#include "game/table/dialogs/InfoDialogs.h"

namespace Duv {
class AnimNumLabel;
}

namespace Zov {

class CardDefinition;
class Label;
class MilitaryCardDefinition;
class Player;

class ScoringDialog : public BasicInfoDialog {
public:
    using Scores = std::vector<std::pair<Player*, int>>;

    // The scores in seat order; with changeApplied the players' culture
    // already includes them, so the counters start before the change.
    // The card shown is the civil one (a wonder) or else the military one (an event).
    ScoringDialog(const CardDefinition* civil, const MilitaryCardDefinition* military, const Scores& scores,
                  bool changeApplied);
    ~ScoringDialog() override;

    bool Update(float elapsedMs) override;

    // Under RED_CROSS's row: how its culture is shared among the players who
    // built its stages (the owner gets the stages nobody else built), listed
    // round the table from the owner; the players in seat order. Does
    // nothing for any other card.
    void AddRedCrossBreakdown(const CardDefinition* card, Player* owner, const std::vector<Player*>& seated);
    Label* GetBreakdownLabel() const { return m_breakdown; }

    int GetRowCount() const { return int(m_counters.size()); }
    int GetRevealedCount() const { return m_nextRow; }
    Duv::AnimNumLabel* GetCultureCounter(int row) const { return m_counters[size_t(row)]; }
    Duv::AnimNumLabel* GetChangeLabel(int row) const { return m_changes[size_t(row)]; }

private:
    std::vector<Vesk::RefPtr<Duv::AnimNumLabel>> m_counters, m_changes;
    Vesk::RefPtr<Label> m_breakdown;
    float m_cardRight = 0;
    std::vector<int> m_values;
    int m_nextRow = 0;
    float m_revealTimer = 500;
};

}  // namespace Zov
