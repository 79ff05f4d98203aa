/*
 * Decides whether an event may act, by comparing the player found for its seat with the expected
 * one and a list of others. The online seat comparison runs first, so exempt types and older rules
 * versions are still subject to it.
 */
#include "game/rules/session/checks/EventSenderCheck.h"

#include "game/session/events/GameEventIds.h"
#include "game/session/session/GameSession.h"

namespace Zov {

namespace {

bool IsExempt(int32_t typeId)
{
    // The range includes both ends, so an id numbered between them becomes exempt too.
    return (typeId >= kEventEditCard && typeId <= kEventEditValues) || typeId == kEventResign;
}

}  // namespace

bool CheckEventSender(GameSession& session, const BaseGameEvent& event, const Player* expected,
                      std::initializer_list<const Player*> alsoAllowed)
{
    // Online, an event acts only for the seat of the client that sent it.
    if (session.IsOnline() && event.player >= 0 && event.senderPlayerId >= 0 && event.senderPlayerId != event.player) {
        session.SoftAssert(false, "RECEIVED EVENT FOR ANOTHER SEAT!");
        return false;
    }
    if (IsExempt(event.typeId)) return true;
    if (session.IsRulesVersionBelow(kSenderCheckVersion)) return true;
    const Player* sender = session.FindGamePlayer(event.player);
    // A seat without a player matches nothing, even when the expected player is null.
    if (sender && sender == expected) return true;
    for (const Player* allowed : alsoAllowed)
        if (sender && sender == allowed) return true;
    session.SoftAssert(false, sender ? "RECEIVED EVENT BY WRONG PLAYER!" : "NO PLAYER ASSIGNED TO EVENT!");
    return false;
}

}  // namespace Zov
