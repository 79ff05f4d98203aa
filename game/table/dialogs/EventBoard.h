#pragma once
// The two face-down event decks on the table (future and current events),
// following the table model, with the arrow between them. When the model
// makes the future events current (it shuffles with the game's generator;
// the board never draws), the cards fly into the current deck one after
// another, 0.4 s apart, in the order they moved.
#include <memory>
#include <vector>

#include "framework/ui/core/Area.h"
#include "game/rules/cards/CardInstance.h"

namespace Duv {
class CardDeck;
}

namespace Zov {

class CardViews;
class DeckBinding;
class EventBoardModel;
class TableNotifier;

class EventBoard : public Duv::Area {
public:
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kFlightGap = 0.4f;
    static constexpr int kFlightEasing = 17;

    // The decks and the arrow; the decks follow the model once bound.
    EventBoard();
    ~EventBoard() override;

    void Bind(TableNotifier& notifier, CardViews& views, EventBoardModel& model);
    // The decks stop following the model (before the model goes).
    void Unbind();

    // The decks are placed by the table; the arrow goes between them on the
    // root (draw layer 2).
    void PlaceArrow(Duv::Component* root);
    // The cards the model moved, in the order they moved.
    void ShowFlights(const std::vector<CardInstanceRef>& moved);

    Duv::CardDeck* GetFutureDeck() const { return m_future; }
    Duv::CardDeck* GetCurrentDeck() const { return m_current; }
    Duv::Area* GetArrow() const { return m_arrow; }

private:
    CardViews* m_views = nullptr;
    Vesk::RefPtr<Duv::CardDeck> m_future, m_current;
    std::unique_ptr<DeckBinding> m_futureBinding, m_currentBinding;
    Vesk::RefPtr<Duv::Area> m_arrow;
};

}  // namespace Zov
