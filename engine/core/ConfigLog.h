#pragma once
// Internal to the data tree's readers.
#include "engine/core/Config.h"

namespace Vesk {

// One log line per data file that fails to load, tagged "Config".
void LogConfigError(const char* what, const char* detail);

// The readers with the name of the file they came from, for the log line.
RefPtr<Config> ParseYamlNamed(const char* data, int length, const char* source);
RefPtr<Config> ParseXmlNamed(const char* data, int length, const char* source);

}  // namespace Vesk
