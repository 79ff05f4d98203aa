#pragma once
// The self-play tool's command line: the options of a batch of games, the
// set-up of each game drawn from them, and the check that the save folder
// can take the games before any is played.
#include <cstdint>
#include <string>
#include <vector>

#include "game/ai/selfplay/SelfPlayGame.h"

namespace Zov::AI {

struct SelfPlayOptions {
    int players = 0;  // 0 until given
    std::vector<int> levels{1};
    uint32_t seed = 0;
    bool seedGiven = false;
    int games = 1;
    int lastAge = 3;
    int64_t frameLimit = 0;
    bool mixed = false;
    bool rotate = false;
    std::string out = "selfplay-games";
    std::string data;
    int rulesVersion = kNewestRulesVersion;
    int cardSet = 0;
};

// Reads the arguments (without the program name). False with a message that
// names the first bad argument: an unknown option, a missing or bad value,
// or a missing --seed or --players (--mixed draws the seats itself).
// --rules takes a rules version (0 to the newest), --cards a card set by
// name ("original", "rebalanced", "expansion", "mix") or number (0 to 3).
bool ParseSelfPlayOptions(const std::vector<std::string>& args, SelfPlayOptions& options, std::string& error);

// Spreads consecutive seeds over the whole range, so that neighbouring games
// of a mixed batch draw unrelated seats and levels.
uint32_t ScrambleSeed(uint32_t seed);

// The seats and levels of the batch's game number game (from 0).
SelfPlaySetup MakeSelfPlaySetup(const SelfPlayOptions& options, int game);

// Makes the folder when missing and writes a probe file into it; false with
// a message naming the folder when games could not be saved there.
bool CheckWritableFolder(const std::string& folder, std::string& error);

}  // namespace Zov::AI
