// Making a decoded picture smaller: its size rounded up, each pixel the
// average of what it covers, a damaged file's rows in proportion.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/image/ImageDecoder.h"
#include "tools/imagegen/ImageFiles.h"

using namespace Vesk;

namespace {

// A picture of one channel per pixel (enough to see the averages), given row by row.
DecodedImage Grey(int width, int height, std::vector<uint8_t> pixels, int rows = -1)
{
    DecodedImage image;
    image.width = image.sourceWidth = width;
    image.height = image.sourceHeight = height;
    image.channels = 4;
    // Fewer rows than the height stand for a damaged file whose end could not be read.
    image.rows = rows < 0 ? height : rows;
    // The value fills all four channels, alpha included, so they average alike and checking one is
    // enough.
    for (uint8_t p : pixels) image.pixels.insert(image.pixels.end(), {p, p, p, p});
    return image;
}

std::vector<uint8_t> FirstChannel(const DecodedImage& image)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < image.pixels.size(); i += 4) out.push_back(image.pixels[i]);
    return out;
}

TEST(ImageScaleTest, EachPixelIsTheAverageOfWhatItCovers)
{
    // A target pixel covers source size / target size, not 1 / scale. Three pixels at a half
    // become ceil(1.5) = 2, each covering 1.5: (10 + 30 / 2) / 1.5 = 17 and (30 / 2 + 90) / 1.5 =
    // 70. Four at three quarters become 3, each covering 4/3, so the middle one takes two thirds
    // of a 0 and two thirds of a 200, which gives 100. In the damaged file, 2 of 4 rows become 1
    // of 2.
    struct Case {
        const char* what;
        DecodedImage image;
        float scale;
        int width, height, rows;
        std::vector<uint8_t> pixels;
    } const cases[] = {
        {"halved: two by two squares", Grey(4, 2, {0, 100, 200, 200, 100, 0, 0, 200}), 0.5f, 2, 1, 1, {50, 150}},
        {"odd sizes round up, the two pixels sharing the middle one",
         Grey(3, 1, {10, 30, 90}), 0.5f, 2, 1, 1, {17, 70}},
        {"three quarters: a pixel straddling two takes half of each",
         Grey(4, 1, {0, 0, 200, 200}), 0.75f, 3, 1, 1, {0, 100, 200}},
        {"a quarter", Grey(4, 4, std::vector<uint8_t>(16, 80)), 0.25f, 1, 1, 1, {80}},
        {"never below a pixel", Grey(2, 1, {0, 200}), 0.01f, 1, 1, 1, {100}},
        {"a damaged file's rows in proportion, the rest left empty",
         Grey(2, 4, {40, 40, 60, 60, 0, 0, 0, 0}, 2), 0.5f, 1, 2, 1, {50, 0}},
        {"a scale of 1 leaves it", Grey(2, 1, {1, 2}), 1.0f, 2, 1, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scaling works in place and the table is const. The untouched original also supplies the
        // source width to compare with.
        DecodedImage image = c.image;
        ScaleImage(image, c.scale);
        EXPECT_EQ(c.width, image.width);
        EXPECT_EQ(c.height, image.height);
        EXPECT_EQ(c.rows, image.rows);
        EXPECT_EQ(c.image.width, image.sourceWidth) << "the file's size stays known";
        EXPECT_EQ(size_t(c.width * c.height * 4), image.pixels.size());
        EXPECT_EQ(c.pixels, FirstChannel(image));
    }
}

void ExpectSameImage(const DecodedImage& expected, const DecodedImage& got)
{
    EXPECT_EQ(expected.width, got.width);
    EXPECT_EQ(expected.height, got.height);
    EXPECT_EQ(expected.rows, got.rows);
    EXPECT_EQ(expected.channels, got.channels);
    EXPECT_EQ(expected.sourceWidth, got.sourceWidth);
    EXPECT_EQ(expected.sourceHeight, got.sourceHeight);
    // A failure here says only that the pixels differ; the checks above tell whether a size or row
    // count is the cause.
    EXPECT_TRUE(expected.pixels == got.pixels);
}

// A file's bytes, written by the encoders under a name that gives the kind.
std::vector<uint8_t> Encoded(const std::string& name, const imagegen::PngLayout* png, int jpegSize = 0)
{
    // The process id keeps test processes running side by side off each other's files. The name
    // comes last, so its ending still gives the kind.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("scale-" + std::to_string(getpid()) + "-" + name)).string();
    std::vector<uint8_t> pixels(size_t(jpegSize) * size_t(jpegSize) * 3);
    // For a PNG jpegSize is 0, so there is nothing to fill here.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 2654435761u >> 24);
    const bool written = png ? imagegen::WritePngFile(path, *png) : imagegen::WriteJpegFile(path, jpegSize, jpegSize, 3, pixels);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    // An empty result means that writing failed, and the tests assert on it before decoding.
    return written ? bytes : std::vector<uint8_t>();
}

imagegen::PngLayout Noise(int width, int height, int colorType, int channels, bool interlaced = false)
{
    imagegen::PngLayout png;
    png.width = width;
    png.height = height;
    png.colorType = colorType;
    png.interlaced = interlaced;
    // The seed depends on the size alone, so a run repeats exactly and a failure can be
    // reproduced.
    uint32_t seed = uint32_t(width * 31 + height);
    // The top byte is used because the low bits of such a generator repeat in short cycles. The
    // unsigned product wraps around, which is well defined.
    for (int i = 0; i < width * height * channels; ++i) png.rows.push_back(uint8_t((seed = seed * 1103515245u + 12345u) >> 24));
    return png;
}

// Made smaller while the rows arrive, a picture has the pixels of the whole
// picture decoded and then made smaller: no picture at its full size is needed.
TEST(ImageScaleTest, DecodingSmallerGivesThePixelsOfTheWholeDecodeMadeSmaller)
{
    const imagegen::PngLayout rgba = Noise(97, 61, PNG_COLOR_TYPE_RGBA, 4);
    const imagegen::PngLayout tall = Noise(57, 301, PNG_COLOR_TYPE_RGB, 3);  // several chunks of rows
    const imagegen::PngLayout interlaced = Noise(33, 40, PNG_COLOR_TYPE_RGBA, 4, true);
    // The encoded file is kept, as it serves both as a case of its own and as the source of the
    // cut one.
    const std::vector<uint8_t> whole = Encoded("tall.png", &tall);
    // The scales avoid easy divisions. At 0.875, 97 columns become 85, so nearly every target
    // pixel shares a source pixel with its neighbour; at 0.0625 they become 7, each averaging
    // almost 14 columns.
    struct Case {
        const char* what;
        std::string name;
        std::vector<uint8_t> bytes;
        float scale;
    } const cases[] = {
        {"RGBA, premultiplied, odd sizes, a half", "a.png", Encoded("a.png", &rgba), 0.5f},
        {"RGBA, spans straddling pixels", "a.png", Encoded("a.png", &rgba), 0.875f},
        {"RGBA, much smaller", "a.png", Encoded("a.png", &rgba), 0.0625f},
        {"RGB over several chunks", "tall.png", whole, 0.3125f},
        {"a damaged file keeps its rows in proportion", "cut.png",
         std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() * 3 / 5)), 0.5f},
        {"interlaced, read whole", "i.png", Encoded("i.png", &interlaced), 0.75f},
        {"JPEG", "b.jpg", Encoded("b.jpg", nullptr, 50), 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        DecodedImage expected, got;
        DecodeImageBytes(c.name, c.bytes, true, expected);
        // Without this, two decodes that both gave nothing would pass as equal.
        ASSERT_GT(expected.rows, 0);
        // The reference way: the whole picture first, then the reduction. The next decode is given
        // the scale and has to reach the same bytes while it reads.
        ScaleImage(expected, c.scale);
        DecodeImageBytes(c.name, c.bytes, true, got, c.scale);
        ExpectSameImage(expected, got);
        // Shows that the cut really fell inside the pixel data; otherwise the case would test a
        // whole file again.
        if (c.name == "cut.png") EXPECT_LT(got.rows, got.height) << "the file is cut";
    }
}

// The rectangle of a whole decode, as a cropped decode should give it.
DecodedImage Cut(const DecodedImage& whole, int x, int y, int width, int height)
{
    DecodedImage cut;
    cut.channels = whole.channels;
    // The far edges are taken from the x and y asked for, before those are clamped. For x = -10
    // and width 30 the right edge is 20, and the result is 20 wide, not 30.
    const int right = std::clamp(x + width, 0, whole.width), bottom = std::clamp(y + height, 0, whole.height);
    // Clamping to the right edge keeps the width from going negative when the rectangle lies
    // outside.
    x = std::clamp(x, 0, right);
    y = std::clamp(y, 0, bottom);
    cut.width = cut.sourceWidth = right - x;
    cut.height = cut.sourceHeight = bottom - y;
    // Counts the decoded rows that fall inside the rectangle: none if the file broke off above it.
    cut.rows = std::clamp(whole.rows - y, 0, cut.height);
    // Here from is the byte length of a row in the whole picture and to that of a row in the cut.
    const size_t pixel = size_t(whole.channels), from = size_t(whole.width) * pixel, to = size_t(cut.width) * pixel;
    // Rows the file didn't supply stay zero, as they do in a decode.
    cut.pixels.assign(to * size_t(cut.height), 0);
    for (int row = 0; row < cut.rows; ++row)
        std::copy_n(whole.pixels.begin() + long(size_t(y + row) * from + size_t(x) * pixel), to,
                    cut.pixels.begin() + long(size_t(row) * to));
    return cut;
}

// A cropped decode keeps the rectangle's pixels of the whole decode (made
// smaller after the cut when asked), and the rectangle stands for the file.
TEST(ImageScaleTest, ACroppedDecodeGivesTheRectangleOfTheWholeDecode)
{
    const imagegen::PngLayout rgba = Noise(97, 61, PNG_COLOR_TYPE_RGBA, 4);
    const imagegen::PngLayout tall = Noise(57, 301, PNG_COLOR_TYPE_RGB, 3);
    const std::vector<uint8_t> a = Encoded("a.png", &rgba), whole = Encoded("tall.png", &tall);
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(whole.size() * 3 / 5));
    // The crop is x, y, width, height. From 80, 50 the picture has 17 by 11 pixels left of the 100
    // by 100 asked for. Rows 120 to 269 of the tall picture cross two chunk borders, at 128 and
    // 256.
    struct Case {
        const char* what;
        std::string name;
        // Points at the vectors above, which must outlive the table; several cases share one file.
        const std::vector<uint8_t>* bytes;
        ImageCrop crop;
        float scale;
    } const cases[] = {
        {"inside", "a.png", &a, {13, 7, 40, 21}, 1.0f},
        {"a single column", "a.png", &a, {96, 0, 1, 61}, 1.0f},
        {"past the right and bottom edges: kept within the picture", "a.png", &a, {80, 50, 100, 100}, 1.0f},
        {"from before the left edge", "a.png", &a, {-10, 3, 30, 5}, 1.0f},
        {"cut, then made smaller", "a.png", &a, {13, 7, 40, 21}, 0.5f},
        {"rows of several chunks", "tall.png", &whole, {5, 120, 20, 150}, 1.0f},
        {"a damaged file keeps the rows it has", "cut.png", &cut, {5, 120, 20, 150}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes->empty());
        DecodedImage full, got;
        DecodeImageBytes(c.name, *c.bytes, true, full);
        DecodedImage expected = Cut(full, c.crop.x, c.crop.y, c.crop.width, c.crop.height);
        // The cut comes before the reduction. The other way round, pixels at the edge would mix in
        // neighbours from outside the rectangle.
        ScaleImage(expected, c.scale);
        DecodeImageBytes(c.name, *c.bytes, true, got, c.scale, c.crop);
        ExpectSameImage(expected, got);
    }
}

TEST(ImageScaleTest, APictureWithoutSizeOrPixelsIsLeftAsItIs)
{
    DecodedImage unread;
    // The rule that a side never falls below one pixel must not turn an empty picture into one of
    // 1 by 1.
    ScaleImage(unread, 0.5f);
    EXPECT_EQ(0, unread.width);
    EXPECT_TRUE(unread.pixels.empty());
}

}  // namespace
