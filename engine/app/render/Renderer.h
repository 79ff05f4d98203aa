#pragma once
// The one 2D batch renderer. Callers describe what to draw through a stack
// of render states (transform, textures, mask, blend mode, colour, scissor)
// and hand over vertices; the renderer transforms them on the CPU, appends
// them to one vertex array that serves the whole frame, and gathers their
// indices into batches, each of which becomes one draw call. Colours,
// offsets and model matrices are applied to the vertices, and regions of one
// GPU texture (a texture page) are one texture, so a draw joins a batch
// whenever the GPU would draw it in the batch's state.
//
// A draw may join an earlier open batch than the last one when it overlaps
// nothing drawn in the batches after that one: moved before them it looks
// the same. When it does overlap one of them but its like overlaps none, the
// like moves up to the end and takes the draw. So a row of cards, each a
// picture, a band, an icon and a text, is a handful of draw calls rather than
// four a card. Only draws whose place on the screen their x and y alone
// decide are compared, under the same view and projection: flat draws (z 0),
// or draws whose depth neither moves them (a projection without perspective
// that takes nothing of z into x and y) nor is written (so that no depth
// test depends on the order); anything else keeps its place. The open
// batches go out in order when the frame or view ends, a line strip is
// drawn, or Flush is called. At the end of the frame the vertices and
// indices go to the GPU once.
//
// The scissor of a fresh state is empty, and an empty scissor draws nothing:
// the virtual screen sets one for each scene (or call ResetScissor).
#include <cstdint>
#include <set>
#include <vector>

#include "engine/app/app/EngineServices.h"
#include "engine/app/render/RenderState.h"
#include "engine/app/render/RenderTypes.h"
#include "engine/app/render/ShaderManager.h"
#include "engine/core/RefCount.h"
#include "platform/linux/RenderDevice.h"

namespace Vesk {

class Texture;
class Renderer;

// Drawing that another part does at the end of each frame through the
// renderer (into textures: those views come after the frame's own), and the
// GPU objects that part lets go of before the renderer's buffers go.
class FrameEndWork {
public:
    virtual ~FrameEndWork() = default;
    virtual void DrawAtFrameEnd(Renderer& renderer) = 0;
    virtual void ReleaseGpuObjects() = 0;
};

// The GPU vertex: position, colour (normalised bytes), texture coordinate.
struct RenderVertex {
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(RenderVertex) == 24, "the vertex layout is 24 bytes");

class Renderer : public AppRenderer {
public:
    static constexpr uint32_t kMaxVertices = 65536;
    static constexpr uint32_t kMaxIndices = 65536;
    static constexpr int kStackEntries = 16;
    static constexpr uint16_t kNoView = 0xFFFF;

    // Draws through the current render device (see GetRenderDevice).
    Renderer();
    explicit Renderer(RenderDevice& device);
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- frame and views ---
    // Makes the frame's buffers (once). Shader variants are built when a
    // batch first needs them (building all of them cost a quarter of the
    // start-up); a variant that does not build is reported once as an error
    // naming its key, and ShadersReady is false from then on.
    void CreateBuffers() override;
    bool ShadersReady() const { return m_shadersReady; }
    void ResetStates();
    void BeginFrame(Texture* target);
    // The application's frame: ResetStates, then BeginFrame on the back buffer.
    void BeginFrame() override;
    // Becomes the engine's renderer (GetRenderer).
    void MakeCurrent() override;
    // A new view drawing into target (null: the output surface); a given
    // clear colour (0xRRGGBBAA) clears it, with depth 1 and stencil 0.
    void BeginView(Texture* target, const uint32_t* clearColor);
    void EndFrame() override;
    // One part's drawing at the end of each frame (null: none).
    void SetFrameEndWork(FrameEndWork* work) { m_frameEndWork = work; }
    FrameEndWork* GetFrameEndWork() const { return m_frameEndWork; }
    // Frames begun so far.
    uint32_t GetFrameNumber() const { return m_frameNumber; }
    void Flush();
    void FlushIfPending();
    void ReleaseBuffers() override;

    // --- drawing ---
    // positions: vertexCount points; texcoords and colours one per vertex or
    // null; indices relative to the call's first vertex, or null for
    // 0 .. vertexCount - 1 (indexCount is then vertexCount). Without
    // texcoords at most four vertices are taken (the default quad corners).
    void DrawTriangles(int vertexCount, const Vec3* positions, const Vec2* texcoords, const uint32_t* colors,
                       bool colorMode, int indexCount, const uint16_t* indices);
    void DrawLines(int vertexCount, const Vec3* positions, const uint32_t* colors, bool colorMode, int indexCount,
                   const uint16_t* indices);
    // Each strip is its own draw call, so two strips are never joined.
    void DrawLineStrip(int vertexCount, const Vec3* positions, const uint32_t* colors, bool colorMode,
                       int indexCount, const uint16_t* indices);
    // One quad (corners top-left, top-right, bottom-right, bottom-left) as
    // two triangles; answers the number of its last vertex in the frame, 0
    // when it would leave the target as it was (every colour zero under a
    // blending state) and is left out, or -1 when the frame is full.
    int DrawQuad(const Vec3 positions[4], const Vec2* texcoords, const uint32_t* colors, bool colorMode);

    // --- what draws would draw ---
    // Until EndDrawHash nothing is drawn: what each draw would draw goes into
    // a hash instead (its points mapped by toLocal, colours, texture
    // coordinates, GPU textures, pictures still decoding and the state the
    // GPU draws it in), so that a part can tell whether it looks as before.
    void BeginDrawHash(const Matrix44& toLocal);
    uint64_t EndDrawHash();
    bool IsHashingDraws() const { return m_hashing; }
    // Whether a draw hashed since BeginDrawHash wants a picture whose pixels
    // are not in (given back, or on their way).
    bool HashWantsPictures() const { return m_hashWantsPictures; }
    // Asks again for the given-back pictures of those draws (decoded on the
    // workers where the program allows it); true while any is on its way.
    bool RequestHashedPictures();

    // --- state ---
    void PushState();
    // An unbalanced pop is reported and ignored.
    void PopState();
    void SetTextures(Texture* base, Texture* alpha);
    void SetMask(Texture* mask, const Matrix44& maskTransform, float x0, float y0, float x1, float y1, float u0,
                 float v0, float u1, float v1, uint8_t maskFlag);
    void SetBlendMode(int32_t mode);
    void SetScissor(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetScissor(const int32_t rect[4]) { SetScissor(rect[0], rect[1], rect[2], rect[3]); }
    void ResetScissor() override;
    void SetColor(uint32_t rgba, bool premultiply);
    void MultiplyColor(uint32_t rgba, bool premultiply);
    uint32_t GetColor(bool unpremultiply) const;
    void SetViewMatrix(const Matrix44& m);
    void SetProjectionMatrix(const Matrix44& m);
    void SetViewProjection(const Matrix44& view, const Matrix44& projection);
    const Matrix44& GetViewMatrix() const { return Current().view; }
    const Matrix44& GetProjectionMatrix() const { return Current().projection; }
    void SetModelMatrix(const Matrix44& m);
    void SetModelTransform(const Transform43& t);
    void SetOffset(float x, float y);
    void SetDistanceFieldParams(float p1, float p2, float p3, const float outlineColor[4], float p4);
    void DisableDistanceField();
    static const Vec2* GetQuadUVs(int orientation);

    int32_t GetSurfaceWidth() const;
    int32_t GetSurfaceHeight() const;
    int32_t GetDeviceWidth() const;
    int32_t GetDeviceHeight() const;

    // --- inspection ---
    const RenderState& GetState() const { return Current(); }
    int GetStateDepth() const { return m_depth; }
    uint16_t GetViewId() const { return m_view; }
    uint32_t GetCommittedIndexCount() const { return m_committedIndices; }
    size_t GetOpenBatchCount() const { return m_openBatches; }
    uint32_t GetFrameVertexCount() const { return m_frameVertices; }
    uint32_t GetPendingIndexCount() const { return m_pendingIndices; }
    uint32_t GetPendingVertexCount() const { return m_pendingVertices; }
    ShaderManager& GetShaderManager() { return m_shaders; }
    RenderDevice& GetDevice() { return m_device; }

private:
    RenderState& Current() { return m_stack[size_t(m_depth - 1)]; }
    const RenderState& Current() const { return m_stack[size_t(m_depth - 1)]; }
    void DrawPrimitives(uint32_t primitive, int vertexCount, const Vec3* positions, const Vec2* texcoords,
                        const uint32_t* colors, bool colorMode, int indexCount, const uint16_t* indices);
    void SetPrimitive(uint32_t primitive);
    void ReportFailedVariant(uint32_t key);
    struct Area {
        float x0, y0, x1, y1;
        bool Overlaps(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    // A run of draws that the GPU draws in one state, with where they lie.
    struct Batch {
        RenderState state;
        RefPtr<Texture> textures[3];  // held until the batch is drawn, whoever lets go of them meanwhile
        std::vector<uint16_t> indices;
        Area bounds{};                // of all its draws
        std::vector<Area> areas;      // of its draws, a few merged when there are many
        bool movable = true;          // every draw placed by its x and y alone (see ChooseBatch)
        bool Overlaps(const Area& area) const;
    };
    // The open batch the draw of these frame vertices goes into: an earlier
    // one with the current state where nothing after it is in the way, else
    // a new one at the end.
    Batch& ChooseBatch(uint32_t firstVertex, int vertexCount);
    // Whether the open batch at this place of the drawing order overlaps
    // nothing in the open batches after it (drawn after them it would look
    // the same).
    bool CanMoveToEnd(size_t index) const;
    void SubmitBatch(const Batch& batch);
    // A texture of the current state is still being decoded: its draws are left out.
    bool PicturePending() const;
    void WriteVertex(RenderVertex& out, const Vec3& p, const Vec2* uv, const uint32_t* color, bool colorMode) const;
    // Every vertex colour of the draw is zero and the state blends: every
    // shader variant then outputs zero, which leaves the target as it was.
    bool LeavesTargetAsItWas(const RenderVertex* vertices, int count) const;
    void HashDraw(uint32_t primitive, int vertexCount, const Vec3* positions, const Vec2* texcoords,
                  const uint32_t* colors, bool colorMode, int indexCount, const uint16_t* indices);
    void Hash(const void* data, size_t bytes);

    RenderDevice& m_device;
    ShaderManager m_shaders;
    s3eRender::VertexLayout m_layout;
    s3eRender::VertexBufferHandle m_vertexBuffer;
    s3eRender::IndexBufferHandle m_indexBuffer;
    std::vector<RenderVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    uint32_t m_frameVertices = 0;
    uint32_t m_committedIndices = 0;
    uint32_t m_pendingIndices = 0;
    uint32_t m_pendingVertices = 0;

    uint16_t m_view = 0;
    int32_t m_viewRect[4] = {0, 0, 0, 0};
    uint32_t m_clearColor = 0;
    Texture* m_target = nullptr;

    std::vector<Batch> m_batches;  // the first m_openBatches are open, the rest kept for their storage
    std::vector<uint32_t> m_order;  // the open batches' slots in drawing order (moving one is cheap)
    size_t m_openBatches = 0;
    std::vector<RenderState> m_stack;
    int m_depth = 1;
    bool m_shadersReady = true;
    std::set<uint32_t> m_failedKeys;
    FrameEndWork* m_frameEndWork = nullptr;
    uint32_t m_frameNumber = 0;
    bool m_hashing = false;
    uint64_t m_hash = 0;
    Matrix44 m_hashToLocal;
    bool m_hashWantsPictures = false;
    std::vector<Texture*> m_hashMissing;  // the pictures not in of the draws hashed, not owned
};

// The engine's one renderer, once the application has made it (else null).
Renderer* GetRenderer();
void SetRenderer(Renderer* renderer);
// Fills the application's renderer slot so that it makes a Renderer on the
// platform's OpenGL device (the program calls it before starting).
void UseEngineRenderer();

}  // namespace Vesk
