/*
 * Prints one tagged line to standard error, with null as empty text.
 */
#include "engine/core/ArchiveLog.h"

#include <cstdio>

namespace Vesk {

void LogUnzipRefusal(const char* line) { std::fprintf(stderr, "Unzip: %s\n", line ? line : ""); }

}  // namespace Vesk
