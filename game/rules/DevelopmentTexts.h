#pragma once
// The game-log texts of the development moves (technologies, population,
// building, upgrading, wonders, leaders) and of the lasting effects live in
// a file of their own beside the game texts.
#include "engine/core/String.h"
#include "engine/core/StringManager.h"

namespace Zov {

// Loads base + language + ".yaml" (English when that file is missing) into
// the "gameStrings" table. False when nothing could be read.
bool LoadDevelopmentTexts(Vesk::StringManager& gameStrings, const Vesk::String& language);
constexpr const char* kDevelopmentTextsBasePath = "Localization_strings/game_strings_development_";

}  // namespace Zov
