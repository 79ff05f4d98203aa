/*
 * Builds the dialog for a fight in which one side may give up a unit, and turns the choice made
 * there into one game event. Both constructors work out the two starting strengths and hand them
 * to Build, which lays out the panel and fixes the total the player has to reach. Each change of
 * unit or hand card leads to UpdateTotals, which sums the player's strength afresh and decides
 * whether confirm is live. Answer then picks the event for a war, a defence or an attack, closes
 * the dialog and passes the event to the sink.
 */
#include "game/table/dialogs/HimejiCastleSacrificeDialog.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/Dialog.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/PlayDefenseCardsDialog.h"
#include "game/table/dialogs/SacrificeTrial.h"
#include "game/session/config/SessionConfig.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

// The default sink. It wraps the raw event in its own reference for the session; with no current
// game, player or event, nothing is submitted.
void Submit(Player* player, BaseGameEvent* event, bool commit)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!session || !player || !event) return;
    session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(event), player, commit);
}

PlayerImage* ImageOf(Player* player) { return player ? player->GetImage() : nullptr; }

}  // namespace

// The base class gets the side that decides here: the attacker when attacking, otherwise the
// defender. A null card counts as no war, so the strengths are then taken by the aggression rules.
HimejiCastleSacrificeDialog::HimejiCastleSacrificeDialog(Duv::Scene* scene, Player* attacker, Player* defender,
                                                         bool attacking, const MilitaryCardDefinition* card,
                                                         int handIndex)
    : BaseUnitSacrificingDialog(scene, attacking ? attacker : defender),
      m_attacker(attacker),
      m_defender(defender),
      m_card(card),
      m_handIndex(handIndex),
      m_attacking(attacking),
      m_isWar(card && card->IsWar()),
      m_sink(&Submit)
{
    PlayerImage* a = ImageOf(attacker);
    PlayerImage* d = ImageOf(defender);
    int attackerValue = 0, defenderValue = 0;
    if (m_isWar) {
        attackerValue = a ? a->GetStrengthAgainst(defender) : 0;
        defenderValue = d ? d->GetWarStrength(attacker) : 0;
    } else {
        attackerValue = a ? a->GetAggressionStrength(d, card) : 0;
        defenderValue = d ? d->GetDefenceStrength(a, false) : 0;
    }
    Build(attackerValue, defenderValue);
}

// Neither attacking nor a war, so IsDefence() holds. The attack strength is the one stored in the
// pending action, not worked out again, while the defence is read from the defender's present
// image. No card is played from a hand here, hence the index -1.
HimejiCastleSacrificeDialog::HimejiCastleSacrificeDialog(Duv::Scene* scene, UnresolvedAction* aggression)
    : BaseUnitSacrificingDialog(scene, aggression ? aggression->target : nullptr),
      m_attacker(aggression ? aggression->owner : nullptr),
      m_defender(aggression ? aggression->target : nullptr),
      m_card(aggression ? aggression->card : nullptr),
      m_handIndex(-1),
      m_attacking(false),
      m_isWar(false),
      m_sink(&Submit)
{
    PlayerImage* d = ImageOf(m_defender);
    Build(aggression ? int(aggression->amount1) : 0, d ? d->GetDefenceStrength(ImageOf(m_attacker), false) : 0);
}

void HimejiCastleSacrificeDialog::Build(int attackerValue, int defenderValue)
{
    SetSize(Vesk::GetGameDesignSize().width - 220, 1376);
    SetVerticalOffset(Vesk::IsWideScreen() ? 20 : 60);
    SetShownMilitaryCard(m_card, kInfoCardX, kInfoCardY, kInfoCardHeight);
    // Only a fight already under way can be put aside; an attack is either
    // confirmed or not played.
    const bool closable = !m_attacking || m_isWar;
    if (m_minimise) m_minimise->SetVisible(closable);
    SetClosableByBack(closable);
    const MyCard* face = GetShownCard();
    // The content starts 80 to the right of the shown card at its scaled width, or at 80 when
    // there is no card face.
    const float left = (face ? kInfoCardX + face->GetWidth() * face->GetScaleX() : 0) + 80;

    const FightPanel fight = AddFightPanel(*this, m_attacker, m_defender, attackerValue, defenderValue);

    const bool sideIsAttacker = m_attacking;
    // The strength before any unit or card is added; UpdateTotals starts from it each time, so
    // repeated changes never pile up. With an attack of 15 against a defence of 12, the attacker
    // starts at 15 and needs 13, while the defender starts at 12 and needs 15: a tie goes to the
    // defender. In a war the needed value is set too, but IsConfirmEnabled ignores it.
    m_baseStrength = sideIsAttacker ? attackerValue : defenderValue;
    // The attacker must exceed the defence; the defender must reach the attack.
    m_needed = sideIsAttacker ? defenderValue + 1 : attackerValue;
    // Only the deciding side's figure is rewritten later; the opponent's stays as the panel was
    // built.
    m_ownLabel = sideIsAttacker ? fight.attack : fight.defence;

    Vesk::RefPtr<Duv::Area> icon(new Duv::Area("Cards/img/strength.png", Duv::kBackgroundImage));
    icon->SetName("strength_icon");
    icon->SetSize(137, 144);
    icon->SetByCenter(true);
    m_armyLabel = new Label("", 12, 8, kStyleWhite, 102, 90);
    m_armyLabel->SetSize(102, 90);
    m_armyLabel->SetFontSize(80);
    m_armyLabel->SetShrinkToFit(true);
    icon->AddChild(m_armyLabel);

    // The keys serve both as captions and as component names: defend and concede for a defence,
    // confirm and pass for a war, confirm and cancel for an attack.
    const char* confirmKey = IsDefence() ? "defend" : "confirm";
    const char* cancelKey = IsDefence() ? "concede" : m_isWar ? "pass" : "cancel";
    m_confirm = MakeCaptionButton(kRoundButton, GameStringsText(confirmKey).CStr(), 400, 123);
    m_confirm->SetName(confirmKey);
    m_cancel = MakeCaptionButton(kRoundButton, GameStringsText(cancelKey).CStr(), 400, 123);
    m_cancel->SetName(cancelKey);

    const float width = GetWidth() - left - 50 - (m_minimise ? m_minimise->GetWidth() : 0);
    BuildUnitsArea(*this, left, 150, width, GetHeight() - 150 - 60, IsDefence(), false, false);
    AddChildAt(icon, left, GetHeight() - 400);
    AddChildAt(m_confirm, GetWidth() / 2 + 190, GetHeight());
    AddChildAt(m_cancel, GetWidth() / 2 - 190, GetHeight());
    // Comes last because it reads the base strength, both labels and the confirm button set up
    // above.
    UpdateTotals();
}

HimejiCastleSacrificeDialog::~HimejiCastleSacrificeDialog() = default;

// Each selected card takes one usable military action, so the test is strict: with two actions a
// third card is refused. Without a player image nothing can be selected.
bool HimejiCastleSacrificeDialog::CanSelectHandCard(const MilitaryCardDefinition*)
{
    const PlayerImage* image = ImageOf(GetPlayer());
    return image && m_selection->GetCardCount() < image->GetUsableMilitaryActions();
}

// The choice is not stored separately but read from the trial image's slots. Returning the first
// selected slot is enough because AddUnitToSacrifice keeps to one unit.
const CardDefinition* HimejiCastleSacrificeDialog::SacrificedUnit() const
{
    for (const TechSlot& slot : GetTrial().GetTrialImage().techSlots)
        if (slot.card && slot.selected > 0) return slot.card;
    return nullptr;
}

void HimejiCastleSacrificeDialog::AddUnitToSacrifice(const CardDefinition* unit)
{
    // One unit at most: the one given up before goes back to the army.
    if (const CardDefinition* given = SacrificedUnit()) TakeUnitFromSacrifice(given);
    // Added only after the take-back: with two slots selected, SacrificedUnit would report just
    // the first and the total would miss the other.
    BaseUnitSacrificingDialog::AddUnitToSacrifice(unit);
}

// Sums base, unit with the castle's bonus, and selected cards. A base of 10, a unit of 3, a bonus
// of 1 and a card worth 4 would give 18. The bonus is added only along with a unit.
void HimejiCastleSacrificeDialog::UpdateTotals()
{
    m_total = m_baseStrength;
    if (const CardDefinition* unit = SacrificedUnit()) m_total += unit->GetStrength() + GetHimejiBonus(m_attacking);
    for (const auto& card : m_selection->GetCards()) m_total += PlayDefenseCardsDialog::DefenceValue(DefinitionOf(card));
    if (m_ownLabel) m_ownLabel->SetText(std::to_string(m_total).c_str());
    if (m_armyLabel) m_armyLabel->SetText(std::to_string(GetStrength()).c_str());
    if (m_confirm && !m_answered)
        m_confirm->SetTexture(Duv::LoadImage(IsConfirmEnabled() ? kRoundButton : kDisabledButton));
    // Totals worked out before the dialog is shown register no hotkeys.
    if (m_shown) RefreshControls();
    GetDialogHost().RefreshTable();
}

float HimejiCastleSacrificeDialog::GetScaleForHeight(float height) const
{
    return BaseUnitSacrificingDialog::GetScaleForHeight(height + 100);
}

// Runs again whenever the totals change, so confirm gains or loses its hotkey as the total crosses
// the needed strength.
void HimejiCastleSacrificeDialog::RefreshControls()
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    if (m_confirm) {
        const bool live = IsConfirmEnabled() && !m_answered;
        m_confirm->SetTapIgnored(!live);
        if (hotkeys) {
            if (live) {
                hotkeys->AddHotkeyComponent(m_confirm, scene);
                hotkeys->AddFocusTarget(Vesk::String(""), m_confirm, scene, 1000);
                hotkeys->BindHotkeyTap("ok", m_confirm, scene);
            } else {
                // The key may still be bound from an earlier, higher total.
                hotkeys->RemoveHotkeyComponent(m_confirm, scene);
            }
        }
    }
    if (m_cancel) {
        m_cancel->SetTapIgnored(m_answered);
        if (hotkeys && !m_answered) hotkeys->AddHotkeyComponent(m_cancel, scene);
    }
    BaseUnitSacrificingDialog::RefreshControls();
}

// A confirm below the needed strength is ignored, while cancel is always accepted until an answer
// is given. A war posts its event either way, a defence posts one of two events, and a cancelled
// attack posts none.
void HimejiCastleSacrificeDialog::Answer(bool confirmed)
{
    if (m_answered || (confirmed && !IsConfirmEnabled())) return;
    // Set before the dialog is hidden and the sink is called, so a further tap during either finds
    // the answer already given.
    m_answered = true;
    PlayButtonSound();
    // On cancel a unit still lying in the sacrifice area is not given up: passing in a war posts a
    // null unit.
    const CardDefinition* unit = confirmed ? SacrificedUnit() : nullptr;
    Player* player = GetPlayer();
    Vesk::RefPtr<BaseGameEvent> event;
    bool commit = true;
    if (m_isWar) {
        event = new EventSacrificeUnitInWar(player, unit);
        commit = !m_attacking;
        // The attacker who may lose a technology to the defender cannot take it back either.
        const PlayerImage* a = ImageOf(m_attacker);
        const PlayerImage* d = ImageOf(m_defender);
        if (m_attacking && a && d && m_card && m_card->GetId() == "WAR_OVER_TECHNOLOGY") {
            // What the defender leads by once the given unit is counted: 20 against 12 with 5
            // given up leaves a margin of 3, and CanTakeTechnology then decides whether to commit.
            // At zero or below the attacker does not lose, and the event stays uncommitted.
            const int given = unit ? unit->GetStrength() + GetHimejiBonus(true) : 0;
            const int margin = d->GetWarStrength(m_attacker) - given - a->GetStrengthAgainst(m_defender);
            if (margin > 0) commit = PlayerImage::CanTakeTechnology(margin, *d, *a);
        }
    } else if (IsDefence()) {
        if (confirmed) {
            Vesk::RefPtr<EventAggresionDefenseWithSacrifice> defence(
                new EventAggresionDefenseWithSacrifice(player, true, unit));
            // The unit may be null here, since hand cards alone can bring the total up to the
            // attack.
            for (int value : GetSelectedValues()) defence->militaryPositions.push_back(value);
            event = defence.Get();
        } else {
            event = new EventAggresionDefense(player, false);
        }
    } else if (confirmed) {
        event = new EventPlayAggressionWithSacrifice(m_attacker, m_defender, m_card, m_handIndex, unit);
        commit = AttackCommits();
    }
    Hide(true);
    // The event is null only for a cancelled attack. The local reference keeps it alive throughout
    // the sink's call.
    if (event && m_sink) m_sink(player, event.Get(), commit);
}

bool HimejiCastleSacrificeDialog::AttackCommits() const
{
    // Committed only while the target could still answer the attack, the
    // unit given up counted.
    const PlayerImage* target = ImageOf(m_defender);
    const PlayerImage* attacker = ImageOf(m_attacker);
    if (!target || !attacker) return false;
    if (target->CanReachDefence(attacker, m_total, true)) return true;
    // A second ground for committing, when the target cannot reach the total: this one card
    // against a target without free workers, provided the session does not resolve events before
    // the player's turn. Without a session or its config the attack stays uncommitted.
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    const SessionConfig* config = session ? session->GetSessionConfig() : nullptr;
    return config && !config->eventsResolvedBeforePlayerTurn && m_card && m_card->GetId() == "ENSLAVE_1" &&
           target->freeWorkers <= 0;
}

bool HimejiCastleSacrificeDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    // The sender is tested for null first, as it would otherwise match a button that does not
    // exist. The tap counts as handled even when Answer refuses it.
    if (tap && sender && (sender == m_confirm.Get() || sender == m_cancel.Get())) {
        Answer(sender == m_confirm.Get());
        return true;
    }
    return BaseUnitSacrificingDialog::OnGesture(sender, event);
}

}  // namespace Zov
