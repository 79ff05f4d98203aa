// Area backgrounds: three- and nine-patch geometry at several sizes, the
// quads they draw, image sizes, colour backgrounds and their tint, and the
// background keys of a description node.
#include "engine/app/render/ShaderManager.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/core/Config.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/loader/AreaSetter.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/framework/ui/UITestSupport.h"

namespace {

using Duv::Area;
using Vesk::RefPtr;

// The resource manager lives in the fixture, so each test starts without images. A test files an
// image with Image() before it makes an area that names that image.
class AreaTest : public uitest::UITest {
protected:
    void SetUp() override
    {
        uitest::UITest::SetUp();
        Vesk::SetResourceManager(&resources);
    }
    void TearDown() override
    {
        uitest::UITest::TearDown();
        // The base tears down first, while the manager is still registered. The global pointer is
        // cleared afterwards because resources dies with the fixture and the pointer would be left
        // dangling.
        Vesk::SetResourceManager(nullptr);
    }
    // An image of that size filed under the name.
    Vesk::Texture* Image(const char* name, int w, int h)
    {
        civtest::SolidImage pixels(w, h, 0xFFFFFFFF);
        RefPtr<Vesk::Texture> texture(new Vesk::Texture(pixels.desc));
        resources.Add(Vesk::CreateResTexture(texture, name));
        // The local reference ends here, so the returned pointer is borrowed: it stays valid
        // through the entry filed in resources, and the caller must not delete it.
        return texture;
    }

    Vesk::ResourceManager resources;
};

struct PatchCase {
    const char* what;
    int kind;
    int imageW, imageH;
    // Split lines as fractions of the image. For an image 400 wide, u0 = 0.25 and u1 = 0.75 give
    // left and right caps of 100 each.
    float u0, u1, v0, v1;
    float w, h;
    // A maxBorder of -1 sets no limit; a positive value caps the border, as when 10 replaces caps
    // of 100 and 20. The source scale is applied to both axes.
    float maxBorder, sourceScale;
    // Expected widths of the left, middle and right columns, which add up to w.
    float columns[3];
    // Expected row heights. A three-patch has a single row, so its last two entries are fillers
    // that are not compared.
    float rows[3];
};

TEST_F(AreaTest, PatchGeometryAtSeveralSizes)
{
    // A nine-patch scales its caps by k, the smaller of height / (top + bottom caps) and width /
    // (left + right caps), never above 1; the middle takes the rest. In the last case the caps are
    // 40 + 40, so k = min(400/80, 40/80) = 0.5: caps of 20, a middle column of 0 and a middle row
    // of 400 - 40 = 360. A three-patch scales by height alone and may grow: 80/40 = 2 turns caps
    // of 30 into 60, leaving 400 - 120 = 280.
    const PatchCase cases[] = {
        {"nine shrunk: k = min(60/40, 160/200) = 0.8", 4, 400, 80, .25f, .75f, .25f, .75f, 160, 60, -1, 1,
         {80, 0, 80}, {16, 28, 16}},
        {"nine grown: k capped at 1", 4, 400, 80, .25f, .75f, .25f, .75f, 600, 300, -1, 1, {100, 400, 100},
         {20, 260, 20}},
        {"three: caps grow with the height", 3, 120, 40, .25f, .75f, .333333f, .666666f, 400, 80, -1, 1,
         {60, 280, 60}, {80, 0, 0}},
        {"three at its own size", 3, 120, 40, .25f, .75f, .333333f, .666666f, 120, 40, -1, 1, {30, 60, 30}, {40, 0, 0}},
        {"nine with a border limit", 4, 400, 80, .25f, .75f, .25f, .75f, 600, 300, 10, 1, {10, 580, 10}, {10, 280, 10}},
        {"three from a half-scale source", 3, 120, 40, .25f, .75f, .333333f, .666666f, 400, 80, -1, 2, {60, 280, 60},
         {80, 0, 0}},
        {"nine narrower than its caps", 4, 100, 100, .4f, .6f, .4f, .6f, 40, 400, -1, 1, {20, 0, 20}, {20, 360, 20}},
    };
    for (const PatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Area> area(new Area(Image("p.png", c.imageW, c.imageH), c.kind));
        // Checked before SetSize, which replaces the size taken from the image.
        EXPECT_EQ(float(c.imageW), area->GetWidth()) << "sized to the image";
        area->SetSplits(c.u0, c.u1, c.v0, c.v1);
        area->SetMaxBorderSize(c.maxBorder);
        area->SetSourceScale(c.sourceScale, c.sourceScale);
        area->SetSize(c.w, c.h);
        float columns[3], rows[3];
        int rowCount = 0;
        area->ComputePatches(columns, rows, rowCount);
        // The row count is an output of ComputePatches and bounds the row loop below.
        EXPECT_EQ(c.kind == 4 ? 3 : 1, rowCount);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.columns[i], columns[i], 1e-3) << "column " << i;
        for (int i = 0; i < rowCount; ++i) EXPECT_NEAR(c.rows[i], rows[i], 1e-3) << "row " << i;
    }
}

TEST_F(AreaTest, ANinePatchDrawsNineQuadsLeftToRightTopToBottom)
{
    // A nine-patch kind without an image is put in the tree as well, so the count of nine below
    // also proves that it adds no quads.
    Area* imageless = Add(new Area(Duv::kBackgroundNinePatch));
    imageless->SetSize(100, 100);
    // Filed first, because CreateNinePatch finds its image by name.
    Image("frame.png", 400, 80);
    RefPtr<Area> framed(Area::CreateNinePatch("frame.png", .25f, .75f, .25f, .75f));
    root->AddChild(framed);
    framed->SetPosition(100, 200);
    framed->SetSize(160, 60);
    Frame();
    const auto quads = DrawQuads();
    // An assertion rather than an expectation, since the loops index up to quads[8].
    ASSERT_EQ(9u, quads.size()) << "the image-less area draws nothing";
    // Edges summed from the position and the patch sizes: columns 80, 0, 80 from x = 100, rows 16,
    // 28, 16 from y = 200. The middle column has no width, yet its quads are still emitted, with
    // both edges at 180.
    const float xs[4] = {100, 180, 180, 260}, ys[4] = {200, 216, 244, 260};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Quads come row by row, so row 1, column 2 is quad 5.
            const auto& q = quads[size_t(r * 3 + c)];
            EXPECT_FLOAT_EQ(xs[c], q.X0()) << r << "," << c;
            EXPECT_FLOAT_EQ(xs[c + 1], q.X1()) << r << "," << c;
            EXPECT_FLOAT_EQ(ys[r], q.Y0()) << r << "," << c;
            EXPECT_FLOAT_EQ(ys[r + 1], q.Y1()) << r << "," << c;
            EXPECT_TRUE(q.textured);
        }
    // The middle column samples the middle of the image.
    EXPECT_LT(quads[0].corner[0].u, quads[1].corner[0].u);
    EXPECT_LT(quads[1].corner[0].u, quads[2].corner[0].u);
    // Quad 3 starts the second row, so v grows downwards.
    EXPECT_LT(quads[0].corner[0].v, quads[3].corner[0].v);
}

TEST_F(AreaTest, ImagesCountTwiceTheirPixelsAtHalfResolution)
{
    Vesk::Texture* image = Image("half.png", 30, 20);
    EXPECT_FLOAT_EQ(30, Duv::ImageDesignSize(image).x);
    // The flag is looked up when the size is asked for: the same texture goes from 30 x 20 to 60 x
    // 40 without being loaded again.
    resources.SetLowResolution(true);
    EXPECT_FLOAT_EQ(60, Duv::ImageDesignSize(image).x);
    EXPECT_FLOAT_EQ(40, Duv::ImageDesignSize(image).y);
    EXPECT_FLOAT_EQ(0, Duv::ImageDesignSize(nullptr).x);
}

TEST_F(AreaTest, BackgroundsTintWithTheComponentsColour)
{
    Area* plain = Add(uitest::Box(0, 0, 100, 100, {255, 255, 255, 128}));
    Frame();
    auto quads = DrawQuads();
    ASSERT_EQ(1u, quads.size());
    EXPECT_EQ(128, Vesk::ColorA(quads[0].color)) << "128 x 255 / 255";
    EXPECT_FALSE(quads[0].textured);

    // This sets the component's colour, not the background's. The two are multiplied per channel,
    // so green becomes 255 x 0 / 255 = 0.
    plain->SetColor(255, 0, 255, 255);
    Frame();
    quads = DrawQuads();
    EXPECT_EQ(0, Vesk::ColorG(quads[0].color));

    Area* image = Add(new Area(Image("img.png", 50, 40), Duv::kBackgroundImage));
    image->SetTextureCoords(0.5f, 1.0f, 0.0f, 1.0f);
    Frame();
    quads = DrawQuads();
    // The plain box is still in the tree and was added first, so the image is quad 1.
    ASSERT_EQ(2u, quads.size());
    EXPECT_TRUE(quads[1].textured);
    EXPECT_FLOAT_EQ(50, quads[1].X1());
    EXPECT_FLOAT_EQ(40, quads[1].Y1());
    EXPECT_GT(quads[1].corner[0].u, 0.4f) << "from the right half of the image";

    // No background at all: nothing drawn, children still are.
    RefPtr<Area> empty(new Area);
    empty->SetSize(10, 10);
    EXPECT_EQ(Duv::kBackgroundNone, empty->GetKind());
    EXPECT_EQ(Duv::kAreaTypeName, empty->GetTypeName());
    EXPECT_TRUE(empty->IsKindOf(Duv::kComponentTypeName));
}

// A picture holding only a cut of its file draws over that part of its
// area, with the whole of its own texture; its size and place stay.
TEST_F(AreaTest, AnImagePartDrawsOverItsPartOfTheAreaOnly)
{
    Area* image = Add(new Area(Image("cut.png", 40, 30), Duv::kBackgroundImage));
    image->SetSize(200, 100);
    image->SetPosition(10, 20);
    // Left, top, right and bottom as fractions of the area. On 200 x 100 that is x from 50 to 150
    // and y from 50 to 100, before the position is added.
    image->SetImagePart(0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_TRUE(image->HasImagePart());
    Frame();
    auto quads = DrawQuads();
    ASSERT_EQ(1u, quads.size());
    EXPECT_FLOAT_EQ(10 + 50, quads[0].X0());
    EXPECT_FLOAT_EQ(10 + 150, quads[0].X1());
    EXPECT_FLOAT_EQ(20 + 50, quads[0].Y0());
    EXPECT_FLOAT_EQ(20 + 100, quads[0].Y1());
    EXPECT_LT(quads[0].corner[0].u, 0.01f) << "the texture's own left edge";
    EXPECT_GT(quads[0].corner[2].u, 0.99f);
    EXPECT_FLOAT_EQ(200, image->GetWidth());

    // Grown while animating, the part grows with it.
    image->SetSize(400, 100);
    Frame();
    quads = DrawQuads();
    ASSERT_EQ(1u, quads.size());
    // The part is kept as fractions, so the new width moves both edges: 0.25 x 400 = 100 and 0.75
    // x 400 = 300.
    EXPECT_FLOAT_EQ(10 + 100, quads[0].X0());
    EXPECT_FLOAT_EQ(10 + 300, quads[0].X1());

    image->ClearImagePart();
    EXPECT_FALSE(image->HasImagePart());
    Frame();
    quads = DrawQuads();
    ASSERT_EQ(1u, quads.size());
    EXPECT_FLOAT_EQ(10, quads[0].X0());
    EXPECT_FLOAT_EQ(10 + 400, quads[0].X1());
}

TEST_F(AreaTest, AMaskedAreaDrawsThroughItsMasksImage)
{
    Area* area = Add(uitest::Box(0, 0, 100, 100, {255, 255, 255, 255}));
    // The mask is not added to the tree; the area only borrows its image for drawing.
    RefPtr<Area> mask(new Area(Image("mask.png", 16, 16), Duv::kBackgroundImage));
    area->SetMask(mask, true);
    Frame();
    auto draws = Draw();
    ASSERT_EQ(1u, draws.size());
    // The shader key is a set of bits, so only the mask bit is tested and other features may be
    // present.
    EXPECT_NE(0, draws[0].ShaderKey() & Vesk::kShaderMask);
    area->SetMask(mask, false);
    // Drawn again without a frame in between: switching the mask off takes effect at the next
    // draw.
    draws = Draw();
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(0, draws[0].ShaderKey() & Vesk::kShaderMask);
}

struct BackgroundCase {
    const char* yaml;
    int kind;
    const char* image;
    float u0, u1, v0, v1;
    Duv::Color4 color;
};

TEST_F(AreaTest, TheFirstBackgroundKeyPresentWins)
{
    // Split positions that apply wherever a node gives none.
    const float d0 = .333333f, d1 = .666666f;
    const Duv::Color4 white{255, 255, 255, 255};
    // The order of precedence is 9patch, 3patch, image, bg_color. In the first case the image wins
    // and the colour stays white, so bg_color is not read at all. A list gives the image, then u0,
    // u1, v0, v1, with only the u pair for a 3patch; a map may name a single split and leaves the
    // others at their defaults.
    const BackgroundCase cases[] = {
        {"{image: a.png, bg_color: ff0000}", 1, "a.png", d0, d1, d0, d1, white},
        {"{bg_color: ff0000}", 2, "", d0, d1, d0, d1, {255, 0, 0, 255}},
        {"{9patch: frame.png}", 4, "frame.png", d0, d1, d0, d1, white},
        {"{9patch: [frame.png, 0.25, 0.75, 0.2, 0.8]}", 4, "frame.png", .25f, .75f, .2f, .8f, white},
        {"{9patch: {image: f.png, u0: 0.1}}", 4, "f.png", .1f, d1, d0, d1, white},
        {"{3patch: [t.png, 0.2, 0.8]}", 3, "t.png", .2f, .8f, d0, d1, white},
        {"{9patch: n.png, 3patch: t.png, image: i.png}", 4, "n.png", d0, d1, d0, d1, white},
        {"{name: nothing}", 0, "", d0, d1, d0, d1, white},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.yaml);
        RefPtr<Vesk::Config> node = Vesk::ParseYaml(Vesk::String(c.yaml));
        // Ends the whole test, remaining cases included, because the setter needs a parsed node.
        ASSERT_TRUE(node);
        RefPtr<Duv::AreaSetter> setter(new Duv::AreaSetter(node));
        const Duv::BackgroundDesc bg = setter->ReadBackground();
        EXPECT_EQ(c.kind, bg.kind);
        EXPECT_EQ(Vesk::String(c.image), bg.image);
        EXPECT_FLOAT_EQ(c.u0, bg.u0);
        EXPECT_FLOAT_EQ(c.u1, bg.u1);
        EXPECT_FLOAT_EQ(c.v0, bg.v0);
        EXPECT_FLOAT_EQ(c.v1, bg.v1);
        EXPECT_EQ(c.color, bg.color);
    }
}

TEST_F(AreaTest, TheAreaSetterLeavesOtherComponentsAlone)
{
    RefPtr<Vesk::Config> node = Vesk::ParseYaml(Vesk::String("{name: x, bg_color: 00ff00}"));
    RefPtr<Duv::AreaSetter> setter(new Duv::AreaSetter(node));
    RefPtr<Duv::Component> plain(new Duv::Component);
    setter->Apply(plain);
    // Not even the name is applied to a component that is not an area.
    EXPECT_TRUE(plain->GetName().IsEmpty());
    // Starts as an image area, so that the change to a colour background is visible.
    RefPtr<Area> area(new Area(Duv::kBackgroundImage));
    setter->Apply(area);
    EXPECT_EQ(Vesk::String("x"), area->GetName());
    EXPECT_EQ(Duv::kBackgroundColor, area->GetKind());
    EXPECT_EQ((Duv::Color4{0, 255, 0, 255}), area->GetAreaColor());
    // A node without background keys removes the background.
    RefPtr<Duv::AreaSetter> bare(new Duv::AreaSetter(Vesk::ParseYaml(Vesk::String("{name: y}"))));
    // Applied to the same area, which still has the colour background from the previous setter.
    bare->Apply(area);
    EXPECT_EQ(Duv::kBackgroundNone, area->GetKind());
}

}  // namespace
