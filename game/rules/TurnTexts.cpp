// Loading the turn's game-log texts.
#include "game/rules/TurnTexts.h"

#include <string>

#include "platform/s3eFile.h"

namespace Zov {

// Loads the turn texts of a language; existence alone decides the English fallback, and LoadFile's
// result is returned as it is.
bool LoadTurnTexts(Vesk::StringManager& gameStrings, const Vesk::String& language)
{
    std::string path = std::string(kTurnTextsBasePath) + language.CStr() + ".yaml";
    if (!s3eFileCheckExists(path.c_str())) path = std::string(kTurnTextsBasePath) + "EN.yaml";
    return gameStrings.LoadFile(path.c_str());
}

}  // namespace Zov
