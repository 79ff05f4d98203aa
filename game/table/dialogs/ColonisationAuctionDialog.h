#pragma once
// The colonisation auction as the table shows it: the territory, one avatar
// per bidder with his bid marker (out, to decide, his bid; under the
// single-round rules the bids stay hidden until the result), a column of the
// army and military cards of the bidder chosen by a tap on his avatar, the
// rules in force with their help, and the bid in the ring under the ship,
// moved with two arrows, with the bid and pass buttons.
//
// The column of the bidder at this machine is his trial: units dragged up
// from his army, bonus cards picked and, with the leader KOSTRELA, a bought
// bonus show the colonisation force they make, which becomes the bid; an
// arrow's step throws the trial away. A tap hands the choice to the auction
// state once; the buttons take no more taps until the auction comes back to
// this player. When the auction ends the same dialog, made from the same
// model, is its result: every bid shown, the winner's lit, every column
// read-only, and OK.
#include <functional>
#include <map>

#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/UnitSacrificingDialog.h"

namespace Duv {
class PlayerHand;
}

namespace Zov {

class AvatarWithBid;
class Button;
class ColonisationDialog;
class Label;
class Player;

inline constexpr char kColonisationAuctionDialogTypeName[] = "ColonisationAuctionDialog";

// The rules of the auction in force (single-round or tabletop), over the table.
class ColonisationHelpDialog : public BasicInfoDialog {
public:
    ColonisationHelpDialog(bool singleRound, float x, float y);
    Duv::Vec2f GetShownPosition() const override { return {m_shownX, m_shownY}; }

private:
    float m_shownX, m_shownY;
};

class ColonisationAuctionDialog : public BaseUnitSacrificingDialog {
public:
    // Where a choice goes (true when taken): by default the auction state's
    // bid or pass. A pass has the amount -1.
    using ChoiceSink = std::function<bool(int amount)>;

    ColonisationAuctionDialog(Duv::Scene* scene, ColonisationDialog& model);
    ~ColonisationAuctionDialog() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kColonisationAuctionDialogTypeName; }

    // The model's standing, limits and buttons again (the state's refresh).
    void Refresh();
    void Show() override;
    void Hide(bool remove) override;
    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool CanSelectHandCard(const MilitaryCardDefinition* card) override;
    void UpdateTotals() override;
    Duv::Area* GetOkButton() const override { return m_ok; }

    // The trial and the arrows work only while bidding is enabled.
    void SetBiddingEnabled(bool enabled);
    bool IsBiddingEnabled() const { return m_biddingEnabled; }
    // The bid's range: changed, the trial's force is the bid again.
    void SetBidLimits(int minimum, int maximum);
    void SetBid(int bid);
    void SetDecisionButtonsVisible(bool visible);
    // The auction's result: every bid shown, the winner's lit (none: all
    // passed), the bidding controls gone, every column read-only, and OK.
    void ShowResult(Player* winner);
    bool IsResultShown() const { return m_result; }
    // Only the player's column is shown.
    void ShowPlayer(Player* player);
    Player* GetShownColumnPlayer() const { return m_columnShown; }
    void OpenHelp();

    void SetChoiceSink(ChoiceSink sink) { m_sink = std::move(sink); }
    bool IsSingleRound() const { return m_singleRound; }
    int GetAmount() const { return m_bid; }
    int GetMinimumBid() const { return m_minimumBid; }
    int GetMaximumBid() const { return m_maximumBid; }
    // The colonisation force of the trial in the column of the player at this
    // machine, and the military strength his avatar shows with it.
    int GetColonisationForce() const { return m_force; }
    int GetShownStrength() const { return m_shownStrength; }
    bool IsAnswered() const { return m_answered; }
    AvatarWithBid* GetAvatar(const Player* player) const;
    // The bid marker beside the player's avatar.
    Label* GetRowStatus(Player* player) const;
    Duv::Component* GetColumn(const Player* player) const;
    Label* GetAmountLabel() const { return m_ringLabel; }
    Label* GetRulesLabel() const { return m_rulesLabel; }
    // The line that tells what the trial is for, over the empty trial area.
    Label* GetTrialLabel() const { return m_trialLabel; }
    Duv::Area* GetShipShade() const { return m_shipShade; }
    Duv::Area* GetBidButton() const { return m_bidButton; }
    Duv::Area* GetPassButton() const { return m_passButton; }
    Button* GetLeftArrow() const { return m_leftArrow; }
    Button* GetRightArrow() const { return m_rightArrow; }
    Button* GetHelpButton() const { return m_helpButton; }
    ColonisationHelpDialog* GetHelpDialog() const { return m_help; }

private:
    void UpdateBidButtons();
    // His avatar with his bid and his column, once.
    void AddBidder(Player* player);
    // Every column built again: read-only, except the trial of the player
    // at this machine while the auction runs.
    void BuildPlayerColumns(bool resultShown);
    void BuildColumn(Player* player, bool resultShown);
    // The military cards a column shows: all of another player's (their
    // backs), the ones the player at this machine may send.
    void FillColonisationHand(Duv::PlayerHand& hand, const Player* player) const;
    void RefreshAvatars();
    // The column of the player at this machine, else the first bidder's, until one is chosen.
    void ShowFirstColumn();
    // The trial line shows over an empty trial while bidding is enabled.
    void UpdateTrialLabel();
    void OpenHelpOnRulesChange();
    void CloseHelp();

    ColonisationDialog& m_model;
    bool m_singleRound;
    const MilitaryCardDefinition* m_territory;
    int m_bid = 0, m_minimumBid = 0, m_maximumBid = 0;
    int m_force = 0;
    // The military strength the avatar of the player at this machine shows.
    int m_shownStrength = 0;
    bool m_biddingEnabled = true;
    bool m_answered = false;
    bool m_result = false;
    bool m_announced = false;
    bool m_helpShown = false;
    std::map<const Player*, Vesk::RefPtr<AvatarWithBid>> m_avatars;
    std::map<const Player*, Vesk::RefPtr<Duv::Component>> m_columns;
    // Whose trial the column shows (the player at this machine when built).
    Player* m_trialPlayer = nullptr;
    Player* m_columnShown = nullptr;
    float m_avatarX = 0, m_columnWidth = 1200;
    Vesk::RefPtr<Label> m_ringLabel, m_rulesLabel, m_trialLabel;
    Vesk::RefPtr<Duv::Area> m_bidButton, m_passButton, m_ok, m_ring, m_shipShade;
    Vesk::RefPtr<Button> m_leftArrow, m_rightArrow, m_helpButton;
    Vesk::RefPtr<ColonisationHelpDialog> m_help;
    ChoiceSink m_sink;
};

}  // namespace Zov
