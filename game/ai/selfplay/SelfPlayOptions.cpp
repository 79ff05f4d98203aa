/*
 * Turns the self-play command line into options, and the options into the set-up of each numbered
 * game. ParseSelfPlayOptions walks the arguments once and stops at the first fault.
 * MakeSelfPlaySetup then works from those options and the game number alone and keeps nothing
 * between calls, so games can be set up in any order. CheckWritableFolder stands apart from both
 * and tests the file system by really writing to it.
 */
#include "game/ai/selfplay/SelfPlayOptions.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/core/Random.h"
#include "game/session/session/SessionEnums.h"

namespace Zov::AI {

namespace {

// Accepts the text only when strtoll consumes all of it and the number lies within low and high,
// both included. Leading blanks and a sign pass, as strtoll allows them. The value is overwritten
// even when the result is false.
bool ParseInt(const std::string& text, long long low, long long high, long long& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an error left by
    // earlier code would reject a good number.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == 0 && value >= low && value <= high;
}

// Every item must be a level from 0 to 2: "2,0,1" gives three levels, while "1,,2" fails at its
// empty item. After a failure the list may hold the items read so far.
bool ParseLevels(const std::string& text, std::vector<int>& levels)
{
    levels.clear();
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        long long level = 0;
        if (!ParseInt(item, 0, 2, level)) return false;
        levels.push_back(int(level));
    }
    // getline yields no empty item after a final comma, so "1,2," would otherwise pass as two
    // levels. Testing the list first keeps back() from being called on an empty text.
    return !levels.empty() && text.back() != ',';
}

bool ParseCardSetValue(const std::string& text, int& cardSet)
{
    long long number = 0;
    if (ParseInt(text, 0, 3, number)) {
        cardSet = int(number);
        return true;
    }
    for (int set = 0; set <= 3; ++set)
        if (text == GetCardSetName(set)) {
            cardSet = set;
            return true;
        }
    return false;
}

}  // namespace

// The options are filled in place and not reset first, so they may be half changed when the result
// is false. When an option is repeated, its last value wins.
bool ParseSelfPlayOptions(const std::vector<std::string>& args, SelfPlayOptions& options, std::string& error)
{
    bool playersGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--mixed") {
            options.mixed = true;
            continue;
        }
        if (name == "--rotate") {
            options.rotate = true;
            continue;
        }
        // An option with a value needs an entry here and a branch below; with the entry alone its
        // value would be swallowed without effect.
        static const char* const kWithValue[] = {"--players", "--levels", "--seed",  "--games", "--ages",
                                                 "--frame-limit", "--out", "--data", "--rules", "--cards"};
        if (std::find(std::begin(kWithValue), std::end(kWithValue), name) == std::end(kWithValue)) {
            error = "unknown argument " + name;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        // Steps over the value whatever it looks like: "--out --mixed" names a folder "--mixed".
        const std::string& value = args[++i];
        long long number = 0;
        bool good = true;
        if (name == "--players") {
            good = ParseInt(value, 2, 4, number);
            options.players = int(number);
            playersGiven = true;
        } else if (name == "--levels") {
            good = ParseLevels(value, options.levels);
        } else if (name == "--seed") {
            good = ParseInt(value, 0, 0xffffffffLL, number);
            options.seed = uint32_t(number);
            options.seedGiven = true;
        } else if (name == "--games") {
            good = ParseInt(value, 1, 1000000, number);
            options.games = int(number);
        } else if (name == "--ages") {
            good = ParseInt(value, 0, 3, number);
            options.lastAge = int(number);
        } else if (name == "--frame-limit") {
            good = ParseInt(value, 1, 1LL << 40, number);
            options.frameLimit = number;
        } else if (name == "--out") {
            good = !value.empty();
            options.out = value;
        } else if (name == "--data") {
            good = !value.empty();
            options.data = value;
        } else if (name == "--rules") {
            good = ParseInt(value, 0, kNewestRulesVersion, number);
            options.rulesVersion = int(number);
        } else if (name == "--cards") {
            good = ParseCardSetValue(value, options.cardSet);
        }
        if (!good) {
            error = "bad value for " + name + ": '" + value + "'";
            return false;
        }
    }
    // A flag is needed because 0 is itself a valid seed.
    if (!options.seedGiven) {
        error = "--seed is missing";
        return false;
    }
    if (!playersGiven && !options.mixed) {
        error = "--players is missing";
        return false;
    }
    return true;
}

uint32_t ScrambleSeed(uint32_t seed)
{
    // A bijective integer mix: every bit of the seed moves every bit out.
    seed ^= seed >> 16;
    // An odd factor can be undone modulo 2^32, so no two seeds merge; an even one would lose bits.
    seed *= 0x85ebca6bu;
    seed ^= seed >> 13;
    seed *= 0xc2b2ae35u;
    seed ^= seed >> 16;
    return seed;
}

SelfPlaySetup MakeSelfPlaySetup(const SelfPlayOptions& options, int game)
{
    SelfPlaySetup setup;
    // Unsigned addition wraps, so seed 4294967295 gives game 1 the seed 0.
    setup.seed = options.seed + uint32_t(game);
    setup.lastAge = options.lastAge;
    setup.rulesVersion = options.rulesVersion;
    setup.cardSet = options.cardSet;
    if (options.frameLimit > 0) setup.frameLimit = options.frameLimit;
    if (options.mixed) {
        Vesk::Random draw(ScrambleSeed(setup.seed));
        // A draw of 0.5 gives int(1.5) = 1 and so three players; the cap holds the result at four
        // should a draw reach 1.0. The count is drawn before the levels, and changing that order
        // would change the mixed games a seed produces.
        const int players = 2 + std::min(2, int(draw.NextFloat() * 3.0f));
        for (int seat = 0; seat < players; ++seat) setup.levels.push_back(std::min(2, int(draw.NextFloat() * 3.0f)));
        return setup;
    }
    // The levels repeated over the seats, then turned by one seat per game.
    const size_t count = options.levels.size();
    const size_t players = size_t(std::max(options.players, 1));
    const size_t shift = options.rotate ? size_t(game) % players : 0;
    for (size_t seat = 0; seat < players; ++seat)
        setup.levels.push_back(options.levels[((seat + players - shift) % players) % count]);
    return setup;
}

bool CheckWritableFolder(const std::string& folder, std::string& error)
{
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    // The process id keeps two runs that share a folder from using the same probe file.
    const std::string probe = (std::filesystem::path(folder) / (".selfplay-probe-" + std::to_string(getpid()))).string();
    FILE* file = made ? nullptr : std::fopen(probe.c_str(), "wb");
    bool written = file && std::fputs("probe\n", file) >= 0;
    // Buffered text may reach the disk only at fclose, so its result counts too. It stands left of
    // the && so that the file is closed even after a failed write.
    if (file) written = std::fclose(file) == 0 && written;
    if (file) std::remove(probe.c_str());
    if (!written) error = "the output folder " + folder + " cannot be written";
    return written;
}

}  // namespace Zov::AI
