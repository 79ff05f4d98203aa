#pragma once
// The first state of a new game: it builds the decks of the four ages, puts
// age A in play, sets the players up, deals the card row and the current
// events, makes the first seated player the turn player and hands over to the
// first turn. Game events that arrive meanwhile are dropped.
#include "game/session/states/BaseState.h"

namespace Zov {

class TableModel;

class GameSession::InitGameState : public GameSession::BaseState {
public:
    // Steps of the deal, in order.
    enum : int32_t { kStepDealRow = 3, kStepCurrentEvents = 4, kStepSettle = 5, kStepHandOver = 6 };

    explicit InitGameState(GameSession* session);

    void OnEnter() override;
    void Step(float dt) override;
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override {}
    void RefreshView(int reason) override {}
    // The table's buttons do nothing while the game is set up.
    bool OnButton(Duv::Component* component, const Vesk::GestureEvent& gesture) override;

protected:
    // The set-up of the entry: decks, players, start settings.
    virtual void SetUpTable();
    // Deals one card into the first empty card-row position; false when the
    // row is full or the deck is empty.
    virtual bool DealRowCard();
    // The current events: player count + 2 cards of the age A military deck.
    virtual void DealCurrentEvents();
    // The civil and military decks of the four ages (the tutorial's fixed
    // ones where it has them); every player records the military cards.
    void BuildDecks(TableModel& table);
public:
    // The player's model and his part of the table: the token banks, the
    // starting cards in play and their workers (also for a seat that joins
    // later, the tutorial's opponent).
    static void SetUpPlayerTable(GameSession& session, Player& player, int seat);
};

}  // namespace Zov
