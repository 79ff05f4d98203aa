// How the renderer gathers draws into batches, and what one batch carries.
#include <functional>

#include "engine/core/RefCount.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Vesk;
using civtest::QuadAt;
using civtest::RecordingRendererTest;
using civtest::SolidImage;

namespace {

// Holds the textures that the tests below share: two separate pictures, and two neighbouring 16 x
// 16 regions cut from the first. Regions of one parent count as the same texture for batching, so
// the tests use regionA1 against regionA2 for "same" and either one against texB for "different".
class BatchTest : public RecordingRendererTest {
protected:
    void SetUp() override
    {
        // The base SetUp puts the recording device in place and begins a frame, so it runs before
        // any texture is made. The textures are released in the destructor, after TearDown, but
        // before the base class's device member is destroyed.
        RecordingRendererTest::SetUp();
        SolidImage a(64, 64, MakeColor(255, 0, 0)), b(32, 32, MakeColor(0, 255, 0));
        texA = new Texture(a.desc);
        texB = new Texture(b.desc);
        regionA1 = new Texture(texA, 0, 0, 16, 16, false);
        regionA2 = new Texture(texA, 16, 0, 16, 16, false);
    }

    // A fresh frame for the next case of a table.
    void NewFrame()
    {
        // Cases may leave states pushed or changed ("push only" does), so the state stack is reset
        // before the frame begins, in the same order as the base SetUp. It does not end the frame
        // before it: each case has to call EndFrame itself.
        renderer->ResetStates();
        renderer->BeginFrame(nullptr);
        renderer->ResetScissor();
    }

public:
    // Public because the lambdas in the case tables reach these through a plain BatchTest
    // reference, and protected access from a test's derived class does not allow that.
    RefPtr<Texture> texA, texB, regionA1, regionA2;
};

// One row of the table: the change is made between two quads, and the number of draw calls tells
// whether the second quad could still join the first one's batch.
struct SplitCase {
    const char* name;
    std::function<void(Renderer&, BatchTest&)> change;
    size_t draws;  // draw calls for: quad, change, quad
};

// Each change runs between two quads that do not overlap. One draw call means the second quad
// joined the first batch; two means the renderer had to keep them apart. What counts is the state
// at the moment of drawing compared with the batch's state, not how often a setter was called.
TEST_F(BatchTest, StateChangesSplitBatchesOnlyWhenTheGpuNeedsIt)
{
    Matrix44 shifted;
    // At(3, 0) is the x translation, so this matrix moves things by 5 and differs from the
    // identity that a default Matrix44 holds.
    shifted.At(3, 0) = 5;
    const float outline[4] = {0, 0, 0, 1};
    const SplitCase cases[] = {
        {"nothing", [](Renderer&, BatchTest&) {}, 1},
        {"same blend mode", [](Renderer& r, BatchTest&) { r.SetBlendMode(kBlendPremultiplied); }, 1},
        {"other blend mode", [](Renderer& r, BatchTest&) { r.SetBlendMode(kBlendAdditive); }, 2},
        {"same scissor", [](Renderer& r, BatchTest&) { r.SetScissor(0, 0, 2048, 1536); }, 1},
        {"other scissor", [](Renderer& r, BatchTest&) { r.SetScissor(0, 0, 100, 100); }, 2},
        {"reset scissor already full", [](Renderer& r, BatchTest&) { r.ResetScissor(); }, 1},
        {"colour", [](Renderer& r, BatchTest&) { r.SetColor(MakeColor(1, 2, 3, 4), true); }, 1},
        {"multiply colour", [](Renderer& r, BatchTest&) { r.MultiplyColor(MakeColor(1, 2, 3, 4), true); }, 1},
        {"model matrix", [&](Renderer& r, BatchTest&) { r.SetModelMatrix(shifted); }, 1},
        {"offset", [](Renderer& r, BatchTest&) { r.SetOffset(3, 4); }, 1},
        {"push only", [](Renderer& r, BatchTest&) { r.PushState(); }, 1},
        {"push, colour, pop", [](Renderer& r, BatchTest&) {
             r.PushState();
             // The colour is gone again before the second quad is drawn, so it reaches no vertex.
             r.SetColor(MakeColor(9, 9, 9, 9), false);
             r.PopState();
         }, 1},
        // Offsets and model matrices are applied to the vertices on the CPU.
        {"push, offset, pop", [](Renderer& r, BatchTest&) {
             r.PushState();
             r.SetOffset(1, 1);
             r.PopState();
         }, 1},
        {"push, model matrix, pop", [&](Renderer& r, BatchTest&) {
             r.PushState();
             r.SetModelMatrix(shifted);
             r.PopState();
         }, 1},
        {"push, region of the same atlas, pop", [](Renderer& r, BatchTest& t) {
             r.PushState();
             // Popping brings regionA1 back. Both regions lie on texA, so neither the change nor
             // its return needs another texture bound.
             r.SetTextures(t.regionA2, nullptr);
             r.PopState();
         }, 1},
        // A state nothing was drawn in costs nothing.
        {"push, scissor, pop", [](Renderer& r, BatchTest&) {
             r.PushState();
             r.SetScissor(0, 0, 100, 100);
             r.PopState();
         }, 1},
        {"another texture and back", [](Renderer& r, BatchTest& t) {
             // Texture and blend mode both leave the batch's state and both come back, the texture
             // by way of the other region. No quad is drawn in the states between, so the second
             // quad still matches the first batch.
             r.SetTextures(t.texB, nullptr);
             r.SetBlendMode(kBlendAdditive);
             r.SetTextures(t.regionA2, nullptr);
             r.SetBlendMode(kBlendPremultiplied);
         }, 1},
        {"same view matrix", [](Renderer& r, BatchTest&) { r.SetViewMatrix(Matrix44{}); }, 1},
        {"other view matrix", [&](Renderer& r, BatchTest&) { r.SetViewMatrix(shifted); }, 2},
        {"same projection", [](Renderer& r, BatchTest&) { r.SetProjectionMatrix(Matrix44{}); }, 1},
        {"other projection", [&](Renderer& r, BatchTest&) { r.SetProjectionMatrix(shifted); }, 2},
        {"same view and projection", [](Renderer& r, BatchTest&) { r.SetViewProjection(Matrix44{}, Matrix44{}); }, 1},
        {"distance field", [&](Renderer& r, BatchTest&) { r.SetDistanceFieldParams(1, 2, 3, outline, 4); }, 2},
        {"distance field off while off", [](Renderer& r, BatchTest&) { r.DisableDistanceField(); }, 1},
        {"mask", [](Renderer& r, BatchTest& t) { r.SetMask(t.texB, Matrix44{}, 0, 0, 10, 10, 0, 0, 1, 1, 1); }, 2},
        {"no mask while none", [](Renderer& r, BatchTest&) { r.SetMask(nullptr, Matrix44{}, 0, 0, 0, 0, 0, 0, 0, 0, 0); }, 1},
        {"region of the same atlas", [](Renderer& r, BatchTest& t) { r.SetTextures(t.regionA2, nullptr); }, 1},
        {"another texture", [](Renderer& r, BatchTest& t) { r.SetTextures(t.texB, nullptr); }, 2},
        {"alpha texture", [](Renderer& r, BatchTest& t) { r.SetTextures(t.regionA1, t.texB); }, 2},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewFrame();
        // Bound afresh for every case, so that "region of the same atlas" and "another texture"
        // are both measured against texA.
        renderer->SetTextures(regionA1, nullptr);
        Quad(0, 0);
        c.change(*renderer, *this);
        Quad(20, 0);
        EXPECT_EQ(c.draws, EndFrame().size());
    }
}

// Texture region, colour and model matrix all end up in the vertices, so quads that differ in
// these three still go out together.
TEST_F(BatchTest, AtlasRegionsWithOwnColoursAndMatricesShareOneDrawCall)
{
    const uint32_t red = MakeColor(255, 0, 0), blue = MakeColor(0, 0, 255, 128);
    renderer->SetTextures(regionA1, nullptr);
    renderer->SetColor(red, false);
    Quad(0, 0);
    renderer->SetTextures(regionA2, nullptr);
    // The second argument asks for premultiplying: blue 255 with alpha 128 becomes 255 * 128 / 255
    // = 128, which is the (0, 0, 128, 128) expected below. Red is opaque, so it would be the same
    // either way.
    renderer->SetColor(blue, true);
    Matrix44 m;
    m.At(3, 0) = 100;
    m.At(3, 1) = 200;
    renderer->SetModelMatrix(m);
    Quad(0, 0);
    const auto& draws = EndFrame();
    ASSERT_EQ(1u, draws.size());
    const RecordedDraw& d = draws[0];
    // A recorded draw lists one vertex per index, not per corner: two quads make 2 * 6 = 12
    // entries, and entry 6 is the first corner of the second quad.
    ASSERT_EQ(12u, d.vertices.size());
    EXPECT_EQ(red, d.vertices[0].Color());
    EXPECT_EQ(MakeColor(0, 0, 128, 128), d.vertices[6].Color());
    EXPECT_FLOAT_EQ(100, d.vertices[6].x);
    EXPECT_FLOAT_EQ(200, d.vertices[6].y);
    // Both regions address the one GPU texture, on stage 0.
    EXPECT_EQ(texA->GetNative()->GetHandle(), d.textures.at(0));
    // Each quad is the triangles 0 1 2 and 0 2 3, counted from its own first vertex. The second
    // quad's vertices start at 4, which gives 4 5 6 and 4 6 7.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), d.indices);
}

TEST_F(BatchTest, ABatchGoesOutInTheStateItWasDrawnIn)
{
    // Quads of one page drawn each in a state of its own, as widgets do, with
    // another picture between them that lies on the second and under the
    // last: three batches, each with its own texture and scissor, although
    // the state changed again before each went out.
    renderer->SetTextures(regionA1, nullptr);
    // Along x the quads cover 0 to 10, 40 to 50 (by the offset), 45 to 55 for texB and 50 to 60
    // for the last. The texB quad overlaps the second and the last, so neither can the last quad
    // go in ahead of it nor the first batch move behind it.
    Quad(0, 0);
    renderer->PushState();
    renderer->SetTextures(regionA2, nullptr);
    renderer->SetOffset(40, 0);
    Quad(0, 0);
    renderer->PopState();
    renderer->PushState();
    renderer->SetTextures(texB, nullptr);
    renderer->SetScissor(0, 0, 100, 100);
    Quad(45, 0);
    renderer->PopState();
    Quad(50, 0);
    // Nothing is drawn after these two changes. They are here to show that a batch still waiting
    // keeps its own scissor and texture when the current state moves on.
    renderer->SetScissor(0, 0, 10, 10);
    renderer->SetTextures(nullptr, nullptr);
    const auto& draws = EndFrame();
    ASSERT_EQ(3u, draws.size());
    const s3eRender::TextureHandle a = texA->GetNative()->GetHandle(), b = texB->GetNative()->GetHandle();
    const s3eRender::TextureHandle expected[3] = {a, b, a};
    // Element 2 of the recorded scissor is its width. Only the texB quad was drawn under the 100
    // wide one; the pop before the last quad restored the full surface.
    const int scissorWidth[3] = {2048, 100, 2048};
    // The first two quads share a batch, hence 12, and the other two stand alone with 6 each.
    const size_t vertices[3] = {12, 6, 6};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i], draws[i].textures.at(0));
        EXPECT_EQ(scissorWidth[i], draws[i].scissor[2]);
        EXPECT_EQ(vertices[i], draws[i].vertices.size());
    }
    EXPECT_FLOAT_EQ(40, draws[0].vertices[6].x);  // the offset went into the second quad's vertices
}

// A projection whose w grows with z (and so moves what lies off the plane).
Matrix44 Perspective()
{
    Matrix44 m;
    // Element (2, 3) feeds z into w, so w = 1 + 0.01 * z. At z 0 nothing changes; at z 1, w is
    // 1.01 and x 40 lands near 39.6.
    m.At(2, 3) = 0.01f;
    return m;
}

// One arrangement of three draws, A then B then A. The letters in order and the entries in
// vertices run in parallel, one of each per expected draw call, so both have to be of the same
// length.
struct MoveCase {
    const char* name;
    float bx;                                            // where picture B goes
    std::function<void(Renderer&, BatchTest&)> between;  // after the first two quads, before the third
    float x, z;                                          // of the third quad, drawn with region A1 again
    const char* order;                                   // the draw calls' textures: A or B
    std::vector<size_t> vertices;                        // per draw call (6 a quad)
};

// The third quad may join the earlier A batch in two ways: it moves back before B if it does not
// overlap B, or the whole A batch moves behind B if that batch does not overlap B. When both are
// barred, three draw calls remain.
TEST_F(BatchTest, ADrawJoinsItsLikeWhereNothingBetweenThemOverlapsEitherWay)
{
    // Region A1 at x 0, picture B at bx (each 10 wide), then A1 once more.
    Matrix44 other;
    other.At(3, 0) = 5;
    auto nothing = [](Renderer&, BatchTest&) {};
    // Worked through along x, with A at 0 to 10: a third quad at 25 to 35 covers part of B at 20
    // to 30, but the first A does not, so the order becomes BA. With B at 5 to 15 and the third
    // quad at 12 to 22, B overlaps both, so the order stays ABA.
    const MoveCase cases[] = {
        {"apart", 20, nothing, 40, 0, "AB", {12, 6}},
        {"on its own batch's first quad", 20, nothing, 5, 0, "AB", {12, 6}},
        // The first batch is in nobody's way: it moves up after B.
        {"on the other picture", 20, nothing, 25, 0, "BA", {6, 12}},
        {"on the other picture, which lies on the first", 5, nothing, 12, 0, "ABA", {6, 6, 6}},
        // Without perspective depth does not move a draw, and nothing writes it.
        {"lifted off the plane", 20, nothing, 40, 1, "AB", {12, 6}},
        {"lifted off the plane onto the other picture", 20, nothing, 25, 1, "BA", {6, 12}},
        {"under another view", 20, [&](Renderer& r, BatchTest&) { r.SetViewMatrix(other); }, 40, 0, "ABA",
         {6, 6, 6}},
        {"after a line strip", 20, [](Renderer& r, BatchTest&) {
             // The strip lies at 100, 100, clear of all the quads, so it is not overlap that keeps
             // the third quad from joining the first: draws are not moved across the strip.
             const Vec3 line[2] = {{100, 100, 0}, {120, 100, 0}};
             r.DrawLineStrip(2, line, nullptr, false, 0, nullptr);
         }, 40, 0, "ABBA", {6, 6, 2, 6}},  // the strip is drawn with B bound
        {"after a flush", 20, [](Renderer& r, BatchTest&) { r.Flush(); }, 40, 0, "ABA", {6, 6, 6}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewFrame();
        renderer->SetTextures(regionA1, nullptr);
        Quad(0, 0);
        renderer->SetTextures(texB, nullptr);
        Quad(c.bx, 0);
        c.between(*renderer, *this);
        renderer->SetTextures(regionA1, nullptr);
        Vec3 p[4];
        civtest::QuadAt(p, c.x, 0, 10, 10);
        // Every corner gets the same depth, so the quad stays parallel to the plane and only its
        // distance from it changes.
        for (Vec3& corner : p) corner.z = c.z;
        renderer->DrawQuad(p, nullptr, nullptr, false);
        const auto& draws = EndFrame();
        // Has to stop the case on a mismatch, because the loop below indexes vertices and order by
        // draw call.
        ASSERT_EQ(c.vertices.size(), draws.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.vertices[i], draws[i].vertices.size());
            // Regions share the handle of texA, so both A1 quads read as 'A'. Stage 0 is checked
            // for first, since at() throws when nothing is bound there.
            const char texture = draws[i].textures.count(0) == 0                                 ? '-'
                                 : draws[i].textures.at(0) == texA->GetNative()->GetHandle() ? 'A'
                                 : draws[i].textures.at(0) == texB->GetNative()->GetHandle() ? 'B'
                                                                                             : '?';
            EXPECT_EQ(c.order[i], texture);
            // Within a batch the draws keep their order: region A1's first quad comes first.
            if (texture == 'A' && i == 0) { EXPECT_FLOAT_EQ(0, draws[i].vertices[0].x); }
        }
    }
}

// Overlap can be judged from x and y alone as long as depth does not shift a draw on screen. Under
// a projection that mixes z into w this holds only at z 0, so the lifted quads stay in the order
// they were given.
TEST_F(BatchTest, UnderAPerspectiveOnlyFlatDrawsMove)
{
    struct Case {
        // Depth of all three quads. They sit apart at x 0, 20 and 40 with textures A, B, A: flat,
        // the third joins the first for 2 calls; at z 1 it does not, which leaves 3.
        float z;
        size_t calls;
    } const cases[] = {{0, 2}, {1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        NewFrame();
        renderer->SetProjectionMatrix(Perspective());
        Vec3 p[4];
        for (int i = 0; i < 3; ++i) {
            renderer->SetTextures(i == 1 ? texB : regionA1, nullptr);
            civtest::QuadAt(p, float(i) * 20, 0, 10, 10);
            for (Vec3& corner : p) corner.z = c.z;
            renderer->DrawQuad(p, nullptr, nullptr, false);
        }
        EXPECT_EQ(c.calls, EndFrame().size());
    }
}

TEST_F(BatchTest, ABatchKeepsItsTexturesUntilItIsDrawn)
{
    // A picture let go of right after it was drawn is still there when its batch goes out.
    const size_t baseTextures = device.LiveTextureCount();
    {
        SolidImage c(8, 8, MakeColor(0, 0, 255));
        RefPtr<Texture> passing = new Texture(c.desc);
        renderer->SetTextures(passing, nullptr);
        Quad(0, 0);
        // Takes the texture out of the current state. Once the block ends and the local reference
        // goes too, the waiting batch is what keeps the texture alive.
        renderer->SetTextures(nullptr, nullptr);
    }
    const auto& draws = EndFrame();
    ASSERT_EQ(1u, draws.size());
    ASSERT_EQ(1u, draws[0].textures.count(0));
    EXPECT_TRUE(s3eRender::IsValid(draws[0].textures.at(0)));
    // The batch must also still be drawn as textured: the bit for "no texture" would show that it
    // had picked up the empty state set after the quad.
    EXPECT_EQ(0u, draws[0].ShaderKey() & kShaderNoTexture);
    EXPECT_EQ(baseTextures, device.LiveTextureCount());  // and let go of afterwards
}

struct InvisibleCase {
    const char* name;
    int32_t blend;
    uint32_t color;
    bool premultiply;
    bool drawn;
};

// A part faded out to nothing costs no fill: under every blending mode a
// zero colour leaves the target as it was; without blending it writes.
TEST_F(BatchTest, ADrawWhoseColoursAreAllZeroIsLeftOutWhereItWouldChangeNoPixel)
{
    // What decides is the colour after premultiplying, with all four channels zero. White with
    // alpha 0 premultiplies to zero and is left out, while (0, 0, 0, 1) keeps its alpha and is
    // drawn. The cases that are left out stand first, while the device has no shown frame yet and
    // EndFrame answers its empty list.
    const InvisibleCase cases[] = {
        {"premultiplied, colour with alpha 0", kBlendPremultiplied, MakeColor(255, 255, 255, 0), true, false},
        {"straight alpha, transparent black", kBlendAlpha, 0, false, false},
        {"additive, transparent black", kBlendAdditive, 0, false, false},
        {"multiply, transparent black", kBlendMultiply, 0, false, false},
        {"premultiplied, nearly transparent", kBlendPremultiplied, MakeColor(0, 0, 0, 1), true, true},
        // Alpha 0 with colour kept (not premultiplied) still adds.
        {"additive, colour with alpha 0", kBlendAdditive, MakeColor(255, 0, 0, 0), false, true},
        {"opaque, transparent black", kBlendOpaque, 0, false, true},
        {"no blending, transparent black", kBlendNone, 0, false, true},
    };
    for (const InvisibleCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewFrame();
        renderer->SetBlendMode(c.blend);
        renderer->SetColor(c.color, c.premultiply);
        // DrawQuad answers the index of the last vertex it used, here 3 for vertices 0 to 3. A
        // quad left out as invisible answers 0, unlike the -1 of one that does not fit.
        EXPECT_EQ(c.drawn ? 3 : 0, Quad(0, 0));
        EXPECT_EQ(c.drawn ? 1u : 0u, EndFrame().size());
    }

    // Per-vertex colours: left out only when every one is zero, and the
    // next draw takes the vertices the left-out one did not use.
    NewFrame();
    // The state's colour is opaque white, so only the per-vertex colours can make the next draws
    // invisible.
    renderer->SetColor(0xFFFFFFFF, false);
    const uint32_t none[4] = {0, 0, 0, 0};
    // One corner that is not zero is enough: colours are blended across the quad, so pixels near
    // that corner would change.
    const uint32_t oneCorner[4] = {0, 0, MakeColor(255, 255, 255, 10), 0};
    EXPECT_EQ(0, Quad(0, 0, 10, 10, none, true));
    Vec3 triangle[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    renderer->DrawTriangles(3, triangle, nullptr, none, true, 0, nullptr);
    // Answering 3 shows that the quad and triangle left out before it used up no vertices;
    // otherwise its last vertex would have a higher index.
    EXPECT_EQ(3, Quad(20, 0, 10, 10, oneCorner, true));
    const auto& draws = EndFrame();
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3}), draws[0].indices);
    EXPECT_FLOAT_EQ(20, draws[0].vertices[0].x);
}

// Separate lines can share a call, since every pair of indices stands for itself. Two strips
// cannot, because joining them would draw an extra segment from the end of one to the start of the
// next.
TEST_F(BatchTest, PrimitiveChangesSplitAndEachLineStripIsItsOwnDrawCall)
{
    Vec3 line[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    Quad(0, 0);
    renderer->DrawLines(2, line, nullptr, false, 0, nullptr);
    // Starts at the second point, so the two calls give the segments 0 to 1 and 1 to 2 and
    // together make the 4 indices expected in one batch.
    renderer->DrawLines(2, line + 1, nullptr, false, 0, nullptr);
    renderer->DrawLineStrip(3, line, nullptr, false, 0, nullptr);
    renderer->DrawLineStrip(3, line, nullptr, false, 0, nullptr);
    Quad(0, 0);
    const auto& draws = EndFrame();
    ASSERT_EQ(5u, draws.size());
    EXPECT_EQ(uint32_t(kPrimTriangles), draws[0].Primitive());
    EXPECT_EQ(uint32_t(kPrimLines), draws[1].Primitive());
    EXPECT_EQ(4u, draws[1].indices.size());
    EXPECT_EQ(uint32_t(kPrimLineStrip), draws[2].Primitive());
    EXPECT_EQ(uint32_t(kPrimLineStrip), draws[3].Primitive());
    // Vertices are numbered through the whole frame: the quad takes 0 to 3, the two line calls 4
    // to 7, the first strip 8 to 10 and the second 11 to 13.
    EXPECT_EQ((std::vector<uint16_t>{8, 9, 10}), draws[2].indices);
    EXPECT_EQ((std::vector<uint16_t>{11, 12, 13}), draws[3].indices);
    EXPECT_EQ(uint32_t(kPrimTriangles), draws[4].Primitive());
}

// The caller numbers its vertices from 0, and the renderer adds the position where they were
// stored. The quad took 0 to 3, so the triangle starts at 4 and its 2, 1, 0 become 6, 5, 4, with
// the winding kept.
TEST_F(BatchTest, GivenIndicesAreRelativeToTheCallsFirstVertex)
{
    Quad(0, 0);
    Vec3 tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const uint16_t indices[] = {2, 1, 0};
    renderer->DrawTriangles(3, tri, nullptr, nullptr, false, 3, indices);
    const auto& draws = EndFrame();
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 6, 5, 4}), draws[0].indices);
}

TEST_F(BatchTest, FrameIndexLimitDropsOnlyWhatDoesNotFit)
{
    // All zero, so every index names the call's first vertex. The counts need not make whole
    // triangles, as only how many indices are pending matters here.
    std::vector<uint16_t> many(65531, 0);
    Vec3 tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct Case {
        int filled;
        // A frame holds 65536 indices and a quad needs 6: 65530 + 6 just fits, 65531 + 6 is one
        // too many.
        bool quadFits;
    } const cases[] = {{65530, true}, {65531, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filled);
        renderer->BeginFrame(nullptr);
        renderer->DrawTriangles(3, tri, nullptr, nullptr, false, c.filled, many.data());
        int last = Quad(0, 0);
        // The triangle call stored vertices 0 to 2, so a quad that fits uses 3 to 6 and answers 6.
        // A refused one answers -1 and leaves the index count as it was.
        EXPECT_EQ(c.quadFits ? 6 : -1, last);
        EXPECT_EQ(uint32_t(c.filled + (c.quadFits ? 6 : 0)), renderer->GetPendingIndexCount());
        // A later draw that still fits is taken.
        renderer->DrawTriangles(3, tri, nullptr, nullptr, false, 65536 - int(renderer->GetPendingIndexCount()),
                                many.data());
        EXPECT_EQ(65536u, renderer->GetPendingIndexCount());
        EndFrame();
    }
}

// Fills the vertex array while using hardly any indices, so that the vertex limit is the one
// reached. With 65535 vertices stored a quad's 4 no longer fit, but a single one does.
TEST_F(BatchTest, FrameVertexLimitKeepsIndicesWithinSixteenBits)
{
    std::vector<Vec3> points(65535);
    const uint16_t first = 0;
    renderer->DrawLines(65535, points.data(), nullptr, false, 1, &first);
    EXPECT_EQ(-1, Quad(0, 0));
    renderer->DrawLines(1, points.data(), nullptr, false, 1, &first);
    EXPECT_EQ(65536u, renderer->GetPendingVertexCount());
    const auto& draws = EndFrame();
    ASSERT_EQ(1u, draws.size());
    // The last vertex gets number 65535, the highest a 16-bit index can hold. The refused quad
    // left neither vertices nor indices between the two line calls, so these still form one batch.
    EXPECT_EQ((std::vector<uint16_t>{0, 65535}), draws[0].indices);
}

TEST_F(BatchTest, ABatchCarriesTheStatesMatricesScissorAndView)
{
    Matrix44 view, projection;
    view.At(3, 0) = 7;
    projection.At(0, 0) = 2;
    renderer->SetViewProjection(view, projection);
    renderer->SetScissor(10, 20, 30, 40);
    renderer->SetBlendMode(kBlendAdditive);
    Quad(1, 2);
    const auto& draws = EndFrame();
    ASSERT_EQ(1u, draws.size());
    const RecordedDraw& d = draws[0];
    EXPECT_EQ(projection * view, d.transform);  // applied as view, then projection
    // Tells the order of the product: moving by 7 and then scaling by 2 gives 14, while the other
    // order would give 7.
    EXPECT_FLOAT_EQ(14, d.transform.At(3, 0));
    EXPECT_TRUE(d.hasScissor);
    EXPECT_EQ(10, d.scissor[0]);
    EXPECT_EQ(40, d.scissor[3]);
    EXPECT_EQ(0, d.view);
    EXPECT_EQ(kDefaultStateBits | BlendStateBits(kBlendAdditive), d.state);
    // The key holds the "no texture" bit alone: here additive blending shows up in the state bits
    // and adds nothing to the shader key.
    EXPECT_EQ(int64_t(kShaderNoTexture), d.ShaderKey());
}

TEST_F(BatchTest, AFrameWithoutGeometryIsNotShown)
{
    // Nothing has been drawn since SetUp began the frame, so ending it must not add a frame to the
    // device's list.
    renderer->EndFrame();
    EXPECT_EQ(0u, device.Frames().size());
    Quad(0, 0);
    renderer->EndFrame();
    EXPECT_EQ(1u, device.Frames().size());
    // The arrays start again from the front in the next frame.
    Quad(0, 0);
    // The second quad of the new frame uses vertices 4 to 7 and answers 7. Had the earlier frame's
    // 4 vertices still counted, it would answer 11. No BeginFrame is called in between, so ending
    // a frame is enough to start the arrays over.
    EXPECT_EQ(3, Quad(0, 0) - 4);
    EXPECT_EQ(1u, EndFrame().size());
}

// The three quads are drawn alike and differ only in their view, so this also shows that a new
// view ends the batch.
TEST_F(BatchTest, ViewsAreNumberedInOrderAndDrawIntoTheirTargets)
{
    RefPtr<Texture> target = new Texture(128, 64, true);
    ASSERT_TRUE(s3eRender::IsValid(target->GetNative()->GetFrameBuffer()));
    Quad(0, 0);
    const uint32_t clear = 0x11223344;
    renderer->BeginView(target, &clear);
    EXPECT_EQ(1, renderer->GetViewId());
    Quad(0, 0);
    // Passing no target goes back to the surface, but as a new view with number 2 and not as a
    // return to view 0.
    renderer->BeginView(nullptr, nullptr);
    Quad(0, 0);
    renderer->EndFrame();
    const RecordedFrame& f = *device.LastFrame();
    ASSERT_EQ(3u, f.draws.size());
    EXPECT_EQ(0, f.draws[0].view);
    EXPECT_EQ(1, f.draws[1].view);
    EXPECT_EQ(2, f.draws[2].view);
    EXPECT_EQ(0u, f.views.at(0).clearColor);
    EXPECT_EQ(s3eRender::ClearColor | s3eRender::ClearDepth, f.views.at(0).clearFlags);
    // View 0 covers the surface, 2048 wide, and not the device size of 1024 that the fixture also
    // sets.
    EXPECT_EQ(2048, f.views.at(0).rect[2]);
    EXPECT_EQ(clear, f.views.at(1).clearColor);
    EXPECT_EQ(128, f.views.at(1).rect[2]);
    EXPECT_EQ(64, f.views.at(1).rect[3]);
    EXPECT_EQ(target->GetNative()->GetFrameBuffer(), f.views.at(1).frameBuffer);
    EXPECT_FALSE(s3eRender::IsValid(f.views.at(2).frameBuffer));
    // A new frame starts again at view 0.
    renderer->BeginFrame(nullptr);
    EXPECT_EQ(0, renderer->GetViewId());
}

TEST_F(BatchTest, UnbalancedPopIsReportedAndDeepPushesGrowTheStack)
{
    // The counter is compared with its value at the start, since reports made earlier may already
    // be in it.
    uint32_t reports = s3eDebugGetReportCount();
    renderer->PopState();
    EXPECT_EQ(reports + 1, s3eDebugGetReportCount());
    // The bottom state stays in place, so there is still a current state to draw with after one
    // pop too many.
    EXPECT_EQ(1, renderer->GetStateDepth());
    for (int i = 1; i <= 20; ++i) {
        renderer->PushState();
        // Marks each level with its own number, so the way back down can tell that growing the
        // stack kept every state and its order.
        renderer->SetOffset(float(i), 0);
    }
    EXPECT_EQ(21, renderer->GetStateDepth());
    for (int i = 20; i >= 1; --i) {
        EXPECT_FLOAT_EQ(float(i), renderer->GetState().offsetX);
        renderer->PopState();
    }
    EXPECT_FLOAT_EQ(0, renderer->GetState().offsetX);
    EXPECT_EQ(reports + 1, s3eDebugGetReportCount());
}

// A quad that is still waiting must not be lost when the buffers go: releasing them first sends
// out what is pending, as the draw in the first recorded frame shows.
TEST_F(BatchTest, ReleasingBuffersFreesThemAndLeavesNothingToDraw)
{
    Quad(0, 0);
    size_t buffers = device.LiveBufferCount();
    EXPECT_EQ(2u, buffers);
    renderer->ReleaseBuffers();
    EXPECT_EQ(0u, device.LiveBufferCount());
    EXPECT_EQ(2u, device.Frames().size());  // the last frame, then one more
    EXPECT_EQ(1u, device.Frames()[0].draws.size());
    // Without buffers a draw is refused with -1, the same answer as when the frame is full.
    EXPECT_EQ(-1, Quad(0, 0));
}

}  // namespace
