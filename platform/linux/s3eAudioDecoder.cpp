// Music decoders: vorbisfile for Ogg Vorbis, libmpg123 for MP3, both reading
// from a file image in memory so that the decoding thread never touches the
// file interface.
#include "platform/linux/s3eAudioDecoder.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// A file image read through a cursor, as both decoders' stream callbacks want it.
struct Memory {
    std::string bytes;
    size_t pos = 0;

    // Copies up to count bytes from the cursor on; answers how many.
    size_t Read(void* out, size_t count) {
        // Neither Read nor Seek lets pos pass the end of the image, so this subtraction cannot
        // wrap. At the end take is 0, which both libraries understand as the end of the data.
        size_t take = std::min(count, bytes.size() - pos);
        std::memcpy(out, bytes.data() + pos, take);
        pos += take;
        return take;
    }
    // Moves the cursor as fseek would; answers the new position, or -1 (and
    // stays) when that falls outside the image.
    int64_t Seek(int64_t off, int whence) {
        // With a 100-byte image, SEEK_END and off -10 give position 90, while off 1 gives 101 and
        // is refused. Position 100 itself is allowed: libraries seek to the end to learn the
        // length.
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(pos) : int64_t(bytes.size());
        int64_t p = base + off;
        if (p < 0 || p > int64_t(bytes.size())) return -1;
        pos = size_t(p);
        return p;
    }
};

class VorbisDecoder : public s3eAudioDecoder {
public:
    explicit VorbisDecoder(std::string bytes) { m_mem.bytes = std::move(bytes); }
    ~VorbisDecoder() override {
        // Without a successful open there is nothing to clear, since ov_open_callbacks releases
        // its own state when it fails.
        if (m_open) ov_clear(&m_vf);
    }
    bool Open() {
        // The close callback is null because the image belongs to this object. The library keeps
        // the address of m_mem, so the decoder must not be moved once it is open.
        ov_callbacks cb{Read, Seek, nullptr, Tell};
        if (ov_open_callbacks(&m_mem, &m_vf, nullptr, 0, cb) != 0) return false;
        m_open = true;
        vorbis_info* info = ov_info(&m_vf, -1);
        if (!info) return false;
        m_rate = int(info->rate);
        m_channels = info->channels;
        return m_channels >= 1 && m_channels <= 2;
    }
    int Rate() const override { return m_rate; }
    int Channels() const override { return m_channels; }
    int Read(int16_t* out, int frames) override {
        int done = 0;
        while (done < frames) {
            int section = 0;
            // Counted in bytes: 1000 stereo frames ask for 4000. ov_read may hand over less than
            // asked, so after 2048 bytes (512 frames) the next turn asks for the remaining 488
            // frames, 1952 bytes.
            long want = long(frames - done) * m_channels * 2;
            long got = ov_read(&m_vf, reinterpret_cast<char*>(out + done * m_channels), int(want), 0, 2, 1,
                               &section);
            // A hole is a gap in the data, not the end; the library can go on behind it.
            if (got == OV_HOLE) continue;
            // Zero is the end and a negative value an error; either way the frames decoded so far
            // are returned.
            if (got <= 0) break;
            done += int(got / (2 * m_channels));
        }
        return done;
    }
    bool SeekMs(int64_t ms) override { return ov_time_seek(&m_vf, double(ms) / 1000.0) == 0; }
    int64_t PositionMs() const override {
        return int64_t(ov_time_tell(const_cast<OggVorbis_File*>(&m_vf)) * 1000.0);
    }
    int64_t DurationMs() const override {
        double t = ov_time_total(const_cast<OggVorbis_File*>(&m_vf), -1);
        // The library answers a negative value when the length cannot be told, reported here as 0.
        return t < 0 ? 0 : int64_t(t * 1000.0);
    }

private:
    // Shaped like fread: the result counts items, not bytes, and an item size of 0 must not reach
    // the division.
    static size_t Read(void* ptr, size_t size, size_t n, void* src) {
        size_t take = static_cast<Memory*>(src)->Read(ptr, size * n);
        return size ? take / size : 0;
    }
    static int Seek(void* src, ogg_int64_t off, int whence) {
        // vorbisfile expects 0 or -1 as from fseek, not the new position that Memory::Seek
        // returns.
        return static_cast<Memory*>(src)->Seek(off, whence) < 0 ? -1 : 0;
    }
    static long Tell(void* src) { return long(static_cast<Memory*>(src)->pos); }

    Memory m_mem;
    OggVorbis_File m_vf{};
    bool m_open = false;
    int m_rate = 0, m_channels = 0;
};

class Mp3Decoder : public s3eAudioDecoder {
public:
    explicit Mp3Decoder(std::string bytes) { m_mem.bytes = std::move(bytes); }
    ~Mp3Decoder() override {
        // Open can fail after the handle was made, so the handle is released here whether or not a
        // stream was opened on it.
        if (m_h) {
            mpg123_close(m_h);
            mpg123_delete(m_h);
        }
    }
    bool Open() {
        static std::once_flag once;
        // The library is set up once per process, even when decoders are made on several threads.
        std::call_once(once, [] { mpg123_init(); });
        int err = 0;
        m_h = mpg123_new(nullptr, &err);
        if (!m_h) return false;
        mpg123_param(m_h, MPG123_FLAGS, MPG123_QUIET, 0);
        // Clears the accepted formats, then the loop allows signed 16-bit at each rate the library
        // knows. The stream thus keeps its own rate and channels, while the sample type fits
        // Read's int16_t buffer.
        mpg123_format_none(m_h);
        const long* rates = nullptr;
        size_t n = 0;
        mpg123_rates(&rates, &n);
        for (size_t i = 0; i < n; ++i) mpg123_format(m_h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        // The reader has to be in place before mpg123_open_handle, which starts using it with
        // m_mem as its source.
        if (mpg123_replace_reader_handle(m_h, ReadFn, SeekFn, nullptr) != MPG123_OK) return false;
        if (mpg123_open_handle(m_h, &m_mem) != MPG123_OK) return false;
        long rate = 0;
        int channels = 0, enc = 0;
        if (mpg123_getformat(m_h, &rate, &channels, &enc) != MPG123_OK) return false;
        m_rate = int(rate);
        m_channels = channels;
        // Walks the whole stream so that mpg123_length can give an exact length instead of an
        // estimate.
        mpg123_scan(m_h);
        return m_channels >= 1 && m_channels <= 2;
    }
    int Rate() const override { return m_rate; }
    int Channels() const override { return m_channels; }
    int Read(int16_t* out, int frames) override {
        size_t done = 0;
        size_t want = size_t(frames) * m_channels * 2;
        unsigned char* p = reinterpret_cast<unsigned char*>(out);
        while (done < want) {
            size_t got = 0;
            int r = mpg123_read(m_h, p + done, want - done, &got);
            // Added before the result is looked at, because the last read can deliver bytes
            // together with the end code.
            done += got;
            if (r == MPG123_NEW_FORMAT) continue;
            if (r != MPG123_OK) break;
            // Success without bytes would otherwise repeat this loop for ever.
            if (got == 0) break;
        }
        return int(done / (2 * m_channels));
    }
    // Milliseconds become a sample position: 1500 ms at 44100 Hz is 66150.
    bool SeekMs(int64_t ms) override { return mpg123_seek(m_h, off_t(ms * m_rate / 1000), SEEK_SET) >= 0; }
    int64_t PositionMs() const override {
        off_t s = mpg123_tell(m_h);
        return s < 0 || !m_rate ? 0 : int64_t(s) * 1000 / m_rate;
    }
    int64_t DurationMs() const override {
        off_t s = mpg123_length(m_h);
        return s < 0 || !m_rate ? 0 : int64_t(s) * 1000 / m_rate;
    }

private:
    static ssize_t ReadFn(void* src, void* buf, size_t n) { return ssize_t(static_cast<Memory*>(src)->Read(buf, n)); }
    static off_t SeekFn(void* src, off_t off, int whence) { return off_t(static_cast<Memory*>(src)->Seek(off, whence)); }

    Memory m_mem;
    mpg123_handle* m_h = nullptr;
    int m_rate = 0, m_channels = 0;
};

}  // namespace

// Opening is kept apart from construction so that a failure can be answered with null; the
// half-opened decoder is then destroyed on leaving its branch.
std::unique_ptr<s3eAudioDecoder> s3eAudioMakeDecoder(int codec, std::string bytes) {
    if (codec == 10) {
        auto d = std::make_unique<VorbisDecoder>(std::move(bytes));
        if (d->Open()) return d;
    } else if (codec == 2) {
        auto d = std::make_unique<Mp3Decoder>(std::move(bytes));
        if (d->Open()) return d;
    }
    return nullptr;
}
