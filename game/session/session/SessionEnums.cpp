/*
 * Translates the session's small numbers to and from the words used for them. Each translation
 * rests on a constant table, most of them indexed directly by the number, so the order of a
 * table's entries must follow its enumeration. Out-of-range numbers are caught before a table is
 * read, and unknown words fall back to a default rather than fail. The texts returned are
 * constants that the caller doesn't free.
 */
#include "game/session/session/SessionEnums.h"

#include <cstring>

namespace Zov {

namespace {

struct SpeedWord {
    const char* word;
    uint8_t speed;
};

// In the order they are tried.
constexpr SpeedWord kSpeedWords[] = {
    {"superBlitz", kSpeedSuperBlitz},       {"liveBlitz", kSpeedLiveBlitz},
    {"liveStandard", kSpeedLiveStandard},   {"liveRelaxed", kSpeedLiveRelaxed},
    {"asyncFaster", kSpeedAsyncFaster},     {"asyncStandard", kSpeedAsyncStandard},
    {"asyncMedium", kSpeedAsyncMedium},     {"asyncLong", kSpeedAsyncLong},
    {"debugFast", kSpeedLiveBlitz},
};

// Indexed by GameSpeed: medium stands before standard, as in the enumeration. The last entry
// serves the untimed speed and everything above it.
constexpr const char* kSpeedKeys[] = {
    "speed_live_superblitz", "speed_live_blitz",     "speed_live_standard",
    "speed_live_relaxed",    "speed_async_faster",   "speed_async_medium",
    "speed_async_standard",  "speed_async_long",     "speed_endless",
};

// Same index as the keys above. ParseSpeed turns these words back into their speeds; "unlimited"
// isn't in its table and gets there through the fallback.
constexpr const char* kSpeedSettingWords[] = {
    "superBlitz", "liveBlitz",     "liveStandard", "liveRelaxed", "asyncFaster",
    "asyncMedium", "asyncStandard", "asyncLong",    "unlimited",
};

constexpr const char* kCardSetNames[] = {"original", "rebalanced", "expansion", "mix"};

constexpr const char* kGameKindNames[] = {"hotseat", "singleplayer", "multiplayer", "tutorial", "campaign", "unknown"};

// Exact, byte for byte: a text with a NUL inside never matches a word.
bool IsWord(const Vesk::String& text, const char* word)
{
    // Lengths are compared first, so memcmp never reads past the end of the shorter text.
    const size_t length = std::strlen(word);
    return static_cast<size_t>(text.Length()) == length && std::memcmp(text.CStr(), word, length) == 0;
}

}  // namespace

const char* GetGameKindName(int32_t kind)
{
    if (kind < kGameKindHotSeat || kind > kGameKindUnknown) return "";
    return kGameKindNames[kind];
}

// "debugFast" shares its speed with "liveBlitz", so GetSpeedWord gives back "liveBlitz" for it.
uint8_t ParseSpeed(const Vesk::String& word)
{
    for (const SpeedWord& s : kSpeedWords)
        if (IsWord(word, s.word)) return s.speed;
    return kSpeedUnlimited;
}

bool IsLiveSpeed(uint8_t speed)
{
    // The untimed speed has the highest number and so isn't live.
    return speed < kSpeedAsyncFaster;
}

const char* GetSpeedNameKey(uint8_t speed)
{
    return speed < kSpeedUnlimited ? kSpeedKeys[speed] : kSpeedKeys[kSpeedUnlimited];
}

const char* GetSpeedWord(uint8_t speed)
{
    return speed < kSpeedUnlimited ? kSpeedSettingWords[speed] : kSpeedSettingWords[kSpeedUnlimited];
}

// The kind is looked at before the age, so kinds 9 and 3 have one limit for all ages. Speed 2 in
// age 2 gives 90 for kind 9, 1800 for kind 3 and 300 for other kinds.
int32_t GetSpeedTimeLimit(uint8_t speed, int32_t age, int32_t kind)
{
    static const int32_t kTurn9[] = {40, 45, 90, 300, 10800, 43200, 86400, 259200};
    static const int32_t kReserve[] = {300, 900, 1800, 57600, 129600, 172800, 259200, 604800};
    static const int32_t kEarly[] = {60, 90, 240, 1200, 10800, 43200, 86400, 259200};
    static const int32_t kMiddle[] = {90, 135, 300, 1200, 10800, 43200, 86400, 259200};
    static const int32_t kLate[] = {120, 180, 360, 1200, 10800, 43200, 86400, 259200};
    constexpr int32_t kEndless = 31536000;
    // The rows have eight entries, for speeds 0 to 7, so this test must come before any of them is
    // indexed.
    if (speed > kSpeedAsyncLong) return kEndless;
    if (kind == 9) return kTurn9[speed];
    if (kind == 3) return kReserve[speed];
    // Ages 0 and 1 share a row; any age other than 0, 1 and 2 takes the late one.
    if (age == 0 || age == 1) return kEarly[speed];
    if (age == 2) return kMiddle[speed];
    return kLate[speed];
}

uint8_t ParseCardSet(const Vesk::String& word)
{
    for (uint8_t set = 0; set < 4; ++set)
        if (IsWord(word, kCardSetNames[set])) return set;
    return 0;
}

const char* GetCardSetName(int32_t cardSet)
{
    return cardSet >= 1 && cardSet <= 3 ? kCardSetNames[cardSet] : kCardSetNames[0];
}

const char* GetPhaseName(int32_t subPhase, int32_t round, bool eventsBeforeTurn)
{
    // Null means there is no name to show, which callers must check before using the text.
    switch (subPhase) {
    case kSubPhasePolitics:
        return "Politics";
    case kSubPhaseEventsEvaluation:
        return eventsBeforeTurn ? "EventsEvaluation" : nullptr;
    case kSubPhaseDiscard:
        return "Discard";
    case kSubPhaseActions:
        return round == 1 ? "FirstTurn" : "Actions";
    default:
        return nullptr;
    }
}

}  // namespace Zov
