/*
 * Shows two face-down decks that follow the model's decks through bindings between Bind and
 * Unbind. ShowFlights then times the moves of the card views, and PlaceArrow reads where the decks
 * stand, so it has to run again after they are moved.
 */
#include "game/table/dialogs/EventBoard.h"

#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/CardDeck.h"
#include "game/table/bind/TableBindings.h"
#include "game/tablemodel/EventBoardModel.h"

namespace Zov {

EventBoard::EventBoard() : Duv::Area(Duv::kBackgroundNone)
{
    m_future = new Duv::CardDeck;
    m_current = new Duv::CardDeck;
    for (Duv::CardDeck* deck : {m_future.Get(), m_current.Get()}) {
        deck->SetStyle(Duv::kDeckStacked);
        deck->SetCardsFacing(Duv::kFacingDown);
    }
    m_arrow = new Duv::Area("GameScene/white_arrow.png", Duv::kBackgroundImage);
    m_arrow->SetSize(32, 23);
    m_arrow->SetByCenter(true);
    m_arrow->SetDrawLayer(2);
    m_arrow->SetAnimLayer(2);
}

EventBoard::~EventBoard() = default;

void EventBoard::Bind(TableNotifier& notifier, CardViews& views, EventBoardModel& model)
{
    m_views = &views;
    m_futureBinding = std::make_unique<DeckBinding>(notifier, views, model.GetFutureDeck(), m_future);
    m_currentBinding = std::make_unique<DeckBinding>(notifier, views, model.GetCurrentDeck(), m_current);
    // The flights are the board's own, staggered.
    m_currentBinding->moveSeconds = 0;
}

void EventBoard::Unbind()
{
    m_futureBinding.reset();
    m_currentBinding.reset();
    // Makes a later ShowFlights return at once instead of using an old pointer.
    m_views = nullptr;
}

void EventBoard::PlaceArrow(Duv::Component* root)
{
    if (!root) return;
    const Duv::Vec2f a = m_future->LocalToWorld(m_future->GetWidth() / 2, m_future->GetHeight() / 2);
    const Duv::Vec2f b = m_current->LocalToWorld(m_current->GetWidth() / 2, m_current->GetHeight() / 2);
    if (m_arrow->GetParent() != root) root->AddChild(m_arrow);
    // Halfway between the deck centres, level with the current one: centres at x 100 and 300 put
    // the arrow's centre at 200.
    m_arrow->SetPosition((a.x + b.x) / 2, b.y);
}

void EventBoard::ShowFlights(const std::vector<CardInstanceRef>& moved)
{
    if (!m_views) return;
    float delay = 0;
    for (const CardInstanceRef& card : moved) {
        Duv::Card* view = m_views->FindCardView(card.Get());
        if (!view) continue;
        // Flights overlap: three cards start at 0, 0.4 and 0.8 s and the last lands at 1.3 s. A
        // card without a view adds no gap.
        view->SetNextAnimationDelay(delay);
        view->AnimateChanges(kFlightSeconds, kFlightEasing, false);
        delay += kFlightGap;
    }
}

}  // namespace Zov
