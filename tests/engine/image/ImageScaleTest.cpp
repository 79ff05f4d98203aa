// Making a decoded picture smaller: its size rounded up, each pixel the
// average of what it covers, a damaged file's rows in proportion.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/image/ImageDecoder.h"

using namespace Vesk;

namespace {

// A picture of one channel per pixel (enough to see the averages), given row by row.
DecodedImage Grey(int width, int height, std::vector<uint8_t> pixels, int rows = -1)
{
    DecodedImage image;
    image.width = image.sourceWidth = width;
    image.height = image.sourceHeight = height;
    image.channels = 4;
    image.rows = rows < 0 ? height : rows;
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

TEST(ImageScaleTest, APictureWithoutSizeOrPixelsIsLeftAsItIs)
{
    DecodedImage unread;
    ScaleImage(unread, 0.5f);
    EXPECT_EQ(0, unread.width);
    EXPECT_TRUE(unread.pixels.empty());
}

}  // namespace
