// The log lines for a file that fails to load and an archive entry that is
// refused, silenced in the fuzz targets: most inputs fail, and printing each
// would halve the speed (and fill the unzip target's capped output).
#include "engine/core/ArchiveLog.h"
#include "engine/core/ConfigLog.h"

namespace Vesk {

void LogConfigError(const char*, const char*) {}

void LogUnzipRefusal(const char*) {}

}  // namespace Vesk
