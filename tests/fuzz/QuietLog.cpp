// The data tree's log line for a file that fails to load, silenced in the
// fuzz targets: most inputs fail, and printing each would halve the speed.
#include "engine/core/ConfigLog.h"

namespace Vesk {

void LogConfigError(const char*, const char*) {}

}  // namespace Vesk
