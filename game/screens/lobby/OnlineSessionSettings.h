#pragma once
// The online session settings as the creation dialog offers and remembers
// them: the speeds a user's rank allows (positions in the speed list), the
// reading of the session's "leaders" and "resigned" texts, and the file in
// the profile's folder that remembers the last choices.
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Config.h"
#include "game/session/session/SessionEnums.h"

namespace Zov {

inline constexpr char kRememberedSessionFile[] = "lobbysessionsreate.json";
// The bounds of the rank range a session may ask for.
inline constexpr int32_t kLowestRank = 0;
inline constexpr int32_t kHighestRank = 50;

// The speed at a position of the speed list of a user of the rank (the
// fastest is offered from rank 10 on); "unlimited" past the end.
uint8_t SpeedAtPosition(int32_t position, int32_t rank);
// The position of a speed in that list; a speed the rank does not offer
// takes the first position there is.
int32_t SpeedPosition(uint8_t speed, int32_t rank);

// What the creation dialog takes from the remembered file.
struct RememberedSessionChoices {
    bool live = false;
    uint8_t speed = kSpeedUnlimited;
    bool digitalRules = true;
    uint8_t cardSet = 0;
    bool autostart = true;
    bool hasRankRange = false;
    int32_t minRank = 0;
    int32_t maxRank = 0;
};

// The choices of the remembered settings record; none without a file. A
// damaged, oversized or hostile file is logged and read as no file; a value
// of the wrong kind is logged and takes its default; ranks are clamped.
std::optional<RememberedSessionChoices> ReadRememberedSessionChoices(const char* path);
// The record as compact JSON, replacing the file whole.
bool SaveRememberedSessionSettings(const char* path, const Vesk::Config& settings);

// The "leaders" text of a session's settings: user id to leader card id
// (empty for a player without a leader); nothing for an empty or damaged text.
std::map<int32_t, Vesk::String> ReadSessionLeaders(const Vesk::Config* settings);
// The "resigned" text: the user ids; none when the record has no list.
std::optional<std::set<int32_t>> ReadResignedUsers(const Vesk::Config* settings);

}  // namespace Zov
