#include "engine/app/image/Psd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/app/image/ImageDesc.h"
#include "engine/app/image/ImageLoader.h"
#include "engine/app/render/Texture.h"
#include "engine/app/render/TextureRegistry.h"
#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "platform/s3eFile.h"

namespace Vesk {

namespace {

// Reads numbers from a byte block; a read past the end yields zeros and
// marks the reader failed, so callers check once at the end of a step.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Ok() const { return m_ok; }
    size_t Pos() const { return m_pos; }
    size_t Remaining() const { return m_ok ? m_size - m_pos : 0; }
    const uint8_t* Here() const { return m_data + m_pos; }
    bool Skip(uint64_t n)
    {
        if (!m_ok || n > m_size - m_pos) return m_ok = false;
        m_pos += size_t(n);
        return true;
    }
    bool Seek(size_t pos)
    {
        if (!m_ok || pos > m_size) return m_ok = false;
        m_pos = pos;
        return true;
    }
    bool Bytes(void* out, size_t n)
    {
        if (!m_ok || n > m_size - m_pos) {
            m_ok = false;
            std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }
    uint8_t U8()
    {
        uint8_t v = 0;
        Bytes(&v, 1);
        return v;
    }
    // Big-endian (documents).
    uint16_t U16BE()
    {
        uint8_t b[2];
        Bytes(b, 2);
        return uint16_t(b[0] << 8 | b[1]);
    }
    uint32_t U32BE()
    {
        uint8_t b[4];
        Bytes(b, 4);
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    }
    // The machine's order, little-endian here (cache index).
    template <class T>
    T Native()
    {
        T v{};
        Bytes(&v, sizeof v);
        return v;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

int ByteOfChannel(int16_t id)
{
    switch (id) {
        case 0: return 2;   // red
        case 1: return 1;   // green
        case 2: return 0;   // blue
        case -1: return 3;  // transparency
    }
    return -1;
}

// The smallest layer record: rectangle, channel count, blend signature and
// key, four bytes of flags, extra-data length.
constexpr size_t kMinLayerRecord = 16 + 2 + 4 + 4 + 4 + 4;
// The smallest cache index entry of a layer.
constexpr size_t kMinCacheLayer = 16 + 4 + 4 + 5 + 4 + 4;
constexpr int kMaxChannels = 56;
// Pixels of all layers of one document together: each layer gets an RGBA
// buffer of its declared size whether or not its channels carry data, so
// without a budget a few bytes could ask for any amount of memory.
constexpr int64_t kDocumentPixelBudget = 2 * kMaxImagePixels;
// Nor more than the file can fill: a channel's smallest form is a run of 128
// pixels in two bytes, so a document of n bytes holds some 64·n pixels at
// most (and a few small layers without data of their own).
constexpr int64_t kPixelsPerFileByte = 64;
constexpr int64_t kPixelsWithoutData = 1 << 16;

bool ReadWholeFile(const char* path, std::string& out)
{
    s3eFileHandle f = s3eFileOpen(path, "rb");
    if (!f) return false;
    int32_t size = s3eFileGetSize(f);
    out.clear();
    if (size > 0) {
        out.resize(size_t(size));
        if (s3eFileRead(out.data(), 1, uint32_t(size), f) != uint32_t(size)) out.clear();
    }
    s3eFileClose(f);
    return size == 0 || !out.empty();
}

class Writer {
public:
    explicit Writer(s3eFileHandle f) : m_file(f) {}
    template <class T>
    void Native(T v)
    {
        Bytes(&v, sizeof v);
    }
    void Bytes(const void* p, size_t n)
    {
        if (n && s3eFileWrite(p, 1, uint32_t(n), m_file) != n) m_ok = false;
    }
    bool Ok() const { return m_ok; }

private:
    s3eFileHandle m_file;
    bool m_ok = true;
};

}  // namespace

// --- layers ----------------------------------------------------------------------------

PsdLayer::~PsdLayer() = default;

void PsdLayer::FindOpaqueRows()
{
    const size_t w = size_t(std::max(imageWidth, 0));
    int32_t row = std::max(imageHeight, 0);
    if (pixels.size() < w * size_t(row) * 4) return;
    // B, G, R, A or R, G, B, A: the transparency is the fourth byte either way.
    for (; row > 0; --row) {
        const uint8_t* p = pixels.data() + (size_t(row - 1) * w) * 4 + 3;
        bool opaque = true;
        for (size_t x = 0; x < w && opaque; ++x) opaque = p[x * 4] == 255;
        if (!opaque) break;
    }
    opaqueFromRow = row;
}

bool PsdLayer::HasTransparency() const
{
    for (const PsdChannel& c : channels)
        if (c.id == -1) return true;
    return false;
}

size_t UnpackBitsRow(const uint8_t* in, size_t inSize, uint8_t* out, int32_t width, int step)
{
    size_t pos = 0;
    int32_t x = 0;
    while (x < width && pos < inSize) {
        int8_t header = int8_t(in[pos++]);
        if (header >= 0) {
            for (int i = 0; i <= header && pos < inSize; ++i, ++pos)
                if (x < width) out[size_t(x++) * step] = in[pos];
        } else if (header != -128) {
            if (pos >= inSize) break;
            uint8_t value = in[pos++];
            for (int i = 0; i < 1 - header && x < width; ++i) out[size_t(x++) * step] = value;
        }
    }
    return pos;
}

// --- resource ------------------------------------------------------------------------------

ResPSD::ResPSD(const char* path) : m_name(path ? path : "") {}

ResPSD::~ResPSD() = default;

void ResPSD::Clear()
{
    m_layers.clear();
    m_width = m_height = 0;
    m_colorMode = 0;
}

String ResPSD::CacheIndexPath(const char* documentPath)
{
    std::string p = documentPath ? documentPath : "";
    p = p.size() >= 3 ? p.substr(0, p.size() - 3) : std::string();
    p += "cache";
    return String(p.c_str());
}

String ResPSD::LayerPicturePath(const char* documentPath, const char* layerName)
{
    std::string p = documentPath ? documentPath : "";
    if (p.size() >= 4 && p.compare(p.size() - 4, 4, ".psd") == 0) p.resize(p.size() - 4);
    p += "/";
    p += layerName ? layerName : "";
    p += ".png";
    return String(p.c_str());
}

void ResPSD::UsePackedLayers(TextureRegistry& registry)
{
    for (const RefPtr<PsdLayer>& layer : m_layers) {
        if (layer->name.IsEmpty() || layer->width <= 0 || layer->height <= 0) continue;
        const String picture = LayerPicturePath(m_name.CStr(), layer->name.CStr());
        Texture* packed = registry.FindPackedTexture(picture.CStr());
        if (packed && packed->GetWidth() == layer->width && packed->GetHeight() == layer->height) {
            layer->texture = packed;
            layer->imageWidth = layer->width;
            layer->imageHeight = layer->height;
            std::vector<uint8_t>().swap(layer->pixels);
        } else if (!layer->texture && layer->pixels.empty() && s3eFileIsContainedPath(picture.CStr()) &&
                   File::Exists(picture.CStr())) {
            // Its cache holds no image (the page served it when the cache was
            // written) and the page is gone now: the picture's own file.
            layer->texture = registry.GetTexture(picture.CStr(), true);
            layer->imageWidth = layer->width;
            layer->imageHeight = layer->height;
        }
    }
}

void ResPSD::RemoveStaleCache(const char* indexPath)
{
    std::string ram = std::string("ram://") + indexPath, rom = std::string("rom://") + indexPath;
    // Without a drive, the platform's own resolution decides which copy goes.
    if (File::Exists(ram.c_str()) && File::Exists(rom.c_str())) File::Delete(indexPath);
}

ResPSD* ResPSD::Create(const char* path, TextureRegistry* registry)
{
    if (!registry) registry = GetTextureRegistry();
    ResPSD* psd = new ResPSD(path);
    String index = CacheIndexPath(path);
    RemoveStaleCache(index.CStr());
    // A cache that cannot be read (damaged, or written by another version)
    // is made anew from the document, as at a first load.
    if (File::Exists(index.CStr()) && psd->LoadCache(index.CStr(), registry)) {
        if (registry) psd->UsePackedLayers(*registry);
    } else if (psd->ParseDocument()) {
        // Layers on a page need no image in the cache (writing them is most
        // of a first load's time).
        if (registry) psd->UsePackedLayers(*registry);
        // A document that could not be read leaves no cache behind, so that
        // a later, good copy of it is still read.
        // Once its cache is written, the layers are read from it as at every
        // later load: decoded when first drawn, not all kept now (the four
        // landscapes of a first game are over 100 MB of pixels).
        if (psd->SaveCache(index.CStr())) {
            ResPSD cached(path);
            if (cached.LoadCache(index.CStr(), registry)) {
                psd->m_layers.swap(cached.m_layers);
                if (registry) psd->UsePackedLayers(*registry);
            }
        }
    }
    return psd;
}

bool ResPSD::ParseDocument()
{
    std::string bytes;
    if (!ReadWholeFile(m_name.CStr(), bytes)) {
        Clear();
        return false;
    }
    return ParseDocument(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool ResPSD::ParseDocument(const uint8_t* data, size_t size)
{
    Clear();
    Reader r(data, size);
    r.Skip(14);  // signature, version, reserved, channel count
    uint32_t height = r.U32BE();
    uint32_t width = r.U32BE();
    r.Skip(2);  // depth
    uint16_t mode = r.U16BE();
    if (!r.Ok() || !ImageSizeAllowed(width, height)) return false;
    m_width = int32_t(width);
    m_height = int32_t(height);
    m_colorMode = mode;
    if (mode != 3) return true;  // only RGB documents have layers here

    r.Skip(r.U32BE());  // colour-mode data
    r.Skip(r.U32BE());  // image resources
    r.Skip(4);          // layer-and-mask section length
    r.Skip(4);          // layer-information length
    int32_t count = int16_t(r.U16BE());
    if (count < 0) count = -count;
    if (!r.Ok() || size_t(count) > r.Remaining() / kMinLayerRecord) {
        Clear();
        return false;
    }

    std::vector<RefPtr<PsdLayer>> layers;
    const int64_t pixelBudget =
        std::min(kDocumentPixelBudget, int64_t(size) * kPixelsPerFileByte + kPixelsWithoutData);
    int64_t pixels = 0;
    for (int32_t i = 0; i < count; ++i) {
        RefPtr<PsdLayer> layer = new PsdLayer;
        int32_t top = int32_t(r.U32BE()), left = int32_t(r.U32BE());
        int32_t bottom = int32_t(r.U32BE()), right = int32_t(r.U32BE());
        int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
        bool empty = w == 0 || h == 0;
        if (w < 0 || h < 0 || (!empty && !ImageSizeAllowed(w, h))) {
            Clear();
            return false;
        }
        pixels += w * h;
        if (pixels > pixelBudget) {
            Clear();
            return false;
        }
        layer->left = left;
        layer->top = top;
        layer->width = layer->imageWidth = int32_t(w);
        layer->height = layer->imageHeight = int32_t(h);
        int channels = r.U16BE();
        if (channels > kMaxChannels || size_t(channels) * 6 > r.Remaining()) {
            Clear();
            return false;
        }
        layer->channelCount = channels;
        for (int c = 0; c < channels; ++c) {
            PsdChannel ch;
            ch.id = int16_t(r.U16BE());
            ch.length = int32_t(r.U32BE());
            layer->channels.push_back(ch);
        }
        r.Skip(4);  // blend-mode signature
        r.Bytes(layer->blendKey, 4);
        layer->blendKey[4] = 0;
        layer->opacity = r.U8();
        layer->clipping = r.U8();
        layer->flags = r.U8();
        layer->visible = (layer->flags & 2) == 0;
        r.Skip(1);  // filler
        uint32_t extra = r.U32BE();
        size_t recordEnd = r.Pos() + extra;
        if (!r.Ok() || extra > r.Remaining()) {
            Clear();
            return false;
        }
        r.Skip(r.U32BE());  // layer-mask data
        r.Skip(r.U32BE());  // blending ranges
        uint8_t nameLength = r.U8();
        std::string name(nameLength, '\0');
        r.Bytes(name.data(), nameLength);
        if (!r.Ok() || r.Pos() > recordEnd) {
            Clear();
            return false;
        }
        layer->name = name.empty() ? "(background)" : name.c_str();
        r.Seek(recordEnd);
        layers.push_back(layer);
    }

    // Pixel data: each channel's block is as long as the channel list says.
    for (RefPtr<PsdLayer>& layer : layers) {
        size_t pixelCount = size_t(layer->imageWidth) * size_t(layer->imageHeight);
        bool opaque = layer->channelCount < 4 || !layer->HasTransparency();
        layer->pixels.assign(pixelCount * 4, opaque ? 255 : 0);
        for (const PsdChannel& ch : layer->channels) {
            if (ch.length < 0 || size_t(ch.length) > r.Remaining()) {
                Clear();
                return false;
            }
            size_t blockEnd = r.Pos() + size_t(ch.length);
            int byte = ByteOfChannel(ch.id);
            if (byte >= 0 && ch.length >= 2 && pixelCount) {
                const uint8_t* block = r.Here();
                size_t blockSize = size_t(ch.length);
                uint16_t compression = uint16_t(block[0] << 8 | block[1]);
                uint8_t* out = layer->pixels.data() + byte;
                int32_t w = layer->imageWidth, h = layer->imageHeight;
                if (compression == 0) {
                    size_t have = (blockSize - 2) / size_t(w);
                    for (int32_t y = 0; y < h && size_t(y) < have; ++y)
                        for (int32_t x = 0; x < w; ++x) out[(size_t(y) * w + x) * 4] = block[2 + size_t(y) * w + x];
                } else {
                    size_t counts = 2, data = 2 + size_t(h) * 2;
                    for (int32_t y = 0; y < h && counts + 2 <= blockSize && data <= blockSize; ++y) {
                        size_t rowBytes = size_t(block[counts] << 8 | block[counts + 1]);
                        counts += 2;
                        size_t available = std::min(rowBytes, blockSize - data);
                        UnpackBitsRow(block + data, available, out + size_t(y) * w * 4, w, 4);
                        data += rowBytes;
                    }
                }
            }
            r.Seek(blockEnd);
        }
        layer->FindOpaqueRows();
    }
    m_layers = std::move(layers);
    return true;
}

bool ResPSD::SaveCache(const char* indexPath) const
{
    if (!indexPath) return false;
    CreateRamDirectories(indexPath);
    s3eFileHandle f = s3eFileOpen(indexPath, "wb");
    if (!f) return false;
    Writer w(f);
    bool imagesWritten = true;
    w.Native<uint8_t>(kCacheVersion);
    w.Native<uint32_t>(uint32_t(m_name.Length()));
    w.Bytes(m_name.CStr(), size_t(m_name.Length()));
    w.Native<int32_t>(m_width);
    w.Native<int32_t>(m_height);
    w.Native<uint16_t>(m_colorMode);
    w.Native<uint32_t>(uint32_t(m_layers.size()));
    for (const RefPtr<PsdLayer>& layer : m_layers) {
        w.Native<int32_t>(layer->left);
        w.Native<int32_t>(layer->top);
        w.Native<int32_t>(layer->width);
        w.Native<int32_t>(layer->height);
        w.Native<int32_t>(layer->channelCount);
        for (const PsdChannel& c : layer->channels) {
            w.Native<int16_t>(c.id);
            w.Native<int32_t>(c.length);
        }
        w.Native<uint32_t>(uint32_t(layer->name.Length()));
        w.Bytes(layer->name.CStr(), size_t(layer->name.Length()));
        // The layer's image beside the index, when its name makes a path
        // that stays inside the drive.
        String image = String(indexPath) + layer->name + String(".png");
        if (s3eFileIsContainedPath(image.CStr()) && layer->imageWidth > 0 && layer->imageHeight > 0 &&
            layer->pixels.size() >= size_t(layer->imageWidth) * size_t(layer->imageHeight) * 4)
            // Written at the first load of a document, read at every later one.
            imagesWritten = WritePngRGBA(image.CStr(), layer->imageWidth, layer->imageHeight, layer->pixels.data(),
                                         layer->imageWidth * 4, layer->HasTransparency(), !layer->pixelsAreRgba,
                                         true) &&
                            imagesWritten;
        w.Bytes(layer->blendKey, 5);
        w.Native<uint8_t>(layer->opacity);
        w.Native<uint8_t>(layer->clipping);
        w.Native<uint8_t>(layer->flags);
        w.Native<uint8_t>(layer->visible);
        w.Native<int32_t>(layer->opaqueFromRow);
    }
    bool ok = w.Ok();
    s3eFileClose(f);
    // A cache missing a layer's image would show the document without that
    // layer at every later load: without its images, no index.
    if (!imagesWritten) File::Delete(indexPath);
    return ok && imagesWritten;
}

bool ResPSD::LoadCache(const char* indexPath, TextureRegistry* registry)
{
    Clear();
    std::string bytes;
    if (!indexPath || !ReadWholeFile(indexPath, bytes) || bytes.empty()) return false;
    Reader r(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (r.U8() != kCacheVersion) return false;
    uint32_t nameLength = r.Native<uint32_t>();
    if (!r.Skip(nameLength)) return false;
    int32_t width = r.Native<int32_t>(), height = r.Native<int32_t>();
    uint16_t mode = r.Native<uint16_t>();
    uint32_t count = r.Native<uint32_t>();
    if (!r.Ok() || (width || height ? !ImageSizeAllowed(width, height) : false) ||
        count > r.Remaining() / kMinCacheLayer)
        return false;

    std::vector<RefPtr<PsdLayer>> layers;
    for (uint32_t i = 0; i < count; ++i) {
        RefPtr<PsdLayer> layer = new PsdLayer;
        layer->left = r.Native<int32_t>();
        layer->top = r.Native<int32_t>();
        layer->width = r.Native<int32_t>();
        layer->height = r.Native<int32_t>();
        int32_t channels = r.Native<int32_t>();
        if (!r.Ok() || channels < 0 || channels > kMaxChannels || size_t(channels) * 6 > r.Remaining()) return false;
        layer->channelCount = channels;
        for (int32_t c = 0; c < channels; ++c) {
            PsdChannel ch;
            ch.id = r.Native<int16_t>();
            ch.length = r.Native<int32_t>();
            layer->channels.push_back(ch);
        }
        uint32_t length = r.Native<uint32_t>();
        if (!r.Ok() || length > r.Remaining()) return false;
        std::string name(reinterpret_cast<const char*>(r.Here()), length);
        r.Skip(length);
        // The image is opened under the name as written, which finds it on
        // every drive; the layer keeps its name in lower case.
        String image = String(indexPath) + String(name.c_str()) + String(".png");
        layer->name = name.c_str();
        layer->name.ToLower();
        if (s3eFileIsContainedPath(image.CStr())) {
            String resolved = registry ? registry->ResolvePath(image.CStr()) : image;
            Texture* known = registry ? registry->FindTexture(resolved.CStr()) : nullptr;
            if (known) {
                layer->texture = known;
                layer->imageWidth = known->GetWidth();
                layer->imageHeight = known->GetHeight();
            } else {
                // Only the header now: the picture is decoded when the layer
                // is first drawn, so the layers of boards and screens not
                // shown yet cost neither start-up time nor memory.
                ImageLoader header;
                if (header.Open(resolved.CStr(), 1) && header.GetWidth() > 0 && header.GetHeight() > 0) {
                    layer->imageWidth = header.GetWidth();
                    layer->imageHeight = header.GetHeight();
                    layer->texture = new Texture(resolved.CStr());
                    // Filed like any picture: a second reading of the
                    // document shares it, and it gives back its pixels when
                    // its board is not drawn.
                    if (registry) registry->AddTexture(layer->texture.Get(), resolved.CStr());
                }
            }
        }
        layer->pixelsAreRgba = true;
        r.Bytes(layer->blendKey, 5);
        layer->blendKey[4] = 0;
        layer->opacity = r.U8();
        layer->clipping = r.U8();
        layer->flags = r.U8();
        layer->visible = r.U8();
        // Kept within the picture's rows: a damaged index hides nothing more.
        layer->opaqueFromRow = std::clamp(r.Native<int32_t>(), 0, std::max(layer->imageHeight, 0));
        if (!r.Ok()) return false;
        layers.push_back(layer);
    }
    m_width = width;
    m_height = height;
    m_colorMode = mode;
    m_layers = std::move(layers);
    return true;
}

Texture* ResPSD::GetTexture(PsdLayer* layer, int32_t* left, int32_t* top)
{
    if (!layer) return nullptr;
    if (left) *left = layer->left;
    if (top) *top = layer->top;
    if (layer->texture) return layer->texture;
    size_t bytes = size_t(layer->imageWidth) * size_t(layer->imageHeight) * 4;
    if (bytes == 0 || layer->pixels.size() < bytes) return nullptr;
    ImageDesc image;
    image.Fill(layer->imageWidth, layer->imageHeight, layer->imageWidth * 4,
               layer->pixelsAreRgba ? kPixelRGBA8 : kPixelBGRA8, layer->pixels.data());
    if (image.format == kPixelBGRA8) {
        ConvertBgraToRgba(image, image);
        layer->pixelsAreRgba = true;  // the array now holds R, G, B, A
    }
    layer->texture = new Texture(image);
    // The texture holds the picture now: a second copy of every layer (the
    // table's landscapes alone are some 115 MB with four players) is not kept.
    std::vector<uint8_t>().swap(layer->pixels);
    return layer->texture;
}

}  // namespace Vesk
