/*
 * Prints one line to stderr; null arguments count as empty text.
 */
#include "engine/core/ConfigLog.h"

#include <cstdio>

namespace Vesk {

void LogConfigError(const char* what, const char* detail)
{
    std::fprintf(stderr, "Config: %s%s%s\n", what ? what : "", detail && *detail ? ": " : "", detail ? detail : "");
}

}  // namespace Vesk
