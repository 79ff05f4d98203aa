// The placeholder generator: each kind of image it makes, read back through
// the engine's own decoders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/app/image/ImageLoader.h"
#include "engine/app/image/Psd.h"
#include "tests/support/FileDrives.h"

using namespace Vesk;

namespace {

// Runs the generator as a separate program on a small manifest and inspects the files it leaves.
// Run writes the manifest into one temporary directory and has the images made in another, which
// the engine's file drives are started on. Read then decodes an image by its manifest name, while
// layered documents go through ResPSD. Run has to come before any read, and a second Run in the
// same test writes over the files of the first, so tests that compare runs load the earlier bytes
// beforehand.
class PlaceholderImagesTest : public ::testing::Test {
protected:
    // A failed start of the drives ends the test here and not in a confusing decode error later.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_out, m_ram)); }
    void TearDown() override { m_drives.Stop(); }

    // Answers the status of the command, 0 when the generator succeeded. Its error output is
    // dropped, since some tests provoke errors on purpose.
    int Run(const std::string& manifest)
    {
        civtest::WriteFile(m_in / "manifest.txt", manifest);
        std::string command = civtest::BinaryDir() + "/tools/imagegen/imagegen " + m_in / "manifest.txt" + " " +
                              m_out.Path() + " 2>/dev/null";
        return std::system(command.c_str());
    }
    struct Image {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // There is no bounds check, so a point must lie inside the decoded picture. Widening y
        // first makes the offset a size_t product.
        const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
    };
    Image Read(const char* path)
    {
        Image i;
        // ASSERT can't be used in a function that returns a value. A failed decode is reported
        // here and leaves the picture empty.
        EXPECT_TRUE(DecodeImageRGBA(path, i.rgba, i.w, i.h)) << path;
        return i;
    }

    // Members are destroyed in reverse order, so the drives go before the directories they were
    // started on.
    civtest::TempDir m_in, m_out, m_ram;
    civtest::QuietFileDrives m_drives;
};

std::vector<uint8_t> Rgb(const uint8_t* p) { return {p[0], p[1], p[2]}; }

TEST_F(PlaceholderImagesTest, EachKindComesOutAsDescribed)
{
    // A line gives path, kind, width and height, and # starts a comment, also behind an entry. A
    // psd line goes on with its layers as name:left:top:width:height, with an optional hidden.
    ASSERT_EQ(0, Run("# a comment line\n"
                     "ui/frame.png frame9 90 60\n"
                     "ui/bar.png frame3 90 30   # caps and middle\n"
                     "ui/token.png token 40 40\n"
                     "ui/panel.png image 200 100\n"
                     "ui/photo.jpg image 64 32\n"
                     "ui/card.png card 270 310\n"
                     "ui/big_7_minus.png digit 40 60\n"
                     "ui/layers.psd psd 300 200 base:0:0:300:200 part_1:10:20:50:40:hidden\n"));
    // The colours mark the parts of a stretchable frame, so a sample tells which part it hit. The
    // three-part bar has corner colours at its two ends and the centre colour between them.
    const std::vector<uint8_t> corner = {200, 60, 60}, edge = {60, 170, 60}, centre = {60, 90, 200};
    Image frame = Read("ui/frame.png");
    ASSERT_EQ(90, frame.w);
    ASSERT_EQ(60, frame.h);
    EXPECT_EQ(corner, Rgb(frame.At(5, 5)));
    EXPECT_EQ(corner, Rgb(frame.At(85, 55)));
    EXPECT_EQ(edge, Rgb(frame.At(45, 5)));
    EXPECT_EQ(edge, Rgb(frame.At(5, 30)));
    EXPECT_EQ(centre, Rgb(frame.At(45, 30)));
    Image bar = Read("ui/bar.png");
    EXPECT_EQ(corner, Rgb(bar.At(10, 15)));
    EXPECT_EQ(centre, Rgb(bar.At(45, 15)));
    EXPECT_EQ(corner, Rgb(bar.At(80, 15)));
    Image token = Read("ui/token.png");
    EXPECT_EQ(0, token.At(0, 0)[3]);     // transparent outside the disc
    EXPECT_EQ(255, token.At(20, 20)[3]);  // opaque inside
    Image panel = Read("ui/panel.png");
    EXPECT_EQ(200, panel.w);
    EXPECT_EQ(255, panel.At(100, 50)[3]);
    Image photo = Read("ui/photo.jpg");
    EXPECT_EQ(64, photo.w);
    EXPECT_EQ(32, photo.h);
    Image card = Read("ui/card.png");
    EXPECT_EQ(310, card.h);
    Image digit = Read("ui/big_7_minus.png");
    EXPECT_EQ(0, digit.At(0, 0)[3]);
    bool inked = false;
    // Starts at 3 and steps by 4 to visit the alpha bytes. Some pixel must be fully opaque, or the
    // digit was not drawn.
    for (size_t i = 3; i < digit.rgba.size(); i += 4) inked = inked || digit.rgba[i] == 255;
    EXPECT_TRUE(inked);

    RefPtr<ResPSD> psd = new ResPSD("ui/layers.psd");
    // The document has to be parsed before its size and layers can be read.
    ASSERT_TRUE(psd->ParseDocument());
    EXPECT_EQ(300, psd->GetWidth());
    ASSERT_EQ(2u, psd->GetLayers().size());
    // Layers keep the order of the manifest, so index 1 is part_1, with left 10, height 40 and
    // hidden.
    EXPECT_EQ(String("part_1"), psd->GetLayers()[1]->name);
    EXPECT_EQ(10, psd->GetLayers()[1]->left);
    EXPECT_EQ(40, psd->GetLayers()[1]->height);
    EXPECT_EQ(0, psd->GetLayers()[1]->visible);
}

TEST_F(PlaceholderImagesTest, FramePartsAreOneColourAndPortraitsAreDiscs)
{
    const std::string manifest = "cards/Wonder_top.png band 270 86\nleaders/ABRETH_KELOTRA.png initials 134 190\n";
    ASSERT_EQ(0, Run(manifest));
    Image band = Read("cards/Wonder_top.png");
    ASSERT_EQ(270, band.w);
    // The label sits in the lower right corner: the rest is one colour.
    const std::vector<uint8_t> fill = Rgb(band.At(20, 20));
    for (int x : {20, 100, 150}) EXPECT_EQ(fill, Rgb(band.At(x, 30))) << x;
    EXPECT_NE(fill, Rgb(band.At(1, 1))) << "a darker border";
    bool label = false;
    // Row 75 of 86 crosses the label. The scan stops at column 265, short of the border, and looks
    // for pure white.
    for (int x = 150; x < 266; ++x) label = label || Rgb(band.At(x, 75)) == std::vector<uint8_t>{255, 255, 255};
    EXPECT_TRUE(label);
    Image portrait = Read("leaders/ABRETH_KELOTRA.png");
    EXPECT_EQ(0, portrait.At(0, 0)[3]);
    // The middle of 134 by 190, which has to be inside the disc.
    EXPECT_EQ(255, portrait.At(67, 95)[3]);
    // Both files are read into memory before the second run replaces them.
    const std::string a = civtest::ReadFile(m_out / "cards/Wonder_top.png"),
                      b = civtest::ReadFile(m_out / "leaders/ABRETH_KELOTRA.png");
    ASSERT_EQ(0, Run(manifest));
    EXPECT_EQ(a, civtest::ReadFile(m_out / "cards/Wonder_top.png"));
    EXPECT_EQ(b, civtest::ReadFile(m_out / "leaders/ABRETH_KELOTRA.png"));
}

// A table of placeholders must stay readable: names are small and in a
// corner, grounds, skies, bands and shadows carry none.
TEST_F(PlaceholderImagesTest, LabelsAreQuietAndGroundsShadowsAndBandsCarryNone)
{
    ASSERT_EQ(0, Run("ui/big_panel.png image 600 400\n"
                     "land/bottom_green.png backdrop 500 200\n"
                     "Captions/Production.png words 400 80\n"
                     "land/red.psd psd 400 300 6:0:0:400:100 3:0:80:400:150 "
                     "shadow_1:20:200:200:50 pictogram:100:50:200:200\n"));
    Image panel = Read("ui/big_panel.png");
    // Above the lowest tenth only the fill, the cross and the border.
    std::set<std::vector<uint8_t>> colours;
    // The lowest tenth of 400 rows starts at 360, so the scan ends just above it.
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 600; ++x) colours.insert(Rgb(panel.At(x, y)));
    EXPECT_LE(colours.size(), 3u);
    // The name is there, in the lower left corner, and no taller than 21 pixels.
    const std::vector<uint8_t> fill = Rgb(panel.At(300, 100));
    // The cross and the border are darker than the fill, the name lighter.
    auto lighter = [&fill](const uint8_t* p) { return p[0] + p[1] + p[2] > fill[0] + fill[1] + fill[2] + 60; };
    // The start values are those of a picture without a label: inkTop would pass as it stands, but
    // inkRight would stay 0 and fail the check for more than 20.
    int inkTop = 400, inkRight = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            if (lighter(panel.At(x, y))) {
                inkTop = std::min(inkTop, y);
                inkRight = std::max(inkRight, x);
            }
    // The highest ink may be at row 364: 21 rows for the letters and 15 for the gap below them.
    EXPECT_GE(inkTop, 400 - 15 - 21);
    EXPECT_GT(inkRight, 20);
    EXPECT_LT(inkRight, 300) << "a short name ends in the left half";

    Image ground = Read("land/bottom_green.png");
    for (int y : {10, 100, 190}) {
        // Rows may differ from each other, as in a vertical gradient, but within a row the colour
        // must not change. A label would break that.
        const std::vector<uint8_t> row = Rgb(ground.At(0, y));
        for (int x = 0; x < 500; x += 7) ASSERT_EQ(row, Rgb(ground.At(x, y))) << x << "," << y;
    }
    EXPECT_GT(ground.At(0, 180)[1], ground.At(0, 180)[0]) << "green by its name";

    Image words = Read("Captions/Production.png");
    EXPECT_EQ(0, words.At(0, 0)[3]);
    int inked = 0;
    for (size_t i = 3; i < words.rgba.size(); i += 4) inked += words.rgba[i] == 255;
    // At least a tenth of the 32,000 pixels must be fully opaque, so more than 3200.
    EXPECT_GT(inked, 400 * 80 / 10) << "large letters";

    RefPtr<ResPSD> psd = new ResPSD("land/red.psd");
    ASSERT_TRUE(psd->ParseDocument());
    ASSERT_EQ(4u, psd->GetLayers().size());
    // A layer may hold its pixels as RGBA or BGRA. This puts them in one order, so that the colour
    // checks below read the same channel either way.
    auto pixel = [](const PsdLayer& l, int x, int y) {
        const uint8_t* p = &l.pixels[(size_t(y) * l.imageWidth + x) * 4];
        return l.pixelsAreRgba ? std::vector<uint8_t>{p[0], p[1], p[2], p[3]} : std::vector<uint8_t>{p[2], p[1], p[0], p[3]};
    };
    // The first two layers are the bands, compared along each sampled row with its leftmost pixel.
    for (int i : {0, 1}) {
        const PsdLayer& band = *psd->GetLayers()[size_t(i)];
        for (int y = 10; y < band.imageHeight; y += 9)
            for (int x = 0; x < band.imageWidth; x += 13) ASSERT_EQ(pixel(band, 0, y), pixel(band, x, y)) << i;
    }
    const PsdLayer& shadow = *psd->GetLayers()[2];
    EXPECT_EQ(0, pixel(shadow, 0, 0)[3]);
    // The middle of the 200 by 50 layer, where the shadow must be dark but still let the ground
    // through.
    const std::vector<uint8_t> middle = pixel(shadow, 100, 25);
    EXPECT_GT(middle[3], 0);
    EXPECT_LT(middle[3], 255) << "a soft shadow";
    EXPECT_LT(middle[0], 60);
    const PsdLayer& pictogram = *psd->GetLayers()[3];
    EXPECT_EQ(0, pixel(pictogram, 0, 0)[3]) << "a building on transparency";
    EXPECT_EQ(255, pixel(pictogram, 100, 150)[3]);
}

TEST_F(PlaceholderImagesTest, TheSameManifestGivesTheSameBytes)
{
    ASSERT_EQ(0, Run("a.png image 50 40\nb.psd psd 20 20 x:0:0:20:20\n"));
    // The first results are kept in memory, since the same manifest is about to write the same
    // files again. The psd is compared too, as it takes its own way through the generator.
    std::string a = civtest::ReadFile(m_out / "a.png"), b = civtest::ReadFile(m_out / "b.psd");
    ASSERT_EQ(0, Run("a.png image 50 40\nb.psd psd 20 20 x:0:0:20:20\n"));
    EXPECT_EQ(a, civtest::ReadFile(m_out / "a.png"));
    EXPECT_EQ(b, civtest::ReadFile(m_out / "b.psd"));
}

TEST_F(PlaceholderImagesTest, BadLinesFailTheRun)
{
    // A width of 0, a missing height, a path that climbs out of the output directory, an absolute
    // path, and a layer without its four numbers.
    for (const char* bad : {"x.png image 0 10\n", "x.png image 10\n", "../out.png image 8 8\n", "/abs.png image 8 8\n",
                            "l.psd psd 8 8 onlyname:1\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(0, Run(bad));
    }
    // A failing status is not enough: the line must not have left a file beside the output
    // directory either.
    EXPECT_FALSE(civtest::FileExists(m_out.Path() + "/../out.png"));
}

}  // namespace
