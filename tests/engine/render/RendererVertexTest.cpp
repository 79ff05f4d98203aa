// What the renderer writes into each vertex: colours by blend mode and
// colour mode, the colour operations, positions and texture coordinates.
#include "engine/core/RefCount.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Vesk;
using civtest::RecordingRendererTest;
using civtest::SolidImage;

namespace {

// Draws single quads through a renderer whose output is recorded, then compares the recorded
// vertices, blend state, uniforms and texture bindings with values worked out by hand. Every test
// follows one path: set state, draw, call EndFrame, read the returned draws, which exist only once
// the frame has ended. The fixture starts with a frame open, so the tests that loop over cases
// begin a new one on each pass. A quad is recorded as six vertices, two triangles, with its four
// corners first met at vertices 0, 1, 2 and 5.
class VertexTest : public RecordingRendererTest {
protected:
    // The first vertex of a quad drawn with one colour for every corner.
    RecordedVertex FirstVertex(const uint32_t* colors, bool colorMode)
    {
        Quad(0, 0, 10, 10, colors, colorMode);
        const auto& draws = EndFrame();
        EXPECT_EQ(1u, draws.size());
        // An ASSERT cannot be used in a function that returns a value, so the count is only
        // expected above and the empty case is handled here instead of indexing an empty list.
        return draws.empty() ? RecordedVertex{} : draws[0].vertices[0];
    }
};

TEST_F(VertexTest, VertexColoursByBlendModeAndColourMode)
{
    // Premultiplied by alpha 128 this is (128, 64, 0, 128), since 128 * 128 / 255 = 64.25 is cut
    // to 64. The tint then gives 128 * 200 / 255 = 100 and 64 * 100 / 255 = 25.
    const uint32_t c = MakeColor(255, 128, 0, 128);
    const uint32_t four[4] = {c, c, c, c};
    struct Case {
        int32_t mode;
        // Mode 3 differs here only: alpha is written as 0, so One / InvSrcAlpha keeps the whole
        // destination and the colour is added to it. Without the colour mode its alpha stays 128.
        uint32_t withColourMode;
        uint32_t tinted;  // state colour (200, 100, 50, 255) times the premultiplied vertex colour
        // Expected to be 0, no blend function, for modes 0 and 1 and also for 9, which stands for
        // a mode outside the known ones.
        uint64_t blend;
    } const cases[] = {
        {0, MakeColor(128, 64, 0, 128), MakeColor(100, 25, 0, 128), 0},
        {1, MakeColor(128, 64, 0, 128), MakeColor(100, 25, 0, 128), 0},
        {2, MakeColor(128, 64, 0, 128), MakeColor(100, 25, 0, 128),
         s3eRender::BlendFunc(s3eRender::BlendOne, s3eRender::BlendInvSrcAlpha)},
        {3, MakeColor(128, 64, 0, 0), MakeColor(100, 25, 0, 128),
         s3eRender::BlendFunc(s3eRender::BlendOne, s3eRender::BlendInvSrcAlpha)},
        {4, MakeColor(128, 64, 0, 128), MakeColor(100, 25, 0, 128),
         s3eRender::BlendFunc(s3eRender::BlendSrcAlpha, s3eRender::BlendInvSrcAlpha)},
        {5, MakeColor(128, 64, 0, 128), MakeColor(100, 25, 0, 128),
         s3eRender::BlendFunc(s3eRender::BlendOne, s3eRender::BlendOne)},
        {6, MakeColor(128, 64, 0, 128), MakeColor(100, 25, 0, 128),
         s3eRender::BlendFunc(s3eRender::BlendDstColor, s3eRender::BlendInvSrcAlpha)},
        {9, MakeColor(128, 64, 0, 128), MakeColor(100, 25, 0, 128), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        for (bool colorMode : {true, false}) {
            // The state is reset before the case's own mode and colour are set, so no pass depends
            // on what the one before it left.
            renderer->ResetStates();
            renderer->BeginFrame(nullptr);
            renderer->ResetScissor();
            renderer->SetBlendMode(k.mode);
            // Set for both colour modes on purpose: with the colour mode on, the expected colours
            // carry no trace of this tint, which shows that the state colour is left out.
            renderer->SetColor(MakeColor(200, 100, 50, 255), false);
            Quad(0, 0, 10, 10, four, colorMode);
            const auto& draws = EndFrame();
            ASSERT_EQ(1u, draws.size());
            EXPECT_EQ(colorMode ? k.withColourMode : k.tinted, draws[0].vertices[0].Color());
            EXPECT_EQ(k.blend, draws[0].Blend());
        }
    }
}

TEST_F(VertexTest, WithoutVertexColoursTheStateColourIsWritten)
{
    renderer->SetColor(MakeColor(10, 20, 30, 40), false);
    // The colour mode flag is on but there are no vertex colours to apply it to, so the state
    // colour arrives unchanged, not premultiplied by its alpha of 40.
    EXPECT_EQ(MakeColor(10, 20, 30, 40), FirstVertex(nullptr, true).Color());
}

TEST_F(VertexTest, ColourOperations)
{
    struct Case {
        const char* name;
        uint32_t set;
        bool premultiplySet;
        uint32_t multiply;  // 0: none
        bool premultiplyMultiply;
        // Products are cut, not rounded: 3 * 128 / 255 = 1.5 is stored as 1. A premultiplied
        // multiplier (128, 255, 0, 128) first becomes (64, 128, 0, 128), so red 200 ends as 50
        // instead of 100.
        uint32_t state;
        // What GetColor(true) returns: each channel divided by alpha / 255, as in 100 / (128 /
        // 255) = 199.2, cut to 199. Alpha 0 has no such quotient and gives 0 in every channel.
        uint32_t unpremultiplied;
    } const cases[] = {
        {"plain", MakeColor(10, 20, 30, 255), false, 0, false, MakeColor(10, 20, 30, 255), MakeColor(10, 20, 30, 255)},
        // 128 / (128 / 255) comes out just below 255 in float and is truncated.
        {"premultiplied", MakeColor(255, 128, 3, 128), true, 0, false, MakeColor(128, 64, 1, 128),
         MakeColor(254, 127, 1, 128)},
        {"alpha 0", MakeColor(255, 255, 255, 0), false, 0, false, MakeColor(255, 255, 255, 0), MakeColor(0, 0, 0, 0)},
        {"multiplied", MakeColor(200, 100, 50, 255), false, MakeColor(128, 255, 0, 128), false,
         MakeColor(100, 100, 0, 128), MakeColor(199, 199, 0, 128)},
        {"multiplied premultiplied", MakeColor(200, 100, 50, 255), false, MakeColor(128, 255, 0, 128), true,
         MakeColor(50, 50, 0, 128), MakeColor(99, 99, 0, 128)},
        // Un-premultiplying a colour that was not premultiplied wraps in 8 bits.
        {"overflow", MakeColor(200, 0, 0, 100), false, 0, false, MakeColor(200, 0, 0, 100),
         MakeColor(uint8_t(510 & 0xFF), 0, 0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->SetColor(c.set, c.premultiplySet);
        if (c.multiply) renderer->MultiplyColor(c.multiply, c.premultiplyMultiply);
        EXPECT_EQ(c.state, renderer->GetColor(false));
        EXPECT_EQ(c.unpremultiplied, renderer->GetColor(true));
    }
}

TEST_F(VertexTest, PositionsGoThroughTheModelMatrixThenTheOffset)
{
    // Rows 0 to 2 hold where each axis goes and row 3 the move. The z axis row is left at its
    // default, identity, which the last check relies on: 5 + 3 = 8.
    Transform43 t;
    // A quarter turn (x axis along +y, y axis along -x), then a move by (100, 50, 3).
    t.m[0][0] = 0, t.m[0][1] = 1;
    t.m[1][0] = -1, t.m[1][1] = 0;
    t.m[3][0] = 100, t.m[3][1] = 50, t.m[3][2] = 3;
    renderer->SetModelTransform(t);
    // Added after the matrix, so it is not turned: (10, 20) becomes (-20, 10), then (80, 60), then
    // (1080, 2060). Added first, it would be rotated with the point.
    renderer->SetOffset(1000, 2000);
    Vec3 p[4] = {{10, 20, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 5}};
    renderer->DrawQuad(p, nullptr, nullptr, false);
    const auto& draws = EndFrame();
    ASSERT_EQ(1u, draws.size());
    const RecordedVertex& v = draws[0].vertices[0];
    EXPECT_FLOAT_EQ(100 - 20 + 1000, v.x);
    EXPECT_FLOAT_EQ(50 + 10 + 2000, v.y);
    EXPECT_FLOAT_EQ(3, v.z);
    EXPECT_FLOAT_EQ(8, draws[0].vertices[5].z);  // corner 4: z passes through the matrix
}

TEST_F(VertexTest, QuadTextureCoordinatesFollowTheTexturesCorners)
{
    SolidImage img(256, 256, MakeColor(1, 2, 3));
    RefPtr<Texture> atlas = new Texture(img.desc);
    RefPtr<Texture> plain = new Texture(atlas, 0, 0, 128, 64, false);
    // The 64 x 32 size is the region as stored in the atlas, so it covers u 0.5 to 0.75 and v 0 to
    // 0.125.
    RefPtr<Texture> turned = new Texture(atlas, 128, 0, 64, 32, true);
    // A tenth of a texel in a 256 wide atlas. Every edge is pulled inwards by this much, hence + t
    // on low edges and - t on high ones.
    const float t = 1.0f / 2560;
    struct Case {
        Texture* texture;
        Vec2 corner[4];  // the four vertices' texture coordinates, in corner order
    } const cases[] = {
        {plain, {{t, t}, {0.5f - t, t}, {0.5f - t, 0.25f - t}, {t, 0.25f - t}}},
        // Stored a quarter turn round: the top-left corner shows the region's
        // stored bottom-left texel.
        {turned, {{0.5f + t, 32.0f / 256 - t}, {0.5f + t, t}, {0.75f - t, t}, {0.75f - t, 32.0f / 256 - t}}},
    };
    for (const Case& c : cases) {
        renderer->BeginFrame(nullptr);
        renderer->SetTextures(c.texture, nullptr);
        Quad(0, 0);
        const auto& draws = EndFrame();
        ASSERT_EQ(1u, draws.size());
        // Vertex 5 is the first to show the fourth corner; vertices 3 and 4 repeat earlier ones.
        const int vertexOfCorner[4] = {0, 1, 2, 5};
        for (int i = 0; i < 4; ++i) {
            const RecordedVertex& v = draws[0].vertices[vertexOfCorner[i]];
            // The tolerance is far below the inset of about 0.0004, so a lost inset fails here.
            EXPECT_NEAR(c.corner[i].x, v.u, 1e-6) << i;
            EXPECT_NEAR(c.corner[i].y, v.v, 1e-6) << i;
        }
    }
}

TEST_F(VertexTest, GivenTextureCoordinatesAreMappedIntoTheRegion)
{
    SolidImage img(200, 100, MakeColor(1, 2, 3));
    RefPtr<Texture> atlas = new Texture(img.desc);
    RefPtr<Texture> region = new Texture(atlas, 100, 0, 100, 100, false);
    renderer->SetTextures(region, nullptr);
    Vec3 p[4];
    civtest::QuadAt(p, 0, 0, 1, 1);
    // The first corner is given the middle of the region because it is the vertex checked. The
    // region is the right half of the atlas, so u becomes 0.5 + 0.5 * 0.5 = 0.75, while v keeps
    // 0.5 as the region has full height.
    Vec2 uv[4] = {{0.5f, 0.5f}, {1, 0}, {1, 1}, {0, 1}};
    renderer->DrawQuad(p, uv, nullptr, false);
    const auto& draws = EndFrame();
    ASSERT_EQ(1u, draws.size());
    EXPECT_NEAR(0.75f, draws[0].vertices[0].u, 1e-3);
    EXPECT_NEAR(0.5f, draws[0].vertices[0].v, 1e-3);
}

TEST_F(VertexTest, DefaultCornerTables)
{
    const Vec2* table[5] = {Renderer::GetQuadUVs(0), Renderer::GetQuadUVs(1), Renderer::GetQuadUVs(2),
                            Renderer::GetQuadUVs(3), Renderer::GetQuadUVs(7)};
    // Four (u, v) pairs a row. Each row is the one before it moved round by one corner: row 1
    // starts with the last pair of row 0.
    const float expected[4][8] = {
        {0, 0, 1, 0, 1, 1, 0, 1}, {0, 1, 0, 0, 1, 0, 1, 1}, {1, 1, 0, 1, 0, 0, 1, 0}, {1, 0, 1, 1, 0, 1, 0, 0}};
    for (int o = 0; o < 5; ++o)
        for (int i = 0; i < 4; ++i) {
            // The fifth table was fetched with orientation 7. At o = 4, o % 4 is 0 and not o, so
            // row 0 is expected: an unknown orientation falls back to the first table.
            EXPECT_EQ(expected[o % 4 == o ? o : 0][i * 2], table[o][i].x) << o << " " << i;
            EXPECT_EQ(expected[o % 4 == o ? o : 0][i * 2 + 1], table[o][i].y) << o << " " << i;
        }
}

TEST_F(VertexTest, MaskMapsVertexPositionsToMaskCoordinates)
{
    SolidImage img(16, 16, MakeColor(255, 255, 255));
    RefPtr<Texture> mask = new Texture(img.desc);
    struct Case {
        const char* name;
        Matrix44 transform;
        Vec2 point;       // a vertex position
        Vec2 expectedUv;  // its mask coordinates for the rectangle (0,0)-(200,100) -> uv (0.1,0.2)-(0.5,0.6)
    };
    Matrix44 moved;
    moved.At(3, 0) = 1000;
    moved.At(3, 1) = 500;
    Matrix44 turned;  // a quarter turn: x axis along +y
    turned.At(0, 0) = 0, turned.At(0, 1) = 1, turned.At(1, 0) = -1, turned.At(1, 1) = 0;
    // The point is first taken back through the transform. For "turned", (-50, 200) is (200, 50)
    // in the rectangle, so u = 0.1 + 1 * 0.4 = 0.5 and v = 0.2 + 0.5 * 0.4 = 0.4.
    const Case cases[] = {
        {"identity", Matrix44{}, {100, 50}, {0.3f, 0.4f}},
        {"moved", moved, {1000 + 50, 500 + 100}, {0.2f, 0.6f}},
        {"turned", turned, {-50, 200}, {0.5f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->BeginFrame(nullptr);
        renderer->SetMask(mask, c.transform, 0, 0, 200, 100, 0.1f, 0.2f, 0.5f, 0.6f, 1);
        // Where the quad lies does not matter, as the mapping travels in uniforms and is applied
        // to c.point by hand below.
        Quad(0, 0);
        const auto& draws = EndFrame();
        ASSERT_EQ(1u, draws.size());
        ASSERT_TRUE(draws[0].HasUniform("msk"));
        const std::vector<float>& m = draws[0].uniforms.at("msk");
        // The first two rows of four take the position to (s, t) and the last two take (s, t) to
        // mask coordinates. Only the combined result is checked, so the scale of s and t is free
        // to change.
        float s = m[0] + m[1] * c.point.x + m[2] * c.point.y;
        float t = m[4] + m[5] * c.point.x + m[6] * c.point.y;
        EXPECT_NEAR(c.expectedUv.x, m[8] + m[9] * s + m[10] * t, 1e-5);
        EXPECT_NEAR(c.expectedUv.y, m[12] + m[13] * s + m[14] * t, 1e-5);
        EXPECT_EQ((std::vector<float>{0.1f, 0.2f, 0.5f, 0.6f}), draws[0].uniforms.at("clip_mask"));
        EXPECT_EQ(mask->GetNative()->GetHandle(), draws[0].textures.at(1));
    }
}

}  // namespace
