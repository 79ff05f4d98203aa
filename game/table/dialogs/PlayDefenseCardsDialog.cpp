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
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

void PostDefence(Player* defender, bool defend, const std::vector<int>& cards)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!session || !defender) return;
    Vesk::RefPtr<EventAggresionDefense> event(new EventAggresionDefense(defender, defend));
    if (defend) event->militaryPositions.assign(cards.begin(), cards.end());
    session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(event.Get()), defender, true);
}

}  // namespace

int PlayDefenseCardsDialog::DefenceValue(const MilitaryCardDefinition* card)
{
    if (!card || !card->IsBonus()) return 1;
    // The value the session counts; twice the age when the card gives none.
    return card->GetDefenceValue() > 0 ? card->GetDefenceValue() : 2 * card->GetAge();
}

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
        m_slots = std::max(0, image->GetUsableMilitaryActions());
    }

    Vesk::RefPtr<Duv::Area> panel(new Duv::Area("GameScene/dialogs/agression/top_panel.png", Duv::kBackgroundImage));
    panel->SetSize(600, 180);
    panel->SetByCenter(true);
    AddChildAt(panel, GetWidth() / 2, 90);
    m_attackLabel = new Label(std::to_string(m_attack).c_str(), 600 / 2 - 270, 40, kStyleWhite, 200, 100);
    m_attackLabel->SetFontSize(90);
    m_attackLabel->SetHAlign(3);
    panel->AddChild(m_attackLabel);
    m_defenceLabel = new Label("", 600 / 2 + 70, 40, kStyleWhite, 200, 100);
    m_defenceLabel->SetFontSize(90);
    m_defenceLabel->SetHAlign(1);
    panel->AddChild(m_defenceLabel);

    // The slots the chosen cards lie in, and the hand below them.
    const float panelX = 370, panelY = 150, panelW = GetWidth() - 150 - panelX, panelH = GetHeight() * 0.25f;
    const float cardW = (panelH - 60) * 650 / 746;
    const float rowW = std::min(cardW * 1.2f * float(m_slots), panelW - 160);
    m_selection->SetPosition((panelW - rowW) / 2 + panelX + 50, panelY + 30);
    m_selection->SetSize(std::max(rowW, cardW), panelH - 60);
    m_hand->SetPosition(panelX, panelY + panelH + 30);
    m_hand->SetSize(panelW, GetHeight() - 140 - (panelY + panelH + 30));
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
    UpdateDefence();
    GetDialogHost().RaiseTutorialTrigger(TutorialTrigger::DefenseShown);
}

PlayDefenseCardsDialog::~PlayDefenseCardsDialog() = default;

void PlayDefenseCardsDialog::Show()
{
    ShowDimmer(6, 0.5f, 0.5f);
    Dialog::Show();
}

void PlayDefenseCardsDialog::Hide(bool remove)
{
    HideDimmer(0.5f);
    Dialog::Hide(remove);
}

bool PlayDefenseCardsDialog::CanSelectHandCard(const MilitaryCardDefinition*)
{
    return m_selection->GetCardCount() < m_slots;
}

void PlayDefenseCardsDialog::OnHandCardSelected(const MilitaryCardDefinition* card, int)
{
    m_defence += DefenceValue(card);
    UpdateDefence();
}

void PlayDefenseCardsDialog::OnHandCardDeselected(const MilitaryCardDefinition* card, int)
{
    m_defence -= DefenceValue(card);
    UpdateDefence();
}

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
    m_concede->SetTapIgnored(false);
    if (hotkeys) {
        hotkeys->AddHotkeyComponent(m_concede, scene);
        hotkeys->BindHotkeyTap("pass", m_concede, scene);
    }
    const bool defended = IsDefended();
    m_defend->SetTapIgnored(!defended);
    if (hotkeys) {
        if (defended) {
            hotkeys->AddHotkeyComponent(m_defend, scene);
            hotkeys->BindHotkeyTap("defend", m_defend, scene);
        } else {
            hotkeys->RemoveHotkeyComponent(m_defend, scene);
        }
    }
    Dialog::RefreshControls();
}

bool PlayDefenseCardsDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    DialogHost& host = GetDialogHost();
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    if (host.IsTutorialWaitingForTap()) {
        if (tap) host.ContinueTutorialAfterTap();
        return true;
    }
    const bool defend = sender == m_defend.Get();
    if (tap && (defend || sender == m_concede.Get())) {
        if (host.SendTutorialTrigger(defend ? TutorialAction::DefenseConfirm : TutorialAction::DefenseConcede)) return true;
        // One answer per dialog: a second tap before it closes posts nothing.
        if (m_answered) return true;
        PlayButtonSound();
        if (defend && !IsDefended()) return true;
        m_answered = true;
        if (m_sink) m_sink(m_defender, defend, defend ? GetSelectedValues() : std::vector<int>{});
        Hide(true);
        return true;
    }
    return DialogWithMilitaryHand::OnGesture(sender, event);
}

}  // namespace Zov
