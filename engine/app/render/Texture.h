#pragma once
// What the program draws with: a rectangle of pixels on the GPU and the
// texture coordinates that address it. A texture either owns a GPU texture
// (made from an image in memory, made blank as a drawing target, or decoded
// from a PNG or JPEG file the first time it is needed) or is a region of
// another texture's GPU texture, as a texture atlas describes it.
#include <cstdint>
#include <memory>

#include "engine/app/image/ImageDesc.h"
#include "engine/app/render/RenderTypes.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "platform/linux/RenderDevice.h"

namespace Vesk {

class File;
struct DecodeJob;
struct DecodedImage;

// The GPU side of a texture.
class ITexture {
public:
    virtual ~ITexture() = default;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual PixelFormat GetFormat() const = 0;
    virtual int32_t GetByteSize() const = 0;
    virtual void UpdateRegion(int32_t x, int32_t y, const ImageDesc& image) = 0;
};

// A GPU texture (and optionally a frame buffer drawing into it) on the
// render device it was made on.
class NativeTexture final : public ITexture {
public:
    NativeTexture();
    explicit NativeTexture(RenderDevice& device);
    ~NativeTexture() override;
    NativeTexture(const NativeTexture&) = delete;
    NativeTexture& operator=(const NativeTexture&) = delete;

    // A texture without pixels, clamped in u and v; false when the device
    // cannot make one of that size and format.
    bool Create(int32_t width, int32_t height, PixelFormat format, bool withFrameBuffer);
    bool CreateFromImage(const ImageDesc& image);
    // Frees the GPU texture; the size is kept until the next Create.
    void Release() { Destroy(); }
    // Tightly packed rows of the texture's format.
    void UpdateRows(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels);
    void UpdateRegion(int32_t x, int32_t y, const ImageDesc& image) override;

    int32_t GetWidth() const override { return m_info.width; }
    int32_t GetHeight() const override { return m_info.height; }
    PixelFormat GetFormat() const override { return FromDeviceFormat(m_info.format); }
    int32_t GetByteSize() const override { return m_byteSize; }
    // The bytes of every GPU texture made and not yet freed (for the memory benchmarks).
    static int64_t LiveBytes();

    s3eRender::TextureHandle GetHandle() const { return m_handle; }
    s3eRender::FrameBufferHandle GetFrameBuffer() const { return m_frameBuffer; }
    const s3eRender::TextureInfo& GetInfo() const { return m_info; }
    // Set when the pixels came from an image file (already premultiplied);
    // the shader key tells such textures from those made in memory.
    bool IsFilledFromFile() const { return m_filledFromFile; }
    void SetFilledFromFile(bool fromFile) { m_filledFromFile = fromFile; }

private:
    void Destroy();

    RenderDevice* m_device;
    s3eRender::TextureHandle m_handle;
    s3eRender::FrameBufferHandle m_frameBuffer;
    s3eRender::TextureInfo m_info;
    int32_t m_byteSize = 0;
    int64_t m_liveBytes = 0;
    bool m_filledFromFile = false;
};

class Texture : public RefCount {
public:
    // From pixels in memory.
    explicit Texture(const ImageDesc& image);
    // Blank RGBA, with a frame buffer when it is to be drawn into.
    Texture(int32_t width, int32_t height, bool withFrameBuffer);
    // From an image file, decoded on the first EnsureLoaded. A web address
    // is fetched only over HTTPS; any other is refused like a missing file.
    explicit Texture(const char* path);
    // A region of parent's GPU texture, loading the parent first when needed
    // (unless waitForParent is false and the parent is being decoded in the
    // background: the region then takes the parent's GPU texture when it is
    // in, and draws nothing until then). The region keeps the parent alive.
    Texture(Texture* parent, int32_t x, int32_t y, int32_t width, int32_t height, bool rotated,
            bool waitForParent = true);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // True once the texture has a GPU texture. A texture from a path opens
    // (or downloads) its file; a local file is decoded before this returns
    // (one being decoded in the background is waited for when wait is set).
    bool EnsureLoaded(bool wait, bool premultiply);
    // As EnsureLoaded without waiting, except that while pictures are decoded
    // in the background a local file is only read here: its size is known at
    // once and its pixels arrive later (UploadDecodedPictures, or a later
    // call). So does a picture that gave back its pixels whenever the
    // program allows background decoding: it was shown before, and the draw
    // that wants it again leaves it out for the frame or two it takes rather
    // than decode it in the frame. True once the texture has a GPU texture.
    bool RequestLoad(bool premultiply);
    // As RequestLoad, except that a local picture asked for outside the
    // background decoding only has its size read here: its pixels are decoded
    // when it is first drawn, so pictures made but never shown (the faces of
    // a list beyond those it shows) cost no memory. True once the size is known.
    bool RequestSize(bool premultiply);
    // The same for a file whose size is known already: no header is read.
    bool RequestSize(bool premultiply, int32_t fileWidth, int32_t fileHeight);
    // True while its pixels are being decoded in the background.
    bool IsDecoding() const { return m_job != nullptr || (m_parent && m_parent->m_job != nullptr); }
    // True while its pixels (or its parent's) are given back (ReleasePixels)
    // or, after RequestSize, not decoded yet, and not in again.
    bool PixelsGivenBack() const { return m_released || (m_parent && m_parent->m_released); }
    // A view's own picture, no cache's: it gives back its pixels when not
    // drawn for a while all the same (ReleaseUndrawnOwnPictures).
    void SetGivenBackWhenUndrawn(bool on) { m_givenBackWhenUndrawn = on; }
    // Those so marked not drawn for that many frames; the number given back.
    static int ReleaseUndrawnOwnPictures(uint32_t frames);
    // Gives back the GPU texture of a picture decoded from a local file,
    // keeping its size; the next EnsureLoaded or RequestLoad (a draw) decodes
    // the file again. False, changing nothing, for any other texture.
    bool ReleasePixels();
    // After pictures gave back their pixels, and when the last of a batch of
    // background decodes is uploaded: the heap's free pages go back to the
    // system (a software renderer keeps textures on the heap, and what it
    // and the decoding workers free would otherwise stay in the process).
    // That walks every heap, milliseconds to tens of them on a large one, so
    // it runs on a thread of its own, not in the frame that asks; asks while
    // it runs make one more run.
    static void ReturnFreedMemory();
    // Waits until what was asked of ReturnFreedMemory is done.
    static void WaitForFreedMemory();
    // What returns the free pages (the C library's trim by default; tests
    // put in their own, null restores the default).
    static void SetFreedMemoryReturner(void (*returner)());

    // The frames the renderer has begun, and the one this texture (or a
    // region of it) was last drawn in: a picture not drawn for a while can
    // give back its pixels (ReleasePixels), which come again when it is.
    static void CountFrame();
    static uint32_t GetFrameCount();
    void NoteDrawn();
    uint32_t FramesSinceDrawn() const { return GetFrameCount() - m_drawnFrame; }

    // The largest scale the picture is drawn at, in window pixels per
    // picture pixel (1 by default). A picture from a local file drawn smaller
    // than its own size decodes at that scale (its size, as drawn, stays its
    // file's); asked for at a larger scale than its pixels have, it gives
    // them back and is decoded at the new scale when next drawn; so it does
    // when asked for at a much smaller one while it is not drawn. True when
    // it gave its pixels back.
    bool SetShownScale(float scale);
    // The scale of the pixels it holds (or last held) to its file's.
    float GetDecodedScale() const { return m_decodedScale; }

    // While set (the game sets it while its loading overlay covers the
    // screen), RequestLoad decodes pictures on worker threads; only once the
    // program allows it (tests that step frames faster than a worker decodes
    // keep every decode on the main thread).
    static void AllowBackgroundDecoding(bool allow);
    static void SetDecodeInBackground(bool inBackground);
    static bool DecodesInBackground();
    // While one lives, RequestLoad decodes on worker threads as behind the
    // loading overlay (when the program allows it): for pictures asked for
    // during play whose caller can show something else until they are in.
    class DecodeInBackgroundScope {
    public:
        DecodeInBackgroundScope();
        ~DecodeInBackgroundScope();
        DecodeInBackgroundScope(const DecodeInBackgroundScope&) = delete;
        DecodeInBackgroundScope& operator=(const DecodeInBackgroundScope&) = delete;

    private:
        bool m_was;
    };
    // Textures whose pixels are not on the GPU yet.
    static size_t PendingDecodes();
    // Uploads the pictures that are decoded, for about budgetMs of the frame
    // (at least one).
    static void UploadDecodedPictures(double budgetMs);

    // Texture coordinates of the pixel rectangle (a, b)-(c, d) of this
    // texture's bounds, inset by a tenth of a texel.
    void ComputeUVs(Vec2 out[4], uint32_t a, uint32_t b, uint32_t c, uint32_t d) const;
    // The coordinates (relative to its own, as a draw takes them) that make
    // a cut of a picture sample as the whole picture's texture would over
    // the part it covers: part is the cut's place in the picture (left,
    // top, right, bottom in fractions), width and height the cut's pixels.
    // The whole picture's inset lies at its own edges, not at the cut's.
    static void CutTexcoords(const float part[4], int32_t width, int32_t height, Vec2 out[4]);

    NativeTexture* GetNative() const { return m_native; }
    bool OwnsNative() const { return m_ownsNative; }
    // Corners top-left, top-right, bottom-right, bottom-left for an
    // unrotated texture.
    const Vec2* GetUVs() const { return m_uvs; }
    bool IsRotated() const { return m_rotated; }
    bool GetPremultiply() const { return m_premultiply; }
    uint32_t GetLeft() const { return m_left; }
    uint32_t GetTop() const { return m_top; }
    uint32_t GetRight() const { return m_right; }
    uint32_t GetBottom() const { return m_bottom; }
    // The region's size in pixels (as it is drawn, not as it is stored).
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // The path of a texture that has not been decoded yet, else null.
    const char* GetPendingPath() const;
    // The file of a picture decoded from one (also while decoded), else empty.
    const String& GetFilePath() const { return m_path; }
    // Before a picture from a file is first loaded: only that rectangle of
    // its file (in the file's pixels, kept within it) is decoded, and the
    // texture is the rectangle's size, as if the file held only it.
    void SetSourceCrop(int32_t x, int32_t y, int32_t width, int32_t height);
    bool HasSourceCrop() const { return m_crop[2] > 0 && m_crop[3] > 0; }

    // A picture on a texture page is a region of the page that also knows
    // the picture's own file: drawn with texture coordinates outside 0..1
    // (tiled, or clamped to its edges) it draws from that file instead,
    // since the page holds other pictures beside it.
    void SetOwnFile(const char* path) { m_ownPath = path ? path : ""; }
    bool HasOwnFile() const { return !m_ownPath.IsEmpty(); }
    // The picture's own texture (decoded on the first call), or this texture
    // when it is not on a page.
    Texture* GetOwnTexture();

private:
    static int OnFileReady(File* file, void* userData);
    void LoadFromFile(File& file);
    void DropFile();
    bool StartDecode();
    void UploadDecoded();
    // A region whose parent was still being decoded when it was made takes
    // the parent's GPU texture once it is there; true when it has one.
    bool LoadParent(bool wait);
    void TakeParentsNative();
    void UploadImage(const DecodedImage& image);
    // The size of the file's header, or of the crop's part of it.
    void TakeFileSize(int32_t width, int32_t height);

    std::shared_ptr<DecodeJob> m_job;
    File* m_file = nullptr;
    String m_path;  // of a picture from a file, to decode it again
    bool m_released = false;
    bool m_givenBackWhenUndrawn = false;
    bool m_fileFinished = false;
    NativeTexture* m_native = nullptr;
    bool m_ownsNative = false;
    RefPtr<Texture> m_parent;
    Vec2 m_uvs[4];
    uint32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    bool m_rotated = false;
    bool m_premultiply = true;
    String m_ownPath;
    RefPtr<Texture> m_own;
    uint32_t m_drawnFrame = GetFrameCount();
    float m_shownScale = 1.0f;
    float m_decodedScale = 1.0f;
    int32_t m_crop[4] = {};  // x, y, width, height
};

}  // namespace Vesk
