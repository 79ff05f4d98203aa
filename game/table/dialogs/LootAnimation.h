#pragma once
// A row of a result dialog counting what one side took from the other: the
// attacker's and the defender's numbers count across after a delay, with the
// amount between them, never more than the giver had.
#include "framework/ui/core/Component.h"

namespace Duv {
class AnimNumLabel;
class Area;
class BMLabel;
}  // namespace Duv

namespace Zov {

class LootAnimation : public Duv::Component {
public:
    // A positive amount goes from the defender to the attacker, a negative
    // one the other way; a negative delay leaves both numbers still.
    LootAnimation(const char* icon, int attacker, int defender, int amount, float width, float delay);
    ~LootAnimation() override;

    // What actually moves.
    static int Moved(int attacker, int defender, int amount);

    int GetMoved() const { return m_moved; }
    Duv::AnimNumLabel* GetAttackerNumber() const { return m_attacker; }
    Duv::AnimNumLabel* GetDefenderNumber() const { return m_defender; }
    Duv::BMLabel* GetAmountLabel() const { return m_amount; }
    Duv::Area* GetArrow() const { return m_arrow; }

private:
    int m_moved;
    Vesk::RefPtr<Duv::AnimNumLabel> m_attacker, m_defender;
    Vesk::RefPtr<Duv::BMLabel> m_amount;
    Vesk::RefPtr<Duv::Area> m_arrow;
};

}  // namespace Zov
