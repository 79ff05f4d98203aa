#pragma once
// Layered images: an 8-bit RGB layered document read into layers of RGBA
// pixels, each with its position, size, name, visibility and opacity. The
// first load writes a cache beside the document (an index file and one PNG
// per layer, under "ram://"); later loads read the cache instead. A layer
// whose picture "<document minus .psd>/<layer>.png" is packed on a texture
// page draws from its page, so that layers of one page draw in one call.
//
// Everything read from a document or a cache is bounded by the bytes
// present and the engine's image limits; a document that does not hold
// together is refused (no layers, size 0 x 0). Layer names become file
// names only through the drives' contained-path check.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/app/resources/Resource.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class Texture;
class TextureRegistry;

struct PsdChannel {
    int16_t id = 0;       // 0 red, 1 green, 2 blue, -1 transparency, others (masks) skipped
    int32_t length = 0;   // bytes of its data, compression field included
};

class PsdLayer : public RefCount {
public:
    virtual ~PsdLayer();

    int32_t left = 0, top = 0;
    int32_t width = 0, height = 0;
    int32_t imageWidth = 0, imageHeight = 0;  // size of the pixel array
    int32_t channelCount = 0;
    std::vector<PsdChannel> channels;
    bool pixelsAreRgba = false;  // false: B, G, R, A bytes
    std::vector<uint8_t> pixels;  // imageWidth x imageHeight x 4; released once the texture is made
    RefPtr<Texture> texture;
    char blendKey[5] = {0, 0, 0, 0, 0};
    uint8_t opacity = 0, clipping = 0, flags = 0, visible = 1;
    // The first row of the pixel array from which every row to the last is
    // opaque in every pixel (imageHeight when the last row is not): what
    // the layer hides of the layers under it.
    int32_t opaqueFromRow = 0;
    String name;

    bool HasTransparency() const;
    // Works out opaqueFromRow from the pixels.
    void FindOpaqueRows();
};

// Cached by the resource manager under its path.
class ResPSD : public Resource {
public:
    static constexpr int kCacheVersion = 2;

    explicit ResPSD(const char* path);
    ~ResPSD() override;

    // Reads the document at path, or its cache (index "<path minus its last
    // three characters>cache"), writing the cache after a first parse (and
    // anew over a cache that cannot be read: damaged, or of another
    // version). The registry (default: GetTextureRegistry) supplies layer
    // textures that are already registered.
    static ResPSD* Create(const char* path, TextureRegistry* registry = nullptr);

    const char* GetName() const override { return m_name.CStr(); }
    void AcquireDependencies() override {}
    void ReleaseDependencies() override {}

    // The layer's texture, made on the first request (null for an empty
    // layer); left and top are reported when asked for.
    Texture* GetTexture(PsdLayer* layer, int32_t* left = nullptr, int32_t* top = nullptr);

    const std::vector<RefPtr<PsdLayer>>& GetLayers() const { return m_layers; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    uint16_t GetColorMode() const { return m_colorMode; }

    // The steps of Create, each usable alone.
    static String CacheIndexPath(const char* documentPath);
    // "buildings/pictures/farm/pictogram.png" of "buildings/pictures/farm.psd" and "pictogram".
    static String LayerPicturePath(const char* documentPath, const char* layerName);
    // Layers whose pictures the registry has on a texture page take them
    // from there (their own pixels are dropped).
    void UsePackedLayers(TextureRegistry& registry);
    static void RemoveStaleCache(const char* indexPath);
    // False (nothing kept) when the file cannot be read or is damaged.
    bool ParseDocument();
    bool ParseDocument(const uint8_t* data, size_t size);
    bool SaveCache(const char* indexPath) const;
    bool LoadCache(const char* indexPath, TextureRegistry* registry);

private:
    void Clear();

    String m_name;
    std::vector<RefPtr<PsdLayer>> m_layers;
    int32_t m_width = 0, m_height = 0;
    uint16_t m_colorMode = 0;
};

// Decodes one channel's PackBits row into out (width bytes, every
// destination step bytes apart): runs past the row's width or past the
// row's input are cut off. Answers the input bytes used.
size_t UnpackBitsRow(const uint8_t* in, size_t inSize, uint8_t* out, int32_t width, int step);

}  // namespace Vesk
