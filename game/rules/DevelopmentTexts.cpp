// Loading the development moves' game-log texts.
#include "game/rules/DevelopmentTexts.h"

#include <string>

#include "platform/s3eFile.h"

namespace Zov {

// Picks the language's text file and turns to English only when that file does not exist; one that
// fails to load gets no second try.
bool LoadDevelopmentTexts(Vesk::StringManager& gameStrings, const Vesk::String& language)
{
    std::string path = std::string(kDevelopmentTextsBasePath) + language.CStr() + ".yaml";
    if (!s3eFileCheckExists(path.c_str())) path = std::string(kDevelopmentTextsBasePath) + "EN.yaml";
    return gameStrings.LoadFile(path.c_str());
}

}  // namespace Zov
