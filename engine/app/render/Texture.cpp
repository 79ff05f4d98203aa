#include "engine/app/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/app/image/ImageDecoder.h"
#include "engine/app/image/ImageLoader.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/TextureCensus.h"
#include "engine/core/File.h"

namespace Vesk {

using namespace s3eRender;

// --- GPU texture -------------------------------------------------------------------

namespace {
// Textures are made and freed on the main thread only.
int64_t g_liveTextureBytes = 0;
}  // namespace

int64_t NativeTexture::LiveBytes() { return g_liveTextureBytes; }

NativeTexture::NativeTexture() : m_device(&GetRenderDevice()) {}

NativeTexture::NativeTexture(RenderDevice& device) : m_device(&device) {}

NativeTexture::~NativeTexture() { Destroy(); }

void NativeTexture::Destroy()
{
    if (IsValid(m_frameBuffer)) m_device->Destroy(m_frameBuffer);
    if (IsValid(m_handle)) m_device->Destroy(m_handle);
    m_frameBuffer = FrameBufferHandle{};
    m_handle = TextureHandle{};
    g_liveTextureBytes -= m_liveBytes;
    m_liveBytes = 0;
}

bool NativeTexture::Create(int32_t width, int32_t height, PixelFormat format, bool withFrameBuffer)
{
    Destroy();
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF) width = height = 0;
    TextureFormat f = ToDeviceFormat(format);
    CalcTextureSize(m_info, uint16_t(width), uint16_t(height), f);
    m_byteSize = int32_t(int64_t(height) * m_info.bitsPerPixel * width / 8);
    if (width == 0 || height == 0) return false;
    m_handle = m_device->CreateTexture2D(uint16_t(width), uint16_t(height), f, kSamplerUClamp | kSamplerVClamp,
                                         nullptr, 0);
    if (IsValid(m_handle) && withFrameBuffer) m_frameBuffer = m_device->CreateFrameBuffer(m_handle);
    if (IsValid(m_handle)) {
        m_liveBytes = int64_t(width) * height * m_info.bitsPerPixel / 8;
        g_liveTextureBytes += m_liveBytes;
    }
    return IsValid(m_handle);
}

bool NativeTexture::CreateFromImage(const ImageDesc& image)
{
    bool ok = Create(image.width, image.height, image.format, false);
    if (ok && image.pixels) {
        uint32_t rowBytes = uint32_t(image.width) * m_info.bitsPerPixel / 8;
        // Padded rows are read at their pitch; a pitch of 0 (one row) or the
        // row's own size reads them packed.
        uint16_t pitch = image.pitch > int32_t(rowBytes) && image.pitch <= 0xFFFF ? uint16_t(image.pitch) : 0;
        uint32_t bytes = pitch ? uint32_t(image.pitch) * (image.height - 1) + rowBytes : rowBytes * image.height;
        m_device->UpdateTexture2D(m_handle, 0, 0, uint16_t(image.width), uint16_t(image.height), image.pixels, bytes,
                                  pitch);
    }
    m_byteSize = image.pitch * image.height;
    return ok;
}

void NativeTexture::UpdateRows(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels)
{
    if (!IsValid(m_handle) || !pixels || x < 0 || y < 0 || width <= 0 || height <= 0) return;
    uint32_t bytes = uint32_t(int64_t(width) * m_info.bitsPerPixel * height / 8);
    m_device->UpdateTexture2D(m_handle, uint16_t(x), uint16_t(y), uint16_t(width), uint16_t(height), pixels, bytes,
                              0);
}

void NativeTexture::UpdateRegion(int32_t x, int32_t y, const ImageDesc& image)
{
    UpdateRows(x, y, image.width, image.height, image.pixels);
}

// --- texture --------------------------------------------------------------------------

namespace {
void UnitSquare(Vec2 uv[4])
{
    uv[0] = {0, 0};
    uv[1] = {1, 0};
    uv[2] = {1, 1};
    uv[3] = {0, 1};
}

// Textures are made and drawn on the main thread only.
bool g_backgroundAllowed = false;
bool g_decodeInBackground = false;

std::vector<Texture*>& Decoding()
{
    static std::vector<Texture*> textures;
    return textures;
}

void StopWaiting(Texture* texture)
{
    std::vector<Texture*>& list = Decoding();
    list.erase(std::remove(list.begin(), list.end(), texture), list.end());
}

// A draw that wants a picture back makes its job and leaves the rest (opening
// the file, waking a worker) to the next update: until then the job names no
// file.
bool Begun(const DecodeJob& job) { return !job.name.empty(); }

}  // namespace

void Texture::AllowBackgroundDecoding(bool allow)
{
    g_backgroundAllowed = allow;
    if (!allow) g_decodeInBackground = false;
}

void Texture::SetDecodeInBackground(bool inBackground) { g_decodeInBackground = inBackground && g_backgroundAllowed; }

bool Texture::DecodesInBackground() { return g_decodeInBackground; }

Texture::DecodeInBackgroundScope::DecodeInBackgroundScope() : m_was(g_decodeInBackground)
{
    g_decodeInBackground = g_backgroundAllowed;
}

Texture::DecodeInBackgroundScope::~DecodeInBackgroundScope() { g_decodeInBackground = m_was; }

size_t Texture::PendingDecodes() { return Decoding().size(); }

void Texture::UploadDecodedPictures(double budgetMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The decodes draws asked for start here: opening a file and waking a
    // worker are no work for a draw.
    for (Texture* texture : std::vector<Texture*>(Decoding())) {
        if (!texture->m_job || Begun(*texture->m_job)) continue;
        StopWaiting(texture);
        texture->m_job.reset();
        if (!texture->StartDecode()) texture->EnsureLoaded(true, texture->m_premultiply);
    }
    const std::vector<Texture*> pending = Decoding();
    bool uploaded = false;
    for (Texture* texture : pending) {
        if (!texture->m_job || !texture->m_job->done) continue;
        if (uploaded && std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs) return;
        texture->UploadDecoded();
        uploaded = true;
    }
}

namespace {
// Every texture alive, for the census.
std::mutex g_censusMutex;
struct Enlisted {
    Texture* texture;
    std::string path;
};
std::vector<Enlisted>& Census()
{
    static std::vector<Enlisted> all;
    return all;
}
void Enlist(Texture* texture, const char* path = nullptr)
{
    std::lock_guard<std::mutex> lock(g_censusMutex);
    Census().push_back({texture, path ? path : ""});
}
void Delist(Texture* texture)
{
    std::lock_guard<std::mutex> lock(g_censusMutex);
    std::vector<Enlisted>& all = Census();
    auto it = std::find_if(all.rbegin(), all.rend(), [&](const Enlisted& e) { return e.texture == texture; });
    if (it != all.rend()) {
        *it = std::move(all.back());
        all.pop_back();
    }
}
}  // namespace

int Texture::ReleaseUndrawnOwnPictures(uint32_t frames)
{
    // Giving back pixels drops no reference: no picture goes while the census is held.
    std::lock_guard<std::mutex> lock(g_censusMutex);
    int released = 0;
    for (const Enlisted& entry : Census())
        if (entry.texture->m_givenBackWhenUndrawn && entry.texture->FramesSinceDrawn() >= frames)
            released += entry.texture->ReleasePixels() ? 1 : 0;
    return released;
}

std::vector<TextureCensusEntry> TakeTextureCensus()
{
    std::lock_guard<std::mutex> lock(g_censusMutex);
    std::vector<TextureCensusEntry> out;
    for (const auto& [texture, path] : Census()) {
        const NativeTexture* native = texture->GetNative();
        if (!texture->OwnsNative() || !native || native->GetByteSize() <= 0 || texture->PixelsGivenBack()) continue;
        TextureCensusEntry entry;
        entry.path = path;
        if (entry.path.empty())
            entry.path = "(made " + std::to_string(native->GetWidth()) + "x" + std::to_string(native->GetHeight()) + ")";
        entry.bytes = native->GetByteSize();
        entry.framesSinceDrawn = texture->FramesSinceDrawn();
        out.push_back(std::move(entry));
    }
    return out;
}

Texture::Texture(const ImageDesc& image) : m_native(new NativeTexture), m_ownsNative(true)
{
    Enlist(this);
    m_native->CreateFromImage(image);
    m_right = uint32_t(image.width > 0 ? image.width : 0);
    m_bottom = uint32_t(image.height > 0 ? image.height : 0);
    ComputeUVs(m_uvs, 0, 0, m_right, m_bottom);
}

Texture::Texture(int32_t width, int32_t height, bool withFrameBuffer)
    : m_native(new NativeTexture), m_ownsNative(true)
{
    Enlist(this);
    m_native->Create(width, height, kPixelRGBA8, withFrameBuffer);
    m_right = uint32_t(width > 0 ? width : 0);
    m_bottom = uint32_t(height > 0 ? height : 0);
    ComputeUVs(m_uvs, 0, 0, m_right, m_bottom);
}

Texture::Texture(const char* path) : m_file(new File(path)), m_path(path ? path : "")
{
    Enlist(this, path);
    UnitSquare(m_uvs);
}

Texture::Texture(Texture* parent, int32_t x, int32_t y, int32_t width, int32_t height, bool rotated,
                 bool waitForParent)
    : m_rotated(rotated)
{
    Enlist(this);
    UnitSquare(m_uvs);
    if (!parent) return;
    if (parent->m_parent && !parent->m_rotated) {
        // A region of a region (an atlas whose image lies on a texture page)
        // is a region of the same GPU texture, offset by the outer region.
        x += int32_t(parent->m_left);
        y += int32_t(parent->m_top);
        parent = parent->m_parent;
    }
    m_parent = parent;
    if (!parent->m_native && (waitForParent || !parent->m_job)) parent->EnsureLoaded(true, true);
    m_left = uint32_t(x);
    m_right = uint32_t(x + width);
    m_top = uint32_t(rotated ? y + height : y);
    m_bottom = uint32_t(rotated ? y : y + height);
    TakeParentsNative();
}

void Texture::TakeParentsNative()
{
    m_native = m_parent->m_native;
    if (!m_native || m_native->GetWidth() == 0 || m_native->GetHeight() == 0) return;
    if (m_rotated) ComputeUVs(m_uvs, 0, 0, uint32_t(GetHeight()), uint32_t(GetWidth()));
    else ComputeUVs(m_uvs, 0, 0, uint32_t(GetWidth()), uint32_t(GetHeight()));
}

bool Texture::LoadParent(bool wait)
{
    const bool loaded = wait ? m_parent->EnsureLoaded(true, m_parent->m_premultiply)
                             : m_parent->RequestLoad(m_parent->m_premultiply);
    if (m_native != m_parent->m_native) TakeParentsNative();
    return loaded && m_native != nullptr;
}

Texture::~Texture()
{
    Delist(this);
    if (m_job) StopWaiting(this);
    DropFile();
    if (m_ownsNative) delete m_native;
}

void Texture::DropFile()
{
    delete m_file;
    m_file = nullptr;
}

const char* Texture::GetPendingPath() const { return m_file ? m_file->GetPath().CStr() : nullptr; }

void Texture::SetSourceCrop(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_crop[0] = x;
    m_crop[1] = y;
    m_crop[2] = width;
    m_crop[3] = height;
}

void Texture::TakeFileSize(int32_t width, int32_t height)
{
    m_left = m_top = 0;
    if (HasSourceCrop()) {
        // As the decoder keeps it: the part of the rectangle within the file.
        const int32_t x0 = std::clamp(m_crop[0], 0, width), y0 = std::clamp(m_crop[1], 0, height);
        width = std::clamp(m_crop[0] + m_crop[2], x0, width) - x0;
        height = std::clamp(m_crop[1] + m_crop[3], y0, height) - y0;
    }
    m_right = uint32_t(std::max(width, 0));
    m_bottom = uint32_t(std::max(height, 0));
}

Texture* Texture::GetOwnTexture()
{
    if (m_ownPath.IsEmpty()) return this;
    if (!m_own) {
        m_own = new Texture(m_ownPath.CStr());
        m_own->EnsureLoaded(true, m_premultiply);
    }
    return m_own;
}

int32_t Texture::GetWidth() const { return int32_t(m_right > m_left ? m_right - m_left : m_left - m_right); }

int32_t Texture::GetHeight() const { return int32_t(m_bottom > m_top ? m_bottom - m_top : m_top - m_bottom); }

bool Texture::EnsureLoaded(bool wait, bool premultiply)
{
    // A region's pixels are its parent's, given back or not.
    if (m_parent && m_parent->m_released) return m_parent->EnsureLoaded(wait, m_parent->m_premultiply);
    if (m_parent && (!m_native || m_parent->m_job)) return LoadParent(wait);
    if (m_native && !m_released) return true;
    if (m_job && !Begun(*m_job)) {
        // Asked for by a draw, not begun: waited for, it is decoded here.
        if (!wait) return false;
        StopWaiting(this);
        m_job.reset();
    }
    if (m_job) {
        if (wait) WaitForDecode(m_job);
        if (!m_job->done) return false;
        UploadDecoded();
        return true;
    }
    if (m_fileFinished) {
        // The file's callback has run; the file object goes now, outside it.
        DropFile();
        m_fileFinished = false;
    }
    m_premultiply = premultiply;
    if (!m_file) return false;
    const String& path = m_file->GetPath();
    if (File::IsUrl(path.CStr(), path.Length()) && !File::IsHttpsUrl(path)) return false;
    m_file->SetCompletionCallback(OnFileReady, this);
    bool opened = m_file->Open(nullptr, "rb", wait);
    if (m_fileFinished) {
        DropFile();
        m_fileFinished = false;
    }
    return opened;
}

bool Texture::RequestLoad(bool premultiply)
{
    if (m_parent && m_parent->m_released) return m_parent->RequestLoad(m_parent->m_premultiply);
    if (m_parent && (!m_native || m_parent->m_job)) return LoadParent(false);
    if (m_native && !m_released) return true;
    if (m_job) return EnsureLoaded(false, premultiply);
    const bool inBackground = g_decodeInBackground || (m_released && g_backgroundAllowed);
    if (!inBackground || !m_file || m_fileFinished) return EnsureLoaded(true, premultiply);
    const String& path = m_file->GetPath();
    if (File::IsUrl(path.CStr(), path.Length())) return EnsureLoaded(true, premultiply);
    m_premultiply = premultiply;
    if (!g_decodeInBackground) {
        // Shown before or only sized: the next update starts its decode
        // (UploadDecodedPictures), not the draw that wants it.
        m_job = std::make_shared<DecodeJob>();
        Decoding().push_back(this);
        return false;
    }
    return StartDecode() ? false : EnsureLoaded(true, premultiply);
}

bool Texture::RequestSize(bool premultiply) { return RequestSize(premultiply, 0, 0); }

bool Texture::RequestSize(bool premultiply, int32_t fileWidth, int32_t fileHeight)
{
    if (m_native || m_job || m_parent || !m_file || m_fileFinished || g_decodeInBackground) return RequestLoad(premultiply);
    const String& path = m_file->GetPath();
    if (File::IsUrl(path.CStr(), path.Length())) return RequestLoad(premultiply);
    if (fileWidth <= 0 || fileHeight <= 0) {
        ImageLoader header;
        // One that cannot be read is tried as before (a missing file stays pending).
        if (!header.Open(path.CStr(), 1) || header.GetWidth() <= 0 || header.GetHeight() <= 0)
            return RequestLoad(premultiply);
        fileWidth = header.GetWidth();
        fileHeight = header.GetHeight();
    }
    m_premultiply = premultiply;
    TakeFileSize(fileWidth, fileHeight);
    // Its pixels come as those of a picture that gave them back: on the
    // workers where the program allows it, not in the frame that draws it.
    m_released = true;
    return true;
}

namespace {

// Enough of a file's start for the header of every picture we ship.
constexpr uint32_t kHeaderBytes = 16 * 1024;

std::vector<uint8_t> ReadBytes(s3eFileHandle handle, uint32_t count)
{
    std::vector<uint8_t> bytes(count);
    bytes.resize(count ? s3eFileRead(bytes.data(), 1, count, handle) : 0);
    return bytes;
}

}  // namespace

bool Texture::StartDecode()
{
    const String path = m_file->GetPath();
    s3eFileHandle handle = s3eFileOpen(path.CStr(), "rb");
    if (!handle) return false;
    auto job = std::make_shared<DecodeJob>();
    job->name = path.CStr();
    job->premultiply = m_premultiply;
    job->scale = m_shownScale;
    if (HasSourceCrop()) job->crop = {m_crop[0], m_crop[1], m_crop[2], m_crop[3]};
    const int32_t size = s3eFileGetSize(handle);
    const uint32_t whole = size > 0 ? uint32_t(size) : 0;
    // The size now, from the header, for whoever lays the picture out.
    const auto readHeader = [&](const std::vector<uint8_t>& bytes) {
        ImageLoader header;
        if (!header.OpenMemory(bytes.data(), bytes.size(), path.CStr(), 1)) return false;
        TakeFileSize(header.GetWidth(), header.GetHeight());
        return true;
    };
    // Given back or sized before, its size is known: the header is not read again.
    const bool sized = m_released && m_right > 0 && m_bottom > 0;
    // A file on disk is read by the worker: the frame only reads its header.
    if (whole > kHeaderBytes) {
        if (sized || readHeader(ReadBytes(handle, kHeaderBytes))) job->file = s3eFileDuplicateDescriptor(handle);
        if (job->file >= 0) {
            job->fileSize = whole;
        } else {
            s3eFileSeek(handle, 0, S3E_FILESEEK_SET);
        }
    }
    if (job->file < 0) {
        // Small, or a header beyond the start: read whole here, as the decode needs it.
        job->bytes = ReadBytes(handle, whole);
        if (!sized) readHeader(job->bytes);
    }
    s3eFileClose(handle);
    DropFile();
    m_job = job;
    Decoding().push_back(this);
    PostDecode(std::move(job));
    return true;
}

bool Texture::ReleasePixels()
{
    if (!m_native || !m_ownsNative || m_released || m_job || m_path.IsEmpty() || m_file) return false;
    if (File::IsUrl(m_path.CStr(), m_path.Length()) || !m_native->IsFilledFromFile()) return false;
    m_native->Release();
    m_released = true;
    m_file = new File(m_path.CStr());
    return true;
}

namespace {
uint32_t g_frames = 0;
}  // namespace

void Texture::CountFrame() { ++g_frames; }

uint32_t Texture::GetFrameCount() { return g_frames; }

void Texture::NoteDrawn()
{
    m_drawnFrame = g_frames;
    if (m_parent) m_parent->m_drawnFrame = g_frames;
}

namespace {

void TrimHeaps()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The thread that gives the heaps' free pages back. Made once and never
// destroyed: it may still be waiting when the program's statics go.
class MemoryReturner {
public:
    static MemoryReturner& Get()
    {
        static MemoryReturner* returner = new MemoryReturner;
        return *returner;
    }
    void Ask()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_asked;
        }
        m_wake.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const uint64_t asked = m_asked;
        m_wake.wait(lock, [&] { return m_done >= asked; });
    }
    void SetReturner(void (*returner)()) { m_returner.store(returner ? returner : &TrimHeaps); }

private:
    MemoryReturner() { std::thread([this] { Run(); }).detach(); }
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_asked > m_done; });
            const uint64_t asked = m_asked;
            lock.unlock();
            m_returner.load()();
            lock.lock();
            m_done = asked;
            m_wake.notify_all();
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    uint64_t m_asked = 0, m_done = 0;
    std::atomic<void (*)()> m_returner{&TrimHeaps};
};

}  // namespace

void Texture::ReturnFreedMemory() { MemoryReturner::Get().Ask(); }

void Texture::WaitForFreedMemory() { MemoryReturner::Get().Wait(); }

void Texture::SetFreedMemoryReturner(void (*returner)()) { MemoryReturner::Get().SetReturner(returner); }

void Texture::UploadDecoded()
{
    std::shared_ptr<DecodeJob> job = std::move(m_job);
    StopWaiting(this);
    UploadImage(job->image);
    // Just in, it is not given back before the draw that wanted it.
    m_drawnFrame = g_frames;
    // The last of a batch is in: what the workers decoded into is free now
    // (this picture's pixels once its job goes), and it goes back to the
    // system rather than stay in their heaps.
    job.reset();
    if (Decoding().empty()) ReturnFreedMemory();
}

void Texture::UploadImage(const DecodedImage& image)
{
    m_released = false;
    if (!m_native) {
        m_native = new NativeTexture;
        m_ownsNative = true;
    }
    if (image.channels == 0) return;
    m_native->Create(image.width, image.height, image.channels == 3 ? kPixelRGB8 : kPixelRGBA8, false);
    if (image.rows > 0) {
        m_native->SetFilledFromFile(true);
        m_native->UpdateRows(0, 0, image.width, image.rows, image.pixels.data());
    }
    m_decodedScale = image.width < image.sourceWidth || image.height < image.sourceHeight ? image.scale : 1.0f;
    // Drawn at the file's size, whatever the size of its pixels.
    m_left = m_top = 0;
    m_right = uint32_t(image.sourceWidth);
    m_bottom = uint32_t(image.sourceHeight);
}

bool Texture::SetShownScale(float scale)
{
    // In steps of a sixteenth, so that a picture shown at a scale changing a
    // little is not decoded again each time.
    scale = scale > 0.0f ? std::min(1.0f, std::ceil(scale * 16.0f) / 16.0f) : 1.0f;
    m_shownScale = scale;
    // A decode on its way that has not begun takes the new scale.
    if (m_job) m_job->scale = scale;
    if (!m_native || m_released || m_job) return false;
    // Shown larger than its pixels, it is decoded again at once; shown much
    // smaller, only while it is not on the screen (it would be missing there
    // until decoded again).
    constexpr float kWorthDecodingAgain = 0.9f;
    const bool larger = scale > m_decodedScale;
    const bool muchSmaller = scale < m_decodedScale * kWorthDecodingAgain && FramesSinceDrawn() > 1;
    return (larger || muchSmaller) && ReleasePixels();
}

int Texture::OnFileReady(File* file, void* userData)
{
    auto* self = static_cast<Texture*>(userData);
    const String& path = file->GetPath();
    bool download = File::IsUrl(path.CStr(), path.Length());
    if (!download || file->GetError() == File::kNoError) self->LoadFromFile(*file);
    // The file object cannot go while it is still running this callback;
    // it is deleted when control is back in EnsureLoaded (or at the next call).
    self->m_fileFinished = true;
    return 0;
}

void Texture::LoadFromFile(File& file)
{
    if (m_shownScale < 1.0f || HasSourceCrop()) {
        // Decoded whole, then cut and made smaller.
        std::vector<uint8_t> bytes(size_t(std::max(file.GetSize(), 0)));
        if (!bytes.empty() && !file.Read(bytes.data(), uint32_t(bytes.size()))) bytes.clear();
        DecodedImage image;
        DecodeImageBytes(file.GetPath().CStr(), bytes, m_premultiply, image, m_shownScale,
                         {m_crop[0], m_crop[1], m_crop[2], m_crop[3]});
        UploadImage(image);
        return;
    }
    m_released = false;
    m_decodedScale = 1.0f;
    if (!m_native) {
        m_native = new NativeTexture;
        m_ownsNative = true;
    }
    ImageLoader loader;
    if (!loader.OpenHandle(file.GetHandle(), file.GetPath().CStr(), 128)) return;
    int channels = loader.GetChannels();
    int width = loader.GetWidth();
    m_native->Create(width, loader.GetHeight(), channels == 3 ? kPixelRGB8 : kPixelRGBA8, false);
    int row = 0;
    while (int bytes = loader.ReadChunk()) {
        int rows = bytes / loader.GetRowBytes();
        uint8_t* pixels = const_cast<uint8_t*>(loader.GetRows());
        if (m_premultiply && channels == 4) PremultiplyRows(pixels, size_t(rows) * size_t(width));
        m_native->SetFilledFromFile(true);
        m_native->UpdateRows(0, row, width, rows, pixels);
        row += rows;
    }
    m_left = m_top = 0;
    m_right = uint32_t(m_native->GetWidth());
    m_bottom = uint32_t(m_native->GetHeight());
    loader.Close();
}

void Texture::CutTexcoords(const float part[4], int32_t width, int32_t height, Vec2 out[4])
{
    UnitSquare(out);
    const float spanX = part[2] - part[0], spanY = part[3] - part[1];
    if (width <= 0 || height <= 0 || !(spanX > 0) || !(spanY > 0)) return;
    // In texels: the whole picture's coordinate of a point at fraction f is
    // kInset + f (W - 2 kInset); the cut's own starts kInset into it.
    constexpr float kInset = 0.1f;
    const auto along = [](float from, float to, float span, int32_t size, float ends[2]) {
        const float w = float(size), whole = w / span, x0 = from * whole;
        for (int i = 0; i < 2; ++i) {
            const float f = i == 0 ? from : to;
            const float texel = kInset + f * (whole - 2 * kInset) - x0;
            ends[i] = w > 2 * kInset ? (texel - kInset) / (w - 2 * kInset) : float(i);
        }
    };
    float u[2], v[2];
    along(part[0], part[2], spanX, width, u);
    along(part[1], part[3], spanY, height, v);
    out[0] = {u[0], v[0]};
    out[1] = {u[1], v[0]};
    out[2] = {u[1], v[1]};
    out[3] = {u[0], v[1]};
}

void Texture::ComputeUVs(Vec2 out[4], uint32_t a, uint32_t b, uint32_t c, uint32_t d) const
{
    float w = m_native ? float(m_native->GetWidth()) : 0.0f;
    float h = m_native ? float(m_native->GetHeight()) : 0.0f;
    // Pixels decoded smaller than the file still cover the file's size.
    const Texture* owner = m_parent ? m_parent.Get() : this;
    if (owner->m_decodedScale < 1.0f && m_native) {
        w = float(owner->GetWidth());
        h = float(owner->GetHeight());
    }
    if (w <= 0 || h <= 0) {
        UnitSquare(out);
        return;
    }
    float du = 1.0f / w / 10.0f, dv = 1.0f / h / 10.0f;
    uint32_t x = m_left, y = m_top;
    if (!m_rotated) {
        out[0] = {float(x + a) / w + du, float(y + b) / h + dv};
        out[1] = {float(x + c) / w - du, out[0].y};
        out[2] = {out[1].x, float(y + d) / h - dv};
        out[3] = {out[0].x, out[2].y};
    } else {
        out[0] = {float(x + b) / w + du, float(y - a) / h - dv};
        out[1] = {out[0].x, float(y - c) / h + dv};
        out[2] = {float(x + d) / w - du, out[1].y};
        out[3] = {out[2].x, out[0].y};
    }
}

}  // namespace Vesk
