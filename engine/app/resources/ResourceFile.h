#pragma once
// Reading a resource's whole file through the engine's file object, so that
// drive paths and web addresses work alike.
#include <cstdint>
#include <vector>

namespace Vesk {

// False (and out empty) when the file cannot be opened, is empty or reads short.
bool ReadResourceFile(const char* path, std::vector<uint8_t>& out);

}  // namespace Vesk
