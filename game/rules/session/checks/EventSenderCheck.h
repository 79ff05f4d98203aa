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

}  // namespace Zov
