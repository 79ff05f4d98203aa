/*
 * Shows a colony auction from a ColonisationDialog model and later turns the same kind of window
 * into its result. Refresh pulls standings, limits and button states out of the model, while a
 * choice leaves through m_sink, by default to the running ColonisationState. The bid has two
 * sources that both end in SetBid: UpdateTotals takes the force of the local player's trial, and
 * an arrow tap steps the number and drops the trial. m_trialPlayer, m_answered and m_result decide
 * which controls work, and nothing here clears m_result once ShowResult has set it. The model is
 * held by reference and written to as well, so it has to outlive the dialog.
 */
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
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/ColonisationDialogs.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/ColonisationState.h"
#include "game/table/dialogs/AvatarWithBid.h"
#include "game/table/dialogs/SacrificeTrial.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/panels/Avatar.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/faces/TacticDisplays.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr float kAuctionHeight = 1396;
// Arrow centres stand 198 from the ring's centre. Ring and arrows are both 209 wide, so the ring
// reaches 104.5 outwards while an arrow begins at 198 - 104.5 = 93.5: the images overlap by 11.
constexpr float kRing = 209, kArrowOffset = 198;
constexpr float kHelpSize = 100;
constexpr float kColumnHeight = 1140;
constexpr float kShadeWidth = 512, kShadeHeight = 449;
// How long a tapped button shows its pressed look (ms).
constexpr float kArrowFlashMs = 200, kButtonFlashMs = 400;

// The default sink. A negative amount passes, while 0 goes to ConfirmBid like other amounts.
// Outside a colonisation state it returns false, so OnGesture does not mark the choice as
// answered.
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
    // A design height of 1536 gives 1.0 and 1152 gives 0.75. With no screen, or a height of zero,
    // the layout is that of a 4:3 screen.
    return screen && screen->GetDesignHeight() > 0 ? float(screen->GetDesignHeight()) / 1536.0f : 1.0f;
}

// Falls back to 2048 when there is no game, no screen or no width, so that the sizes derived from
// it stay usable.
float DesignWidth()
{
    Vesk::VirtualScreen* screen = Screen();
    return screen && screen->GetDesignWidth() > 0 ? float(screen->GetDesignWidth()) : 2048.0f;
}

// A caption button's text (its label is named "caption").
void SetCaption(Duv::Area* button, const char* text)
{
    // A button without such a child, or whose caption is not a Label, is left unchanged.
    for (const auto& child : button->GetChildren())
        if (child->GetName() == Vesk::String("caption"))
            if (auto* label = dynamic_cast<Label*>(child.Get())) label->SetText(text);
}

// Screens of nearly 4:3 give up another 200. At 2048 x 1536 the ratio is 1.0 and the width 1828;
// at 2048 x 1152 it is 0.75 and the width 2028. The switch lies at a height of about 1367.
float DialogWidth() { return DesignWidth() - 20 - (HeightRatio() >= 0.89f ? 200 : 0); }

Vesk::RefPtr<Button> MakeImageButton(const char* name, const char* image, const char* pressed, float size)
{
    Vesk::RefPtr<Button> button(new Button(image, pressed));
    button->SetName(name);
    button->SetSize(size, size);
    button->AcceptGesture(Vesk::kTapGestureEvent);
    return button;
}

// Asked anew at each use instead of being kept, because on a hot-seat machine the answer changes
// during the auction. Null when no session runs, so callers have to cope with that.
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

// A bid of 0 is reported as hidden even though the row has a bid: amount 3 gives kBidShown, amount
// 0 gives kBidHidden. A status without a case of its own is hidden too.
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
    // The single-round rules come in three texts, joined with a blank line between them; the
    // tabletop rules are one text.
    if (singleRound)
        for (const char* key : {"rules-colonization-digital-text1", "rules-colonization-digital-text2"})
            text += Vesk::String("\n\n") + GameStringsText(key);
    SetText(text.CStr());
}

// --- the auction --------------------------------------------------------------------------------

ColonisationAuctionDialog::ColonisationAuctionDialog(Duv::Scene* scene, ColonisationDialog& model)
    : BaseUnitSacrificingDialog(scene, LocalPlayer()),
      m_model(model),
      m_singleRound(model.singleRound),
      m_territory(model.GetTerritory()),
      m_sink(&ChooseWithState)
{
    SetName("colonisationAuction");
    SetClosableByBack(true);
    SetSize(DialogWidth(), kAuctionHeight);
    // Over the table's controls, which stand one layer lower while it runs.
    SetDrawLayer(7);
    SetAnimLayer(7);
    SetVerticalOffset(Vesk::IsWideScreen() ? -10 : 30);
    const float W = GetWidth(), H = GetHeight();
    const float cardBottom = kInfoCardY + kInfoCardHeight;
    if (m_territory) SetTitle(m_territory->GetColoredName().CStr(), true);
    SetShownMilitaryCard(m_territory, kInfoCardX, kInfoCardY, kInfoCardHeight);
    const MyCard* face = GetShownCard();
    // The face is drawn scaled, so its width in the dialog is width times scale. Without a face
    // the avatars start from the card's left edge instead.
    const float cardRight = face ? kInfoCardX + face->GetWidth() * face->GetScaleX() : kInfoCardX;
    m_helpButton = MakeImageButton("help", "common/help.png", "common/help_pushed.png", kHelpSize);
    AddChildAt(m_helpButton, W - 250, 30);

    m_avatarX = cardRight + 10;
    // The columns keep clear of the avatars beside the card.
    m_columnWidth = std::min(HeightRatio() < 0.89f ? 1200.0f : 1000.0f, W - 40 - (m_avatarX + AvatarWithBid::kWidth + 20));
    // Leaves a margin of 40 at the right, the same sum AddBidder uses to place the columns. With W
    // = 2028 and a column of 1200, columnX is 788.
    const float columnX = W - 40 - m_columnWidth;

    // The ship under the territory, the ring with the bid on it, an arrow on either side.
    const float shade = std::max(0.1f, (H - cardBottom - 180) / kShadeHeight);
    // The picture is scaled to the height left under the card, with both sides multiplied by the
    // same factor to keep its proportions. The floor of 0.1 keeps a tall card from producing a
    // zero or negative size.
    m_shipShade = new Duv::Area("GameScene/dialogs/colonization/ship_shade.png", Duv::kBackgroundImage);
    m_shipShade->SetName("ship_shade");
    m_shipShade->SetSize(kShadeWidth * shade, kShadeHeight * shade);
    AddChildAt(m_shipShade, (columnX - kShadeWidth * shade) * 0.5f, cardBottom + 100);
    // The ship is centred between the dialog's left edge and the columns, so this comes to columnX
    // / 2, whatever the scale: 394 for a columnX of 788. The ring and arrows hang on this point.
    const float ringX = (columnX - kShadeWidth * shade) * 0.5f + kShadeWidth * shade / 2;
    const float ringY = cardBottom + 100 + kShadeHeight * shade / 2;
    m_ring = new Duv::Area("GameScene/ZOV_colony_circle.png", Duv::kBackgroundImage);
    m_ring->SetName("ring");
    m_ring->SetSize(kRing, kRing);
    m_ring->SetByCenter(true);
    AddChildAt(m_ring, ringX, ringY);
    m_leftArrow = MakeImageButton("bid_down", "GameScene/ZOV_arrow_left.png", "GameScene/ZOV_arrow_left_pushed.png", kRing);
    m_leftArrow->SetByCenter(true);
    AddChildAt(m_leftArrow, ringX - kArrowOffset, ringY);
    m_rightArrow = MakeImageButton("bid_up", "GameScene/ZOV_arrow_right.png", "GameScene/ZOV_arrow_right_pushed.png", kRing);
    m_rightArrow->SetByCenter(true);
    AddChildAt(m_rightArrow, ringX + kArrowOffset, ringY);
    // Light on the ship.
    m_ringLabel = new Label("", ringX - kRing / 2, ringY - kRing / 2, kStyleLightText, kRing, kRing);
    // Unlike the ring and the arrows, the label is not placed by its centre. Its corner is
    // therefore moved back by half a ring, and its box is made exactly as large as the ring so the
    // number sits in the middle.
    m_ringLabel->SetSize(kRing, kRing);
    m_ringLabel->SetFontSize(120);
    m_ringLabel->SetHAlign(2);
    m_ringLabel->SetVAlign(3);
    m_ringLabel->SetName("amount");
    AddChild(m_ringLabel);

    m_bidButton = MakeCaptionButton(kRoundButton, GameStringsText("bid").CStr(), 400, 123);
    m_bidButton->SetName("bid");
    AddChildAt(m_bidButton, W * 2 / 3, H - 20);
    m_passButton = MakeCaptionButton(kRoundButton, GameStringsText("pass").CStr(), 400, 123);
    m_passButton->SetName("pass");
    AddChildAt(m_passButton, W / 3, H - 20);
    m_ok = MakeCaptionButton(kRoundButton, CommonText("ok").CStr(), 300, 123);
    m_ok->SetName("ok");
    AddChildAt(m_ok, W / 2, H - 20);
    // Stays hidden until ShowResult; RefreshControls takes its visibility as the sign that it may
    // be tapped.
    m_ok->SetVisible(false);

    // The rules in force, and their help.
    const char* rulesImage = m_singleRound ? "settings/rules_digital.png" : "settings/rules_boardgame.png";
    const Vesk::String rules = Vesk::String("<img src='") + rulesImage + "' h='f' /> " +
                               CommonText(m_singleRound ? "digital_rules" : "tabletop_rules");
    // The label starts 790 from the right edge and is 500 wide, so it ends 290 from that edge, 40
    // short of the help button at W - 250. Longer text has to shrink rather than run into the
    // button.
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
    // Has to come last: it adds the bidders, which needs m_avatarX and m_columnWidth, and it
    // changes the arrows, buttons and labels made above.
    Refresh();
}

ColonisationAuctionDialog::~ColonisationAuctionDialog() = default;

// The names are compared by address, not by text. That works because the inline constant has a
// single address in the whole program, so callers must pass the constant itself.
bool ColonisationAuctionDialog::IsKindOf(const char* typeName) const
{
    return typeName == kColonisationAuctionDialogTypeName || BaseUnitSacrificingDialog::IsKindOf(typeName);
}

// --- the players' avatars and columns -----------------------------------------------------------

void ColonisationAuctionDialog::AddBidder(Player* player)
{
    // RefreshAvatars calls this for each row on each refresh, so a bidder who already has an
    // avatar is skipped, as is a null player.
    if (!player || GetAvatar(player)) return;
    // The bidders from the top, in the auction's order; the gap keeps a name clear of the next
    // avatar's strength, which stands out above it.
    Vesk::RefPtr<AvatarWithBid> avatar(new AvatarWithBid(player, m_singleRound));
    // The map's size before the insertion is the bidder's place from the top, so the avatar must
    // be positioned before it is stored. The map itself is ordered by pointer and says nothing
    // about the auction's order.
    AddChildAt(avatar, m_avatarX, 100 + float(m_avatars.size()) * (AvatarWithBid::kHeight + 40));
    m_avatars[player] = avatar;
    if (m_result) avatar->SetBidPartsShown(true);
    Vesk::RefPtr<Duv::Component> column(new Duv::Component());
    column->SetName("column");
    column->SetSize(m_columnWidth, kColumnHeight);
    AddChildAt(column, GetWidth() - 40 - m_columnWidth, 150);
    column->SetVisible(false);
    // Stored before BuildColumn runs, because that method finds the column through GetColumn and
    // returns at once if it is not there.
    m_columns[player] = column;
    BuildColumn(player, m_result);
}

// The map's keys are const for the lookups by const pointer, while a trial column needs a player
// it can hand to SetPlayer, hence the cast.
void ColonisationAuctionDialog::BuildPlayerColumns(bool resultShown)
{
    for (const auto& [player, column] : m_columns) BuildColumn(const_cast<Player*>(player), resultShown);
}

// Empties the column and fills it in one of two ways: as the trial for the local player while the
// auction runs, or read-only for the other bidders and for the result. It also keeps m_trialPlayer
// in step, so the avatars' strengths should be refreshed after a rebuild.
void ColonisationAuctionDialog::BuildColumn(Player* player, bool resultShown)
{
    Duv::Component* column = GetColumn(player);
    if (!column) return;
    // The trial label may be among the removed children. It survives because m_trialLabel holds a
    // reference, and the trial branch adds it again.
    column->RemoveAllChildren();
    const float width = m_columnWidth;
    if (!resultShown && player == LocalPlayer()) {
        // The trial of the player at this machine.
        if (player != GetPlayer()) SetPlayer(player);
        m_trialPlayer = player;
        const PlayerImage* image = player->GetImage();
        const bool torbis = image && image->HasLeader(CardKey::TORBIS_FELNOR);
        const bool kostrela = image && image->HasLeader(CardKey::KOSTRELA);
        BuildUnitsArea(*column, 0, 0, width, kColumnHeight, true, !torbis, kostrela);
        if (!m_trialLabel) {
            // Within the upper frame's rim (the column is narrower than the dialog's own would be).
            m_trialLabel = new Label(GameStringsText("dt_colonization_test_units").CStr(), 60, 10, kStyleBasic,
                                     width - (kostrela ? 326 : 0) - 120, 280);
            m_trialLabel->SetSize(m_trialLabel->GetWidth(), 280);
            m_trialLabel->SetHAlign(2);
            m_trialLabel->SetVAlign(3);
            m_trialLabel->SetShrinkToFit(true);
            m_trialLabel->SetName("trial_label");
        }
        // It ends above the frame of the cards picked, which reaches up into the upper frame.
        float bottom = m_trialLabel->GetY() + 280;
        // The label starts at y = 10 and so may reach down to 290. With a hand frame at y = 250
        // the bottom becomes 240 and the height 230. The sum starts from the constant 280, not
        // from the present height, so a rebuild can make the label taller again.
        for (const auto& child : column->GetChildren())
            if (child->GetName() == Vesk::String("hand_frame")) bottom = std::min(bottom, child->GetY() - 10);
        m_trialLabel->SetSize(m_trialLabel->GetWidth(), bottom - m_trialLabel->GetY());
        column->AddChild(m_trialLabel);
        UpdateTrialLabel();
        // A newly built trial has given nothing yet, so the bid starts from 0, in the model too.
        SetBid(0);
        return;
    }
    // A read-only column is nobody's trial. Clearing this makes RefreshAvatars show the strength
    // on his board instead of m_shownStrength.
    if (player == m_trialPlayer) m_trialPlayer = nullptr;
    // His army with its armies above it, over his landscape in a frame, and his military cards.
    Vesk::RefPtr<Duv::Area> frame = MakeColonisationFrame();
    frame->SetName("column_frame");
    frame->SetSize(width, 1015);
    Vesk::RefPtr<PlayerMilitaryVis> army(new PlayerMilitaryVis(width, 760, 0));
    army->SetInteractive(false);
    // The row of armies is raised by 125 and the whole army display is added 125 down, so the
    // armies begin at the top of the column.
    if (MilitaryArmyVisSlot* armies = army->GetArmySlot()) {
        armies->SetPosition(armies->GetX(), -125);
        armies->ShowPlayerArmies(player);
    }
    const PlayerImage* board = player->GetImage();
    // One figure is added per unit, not per card: a slot with count 3 adds three. Slots that are
    // not in play or hold no unit card are passed over.
    if (board)
        for (const TechSlot& slot : board->techSlots)
            if (slot.inPlay && slot.card && slot.card->IsUnit())
                for (int i = 0; i < slot.count; ++i) army->AddUnit(slot.card);
    column->AddChild(MakeArmyLandscape(*frame, player, 380, 1065, false));
    column->AddChildAt(army, 0, 125);
    column->AddChild(frame);
    Vesk::RefPtr<Duv::PlayerHand> hand = AddMilitaryHandArea(*column, *frame, 1.0f);
    hand->SetName("column_hand");
    FillColonisationHand(*hand, player);
}

// Used for read-only columns, so the local player gets here once the result is shown. Without a
// board the hand stays empty.
void ColonisationAuctionDialog::FillColonisationHand(Duv::PlayerHand& hand, const Player* player) const
{
    const PlayerImage* board = player ? player->GetImage() : nullptr;
    if (!board) return;
    const bool local = player == LocalPlayer();
    const bool torbis = board->HasLeader(CardKey::TORBIS_FELNOR);
    hand.SetKeepFacing(true);
    for (const MilitaryHandEntry& entry : board->militaryHand) {
        // The local player sees his bonus cards, or his whole military hand with the leader
        // TORBIS_FELNOR. For other players nothing is filtered, so the number of backs matches the
        // cards that have a face.
        if (!entry.card || (local && !entry.card->IsBonus() && !torbis)) continue;
        Vesk::RefPtr<Duv::Card> face = MakeMilitaryCardFace(entry.card);
        if (!face) continue;
        // Another player's cards stay hidden: their backs only.
        face->SetFacing(local ? Duv::kFacingUp : Duv::kFacingDown);
        face->SetName("handCard");
        hand.AddCard(face, 0);
    }
}

// Null for a player who is not bidding and for a null player, since AddBidder stores neither.
// UpdateTotals and ShowResult rely on this when there is no trial or no winner.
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

// A player without a column changes nothing. Setting m_columnShown also ends the default choice in
// ShowFirstColumn, so later refreshes keep the column the user picked.
void ColonisationAuctionDialog::ShowPlayer(Player* player)
{
    if (!GetColumn(player)) return;
    m_columnShown = player;
    for (const auto& [owner, column] : m_columns) column->SetVisible(owner == player);
    // His board on the table beneath too.
    GetDialogHost().SwitchToPlayer(player);
}

// --- the bid --------------------------------------------------------------------------------------

void ColonisationAuctionDialog::SetBiddingEnabled(bool enabled)
{
    // The result wins over the model: once it is shown, bidding can't be enabled again. The flag
    // is set first because the three calls below read it.
    m_biddingEnabled = enabled && !m_result;
    UpdateTrialLabel();
    OpenHelpOnRulesChange();
    UpdateBidButtons();
}

void ColonisationAuctionDialog::SetBidLimits(int minimum, int maximum)
{
    // The early return protects a bid set with the arrows. Refresh passes the limits each time,
    // and going on to UpdateTotals would put the bid back to the trial's force: a bid stepped up
    // to 4 with an empty trial would drop to 0.
    if (minimum == m_minimumBid && maximum == m_maximumBid) return;
    m_minimumBid = minimum;
    m_maximumBid = maximum;
    if (GetPlayer()) UpdateTotals();
}

// The value is not clamped to the limits, since a trial may make less than the minimum;
// UpdateBidButtons shows that instead. The model's selectedBid is kept equal to m_bid here.
void ColonisationAuctionDialog::SetBid(int bid)
{
    m_bid = bid;
    m_model.selectedBid = bid;
    m_ringLabel->SetText(std::to_string(bid).c_str());
    SetCaption(m_bidButton, GameStringsText(m_singleRound ? "btn_bid_up_to" : "btn_bid", nullptr, bid).CStr());
    UpdateBidButtons();
}

// With limits 3 to 8, a bid of 2 shows both arrows and the disabled bid button, 3 makes the button
// live, and 8 hides the right arrow. The left arrow goes on down to 0, not to the minimum.
void ColonisationAuctionDialog::UpdateBidButtons()
{
    // Beyond the limits there is no step to take.
    m_leftArrow->SetVisible(!m_result && m_biddingEnabled && m_bid > 0);
    m_rightArrow->SetVisible(!m_result && m_biddingEnabled && m_bid < m_maximumBid);
    // This decides the look alone. A tap on a greyed bid button still reaches the sink while the
    // model's buttons are enabled and no answer was taken.
    const bool live = m_biddingEnabled && !m_answered && m_bid >= m_minimumBid;
    m_bidButton->SetTexture(Duv::LoadImage(live ? kRoundButton : kDisabledButton));
}

void ColonisationAuctionDialog::SetDecisionButtonsVisible(bool visible)
{
    m_bidButton->SetVisible(visible && !m_result);
    m_passButton->SetVisible(visible && !m_result);
}

// Works out the force of the current trial and, while bidding is enabled, makes it the bid. The
// strength shown gains the territory's own when something is sent: strength 7, force 4 and a
// territory of 2 show 9, but force 0 shows 7.
void ColonisationAuctionDialog::UpdateTotals()
{
    m_force = GetTrialColonisationForce();
    if (m_biddingEnabled && !m_result) {
        SetBid(m_force);
        m_shownStrength = GetStrength();
        if (m_force > 0 && m_territory) m_shownStrength += m_territory->GetStrength();
        UpdateTrialLabel();
        if (AvatarWithBid* avatar = GetAvatar(m_trialPlayer)) avatar->GetAvatar()->SetStrength(m_shownStrength);
    }
    // What the player tries stays his choice for his colonists (the tabletop rules).
    if (!m_result && !m_model.finished) {
        // Not touched once the model is finished or the result is up, so the last trial stays in
        // the model for the payment. Without a trial player an empty trial is stored.
        m_model.trialOwner = m_trialPlayer;
        m_model.trial = m_trialPlayer ? GetTrial().Describe() : ColonisationTrial();
    }
    GetDialogHost().RefreshTable();
}

void ColonisationAuctionDialog::UpdateTrialLabel()
{
    // There is no label until a trial column has been built, for example while the local player is
    // not among the bidders.
    if (!m_trialLabel) return;
    PlayerMilitaryVis* given = GetSacrificeDisplay();
    m_trialLabel->SetVisible(m_biddingEnabled && !m_result && !(given && given->HasAnyUnits()));
}

bool ColonisationAuctionDialog::CanSelectHandCard(const MilitaryCardDefinition* card) { return CanSendToColony(card); }

// --- following the model --------------------------------------------------------------------------

void ColonisationAuctionDialog::RefreshAvatars()
{
    Player* local = LocalPlayer();
    for (const ColonisationDialog::Row& row : m_model.rows) {
        AddBidder(row.player);
        AvatarWithBid* avatar = GetAvatar(row.player);
        if (!avatar) continue;
        // Nobody is deciding once the result is shown, so a row still marked that way appears as
        // hidden.
        avatar->SetBidState(m_result && row.status == ColonisationDialog::kDeciding ? AvatarWithBid::kBidHidden
                                                                                    : BidStateOf(row));
        avatar->SetBid(row.amount);
        // The sand clock stands by everyone the auction still waits for, also
        // when all bid at once under the single-round rules.
        avatar->GetAvatar()->SetSandClockVisible(!m_result && row.player->m_active);
        // His military strength; for the trying player, with his trial.
        if (row.player == m_trialPlayer)
            avatar->GetAvatar()->SetStrength(m_shownStrength);
        else if (const PlayerImage* board = row.player->GetImage())
            avatar->GetAvatar()->SetStrength(board->strength);
        // Other bidders' strengths stay hidden while the auction runs and appear with the result.
        avatar->GetAvatar()->SetStrengthVisible(row.player == local || m_result);
    }
    UpdateBidButtons();
}

// Follows the model after a change of state. An answered choice becomes live again in two steps: a
// refresh with the model's buttons off clears m_answered, and a later one with them on revives the
// buttons. If the model leaves them on, they stay dead.
void ColonisationAuctionDialog::Refresh()
{
    // The auction came back to this player (or moved on): his buttons are live again.
    if (!m_model.buttonsEnabled) m_answered = false;
    // A hot-seat machine handed to another bidder: the trial is his now.
    if (!m_result && m_trialPlayer != LocalPlayer()) {
        if (Player* local = LocalPlayer(); local && GetColumn(local)) {
            // The old trial must be turned read-only first. Building the new one sets
            // m_trialPlayer to the new player, after which the former owner's column would no
            // longer be found here.
            if (m_trialPlayer) BuildColumn(m_trialPlayer, false);
            BuildColumn(local, false);
            ShowPlayer(local);
        }
    }
    RefreshAvatars();
    // The bidders came after the dialog opened: the own column (or the first) is shown.
    ShowFirstColumn();
    if (m_result) return;
    // Computed again because the trial's owner may have changed above; it follows the same rule as
    // in UpdateTotals.
    m_shownStrength = m_trialPlayer ? GetStrength() + (m_force > 0 && m_territory ? m_territory->GetStrength() : 0) : 0;
    SetDecisionButtonsVisible(m_model.buttonsEnabled);
    SetBiddingEnabled(m_model.bidControlsEnabled);
    // Comes after SetBiddingEnabled, because changed limits lead to UpdateTotals, which sets the
    // bid only while bidding is enabled.
    SetBidLimits(m_model.minBid, m_model.maxBid);
    m_passButton->SetTexture(Duv::LoadImage(m_model.buttonsEnabled && !m_answered ? kRoundButton : kDisabledButton));
    // A second pass is needed: the first created the avatars and columns, this one shows the
    // strength worked out since then.
    RefreshAvatars();
    // Hotkeys and focus targets belong to a dialog on screen, so they are not registered while it
    // is hidden.
    if (m_shown) RefreshControls();
}

// --- showing ----------------------------------------------------------------------------------------

void ColonisationAuctionDialog::Show()
{
    if (m_result) {
        // The result waits for OK over the dimmed table, as the information dialogs do.
        ShowDimmer(5, 0.25f, 0.5f);
        Dialog::Show();
    } else {
        Dialog::Show();
        // The tutorial waits for the auction to open.
        if (!m_announced) GetDialogHost().RaiseTutorialTrigger(TutorialTrigger::ColonizationShown);
        m_announced = true;
    }
    // The constructor's refresh may have run without rows, and the help does not open while
    // m_shown is false, so both are tried again now that the dialog is up.
    ShowFirstColumn();
    OpenHelpOnRulesChange();
    UpdateBidButtons();
}

void ColonisationAuctionDialog::ShowFirstColumn()
{
    if (m_columnShown) return;
    Player* local = LocalPlayer();
    // With no local bidder and no rows this passes null, which ShowPlayer ignores; m_columnShown
    // then stays empty and the next refresh tries again.
    ShowPlayer(GetColumn(local) ? local : (m_model.rows.empty() ? nullptr : m_model.rows.front().player));
}

void ColonisationAuctionDialog::Hide(bool remove)
{
    // The help is a child of this dialog's parent, not of the dialog, so it would stay on the
    // table if it were not closed here.
    CloseHelp();
    if (m_result) HideDimmer(0.5f);
    Dialog::Hide(remove);
}

void ColonisationAuctionDialog::CloseHelp()
{
    if (m_help && m_help->IsShown()) m_help->Hide(true);
    // Dropped even when it was already hidden, so that the next OpenHelp builds a new one from the
    // button's present place.
    m_help.Reset();
}

void ColonisationAuctionDialog::OpenHelp()
{
    if (!m_help) {
        // It grows out of the help button, over the table beside this dialog.
        const Duv::Vec2f from = LocalToWorld(m_helpButton->GetX() + kHelpSize / 2, m_helpButton->GetY() + kHelpSize / 2);
        m_help = new ColonisationHelpDialog(m_singleRound, from.x, from.y);
        if (Duv::Component* parent = GetParent()) parent->AddChild(m_help);
    }
    m_help->Show();
}

void ColonisationAuctionDialog::OpenHelpOnRulesChange()
{
    // Once per auction, for a player meeting the rules he did not bid under last time.
    if (m_helpShown || !m_biddingEnabled || !m_shown || m_result || IsTutorial()) return;
    // With the default 0 a player counts as last having used the tabletop rules. So 0 with a
    // single-round auction opens the help, as does 1 with a tabletop one, while 0 with tabletop or
    // 1 with single-round does not.
    const int lastDigital = GetDialogHost().GetUserSetting(kLastColonisationDigitalSetting, 0);
    if ((lastDigital != 0) == m_singleRound) return;
    m_helpShown = true;
    OpenHelp();
}

// Turns the dialog into the result; a null winner means that everyone passed. m_result is set
// first because the columns, buttons and avatars refreshed below choose their form by it. Back is
// switched off, which leaves the OK button to close it.
void ColonisationAuctionDialog::ShowResult(Player* winner)
{
    m_result = true;
    for (const auto& [player, avatar] : m_avatars) avatar->SetBidPartsShown(true);
    m_bidButton->SetVisible(false);
    m_passButton->SetVisible(false);
    m_ok->SetVisible(true);
    m_minimise->SetVisible(false);
    m_helpButton->SetVisible(false);
    m_rulesLabel->SetVisible(false);
    m_biddingEnabled = false;
    SetClosableByBack(false);
    CloseHelp();
    // Before RefreshAvatars: rebuilding the columns read-only clears m_trialPlayer, so the avatars
    // show the strengths on the boards and not that of a trial.
    BuildPlayerColumns(true);
    UpdateBidButtons();
    RefreshAvatars();
    SetTitle(winner ? GameStringsText("dt_colonization_result", winner).CStr()
                    : GameStringsText("dt_colonization_result_pass").CStr(),
             true);
    if (Duv::Area* title = GetTitleFrame()) title->SetPosition(title->GetX(), -120);
    if (AvatarWithBid* avatar = GetAvatar(winner)) avatar->MarkWinner();
    // When everyone passed, the column that was open stays open, now read-only.
    if (winner) ShowPlayer(winner);
}

// --- taps and drags ---------------------------------------------------------------------------------

void ColonisationAuctionDialog::RefreshControls()
{
    BaseUnitSacrificingDialog::RefreshControls();
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    // The same condition guards taps and hotkeys. A choice already taken, a model with its buttons
    // off or a shown result stops both, so a key can't do what a tap may not.
    const bool live = m_model.buttonsEnabled && !m_answered && !m_result;
    m_bidButton->SetTapIgnored(!live);
    m_passButton->SetTapIgnored(!live);
    m_leftArrow->SetTapIgnored(!live);
    m_rightArrow->SetTapIgnored(!live);
    m_ok->SetTapIgnored(!m_ok->IsVisible());
    m_helpButton->SetTapIgnored(!m_helpButton->IsVisible());
    if (hotkeys) {
        if (live && m_biddingEnabled) {
            hotkeys->AddHotkeyComponent(m_bidButton, scene);
            hotkeys->BindHotkeyTap("bid", m_bidButton, scene);
            hotkeys->AddFocusTarget(Vesk::String(""), m_bidButton, scene, 1000);
            hotkeys->AddFocusTarget(GetDialogHost().GetTooltip("tooltip_inc_bid"), m_rightArrow, scene, 1000);
            hotkeys->BindHotkeyTap("next", m_rightArrow, scene);
            hotkeys->AddFocusTarget(GetDialogHost().GetTooltip("tooltip_dec_bid"), m_leftArrow, scene, 1000);
            hotkeys->BindHotkeyTap("prev", m_leftArrow, scene);
        }
        if (m_ok->IsVisible()) {
            hotkeys->AddHotkeyComponent(m_ok, scene);
            hotkeys->BindHotkeyTap("ok", m_ok, scene);
        }
        if (live && m_passButton->IsVisible()) {
            hotkeys->AddHotkeyComponent(m_passButton, scene);
            hotkeys->BindHotkeyTap("pass", m_passButton, scene);
            hotkeys->AddFocusTarget(Vesk::String(""), m_passButton, scene, 1000);
        }
        if (m_helpButton->IsVisible()) hotkeys->AddHotkeyComponent(m_helpButton, scene);
    }
    // Avatars stay tappable whatever the state of the bidding, so the columns can still be looked
    // through after an answer and in the result.
    for (const auto& [player, avatar] : m_avatars) {
        avatar->SetTapIgnored(false);
        if (hotkeys) hotkeys->AddHotkeyComponent(avatar, scene);
    }
}

// Tries the dialog's own controls in turn and hands over what is left: to the unit dragging of the
// base class while bidding is enabled, otherwise straight to Dialog.
bool ColonisationAuctionDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    DialogHost& host = GetDialogHost();
    // While the tutor speaks a tap goes on with him, and nothing else happens.
    if (host.IsTutorialWaitingForTap()) return Dialog::OnGesture(sender, event);
    const bool tap = event && event->GetTypeName() == Vesk::kTapGestureEvent;
    if (tap && sender && !m_result && !m_answered &&
        ((sender == m_rightArrow.Get() && m_bid < m_maximumBid) || (sender == m_leftArrow.Get() && m_bid >= 1))) {
        const bool up = sender == m_rightArrow.Get();
        // When the tutorial takes the trigger, the tap is used up and the bid stays as it was. The
        // avatar and help branches follow the same rule.
        if (host.SendTutorialTrigger(up ? TutorialAction::ColBidUp : TutorialAction::ColBidDown)) return true;
        PlayButtonSound();
        SetBid(m_bid + (up ? 1 : -1));
        (up ? m_rightArrow : m_leftArrow)->FlashPressed(Button::Normal, kArrowFlashMs);
        // A bid set by hand throws the trial away.
        ResetUnits();
        // These values are put in step with the emptied trial by hand: no force, the strength of
        // the units kept, and an empty trial in the model. For example, a trial worth 4 and a tap
        // on the right arrow hand 5 to SetBid while the force becomes 0.
        m_force = 0;
        m_shownStrength = Trial().GetStrengthKept();
        m_model.trial = ColonisationTrial();
        UpdateTrialLabel();
        RefreshAvatars();
        return true;
    }
    if (tap && sender) {
        // The sender may be a part of an avatar, such as its bid label, so the search climbs
        // through the parents and stops at this dialog.
        for (Duv::Component* c = sender; c && c != this; c = c->GetParent()) {
            auto* avatar = dynamic_cast<AvatarWithBid*>(c);
            if (!avatar) continue;
            if (host.SendTutorialTrigger(TutorialAction::ColZoom, avatar)) return true;
            PlayButtonSound();
            ShowPlayer(avatar->GetPlayer());
            return true;
        }
    }
    if (tap && sender == m_helpButton.Get()) {
        if (host.SendTutorialTrigger(TutorialAction::ColHelp, m_helpButton.Get())) return true;
        PlayButtonSound();
        m_helpButton->FlashPressed(Button::Normal, kButtonFlashMs);
        OpenHelp();
        return true;
    }
    if (tap && sender == m_ok.Get()) {
        CloseWithOk();
        return true;
    }
    if (tap && (sender == m_bidButton.Get() || sender == m_passButton.Get())) {
        // A tap on a dead button is swallowed here, so it doesn't reach the base class as a
        // gesture on the dialog.
        if (m_answered || !m_model.buttonsEnabled || m_result) return true;
        // The state refuses what it must (with its sound); a taken choice
        // leaves the buttons dead until the auction comes back here.
        if (m_sink && m_sink(sender == m_passButton.Get() ? -1 : m_bid)) {
            // Set only after the sink accepted the choice, so a refused bid can be changed and
            // sent again. Refresh then greys the buttons, and the flash comes last because Refresh
            // sets their textures.
            m_answered = true;
            Refresh();
            FlashPressed(sender);
        }
        return true;
    }
    // Unit drags, the bonus buttons and the cards while bidding; a gesture
    // on the dialog itself is taken with no effect either way.
    if (m_biddingEnabled && !m_result) return BaseUnitSacrificingDialog::OnGesture(sender, event);
    return Dialog::OnGesture(sender, event);
}

}  // namespace Zov
