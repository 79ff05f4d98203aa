#pragma once
// The answer of the player offered a pact: both players, the pact card and,
// for a pact with sides, who takes side A; "deal" or "no thanks". The answer
// is posted once, for the receiver the dialog holds, whoever the table shows.
#include <functional>

#include "game/table/dialogs/Dialog.h"

namespace Zov {

class MilitaryCard;
class MilitaryCardDefinition;
class PactSwitch;
class Player;

class PactNegotiationArea : public Dialog {
public:
    // Where the answer goes: by default the pact answer event (400030).
    using AnswerSink = std::function<void(Player* receiver, bool accepted)>;

    // The pact card is the offered card's face in the offerer's hand, whose
    // note a refusal clears (none: the dialog's own face).
    PactNegotiationArea(const MilitaryCardDefinition* card, Player* offerer, Player* receiver, bool receiverIsSideA,
                        MilitaryCard* pactCard = nullptr);
    ~PactNegotiationArea() override;

    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;

    void SetAnswerSink(AnswerSink sink) { m_sink = std::move(sink); }
    Player* GetReceiver() const { return m_receiver; }
    bool IsAnswered() const { return m_answered; }
    Duv::Area* GetDealButton() const { return m_deal; }
    Duv::Area* GetRefuseButton() const { return m_refuse; }
    // Who takes side A of a pact with sides; null for the others.
    PactSwitch* GetSides() const { return m_sides.Get(); }
    MilitaryCard* GetPactCard() const { return m_pactCard; }

private:
    Player* m_receiver;
    MilitaryCard* m_pactCard;
    Vesk::RefPtr<MilitaryCard> m_ownCard;
    bool m_answered = false;
    Vesk::RefPtr<Duv::Area> m_deal, m_refuse;
    Vesk::RefPtr<PactSwitch> m_sides;
    AnswerSink m_sink;
};

}  // namespace Zov
