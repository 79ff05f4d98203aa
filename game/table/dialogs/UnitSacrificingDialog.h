#pragma once
// The dialogs in which a player gives up military units (dragged from his
// army up into the sacrifice strip and back), picks military cards from his
// hand and, with the leader KOSTRELA, buys a bonus with resources. Every
// choice is tried on the dialog's own copy of the board; the live board is
// only changed by the event the confirmation posts.
#include <array>
#include <memory>

#include "game/table/dialogs/DialogWithMilitaryHand.h"

namespace Zov {

class CardDefinition;
class EventSacrificeUnits;
class PlayerMilitaryVis;
class SacrificeTrial;
class UnitSlot;

class MilitaryArmyVisSlot;

// The colonisation dialogs' frame, drawn stretched around its content.
Vesk::RefPtr<Duv::Area> MakeColonisationFrame();
// The player's landscape (or the castle's picture) behind a frame, the band
// between the two picture heights filling it, clipped inside its rim; the
// caller adds it before the frame.
Vesk::RefPtr<Duv::Component> MakeArmyLandscape(const Duv::Component& container, const Player* player, float bandTop,
                                               float bandBottom, bool castle);
// A dark panel in a frame centred on the container's bottom edge and a hand
// over it, at the scale, added to the parent; answers the hand.
Vesk::RefPtr<Duv::PlayerHand> AddMilitaryHandArea(Duv::Component& parent, const Duv::Component& container,
                                                  float scale);

class BaseUnitSacrificingDialog : public DialogWithMilitaryHand {
public:
    // A bonus of n bought for the triangular price of n in resources.
    class KostrelaButton : public Duv::Area {
    public:
        KostrelaButton(int bonus, bool enabled);
        void SetSelected(bool selected);
        bool IsEnabled() const { return m_enabled; }
        bool IsSelected() const { return m_selected; }

    private:
        bool m_enabled;
        bool m_selected = false;
    };

    BaseUnitSacrificingDialog(Duv::Scene* scene, Player* player);
    ~BaseUnitSacrificingDialog() override;

    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;
    void OnHandCardSelected(const MilitaryCardDefinition* card, int value) override;
    void OnHandCardDeselected(const MilitaryCardDefinition* card, int value) override;

    virtual void AddUnitToSacrifice(const CardDefinition* unit);
    virtual void UpdateTotals() {}
    virtual bool IsDefenceSacrifice() const { return false; }

    // One unit of that card kept again (false when none was given up).
    bool TakeUnitFromSacrifice(const CardDefinition* unit);
    void RefreshArmies();
    // The selected bonus (0 to 3); 0 without buttons.
    int GetKostrelaBonus() const;
    // The colonisation force of the trial, with the bought bonus once a
    // unit goes (a bought bonus alone sends nobody).
    int GetTrialColonisationForce() const;
    void ClearBonusSelection();
    // Every trial choice undone.
    void ResetUnits();
    // Units (then the leader once per bonus point) and the picked cards.
    void FillSacrificeEvent(EventSacrificeUnits* event) const;

    Player* GetPlayer() const { return m_player; }
    int GetStrength() const { return m_strength; }
    const SacrificeTrial& GetTrial() const { return *m_trial; }
    PlayerMilitaryVis* GetSacrificeDisplay() const { return m_sacrificeDisplay; }
    PlayerMilitaryVis* GetArmyDisplay() const { return m_armyDisplay; }
    // The armies the units given up form.
    MilitaryArmyVisSlot* GetTacticCell() const { return m_tacticCell; }
    Duv::Area* GetUpperFrame() const { return m_upperFrame; }
    Duv::Area* GetLowerFrame() const { return m_lowerFrame; }
    KostrelaButton* GetKostrelaButton(int n) const { return n >= 0 && n < 4 ? m_kostrela[size_t(n)].Get() : nullptr; }

protected:
    // The two displays, the hand and its selection and the bonus buttons,
    // laid out in the parent (the dialog or a part of it) from (x, y).
    void BuildUnitsArea(Duv::Component& parent, float x, float y, float width, float height, bool withHand,
                        bool bonusCardsOnly, bool withKostrela);
    // The player who tries from now on (the trial starts again from his board).
    void SetPlayer(Player* player);
    // A card a colony takes: a bonus card always; with the leader
    // TORBIS_FELNOR any other too, while fewer than two others are picked.
    bool CanSendToColony(const MilitaryCardDefinition* card) const;
    SacrificeTrial& Trial() { return *m_trial; }

private:
    void FillDisplays();
    // The tactic cells from the trial's marks.
    void ShowTacticArmies();
    UnitSlot* SlotOf(Duv::Component* sender) const;
    bool InDisplay(UnitSlot* slot, PlayerMilitaryVis* display) const;

    Player* m_player = nullptr;
    std::unique_ptr<SacrificeTrial> m_trial;
    Vesk::RefPtr<PlayerMilitaryVis> m_sacrificeDisplay, m_armyDisplay;
    Vesk::RefPtr<Duv::Area> m_upperFrame, m_lowerFrame;
    Vesk::RefPtr<MilitaryArmyVisSlot> m_tacticCell;
    std::array<Vesk::RefPtr<KostrelaButton>, 4> m_kostrela;
    int m_strength = 0;
    const CardDefinition* m_draggedCard = nullptr;
    bool m_dragFromSacrifice = false;
    Vesk::RefPtr<Duv::Area> m_draggedToken;
};

}  // namespace Zov
