#include "game/table/dialogs/ChooseOpponentDialog.h"

#include <algorithm>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr char kRoundButton[] = "common/frames/normal_but.png";
constexpr char kDisabledButton[] = "common/frames/normal_but_dis.png";

void PostPlay(Player* attacker, Player* target, const MilitaryCardDefinition* card, int handIndex, bool commit)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (!session || !attacker || !target) return;
    session->SubmitPlayerEvent(
        Vesk::RefPtr<BaseGameEvent>(new EventPlayAggressionOrWar(attacker, target, card, handIndex)), attacker, commit);
}

Vesk::String Signed(int d) { return d >= 1 ? Vesk::String::Format("+%d", d) : Vesk::String::Format("%d", d); }

}  // namespace

ChooseOpponentDialog::ChooseOpponentDialog(const MilitaryCardDefinition* card, Player* attacker,
                                           const std::vector<Player*>& players)
    : m_card(card), m_attacker(attacker), m_sink(&PostPlay)
{
    const int targets = std::max(0, int(players.size()) - 1);
    const float m = float(targets) * kSlotStep;
    const float height = std::max(820.0f, m + 100);
    SetSize(1600, height);
    m_minimise->SetVisible(false);
    SetClosableByBack(true);
    float y = (height - m) / 2 - 25;
    for (Player* player : players) {
        if (player == attacker || !player) continue;
        Vesk::RefPtr<Duv::Area> slot(new Duv::Area("GameScene/dialogs/agression/player_slot.png", Duv::kBackgroundImage));
        slot->SetName("slot");
        slot->SetSize(1200, 300);
        AddChildAt(slot, 375, y);
        m_slots[player] = slot;
        Vesk::RefPtr<Label> label(new Label(DifferenceText(player).CStr(), 80, 100, kStyleBasic, 130, 110));
        label->SetFontSize(60);
        label->SetLinesOffset(-30);
        label->SetTextColor({65, 40, 25, 255});
        label->SetShrinkToFit(true);
        slot->AddChild(label);
        m_labels[player] = label;
        // The target's military hand, face down.
        const PlayerImage* image = player->GetImage();
        const int n = image ? int(image->militaryHand.size()) : 0;
        const float gap = n <= 4 ? 10.0f : (322 - float(n) * 68.5f) / float(n);
        Vesk::RefPtr<Duv::Area> hand(new Duv::Area(Duv::kBackgroundNone));
        hand->SetSize(322, 119);
        float x = 0;
        for (int i = 0; i < n; ++i) {
            const MilitaryCardDefinition* c = image->militaryHand[size_t(i)].card;
            const std::string back = "Cards/images/ageMil" + std::to_string(c ? c->GetAge() : 0) + "_small.png";
            Vesk::RefPtr<Duv::Area> cardBack(new Duv::Area(back.c_str(), Duv::kBackgroundImage));
            cardBack->SetSize(58.5f, 67.05f);
            hand->AddChildAt(cardBack, x, 0);
            x += 58.5f + gap;
        }
        slot->AddChildAt(hand, 435, 105);
        if (!CanTarget(player)) {
            Vesk::RefPtr<Duv::Area> veil(new Duv::Area("common/frames/beige_middle.png", Duv::kBackgroundImage));
            veil->SetName("veil");
            veil->SetSize(1150, 250);
            veil->SetAlpha(153);
            slot->AddChildAt(veil, 25, 25);
        }
        y += kSlotStep;
    }
    m_confirm = MakeCaptionButton(kDisabledButton, GameStringsText("confirm").CStr(), 300, 123);
    m_confirm->SetName("confirm");
    AddChildAt(m_confirm, GetWidth() / 2 + 190, GetHeight());
    m_cancel = MakeCaptionButton(kRoundButton, GameStringsText("cancel").CStr(), 300, 123);
    m_cancel->SetName("cancel");
    AddChildAt(m_cancel, GetWidth() / 2 - 190, GetHeight());
    if (m_slots.size() == 1 && CanTarget(m_slots.begin()->first))
        SelectTarget(const_cast<Player*>(m_slots.begin()->first));
}

ChooseOpponentDialog::~ChooseOpponentDialog() = default;

bool ChooseOpponentDialog::CanTarget(const Player* player) const
{
    const PlayerImage* attacker = m_attacker ? m_attacker->GetImage() : nullptr;
    const PlayerImage* target = player ? player->GetImage() : nullptr;
    if (!attacker || !target || !m_card) return false;
    return m_card->IsWar() ? attacker->CanDeclareWar(m_card, target, false)
                           : attacker->CanPlayAggression(m_card, target, false);
}

Vesk::String ChooseOpponentDialog::DifferenceText(const Player* target) const
{
    const PlayerImage* attacker = m_attacker ? m_attacker->GetImage() : nullptr;
    const PlayerImage* defender = target ? target->GetImage() : nullptr;
    if (!attacker || !defender) return Vesk::String("");
    const bool war = m_card && m_card->IsWar();
    const int d = attacker->GetAggressionStrength(defender, nullptr) - defender->GetDefenceStrength(attacker, war);
    Vesk::String text = Signed(d);
    const char* separator = "<br/><div c='A28B7D'>~</div><br/>";
    if (const int bonus = defender->GetHimejiDefenceBonus(false); bonus > 0)
        text += Vesk::String(separator) + Signed(d - bonus);
    else if (const int own = attacker->GetHimejiDefenceBonus(true); own > 0)
        text += Vesk::String(separator) + Signed(d + own);
    return text;
}

Duv::Area* ChooseOpponentDialog::GetSlot(const Player* player) const
{
    const auto it = m_slots.find(player);
    return it == m_slots.end() ? nullptr : it->second.Get();
}

Label* ChooseOpponentDialog::GetDifferenceLabel(const Player* player) const
{
    const auto it = m_labels.find(player);
    return it == m_labels.end() ? nullptr : it->second.Get();
}

void ChooseOpponentDialog::SelectTarget(Player* player)
{
    if (!CanTarget(player)) return;
    m_target = player;
    for (const auto& [p, slot] : m_slots) slot->SetEffect("highlight", p != player);
    m_confirm->SetTexture(Duv::LoadImage(kRoundButton));
    RefreshControls();
}

void ChooseOpponentDialog::Hide(bool) { Dialog::Hide(true); }

void ChooseOpponentDialog::RefreshControls()
{
    Dialog::RefreshControls();
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    m_confirm->SetTapIgnored(!m_target);
    if (m_target && hotkeys) {
        hotkeys->AddHotkeyComponent(m_confirm, scene);
        hotkeys->BindHotkeyTap("ok", m_confirm, scene);
    }
    m_cancel->SetTapIgnored(false);
    if (hotkeys) hotkeys->AddHotkeyComponent(m_cancel, scene);
    for (const auto& [player, slot] : m_slots) {
        const bool open = CanTarget(player);
        slot->SetTapIgnored(!open);
        if (open && hotkeys) hotkeys->AddHotkeyComponent(slot, scene);
    }
}

bool ChooseOpponentDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (!event || event->GetTypeName() != Vesk::kTapGestureEvent) return Dialog::OnGesture(sender, event);
    if (sender == m_cancel.Get()) {
        PlayButtonSound();
        Hide(true);
        return true;
    }
    if (sender == m_confirm.Get()) {
        if (!m_target || m_answered) return true;
        m_answered = true;
        PlayButtonSound();
        Hide(true);
        const PlayerImage* image = m_attacker ? m_attacker->GetImage() : nullptr;
        int index = -1;
        for (size_t i = 0; image && i < image->militaryHand.size(); ++i)
            if (image->militaryHand[i].card == m_card) {
                index = int(i);
                break;
            }
        if (m_sink) m_sink(m_attacker, m_target, m_card, index, m_card && m_card->IsAggression());
        return true;
    }
    for (const auto& [player, slot] : m_slots) {
        if (sender != slot.Get()) continue;
        if (CanTarget(player)) {
            PlayButtonSound();
            SelectTarget(const_cast<Player*>(player));
        }
        return true;
    }
    return Dialog::OnGesture(sender, event);
}

}  // namespace Zov
