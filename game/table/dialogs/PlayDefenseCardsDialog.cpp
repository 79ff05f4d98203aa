/*
 * Lets a defender choose cards against an attack and sends back one answer. The constructor reads
 * attack, base defence and slot count from the aggression, then lays out the fight panel, slots,
 * selection and hand. Selecting or deselecting a card changes m_defence and runs UpdateDefence,
 * which redraws the number and the defend button; RefreshControls decides whether that button
 * takes taps. OnGesture passes the final answer to m_sink, by default PostDefence, and hides the
 * dialog.
 */
#include "game/table/dialogs/PlayDefenseCardsDialog.h"

#include <algorithm>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/Dialog.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "framework/ui/cards/CompositeCard.h"

namespace Zov {

namespace {

void PostDefence(Player* defender, bool defend, const std::vector<int>& cards)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    // With no current game or no defender the answer is dropped silently.
    if (!session || !defender) return;
    Vesk::RefPtr<EventAggresionDefense> event(new EventAggresionDefense(defender, defend));
    // A concession is sent without card positions, whatever the caller passed in.
    if (defend) event->militaryPositions.assign(cards.begin(), cards.end());
    session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(event.Get()), defender, true);
}

}  // namespace

// Selecting adds this value and deselecting subtracts it, so it must give the same result for the
// same card both times. A null or non-bonus card counts 1; a bonus card of age 3 without a value
// of its own counts 6.
int PlayDefenseCardsDialog::DefenceValue(const MilitaryCardDefinition* card)
{
    if (!card || !card->IsBonus()) return 1;
    // The value the session counts; twice the age when the card gives none.
    return card->GetDefenceValue() > 0 ? card->GetDefenceValue() : 2 * card->GetAge();
}

FightPanel AddFightPanel(Dialog& dialog, Player* attacker, Player* defender, int attack, int defence)
{
    // The attack against the defence between the two players' portraits.
    constexpr float kWidth = 600, kHeight = 180;
    Vesk::RefPtr<Duv::Area> panel(new Duv::Area("GameScene/dialogs/agression/top_panel.png", Duv::kBackgroundImage));
    panel->SetName("top");
    panel->SetSize(kWidth, kHeight);
    panel->SetByCenter(true);
    dialog.AddChildAt(panel, dialog.GetWidth() / 2, 90);
    FightPanel made;
    made.panel = panel;
    for (const bool attackerSide : {true, false}) {
        Vesk::RefPtr<Avatar> avatar = MakeDialogAvatar(attackerSide ? attacker : defender, 250);
        avatar->SetStrengthVisible(false);
        avatar->SetName(attackerSide ? "attacker" : "defender");
        panel->AddChildAt(avatar, attackerSide ? -16 : kWidth - 16, kHeight / 2);
        (attackerSide ? made.attackerAvatar : made.defenderAvatar) = avatar;
    }
    // Dark ink: the panel is light paper in our art, where white would not read.
    for (const bool attackerSide : {true, false}) {
        // The two 200 wide labels start at x 30 and 370, mirrored about the centre at 300, which
        // leaves room for the 100 wide icon between them.
        Vesk::RefPtr<Label> label(new Label(std::to_string(attackerSide ? attack : defence).c_str(),
                                            kWidth / 2 + (attackerSide ? -270 : 70), 40, kStyleBasic, 200, 100));
        label->SetFontSize(90);
        label->SetHAlign(attackerSide ? 3 : 1);
        label->SetName(attackerSide ? "attack" : "defence");
        panel->AddChild(label);
        (attackerSide ? made.attack : made.defence) = label;
    }
    Vesk::RefPtr<Duv::Area> icon(new Duv::Area("GameScene/dialogs/agression/aggr_icon.png", Duv::kBackgroundImage));
    icon->SetName("aggression");
    icon->SetSize(100, 100);
    icon->SetByCenter(true);
    panel->AddChildAt(icon, kWidth / 2, kHeight / 2);
    return made;
}

// A null aggression is tolerated: attack, defence and slots stay 0 and there is no defender, so
// PostDefence would send nothing.
PlayDefenseCardsDialog::PlayDefenseCardsDialog(UnresolvedAction* aggression, Duv::Scene* scene)
    : DialogWithMilitaryHand(scene),
      m_defender(aggression ? aggression->target : nullptr),
      m_attack(aggression ? int(aggression->amount1) : 0),
      m_defence(0),
      m_slots(0),
      m_sink(&PostDefence)
{
    SetSize(1600, 880);
    SetDrawLayer(7);
    SetAnimLayer(7);
    SetClosableByBack(true);
    Player* attacker = aggression ? aggression->owner : nullptr;
    PlayerImage* image = m_defender ? m_defender->GetImage() : nullptr;
    if (image) {
        m_defence = image->GetDefenceStrength(attacker ? attacker->GetImage() : nullptr, false);
        // A negative action count would break the slot loop and the selection limit, so it is
        // raised to 0.
        m_slots = std::max(0, image->GetUsableMilitaryActions());
    }

    SetShownMilitaryCard(aggression ? aggression->card : nullptr, -100, 80, 720);
    const MyCard* shown = GetShownCard();
    // The right edge uses the scaled width, since the slots and the hand are placed beside the
    // card as drawn. Without a card it is 0 and the panel starts at x 150.
    const float cardRight = shown ? shown->GetX() + shown->GetWidth() * shown->GetScaleX() : 0;

    const FightPanel fight = AddFightPanel(*this, attacker, m_defender, m_attack, 0);
    m_attackerAvatar = fight.attackerAvatar;
    m_defenderAvatar = fight.defenderAvatar;
    m_attackLabel = fight.attack;
    m_defenceLabel = fight.defence;
    // The panel was built with defence 0; the label stays blank until UpdateDefence writes the
    // real starting value at the end of the constructor.
    m_defenceLabel->SetText("");

    // The slots the chosen cards lie over, on a dark panel, and the hand below them.
    const float panelX = cardRight + 150, panelY = 150, panelW = GetWidth() - 150 - panelX, panelH = GetHeight() * 0.25f;
    Vesk::RefPtr<Duv::Area> dark(new Duv::Area("GameScene/dialogs/agression/dark_panel.png", Duv::kBackgroundImage));
    dark->SetName("slots");
    dark->SetSize(panelW, panelH);
    dark->SetPosition(panelX, panelY);
    InsertChildBefore(dark, m_selection);
    // Card width follows from the row height through the 650 to 746 image ratio: the 880 high
    // dialog gives a panel of 220, a row of 160 and cards about 139 wide.
    const float cardW = (panelH - 60) * 650 / 746;
    const int n = m_slots;
    // Each slot gets 1.2 card widths until the row reaches the panel width less 160. In an 800
    // wide panel three slots take about 502, while four would need 669 and are held to 640.
    const float rowW = std::min(cardW * 1.2f * float(n), panelW - 160);
    m_slotRow = new Duv::PlayerHand(Duv::kHandRow, Duv::kHandLeft);
    m_slotRow->SetName("slotRow");
    m_slotRow->SetSpacing(-0.5f, 0.2f);
    m_slotRow->SetPosition((panelW - rowW) / 2 + panelX + 50, panelY + 30);
    // A very wide shown card can make panelW - 160 negative, which must not become a row width.
    m_slotRow->SetSize(std::max(rowW, 0.0f), panelH - 60);
    InsertChildBefore(m_slotRow, m_selection);
    Vesk::RefPtr<Duv::Area> shield(new Duv::Area("GameScene/dialogs/agression/shield.png", Duv::kBackgroundImage));
    shield->SetName("shield");
    shield->SetSize(237, 256);
    shield->SetByCenter(true);
    dark->AddChildAt(shield, 0, panelH / 2);
    for (int i = 0; i < n; ++i) {
        Vesk::RefPtr<Duv::CompositeCard> slot(new Duv::CompositeCard());
        slot->SetFrontImage("GameScene/dialogs/agression/card_slot.png");
        slot->SetFacing(Duv::kFacingUp);
        slot->SetSize(cardW, cardW * 746 / 650);
        // The slots are a fixed backdrop, so the player must not be able to drag them out of the
        // row.
        slot->SetDragIgnored(true);
        m_slotRow->AddCard(slot, 0);
    }
    m_slotRow->Layout(0);
    // Cards dropped into the selection lie over the slots.
    const float gap = n > 1 ? std::clamp((rowW - cardW * float(n)) / (float(n - 1) * cardW), -0.5f, 0.2f) : 0.2f;
    // The gap is the spare row width per interval, as a fraction of a card. With the 640 row, four
    // cards get about 0.2 and six get about -0.28, so they overlap. One slot or none takes 0.2
    // directly, because n - 1 would otherwise divide by zero.
    m_selection->SetPosition(m_slotRow->GetX(), m_slotRow->GetY());
    // With no slots rowW is 0, so the selection keeps the width of one card.
    m_selection->SetSize(std::max(rowW, cardW), panelH - 60);
    m_selection->SetSpacing(-0.5f, gap);
    m_selection->SetAlignment(Duv::kHandLeft);
    m_selection->SetExtensionMargins(30, 30, 30, 30);
    m_hand->SetPosition(panelX, panelY + panelH + 30);
    // The hand fills the space from 30 below the slot panel down to 140 above the dialog's bottom
    // edge: y 400 to 740 at height 880.
    m_hand->SetSize(panelW, GetHeight() - 140 - (panelY + panelH + 30));
    m_hand->SetSpacing(-0.5f, 0.2f);
    Vesk::RefPtr<Duv::Area> arrow(new Duv::Area("GameScene/dialogs/agression/arrow.png", Duv::kBackgroundImage));
    arrow->SetName("arrow");
    arrow->SetSize(63, 147);
    arrow->SetByCenter(true);
    AddChildAt(arrow, panelX + panelW + 50, panelY + panelH + 30);
    // The hand drawn above everything else.
    RemoveChild(m_hand);
    AddChild(m_hand);

    m_defend = MakeCaptionButton(kRoundButton, GameStringsText("defend").CStr(), 400, 123);
    m_defend->SetName("defend");
    AddChildAt(m_defend, GetWidth() * 2 / 3, GetHeight());
    m_concede = MakeCaptionButton(kRoundButton, GameStringsText("concede").CStr(), 400, 123);
    m_concede->SetName("concede");
    AddChildAt(m_concede, GetWidth() / 3, GetHeight());

    FillHand(m_defender, false);
    m_hand->Layout(0);
    // Needs the defend button and the defence label, so it runs after both exist. It also shows
    // the starting state, where the base defence alone may already reach the attack.
    UpdateDefence();
    // Raised last, when the slots, hand and buttons a tutorial step may point at are in place.
    GetDialogHost().RaiseTutorialTrigger(TutorialTrigger::DefenseShown);
}

PlayDefenseCardsDialog::~PlayDefenseCardsDialog() = default;

Duv::Component* PlayDefenseCardsDialog::GetDefenceSlot(int index) const
{
    if (!m_slotRow || index < 0 || index >= m_slotRow->GetCardCount()) return nullptr;
    return m_slotRow->GetCard(index);
}

void PlayDefenseCardsDialog::Show()
{
    ShowDimmer(6, 0.5f, 0.5f);
    Dialog::Show();
}

// Takes back the dimmer that Show put up, so each way of closing should pass through here;
// OnGesture does so after an answer.
void PlayDefenseCardsDialog::Hide(bool remove)
{
    HideDimmer(0.5f);
    Dialog::Hide(remove);
}

bool PlayDefenseCardsDialog::CanSelectHandCard(const MilitaryCardDefinition*)
{
    // The card itself does not matter, just the count: with two slots a third card is refused, and
    // with none every card is.
    return m_selection->GetCardCount() < m_slots;
}

void PlayDefenseCardsDialog::OnHandCardSelected(const MilitaryCardDefinition* card, int)
{
    // With attack 9 and defence 5, a plain card gives 6 and a bonus card worth 4 then gives 10,
    // which is enough to defend.
    m_defence += DefenceValue(card);
    UpdateDefence();
}

void PlayDefenseCardsDialog::OnHandCardDeselected(const MilitaryCardDefinition* card, int)
{
    m_defence -= DefenceValue(card);
    UpdateDefence();
}

// Must follow every change to m_defence, or the number and the button image go stale. It does not
// change whether the button accepts taps.
void PlayDefenseCardsDialog::UpdateDefence()
{
    const bool defended = IsDefended();
    m_defend->SetTexture(Duv::LoadImage(defended ? kRoundButton : kDisabledButton));
    m_defend->SetEffect("pulsing", !defended);
    m_defenceLabel->SetText(std::to_string(m_defence).c_str());
    GetDialogHost().RefreshTable();
}

void PlayDefenseCardsDialog::RefreshControls()
{
    EnableCardDragging();
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    // Conceding is possible at any defence value, so this button does not depend on IsDefended.
    m_concede->SetTapIgnored(false);
    if (hotkeys) {
        hotkeys->AddHotkeyComponent(m_concede, scene);
        hotkeys->BindHotkeyTap("pass", m_concede, scene);
        hotkeys->AddFocusTarget(Vesk::String(""), m_concede, scene, 1000);
    }
    const bool defended = IsDefended();
    m_defend->SetTapIgnored(!defended);
    if (hotkeys) {
        if (defended) {
            hotkeys->AddHotkeyComponent(m_defend, scene);
            hotkeys->BindHotkeyTap("defend", m_defend, scene);
            hotkeys->AddFocusTarget(Vesk::String(""), m_defend, scene, 1000);
        } else {
            // Taking a card back can drop the defence below the attack again, so a shortcut
            // registered earlier has to be removed.
            hotkeys->RemoveHotkeyComponent(m_defend, scene);
        }
    }
    Dialog::RefreshControls();
}

bool PlayDefenseCardsDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    DialogHost& host = GetDialogHost();
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    // While the tutorial waits for a tap, gestures stop here and reach neither the buttons nor the
    // cards; a tap just moves the tutorial on.
    if (host.IsTutorialWaitingForTap()) {
        if (tap) host.ContinueTutorialAfterTap();
        return true;
    }
    const bool defend = sender == m_defend.Get();
    if (tap && (defend || sender == m_concede.Get())) {
        // The tutorial sees the tap before the answer is handled. When it returns true the tap is
        // used up and the dialog stays open and unanswered.
        if (host.SendTutorialTrigger(defend ? TutorialAction::DefenseConfirm : TutorialAction::DefenseConcede)) return true;
        // One answer per dialog: a second tap before it closes posts nothing.
        if (m_answered) return true;
        PlayButtonSound();
        // Checked again here so that a defend tap arriving with too little defence cannot reach
        // the sink. The dialog stays open for more cards.
        if (defend && !IsDefended()) return true;
        // Set before the sink and Hide run, so a tap arriving during either finds the dialog
        // already answered.
        m_answered = true;
        // Conceding passes an empty list even if cards lie in the slots. With an empty sink
        // nothing is sent, but the dialog still closes.
        if (m_sink) m_sink(m_defender, defend, defend ? GetSelectedValues() : std::vector<int>{});
        Hide(true);
        return true;
    }
    // Gestures not handled above, such as those on cards, go to the base class.
    return DialogWithMilitaryHand::OnGesture(sender, event);
}

}  // namespace Zov
