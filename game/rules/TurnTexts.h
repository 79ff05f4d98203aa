#pragma once
// The game-log texts of the turn's own moves (tactics, colonies, events,
// politics, the leaders' own moves, the military draw and FENDROSK's tokens)
// live in a file of their own beside the game texts.
#include "engine/core/String.h"
#include "engine/core/StringManager.h"

namespace Zov {

// Loads base + language + ".yaml" (English when that file is missing) into
// the "gameStrings" table. False when nothing could be read.
bool LoadTurnTexts(Vesk::StringManager& gameStrings, const Vesk::String& language);
constexpr const char* kTurnTextsBasePath = "Localization_strings/game_strings_turn_";

}  // namespace Zov
