#pragma once
// The set-up record of one game: its seats, kind, seed, card set, rules
// variants, scenario with its rule options, and tutorial position. Every game
// starts from one; a saved game keeps the record of its game beside its
// events, so that loading it starts the same game again.
#include <cstdint>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/net/NetPlayerList.h"
#include "game/session/config/ConfigPlayer.h"

namespace Vesk {
class Random;
}

namespace Zov {

// The game types the record stores, by name in its data tree.
enum SessionGameType : int32_t {
    kGameTypeHotSeat = 0,
    kGameTypeSinglePlayer = 1,
    kGameTypeMultiPlayer = 2,
    kGameTypeTutorial = 3,
    kGameTypeCampaign = 4,
    kGameTypeUnknown = 5,
};

// The card sets a record may name: 0 original, 1 rebalanced, 2 expansion,
// 3 mix, 4 expansion for ages A and I with the original later.
constexpr int kCardSetCount = 5;

class SessionConfig : public Vesk::RefCount {
public:
    SessionConfig() = default;
    virtual ~SessionConfig();

    Vesk::RefPtr<Vesk::Config> ToConfig() const;
    // Fills the record from a mapping (anything else is ignored). With
    // localizeNames the named seats of a scenario take their names from the
    // "challengeStrings" table. A card set outside the known ones is refused
    // and reported; the record keeps its own.
    void LoadFromConfig(const Vesk::Config* tree, bool localizeNames);
    // Reads path + ".v2" (binary), or when that is missing path + ".yaml";
    // nothing when neither exists or the path is not a contained one.
    void LoadFromFile(const Vesk::String& path, bool localizeNames);
    // Writes path + ".v2"; false when the path is refused or nothing was written.
    bool SaveToFile(const Vesk::String& path) const;

    const char* GetGameTypeName() const;
    void SetGameTypeFromName(const Vesk::String& typeName);

    // The scenario's rule options: present keys, and integers (0 when absent).
    bool HasOption(const char* key) const;
    int GetOption(const char* key) const;
    bool HasAIAPlayer() const;
    // Whether the game's results count for statistics and achievements.
    bool CountsForRecords() const;

    // Gives the seats, in order, the colours green, yellow, blue and red,
    // skipping the reserved one, and the colour's name to the seats that have
    // none of their own.
    void AssignDefaultColours(int32_t reservedColour);
    // Seats the entries in a seeded random order (the generator is reseeded
    // with the record's seed, so every client seats alike) and numbers them.
    void ShuffleSeats(Vesk::Random& random);

    ConfigPlayerRef AddPlayer(const Vesk::String& name, bool isDefaultName, int32_t gender,
                              const Vesk::String& avatarPath, int32_t colour, bool isThisPlayer, bool isAIA,
                              bool isAI0, bool isAI1, bool isAI2, int32_t order, Vesk::Config* startSettings);
    Vesk::RefPtr<Vesk::Config> GetPlayerStartSettings() const { return playerStartSettings; }
    // A copy of the online users.
    Vesk::RefPtr<Vesk::NetPlayerList> GetNetPlayers() const;

    // What the last reading refused.
    const std::vector<Vesk::String>& GetProblems() const { return m_problems; }

    Vesk::String name;
    Vesk::NetPlayerList netPlayers;
    int32_t seed = 0;
    int32_t sessionId = 0;
    int32_t gameType = kGameTypeUnknown;
    // The rules version the game is played under.
    int32_t version = 0;
    // The revision of our rules code that played it (0: a build before revisions).
    int32_t rulesRevision = 0;
    int32_t eventsSeen = 0;
    // The last age played: 0 A to 3 III.
    int32_t agesToPlay = 1;
    bool isOnline = false;
    std::vector<ConfigPlayerRef> players;
    bool eventsResolvedBeforePlayerTurn = false;
    bool colonisationSingleRounded = false;
    Vesk::String scenario;
    bool scenarioCounts = false;
    // 0 ordinary, 1 reloaded at every hand-over, 2 accepted.
    uint8_t hotSeatType = 0;
    uint8_t cardSet = 0;
    bool isTutorial = false;
    Vesk::String tutorialPhase;
    Vesk::RefPtr<Vesk::Config> ruleOptions;
    Vesk::RefPtr<Vesk::Config> playerStartSettings;

private:
    void Refuse(const Vesk::String& problem);

    std::vector<Vesk::String> m_problems;
};

using SessionConfigRef = Vesk::RefPtr<SessionConfig>;

// The record of a saved game: path + ".v2", else the older forms (the file at
// the path itself, then path + ".info2", then path + ".info": one stored text
// of YAML). Always a record; the defaults when nothing could be read.
SessionConfigRef ReadSessionConfig(const Vesk::String& path);
// The same for starting a saved game: null (and a log line) when no form of
// the record could be read, since a default record would start another game.
SessionConfigRef ReadSavedSessionConfig(const Vesk::String& path);
// Whether a saved game's set-up record is there in any of its forms (read or not).
bool HasSavedSessionRecord(const Vesk::String& path);
// The older form's bytes: an int32 length and that many bytes of YAML text.
// Null when they do not hold such a text.
Vesk::RefPtr<Vesk::Config> DecodeStoredYaml(const std::string& bytes);
// A name read from a file or the server that is to become part of a file
// path (a scenario or save name): not empty, no folder, drive or "..".
bool IsSafeFileName(const Vesk::String& name);

}  // namespace Zov
