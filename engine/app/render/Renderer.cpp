/*
 * Collects draws into batches and hands them to the device. Each draw's vertices are transformed
 * on the CPU into one array that lasts the frame, and its indices join an open batch that draws
 * alike. Flush submits the open batches, and EndFrame uploads both arrays once before the device's
 * Frame. Every batch keeps a copy of the state it was opened with, so later state changes touch
 * only later draws. CreateBuffers must run before drawing, and BeginFrame before a frame's draws.
 * Between BeginDrawHash and EndDrawHash the same draw calls feed a hash instead.
 */
#include "engine/app/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Texture.h"
#include "platform/s3eDebug.h"

namespace Vesk {

using namespace s3eRender;

// --- render state ------------------------------------------------------------------

uint64_t BlendStateBits(int32_t mode)
{
    // With the premultiplied pair the result is source + target * (1 - source alpha). Both modes
    // share these factors: the adding one differs only in WriteVertex, which sets the alpha of
    // colours given with colorMode to 0 so that the target stays whole. LeavesTargetAsItWas relies
    // on 0 meaning that nothing is blended.
    switch (mode) {
        case kBlendPremultiplied:
        case kBlendAddPremultiplied: return BlendFunc(BlendOne, BlendInvSrcAlpha);
        case kBlendAlpha: return BlendFunc(BlendSrcAlpha, BlendInvSrcAlpha);
        case kBlendAdditive: return BlendFunc(BlendOne, BlendOne);
        case kBlendMultiply: return BlendFunc(BlendDstColor, BlendInvSrcAlpha);
        default: return 0;
    }
}

namespace {
// Compares bits, not values: a NaN equals itself and -0 differs from 0. T may be a whole array, as
// with scissor or sdf, but must have no padding, whose bytes could differ between equal values.
template <class T>
bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

namespace {
// Only looks, without loading anything: a texture that has no GPU texture yet compares like no
// texture at all, which is why SetTextures and SetMask load theirs first.
const void* GpuOf(const Texture* t) { return t ? static_cast<const void*>(t->GetNative()) : nullptr; }
}  // namespace

bool RenderState::DrawsLike(const RenderState& o) const
{
    // A field that reaches the GPU per batch has to be compared here, or a draw could join a batch
    // and take on that batch's value. Colour, offset and model matrix are already worked into the
    // vertices.
    if (stateBits != o.stateBits || !(view == o.view) || !(projection == o.projection) ||
        GpuOf(baseTexture) != GpuOf(o.baseTexture) || GpuOf(alphaTexture) != GpuOf(o.alphaTexture) ||
        GpuOf(maskTexture) != GpuOf(o.maskTexture) || distanceField != o.distanceField ||
        !SameBytes(scissor, o.scissor) || blendMode != o.blendMode || programOverride != o.programOverride ||
        !SameBytes(alphaThreshold, o.alphaThreshold))
        return false;
    // The mask's mapping and the distance field's settings count only where they are used.
    if (GpuOf(maskTexture) &&
        (!SameBytes(maskRect, o.maskRect) || !(maskMapping == o.maskMapping) || maskFlag != o.maskFlag))
        return false;
    return !distanceField || (SameBytes(outlineColor, o.outlineColor) && SameBytes(sdf, o.sdf));
}

// --- renderer -----------------------------------------------------------------------

namespace {
Renderer* g_renderer = nullptr;

// Each row is the one above it moved on by one corner, so the picture turns by a quarter each
// time: corner 0 takes (0,0), (0,1), (1,1), (1,0) in rows 0 to 3.
const Vec2 kQuadUVs[4][4] = {
    {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
    {{0, 1}, {0, 0}, {1, 0}, {1, 1}},
    {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
    {{1, 0}, {1, 1}, {0, 1}, {0, 0}},
};

// Truncates rather than rounds: 200 at alpha 128 gives 100.39, stored as 100. At alpha 255 the
// factor is exactly 1 and the channel stays as it was.
uint8_t Premultiplied(uint8_t channel, uint8_t alpha) { return uint8_t(float(channel) * (float(alpha) / 255.0f)); }

uint32_t PremultiplyColor(uint32_t c)
{
    uint8_t a = ColorA(c);
    return MakeColor(Premultiplied(ColorR(c), a), Premultiplied(ColorG(c), a), Premultiplied(ColorB(c), a), a);
}

// White leaves the other colour unchanged, as x * 255 / 255 is x. Other products lose their
// fraction: 128 * 128 / 255 is 64.
uint32_t MultiplyColors(uint32_t s, uint32_t c)
{
    return MakeColor(uint8_t(ColorR(s) * ColorR(c) / 255), uint8_t(ColorG(s) * ColorG(c) / 255),
                     uint8_t(ColorB(s) * ColorB(c) / 255), uint8_t(ColorA(s) * ColorA(c) / 255));
}

// For one draw: a picture from a texture page drawn with coordinates outside
// 0..1 (tiled, or clamped to its edges) draws from its own file, since the
// page holds other pictures there. Within the slack the page's border of
// repeated edge pixels gives what the picture's own edges would.
class OwnTextureForDraw {
public:
    // Swaps the texture in the state itself, so it has to be made before the vertices are written
    // and the batch is chosen: both read baseTexture. A picture tiled with coordinates up to 3 is
    // swapped, while 1.0005 lies within the slack and stays on its page.
    OwnTextureForDraw(RenderState& state, const Vec2* uvs, int count) : m_state(state), m_saved(state.baseTexture)
    {
        Texture* t = state.baseTexture;
        if (!t || !uvs || !t->HasOwnFile()) return;
        constexpr float kSlack = 1e-3f;
        for (int i = 0; i < count; ++i) {
            if (uvs[i].x < -kSlack || uvs[i].y < -kSlack || uvs[i].x > 1 + kSlack || uvs[i].y > 1 + kSlack) {
                state.baseTexture = t->GetOwnTexture();
                return;
            }
        }
    }
    // Puts the page's picture back on every way out of the draw, so the swap never reaches the
    // next draw or a pushed copy of the state.
    ~OwnTextureForDraw() { m_state.baseTexture = m_saved; }
    OwnTextureForDraw(const OwnTextureForDraw&) = delete;
    OwnTextureForDraw& operator=(const OwnTextureForDraw&) = delete;

private:
    RenderState& m_state;
    Texture* m_saved;
};

// Loads the texture if needed and counts it as drawn. The GPU texture is read last, since the load
// may be what creates it.
NativeTexture* Gpu(Texture* t)
{
    if (!t) return nullptr;
    t->RequestLoad(t->GetPremultiply());
    t->NoteDrawn();
    return t->GetNative();
}

// A texture set for a draw: a draw into a hash (a card front held in its
// cell) loads one never loaded, as the hash tells textures apart by their
// GPU texture, but neither counts as drawing it nor brings back pixels it
// gave back.
void SetForDraw(Texture* t, bool hashing)
{
    if (t && !hashing) Gpu(t);
    else if (t && !t->GetNative()) t->RequestLoad(t->GetPremultiply());
}

bool Decoding(const Texture* t) { return t && t->IsDecoding(); }
}  // namespace

Renderer* GetRenderer() { return g_renderer; }
void SetRenderer(Renderer* renderer) { g_renderer = renderer; }

// Takes the device in place at this moment: a SetRenderDevice call made later does not reach a
// renderer that already exists.
Renderer::Renderer() : Renderer(GetRenderDevice()) {}

Renderer::Renderer(RenderDevice& device) : m_device(device), m_shaders(device), m_stack(kStackEntries)
{
    // 12 bytes of position, 4 of colour and 8 of texture coordinates, in this order. EndFrame
    // uploads the RenderVertex array as raw bytes, so a change to that struct needs the same
    // change here.
    m_layout.Add(Attrib::Position, 3, AttribType::Float)
        .Add(Attrib::Color0, 4, AttribType::Uint8, true)
        .Add(Attrib::TexCoord0, 2, AttribType::Float);
}

Renderer::~Renderer()
{
    if (IsValid(m_vertexBuffer)) m_device.Destroy(m_vertexBuffer);
    if (IsValid(m_indexBuffer)) m_device.Destroy(m_indexBuffer);
    if (g_renderer == this) g_renderer = nullptr;
}

// Can be called again, also after ReleaseBuffers: only what is absent gets made. The arrays take
// their full size at once, so writing a vertex never moves them. While m_vertices is empty, draws
// return without doing anything.
void Renderer::CreateBuffers()
{
    if (!IsValid(m_vertexBuffer)) m_vertexBuffer = m_device.CreateDynamicVertexBuffer(kMaxVertices, m_layout);
    if (!IsValid(m_indexBuffer)) m_indexBuffer = m_device.CreateDynamicIndexBuffer(kMaxIndices);
    if (m_vertices.empty()) m_vertices.assign(kMaxVertices, RenderVertex{});
    if (m_indices.empty()) m_indices.assign(kMaxIndices, 0);
    m_device.SetDebug(0);
}

void Renderer::ReportFailedVariant(uint32_t key)
{
    m_shadersReady = false;
    if (!m_failedKeys.insert(key).second) return;  // once per variant, not once per batch
    std::fprintf(stderr, "Renderer: the shader variant with the key %u does not build\n", unsigned(key));
    S3E_ASSERT_X("RENDER", false, "Flush", 0, "The shader variant with the key %u does not build.", unsigned(key));
}

// Resetting the stack ahead of the flush inside BeginFrame does no harm to batches still open, as
// they carry their own copy of the state.
void Renderer::BeginFrame()
{
    ResetStates();
    BeginFrame(nullptr);
}

void Renderer::MakeCurrent() { SetRenderer(this); }

void UseEngineRenderer()
{
    GetEngineServiceFactories().renderer = []() -> AppRenderer* { return new Renderer(); };
}

// Only the bottom entry is renewed. Those above it may hold old values, but PushState overwrites
// an entry before it becomes current.
void Renderer::ResetStates()
{
    m_depth = 1;
    m_stack[0] = RenderState{};
}

void Renderer::BeginFrame(Texture* target)
{
    // Has to come before the view number changes: SubmitBatch submits to m_view, and leftover
    // draws belong to the view they were made for.
    FlushIfPending();
    ++m_frameNumber;
    Texture::CountFrame();
    m_view = kNoView;
    uint32_t clear = 0;
    BeginView(target, &clear);
}

// Starts the next view of the frame, drawing into the target or, when that is null or has no GPU
// texture, onto the surface. Without a clear colour no clear is set for the view. Open batches go
// out first, into the view before it.
void Renderer::BeginView(Texture* target, const uint32_t* clearColor)
{
    FlushIfPending();
    ++m_view;
    m_target = target;
    NativeTexture* native = target ? Gpu(target) : nullptr;
    int32_t width = native ? native->GetWidth() : GetSurfaceWidth();
    int32_t height = native ? native->GetHeight() : GetSurfaceHeight();
    m_viewRect[0] = m_viewRect[1] = 0;
    m_viewRect[2] = width;
    m_viewRect[3] = height;
    // Batches overlap and blend over one another, so the device must keep the order in which Flush
    // submits them.
    m_device.SetViewSequential(m_view, true);
    m_device.SetViewFrameBuffer(m_view, native ? native->GetFrameBuffer() : FrameBufferHandle{});
    m_device.SetViewRect(m_view, int(uint16_t(0)), int(uint16_t(0)), int(uint16_t(width)), int(uint16_t(height)));
    if (clearColor) {
        m_clearColor = *clearColor;
        m_device.SetViewClear(m_view, ClearColor | ClearDepth, m_clearColor, 1.0f, 0);
    }
}

void Renderer::EndFrame()
{
    // The frame-end work draws through this same renderer, on top of everything else, so the
    // frame's own batches go out first and its batches need a flush of their own.
    FlushIfPending();
    if (m_frameEndWork && !m_vertices.empty()) {
        m_frameEndWork->DrawAtFrameEnd(*this);
        FlushIfPending();
    }
    // Every accepted draw adds at least one index, so no committed indices means no vertices
    // either, and both counters already stand at 0. The device's Frame is not called then.
    if (m_committedIndices == 0) return;
    // The batches submitted so far only name ranges of these buffers. The upload waits until the
    // last flush so that one copy serves them all, and it has to precede Frame. An index takes 2
    // bytes.
    m_device.UpdateDynamicIndexBuffer(m_indexBuffer, 0, m_indices.data(), m_committedIndices * 2);
    m_device.UpdateDynamicVertexBuffer(m_vertexBuffer, 0, m_vertices.data(),
                                       m_frameVertices * uint32_t(sizeof(RenderVertex)));
    m_committedIndices = 0;
    m_frameVertices = 0;
    m_device.Frame();
}

void Renderer::SubmitBatch(const Batch& batch)
{
    // A batch without indices would draw nothing: no draw call is made for it.
    const uint32_t count = uint32_t(batch.indices.size());
    if (count == 0) return;
    // The batch's indices go behind those already committed this frame. DrawPrimitives and
    // DrawQuad have checked committed, pending and new indices together against kMaxIndices, so
    // there is room.
    std::copy(batch.indices.begin(), batch.indices.end(), m_indices.begin() + m_committedIndices);
    const RenderState& s = batch.state;
    Matrix44 identity;
    m_device.SetViewTransform(m_view, identity.m, identity.m);
    Matrix44 transform = s.projection * s.view;
    m_device.SetTransform(transform.m);
    // Indices count from the start of the frame's vertex array, not from the batch's first vertex,
    // so every batch binds the whole buffer.
    m_device.SetVertexBuffer(0, m_vertexBuffer, 0, kMaxVertices);
    m_device.SetIndexBuffer(m_indexBuffer, m_committedIndices, count);
    ProgramHandle program;
    // A program of the caller's own is used as it is: neither a shader key is computed nor
    // ApplyState called for it.
    if (s.programOverride) {
        program = s.programOverride->GetProgram();
    } else {
        uint32_t key = ComputeShaderKey(s);
        UberShader* shader = m_shaders.Find(key);
        if (!shader) {
            shader = m_shaders.GetUberShader(key);
            if (!shader) ReportFailedVariant(key);
        }
        if (shader) {
            program = shader->GetProgram();
            shader->ApplyState(s);
        }
    }
    m_device.SetState(s.stateBits | BlendStateBits(s.blendMode), 0);
    m_device.SetScissor(uint16_t(s.scissor[0]), uint16_t(s.scissor[1]), uint16_t(s.scissor[2]),
                        uint16_t(s.scissor[3]));
    m_device.Submit(m_view, program, 0);
    m_committedIndices += count;
}

void Renderer::Flush()
{
    // Goes by m_order rather than by slot, since ChooseBatch may have moved a batch to the end.
    // Clearing the vectors keeps their memory for the batches that take these slots next.
    for (size_t i = 0; i < m_openBatches; ++i) {
        Batch& batch = m_batches[m_order[i]];
        SubmitBatch(batch);
        batch.indices.clear();
        batch.areas.clear();
        // The references are let go only after the batch has been submitted.
        for (RefPtr<Texture>& held : batch.textures) held.Reset();
    }
    m_openBatches = 0;
    // The vertices stay where they were written; they merely pass from pending to committed. The
    // sum of both counters, where the next draw writes, does not change.
    m_frameVertices += m_pendingVertices;
    m_pendingVertices = m_pendingIndices = 0;
}

bool Renderer::PicturePending() const
{
    // A picture still being decoded is left out until its pixels are in.
    const RenderState& s = Current();
    return Decoding(s.baseTexture) || Decoding(s.alphaTexture) || Decoding(s.maskTexture);
}

namespace {

// True when the state's view and projection take nothing of a vertex's z
// into its place on the screen, and nothing of x and y into w (no
// perspective): there, x and y alone say where a draw lands.
bool DepthKeepsPlace(const RenderState& state)
{
    const Matrix44 m = state.projection * state.view;
    return m.At(2, 0) == 0 && m.At(2, 1) == 0 && m.At(2, 3) == 0 && m.At(0, 3) == 0 && m.At(1, 3) == 0;
}

}  // namespace

// Finds the batch for a draw whose vertices are already written, or opens one. It looks from the
// newest batch backwards for one that draws alike, past batches whose order against this draw does
// not matter. The returned reference holds only until the next call, which may grow m_batches.
Renderer::Batch& Renderer::ChooseBatch(uint32_t firstVertex, int vertexCount)
{
    // How far back a draw looks, and how many areas a batch keeps apart:
    // enough for a table of cards, little enough to stay cheap per draw.
    constexpr size_t kLookBack = 32;
    constexpr size_t kAreasKept = 64;
    const RenderState& current = Current();
    Area area{0, 0, 0, 0};
    bool flat = true;  // every vertex at z 0
    for (int i = 0; i < vertexCount; ++i) {
        const RenderVertex& v = m_vertices[firstVertex + uint32_t(i)];
        if (i == 0) area = {v.x, v.y, v.x, v.y};
        area = {std::min(area.x0, v.x), std::min(area.y0, v.y), std::max(area.x1, v.x), std::max(area.y1, v.y)};
        flat = flat && v.z == 0;
    }
    // Where depth neither moves a draw on the screen nor is written, it does
    // not matter in which order draws of any depth go (the HUD's parts stand
    // at depths of their own under an orthographic projection).
    const bool movable = (flat || DepthKeepsPlace(current)) && !(current.stateBits & s3eRender::kStateWriteZ);
    // Lines have no width of their own: a pixel around them counts as theirs.
    if (current.Primitive() != kPrimTriangles) area = {area.x0 - 1, area.y0 - 1, area.x1 + 1, area.y1 + 1};

    Batch* target = nullptr;
    // m_openBatches stands for no match, as valid positions lie below it.
    size_t match = m_openBatches;
    bool blocked = false;
    for (size_t i = m_openBatches, looked = 0; i > 0 && looked < kLookBack; --i, ++looked) {
        Batch& batch = m_batches[m_order[i - 1]];
        if (current.DrawsLike(batch.state)) {
            match = i - 1;
            break;
        }
        // Only movable draws move, and only past movable batches seen the same way.
        if (!movable || !batch.movable || !(current.view == batch.state.view) ||
            !(current.projection == batch.state.projection))
            break;
        // An overlap does not end the search: the matching batch further back may still be able to
        // come forward to this draw.
        blocked = blocked || batch.Overlaps(area);
    }
    // With open batches A, B and a draw like A: if the draw does not touch B, it joins A and is
    // drawn before B. If it touches B but A does not, the order becomes B, A and A takes the draw.
    // If A touches B as well, a new batch is opened.
    if (match < m_openBatches) {
        if (!blocked) {
            target = &m_batches[m_order[match]];
        } else if (CanMoveToEnd(match)) {
            // The draw is in the way of its like, but that batch is in nobody's
            // way after it: the batch moves up to the end and takes the draw.
            std::rotate(m_order.begin() + std::ptrdiff_t(match), m_order.begin() + std::ptrdiff_t(match) + 1,
                        m_order.begin() + std::ptrdiff_t(m_openBatches));
            target = &m_batches[m_order[m_openBatches - 1]];
        }
    }
    // A draw that cannot move still joins the last batch when it draws alike.
    if (!target) {
        // The open batches take the first slots, in the order m_order says.
        if (m_openBatches == m_batches.size()) {
            m_batches.emplace_back();
            m_order.push_back(0);
        }
        // Moving batches only rearranges the first m_openBatches entries of m_order, which
        // together name slots 0 to m_openBatches - 1. The slot with the next number is therefore
        // free.
        m_order[m_openBatches] = uint32_t(m_openBatches);
        target = &m_batches[m_openBatches++];
        target->state = current;
        // The state's texture pointers own nothing. These references keep the textures alive until
        // Flush, even if the caller lets go of them right after the draw.
        target->textures[0] = current.baseTexture;
        target->textures[1] = current.alphaTexture;
        target->textures[2] = current.maskTexture;
        target->bounds = area;
        target->movable = movable;
    }
    target->bounds = {std::min(target->bounds.x0, area.x0), std::min(target->bounds.y0, area.y0),
                      std::max(target->bounds.x1, area.x1), std::max(target->bounds.y1, area.y1)};
    // One draw that cannot move pins the whole batch from then on.
    target->movable = target->movable && movable;
    if (target->areas.size() < kAreasKept) {
        target->areas.push_back(area);
    } else {
        // Many draws: the last area grows to take this one, which only ever
        // keeps more draws in their place.
        Area& last = target->areas.back();
        last = {std::min(last.x0, area.x0), std::min(last.y0, area.y0), std::max(last.x1, area.x1),
                std::max(last.y1, area.y1)};
    }
    return *target;
}

bool Renderer::Batch::Overlaps(const Area& area) const
{
    // The bounds enclose all the areas, so a miss here settles it without going through up to 64
    // of them.
    if (!bounds.Overlaps(area)) return false;
    for (const Area& drawn : areas)
        if (drawn.Overlaps(area)) return true;
    return false;
}

// Only asks whether the batch's own areas overlap anything drawn after it. That the later batches
// are movable and seen with the same view and projection has already been established by the
// search in ChooseBatch.
bool Renderer::CanMoveToEnd(size_t index) const
{
    const Batch& moving = m_batches[m_order[index]];
    if (!moving.movable) return false;
    for (size_t later = index + 1; later < m_openBatches; ++later) {
        const Batch& batch = m_batches[m_order[later]];
        if (!batch.bounds.Overlaps(moving.bounds)) continue;
        for (const Area& drawn : moving.areas)
            if (batch.Overlaps(drawn)) return false;
    }
    return true;
}

void Renderer::FlushIfPending()
{
    if (m_openBatches) Flush();
}

void Renderer::ReleaseBuffers()
{
    // Draws still waiting are finished while the buffers they refer to exist.
    EndFrame();
    if (m_frameEndWork) m_frameEndWork->ReleaseGpuObjects();
    if (IsValid(m_vertexBuffer)) m_device.Destroy(m_vertexBuffer);
    if (IsValid(m_indexBuffer)) m_device.Destroy(m_indexBuffer);
    // Empty handles keep the destructor from destroying the buffers again and let CreateBuffers
    // make new ones.
    m_vertexBuffer = VertexBufferHandle{};
    m_indexBuffer = IndexBufferHandle{};
    // Swapping with an empty vector gives the memory back, which clear() would not. The empty
    // m_vertices also turns draws away until CreateBuffers has run again.
    std::vector<RenderVertex>().swap(m_vertices);
    std::vector<uint16_t>().swap(m_indices);
    ResetStates();
    m_device.Frame();
}

// --- drawing ---------------------------------------------------------------------------

void Renderer::SetPrimitive(uint32_t primitive)
{
    RenderState& s = Current();
    if (s.Primitive() == primitive) return;
    s.stateBits = (s.stateBits & ~kStatePtMask) | (uint64_t(primitive) << kStatePtShift);
}

// Works model matrix, offset and colours into the vertex, so draws that differ only in these can
// share a batch. The offset is added after the model matrix and is not scaled or turned by it.
void Renderer::WriteVertex(RenderVertex& out, const Vec3& p, const Vec2* uv, const uint32_t* color,
                           bool colorMode) const
{
    const RenderState& s = Current();
    const float* m = s.model.m;
    out.x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12] + s.offsetX;
    out.y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13] + s.offsetY;
    out.z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    uint32_t c = s.color;
    // With colorMode the vertex colour replaces the state's colour: (200, 100, 50, 128) becomes
    // (100, 50, 25, 128), or alpha 0 when adding. Without it, the premultiplied vertex colour is
    // multiplied by the state's colour.
    if (color && colorMode) {
        uint8_t a = ColorA(*color);
        c = MakeColor(uint8_t(ColorR(*color) * a / 255.0f), uint8_t(ColorG(*color) * a / 255.0f),
                      uint8_t(ColorB(*color) * a / 255.0f), uint8_t(s.blendMode == kBlendAddPremultiplied ? 0 : a));
    } else if (color) {
        c = MultiplyColors(s.color, PremultiplyColor(*color));
    }
    out.r = ColorR(c);
    out.g = ColorG(c);
    out.b = ColorB(c);
    out.a = ColorA(c);
    Texture* t = s.baseTexture;
    // Leaves u and v as they were in the slot. HashDraw passes in a zeroed vertex, so old values
    // cannot get into the hash.
    if (!t || !uv) return;
    const Vec2* q = t->GetUVs();
    float u = uv->x, v = uv->y;
    // Places 0..1 within the picture's corners on its page: with q[0].x 0.25 and q[1].x 0.5, u =
    // 0.5 on the top edge gives 0.375. The weights (1 - v) and v pass from the top edge to the
    // bottom one.
    if (!t->IsRotated()) {
        out.u = q[0].x + (q[1].x - q[0].x) * u * (1 - v) + (q[2].x - q[3].x) * u * v;
        out.v = q[0].y + (q[3].y - q[0].y) * v * (1 - u) + (q[2].y - q[1].y) * u * v;
    } else {
        // On its page a rotated picture has its own v running along x and its own u along y, hence
        // the swapped roles.
        out.u = q[0].x + (q[3].x - q[0].x) * v * (1 - u) + (q[2].x - q[1].x) * u * v;
        out.v = q[0].y - (q[0].y - q[1].y) * u * (1 - v) - (q[3].y - q[2].y) * u * v;
    }
}

// With a colour and alpha of 0, each blend mode that has factors gives back the target's own
// colour.
bool Renderer::LeavesTargetAsItWas(const RenderVertex* vertices, int count) const
{
    const RenderState& s = Current();
    // A program of the caller's own may not scale by the vertex colour; a
    // depth write would still change the target.
    if (s.programOverride || !BlendStateBits(s.blendMode) || (s.stateBits & s3eRender::kStateWriteZ)) return false;
    for (int i = 0; i < count; ++i)
        if (vertices[i].r | vertices[i].g | vertices[i].b | vertices[i].a) return false;
    return true;
}

// Until EndDrawHash, draws are only hashed and write no vertices. toLocal takes the transformed
// positions back into the part's own units.
void Renderer::BeginDrawHash(const Matrix44& toLocal)
{
    m_hashing = true;
    m_hash = 1469598103934665603ull;  // FNV-1a
    m_hashToLocal = toLocal;
    m_hashWantsPictures = false;
    m_hashMissing.clear();
}

// Call it after the hashed draws: it asks for the pictures they lacked and empties the list. True
// means at least one is still being decoded, so its pixels are yet to come.
bool Renderer::RequestHashedPictures()
{
    bool coming = false;
    for (Texture* t : m_hashMissing) {
        if (!t->IsDecoding()) t->RequestLoad(t->GetPremultiply());
        coming = coming || t->IsDecoding();
    }
    m_hashMissing.clear();
    return coming;
}

uint64_t Renderer::EndDrawHash()
{
    m_hashing = false;
    return m_hash;
}

void Renderer::Hash(const void* data, size_t bytes)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) m_hash = (m_hash ^ p[i]) * 1099511628211ull;
}

// Hashes what decides how the draw looks, using WriteVertex so that model matrix, offset and
// colours count as they would when drawn. Depth, scissor, view and projection do not enter the
// hash.
void Renderer::HashDraw(uint32_t primitive, int vertexCount, const Vec3* positions, const Vec2* texcoords,
                        const uint32_t* colors, bool colorMode, int indexCount, const uint16_t* indices)
{
    if (vertexCount <= 0 || !positions) return;
    RenderState& s = Current();
    OwnTextureForDraw own(s, texcoords, vertexCount);
    for (Texture* t : {s.baseTexture, s.alphaTexture, s.maskTexture}) {
        if (!t || (!t->IsDecoding() && !t->PixelsGivenBack())) continue;
        m_hashWantsPictures = true;
        if (std::find(m_hashMissing.begin(), m_hashMissing.end(), t) == m_hashMissing.end())
            m_hashMissing.push_back(t);
    }
    // PicturePending is among the facts so that the hash changes once a picture has been decoded,
    // even if nothing else does.
    const uint32_t facts[] = {primitive,     uint32_t(s.blendMode), s.distanceField, s.maskFlag,
                              PicturePending(), uint32_t(vertexCount), uint32_t(indices ? indexCount : 0)};
    Hash(facts, sizeof facts);
    // Addresses tell textures apart only while the program runs, so a hash means nothing in
    // another run.
    const void* gpu[] = {GpuOf(s.baseTexture), GpuOf(s.alphaTexture), GpuOf(s.maskTexture), s.programOverride};
    Hash(gpu, sizeof gpu);
    Hash(&s.alphaThreshold, sizeof s.alphaThreshold);
    if (s.distanceField) Hash(s.sdf, sizeof s.sdf), Hash(s.outlineColor, sizeof s.outlineColor);
    if (GpuOf(s.maskTexture)) Hash(s.maskRect, sizeof s.maskRect), Hash(s.maskMapping.m, sizeof s.maskMapping.m);
    static const Vec2 kZero{};
    const bool textured = s.baseTexture != nullptr;
    const float* m = m_hashToLocal.m;
    for (int i = 0; i < vertexCount; ++i) {
        const Vec2* uv = nullptr;
        if (textured) uv = texcoords ? &texcoords[i] : (i < 4 ? &kQuadUVs[0][i] : &kZero);
        RenderVertex v{};
        WriteVertex(v, positions[i], uv, colors ? &colors[i] : nullptr, colorMode);
        // In the part's own units, to a sixteenth: where the part lies on
        // the screen does not count, a change of a sixteenth does.
        const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
        const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
        // Rounding to whole steps hides tiny differences: x values of 10.02 and 10.03 both become
        // 160, while 10.1 becomes 162.
        const int32_t q[4] = {int32_t(std::lround(x * 16)), int32_t(std::lround(y * 16)),
                              int32_t(std::lround(v.u * 65536)), int32_t(std::lround(v.v * 65536))};
        Hash(q, sizeof q);
        const uint8_t c[4] = {v.r, v.g, v.b, v.a};
        Hash(c, sizeof c);
    }
    if (indices && indexCount > 0) Hash(indices, size_t(indexCount) * sizeof(uint16_t));
}

void Renderer::DrawPrimitives(uint32_t primitive, int vertexCount, const Vec3* positions, const Vec2* texcoords,
                              const uint32_t* colors, bool colorMode, int indexCount, const uint16_t* indices)
{
    // Comes before the buffer and limit checks, so hashing works without buffers and in a full
    // frame.
    if (m_hashing) {
        HashDraw(primitive, vertexCount, positions, texcoords, colors, colorMode, indexCount, indices);
        return;
    }
    if (vertexCount <= 0 || !positions || m_vertices.empty()) return;
    if (!indices) indexCount = vertexCount;
    if (indexCount <= 0) return;
    // A draw that does not fit is left out whole; nothing is flushed to make room, since a flush
    // frees no space before EndFrame.
    if (m_committedIndices + m_pendingIndices + uint32_t(indexCount) > kMaxIndices) return;
    if (m_frameVertices + m_pendingVertices + uint32_t(vertexCount) > kMaxVertices) return;
    if (PicturePending()) return;
    SetPrimitive(primitive);
    if (primitive == kPrimLineStrip) FlushIfPending();  // strips stay apart
    OwnTextureForDraw own(Current(), texcoords, vertexCount);
    // The first free vertex of the frame. The pending counters move on only at the end, so a draw
    // dropped as invisible leaves its slots to the next one.
    uint32_t base = m_frameVertices + m_pendingVertices;
    static const Vec2 kZero{};
    bool textured = Current().baseTexture != nullptr;
    for (int i = 0; i < vertexCount; ++i) {
        const Vec2* uv = nullptr;
        if (textured) uv = texcoords ? &texcoords[i] : (i < 4 ? &kQuadUVs[0][i] : &kZero);
        WriteVertex(m_vertices[base + uint32_t(i)], positions[i], uv, colors ? &colors[i] : nullptr, colorMode);
    }
    // Faded out to nothing (an invisible cover, say): no pixel to fill.
    if (LeavesTargetAsItWas(&m_vertices[base], vertexCount)) return;
    // The caller's indices count from its own first vertex: index 2 with base 100 becomes 102.
    // Being 16 bits wide, they limit kMaxVertices to 65536.
    std::vector<uint16_t>& out = ChooseBatch(base, vertexCount).indices;
    for (int i = 0; i < indexCount; ++i)
        out.push_back(indices ? uint16_t(indices[i] + base) : uint16_t(base + uint32_t(i)));
    m_pendingIndices += uint32_t(indexCount);
    m_pendingVertices += uint32_t(vertexCount);
    // A strip links each index to the one before it, so a second strip in the same batch would be
    // joined to this one by a stray line.
    if (primitive == kPrimLineStrip) Flush();
}

void Renderer::DrawTriangles(int vertexCount, const Vec3* positions, const Vec2* texcoords, const uint32_t* colors,
                             bool colorMode, int indexCount, const uint16_t* indices)
{
    DrawPrimitives(kPrimTriangles, vertexCount, positions, texcoords, colors, colorMode, indexCount, indices);
}

void Renderer::DrawLines(int vertexCount, const Vec3* positions, const uint32_t* colors, bool colorMode,
                         int indexCount, const uint16_t* indices)
{
    DrawPrimitives(kPrimLines, vertexCount, positions, nullptr, colors, colorMode, indexCount, indices);
}

void Renderer::DrawLineStrip(int vertexCount, const Vec3* positions, const uint32_t* colors, bool colorMode,
                             int indexCount, const uint16_t* indices)
{
    DrawPrimitives(kPrimLineStrip, vertexCount, positions, nullptr, colors, colorMode, indexCount, indices);
}

// Returns the index of the quad's last vertex in the frame's array, 0 when it was hashed or is
// invisible, and -1 when it could not be drawn.
int Renderer::DrawQuad(const Vec3 positions[4], const Vec2* texcoords, const uint32_t* colors, bool colorMode)
{
    if (m_hashing) {
        HashDraw(kPrimTriangles, 4, positions, texcoords, colors, colorMode, 0, nullptr);
        return 0;
    }
    if (!positions || m_vertices.empty()) return -1;
    if (m_committedIndices + m_pendingIndices + 6 > kMaxIndices) return -1;
    if (m_frameVertices + m_pendingVertices + 4 > kMaxVertices) return -1;
    if (PicturePending()) return -1;
    SetPrimitive(kPrimTriangles);
    OwnTextureForDraw own(Current(), texcoords, 4);
    uint32_t base = m_frameVertices + m_pendingVertices;
    bool textured = Current().baseTexture != nullptr;
    for (int i = 0; i < 4; ++i) {
        const Vec2* uv = textured ? (texcoords ? &texcoords[i] : &kQuadUVs[0][i]) : nullptr;
        WriteVertex(m_vertices[base + uint32_t(i)], positions[i], uv, colors ? &colors[i] : nullptr, colorMode);
    }
    if (LeavesTargetAsItWas(&m_vertices[base], 4)) return 0;
    std::vector<uint16_t>& out = ChooseBatch(base, 4).indices;
    const uint16_t b = uint16_t(base);
    // Two triangles that share the diagonal from corner 0 to corner 2, so the corners must be
    // given in order around the quad.
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) out.push_back(uint16_t(b + i));
    m_pendingIndices += 6;
    m_pendingVertices += 4;
    return int(base + 3);
}

// --- state --------------------------------------------------------------------------------

void Renderer::PushState()
{
    // Growing moves the entries, so a reference taken from Current() must not be used across a
    // PushState.
    if (size_t(m_depth) == m_stack.size()) m_stack.push_back(Current());  // deeper than usual: grow
    else m_stack[size_t(m_depth)] = Current();
    ++m_depth;
}

void Renderer::PopState()
{
    // The bottom entry is never taken off, so there is always a current state.
    if (m_depth <= 1) {
        S3E_ASSERT_X("RENDER", false, "PopState", 0, "PopState without a matching PushState");
        return;
    }
    --m_depth;
}

void Renderer::SetTextures(Texture* base, Texture* alpha)
{
    RenderState& s = Current();
    // Loaded now: a batch is told apart by the GPU texture.
    SetForDraw(base, m_hashing);
    // The state keeps plain pointers: both textures must stay alive until they are replaced here
    // or the state is popped or reset. Only a draw that joins a new batch takes references.
    SetForDraw(alpha, m_hashing);
    s.baseTexture = base;
    s.alphaTexture = alpha;
}

void Renderer::SetMask(Texture* mask, const Matrix44& M, float x0, float y0, float x1, float y1, float u0, float v0,
                       float u1, float v1, uint8_t maskFlag)
{
    RenderState& s = Current();
    SetForDraw(mask, m_hashing);
    s.maskTexture = mask;
    s.maskFlag = maskFlag;
    auto apply = [&M](float x, float y) {
        return Vec2{M.At(0, 0) * x + M.At(1, 0) * y + M.At(3, 0), M.At(0, 1) * x + M.At(1, 1) * y + M.At(3, 1)};
    };
    // Three corners of the mask's rectangle, taken through M, give its origin and two edges.
    // Inverting those edges yields s and t, which run from 0 to 1 across the rectangle.
    Vec2 p0 = apply(x0, y0), px = apply(x1, y0), py = apply(x0, y1);
    Vec2 ex{px.x - p0.x, px.y - p0.y}, ey{py.x - p0.x, py.y - p0.y};
    float det = ex.x * ey.y - ey.x * ex.y;
    float* r = s.maskMapping.m;
    std::memset(r, 0, sizeof s.maskMapping.m);
    // For x from 100 to 300 under an identity M, and y from 50 to 150, det is 20000, r[0] is -0.5
    // and r[1] is 0.005, so x = 200 gives s = 0.5. A rectangle without area leaves both rows 0,
    // and every point then maps to (u0, v0).
    if (det != 0) {
        r[0] = (p0.y * ey.x - p0.x * ey.y) / det, r[1] = ey.y / det, r[2] = -ey.x / det;
        r[4] = (p0.x * ex.y - p0.y * ex.x) / det, r[5] = -ex.y / det, r[6] = ex.x / det;
    }
    r[8] = u0, r[9] = u1 - u0;
    r[12] = v0, r[14] = v1 - v0;
    s.maskRect[0] = u0, s.maskRect[1] = v0, s.maskRect[2] = u1, s.maskRect[3] = v1;
}

void Renderer::SetBlendMode(int32_t mode) { Current().blendMode = mode; }

void Renderer::SetScissor(int32_t x, int32_t y, int32_t width, int32_t height)
{
    int32_t* scissor = Current().scissor;
    scissor[0] = x, scissor[1] = y, scissor[2] = width, scissor[3] = height;
}

void Renderer::ResetScissor() { SetScissor(0, 0, GetSurfaceWidth(), GetSurfaceHeight()); }

void Renderer::SetColor(uint32_t rgba, bool premultiply)
{
    Current().color = premultiply ? PremultiplyColor(rgba) : rgba;
}

void Renderer::MultiplyColor(uint32_t rgba, bool premultiply)
{
    RenderState& s = Current();
    s.color = MultiplyColors(s.color, premultiply ? PremultiplyColor(rgba) : rgba);
}

// Undoing the premultiplication does not bring back what truncation took: 200 at alpha 128 is
// stored as 100 and read back as 199. Alpha 0 gives plain 0, as there is nothing to divide by.
uint32_t Renderer::GetColor(bool unpremultiply) const
{
    uint32_t c = Current().color;
    if (!unpremultiply) return c;
    uint8_t a = ColorA(c);
    if (a == 0) return MakeColor(0, 0, 0, 0);
    float f = float(a) / 255.0f;
    auto un = [f](uint8_t ch) { return uint8_t(uint32_t(float(ch) / f) & 0xFF); };
    return MakeColor(un(ColorR(c)), un(ColorG(c)), un(ColorB(c)), a);
}

// Unlike the model matrix, a changed view or projection keeps the next draw out of the batches
// opened with the old one.
void Renderer::SetViewMatrix(const Matrix44& m) { Current().view = m; }

void Renderer::SetProjectionMatrix(const Matrix44& m) { Current().projection = m; }

void Renderer::SetViewProjection(const Matrix44& view, const Matrix44& projection)
{
    Current().view = view;
    Current().projection = projection;
}

void Renderer::SetModelMatrix(const Matrix44& m) { Current().model = m; }

void Renderer::SetModelTransform(const Transform43& t)
{
    // Fills the upper three rows only. The fourth keeps its values, which WriteVertex does not
    // read.
    Matrix44& m = Current().model;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) m.At(c, r) = t.m[c][r];
}

void Renderer::SetOffset(float x, float y)
{
    Current().offsetX = x;
    Current().offsetY = y;
}

void Renderer::SetDistanceFieldParams(float p1, float p2, float p3, const float outlineColor[4], float p4)
{
    RenderState& s = Current();
    s.distanceField = 1;
    // A null outline colour keeps the one set before.
    if (outlineColor) std::memcpy(s.outlineColor, outlineColor, sizeof s.outlineColor);
    s.sdf[0] = p1, s.sdf[1] = p2, s.sdf[2] = p3, s.sdf[3] = p4;
}

// The settings stay in the state, but DrawsLike and HashDraw ignore them while the flag is 0.
void Renderer::DisableDistanceField() { Current().distanceField = 0; }

const Vec2* Renderer::GetQuadUVs(int orientation)
{
    // An orientation outside 0 to 3 gets the unturned corners.
    return kQuadUVs[orientation >= 0 && orientation < 4 ? orientation : 0];
}

int32_t Renderer::GetSurfaceWidth() const { return m_device.GetSurfaceProperty(0); }
int32_t Renderer::GetSurfaceHeight() const { return m_device.GetSurfaceProperty(1); }
int32_t Renderer::GetDeviceWidth() const { return m_device.GetSurfaceProperty(4); }
int32_t Renderer::GetDeviceHeight() const { return m_device.GetSurfaceProperty(5); }

}  // namespace Vesk
