// The texture-page packer (tools/pagepack): the small PNG pictures of each
// list and folder share pages, at the rectangles the index names, pixel
// for pixel, each in a border of its own edge pixels and apart from the
// others; what the program must load on its own stays off the pages; pages
// of an earlier run that are not written again go; a listed picture that
// cannot be read fails the run; a layered document's small layers, written
// beside it as pictures of their own, go on the pages of its folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/image/ImageLoader.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"
#include "tools/imagegen/ImageFiles.h"

namespace {

struct Rect {
    std::string page;
    int x = 0, y = 0, w = 0, h = 0;
};

// A picture whose every pixel differs from its neighbours' and from other pictures'.
uint32_t PixelOf(int seed, int x, int y)
{
    return 0xFF000000u | uint32_t((y * 11 + seed * 3) & 0xFF) << 8 | uint32_t((seed * 40 + x * 7) & 0xFF);
}

class PagePackTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_data, m_ram)); }
    void TearDown() override { m_drives.Stop(); }
    void Picture(const std::string& name, int w, int h, int seed)
    {
        imagegen::PngLayout png;
        png.width = w;
        png.height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = PixelOf(seed, x, y);
                for (int c = 0; c < 4; ++c) png.rows.push_back(uint8_t(p >> (8 * c)));
            }
        std::filesystem::create_directories(std::filesystem::path(m_data / name).parent_path());
        ASSERT_TRUE(imagegen::WritePngFile(m_data / name, png));
    }
    // extra: further arguments (atlases), where "<lists>" stands for the lists' folder.
    int Run(const std::vector<std::pair<std::string, std::string>>& lists, std::string extra = "")
    {
        for (size_t at; (at = extra.find("<lists>")) != std::string::npos;) extra.replace(at, 7, m_lists.Path());
        std::string command = civtest::BinaryDir() + "/tools/pagepack/pagepack --data " + m_data.Path() + " " + extra;
        for (const auto& [name, text] : lists) {
            civtest::WriteFile(m_lists / name.substr(0, name.find(':')), text);  // "<list>:<folders>"
            command += " " + (m_lists / name);
        }
        return std::system((command + " >/dev/null 2>&1").c_str());
    }
    std::map<std::string, Rect> Index()
    {
        std::map<std::string, Rect> index;
        std::istringstream in(civtest::ReadFile(m_data / "pages/index.txt"));
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string name;
            Rect r;
            EXPECT_TRUE(words >> name >> r.page >> r.x >> r.y >> r.w >> r.h) << line;
            index[name] = r;
        }
        return index;
    }

    civtest::TempDir m_data, m_lists, m_ram;
    civtest::QuietFileDrives m_drives;  // the pages are read back through the program's decoder
};

TEST_F(PagePackTest, SmallPicturesOfEachListAndFolderShareAPageInABorderOfTheirOwnEdges)
{
    struct Listed {
        const char* name;
        int w, h, seed;
        const char* page;  // null: left off the pages
    } const pictures[] = {
        {"ui/a.png", 3, 2, 1, "pages/ui_1.png"},
        {"ui/b.png", 5, 4, 2, "pages/ui_1.png"},
        {"ui/tall.png", 1, 9, 3, "pages/ui_1.png"},
        {"GameScene/pie/p.png", 6, 6, 4, "pages/ui_0.png"},  // another folder, another page
        {"GameScene/pie/q/r.png", 2, 3, 5, "pages/ui_0.png"},
        {"cards/c.png", 2, 2, 6, "pages/cards_0.png"},  // another list, another page
        {"cards/d.png", 4, 2, 7, "pages/cards_0.png"},
        {"solo/s.png", 4, 4, 8, nullptr},     // alone in its folder
        {"ui/big.png", 513, 129, 9, nullptr},  // larger than pages take
        {"ui/bar.png", 1024, 128, 11, "pages/ui_1.png"},  // a strip: twice as long, a quarter thick
        {"ui/long.png", 1025, 3, 12, nullptr},  // a strip too long
        {"Atlases/x.png", 4, 4, 10, nullptr},  // addressed by its own atlas file
    };
    for (const Listed& p : pictures) ASSERT_NO_FATAL_FAILURE(Picture(p.name, p.w, p.h, p.seed));
    civtest::WriteFile(m_data / "ui/photo.jpg", "not looked at");
    std::filesystem::create_directories(m_data / "pages");
    civtest::WriteFile(m_data / "pages/gone_0.png", "an earlier run's page");

    ASSERT_EQ(0, Run({{"ui.txt", "# the interface\nui/a.png icon 3 2 motif=x\nui/b.png bar 5 4\n"
                                 "ui/tall.png bar 1 9\nGameScene/pie/p.png icon 6 6\nGameScene/pie/q/r.png icon 2 3\n"
                                 "solo/s.png icon 4 4\nui/big.png panel 513 129\nui/bar.png bar 1024 128\n"
                                 "ui/long.png bar 1025 3\nui/photo.jpg backdrop 4 4\n"
                                 "Atlases/x.png page 4 4\n\n"},
                      {"cards.txt", "cards/c.png icon 2 2\ncards/d.png icon 4 2\n"}}));

    const std::map<std::string, Rect> index = Index();
    EXPECT_FALSE(civtest::FileExists(m_data / "pages/gone_0.png"));
    std::map<std::string, std::vector<uint8_t>> pages;
    std::map<std::string, std::pair<int, int>> sizes;
    for (const Listed& p : pictures) {
        SCOPED_TRACE(p.name);
        auto it = index.find(p.name);
        ASSERT_EQ(p.page != nullptr, it != index.end());
        if (!p.page) continue;
        const Rect& r = it->second;
        EXPECT_EQ(p.page, r.page);
        EXPECT_EQ(p.w, r.w);
        EXPECT_EQ(p.h, r.h);
        if (!pages.count(r.page)) {
            int w = 0, h = 0;
            ASSERT_TRUE(Vesk::DecodeImageRGBA(r.page.c_str(), pages[r.page], w, h));
            sizes[r.page] = {w, h};
        }
        const auto [pw, ph] = sizes[r.page];
        ASSERT_GE(r.x, 2);
        ASSERT_GE(r.y, 2);
        ASSERT_LE(r.x + r.w + 2, pw);
        ASSERT_LE(r.y + r.h + 2, ph);
        // The picture and two pixels around it: its pixels, then its edges repeated.
        for (int y = -2; y < p.h + 2; ++y)
            for (int x = -2; x < p.w + 2; ++x) {
                const uint32_t want = PixelOf(p.seed, std::clamp(x, 0, p.w - 1), std::clamp(y, 0, p.h - 1));
                const uint8_t* got = &pages[r.page][(size_t(r.y + y) * pw + size_t(r.x + x)) * 4];
                ASSERT_EQ(want, uint32_t(got[0]) | uint32_t(got[1]) << 8 | uint32_t(got[2]) << 16 |
                                    uint32_t(got[3]) << 24)
                    << "at " << x << "," << y;
            }
    }
    // No two pictures' rectangles with their borders overlap.
    for (const auto& [a, ra] : index)
        for (const auto& [b, rb] : index)
            if (a < b && ra.page == rb.page) {
                EXPECT_TRUE(ra.x + ra.w + 2 <= rb.x - 2 || rb.x + rb.w + 2 <= ra.x - 2 || ra.y + ra.h + 2 <= rb.y - 2 ||
                            rb.y + rb.h + 2 <= ra.y - 2)
                    << a << " and " << b;
            }
}

TEST_F(PagePackTest, AListLimitedToFoldersGivesOnlyThoseFoldersPictures)
{
    struct Listed {
        const char* name;
        bool packed;
    } const pictures[] = {
        {"avatars/frame.png", true},      {"avatars/name.png", true},
        {"avatars/ai/p0.png", false},     {"avatars/ai/p1.png", false},  // a sub-folder is another folder
        {"GameScene/hud/a.png", true},    {"GameScene/hud/b.png", true},
        {"GameScene/other/a.png", false}, {"GameScene/other/b.png", false},
    };
    std::string list;
    int seed = 0;
    for (const Listed& p : pictures) {
        ASSERT_NO_FATAL_FAILURE(Picture(p.name, 4, 3, ++seed));
        list += std::string(p.name) + " icon 4 3\n";
    }
    ASSERT_EQ(0, Run({{"people.txt:avatars,GameScene/hud", list}}));
    const std::map<std::string, Rect> index = Index();
    for (const Listed& p : pictures) EXPECT_EQ(p.packed, index.count(p.name) == 1) << p.name;
    EXPECT_EQ("pages/people_0.png", index.at("GameScene/hud/a.png").page);  // named after the list
    EXPECT_EQ("pages/people_1.png", index.at("avatars/frame.png").page);
}

TEST_F(PagePackTest, TheSmallLayersOfALayeredDocumentShareThePageOfItsFolder)
{
    ASSERT_NO_FATAL_FAILURE(Picture("b/pictures/farm.png", 4, 4, 1));
    ASSERT_NO_FATAL_FAILURE(Picture("b/pictures/farm/pictogram.png", 6, 5, 2));
    ASSERT_NO_FATAL_FAILURE(Picture("b/pictures/farm/shadow_1.png", 7, 2, 3));
    ASSERT_NO_FATAL_FAILURE(Picture("b/pictures/farm/hint.png", 2, 2, 4));
    const std::string list = "b/pictures/farm.psd building 600 600 pictogram:1:1:6:5 shadow_1:0:6:7:2 "
                             "sky:0:0:600:3 hint:0:0:2:2:hidden\nb/pictures/farm.png building 4 4\n";
    ASSERT_EQ(0, Run({{"b.txt", list}}));
    const std::map<std::string, Rect> index = Index();
    for (const char* packed : {"b/pictures/farm.png", "b/pictures/farm/pictogram.png", "b/pictures/farm/shadow_1.png",
                               "b/pictures/farm/hint.png"}) {
        ASSERT_EQ(1u, index.count(packed)) << packed;
        EXPECT_EQ("pages/b_0.png", index.at(packed).page) << packed;
    }
    EXPECT_EQ(7, index.at("b/pictures/farm/shadow_1.png").w);
    EXPECT_EQ(0u, index.count("b/pictures/farm/sky.png")) << "longer than pages take";
    EXPECT_EQ(0u, index.count("b/pictures/farm.psd"));
    EXPECT_EQ(4u, index.size());

    // A small layer whose picture was not written fails the run, as any listed picture.
    std::filesystem::remove(m_data / "b/pictures/farm/shadow_1.png");
    EXPECT_NE(0, Run({{"b.txt", list}}));
}

TEST_F(PagePackTest, PicturesOfAFolderWithTheSamePixelsShareOneRectangle)
{
    ASSERT_NO_FATAL_FAILURE(Picture("b/s/farm.png", 6, 2, 1));
    ASSERT_NO_FATAL_FAILURE(Picture("b/s/mine.png", 6, 2, 1));  // the same pixels
    ASSERT_NO_FATAL_FAILURE(Picture("b/s/lab.png", 6, 2, 2));   // the same size, other pixels
    ASSERT_NO_FATAL_FAILURE(Picture("c/s/farm.png", 6, 2, 1));  // the same pixels in another folder
    ASSERT_NO_FATAL_FAILURE(Picture("c/s/other.png", 3, 3, 3));
    ASSERT_EQ(0, Run({{"b.txt", "b/s/farm.png bar 6 2\nb/s/mine.png bar 6 2\nb/s/lab.png bar 6 2\n"
                                "c/s/farm.png bar 6 2\nc/s/other.png icon 3 3\n"}}));
    const std::map<std::string, Rect> index = Index();
    ASSERT_EQ(5u, index.size());
    auto at = [&](const char* name) {
        const Rect& r = index.at(name);
        return std::make_tuple(r.page, r.x, r.y, r.w, r.h);
    };
    EXPECT_EQ(at("b/s/farm.png"), at("b/s/mine.png"));
    EXPECT_NE(at("b/s/farm.png"), at("b/s/lab.png"));
    EXPECT_NE(std::get<0>(at("b/s/farm.png")), std::get<0>(at("c/s/farm.png"))) << "folders keep their own pages";
}

TEST_F(PagePackTest, APictureThatCannotBeReadFailsTheRunAndNamesIt)
{
    ASSERT_NO_FATAL_FAILURE(Picture("ui/a.png", 3, 3, 1));
    civtest::WriteFile(m_data / "ui/broken.png", "no picture");
    EXPECT_NE(0, Run({{"ui.txt", "ui/a.png icon 3 3\nui/broken.png icon 3 3\n"}}));
    EXPECT_NE(0, Run({{"ui.txt", "ui/a.png icon 3 3\nui/missing.png icon 3 3\n"}}));
    EXPECT_FALSE(civtest::FileExists(m_data / "pages/index.txt"));
}

// An atlas is one page of the folders' pictures that a screen loads by name:
// its description names each picture's rectangle, each picture is there
// pixel for pixel in a border of its own edges, and none of them goes on the
// texture pages too. An atlas that needs a second page fails the run.
TEST_F(PagePackTest, AnAtlasHoldsItsFoldersPicturesOnOnePageWithItsDescription)
{
    struct Listed {
        const char* name;
        int w, h, seed;
        bool inAtlas;
    } const pictures[] = {
        {"shots/frame.png", 6, 5, 1, true},
        {"shots/bar.png", 9, 3, 2, true},
        {"shots/sub/pic.png", 4, 4, 3, false},  // another folder: the pages'
        {"shots/sub/other.png", 3, 3, 4, false},
    };
    for (const Listed& p : pictures) ASSERT_NO_FATAL_FAILURE(Picture(p.name, p.w, p.h, p.seed));
    const std::string list = "shots/frame.png frame 6 5\nshots/bar.png bar 9 3\nshots/sub/pic.png icon 4 4\n"
                             "shots/sub/other.png icon 3 3\n";
    ASSERT_EQ(0, Run({{"screens.txt", list}}, "--atlas Atlases/shots=<lists>/screens.txt:shots <lists>/screens.txt"));

    std::map<std::string, Rect> atlas;
    std::istringstream in(civtest::ReadFile(m_data / "Atlases/shots.pack"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        Rect r;
        ASSERT_TRUE(words >> name >> r.x >> r.y >> r.w >> r.h) << line;
        atlas[name] = r;
    }
    std::vector<uint8_t> page;
    int pw = 0, ph = 0;
    ASSERT_TRUE(Vesk::DecodeImageRGBA("Atlases/shots.png", page, pw, ph));
    const std::map<std::string, Rect> index = Index();
    for (const Listed& p : pictures) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.inAtlas, atlas.count(p.name) == 1);
        EXPECT_EQ(!p.inAtlas, index.count(p.name) == 1) << "on the pages only when not in the atlas";
        if (!p.inAtlas) continue;
        const Rect& r = atlas[p.name];
        EXPECT_EQ(p.w, r.w);
        EXPECT_EQ(p.h, r.h);
        for (int y = -2; y < p.h + 2; ++y)
            for (int x = -2; x < p.w + 2; ++x) {
                const uint32_t want = PixelOf(p.seed, std::clamp(x, 0, p.w - 1), std::clamp(y, 0, p.h - 1));
                const uint8_t* got = &page[(size_t(r.y + y) * pw + size_t(r.x + x)) * 4];
                ASSERT_EQ(want, uint32_t(got[0]) | uint32_t(got[1]) << 8 | uint32_t(got[2]) << 16 |
                                    uint32_t(got[3]) << 24)
                    << "at " << x << "," << y;
            }
    }

    // Pictures that need more than one page make no atlas.
    ASSERT_NO_FATAL_FAILURE(Picture("huge/a.png", 2000, 2000, 5));
    ASSERT_NO_FATAL_FAILURE(Picture("huge/b.png", 2000, 2000, 6));
    EXPECT_NE(0, Run({{"big.txt", "huge/a.png panel 2000 2000\nhuge/b.png panel 2000 2000\n"}},
                     "--max-side 2048 --atlas Atlases/huge=<lists>/big.txt:huge"));
}

}  // namespace
