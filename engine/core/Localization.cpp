#include "engine/core/Localization.h"

#include <cstring>

#include "platform/s3eFile.h"

namespace Vesk {
namespace {

struct TableFiles {
    const char* name;
    const char* basePath;
};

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

RefPtr<StringManager> CreateStringTable(const char* basePath, const String& fileLanguage, const String& tableLanguage)
{
    std::string path = std::string(basePath) + fileLanguage.CStr() + ".yaml";
    if (!s3eFileCheckExists(path.c_str())) path = std::string(basePath) + "EN.yaml";
    RefPtr<StringManager> table = new StringManager;
    table->SetLanguage(tableLanguage);
    table->LoadFile(path.c_str());
    return table;
}

RefPtr<StringManager> StringTableCache::Get(const char* tableName)
{
    if (!tableName) return nullptr;
    auto it = m_tables.find(tableName);
    if (it != m_tables.end()) return it->second;
    const char* base = GetStringTableBasePath(tableName);
    if (!base) return nullptr;
    RefPtr<StringManager> table = CreateStringTable(base, m_language, m_language);
    m_tables[tableName] = table;
    return table;
}

void StringTableCache::ChangeLanguage(const String& code)
{
    if (code == m_language && !m_tables.empty()) return;
    m_language = code;
    m_tables.clear();
}

}  // namespace Vesk
