#pragma once
// What the texture-atlas reader and the layered-image cache need of the
// resource cache: path resolution, lookup of texture resources by name,
// texture resources made from image files, and filing a texture made here
// (an atlas region) under a name of its own. The resource manager answers
// for it in the program; tests use a small map.
#include <cstdint>

#include "engine/core/String.h"

namespace Vesk {

class Texture;

class TextureRegistry {
public:
    virtual ~TextureRegistry() = default;
    // The texture path of a name (resolution prefix and fallback applied).
    virtual String ResolvePath(const char* name) const = 0;
    // True when any resource is filed under the name (its hash).
    virtual bool HasResource(const char* name) const = 0;
    // The texture of a texture resource filed under the name, else null.
    virtual Texture* FindTexture(const char* name) const = 0;
    // The texture of an image file: found, or made (and filed) on first request.
    virtual Texture* GetTexture(const char* name, bool premultiply) = 0;
    // Files the texture as a texture resource named name in the current group.
    virtual void AddTexture(Texture* texture, const char* name) = 0;
    // The picture of that name when it is packed on a texture page (as
    // GetTexture gives it, premultiplied), else null: nothing is read from
    // the picture's own file.
    virtual Texture* FindPackedTexture(const char* /*name*/) { return nullptr; }
};

// The registry the engine's image readers use by default (null until the
// program installs one).
TextureRegistry* GetTextureRegistry();
void SetTextureRegistry(TextureRegistry* registry);

}  // namespace Vesk
