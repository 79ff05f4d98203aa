/*
 * Reads a whole file into a byte vector, clearing it first and again after a failed read, so that
 * no partial bytes are left behind.
 */
#include "engine/app/resources/ResourceFile.h"

#include <cstddef>

#include "engine/core/File.h"

namespace Vesk {

bool ReadResourceFile(const char* path, std::vector<uint8_t>& out)
{
    out.clear();
    if (!path) return false;
    File file;
    if (!file.Open(path, "rb", true)) return false;
    const int32_t size = file.GetSize();
    if (size <= 0) return false;
    out.resize(static_cast<size_t>(size));
    if (file.Read(out.data(), uint32_t(size))) return true;
    out.clear();
    return false;
}

}  // namespace Vesk
