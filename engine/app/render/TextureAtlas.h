#pragma once
// Texture atlases: a text file naming rectangles of one image, one region a
// line ("name x y width height [rot]"). Each region becomes a texture
// resource of its own that draws from the image's GPU texture.
#include "engine/app/render/TextureRegistry.h"

namespace Vesk {

// Reads the atlas once per image: false when the image texture cannot be had
// or the atlas file does not open (nothing is registered then). Lines that
// cannot be read (too few fields, bad sizes, too long) are skipped and
// reported on the error output.
bool LoadTextureAtlas(TextureRegistry& registry, const char* atlasPath, const char* imagePath, bool premultiply);
bool LoadTextureAtlas(const char* atlasPath, const char* imagePath, bool premultiply);

}  // namespace Vesk
