#include "game/table/dialogs/ColonisationAuctionDialog.h"

#include <algorithm>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/session/ColonisationDialogs.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/ColonisationState.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr char kRoundButton[] = "common/frames/normal_but.png";
constexpr char kDisabledButton[] = "common/frames/normal_but_dis.png";
constexpr float kRowStep = 250;

bool ChooseWithState(int amount)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    GameSession::BaseState* state = session ? session->GetCurrentGameState() : nullptr;
    auto* auction = dynamic_cast<GameSession::ColonisationState*>(state);
    if (!auction) return false;
    return amount < 0 ? auction->Pass() : auction->ConfirmBid(amount);
}

Vesk::RefPtr<Duv::Area> MakeArrow(const char* name, bool mirrored)
{
    Vesk::RefPtr<Duv::Area> arrow(new Duv::Area("GameScene/arrow_short.png", Duv::kBackgroundImage));
    arrow->SetSize(100, 100);
    arrow->SetName(name);
    if (mirrored) arrow->SetScale(-1, 1);
    return arrow;
}

}  // namespace

ColonisationAuctionDialog::ColonisationAuctionDialog(ColonisationDialog& model)
    : m_model(model), m_sink(&ChooseWithState)
{
    // The tutorial waits for the auction to open.
    GetDialogHost().RaiseTutorialTrigger(TutorialTrigger::ColonizationShown);
    const float rows = float(std::max<size_t>(model.rows.size(), 1));
    SetSize(1600, std::max(880.0f, 25 + rows * kRowStep + 200));
    if (const MilitaryCardDefinition* territory = model.GetTerritory()) {
        SetTitle(territory->GetColoredName().CStr(), true);
        if (Vesk::RefPtr<Duv::Card> face = MakeMilitaryCardFace(territory)) {
            const float scale = face->GetHeight() > 0 ? 720 / face->GetHeight() : 1;
            face->SetScale(scale, scale);
            face->SetName("territory");
            AddChildAt(face, 40, 80);
        }
    }
    float y = 25;
    for (const ColonisationDialog::Row& row : model.rows) {
        if (!row.player) continue;
        Vesk::RefPtr<Label> name(new Label("", 700, y + 40, kStyleBasic, 450, 90));
        // The player's own name: shown as text, never as mark-up.
        name->SetRawText(row.player->Vesk::Player::GetName().CStr());
        AddChild(name);
        Vesk::RefPtr<Label> status(new Label("", 1170, y + 40, kStyleBasic, 250, 90));
        status->SetName("status");
        AddChild(status);
        m_status[row.player] = status;
        y += kRowStep;
    }
    const float controlsY = GetHeight() - 260;
    m_left = MakeArrow("bid_down", true);
    AddChildAt(m_left, 900, controlsY);
    m_amountLabel = new Label("", 1000, controlsY, kStyleBasic, 200, 100);
    m_amountLabel->SetFontSize(80);
    m_amountLabel->SetName("amount");
    AddChild(m_amountLabel);
    m_right = MakeArrow("bid_up", false);
    AddChildAt(m_right, 1200, controlsY);
    m_bid = MakeCaptionButton(kRoundButton, GameStringsText("bid").CStr(), 400, 123);
    m_bid->SetName("bid");
    AddChildAt(m_bid, GetWidth() * 2 / 3 - 200, GetHeight() - 62);
    m_pass = MakeCaptionButton(kRoundButton, GameStringsText("pass").CStr(), 400, 123);
    m_pass->SetName("pass");
    AddChildAt(m_pass, GetWidth() / 3 - 200, GetHeight() - 62);
    Refresh();
}

ColonisationAuctionDialog::~ColonisationAuctionDialog() = default;

Label* ColonisationAuctionDialog::GetRowStatus(Player* player) const
{
    const auto it = m_status.find(player);
    return it == m_status.end() ? nullptr : it->second.Get();
}

void ColonisationAuctionDialog::SetAmount(int amount)
{
    m_amount = std::clamp(amount, std::min(m_model.minBid, m_model.maxBid), std::max(0, m_model.maxBid));
    m_model.selectedBid = m_amount;
    m_amountLabel->SetText(std::to_string(m_amount).c_str());
    // Beyond the limits there is no step to take.
    m_left->SetVisible(m_model.bidControlsEnabled && m_amount > std::max(0, m_model.minBid));
    m_right->SetVisible(m_model.bidControlsEnabled && m_amount < m_model.maxBid);
    m_bid->SetTexture(
        Duv::LoadImage(m_model.bidControlsEnabled && m_amount >= m_model.minBid ? kRoundButton : kDisabledButton));
}

void ColonisationAuctionDialog::Refresh()
{
    // The auction came back to this player (or moved on): his buttons are live again.
    if (!m_model.buttonsEnabled) m_answered = false;
    for (const ColonisationDialog::Row& row : m_model.rows) {
        Label* status = GetRowStatus(row.player);
        if (!status) continue;
        const char* key = row.status == ColonisationDialog::kOut        ? "col_out"
                          : row.status == ColonisationDialog::kDeciding ? "col_deciding"
                                                                        : "";
        if (row.status == ColonisationDialog::kHasBid && row.amount > 0)
            status->SetText(std::to_string(row.amount).c_str());
        else
            status->SetText(*key ? GameStringsText(key).CStr() : "");
    }
    SetAmount(std::max(m_amount, m_model.minBid));
    const bool live = m_model.buttonsEnabled && !m_answered;
    m_bid->SetVisible(m_model.buttonsEnabled);
    m_pass->SetVisible(m_model.buttonsEnabled);
    m_pass->SetTexture(Duv::LoadImage(live ? kRoundButton : kDisabledButton));
    if (m_shown) RefreshControls();
}

void ColonisationAuctionDialog::RefreshControls()
{
    const bool live = m_model.buttonsEnabled && !m_answered;
    m_bid->SetTapIgnored(!live);
    m_pass->SetTapIgnored(!live);
    m_left->SetTapIgnored(!live);
    m_right->SetTapIgnored(!live);
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    if (hotkeys && live) {
        hotkeys->AddHotkeyComponent(m_bid, scene);
        hotkeys->BindHotkeyTap("bid", m_bid, scene);
        hotkeys->AddHotkeyComponent(m_pass, scene);
        hotkeys->BindHotkeyTap("pass", m_pass, scene);
        hotkeys->BindHotkeyTap("next", m_right, scene);
        hotkeys->BindHotkeyTap("prev", m_left, scene);
    }
    Dialog::RefreshControls();
}

bool ColonisationAuctionDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    if (!tap || !sender) return Dialog::OnGesture(sender, event);
    if (sender == m_left.Get() || sender == m_right.Get()) {
        const bool up = sender == m_right.Get();
        if (GetDialogHost().SendTutorialTrigger(up ? TutorialAction::ColBidUp : TutorialAction::ColBidDown)) return true;
        if (!m_answered) SetAmount(m_amount + (up ? 1 : -1));
        return true;
    }
    if (sender == m_bid.Get() || sender == m_pass.Get()) {
        if (m_answered || !m_model.buttonsEnabled) return true;
        // The state refuses what it must (with its sound); a taken choice
        // leaves the buttons dead until the auction comes back here.
        if (m_sink && m_sink(sender == m_pass.Get() ? -1 : m_amount)) {
            m_answered = true;
            Refresh();
        }
        return true;
    }
    return Dialog::OnGesture(sender, event);
}

}  // namespace Zov
