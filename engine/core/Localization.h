#pragma once
// The localised string tables by name: where each table's files live. The
// game object makes and caches the tables (English as the fallback file).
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

}  // namespace Vesk
