#pragma once
// Decoding pictures away from the main thread: the main thread reads a
// file's header and posts a descriptor of the open file (or, for a small
// one, its bytes); worker threads read and decode them (and premultiply
// alpha when asked) into tightly packed RGB8 or RGBA8 rows; the main thread
// uploads the result once the job says it is done. A job whose poster lets
// go of it is still finished by its worker, and then freed.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vesk {

struct DecodedImage {
    int width = 0, height = 0;
    int channels = 0;  // 3 or 4; 0 when the header could not be read
    int rows = 0;      // rows decoded, from the top (fewer in a damaged file)
    std::vector<uint8_t> pixels;
    int sourceWidth = 0, sourceHeight = 0;  // the file's size (width and height unless scaled)
    float scale = 1.0f;                      // asked for when it was made smaller, else 1
};

// A rectangle of a picture's file, in the file's pixels; empty for the whole.
struct ImageCrop {
    int x = 0, y = 0, width = 0, height = 0;
    bool IsSet() const { return width > 0 && height > 0; }
};

struct DecodeJob {
    std::string name;  // gives the kind by its ending, as ImageLoader's paths do
    std::vector<uint8_t> bytes;
    int file = -1;        // when set, the worker reads the bytes from this descriptor (and closes it)
    size_t fileSize = 0;  // the size the poster found
    bool premultiply = true;
    // Of the decoded picture to the file's, at most 1; read when the decode
    // begins, so the poster may change it until then.
    std::atomic<float> scale{1.0f};
    ImageCrop crop;  // only these pixels are kept (before the scale is applied)
    DecodedImage image;
    std::atomic<bool> done{false};

    DecodeJob() = default;
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;
    ~DecodeJob();
};

// Decodes a file's bytes at once, on the calling thread, in the chunks of
// rows the main thread's decode reads: a damaged file keeps the chunks read
// before the damage; a header that cannot be read leaves the image without
// size. Below a scale of 1 the picture is made smaller as its rows arrive,
// with the pixels ScaleImage gives the whole picture. With a crop only its
// rectangle (within the picture) is kept, as rows arrive, and it stands for
// the file: the source size is the rectangle's.
void DecodeImageBytes(const std::string& name, const std::vector<uint8_t>& bytes, bool premultiply,
                      DecodedImage& out, float scale = 1.0f, const ImageCrop& crop = {});

// Makes a decoded picture that scale of its size (rounded up, at least a
// pixel), each pixel the average of the part of the picture it covers
// (premultiplied pixels average without dark fringes); a scale of 1 or more
// leaves it as it is.
void ScaleImage(DecodedImage& image, float scale);

// Reads the job's file into its bytes, once, when it has one; a file that
// cannot be read leaves them empty (a picture of no size).
void ReadJobFile(DecodeJob& job);

// Premultiplies RGBA rows' colours by their alpha, in place.
void PremultiplyRows(uint8_t* rgba, size_t pixels);

// Queues the job for the workers (started on first use).
void PostDecode(std::shared_ptr<DecodeJob> job);
// While held, the workers begin no job (those begun are finished): what is
// posted meanwhile stays on its way, however fast the machine.
void HoldDecodes(bool hold);
// Returns once the job is done; decodes it here when no worker has begun it.
void WaitForDecode(const std::shared_ptr<DecodeJob>& job);

}  // namespace Vesk
