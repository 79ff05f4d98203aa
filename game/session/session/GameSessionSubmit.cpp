// Submission of the events made at this machine: posted at once in a plain
// local game; in an online game (and a hot-seat game of hot-seat type 1)
// applied at once and held back, so that they can be undone and redone
// unseen, and sent together when a decision that cannot be taken back is
// made. A held-back event that comes back through the event manager is
// recognised by its type, sender and content, not by its place in a queue:
// another player's event that arrives meanwhile is applied as usual.
#include <sstream>

#include "engine/core/Serialization.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/BaseState.h"

namespace Zov {

namespace {

// The event's bytes without the header fields a server may fill in (the
// sender's user id and the framework flag, left out below those versions).
std::string ContentOf(Vesk::BaseEvent* event)
{
    constexpr int32_t kWithoutServerFields = Vesk::kEventVersionSenderUserId - 1;
    std::stringstream stream;
    Vesk::BinFormatter<std::stringstream> formatter(stream);
    Vesk::SerializationContext context(&formatter, true);
    context.streamVersion = kWithoutServerFields;
    event->Serialize(context);
    return stream.str();
}

bool IsCopyOf(Vesk::BaseEvent* arriving, Vesk::BaseEvent* held)
{
    if (arriving == held) return true;
    if (!arriving || !held || arriving->typeId != held->typeId) return false;
    if (arriving->senderPlayerId != held->senderPlayerId) return false;
    return ContentOf(arriving) == ContentOf(held);
}

void HandToState(GameSession& session, Vesk::RefPtr<BaseGameEvent> event)
{
    // Held: the handler may change the stack.
    Vesk::RefPtr<Duv::State> state(session.GetCurrentState());
    if (state) state->HandleEvent(event.Get());
}

}  // namespace

bool GameSession::HoldsBackLocalEvents() const
{
    return IsOnline() || (m_gameKind == kHotSeat && m_hotSeatType == 1);
}

bool GameSession::TakeReturningEvent(Vesk::BaseEvent* event)
{
    // Only events already sent can come back, oldest first.
    if (m_pendingPosted == 0 || m_pendingEvents.empty()) return false;
    if (!IsCopyOf(event, m_pendingEvents.front().Get())) return false;
    m_pendingEvents.erase(m_pendingEvents.begin());
    --m_pendingPosted;
    return true;
}

void GameSession::ClearResending()
{
    if (m_pendingEvents.empty()) m_resending = false;
}

void GameSession::SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent> event, Player* player, bool sendNow)
{
    if (!event) return;
    if (HoldsBackLocalEvents()) {
        if (!sendNow) {
            m_pendingEvents.push_back(event);
            // The state checks who sent it before it is posted.
            event->SetSenderPlayerId(player ? player->GetId() : -1);
            HandToState(*this, event);
            return;
        }
        m_resending = true;
        SendHeldBackEvents();
    }
    PostEvent(event.Get(), player ? player->GetId() : -1);
    RefreshTable();
}

void GameSession::SendHeldBackEvents()
{
    m_redoEvents.clear();
    const int32_t sender = m_localPlayer ? m_localPlayer->GetId() : -1;
    // Events posted before and still on their way are not sent twice.
    while (m_pendingPosted < m_pendingEvents.size()) {
        Vesk::RefPtr<BaseGameEvent> event = m_pendingEvents[m_pendingPosted++];
        PostEvent(event.Get(), sender);
        m_heldBackSent = true;
    }
}

void GameSession::RequestUndo(Player* player)
{
    Vesk::RefPtr<BaseGameEvent> undo(new EventUndo(player));
    // Only what has not been sent yet can be taken back unseen.
    const bool unsent = m_pendingEvents.size() > m_pendingPosted;
    if (HoldsBackLocalEvents() && unsent && m_pendingEvents.back()->typeId != kEventUndo) {
        m_redoEvents.push_back(m_pendingEvents.back());
        m_pendingEvents.pop_back();
        HandToState(*this, undo);
        return;
    }
    SubmitPlayerEvent(undo, player, false);
}

void GameSession::RequestRedo(Player* player)
{
    Vesk::RefPtr<BaseGameEvent> redo(new EventRedo(player));
    if (HoldsBackLocalEvents() && !m_redoEvents.empty()) {
        m_pendingEvents.push_back(m_redoEvents.back());
        m_redoEvents.pop_back();
        HandToState(*this, redo);
        return;
    }
    SubmitPlayerEvent(redo, player, false);
}

bool GameSession::MustSendAnswerAtOnce(int answerIndex) const
{
    Player* local = GetLocalGamePlayer();
    PlayerImage* board = local ? local->GetImage() : nullptr;
    const UnresolvedAction* question = board && !board->questions.empty() ? board->questions.front().Get() : nullptr;
    const AnswerOption* answer = nullptr;
    if (board && answerIndex >= 0 && answerIndex < int(board->GetAnswers().size()))
        answer = &board->GetAnswers()[size_t(answerIndex)];
    auto answerIs = [&](const char* id) {
        return answer && ((answer->militaryCard && answer->militaryCard->IdRef() == id) ||
                          (answer->card && answer->card->IdRef() == id));
    };
    const char* card = question && question->card ? question->card->IdRef().CStr() : "";
    if (question && question->type == UnresolvedAction::Suez)
        return answer && answer->militaryCard && answer->militaryCard->GetColonyMilitaryCards() > 0;
    if (question && question->type == UnresolvedAction::Event) {
        if (Vesk::String(card) == CardIds::DEVELOPMENT_OF_PLANNING) {
            if (answerIs(CardIds::DEVELOPMENT_OF_POLITICS)) return true;
            if (answerIs(CardIds::DEVELOPMENT_OF_MARKETS) || answerIs(CardIds::DEVELOPMENT_OF_CIVIL_LIFE))
                return false;
        } else if (Vesk::String(card) == CardIds::FREEDOM_OF_MOVEMENT && answer && answer->player &&
                   question->step == 0) {
            return false;
        }
    }
    if (question && question->type == UnresolvedAction::ChooseOpponent) return answer && answer->player;
    Player* turn = GetTurnPlayer();
    if (turn != local) return true;
    if (m_eventsBeforeTurn) return false;
    // Someone after this player, before the turn comes round, still decides.
    Player* p = GetNextPlayer(local);
    for (int i = 0; p && p != turn && i < GetPlayerCount(); ++i, p = GetNextPlayer(p))
        if (p->GetImage() && p->GetImage()->HasOpenQuestions()) return true;
    return false;
}

void GameSession::PostOpponentEvent(Player* player, Vesk::RefPtr<BaseGameEvent> event)
{
    if (event) PostEvent(event.Get(), player ? player->GetId() : -1);
}

}  // namespace Zov
