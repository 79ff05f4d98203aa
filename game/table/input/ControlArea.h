#pragma once
// The in-game controls at the bottom right of the table: the control area
// with the undo and redo buttons on their plates and one round button place
// that shows at most one of end turn, confirm, skip politics or continue (a
// cancel button shares the place); and, above it, the action slots that show
// the civil and military actions left this turn. The widgets decide no
// rules: they show what the table tells them.
#include <functional>
#include <vector>

#include "engine/core/String.h"
#include "framework/ui/core/Area.h"

namespace Duv {
class BMLabel;
}

namespace Zov {

class Button;

class InGameControlArea : public Duv::Area {
public:
    enum ButtonId : int { Undo = 0, Redo, EndTurn, Confirm, PassPolitics, Cancel, Continue, kButtonCount };
    // The normal layout, and the wide one of a low window.
    static constexpr float kWidth = 384.0f, kHeight = 290.0f, kWideWidth = 630.0f, kWideHeight = 147.0f;
    // Texts by table ("gameStrings", "common") and key.
    using TextLookup = std::function<Vesk::String(const char* table, const char* key)>;

    explicit InGameControlArea(bool wide = false, const TextLookup& text = nullptr);
    ~InGameControlArea() override;

    // The button, or null for an unknown id.
    Button* GetButton(int id) const;
    // The id of the button the component is, or -1.
    int FindButton(const Duv::Component* component) const;
    // A hidden button takes no taps; a shown one is enabled or drawn disabled.
    void SetButtonShown(int id, bool shown);
    void SetButtonEnabled(int id, bool enabled);
    bool IsButtonShown(int id) const;
    bool IsButtonEnabled(int id) const;
    void HideTurnButtons();
    void HideUndoRedo();
    // One turn button alone in the round place: the others hidden, this one
    // shown, taking taps when enabled, tinted and tapped no more when not.
    void ShowEndTurnButton(bool enabled) { ShowTurnButton(EndTurn, enabled); }
    void ShowConfirmButton(bool enabled) { ShowTurnButton(Confirm, enabled); }
    void ShowPassPoliticsButton(bool enabled) { ShowTurnButton(PassPolitics, enabled); }
    // A named plate or button ("undoredo_slot", "end_turn", ...), or null.
    Duv::Component* FindPart(const char* name) const;

private:
    void AddPart(Duv::Component* part, const char* name);
    void ShowTurnButton(int id, bool enabled);

    std::vector<Vesk::RefPtr<Duv::Component>> m_parts;
    std::vector<Vesk::RefPtr<Button>> m_buttons;
    std::vector<bool> m_enabled;
};

// The civil and military actions of the shown player as two strips of slot
// frames filled from the right, a ball in each action left; a frame without
// a ball is a spent action, a ball without a frame an action over the total.
class InGameActionSlots : public Duv::Area {
public:
    InGameActionSlots();
    ~InGameActionSlots() override;

    // The TOVARIK token beside the civil strip.
    void ShowTovarikToken(bool on);
    bool IsTovarikTokenShown() const { return m_tovarikShown; }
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
    // The strips' cells, slot 0 (the rightmost) first, and whether a cell holds a ball.
    std::vector<Duv::Area*> GetCells(int part) const;
    static bool HasBall(const Duv::Area* cell);
    Duv::Area* GetTovarikToken() const { return m_tovarikToken.Get(); }

private:
    struct StripLook;
    void Rebuild();
    void BuildSlotStrip(Duv::Area& strip, int total, int left, float rightMargin, const StripLook& look);

    Vesk::RefPtr<Duv::Area> m_civil, m_military;
    Vesk::RefPtr<Duv::Area> m_tovarikToken;
    bool m_tovarikShown = false;
    bool m_partShown[2] = {true, true};
    int m_civilTotal = 0, m_civilAvailable = 0, m_militaryTotal = 0, m_militaryAvailable = 0;
};

}  // namespace Zov
