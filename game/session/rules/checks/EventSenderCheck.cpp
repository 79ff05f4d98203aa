#include "game/session/rules/checks/EventSenderCheck.h"

#include "game/session/events/GameEventIds.h"
#include "game/session/session/GameSession.h"

namespace Zov {

namespace {

bool IsExempt(int32_t typeId)
{
    return (typeId >= kEventEditCard && typeId <= kEventEditValues) || typeId == kEventResign;
}

// The tutorial's script moves its opponent: at this one machine the local
// player's client sends the opponent's moves.
bool IsScriptedOpponent(const GameSession& session) { return !session.IsOnline() && session.IsTutorialGame(); }

}  // namespace

bool CheckEventSender(GameSession& session, const BaseGameEvent& event, const Player* expected,
                      std::initializer_list<const Player*> alsoAllowed)
{
    // Online, an event acts only for the seat of the client that sent it.
    if (session.IsOnline() && event.player >= 0 && event.senderPlayerId >= 0 && event.senderPlayerId != event.player) {
        session.SoftAssert(false, "RECEIVED EVENT FOR ANOTHER SEAT!");
        return false;
    }
    if (IsExempt(event.typeId) || IsScriptedOpponent(session)) return true;
    if (session.IsRulesVersionBelow(kSenderCheckVersion)) return true;
    const Player* sender = session.FindGamePlayer(event.player);
    if (sender && sender == expected) return true;
    for (const Player* allowed : alsoAllowed)
        if (sender && sender == allowed) return true;
    session.SoftAssert(false, sender ? "RECEIVED EVENT BY WRONG PLAYER!" : "NO PLAYER ASSIGNED TO EVENT!");
    return false;
}

Player* FindEventSender(GameSession& session, const BaseGameEvent& event)
{
    return session.FindGamePlayer(event.senderPlayerId);
}

bool CheckNamedSender(GameSession& session, const BaseGameEvent& event, const Player* named, bool awaited)
{
    const Player* sender = FindEventSender(session, event);
    // Online, no client decides for another seat, under any rules version.
    if (session.IsOnline() && event.senderPlayerId >= 0 && named && sender != named) {
        session.SoftAssert(false, "RECEIVED EVENT FOR ANOTHER SEAT!");
        return false;
    }
    if (session.IsRulesVersionBelow(kSenderCheckVersion) || IsScriptedOpponent(session)) return true;
    if (!sender || !named) {
        session.SoftAssert(false, "NO PLAYER ASSIGNED TO EVENT!");
        return false;
    }
    if (sender != named || !awaited) {
        session.SoftAssert(false, "RECEIVED EVENT BY WRONG PLAYER!");
        return false;
    }
    return true;
}

}  // namespace Zov
