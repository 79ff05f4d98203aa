#pragma once
// Components that show the table model and follow its change notices: a
// card deck, a hand, the card row's slots and a token bank. A binding
// never changes the model and never decides an order or a count itself:
// shuffles, deals and draws happen in the model (with the game's generator)
// and the components take the model's result, so views shown in one run
// and not in another never change a replay.
//
// Every card instance is shown by one card component, which the bindings
// share through CardViews and move from component to component as the card
// moves on the table; a facing the model changes turns the card over.
#include <cstddef>
#include <map>
#include <vector>

#include "engine/core/RefCount.h"
#include "game/tablemodel/TableNotice.h"

namespace Duv {
class Card;
class CardDeck;
class CardSlot;
class PlayerHand;
class TokenBank;
}  // namespace Duv

namespace Vesk {
class Player;
}

namespace Zov {

class CardInstance;
class CardRowModel;
class DeckModel;
class HandModel;
class TableModel;
class TokenBanksModel;

// The card component of each card instance.
class CardViews {
public:
    virtual ~CardViews();
    // Made on the first request and kept while the card is on the table.
    virtual Duv::Card* GetCardView(CardInstance* card) = 0;
    // Null when none was made.
    virtual Duv::Card* FindCardView(const CardInstance* card) const = 0;
};

// Plain card components of one size, by the instance's serial number.
class PlainCardViews : public CardViews {
public:
    PlainCardViews(float width, float height);
    ~PlainCardViews() override;
    Duv::Card* GetCardView(CardInstance* card) override;
    Duv::Card* FindCardView(const CardInstance* card) const override;
    size_t GetCount() const { return m_views.size(); }

private:
    float m_width, m_height;
    std::map<int, Vesk::RefPtr<Duv::Card>> m_views;
};

// The common part: a subscription to the table's notices and the timing of
// the moves it shows (seconds; 0 shows every change at once).
class TableBinding : public TableListener {
public:
    TableBinding(TableNotifier& notifier, CardViews& views);
    ~TableBinding() override;
    TableBinding(const TableBinding&) = delete;
    TableBinding& operator=(const TableBinding&) = delete;

    float moveSeconds = 0.4f;

protected:
    // The card's component with the instance's facing.
    Duv::Card* ViewOf(CardInstance* card);
    // A card that arrived animates from where it was seen last.
    void Animate(Duv::Card& card);

    TableNotifier& m_notifier;
    CardViews& m_views;
};

class DeckBinding : public TableBinding {
public:
    DeckBinding(TableNotifier& notifier, CardViews& views, DeckModel& model, Duv::CardDeck* deck);
    void OnTableNotice(const TableNotice& notice) override;

private:
    // The component takes the model's cards in the model's order.
    void Follow(bool animate);

    DeckModel& m_model;
    Vesk::RefPtr<Duv::CardDeck> m_deck;
};

// The n-th card (from 1) of one draw enters a hand this many seconds after the first.
inline float DrawDelayOf(int sequence) { return sequence > 1 ? 0.25f * float(sequence - 1) : 0.0f; }
// The steps between the cards that leave the row at a refill.
inline constexpr float kRemovalStepSeconds = 0.15f;

// One of a player's two hands.
class HandBinding : public TableBinding {
public:
    HandBinding(TableNotifier& notifier, CardViews& views, HandModel& model, bool military, Duv::PlayerHand* hand,
                Vesk::Player* owner);
    void OnTableNotice(const TableNotice& notice) override;

private:
    HandModel& m_model;
    bool m_military;
    Vesk::RefPtr<Duv::PlayerHand> m_hand;
};

// The card row's thirteen positions, one slot each.
class CardRowBinding : public TableBinding {
public:
    CardRowBinding(TableNotifier& notifier, CardViews& views, CardRowModel& model, std::vector<Duv::CardSlot*> slots);
    void OnTableNotice(const TableNotice& notice) override;

private:
    CardRowModel& m_model;
    std::vector<Vesk::RefPtr<Duv::CardSlot>> m_slots;
};

// One bank (TokenBankKind) of one player.
class BankBinding : public TableListener {
public:
    BankBinding(TableNotifier& notifier, TokenBanksModel& model, int bank, Duv::TokenBank* view);
    ~BankBinding() override;
    BankBinding(const BankBinding&) = delete;
    BankBinding& operator=(const BankBinding&) = delete;
    void OnTableNotice(const TableNotice& notice) override;

private:
    TableNotifier& m_notifier;
    TokenBanksModel& m_model;
    int m_bank;
    Vesk::RefPtr<Duv::TokenBank> m_view;
};

// A token supply of the table (the bank taken as the table model's
// TokenBankKind) shown by a token bank.
class SupplyBinding : public TableListener {
public:
    SupplyBinding(TableNotifier& notifier, const TableModel& model, int bank, Duv::TokenBank* view);
    ~SupplyBinding() override;
    SupplyBinding(const SupplyBinding&) = delete;
    SupplyBinding& operator=(const SupplyBinding&) = delete;
    void OnTableNotice(const TableNotice& notice) override;

private:
    TableNotifier& m_notifier;
    const TableModel& m_model;
    int m_bank;
    Duv::TokenBank* m_view;
};

}  // namespace Zov
