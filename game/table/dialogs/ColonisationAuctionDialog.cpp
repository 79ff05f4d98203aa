#include "game/table/dialogs/ColonisationAuctionDialog.h"

#include <algorithm>
#include <string>

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/NameTables.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/ColonisationDialogs.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/ColonisationState.h"
#include "game/table/dialogs/AvatarWithBid.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr float kAuctionHeight = 1396;
constexpr float kRing = 209, kArrowOffset = 198;
constexpr float kHelpSize = 100;

bool ChooseWithState(int amount)
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    GameSession::BaseState* state = session ? session->GetCurrentGameState() : nullptr;
    auto* auction = dynamic_cast<GameSession::ColonisationState*>(state);
    if (!auction) return false;
    return amount < 0 ? auction->Pass() : auction->ConfirmBid(amount);
}

Vesk::VirtualScreen* Screen()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    return game ? game->GetVirtualScreen() : nullptr;
}

// The design screen's height against a 4:3 one.
float HeightRatio()
{
    Vesk::VirtualScreen* screen = Screen();
    return screen && screen->GetDesignHeight() > 0 ? float(screen->GetDesignHeight()) / 1536.0f : 1.0f;
}

float DesignWidth()
{
    Vesk::VirtualScreen* screen = Screen();
    return screen && screen->GetDesignWidth() > 0 ? float(screen->GetDesignWidth()) : 2048.0f;
}

// A caption button's text (its label is named "caption").
void SetCaption(Duv::Area* button, const char* text)
{
    for (const auto& child : button->GetChildren())
        if (child->GetName() == Vesk::String("caption"))
            if (auto* label = dynamic_cast<Label*>(child.Get())) label->SetText(text);
}

float DialogWidth() { return DesignWidth() - 20 - (HeightRatio() >= 0.89f ? 200 : 0); }

Vesk::RefPtr<Duv::Area> MakeImage(const char* name, const char* image, float size)
{
    Vesk::RefPtr<Duv::Area> area(new Duv::Area(image, Duv::kBackgroundImage));
    area->SetName(name);
    area->SetSize(size, size);
    area->SetByCenter(true);
    return area;
}

Player* LocalPlayer()
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    return session ? session->GetLocalGamePlayer() : nullptr;
}

bool IsTutorial()
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    return session && session->IsTutorialGame();
}

int BidStateOf(const ColonisationDialog::Row& row)
{
    switch (row.status) {
    case ColonisationDialog::kOut:
        return AvatarWithBid::kBidOut;
    case ColonisationDialog::kHasBid:
        return row.amount > 0 ? AvatarWithBid::kBidShown : AvatarWithBid::kBidHidden;
    case ColonisationDialog::kDeciding:
        return AvatarWithBid::kBidDeciding;
    default:
        return AvatarWithBid::kBidHidden;
    }
}

}  // namespace

// --- help ---------------------------------------------------------------------------------------

ColonisationHelpDialog::ColonisationHelpDialog(bool singleRound, float x, float y)
    : BasicInfoDialog(GameStringsText(singleRound ? "rules-colonization-digital-caption"
                                                  : "rules-colonization-boardgame-caption")
                          .CStr(),
                      1400, 880),
      m_shownX(x), m_shownY(y)
{
    SetName("colonisationHelp");
    SetClosableByBack(true);
    Vesk::String text = GameStringsText(singleRound ? "rules-colonization-digital-text0"
                                                    : "rules-colonization-boardgame-text0");
    if (singleRound)
        for (const char* key : {"rules-colonization-digital-text1", "rules-colonization-digital-text2"})
            text += Vesk::String("\n\n") + GameStringsText(key);
    SetText(text.CStr());
}

// --- the auction --------------------------------------------------------------------------------

ColonisationAuctionDialog::ColonisationAuctionDialog(ColonisationDialog& model)
    : BasicInfoDialog("", DialogWidth(), kAuctionHeight), m_model(model), m_sink(&ChooseWithState)
{
    SetName("colonisationAuction");
    SetClosableByBack(true);
    SetVerticalOffset(Vesk::IsWideScreen() ? -10 : 30);
    const float W = GetWidth(), H = GetHeight();
    // The OK is the result's; the bidding has its own buttons.
    GetOkButton()->SetVisible(false);
    float cardRight = kInfoCardX, cardBottom = kInfoCardY + kInfoCardHeight;
    if (const MilitaryCardDefinition* territory = model.GetTerritory()) {
        SetTitle(territory->GetColoredName().CStr(), true);
        if (Vesk::RefPtr<Duv::Card> face = MakeMilitaryCardFace(territory)) {
            const float scale = face->GetHeight() > 0 ? kInfoCardHeight / face->GetHeight() : 1;
            face->SetScale(scale, scale);
            face->SetName("territory");
            AddChildAt(face, kInfoCardX, kInfoCardY);
            cardRight = kInfoCardX + face->GetWidth() * scale;
        }
    }

    m_avatarX = cardRight + 10;
    m_columnWidth = HeightRatio() < 0.89f ? 1200 : 1000;

    // The ring with the amount, under the territory, between its arrows.
    const float columnX = W - 40 - m_columnWidth;
    const float ringX = std::max(kRing / 2 + kArrowOffset, (columnX + cardRight) / 2 - 150);
    const float ringY = std::min(H - 200, cardBottom + 100 + kRing / 2);
    m_ring = MakeImage("ring", "GameScene/ZOV_colony_circle.png", kRing);
    AddChildAt(m_ring, ringX, ringY);
    m_left = MakeImage("bid_down", "GameScene/ZOV_arrow_left.png", kRing);
    AddChildAt(m_left, ringX - kArrowOffset, ringY);
    m_right = MakeImage("bid_up", "GameScene/ZOV_arrow_right.png", kRing);
    AddChildAt(m_right, ringX + kArrowOffset, ringY);
    m_amountLabel = new Label("", ringX - kRing / 2, ringY - kRing / 2, kStyleBasic, kRing, kRing);
    m_amountLabel->SetFontSize(120);
    m_amountLabel->SetHAlign(2);
    m_amountLabel->SetVAlign(3);
    m_amountLabel->SetName("amount");
    AddChild(m_amountLabel);

    m_bid = MakeCaptionButton(kRoundButton, GameStringsText("bid").CStr(), 400, 123);
    m_bid->SetName("bid");
    AddChildAt(m_bid, W * 2 / 3 - 200, H - 62);
    m_pass = MakeCaptionButton(kRoundButton, GameStringsText("pass").CStr(), 400, 123);
    m_pass->SetName("pass");
    AddChildAt(m_pass, W / 3 - 200, H - 62);

    // The rules in force, and their help.
    m_helpButton = new Duv::Area("common/help.png", Duv::kBackgroundImage);
    m_helpButton->SetName("help");
    m_helpButton->SetSize(kHelpSize, kHelpSize);
    AddChildAt(m_helpButton, W - 250, 30);
    const char* rulesImage = model.singleRound ? "settings/rules_digital.png" : "settings/rules_boardgame.png";
    const Vesk::String rules = Vesk::String("<img src='") + rulesImage + "' h='f' /> " +
                               CommonText(model.singleRound ? "digital_rules" : "tabletop_rules");
    m_rulesLabel = new Label(rules.CStr(), W - 250 - 540, 30, kStyleBasic, 500, kHelpSize);
    m_rulesLabel->SetColor(51, 29, 11, 255);
    m_rulesLabel->SetHAlign(3);
    m_rulesLabel->SetVAlign(3);
    m_rulesLabel->SetShrinkToFit(true);
    m_rulesLabel->SetName("rules");
    AddChild(m_rulesLabel);
    if (IsTutorial()) {
        m_rulesLabel->SetVisible(false);
        m_helpButton->SetVisible(false);
    }
    Refresh();
}

ColonisationAuctionDialog::~ColonisationAuctionDialog() = default;

void ColonisationAuctionDialog::AddBidder(Player* player)
{
    if (!player || GetAvatar(player)) return;
    // The bidders from the top, in the auction's order; the gap keeps a name clear of the next
    // avatar's strength, which stands out above it.
    Vesk::RefPtr<AvatarWithBid> avatar(new AvatarWithBid(player, m_model.singleRound));
    AddChildAt(avatar, m_avatarX, 100 + float(m_avatars.size()) * (AvatarWithBid::kHeight + 40));
    m_avatars[player] = avatar;
    if (m_result) avatar->SetBidPartsShown(true);

    // His column: his army and his military cards, read from his board
    // (nothing in it changes here).
    const float width = m_columnWidth;
    Vesk::RefPtr<Duv::Component> column(new Duv::Component());
    column->SetName("column");
    column->SetSize(width, 1140);
    AddChildAt(column, GetWidth() - 40 - width, 150);
    column->SetVisible(false);
    m_columns[player] = column;
    Vesk::RefPtr<Label> name(new Label("", 0, 0, kStyleBasic, width, 100));
    name->SetText(Avatar::DisplayName(player).CStr());
    column->AddChild(name);
    Vesk::RefPtr<PlayerMilitaryVis> army(new PlayerMilitaryVis(width, 760, 0));
    army->SetInteractive(false);
    const PlayerImage* board = player->GetImage();
    if (board)
        for (const TechSlot& slot : board->techSlots)
            if (slot.inPlay && slot.card && slot.card->IsUnit())
                for (int i = 0; i < slot.count; ++i) army->AddUnit(slot.card);
    column->AddChildAt(army, 0, 125);
    if (!board) return;
    // The person at this machine sees his cards' faces, the others' backs only.
    const bool own = player == LocalPlayer();
    float cardX = 0;
    for (const MilitaryHandEntry& entry : board->militaryHand) {
        Vesk::RefPtr<Duv::Card> face = entry.card ? MakeMilitaryCardFace(entry.card) : nullptr;
        if (!face) continue;
        if (!own) face->SetFacing(Duv::kFacingDown);
        const float scale = face->GetHeight() > 0 ? 230 / face->GetHeight() : 1;
        face->SetScale(scale, scale);
        face->SetName("handCard");
        column->AddChildAt(face, cardX, 125 + 760 + 20);
        cardX += std::min(face->GetWidth() * scale + 10, width / float(board->militaryHand.size() + 1));
    }
}

AvatarWithBid* ColonisationAuctionDialog::GetAvatar(const Player* player) const
{
    const auto it = m_avatars.find(player);
    return it == m_avatars.end() ? nullptr : it->second.Get();
}

Label* ColonisationAuctionDialog::GetRowStatus(Player* player) const
{
    AvatarWithBid* avatar = GetAvatar(player);
    return avatar ? avatar->GetBidLabel() : nullptr;
}

Duv::Component* ColonisationAuctionDialog::GetColumn(const Player* player) const
{
    const auto it = m_columns.find(player);
    return it == m_columns.end() ? nullptr : it->second.Get();
}

void ColonisationAuctionDialog::ShowPlayer(Player* player)
{
    if (!GetColumn(player)) return;
    m_columnShown = player;
    for (const auto& [owner, column] : m_columns) column->SetVisible(owner == player);
}

void ColonisationAuctionDialog::SetAmount(int amount)
{
    m_amount = std::clamp(amount, std::min(m_model.minBid, m_model.maxBid), std::max(0, m_model.maxBid));
    m_model.selectedBid = m_amount;
    m_amountLabel->SetText(std::to_string(m_amount).c_str());
    // Beyond the limits there is no step to take.
    m_left->SetVisible(!m_result && m_model.bidControlsEnabled && m_amount > std::max(0, m_model.minBid));
    m_right->SetVisible(!m_result && m_model.bidControlsEnabled && m_amount < m_model.maxBid);
    SetCaption(m_bid, GameStringsText(m_model.singleRound ? "btn_bid_up_to" : "btn_bid", nullptr, m_amount).CStr());
    m_bid->SetTexture(
        Duv::LoadImage(m_model.bidControlsEnabled && m_amount >= m_model.minBid ? kRoundButton : kDisabledButton));
}

void ColonisationAuctionDialog::RefreshAvatars()
{
    Player* local = LocalPlayer();
    for (const ColonisationDialog::Row& row : m_model.rows) {
        AddBidder(row.player);
        AvatarWithBid* avatar = GetAvatar(row.player);
        if (!avatar) continue;
        avatar->SetBidState(m_result && row.status == ColonisationDialog::kDeciding ? AvatarWithBid::kBidHidden
                                                                                    : BidStateOf(row));
        avatar->SetBid(row.amount);
        // His military strength as it stands.
        if (const PlayerImage* board = row.player->GetImage()) avatar->GetAvatar()->SetStrength(board->strength);
        avatar->GetAvatar()->SetStrengthVisible(row.player == local || m_result);
    }
}

void ColonisationAuctionDialog::Refresh()
{
    // The auction came back to this player (or moved on): his buttons are live again.
    if (!m_model.buttonsEnabled) m_answered = false;
    RefreshAvatars();
    if (m_result) return;
    SetAmount(std::max(m_amount, m_model.minBid));
    const bool live = m_model.buttonsEnabled && !m_answered;
    m_bid->SetVisible(m_model.buttonsEnabled);
    m_pass->SetVisible(m_model.buttonsEnabled);
    m_pass->SetTexture(Duv::LoadImage(live ? kRoundButton : kDisabledButton));
    if (m_shown) RefreshControls();
}

void ColonisationAuctionDialog::Show()
{
    // Bidding over the table as the state's dialog; the result as an
    // information dialog.
    if (m_result) {
        BasicInfoDialog::Show();
    } else {
        Dialog::Show();
        // The tutorial waits for the auction to open.
        if (!m_announced) GetDialogHost().RaiseTutorialTrigger(TutorialTrigger::ColonizationShown);
        m_announced = true;
    }
    if (!m_columnShown) {
        Player* local = LocalPlayer();
        ShowPlayer(GetColumn(local) ? local : (m_model.rows.empty() ? nullptr : m_model.rows.front().player));
    }
}

void ColonisationAuctionDialog::Hide(bool remove)
{
    CloseHelp();
    if (m_result)
        BasicInfoDialog::Hide(remove);
    else
        Dialog::Hide(remove);
}

void ColonisationAuctionDialog::CloseHelp()
{
    if (m_help && m_help->IsShown()) m_help->Hide(true);
    m_help.Reset();
}

void ColonisationAuctionDialog::OpenHelp()
{
    if (!m_help) {
        // It grows out of the help button, over the table beside this dialog.
        const Duv::Vec2f from = LocalToWorld(m_helpButton->GetX() + kHelpSize / 2, m_helpButton->GetY() + kHelpSize / 2);
        m_help = new ColonisationHelpDialog(m_model.singleRound, from.x, from.y);
        if (Duv::Component* parent = GetParent()) parent->AddChild(m_help);
    }
    m_help->Show();
}

void ColonisationAuctionDialog::ShowResult(Player* winner)
{
    m_result = true;
    for (const auto& [player, avatar] : m_avatars) avatar->SetBidPartsShown(true);
    m_bid->SetVisible(false);
    m_pass->SetVisible(false);
    m_left->SetVisible(false);
    m_right->SetVisible(false);
    GetOkButton()->SetVisible(true);
    m_minimise->SetVisible(false);
    m_helpButton->SetVisible(false);
    m_rulesLabel->SetVisible(false);
    SetClosableByBack(false);
    CloseHelp();
    RefreshAvatars();
    SetTitle(winner ? GameStringsText("dt_colonization_result", winner).CStr()
                    : GameStringsText("dt_colonization_result_pass").CStr(),
             true);
    if (Duv::Area* title = GetTitleFrame()) title->SetPosition(title->GetX(), -120);
    if (AvatarWithBid* avatar = GetAvatar(winner)) avatar->MarkWinner();
    if (winner) ShowPlayer(winner);
}

void ColonisationAuctionDialog::RefreshControls()
{
    if (m_result) {
        BasicInfoDialog::RefreshControls();
        for (const auto& [player, avatar] : m_avatars) avatar->SetTapIgnored(false);
        return;
    }
    const bool live = m_model.buttonsEnabled && !m_answered;
    m_bid->SetTapIgnored(!live);
    m_pass->SetTapIgnored(!live);
    m_left->SetTapIgnored(!live);
    m_right->SetTapIgnored(!live);
    m_helpButton->SetTapIgnored(!m_helpButton->IsVisible());
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    if (hotkeys) {
        if (live) {
            hotkeys->AddHotkeyComponent(m_bid, scene);
            hotkeys->BindHotkeyTap("bid", m_bid, scene);
            hotkeys->AddHotkeyComponent(m_pass, scene);
            hotkeys->BindHotkeyTap("pass", m_pass, scene);
            hotkeys->AddFocusTarget(GetDialogHost().GetTooltip("tooltip_inc_bid"), m_right, scene, 1000);
            hotkeys->BindHotkeyTap("next", m_right, scene);
            hotkeys->AddFocusTarget(GetDialogHost().GetTooltip("tooltip_dec_bid"), m_left, scene, 1000);
            hotkeys->BindHotkeyTap("prev", m_left, scene);
        }
        if (m_helpButton->IsVisible()) hotkeys->AddHotkeyComponent(m_helpButton, scene);
    }
    for (const auto& [player, avatar] : m_avatars) {
        avatar->SetTapIgnored(false);
        if (hotkeys) hotkeys->AddHotkeyComponent(avatar, scene);
    }
    Dialog::RefreshControls();
}

bool ColonisationAuctionDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    if (!tap || !sender) return BasicInfoDialog::OnGesture(sender, event);
    for (Duv::Component* c = sender; c && c != this; c = c->GetParent()) {
        auto* avatar = dynamic_cast<AvatarWithBid*>(c);
        if (!avatar) continue;
        if (GetDialogHost().SendTutorialTrigger(TutorialAction::ColZoom, avatar)) return true;
        PlayButtonSound();
        ShowPlayer(avatar->GetPlayer());
        return true;
    }
    if (m_result) return BasicInfoDialog::OnGesture(sender, event);
    if (sender == m_helpButton.Get()) {
        if (GetDialogHost().SendTutorialTrigger(TutorialAction::ColHelp, m_helpButton.Get())) return true;
        PlayButtonSound();
        OpenHelp();
        return true;
    }
    if (sender == m_left.Get() || sender == m_right.Get()) {
        if (m_answered) return true;
        const bool up = sender == m_right.Get();
        if (GetDialogHost().SendTutorialTrigger(up ? TutorialAction::ColBidUp : TutorialAction::ColBidDown)) return true;
        PlayButtonSound();
        SetAmount(m_amount + (up ? 1 : -1));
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
