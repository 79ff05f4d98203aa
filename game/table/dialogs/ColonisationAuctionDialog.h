#pragma once
// The colonisation auction as the table shows it: the territory, one row
// per player with his standing (out, to decide, his bid, deciding now), the
// amount chosen with two arrows within the allowed range, and the bid and
// pass buttons. A tap hands the choice to the auction state once; the
// buttons take no more taps until the auction comes back to this player.
#include <functional>
#include <map>

#include "game/table/dialogs/Dialog.h"

namespace Zov {

class ColonisationDialog;
class Label;
class Player;

class ColonisationAuctionDialog : public Dialog {
public:
    // Where a choice goes (true when taken): by default the auction state's
    // bid or pass. A pass has the amount -1.
    using ChoiceSink = std::function<bool(int amount)>;

    explicit ColonisationAuctionDialog(ColonisationDialog& model);
    ~ColonisationAuctionDialog() override;

    // The model's rows, range and buttons again (the state's refresh).
    void Refresh();
    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;

    void SetChoiceSink(ChoiceSink sink) { m_sink = std::move(sink); }
    int GetAmount() const { return m_amount; }
    bool IsAnswered() const { return m_answered; }
    Label* GetRowStatus(Player* player) const;
    Label* GetAmountLabel() const { return m_amountLabel; }
    Duv::Area* GetBidButton() const { return m_bid; }
    Duv::Area* GetPassButton() const { return m_pass; }
    Duv::Area* GetLeftArrow() const { return m_left; }
    Duv::Area* GetRightArrow() const { return m_right; }

private:
    void SetAmount(int amount);

    ColonisationDialog& m_model;
    int m_amount = 0;
    bool m_answered = false;
    std::map<Player*, Vesk::RefPtr<Label>> m_status;
    Vesk::RefPtr<Label> m_amountLabel;
    Vesk::RefPtr<Duv::Area> m_bid, m_pass, m_left, m_right;
    ChoiceSink m_sink;
};

}  // namespace Zov
