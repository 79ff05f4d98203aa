/*
 * Decodes PNG and JPEG into rows of 8-bit RGB or RGBA and writes RGBA pixels out as PNG. An open
 * call picks the byte source, then Start reads the header, fixes the output layout and sizes the
 * row buffer; after that, repeated ReadChunk calls refill that same buffer until one returns 0.
 * Both libraries pull their input through callbacks that end in Source::Read. Their errors come
 * back by longjmp, so a function that calls into a library sets its own jump target first. Close
 * releases everything and also runs at the start of an open, after a failed one and on
 * destruction.
 */
#include "engine/app/image/ImageLoader.h"

#include <png.h>
#include <stdio.h>  // jpeglib.h needs FILE
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "engine/app/image/ImageDesc.h"

namespace Vesk {

// --- PNG -------------------------------------------------------------------------

struct ImageLoader::PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    int passes = 1;
    int pass = 0;
    int row = 0;
    bool done = false;
    ImageLoader::Source* source = nullptr;
    char message[128] = {0};
};

namespace {

// Called by libpng whenever it wants input. It has no way to return a short count, so missing
// bytes are raised as an error, which ends in PngError.
void PngReadData(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<ImageLoader::PngState*>(png_get_io_ptr(png));
    if (state->source->Read(data, uint32_t(length)) != length) png_error(png, "unexpected end of file");
}

// libpng requires that its error handler does not return, hence the jump to the latest setjmp. The
// writer registers no state, so the pointer may be null and the message is then dropped.
void PngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ImageLoader::PngState*>(png_get_error_ptr(png));
    if (state) std::snprintf(state->message, sizeof state->message, "%s", message ? message : "png error");
    png_longjmp(png, 1);
}

// Warnings do not stop decoding; without this handler libpng would print them to stderr.
void PngWarning(png_structp, png_const_charp) {}

// The comparison is case-sensitive and needs no dot: "a.PNG" does not end with "png", while "apng"
// does.
bool EndsWith(const char* text, const char* ending)
{
    size_t n = std::strlen(text), m = std::strlen(ending);
    return n >= m && std::strcmp(text + n - m, ending) == 0;
}

}  // namespace

// --- JPEG ------------------------------------------------------------------------

struct ImageLoader::JpegState {
    jpeg_decompress_struct cinfo;
    struct Error {
        // Must stay the first member: libjpeg hands back a pointer to mgr, and JpegErrorExit casts
        // it to the whole Error.
        jpeg_error_mgr mgr;
        jmp_buf jump;
        char message[JMSG_LENGTH_MAX];
    } error;
    jpeg_source_mgr source;
    ImageLoader::Source* input = nullptr;
    // libjpeg reads straight from this buffer through source.next_input_byte, so the state must
    // not move while decoding.
    uint8_t buffer[4096];
    // Tells Close whether there is a decompressor to destroy.
    bool created = false;
    bool done = false;
    bool cmyk = false;
    bool adobe = false;
    std::vector<uint8_t> sample;  // one output row
};

namespace {

// libjpeg also forbids its error handler to return. The text is formatted into the state before
// the jump, so ReadJpeg can copy it to m_error.
void JpegErrorExit(j_common_ptr cinfo)
{
    auto* error = reinterpret_cast<ImageLoader::JpegState::Error*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->message);
    std::longjmp(error->jump, 1);
}

void JpegOutputMessage(j_common_ptr) {}

void JpegInitSource(j_decompress_ptr) {}

// Called when libjpeg has used up the buffer. A JPEG cut off inside its pixel data therefore
// decodes to the end with filler and a warning, where a PNG would fail.
boolean JpegFill(j_decompress_ptr cinfo)
{
    auto* state = static_cast<ImageLoader::JpegState*>(cinfo->client_data);
    uint32_t got = state->input->Read(state->buffer, sizeof state->buffer);
    if (got == 0) {
        // A truncated file: end it with an end-of-image marker as decoders do.
        state->buffer[0] = 0xFF;
        state->buffer[1] = JPEG_EOI;
        got = 2;
    }
    state->source.next_input_byte = state->buffer;
    state->source.bytes_in_buffer = got;
    return TRUE;
}

// Skips may be longer than the buffer. With 4000 bytes left and 5000 to skip, the count falls to
// 1000, the buffer is refilled with up to 4096 bytes and the pointer moves 1000 into it. Past the
// end of input a refill still yields two bytes, so the loop ends.
void JpegSkip(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr* src = cinfo->src;
    while (count > 0) {
        if (long(src->bytes_in_buffer) >= count) {
            src->next_input_byte += count;
            src->bytes_in_buffer -= size_t(count);
            return;
        }
        count -= long(src->bytes_in_buffer);
        src->bytes_in_buffer = 0;
        JpegFill(cinfo);
    }
}

void JpegTerm(j_decompress_ptr) {}

}  // namespace

// --- loader ------------------------------------------------------------------------

ImageLoader::~ImageLoader() { Close(); }

// A file takes precedence over memory. At the end of memory the count is cut to what is left, then
// 0, and callers must check it.
uint32_t ImageLoader::Source::Read(void* out, uint32_t bytes)
{
    if (file) return s3eFileRead(out, 1, bytes, file);
    const size_t left = size - position;
    const uint32_t n = uint32_t(left < bytes ? left : bytes);
    if (n) std::memcpy(out, data + position, n);
    position += n;
    return n;
}

bool ImageLoader::Fail(const char* message)
{
    m_error = message;
    return false;
}

// A null path or an unknown ending returns false with an empty error text; a file that does not
// open sets one.
bool ImageLoader::Open(const char* path, int rowsPerChunk)
{
    Close();
    if (!path) return false;
    if (!EndsWith(path, "png") && !EndsWith(path, "jpg") && !EndsWith(path, "jpeg")) return false;
    s3eFileHandle file = s3eFileOpen(path, "rb");
    if (!file) return Fail("Could not load file.");
    m_file = file;
    m_ownsFile = true;
    m_source.file = file;
    return Start(path, rowsPerChunk);
}

// Reading starts at the handle's current position. The handle stays open even when Start fails,
// because Close looks at m_ownsFile.
bool ImageLoader::OpenHandle(s3eFileHandle file, const char* name, int rowsPerChunk)
{
    Close();
    if (!name || !file) return false;
    if (!EndsWith(name, "png") && !EndsWith(name, "jpg") && !EndsWith(name, "jpeg")) return false;
    m_file = file;
    m_ownsFile = false;
    m_source.file = file;
    return Start(name, rowsPerChunk);
}

// Close has reset m_source.file to 0, which makes Source::Read take its memory branch.
bool ImageLoader::OpenMemory(const uint8_t* data, size_t size, const char* name, int rowsPerChunk)
{
    Close();
    if (!name || !data) return false;
    if (!EndsWith(name, "png") && !EndsWith(name, "jpg") && !EndsWith(name, "jpeg")) return false;
    m_source.data = data;
    m_source.size = size;
    return Start(name, rowsPerChunk);
}

bool ImageLoader::Start(const char* name, int rowsPerChunk)
{
    m_kind = EndsWith(name, "png") ? kPng : kJpeg;
    // Must be set before StartPng or StartJpeg, which size the row buffer from it.
    m_rowsPerChunk = rowsPerChunk;
    bool ok = m_kind == kPng ? StartPng() : StartJpeg();
    if (!ok) {
        // Close clears m_error, so the reason for the failure is carried around the call.
        std::string message = m_error;
        Close();
        m_error = message;
    }
    return ok;
}

bool ImageLoader::StartPng()
{
    uint8_t signature[8];
    // The signature is consumed here, before libpng exists; png_set_sig_bytes below tells it to
    // expect the stream from byte 8 onwards.
    if (m_source.Read(signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) return Fail("file is not PNG");
    m_png = new PngState;
    PngState* s = m_png;
    s->source = &m_source;
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, PngError, PngWarning);
    if (!s->png) return Fail("png_create_read_struct failed");
    s->info = png_create_info_struct(s->png);
    if (!s->info) return Fail("png_create_info_struct info failed");
    s->endInfo = png_create_info_struct(s->png);
    if (!s->endInfo) return Fail("png_create_info_struct end failed");
    // Errors from the libpng calls below land here. This must precede them, or the handler would
    // jump to a target that was not set.
    if (setjmp(png_jmpbuf(s->png))) return Fail("error during init_io");
    png_set_read_fn(s->png, s, PngReadData);
    png_set_sig_bytes(s->png, 8);
    // Refuse absurd sizes before libpng allocates anything for them.
    png_set_user_limits(s->png, kMaxImageSide, kMaxImageSide);
    png_read_info(s->png, s->info);
    png_uint_32 width = png_get_image_width(s->png, s->info);
    png_uint_32 height = png_get_image_height(s->png, s->info);
    // The library limits cover the sides alone; 8192 x 8192 passes them and is refused here for
    // its pixel count.
    if (!ImageSizeAllowed(width, height)) return Fail("image too large");
    int colorType = png_get_color_type(s->png, s->info);
    int bitDepth = png_get_bit_depth(s->png, s->info);
    // These requests reduce the input types to three or four 8-bit channels: a 1-bit grey image
    // becomes RGB, and a palette image with a transparency chunk becomes RGBA.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(s->png);
    if (png_get_valid(s->png, s->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s->png);
    if (bitDepth == 16) png_set_strip_16(s->png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s->png);
    s->passes = png_set_interlace_handling(s->png);
    // Applies the requests above; row bytes and channel count describe the converted rows only
    // after this call.
    png_read_update_info(s->png, s->info);
    m_width = int(width);
    m_height = int(height);
    m_rowBytes = int(png_get_rowbytes(s->png, s->info));
    int channels = png_get_channels(s->png, s->info);
    // GetChannels and the readers rely on tightly packed rows: a 100-pixel RGBA row must be 400
    // bytes.
    if ((channels != 3 && channels != 4) || m_rowBytes != m_width * channels) return Fail("unsupported PNG layout");
    // Interlaced rows are only whole once every pass is read: one chunk.
    if (s->passes > 1) m_rowsPerChunk = -1;
    // A chunk is capped at the image height, so 128-row chunks of a 50-row image need room for 50
    // rows.
    size_t rows = m_rowsPerChunk < 0 ? size_t(m_height) : size_t(std::min(m_rowsPerChunk, m_height));
    m_rows.assign(size_t(m_rowBytes) * (rows ? rows : 1), 0);
    return true;
}

int ImageLoader::ReadPng()
{
    PngState* s = m_png;
    if (s->done) return 0;
    // Declared before setjmp, so that a jump back does not bypass its construction and the normal
    // return still frees it.
    std::vector<png_bytep> pointers;
    volatile int count = 0;
    // Rows already decoded in this chunk are dropped. Later calls return 0 as well, and m_error
    // tells this from a normal end.
    if (setjmp(png_jmpbuf(s->png))) {
        m_error = s->message;
        s->done = true;
        return 0;
    }
    if (s->passes > 1 || m_rowsPerChunk < 0) {
        pointers.resize(size_t(m_height));
        for (int y = 0; y < m_height; ++y) pointers[y] = m_rows.data() + size_t(y) * m_rowBytes;
        png_read_image(s->png, pointers.data());
        count = m_height;
        s->row = m_height;
        s->pass = s->passes;
    } else {
        // The last chunk may be short: 300 rows in chunks of 128 arrive as 128, 128 and 44, and
        // the next call returns 0.
        while (count < m_rowsPerChunk && s->row < m_height) {
            png_read_row(s->png, m_rows.data() + size_t(count) * m_rowBytes, nullptr);
            count = count + 1;
            ++s->row;
        }
        if (s->row >= m_height) s->pass = s->passes;
    }
    if (s->pass >= s->passes && s->row >= m_height) {
        png_read_end(s->png, s->endInfo);
        s->done = true;
    }
    return count * m_rowBytes;
}

bool ImageLoader::StartJpeg()
{
    m_jpeg = new JpegState;
    JpegState* s = m_jpeg;
    s->input = &m_source;
    s->cinfo.err = jpeg_std_error(&s->error.mgr);
    s->error.mgr.error_exit = JpegErrorExit;
    s->error.mgr.output_message = JpegOutputMessage;
    // Set before the decompressor is created, since creation itself can raise an error.
    if (setjmp(s->error.jump)) return Fail("JPEGInit error.");
    jpeg_create_decompress(&s->cinfo);
    s->created = true;
    s->cinfo.client_data = s;
    s->source.init_source = JpegInitSource;
    s->source.fill_input_buffer = JpegFill;
    s->source.skip_input_data = JpegSkip;
    s->source.resync_to_restart = jpeg_resync_to_restart;
    s->source.term_source = JpegTerm;
    // An empty buffer makes libjpeg call JpegFill for its first byte.
    s->source.bytes_in_buffer = 0;
    s->source.next_input_byte = nullptr;
    s->cinfo.src = &s->source;
    jpeg_read_header(&s->cinfo, TRUE);
    // Checked before jpeg_start_decompress allocates working memory for the image.
    if (!ImageSizeAllowed(s->cinfo.image_width, s->cinfo.image_height)) return Fail("image too large");
    s->cmyk = s->cinfo.jpeg_color_space == JCS_CMYK || s->cinfo.jpeg_color_space == JCS_YCCK;
    s->adobe = s->cinfo.saw_Adobe_marker;
    // libjpeg turns YCCK into CMYK but not into RGB, so ReadJpeg does that last step itself.
    s->cinfo.out_color_space = s->cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&s->cinfo);
    m_width = int(s->cinfo.output_width);
    m_height = int(s->cinfo.output_height);
    m_rowBytes = 3 * m_width;
    // Sized after the start call, which sets the output fields. A CMYK sample row has 4 bytes per
    // pixel, while m_rows keeps 3.
    s->sample.assign(size_t(s->cinfo.output_width) * s->cinfo.output_components, 0);
    size_t rows = m_rowsPerChunk < 0 ? size_t(m_height) : size_t(std::min(m_rowsPerChunk, m_height));
    m_rows.assign(size_t(m_rowBytes) * (rows ? rows : 1), 0);
    return true;
}

int ImageLoader::ReadJpeg()
{
    JpegState* s = m_jpeg;
    if (s->done) return 0;
    volatile int count = 0;
    if (setjmp(s->error.jump)) {
        m_error = s->error.message;
        s->done = true;
        return 0;
    }
    int limit = m_rowsPerChunk < 0 ? m_height : m_rowsPerChunk;
    while (count < limit && s->cinfo.output_scanline < s->cinfo.output_height) {
        JSAMPROW row = s->sample.data();
        if (jpeg_read_scanlines(&s->cinfo, &row, 1) != 1) break;
        uint8_t* out = m_rows.data() + size_t(count) * m_rowBytes;
        if (s->cmyk) {
            // Adobe writes CMYK inverted; others store ink amounts.
            for (int x = 0; x < m_width; ++x) {
                const uint8_t* p = row + x * 4;
                int c = p[0], m = p[1], y = p[2], k = p[3];
                if (!s->adobe) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
                // Both values now mean light, not ink, so black scales the colour: c = 200 and k =
                // 128 give 200 * 128 / 255 = 100.
                out[x * 3] = uint8_t(c * k / 255);
                out[x * 3 + 1] = uint8_t(m * k / 255);
                out[x * 3 + 2] = uint8_t(y * k / 255);
            }
        } else {
            std::memcpy(out, row, size_t(m_rowBytes));
        }
        count = count + 1;
    }
    // Finishing waits for a call that yields no rows, so an error raised by it cannot cost the
    // caller the last chunk.
    if (s->cinfo.output_scanline >= s->cinfo.output_height && count == 0) {
        jpeg_finish_decompress(&s->cinfo);
        s->done = true;
    }
    return count * m_rowBytes;
}

// Overwrites the buffer behind GetRows, so the caller must use or copy a chunk before asking for
// the next.
int ImageLoader::ReadChunk()
{
    if (m_png) m_chunkBytes = ReadPng();
    else if (m_jpeg) m_chunkBytes = ReadJpeg();
    else m_chunkBytes = 0;
    return m_chunkBytes;
}

void ImageLoader::Close()
{
    if (m_png) {
        // The handle is null when its creation failed; the state object still has to be deleted.
        if (m_png->png) png_destroy_read_struct(&m_png->png, &m_png->info, &m_png->endInfo);
        delete m_png;
        m_png = nullptr;
    }
    if (m_jpeg) {
        if (m_jpeg->created) jpeg_destroy_decompress(&m_jpeg->cinfo);
        delete m_jpeg;
        m_jpeg = nullptr;
    }
    if (m_file && m_ownsFile) s3eFileClose(m_file);
    m_file = 0;
    m_ownsFile = false;
    m_source = Source();
    m_kind = kNone;
    m_width = m_height = m_rowBytes = m_chunkBytes = 0;
    m_rows.clear();
    // clear alone would keep the capacity, and the buffer may hold a whole image.
    m_rows.shrink_to_fit();
    m_error.clear();
}

// If the open fails the outputs are left untouched; after a later failure they hold what was
// decoded so far, so check the result before using them.
bool DecodeImageRGBA(const char* path, std::vector<uint8_t>& rgba, int& width, int& height)
{
    ImageLoader loader;
    if (!loader.Open(path, 128)) return false;
    width = loader.GetWidth();
    height = loader.GetHeight();
    int channels = loader.GetChannels();
    rgba.assign(size_t(width) * height * 4, 0);
    size_t row = 0;
    while (int bytes = loader.ReadChunk()) {
        // The byte count is a whole number of rows: 38400 bytes at 300 per row are 128 rows.
        int rows = bytes / loader.GetRowBytes();
        for (int r = 0; r < rows && row < size_t(height); ++r, ++row) {
            const uint8_t* in = loader.GetRows() + size_t(r) * loader.GetRowBytes();
            uint8_t* out = rgba.data() + row * size_t(width) * 4;
            for (int x = 0; x < width; ++x) {
                out[x * 4] = in[x * channels];
                out[x * 4 + 1] = in[x * channels + 1];
                out[x * 4 + 2] = in[x * channels + 2];
                out[x * 4 + 3] = channels == 4 ? in[x * channels + 3] : 255;
            }
        }
    }
    // Both tests are needed: the loop ends on 0 for an error as well as for the end of the image.
    return loader.GetError().empty() && row == size_t(height);
}

// --- writing -------------------------------------------------------------------------

namespace {

struct PngWriteState {
    s3eFileHandle file = 0;
    bool failed = false;
};

// A short write is remembered rather than raised, so encoding runs on and WritePngRGBA reports the
// failure at the end.
void PngWriteData(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    if (s3eFileWrite(data, 1, uint32_t(length), state->file) != length) state->failed = true;
}

// Passed although empty, because libpng's default flush would treat the state pointer as a FILE.
void PngFlush(png_structp) {}

}  // namespace

bool WritePngRGBA(const char* path, int width, int height, const uint8_t* pixels, int pitch, bool withAlpha,
                  bool swapRedBlue, bool quick)
{
    if (!path || width <= 0 || height <= 0 || !pixels) return false;
    PngWriteState state;
    state.file = s3eFileOpen(path, "wb");
    if (!state.file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Allocated before setjmp, so it is released on the error path too; four bytes per pixel cover
    // both colour types.
    std::vector<uint8_t> row(size_t(width) * 4);
    bool ok = png && info;
    // An encoder error returns here a second time with a non-zero value, then falls through to the
    // shared cleanup below.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    else if (ok) {
        png_set_write_fn(png, &state, PngWriteData, PngFlush);
        if (quick) {
            png_set_compression_level(png, 1);
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        }
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                     withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        int channels = withAlpha ? 4 : 3;
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = pixels + size_t(y) * pitch;
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = in + x * 4;
                uint8_t* out = row.data() + x * channels;
                // With swapRedBlue the bytes 10, 20, 30 go out as 30, 20, 10; the source itself is
                // not changed.
                out[0] = swapRedBlue ? p[2] : p[0];
                out[1] = p[1];
                out[2] = swapRedBlue ? p[0] : p[2];
                if (withAlpha) out[3] = p[3];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    // Reached on success and on error alike, so neither the encoder nor the file handle leaks. A
    // partly written file is not removed here.
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    s3eFileClose(state.file);
    return ok && !state.failed;
}

}  // namespace Vesk
