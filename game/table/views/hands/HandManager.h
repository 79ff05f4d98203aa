#pragma once
// One player's hand at the bottom of the table: the civil fan on the left
// and the military fan on the right, the width shared between them by the
// arrangement the session's phase asks for, cards put in and taken out with
// the game's card animations, and the hover hints of the hand cards.
#include "engine/core/RefCount.h"
#include "framework/ui/cards/PlayerHand.h"

namespace Duv {
class CardDeck;
}

namespace Zov {

class CardDefinition;
class MyCard;

class HandManager : public Duv::Component {
public:
    HandManager();
    ~HandManager() override;

    void Build(Vesk::Player* player);
    void InsertCard(Duv::Card* card, Duv::PlayerHand* fan, int index);
    void AddCivilCard(Duv::Card* card) { InsertCard(card, m_civil, -1); }
    void AddMilitaryCard(Duv::Card* card) { InsertCard(card, m_military, -1); }
    void InsertCivilCard(Duv::Card* card, int index) { InsertCard(card, m_civil, index); }
    void InsertMilitaryCard(Duv::Card* card, int index) { InsertCard(card, m_military, index); }
    void RemoveCard(Duv::Card* card);
    Vesk::RefPtr<Duv::Card> TakeCivilCardAt(int index);
    // Out of the fan and onto the deck (the table's invisible deck, the
    // deck of the card's age, ...), with the card animation.
    void MoveCardToDeck(Duv::Card* card, Duv::CardDeck* deck);

    void Relayout(bool animateCivil, bool animateMilitary);
    void SetArrangement(int n);
    int GetArrangement() const { return m_arrangement; }
    void SettleCard(Duv::Card* card);
    void AnimateCardMove(Duv::Card* card);
    void ApplyMilitaryChanges();
    void AnimateMilitaryFan();

    int GetCardIndex(const Duv::Card* card) const;
    Duv::Card* FindCivilCard(const CardDefinition* definition) const;
    Duv::Card* GetCivilCard(int index) const { return m_civil->GetCard(index); }
    Duv::Card* GetMilitaryCard(int index) const { return m_military->GetCard(index); }
    int GetCivilCardCount() const { return m_civil ? m_civil->GetCardCount() : 0; }
    int GetMilitaryCardCount() const { return m_military ? m_military->GetCardCount() : 0; }
    Duv::PlayerHand* GetCivilFan() const { return m_civil; }
    Duv::PlayerHand* GetMilitaryFan() const { return m_military; }
    // The fan a card belongs to: civil faces to the civil fan.
    Duv::PlayerHand* FanOf(const Duv::Card* card) const;
    void RefreshCivilCardFaces();
    // The hints: each card's tooltip, plus the play line when playable says
    // so. The military cards get theirs only when withMilitary (their owner
    // sits at this machine, or his hand was revealed to it).
    void RefreshHints(bool (*playable)(const MyCard& card, int index, void* context), void* context,
                      bool withMilitary);

private:
    Vesk::RefPtr<Duv::PlayerHand> m_civil;
    Vesk::RefPtr<Duv::PlayerHand> m_military;
    int m_arrangement = 0;
};

}  // namespace Zov

#include "game/tablemodel/TableNotice.h"

namespace Zov {

// The hands of one seat following the table model's hand notices after the
// table's hand bindings moved the cards: the faces show their small side
// and the two fans share the width again.
class HandFollower : public TableListener {
public:
    HandFollower(TableNotifier& notifier, int seat, HandManager* hands);
    ~HandFollower() override;
    HandFollower(const HandFollower&) = delete;
    HandFollower& operator=(const HandFollower&) = delete;
    void OnTableNotice(const TableNotice& notice) override;

private:
    TableNotifier& m_notifier;
    int m_seat;
    Vesk::RefPtr<HandManager> m_hands;
};

}  // namespace Zov
