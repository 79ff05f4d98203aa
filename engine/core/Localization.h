#pragma once
// The localised string tables by name: where each table's files live, how a
// table is made for a language (English as the fallback file) and the cache
// that holds one table per name until the language changes.
#include <map>
#include <string>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/StringManager.h"

namespace Vesk {

// The base path of a table name ("common" → "Localization_strings/common_strings_");
// null for a name that has no table.
const char* GetStringTableBasePath(const char* tableName);

// Every table's file of a language, in the tables' order
// ("Localization_strings/common_strings_" + language + ".yaml", ...).
std::vector<String> GetStringTableFiles(const String& language);

// Loads base + fileLanguage + ".yaml", or base + "EN.yaml" when that file is
// missing, into a new table whose language is tableLanguage.
RefPtr<StringManager> CreateStringTable(const char* basePath, const String& fileLanguage, const String& tableLanguage);

// One table per name, created on first use in the current language.
class StringTableCache {
public:
    explicit StringTableCache(const String& language = String("EN")) : m_language(language) {}

    // The cached table, else a new one from the name's files; null for a name with no table.
    RefPtr<StringManager> Get(const char* tableName);
    // A new language empties the cache, so each table is made again when next asked for;
    // the current language with tables cached changes nothing.
    void ChangeLanguage(const String& code);

    const String& GetLanguage() const { return m_language; }
    size_t CachedCount() const { return m_tables.size(); }

private:
    std::map<std::string, RefPtr<StringManager>> m_tables;
    String m_language;
};

}  // namespace Vesk
