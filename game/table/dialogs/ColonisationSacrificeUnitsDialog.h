#pragma once
// The winner of a colonisation auction at this machine sends colonists:
// units given up, bonus cards and, with the leader KOSTRELA, a bought bonus,
// until their force reaches the winning bid. "Colonize" hands the choice to
// the sacrifice state once; an insufficient choice is refused there with the
// error sound and every trial mark stays.
#include <functional>
#include <vector>

#include "game/table/dialogs/UnitSacrificingDialog.h"

namespace Zov {

class ColonisationSacrificeDialog;
class Label;

class ColonisationSacrificeUnitsDialog : public BaseUnitSacrificingDialog {
public:
    // Where the choice goes (true when it was sent): by default the confirm
    // of the sacrifice state the session is in.
    using ChoiceSink =
        std::function<bool(const std::vector<Vesk::String>& units, const std::vector<Vesk::String>& cards)>;

    // The model (may be null) receives the force and the bought bonus for the hint.
    ColonisationSacrificeUnitsDialog(Duv::Scene* scene, Player* winner, int requiredStrength,
                                     const MilitaryCardDefinition* territory, ColonisationSacrificeDialog* model);
    ~ColonisationSacrificeUnitsDialog() override;

    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool CanSelectHandCard(const MilitaryCardDefinition* card) override;
    void UpdateTotals() override;

    bool IsColoniseButton(const Duv::Component* component) const { return component && component == m_colonise.Get(); }
    void SetChoiceSink(ChoiceSink sink) { m_sink = std::move(sink); }
    int GetColonisationForce() const { return m_force; }
    int GetRequiredStrength() const { return m_required; }
    bool IsSent() const { return m_sent; }
    Duv::Area* GetColoniseButton() const { return m_colonise; }
    Label* GetForceLabel() const { return m_forceLabel; }
    Label* GetStrengthLabel() const { return m_strengthLabel; }

    // What the winner's colonisation modifier adds (none without one).
    Duv::Area* GetModifierPicture() const { return m_modifier; }

private:
    int m_required;
    int m_force = 0;
    const MilitaryCardDefinition* m_territory;
    ColonisationSacrificeDialog* m_model;
    bool m_sent = false;
    Vesk::RefPtr<Duv::Area> m_colonise;
    Vesk::RefPtr<Label> m_forceLabel, m_strengthLabel;
    Vesk::RefPtr<Duv::Area> m_modifier;
    ChoiceSink m_sink;
};

}  // namespace Zov
