#pragma once
// Streams a PNG or JPEG image in chunks of rows. Every image comes out as
// 8-bit RGB or RGBA rows: palettes, grey, grey with alpha, transparency
// chunks and 16-bit channels are converted by the decoder, CMYK JPEG is
// converted here, and interlaced PNG is read whole in one chunk. Images
// larger than the engine's image limits are refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/s3eFile.h"

namespace Vesk {

class ImageLoader {
public:
    enum Kind { kNone = 0, kPng = 1, kJpeg = 2 };

    ImageLoader() = default;
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Opens path (kind by its ending: "png", "jpg" or "jpeg"); rowsPerChunk
    // -1 reads the whole image at once.
    bool Open(const char* path, int rowsPerChunk);
    // The same over a file that is already open; the caller keeps it and
    // closes it after Close. name gives the kind as path does.
    bool OpenHandle(s3eFileHandle file, const char* name, int rowsPerChunk);
    // The same over a file's bytes in memory, which the caller keeps until
    // Close. Touches no file, so it may run on any thread.
    bool OpenMemory(const uint8_t* data, size_t size, const char* name, int rowsPerChunk);
    // Decodes the next rows into the row buffer; answers their byte count,
    // 0 when no rows are left (or the decoder failed: see GetError).
    int ReadChunk();
    void Close();

    Kind GetKind() const { return m_kind; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetRowBytes() const { return m_rowBytes; }
    int GetChannels() const { return m_width ? m_rowBytes / m_width : 0; }
    const uint8_t* GetRows() const { return m_rows.data(); }
    const std::string& GetError() const { return m_error; }

    // Where the encoded bytes come from: an open file or memory.
    struct Source {
        s3eFileHandle file = 0;
        const uint8_t* data = nullptr;
        size_t size = 0, position = 0;
        uint32_t Read(void* out, uint32_t bytes);
    };
    struct PngState;
    struct JpegState;

private:
    bool Start(const char* name, int rowsPerChunk);
    bool StartPng();
    bool StartJpeg();
    int ReadPng();
    int ReadJpeg();
    bool Fail(const char* message);

    Kind m_kind = kNone;
    Source m_source;
    s3eFileHandle m_file = 0;
    bool m_ownsFile = false;
    std::string m_error;
    int m_width = 0, m_height = 0, m_rowBytes = 0;
    int m_rowsPerChunk = -1;
    std::vector<uint8_t> m_rows;
    int m_chunkBytes = 0;
    PngState* m_png = nullptr;
    JpegState* m_jpeg = nullptr;
};

// Whole-image helpers over ImageLoader: the pixels as RGBA rows (an opaque
// alpha byte added to RGB images), tightly packed, top row first.
bool DecodeImageRGBA(const char* path, std::vector<uint8_t>& rgba, int& width, int& height);

// Writes a PNG, 8 bits per channel, not interlaced: colour type RGBA when
// withAlpha, RGB otherwise. Source rows hold 4 bytes per pixel (R, G, B, A,
// or B, G, R, A with swapRedBlue) pitch bytes apart. False when the file
// does not open or the encoder fails. Quick writes (a cache) compress less
// and try one row filter only.
bool WritePngRGBA(const char* path, int width, int height, const uint8_t* pixels, int pitch, bool withAlpha,
                  bool swapRedBlue, bool quick = false);

}  // namespace Vesk
