#pragma once
// A fight in which the owner of HIMEJI_CASTLE may give up one unit to add its
// strength and the castle's bonus: his own aggression (attack), an
// aggression against him (defence, with defence cards from his hand too) or
// a war. A second unit dragged up replaces the first. Confirm and cancel post
// the fight's event once, for the player the dialog holds.
#include <functional>

#include "game/table/dialogs/UnitSacrificingDialog.h"

namespace Zov {

class BaseGameEvent;
class Label;
class UnresolvedAction;

class HimejiCastleSacrificeDialog : public BaseUnitSacrificingDialog {
public:
    // Where the event goes (player, event, commit): by default the session.
    using EventSink = std::function<void(Player* player, BaseGameEvent* event, bool commit)>;

    HimejiCastleSacrificeDialog(Duv::Scene* scene, Player* attacker, Player* defender, bool attacking,
                                const MilitaryCardDefinition* card, int handIndex);
    // The defence against a pending aggression (its recorded attack strength).
    HimejiCastleSacrificeDialog(Duv::Scene* scene, UnresolvedAction* aggression);
    ~HimejiCastleSacrificeDialog() override;

    void RefreshControls() override;
    // Its title plate stands above it: the base rule for 100 more.
    float GetScaleForHeight(float height) const override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool CanSelectHandCard(const MilitaryCardDefinition* card) override;
    void AddUnitToSacrifice(const CardDefinition* unit) override;
    void UpdateTotals() override;
    bool IsDefenceSacrifice() const override { return true; }

    void SetEventSink(EventSink sink) { m_sink = std::move(sink); }
    bool IsWar() const { return m_isWar; }
    bool IsAttacking() const { return m_attacking; }
    bool IsDefence() const { return !m_attacking && !m_isWar; }
    int GetTotal() const { return m_total; }
    int GetNeeded() const { return m_needed; }
    bool IsConfirmEnabled() const { return m_isWar || m_total >= m_needed; }
    bool IsAnswered() const { return m_answered; }
    Duv::Area* GetConfirmButton() const { return m_confirm; }
    Duv::Area* GetCancelButton() const { return m_cancel; }
    Label* GetOwnStrengthLabel() const { return m_ownLabel; }

private:
    void Build(int attackerValue, int defenderValue);
    // The unit given up, or null.
    const CardDefinition* SacrificedUnit() const;
    void Answer(bool confirmed);
    // Whether the attack's event is final at once.
    bool AttackCommits() const;

    Player* m_attacker;
    Player* m_defender;
    const MilitaryCardDefinition* m_card;
    int m_handIndex;
    bool m_attacking;
    bool m_isWar;
    int m_baseStrength = 0;
    int m_total = 0;
    int m_needed = 0;
    bool m_answered = false;
    Vesk::RefPtr<Label> m_ownLabel, m_armyLabel;
    Vesk::RefPtr<Duv::Area> m_confirm, m_cancel;
    EventSink m_sink;
};

}  // namespace Zov
