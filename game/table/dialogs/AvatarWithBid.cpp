/*
 * Shows one bidder's picture, bid and name, built once in the constructor and then driven by the
 * state calls. SetBidState must come before SetBid, which takes an amount only in the shown state.
 * MarkWinner follows both, because it works on the text already on the label. SetBidPartsShown
 * switches the bid parts as a group and moves the picture to suit.
 */
#include "game/table/dialogs/AvatarWithBid.h"

#include <string>

#include "framework/ui/core/Area.h"
#include "game/rules/player/Player.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr float kAvatarSize = 200;
constexpr char kOutMark[] = "<img src='GameScene/card_row_cross.png' h='70%'/>";

}  // namespace

AvatarWithBid::AvatarWithBid(Player* player, bool singleRound) : m_player(player), m_singleRound(singleRound)
{
    SetName("avatarWithBid");
    SetSize(kWidth, kHeight);
    m_bidBackground = new Duv::Area(0, 0, 0, 50);
    m_bidBackground->SetName("bidBackground");
    m_bidBackground->SetSize(400, 120);
    // Centred on the picture's height: (155 - 120) / 2 leaves 17.5 above and below.
    AddChildAt(m_bidBackground, 0, (kPictureHeight - 120) / 2);
    m_bonusImage = new Duv::Area("avatars/colonization_bonus.png", Duv::kBackgroundImage);
    m_bonusImage->SetName("bonusImage");
    m_bonusImage->SetSize(150, 150);
    m_bonusImage->SetByCenter(true);
    AddChildAt(m_bonusImage, 0, kPictureHeight / 2);
    m_avatar = new Avatar();
    m_avatar->SetName("avatar");
    m_avatar->SetSize(kAvatarSize, kAvatarSize);
    m_avatar->SetPlayer(player, nullptr, false);
    m_avatar->SetStrengthVisible(true);
    m_avatar->SetColonisationBonusVisible(true);
    // Taps on the picture are the bidder's: they reach this component.
    m_avatar->ClearAcceptedGestures();
    // Without its plate, a little smaller: the name's line fits where the plate was.
    m_avatar->SetNameVisible(false);
    m_avatar->SetScale(0.7f, 0.7f);
    AddChildAt(m_avatar, kWidth - kAvatarSize, 0);
    m_nameLabel = new Label(player ? Avatar::DisplayName(player).CStr() : "", 0, kNameY, kStyleBasic, kWidth, kNameHeight);
    m_nameLabel->SetName("name");
    m_nameLabel->SetSize(kWidth, kNameHeight);  // the style's height is a paragraph's
    m_nameLabel->SetFontSize(48);
    m_nameLabel->SetHAlign(2);
    m_nameLabel->SetVAlign(3);
    AddChild(m_nameLabel);
    // The bid's room runs from 55 to 270 and so reaches 20 into the bonus picture's half and into
    // the avatar's box.
    const float left = 150 / 2 - 20, right = kWidth - kAvatarSize + 20;
    m_bidLabel = new Label("?", left, 15, kStyleBasic, right - left, 80);
    m_bidLabel->SetName("bid");
    m_bidLabel->SetVAlign(3);
    m_bidLabel->SetHAlign(2);
    m_bidLabel->SetFontSize(80);
    AddChild(m_bidLabel);
    SetTapIgnored(false);
    // Last, because it touches the label, both areas and the avatar, which must exist by now.
    SetBidPartsShown(!singleRound);
}

AvatarWithBid::~AvatarWithBid() = default;

bool AvatarWithBid::IsKindOf(const char* typeName) const
{
    // The addresses are compared, not the characters, so a caller has to pass the shared constant
    // itself.
    return typeName == kAvatarWithBidTypeName || Duv::Component::IsKindOf(typeName);
}

void AvatarWithBid::SetBidState(int state)
{
    m_bidState = state;
    // The shown state leaves the old text standing until SetBid replaces it.
    if (state == kBidOut)
        m_bidLabel->SetText(kOutMark);
    else if (state == kBidHidden || state == kBidDeciding)
        m_bidLabel->SetText("?");
    // The waiting sand clock while he decides.
    m_avatar->SetSandClockVisible(state == kBidDeciding);
}

void AvatarWithBid::SetBid(int amount)
{
    // In another state the amount is dropped, not kept for later.
    if (m_bidState == kBidShown) m_bidLabel->SetText(std::to_string(amount).c_str());
}

void AvatarWithBid::SetBidPartsShown(bool shown)
{
    m_bidLabel->SetVisible(shown);
    m_bonusImage->SetVisible(shown);
    m_bidBackground->SetVisible(shown);
    // Alone, the picture stands in the middle.
    m_avatar->SetPosition(shown ? kWidth - kAvatarSize : (kWidth - kAvatarSize) / 2, 0);
}

void AvatarWithBid::MarkWinner()
{
    m_winner = true;
    m_bidBackground->SetColor(255, 255, 255, 192);
    // Added to the present text, so 12 becomes 12+; the amount must be set first, and a second
    // call would add another plus.
    if (m_singleRound) m_bidLabel->SetText((m_bidLabel->GetText() + "+").CStr());
}

}  // namespace Zov
