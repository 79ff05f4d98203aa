#pragma once
// The in-game controls at the bottom right of the table: the control area
// with its buttons (undo, redo, end turn, confirm, pass politics, cancel,
// continue) and, above it, the action slots that show the civil and
// military actions left this turn.
#include <vector>

#include "framework/ui/core/Area.h"

namespace Duv {
class BMLabel;
}

namespace Zov {

class InGameControlArea : public Duv::Area {
public:
    enum ButtonId : int { Undo = 0, Redo, EndTurn, Confirm, PassPolitics, Cancel, Continue, kButtonCount };
    static constexpr float kWidth = 520.0f, kHeight = 120.0f;

    InGameControlArea();
    ~InGameControlArea() override;

    // The button, or null for an unknown id.
    Duv::Area* GetButton(int id) const;
    // The id of the button the component is, or -1.
    int FindButton(const Duv::Component* component) const;
    // A shown button is enabled or dimmed; a hidden one takes no taps.
    void SetButtonShown(int id, bool shown);
    void SetButtonEnabled(int id, bool enabled);
    bool IsButtonEnabled(int id) const;

private:
    std::vector<Vesk::RefPtr<Duv::Area>> m_buttons;
    std::vector<bool> m_enabled;
};

class InGameActionSlots : public Duv::Area {
public:
    InGameActionSlots();
    ~InGameActionSlots() override;

    void SetSpecialSlot(bool on);
    bool IsSpecialSlotOn() const { return m_special; }
    void SetCivilActions(int total, int available);
    void SetMilitaryActions(int total, int available);
    int GetCivilTotal() const { return m_civilTotal; }
    int GetCivilAvailable() const { return m_civilAvailable; }
    int GetMilitaryTotal() const { return m_militaryTotal; }
    int GetMilitaryAvailable() const { return m_militaryAvailable; }
    // The two parts (0 civil, 1 military) a tutorial brings in one by one.
    Duv::Component* GetPart(int part) const;
    void SetPartShown(int part, bool shown);
    bool IsPartShown(int part) const { return part >= 0 && part < 2 && m_partShown[part]; }

private:
    Vesk::RefPtr<Duv::BMLabel> m_civil, m_military;
    Vesk::RefPtr<Duv::Area> m_specialSlot;
    bool m_special = false;
    bool m_partShown[2] = {true, true};
    int m_civilTotal = 0, m_civilAvailable = 0, m_militaryTotal = 0, m_militaryAvailable = 0;
};

}  // namespace Zov
