#pragma once
// One game in the player's statistics: who sat at the table (the user, or a
// computer opponent by level code), the rules variant and card set, whether
// the game is still running, and at its end each player's final text (the
// culture points, "resigned", or "resign"/"-1" for an abandoned game). Every
// change is written at once into the record's mapping in the store's tree.
#include <map>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

// Seat entries: a person, or a computer opponent without settings.
inline constexpr char kStatisticsUser[] = "user";
inline constexpr char kStatisticsUnknownLevel[] = "unknown";

class StatisticsRecord : public Vesk::RefCount {
public:
    // A new record over a new empty mapping.
    StatisticsRecord();
    // Reads a stored record (missing keys take their defaults) and keeps it.
    explicit StatisticsRecord(Vesk::Config* mapping);

    void AddPlayer(const Vesk::String& entry);
    // Ends the game for the record; later pairs for a player replace earlier ones.
    void SetResult(int playerId, const Vesk::String& text);
    void SetCardSet(int code);
    void SetDigitalRules(bool on);
    void SetRunning(bool on);
    void SetId(int value);
    // The game the record belongs to (its set-up seed).
    void SetGameSeed(int seed);
    void MarkUploaded();
    // Abandoned by the user: "resign" for every user seat, "-1" for the others.
    void MarkResigned();

    // The mapping as the account service receives it.
    Vesk::String ToJson() const;

    int id = 0;
    bool uploaded = false;
    Vesk::RefPtr<Vesk::Config> node;
    bool running = false;
    bool digitalRules = false;
    bool resigned = false;
    std::vector<Vesk::String> players;
    std::map<int, Vesk::String> result;
    int cardSet = 0;
    // -1 for records written before games were told apart.
    long long gameSeed = -1;
    bool hasGameSeed = false;

private:
    void Write(const char* key, Vesk::Config* value);
    Vesk::Config* Sequence(const char* key);
};

using StatisticsRecordRef = Vesk::RefPtr<StatisticsRecord>;

}  // namespace Zov
