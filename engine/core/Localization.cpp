/*
 * Maps string table names to the path prefixes of their files, using one constant array that both
 * functions walk. A prefix stops just before the language, so language "de" turns the first entry
 * into "Localization_strings/common_strings_de.yaml".
 */
#include "engine/core/Localization.h"

#include <cstring>

namespace Vesk {
namespace {

struct TableFiles {
    const char* name;
    const char* basePath;
};

// Row order is also the order of the list GetStringTableFiles returns.
const TableFiles kTables[] = {
    {"common", "Localization_strings/common_strings_"},
    {"gameStrings", "Localization_strings/game_strings_"},
    {"tutorialStrings", "Localization_strings/tutorial_strings_"},
    {"challengeStrings", "Localization_strings/challenges_strings_"},
    {"challengeStringsExp", "Localization_strings/challenges_strings_exp_"},
    {"challengeStringsMix", "Localization_strings/challenges_strings_mix_"},
    {"achievementsStrings", "Localization_strings/achievements_strings_"},
    {"civNames", "Localization_strings/CivilCards_card_names_"},
    {"milNames", "Localization_strings/MilitaryCards_card_names_"},
    {"civTexts", "Localization_strings/CivilCards_card_texts_"},
    {"milTexts", "Localization_strings/MilitaryCards_card_texts_"},
    {"lobbyStrings", "Localization_strings/lobby_strings_"},
    {"tooltips", "Localization_strings/tooltips_"},
};

}  // namespace

const char* GetStringTableBasePath(const char* tableName)
{
    if (!tableName) return nullptr;
    // The match is exact and case-sensitive, so "Common" finds nothing. The returned pointer
    // refers to a literal and stays valid for the whole run.
    for (const TableFiles& t : kTables)
        if (std::strcmp(t.name, tableName) == 0) return t.basePath;
    return nullptr;
}

std::vector<String> GetStringTableFiles(const String& language)
{
    std::vector<String> files;
    for (const TableFiles& t : kTables) files.push_back(String(t.basePath) + language + ".yaml");
    return files;
}

}  // namespace Vesk
