#pragma once
// The check every interaction state makes of an event's player against the
// player whose decision it awaits. Games played under rules before version
// 249 replay as they were played (nothing is checked); from 249 on an event
// of another player, or of no player, is counted as a soft assertion and
// refused: it changes nothing. Debug edits and resignations are not subject
// to it (any seat may resign at any moment). Online, an event whose sending
// seat is not the seat it acts for is refused in every case.
#include <initializer_list>

namespace Zov {

class BaseGameEvent;
class GameSession;
class Player;

// From this rules version the player of an event is checked.
constexpr int kSenderCheckVersion = 249;

// True when the event may be applied. Besides the expected player, the
// seats in alsoAllowed may act at this moment.
bool CheckEventSender(GameSession& session, const BaseGameEvent& event, const Player* expected,
                      std::initializer_list<const Player*> alsoAllowed = {});

// The seat that sent the event (its sender player id), or null.
Player* FindEventSender(GameSession& session, const BaseGameEvent& event);

// A decision that names its seat (a bid its bidder, an answer its player, a
// sacrifice its sender): from rules version 249 on it is taken only when that
// seat sent it and that seat's decision is awaited; otherwise it is counted
// and refused, so no peer decides for another seat or out of turn. Online a
// decision sent by another seat is refused under older rules too.
bool CheckNamedSender(GameSession& session, const BaseGameEvent& event, const Player* named, bool awaited);

}  // namespace Zov
