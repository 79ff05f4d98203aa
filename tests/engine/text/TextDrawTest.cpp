// Drawing rich text through the renderer on the recording device: glyph
// quads and their texture coordinates, the text's and spans' colours,
// images and their colour modes, and the distance-field values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/render/ShaderManager.h"
#include "engine/app/text/Text.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/text/TextTestSupport.h"

using namespace Vesk;

namespace {

// Draws texts through a renderer on a recording device and inspects the vertices, textures, shader
// keys and uniforms that come out. The fixture puts the letters of a grid font on one shared page
// texture, so a split between draws of letters comes from the shader or its values, not from the
// texture. A test makes a Text, draws it, and ends the frame to get the recorded draws. Tests that
// loop over cases then reset the renderer's states and begin a new frame, because ending the frame
// closes the one the base fixture began.
class TextDraw : public civtest::RecordingRendererTest {
protected:
    void SetUp() override
    {
        RecordingRendererTest::SetUp();
        // The page must exist before Textured runs, which hands it to each glyph.
        page = new Texture(pagePixels.desc);
        font = Textured(civtest::MakeGridFont("abcxy ."));
        image = new Texture(picture.desc);
        // The name that the src attribute in the tests' mark-up refers to.
        resources.fake.images["icon.png"] = image;
    }
    // The font's glyphs all on the page: glyph n at (n * 10, 0).
    RefPtr<Font> Textured(RefPtr<Font> f)
    {
        // The space is left out and so gets no texture here. For "b" the left edge is 1 * 10 / 64,
        // ten pixels into the page.
        for (char c : std::string("abcxy.")) {
            Glyph* g = f->GetGlyph(c);
            g->texture = page;
            g->u = float(c - 'a') * 10 / 64;
            g->uWidth = 10.0f / 64;
            g->vHeight = 20.0f / 64;
        }
        return f;
    }
    // Without a font argument the text uses the fixture's plain one; the distance-field tests pass
    // their own.
    RefPtr<Text> Make(const std::string& s, Font* withFont = nullptr)
    {
        RefPtr<Text> t = new Text;
        t->SetFont(withFont ? withFont : font.Get());
        t->SetText(s.c_str());
        return t;
    }
    // Every drawn vertex, in order, with the draw it belongs to.
    struct Vertex {
        RecordedVertex v;
        // Points into the vector given to Vertices, so it is valid only as long as that vector
        // lives unchanged.
        const RecordedDraw* draw;
    };
    std::vector<Vertex> Vertices(const std::vector<RecordedDraw>& draws)
    {
        std::vector<Vertex> out;
        for (const RecordedDraw& d : draws)
            for (const RecordedVertex& v : d.vertices) out.push_back({v, &d});
        return out;
    }

    civtest::ScopedTextResources resources;
    civtest::SolidImage pagePixels{64, 64, 0xFFFFFFFF};
    civtest::SolidImage picture{16, 32, 0xFFFFFFFF};
    RefPtr<Texture> page, image;
    RefPtr<Font> font;
};

TEST_F(TextDraw, EachGlyphIsAQuadAtTheTextsPosition)
{
    RefPtr<Text> t = Make("ab");
    t->SetPosition(100, 200);
    t->Draw(*renderer);
    EXPECT_EQ(1, renderer->GetStateDepth()) << "the render state is balanced";
    std::vector<Vertex> v = Vertices(EndFrame());
    ASSERT_EQ(12u, v.size());  // two quads of two triangles
    // Corners in index order: top-left, top-right, bottom-right, top-left, bottom-right, bottom-left.
    const float xs[] = {110, 120, 120, 110, 120, 110};
    const float ys[] = {210, 210, 230, 210, 230, 230};
    const Vec2* uv = page->GetUVs();  // the page's own inset corners
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(xs[i], v[size_t(6 + i)].v.x) << i;
        EXPECT_FLOAT_EQ(ys[i], v[size_t(6 + i)].v.y) << i;
    }
    // "b" starts at u = 10 / 64 of the page.
    EXPECT_NEAR(uv[0].x + (uv[1].x - uv[0].x) * 10 / 64, v[6].v.u, 1e-5);
    EXPECT_NEAR(uv[0].y, v[6].v.v, 1e-5);
    EXPECT_NEAR(uv[0].x + (uv[1].x - uv[0].x) * 20 / 64, v[7].v.u, 1e-5);
    EXPECT_EQ(v[0].draw->textures.at(0), page->GetNative()->GetHandle());
}

// A span's colour takes the place of the text's red, but the renderer's outer colour still
// multiplies it: green under an outer 128 gives (0, 128, 0). The colour 80ffffff has alpha 128,
// and white premultiplied by it gives 128 in all channels; the nested span without a colour
// inherits that. Alpha 1 is still drawn, alpha 0 is not.
TEST_F(TextDraw, SpanColoursReplaceTheTextsColour)
{
    struct Case {
        const char* markup;
        uint32_t outer;
        std::vector<uint32_t> colours;  // per glyph, premultiplied as drawn
    } const cases[] = {
        {"a<div c='00ff00'>b</div>", 0xFFFFFFFF, {MakeColor(255, 0, 0), MakeColor(0, 255, 0)}},
        {"a<div c='00ff00'>b</div>", MakeColor(128, 128, 128), {MakeColor(128, 0, 0), MakeColor(0, 128, 0)}},
        {"<div c='fff'>a</div>", 0xFFFFFFFF, {MakeColor(255, 255, 255)}},
        // Spaces cover nothing, and a glyph that became transparent is not drawn at all.
        {"<div color='00000000'>.   </div>", 0xFFFFFFFF, {}},
        {"<div color='01000000'>.   </div>", 0xFFFFFFFF, {MakeColor(0, 0, 0, 1)}},
        {"<div c='80ffffff'>a<div>b</div></div>", 0xFFFFFFFF, {MakeColor(128, 128, 128, 128), MakeColor(128, 128, 128, 128)}},
    };
    for (const Case& c : cases) {
        device.ClearFrames();
        renderer->SetColor(c.outer, true);
        RefPtr<Text> t = Make(c.markup);
        t->SetColour(255, 0, 0, 255);
        t->Draw(*renderer);
        std::vector<Vertex> v = Vertices(EndFrame());
        // Six vertices per visible glyph. This must hold before the loop below indexes the first
        // vertex of each quad.
        ASSERT_EQ(c.colours.size() * 6, v.size()) << c.markup;
        for (size_t g = 0; g < c.colours.size(); ++g)
            EXPECT_EQ(c.colours[g], v[g * 6].v.Color()) << c.markup << " glyph " << g;
        // The outer colour set for this case would otherwise still be in the renderer's state when
        // the next one is drawn.
        renderer->ResetStates();
        renderer->BeginFrame(nullptr);
        renderer->ResetScissor();
    }
}

// The outer colour is applied twice to an image that inherits: the current colour is already (128,
// 0, 128), and multiplied by 128 / 255 once more it gives (64, 0, 64). An image with its own or
// the default white colour gets the outer colour once.
TEST_F(TextDraw, ImagesAreWhiteInheritedOrTheirOwnColourTimesTheOuterColour)
{
    struct Case {
        const char* colour;
        uint32_t expected;
    } const cases[] = {
        {"", MakeColor(128, 128, 128)},            // default: white x outer
        {" c='d'", MakeColor(128, 128, 128)},
        {" c='i'", MakeColor(64, 0, 64)},           // the current colour (outer x text) x outer
        {" color='inherit'", MakeColor(64, 0, 64)},
        {" c='00ff00'", MakeColor(0, 128, 0)},
    };
    for (const Case& c : cases) {
        renderer->SetColor(MakeColor(128, 128, 128), true);
        RefPtr<Text> t = Make(std::string("<img src='icon.png'") + c.colour + "/>");
        t->SetColour(255, 0, 255, 255);
        t->Draw(*renderer);
        std::vector<Vertex> v = Vertices(EndFrame());
        ASSERT_EQ(6u, v.size()) << c.colour;
        // One step of tolerance allows for rounding, as 128 * 128 / 255 is 64.25.
        EXPECT_NEAR(ColorR(c.expected), v[0].v.r, 1) << c.colour;
        EXPECT_NEAR(ColorG(c.expected), v[0].v.g, 1) << c.colour;
        EXPECT_NEAR(ColorB(c.expected), v[0].v.b, 1) << c.colour;
        EXPECT_EQ(v[0].draw->textures.at(0), image->GetNative()->GetHandle());
        // The distance from the top-left to the top-right corner is the picture's own width of 16.
        EXPECT_FLOAT_EQ(16, v[1].v.x - v[0].v.x);
        renderer->ResetStates();
        renderer->BeginFrame(nullptr);
        renderer->ResetScissor();
    }
}

// The expected contrasts lie on one line, 14 + 3 * size / 64: size 32 gives 15.5, 64 gives 17 and
// 128 gives 20.
TEST_F(TextDraw, DistanceFieldContrastFollowsTheDrawnSize)
{
    RefPtr<Font> field = Textured(civtest::MakeGridFont("abcxy .", 64, 80));
    field->SetDistanceField(true);
    struct Case {
        int size;
        float contrast;
    } const cases[] = {{32, 15.5f}, {128, 20.0f}, {64, 17.0f}};
    for (const Case& c : cases) {
        RefPtr<Text> t = Make("ab", field);
        t->SetSize(c.size);
        t->Draw(*renderer);
        const std::vector<RecordedDraw>& draws = EndFrame();
        // Both letters share texture, shader and values, so they must go out together.
        ASSERT_EQ(1u, draws.size());
        EXPECT_TRUE(draws[0].ShaderKey() & kShaderDistanceField) << c.size;
        // (offset, contrast 1, outline threshold, contrast 2)
        EXPECT_EQ((std::vector<float>{0.44f, c.contrast, 0.44f, c.contrast}), draws[0].uniforms.at("sdf_params"))
            << c.size;
        renderer->ResetStates();
        renderer->BeginFrame(nullptr);
        renderer->ResetScissor();
    }
}

TEST_F(TextDraw, DistanceFieldSpansSendWhatTheyGiveAndTheTextsValuesOtherwise)
{
    RefPtr<Font> field = Textured(civtest::MakeGridFont("abcxy .", 64, 80));
    field->SetDistanceField(true);
    // Registered before the text is made, so that f='#field' in the mark-up can find it.
    resources.fake.fonts["#field"] = field;
    RefPtr<Text> t = Make("a<div f='#field'>b</div><div f='#field' o='0.5' c1='9' c2='8' oo='0.2'>c</div>");
    t->SetSize(32);
    t->Draw(*renderer);
    const std::vector<RecordedDraw>& draws = EndFrame();
    ASSERT_EQ(3u, draws.size());
    EXPECT_FALSE(draws[0].ShaderKey() & kShaderDistanceField) << "the text's own font is plain";
    EXPECT_EQ((std::vector<float>{0.44f, 15.5f, 0.44f, 15.5f}), draws[1].uniforms.at("sdf_params"));
    // The attributes land in the order o, c1, oo, c2. The span before gives none of them and gets
    // the values for size 32, so equal shaders with different values still need separate draws.
    EXPECT_EQ((std::vector<float>{0.5f, 9, 0.2f, 8}), draws[2].uniforms.at("sdf_params"));
}

TEST_F(TextDraw, ImagesInsideDistanceFieldTextAreDrawnPlain)
{
    RefPtr<Font> field = Textured(civtest::MakeGridFont("abcxy .", 64, 80));
    field->SetDistanceField(true);
    RefPtr<Text> t = Make("a<img src='icon.png'/>b", field);
    t->Draw(*renderer);
    const std::vector<RecordedDraw>& draws = EndFrame();
    // The letters lie beside the picture, not under it: both go in one batch.
    ASSERT_EQ(2u, draws.size());
    // Both letters are in the first draw, 12 vertices, although "b" comes after the picture in the
    // text. The picture must not take over the distance-field shader from its neighbours.
    EXPECT_TRUE(draws[0].ShaderKey() & kShaderDistanceField);
    EXPECT_EQ(2u * 6, draws[0].vertices.size());
    EXPECT_FALSE(draws[1].ShaderKey() & kShaderDistanceField);
}

TEST_F(TextDraw, SpacesDoNotSplitTheBatch)
{
    RefPtr<Text> t = Make("ab c a");
    t->Draw(*renderer);
    const std::vector<RecordedDraw>& draws = EndFrame();
    ASSERT_EQ(1u, draws.size());
    // Four letters and no quads for the two spaces. A space drawn without the page texture would
    // break the single draw apart.
    EXPECT_EQ(4u * 6, draws[0].vertices.size());
}

// A text without a font must draw nothing and still leave the state stack at its base depth of 1.
TEST_F(TextDraw, NothingIsDrawnWithoutAFont)
{
    RefPtr<Text> t = new Text;
    t->SetText("abc");
    t->Draw(*renderer);
    EXPECT_TRUE(EndFrame().empty());
    EXPECT_EQ(1, renderer->GetStateDepth());
}

}  // namespace
