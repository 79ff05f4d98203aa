#pragma once
// A bidder of the colonisation auction: his avatar (with his military
// strength) and beside it his bid: out (a cross), still hidden ("?"), or the
// amount; the winner's is lit. His name stands in a line under them (the
// avatar's own plate is too small to read in the dialog). Under the single-round rules the bids stay
// hidden until the result (the bid parts are hidden and the picture centred).
#include "framework/ui/core/Component.h"

namespace Duv {
class Area;
}

namespace Zov {

class Avatar;
class Label;
class Player;

inline constexpr char kAvatarWithBidTypeName[] = "AvatarWithBid";

class AvatarWithBid : public Duv::Component {
public:
    // Bid states: out, amount hidden, amount shown, deciding now (hidden).
    enum BidState : int { kBidOut = 0, kBidHidden = 1, kBidShown = 2, kBidDeciding = 3 };
    // The picture with the bid, and the name's line under the picture (over the bottom of
    // its frame, where the avatar's own plate stood).
    static constexpr float kWidth = 450, kPictureHeight = 155, kNameY = 130, kNameHeight = 50;
    static constexpr float kHeight = kNameY + kNameHeight;

    AvatarWithBid(Player* player, bool singleRound);
    ~AvatarWithBid() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kAvatarWithBidTypeName; }

    void SetBidState(int state);
    int GetBidState() const { return m_bidState; }
    // The amount, shown while the state is kBidShown.
    void SetBid(int amount);
    // The bid parts shown (the result) or hidden (single-round bidding).
    void SetBidPartsShown(bool shown);
    // The winner's bid lit; under the single-round rules a "+" follows it.
    void MarkWinner();
    bool IsWinner() const { return m_winner; }

    Player* GetPlayer() const { return m_player; }
    Avatar* GetAvatar() const { return m_avatar; }
    Label* GetBidLabel() const { return m_bidLabel; }
    Label* GetNameLabel() const { return m_nameLabel; }
    Duv::Area* GetBonusImage() const { return m_bonusImage; }
    Duv::Area* GetBidBackground() const { return m_bidBackground; }

private:
    Player* m_player;
    bool m_singleRound;
    int m_bidState = kBidHidden;
    bool m_winner = false;
    Vesk::RefPtr<Avatar> m_avatar;
    Vesk::RefPtr<Duv::Area> m_bonusImage, m_bidBackground;
    Vesk::RefPtr<Label> m_bidLabel, m_nameLabel;
};

}  // namespace Zov
