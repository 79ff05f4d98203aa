#include "game/table/dialogs/ChoosePactPartnerDialog.h"

#include <algorithm>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr char kKnob[] = "Cards/img/military/pact_blue_switch.png";
constexpr float kRowHeight = 230, kFirstRow = 50;

void PostOffer(Player* proposer, Player* partner, const MilitaryCardDefinition* card, int handIndex, bool sideA)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!session || !proposer || !partner) return;
    session->SubmitPlayerEvent(
        Vesk::RefPtr<BaseGameEvent>(new EventOfferPact(proposer, partner, card, handIndex, sideA)), proposer, true);
}

Vesk::String KnobPicture(const Player* player)
{
    return player ? Vesk::String("Cards/img/military/pact_") + player->GetColorName() + "_switch.png"
                  : Vesk::String(kKnob);
}

}  // namespace

// --- the switch -------------------------------------------------------------------------------------

PactSwitch::PactSwitch(Player* sideA, Player* sideB, bool flipped)
    : Duv::Area("Cards/img/military/pact_switch.png", Duv::kBackgroundImage), m_sideA(sideA), m_sideB(sideB)
{
    SetName("pact_switch");
    SetSize(240, 80);
    m_first = new Duv::Area(kKnob, Duv::kBackgroundImage);
    m_first->SetSize(80, 80);
    m_second = new Duv::Area(kKnob, Duv::kBackgroundImage);
    m_second->SetSize(80, 80);
    AddChildAt(m_first, flipped ? 160 : 0, 0);
    AddChildAt(m_second, flipped ? 0 : 160, 0);
    Refresh();
}

void PactSwitch::SetPlayers(Player* sideA, Player* sideB)
{
    m_sideA = sideA;
    m_sideB = sideB;
    Refresh();
}

void PactSwitch::Refresh()
{
    m_first->SetTexture(Duv::LoadImage(KnobPicture(m_sideA).CStr()));
    m_second->SetTexture(Duv::LoadImage(KnobPicture(m_sideB).CStr()));
}

// --- the dialog -------------------------------------------------------------------------------------

ChoosePactPartnerDialog::ChoosePactPartnerDialog(const MilitaryCardDefinition* card, Player* proposer,
                                                 const std::vector<Player*>& players)
    : m_card(card), m_proposer(proposer), m_sink(&PostOffer)
{
    SetClosableByBack(true);
    const float n = float(std::max<size_t>(players.size(), 1));
    const bool sides = card && !card->GetPactFlag();
    const float switchHeight = sides ? 120 : 0;
    SetSize(1440, std::max(820.0f, (n - 1) * kRowHeight + 150 + switchHeight));
    if (card) SetTitle(card->GetColoredName().CStr(), true);
    if (m_minimise) m_minimise->SetVisible(false);
    if (sides) {
        m_switch = new PactSwitch(proposer, nullptr, false);
        m_switch->SetScale(1.5f, 1.5f);
        AddChildAt(m_switch, 900 - 180, (n - 1) * kRowHeight + kFirstRow + 70 - 60);
        m_switch->SetVisible(false);
    }
    float y = kFirstRow;
    for (Player* player : players) {
        if (!player || player == proposer) continue;
        Vesk::RefPtr<Duv::Area> row(new Duv::Area("common/frames/beige_middle.png", Duv::kBackgroundImage));
        row->SetName("candidate");
        row->SetSize(1000, kRowHeight - 20);
        row->SetAlpha(0);
        Vesk::RefPtr<Label> name(new Label("", 250, 60, kStyleBasic, 700, 90));
        // The player's own name: shown as text, never as mark-up.
        name->SetRawText(player->Vesk::Player::GetName().CStr());
        row->AddChild(name);
        AddChildAt(row, 400, y);
        m_rows[player] = row;
        y += kRowHeight;
    }
    m_confirm = MakeCaptionButton(kDisabledButton, GameStringsText("confirm").CStr(), 400, 123);
    m_confirm->SetName("confirm");
    AddChildAt(m_confirm, GetWidth() * 2 / 3 - 200, GetHeight() - 62);
    m_cancel = MakeCaptionButton(kRoundButton, GameStringsText("cancel").CStr(), 400, 123);
    m_cancel->SetName("cancel");
    AddChildAt(m_cancel, GetWidth() / 3 - 200, GetHeight() - 62);
}

ChoosePactPartnerDialog::~ChoosePactPartnerDialog() = default;

Duv::Area* ChoosePactPartnerDialog::GetRow(Player* candidate) const
{
    const auto it = m_rows.find(candidate);
    return it == m_rows.end() ? nullptr : it->second.Get();
}

void ChoosePactPartnerDialog::Hide(bool) { Dialog::Hide(true); }

void ChoosePactPartnerDialog::SelectPartner(Player* partner)
{
    if (!m_rows.count(partner)) return;
    m_partner = partner;
    for (auto& [player, row] : m_rows) row->SetAlpha(player == partner ? 255 : 0);
    if (m_switch) {
        m_switch->SetVisible(true);
        SetSides(IsProposerSideA() || !m_switch->GetSideB());
    }
    m_confirm->SetTexture(Duv::LoadImage(kRoundButton));
    if (m_shown) RefreshControls();
}

void ChoosePactPartnerDialog::SetSides(bool proposerIsSideA)
{
    if (!m_switch) return;
    if (proposerIsSideA) m_switch->SetPlayers(m_proposer, m_partner);
    else m_switch->SetPlayers(m_partner, m_proposer);
}

bool ChoosePactPartnerDialog::IsProposerSideA() const { return m_switch && m_switch->GetSideA() == m_proposer; }

void ChoosePactPartnerDialog::RefreshControls()
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    const bool live = m_partner && !m_offered;
    m_confirm->SetTapIgnored(!live);
    if (hotkeys && live) {
        hotkeys->AddHotkeyComponent(m_confirm, scene);
        hotkeys->BindHotkeyTap("ok", m_confirm, scene);
    }
    m_cancel->SetTapIgnored(m_offered);
    for (auto& [player, row] : m_rows) row->SetTapIgnored(m_offered);
    if (m_switch) m_switch->SetTapIgnored(!m_partner || m_offered);
    Dialog::RefreshControls();
}

bool ChoosePactPartnerDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    if (!tap || !sender || m_offered) return Dialog::OnGesture(sender, event);
    for (Duv::Component* c = sender; c && c != this; c = c->GetParent())
        for (auto& [player, row] : m_rows)
            if (row.Get() == c) {
                PlayButtonSound();
                SelectPartner(player);
                return true;
            }
    if (m_switch && sender == m_switch.Get() && m_partner) {
        PlayButtonSound();
        SetSides(!IsProposerSideA());
        return true;
    }
    if (sender == m_cancel.Get()) {
        PlayButtonSound();
        Hide(true);
        return true;
    }
    if (sender == m_confirm.Get() && m_partner) {
        m_offered = true;
        PlayButtonSound();
        RefreshControls();
        int handIndex = -1;
        if (const PlayerImage* image = m_proposer ? m_proposer->GetImage() : nullptr)
            for (size_t i = 0; i < image->militaryHand.size(); ++i)
                if (image->militaryHand[i].card == m_card) {
                    handIndex = int(i);
                    break;
                }
        Hide(true);
        if (m_sink) m_sink(m_proposer, m_partner, m_card, handIndex, IsProposerSideA());
        return true;
    }
    return Dialog::OnGesture(sender, event);
}

}  // namespace Zov
