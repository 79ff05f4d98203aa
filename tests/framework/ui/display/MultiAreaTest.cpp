// Multi-areas: parts from a layered picture and from a YAML description,
// names without a known extension, lookup by name, clearing, and the
// scaling of parts on a resize.
#include "engine/core/Config.h"
#include "framework/ui/display/MultiArea.h"
#include "tests/framework/ui/ImageSupport.h"
#include "tests/support/FileDrives.h"
#include "tools/imagegen/PsdWriter.h"

namespace {

using Duv::Area;
using Duv::MultiArea;
using Vesk::RefPtr;

class MultiAreaTest : public uitest::ImageUITest {
protected:
    void SetUp() override
    {
        ImageUITest::SetUp();
        drives.Start(rom, ram);
    }
    void TearDown() override
    {
        ImageUITest::TearDown();
        drives.Stop();
    }
    void Write(const std::string& name, const std::string& text) { civtest::WriteFile(rom / name, text); }
    // The new area has no owner yet; each caller hands it straight to AppendPart or AddPart.
    static Area* Part(const char* name, float x, float y, float w, float h)
    {
        auto* part = new Area;
        part->SetName(name);
        part->SetSize(w, h);
        part->SetPosition(x, y);
        return part;
    }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
};

TEST_F(MultiAreaTest, ADescriptionBuildsTheAreaAndItsParts)
{
    Vesk::Texture* frame = Image("frame.png", 4, 4);
    Vesk::Texture* icon = Image("icon.png", 2, 2);
    // The first top-level entry describes the area itself and its children become the parts. The
    // second top-level entry is there to show that it adds nothing: two parts are expected, both
    // from the first.
    Write("panel.yaml",
          "- name: panel\n"
          "  image: frame.png\n"
          "  width: 400\n"
          "  height: 200\n"
          "  x: 10\n"
          "  y: 20\n"
          "  alpha: 128\n"
          "  children:\n"
          "    - {name: icon, image: icon.png, width: 40, height: 30, x: 5, y: 6, alpha: 200}\n"
          "    - {name: hidden, visible: false, width: 10}\n"
          "- name: ignored\n");
    RefPtr<MultiArea> panel(new MultiArea("rom://panel.yaml"));
    EXPECT_STREQ("panel", panel->GetName().CStr());
    EXPECT_EQ(Duv::kBackgroundImage, panel->GetKind());
    EXPECT_EQ(frame, panel->GetTexture());
    EXPECT_EQ(400, panel->GetWidth());
    EXPECT_EQ(200, panel->GetHeight());
    EXPECT_EQ(10, panel->GetX());
    EXPECT_EQ(20, panel->GetY());
    EXPECT_EQ(128, panel->GetColor().a);
    ASSERT_EQ(2u, panel->GetParts().size());
    auto* part = static_cast<Area*>(panel->FindPart("icon"));
    ASSERT_NE(nullptr, part);
    EXPECT_EQ(icon, part->GetTexture());
    EXPECT_EQ(40, part->GetWidth());
    EXPECT_EQ(6, part->GetY());
    EXPECT_EQ(200, part->GetColor().a);
    // This child gives a width but neither height nor image, so it keeps a size of 0 and no
    // background, yet still counts as a part.
    Duv::Component* hidden = panel->FindPart("hidden");
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_EQ(0, hidden->GetWidth()) << "a width without a height sets no size";
    EXPECT_EQ(Duv::kBackgroundNone, static_cast<Area*>(hidden)->GetKind());
    EXPECT_NE(nullptr, panel->GetDescription());
}

TEST_F(MultiAreaTest, ALayeredPictureGivesOnePartPerLayer)
{
    psdgen::Layer sky;
    sky.name = "sky";
    sky.left = 10;
    sky.top = 20;
    sky.width = sky.height = 4;
    // 4 x 4 pixels of four channels make 64 bytes; the ground layer's 8 x 2 pixels need the same
    // number.
    sky.rgba.assign(64, 200);
    sky.opacity = 100;
    psdgen::Layer ground = sky;
    ground.name = "ground";
    ground.left = 0;
    ground.top = 30;
    ground.width = 8;
    ground.height = 2;
    ground.rgba.assign(64, 50);
    ground.opacity = 255;
    // A hidden layer still becomes a part, only an invisible one, which is why two parts are
    // expected below.
    ground.hidden = true;
    const std::vector<uint8_t> doc = psdgen::WritePsd(64, 32, {sky, ground}, false);
    Write("scene.psd", std::string(doc.begin(), doc.end()));

    RefPtr<MultiArea> picture(new MultiArea("rom://scene.psd"));
    // The size is that of the whole document, 64 x 32, not of the layers, and the area itself gets
    // no background because the pictures belong to the parts.
    EXPECT_EQ(64, picture->GetWidth());
    EXPECT_EQ(32, picture->GetHeight());
    EXPECT_EQ(Duv::kBackgroundNone, picture->GetKind());
    ASSERT_EQ(2u, picture->GetParts().size());
    auto* first = static_cast<Area*>(picture->GetParts()[0].Get());
    EXPECT_STREQ("sky", first->GetName().CStr());
    EXPECT_EQ(10, first->GetX());
    EXPECT_EQ(20, first->GetY());
    EXPECT_EQ(4, first->GetWidth());
    // The layer's opacity of 100 ends up as the part's alpha, apart from the alpha of 200 held in
    // its pixels.
    EXPECT_EQ(100, first->GetColor().a);
    EXPECT_NE(nullptr, first->GetTexture());
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(picture->FindPart("ground")->IsVisible());

    RefPtr<MultiArea> empty(new MultiArea);
    EXPECT_FALSE(empty->Load("rom://missing.psd"));
}

// Showing only a rectangle hides the layers outside it and cuts a layer's
// picture to the file's pixels within it, widened to whole pixels, drawn
// where they were.
TEST_F(MultiAreaTest, ShowingOnlyARectangleHidesTheLayersOutsideAndCutsThoseItCrosses)
{
    psdgen::Layer wide;
    wide.name = "wide";
    wide.width = 64;
    wide.height = 8;
    // The low and high byte of the index go into red and green, so that all 512 pixels differ;
    // pixel 300 becomes 44, 1, 7, 255.
    for (int i = 0; i < 64 * 8; ++i) wide.rgba.insert(wide.rgba.end(), {uint8_t(i), uint8_t(i >> 8), 7, 255});
    wide.opacity = 255;
    psdgen::Layer sky = wide;
    sky.name = "sky";
    sky.left = 10;
    sky.top = 20;
    sky.width = sky.height = 4;
    sky.rgba.assign(64, 200);
    psdgen::Layer inside = sky;
    inside.name = "inside";
    inside.left = 20;
    inside.top = 2;
    const std::vector<uint8_t> doc = psdgen::WritePsd(64, 32, {wide, sky, inside}, false);
    Write("scene.psd", std::string(doc.begin(), doc.end()));

    // Read as the program reads it: its layers from the cache written beside it.
    RefPtr<MultiArea> picture(new MultiArea("scene.psd"));
    ASSERT_EQ(3u, picture->GetParts().size());
    auto* cut = static_cast<Area*>(picture->FindPart("wide"));
    auto* whole = static_cast<Area*>(picture->FindPart("inside"));
    // These references keep both textures alive through the cut, so a new texture cannot turn up
    // at the old address and make the pointer comparisons below meaningless.
    RefPtr<Vesk::Texture> layer = cut->GetTexture(), kept = whole->GetTexture();
    ASSERT_NE(nullptr, layer);
    ASSERT_FALSE(layer->GetFilePath().IsEmpty()) << "the layer's picture comes from its file";
    // Twice the document's size: the rectangle's edges fall inside pixels.
    picture->SetSize(128, 64);
    // The rectangle spans x 33 to 73 and y 0 to 20 in the area's units. At twice the document's
    // size, "sky" lies at x 20 to 28 and so outside, "inside" at 40 to 48 by 4 to 12, and "wide"
    // runs across from 0 to 128.
    picture->ShowOnly(33, 0, 40, 20);

    EXPECT_FALSE(picture->FindPart("sky")->IsVisible()) << "wholly outside";
    EXPECT_TRUE(whole->IsVisible());
    EXPECT_EQ(kept, whole->GetTexture()) << "wholly inside: unchanged";
    EXPECT_TRUE(cut->IsVisible());
    Vesk::Texture* own = cut->GetTexture();
    ASSERT_NE(layer, own);
    EXPECT_TRUE(own->HasSourceCrop());
    EXPECT_EQ(layer->GetFilePath(), own->GetFilePath());
    // Pixels 16.5 to 36.5 are shown: 16 to 37 are kept.
    EXPECT_FLOAT_EQ(32, cut->GetX());
    EXPECT_FLOAT_EQ(0, cut->GetY());
    // 37 - 16 = 21 pixels are kept, and at two units a pixel they are 42 wide. The layer's 8 rows
    // all lie within the rectangle and give 16.
    EXPECT_FLOAT_EQ(42, cut->GetWidth());
    EXPECT_FLOAT_EQ(16, cut->GetHeight());
    // Loaded before the native picture is measured; it holds just the 21 x 8 pixels of the crop,
    // not the layer's 64 x 8.
    ASSERT_TRUE(own->EnsureLoaded(true, true));
    EXPECT_EQ(21, own->GetNative()->GetWidth());
    EXPECT_EQ(8, own->GetNative()->GetHeight());

    picture->ShowOnly(33, 0, 40, 20);
    EXPECT_EQ(own, cut->GetTexture()) << "a picture cut once is kept";
}

TEST_F(MultiAreaTest, OtherNamesBuildNothing)
{
    // The content has the form of a description, so the area stays empty because of the ending
    // .yml. The last name in the list has the right ending but no file behind it.
    Write("panel.yml", "- name: panel\n  width: 4\n  height: 4\n");
    for (const char* name : {"rom://panel.yml", "rom://panel", "", "rom://missing.yaml"}) {
        RefPtr<MultiArea> area(new MultiArea(name));
        EXPECT_TRUE(area->GetParts().empty()) << name;
        EXPECT_EQ(0, area->GetWidth()) << name;
    }
}

TEST_F(MultiAreaTest, PartsScaleWithTheAreaExceptFromASizeOfNothing)
{
    RefPtr<MultiArea> area(new MultiArea);
    area->AppendPart(Part("a", 100, 50, 200, 80));
    // AddPart places the part at the position given here, replacing the 0, 0 it was made with.
    area->AddPart(Part("b", 0, 0, 40, 40), 300, 120);
    // From a width or height of 0 there is no ratio to scale by, so the next resize to 400 x 200
    // must leave the parts as they are and only set the base for later ones.
    area->SetSize(0, 0);
    area->SetSize(400, 200);
    EXPECT_EQ(200, area->FindPart("a")->GetWidth()) << "from 0 x 0 the parts stay";
    // The width halves and the height stays, so each axis has its own factor: "a" goes from x 100
    // and width 200 to 50 and 100, "b" from x 300 to 150, while y and height are unchanged.
    area->SetSize(200, 200);
    Duv::Component* a = area->FindPart("a");
    Duv::Component* b = area->FindPart("b");
    EXPECT_EQ(100, a->GetWidth());
    EXPECT_EQ(80, a->GetHeight());
    EXPECT_EQ(50, a->GetX());
    EXPECT_EQ(50, a->GetY());
    EXPECT_EQ(150, b->GetX());
    EXPECT_EQ(120, b->GetY());
}

TEST_F(MultiAreaTest, TheFirstOfTwoNamesakesIsFoundAndClearingEmptiesTheArea)
{
    RefPtr<MultiArea> area(new MultiArea);
    Area* first = Part("same", 0, 0, 1, 1);
    area->AppendPart(first);
    area->AppendPart(Part("same", 5, 5, 1, 1));
    // Names need not be unique; the search returns the part that was added first.
    EXPECT_EQ(first, area->FindPart("same"));
    EXPECT_EQ(nullptr, area->FindPart("other"));
    area->ClearParts();
    EXPECT_TRUE(area->GetParts().empty());
    // Parts are children of the area too, so clearing has to empty both lists.
    EXPECT_EQ(0u, area->GetChildCount());
    EXPECT_TRUE(area->IsKindOf(Duv::kMultiAreaTypeName));
}

}  // namespace
