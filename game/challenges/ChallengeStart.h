#pragma once
// Starting a challenge: its scenario file (the opponents and options of the
// prepared game) made into a set-up record with the person from the
// profile, and the saved game of a challenge in progress.
#include <cstdint>

#include "engine/core/String.h"
#include "game/session/config/SessionConfig.h"

namespace Zov {

// The person who plays the challenge (from the active profile).
struct ChallengePerson {
    Vesk::String name;
    int32_t gender = 0;
    Vesk::String avatar;
    int32_t colour = 1;
};

// "scenarios/" + id for the original set, "scenarios/exp/" or
// "scenarios/mix/" for the others (without extension).
Vesk::String GetChallengeScenarioPath(const Vesk::String& id, uint8_t set);

// The record of a challenge game: the scenario's opponents and options, the
// challenge's id, its card set, the newest rules, the campaign game type,
// the seed given (whatever the scenario holds: every start deals anew), the
// opponents coloured around the person's colour, the person added with the
// scenario's start settings, and the seats shuffled by the seed. Null when
// the scenario cannot be read or names no opponent.
SessionConfigRef MakeChallengeConfig(const Vesk::String& id, uint8_t set, const ChallengePerson& person,
                                     int32_t seed);
// The steps after reading, on a record whose seed is decided.
void CompleteChallengeConfig(SessionConfig& config, const Vesk::String& id, uint8_t set,
                             const ChallengePerson& person);

// The saved game of the challenge in the current profile: the profile's
// folder as it is (a folder name with capitals is found) + the save folder
// + id + ".events".
Vesk::String GetChallengeSavePath(const Vesk::String& id);
bool HasChallengeSave(const Vesk::String& id);

}  // namespace Zov
