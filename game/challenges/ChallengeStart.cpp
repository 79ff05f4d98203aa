/*
 * Builds the session config for a challenge and finds its saved game. MakeChallengeConfig checks
 * the id, loads the scenario, sets the seed and passes the record to CompleteChallengeConfig,
 * which fills in the campaign settings, adds the person and shuffles the seats. The save functions
 * derive a path from the same id and test whether that file exists.
 */
#include "game/challenges/ChallengeStart.h"

#include "engine/core/Random.h"
#include "engine/session/GameHost.h"
#include "framework/app/game/Game.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/session/config/ConfigPlayer.h"
#include "game/challenges/ChallengesStore.h"
#include "platform/s3eFile.h"

namespace Zov {

Vesk::String GetChallengeScenarioPath(const Vesk::String& id, uint8_t set)
{
    const int s = ChallengeSetOf(set);
    return Vesk::String(s == kChallengesExpansion ? "scenarios/exp/" : s == kChallengesMix ? "scenarios/mix/"
                                                                                           : "scenarios/") +
           id;
}

void CompleteChallengeConfig(SessionConfig& config, const Vesk::String& id, uint8_t set, const ChallengePerson& person)
{
    config.scenario = id;
    config.cardSet = uint8_t(ChallengeSetOf(set));
    config.version = kNewestRulesVersion;
    config.rulesRevision = kNewestRulesRevision;
    config.gameType = kGameTypeCampaign;
    // The scenario's seats are the opponents; the person comes from the profile.
    config.AssignDefaultColours(person.colour);
    // Added after the default colours are given out, so that step sees only the scenario's
    // opponents.
    config.AddPlayer(person.name, false, person.gender, person.avatar, person.colour, true, false, false, false, false,
                     1, config.GetPlayerStartSettings().Get());
    // Seeded from the config, so the same seed and players give the same seating.
    Vesk::Random random(uint32_t(config.seed));
    config.ShuffleSeats(random);
}

SessionConfigRef MakeChallengeConfig(const Vesk::String& id, uint8_t set, const ChallengePerson& person, int32_t seed)
{
    if (!IsSafeFileName(id)) return nullptr;
    SessionConfigRef config(new SessionConfig());
    config->LoadFromFile(GetChallengeScenarioPath(id, set), true);
    if (config->players.empty()) return nullptr;
    // Set after loading, to replace a seed from the scenario, and before completion, which
    // shuffles with it.
    config->seed = seed;
    CompleteChallengeConfig(*config, id, set, person);
    return config;
}

Vesk::String GetChallengeSavePath(const Vesk::String& id)
{
    Duv::EventSaver saver;
    return saver.EventsPathFor(id);
}

bool HasChallengeSave(const Vesk::String& id) { return IsSafeFileName(id) && s3eFileCheckExists(GetChallengeSavePath(id).CStr()); }

}  // namespace Zov
