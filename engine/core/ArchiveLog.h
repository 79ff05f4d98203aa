#pragma once
// Internal to the archive readers.

namespace Vesk {

// One log line per archive, or entry of one, that unpacking refuses,
// tagged "Unzip".
void LogUnzipRefusal(const char* line);

}  // namespace Vesk
