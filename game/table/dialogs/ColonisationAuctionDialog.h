#pragma once
// The colonisation auction as the table shows it: the territory, one avatar
// per bidder with his bid marker (out, to decide, his bid; under the
// single-round rules the bids stay hidden until the result), a column of the
// army and military cards of the bidder chosen by a tap on his avatar, the
// rules in force with their help, and the amount chosen with two arrows in
// the ring within the allowed range, with the bid and pass buttons. A tap
// hands the choice to the auction state once; the buttons take no more taps
// until the auction comes back to this player. When the auction ends the
// same dialog, made from the same model, is its result: every bid shown, the
// winner's lit, and OK.
#include <functional>
#include <map>

#include "game/table/dialogs/InfoDialogs.h"

namespace Zov {

class AvatarWithBid;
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

class ColonisationAuctionDialog : public BasicInfoDialog {
public:
    // Where a choice goes (true when taken): by default the auction state's
    // bid or pass. A pass has the amount -1.
    using ChoiceSink = std::function<bool(int amount)>;

    explicit ColonisationAuctionDialog(ColonisationDialog& model);
    ~ColonisationAuctionDialog() override;

    // The model's rows, range and buttons again (the state's refresh).
    void Refresh();
    void Show() override;
    void Hide(bool remove) override;
    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;

    // The auction's result: every bid shown, the winner's lit (none: all
    // passed), the bidding controls gone and OK shown.
    void ShowResult(Player* winner);
    bool IsResultShown() const { return m_result; }
    // Only the player's column is shown.
    void ShowPlayer(Player* player);
    Player* GetShownColumnPlayer() const { return m_columnShown; }
    void OpenHelp();

    void SetChoiceSink(ChoiceSink sink) { m_sink = std::move(sink); }
    int GetAmount() const { return m_amount; }
    bool IsAnswered() const { return m_answered; }
    AvatarWithBid* GetAvatar(const Player* player) const;
    // The bid marker beside the player's avatar.
    Label* GetRowStatus(Player* player) const;
    Duv::Component* GetColumn(const Player* player) const;
    Label* GetAmountLabel() const { return m_amountLabel; }
    Label* GetRulesLabel() const { return m_rulesLabel; }
    Duv::Area* GetBidButton() const { return m_bid; }
    Duv::Area* GetPassButton() const { return m_pass; }
    Duv::Area* GetLeftArrow() const { return m_left; }
    Duv::Area* GetRightArrow() const { return m_right; }
    Duv::Area* GetHelpButton() const { return m_helpButton; }
    ColonisationHelpDialog* GetHelpDialog() const { return m_help; }

private:
    void SetAmount(int amount);
    // His avatar with his bid and his column, once.
    void AddBidder(Player* player);
    void RefreshAvatars();
    void CloseHelp();

    ColonisationDialog& m_model;
    int m_amount = 0;
    bool m_answered = false;
    bool m_result = false;
    bool m_announced = false;
    std::map<const Player*, Vesk::RefPtr<AvatarWithBid>> m_avatars;
    std::map<const Player*, Vesk::RefPtr<Duv::Component>> m_columns;
    Player* m_columnShown = nullptr;
    float m_avatarX = 0, m_columnWidth = 1200;
    Vesk::RefPtr<Label> m_amountLabel, m_rulesLabel;
    Vesk::RefPtr<Duv::Area> m_bid, m_pass, m_left, m_right, m_ring, m_helpButton;
    Vesk::RefPtr<ColonisationHelpDialog> m_help;
    ChoiceSink m_sink;
};

}  // namespace Zov
