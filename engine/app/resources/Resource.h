#pragma once
// A cached, shared object (texture, font, sound, layered image, particle
// library) known only by the hash of its name. The resource manager's group
// holds one reference; whoever keeps the resource holds more.
#include <cstdint>

#include "engine/core/RefCount.h"

namespace Vesk {

class Font;

class Resource : public RefCount, public RemoveSoftLinks {
public:
    Resource() = default;
    virtual ~Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    virtual const char* GetName() const = 0;
    virtual void AcquireDependencies() = 0;
    virtual void ReleaseDependencies() = 0;

    // The first acquire takes the dependencies; with countedAcquire each
    // acquire counts, otherwise the count is a flag.
    void Acquire();
    // The release that leaves the count at 0 drops the dependencies.
    void Release();

    int32_t acquireCount = 0;
    bool countedAcquire = false;
};

// Base of the bitmap and FreeType font resources.
class ResFont : public Resource {
public:
    // Null when the font could not be read.
    virtual Font* GetFont() = 0;
};

}  // namespace Vesk
