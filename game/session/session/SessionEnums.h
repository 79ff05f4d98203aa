#pragma once
// The small enumerations that describe a session as a whole, with the words
// they travel as: the server's session settings, the lobby's screens, the
// names of saved games and string-table keys.
#include <cstdint>

#include "engine/core/String.h"

namespace Zov {

enum GameKind : int32_t {
    kGameKindHotSeat = 0,
    kGameKindSinglePlayer = 1,
    kGameKindMultiPlayer = 2,
    kGameKindTutorial = 3,
    kGameKindCampaign = 4,
    kGameKindUnknown = 5,
};

// Below kSpeedAsyncFaster the players are expected to be present together.
enum GameSpeed : uint8_t {
    kSpeedSuperBlitz = 0,
    kSpeedLiveBlitz = 1,
    kSpeedLiveStandard = 2,
    kSpeedLiveRelaxed = 3,
    kSpeedAsyncFaster = 4,
    kSpeedAsyncMedium = 5,
    kSpeedAsyncStandard = 6,
    kSpeedAsyncLong = 7,
    kSpeedUnlimited = 8,
};

// The sub-phases of the politics-and-actions state that have a name.
enum NamedSubPhase : int32_t {
    kSubPhasePolitics = 5,
    kSubPhaseEventsEvaluation = 9,
    kSubPhaseDiscard = 10,
    kSubPhaseActions = 11,
};

// "hotseat", "singleplayer", ... "unknown"; the empty text for other values.
// The autosave of a game is "autosave" followed by it.
const char* GetGameKindName(int32_t kind);

// A session setting word; case-sensitive; anything else (including
// "unlimited") is kSpeedUnlimited.
uint8_t ParseSpeed(const Vesk::String& word);
bool IsLiveSpeed(uint8_t speed);
// The string-table key of a speed; "speed_endless" above kSpeedAsyncLong.
const char* GetSpeedNameKey(uint8_t speed);
// The session setting word of a speed ("superBlitz" ... "asyncLong");
// "unlimited" above kSpeedAsyncLong.
const char* GetSpeedWord(uint8_t speed);
// A speed's time limit in seconds for the age (0 = A ... 3 = III): kind 3
// the time reserve, kind 9 the turn of the ninth kind, any other kind the
// turn time; a year for the untimed speed.
int32_t GetSpeedTimeLimit(uint8_t speed, int32_t age, int32_t kind);

// "original", "rebalanced", "expansion", "mix"; case-sensitive, 0 otherwise.
uint8_t ParseCardSet(const Vesk::String& word);
// "original" for every value but 1, 2 and 3.
const char* GetCardSetName(int32_t cardSet);

// The name the table shows when a sub-phase starts, or null when it has
// none: the events evaluation only in a game whose events are resolved
// before the player's turn, the actions "FirstTurn" in round 1.
const char* GetPhaseName(int32_t subPhase, int32_t round, bool eventsBeforeTurn);

}  // namespace Zov
