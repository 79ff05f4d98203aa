#pragma once
// The answer of the target of an aggression: the attack against his
// defence, military cards dragged from his hand into the defence slots to
// raise it (as many as his usable military actions), then defend (only once
// the defence reaches the attack) or concede. The answer is posted once, for
// the defender the dialog holds.
#include <functional>

#include "game/rules/image/UnresolvedAction.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"

namespace Zov {

class Avatar;
class Label;

// The top of the fight dialogs: the attack and the defence on a panel
// between the attacker's and the defender's portraits, the aggression's
// mark between the numbers.
struct FightPanel {
    Vesk::RefPtr<Duv::Area> panel;
    Vesk::RefPtr<Avatar> attackerAvatar, defenderAvatar;
    Vesk::RefPtr<Label> attack, defence;
};
FightPanel AddFightPanel(Dialog& dialog, Player* attacker, Player* defender, int attack, int defence);

class PlayDefenseCardsDialog : public DialogWithMilitaryHand {
public:
    // Where the answer goes: by default the defence event (400035) of the defender.
    using AnswerSink = std::function<void(Player* defender, bool defend, const std::vector<int>& cards)>;

    PlayDefenseCardsDialog(UnresolvedAction* aggression, Duv::Scene* scene);
    ~PlayDefenseCardsDialog() override;

    void Show() override;
    void Hide(bool remove) override;
    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;
    void OnHandCardSelected(const MilitaryCardDefinition* card, int value) override;
    void OnHandCardDeselected(const MilitaryCardDefinition* card, int value) override;
    bool CanSelectHandCard(const MilitaryCardDefinition* card) override;

    // A bonus card counts its defence value (twice its age), any other card 1.
    static int DefenceValue(const MilitaryCardDefinition* card);

    void SetAnswerSink(AnswerSink sink) { m_sink = std::move(sink); }
    int GetAttack() const { return m_attack; }
    int GetDefence() const { return m_defence; }
    int GetSlotCount() const { return m_slots; }
    bool IsDefended() const { return m_defence >= m_attack; }
    Duv::Area* GetDefendButton() const { return m_defend; }
    Duv::Area* GetConcedeButton() const { return m_concede; }
    Label* GetAttackLabel() const { return m_attackLabel; }
    Label* GetDefenceLabel() const { return m_defenceLabel; }
    // The empty slot of that index the chosen cards lie over (the tutorial points at it); null out of range.
    Duv::Component* GetDefenceSlot(int index) const;
    Avatar* GetAttackerAvatar() const { return m_attackerAvatar; }
    Avatar* GetDefenderAvatar() const { return m_defenderAvatar; }

private:
    void UpdateDefence();

    Player* m_defender;
    int m_attack;
    int m_defence;
    int m_slots;
    bool m_answered = false;
    Vesk::RefPtr<Duv::Area> m_defend, m_concede;
    Vesk::RefPtr<Label> m_attackLabel, m_defenceLabel;
    Vesk::RefPtr<Avatar> m_attackerAvatar, m_defenderAvatar;
    Vesk::RefPtr<Duv::PlayerHand> m_slotRow;
    AnswerSink m_sink;
};

}  // namespace Zov
