/*
 * Keeps what a renderer hands to the device as plain data in memory. Resources live in pools
 * indexed by their handles. The setters for a draw gather in m_next, Submit moves that to
 * m_pending, and Frame resolves the pending draws into indices and vertices, sorts them by view
 * and appends a RecordedFrame. View settings stay in m_views from frame to frame, while m_next
 * starts afresh after a Submit. Buffers are read in Frame and not in Submit, so their contents
 * must stay in place until then.
 */
#include "engine/app/render/RecordingRenderDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/app/image/ImageDesc.h"

namespace Vesk {

using namespace s3eRender;

// The "vs_uber_" prefix is 8 characters long, and strtoull stops at the first character that is
// not a digit. "vs_uber_12_fs_uber_34" gives 12; with no digits after the prefix, end stays at p +
// 8 and the answer is -1.
int64_t RecordedDraw::ShaderKey() const
{
    const char* p = std::strstr(programName.c_str(), "vs_uber_");
    if (!p) return -1;
    char* end = nullptr;
    unsigned long long key = std::strtoull(p + 8, &end, 10);
    return end == p + 8 ? -1 : int64_t(key);
}

namespace {
// Entries are never erased or reused, so the index of a destroyed resource does not come to mean a
// newer one. Dead entries therefore count towards the 16-bit index range.
template <class T>
uint16_t Add(std::vector<T>& pool)
{
    pool.emplace_back();
    pool.back().live = true;
    return uint16_t(pool.size() - 1);
}

// An index past the pool and a destroyed entry both give null. The pointer leads into the vector,
// so the next Add to the same pool may leave it dangling.
template <class T>
T* Live(std::vector<T>& pool, uint16_t idx)
{
    return idx < pool.size() && pool[idx].live ? &pool[idx] : nullptr;
}

template <class T>
size_t CountLive(const std::vector<T>& pool)
{
    return size_t(std::count_if(pool.begin(), pool.end(), [](const T& t) { return t.live; }));
}

// Whole bytes only: 16 bits give 2, while a format under 8 bits gives 0, which CreateTexture2D
// turns down.
int BytesPerPixel(TextureFormat f) { return BitsPerPixel(f) / 8; }
}  // namespace

RecordingRenderDevice::RecordingRenderDevice() = default;
RecordingRenderDevice::~RecordingRenderDevice() = default;

void RecordingRenderDevice::SetSurfaceSize(int32_t width, int32_t height)
{
    m_surface[0] = width;
    m_surface[1] = height;
}

void RecordingRenderDevice::SetDeviceSize(int32_t width, int32_t height)
{
    m_device[0] = width;
    m_device[1] = height;
}

int32_t RecordingRenderDevice::GetSurfaceProperty(int property) const
{
    switch (property) {
        case 0: return m_surface[0];
        case 1: return m_surface[1];
        case 4: return m_device[0];
        case 5: return m_device[1];
    }
    return 0;
}

const RecordedTexture* RecordingRenderDevice::GetTexture(TextureHandle handle) const
{
    return handle.idx < m_textures.size() && m_textures[handle.idx].live ? &m_textures[handle.idx].data : nullptr;
}

size_t RecordingRenderDevice::LiveTextureCount() const { return CountLive(m_textures); }
size_t RecordingRenderDevice::LiveProgramCount() const { return CountLive(m_programs); }
size_t RecordingRenderDevice::LiveShaderCount() const { return CountLive(m_shaders); }
size_t RecordingRenderDevice::LiveBufferCount() const { return CountLive(m_vertexBuffers) + CountLive(m_indexBuffers); }

const std::string* RecordingRenderDevice::GetShaderSource(const std::string& name) const
{
    // Destroyed shaders are searched too, since Destroy keeps their text; a source can thus be
    // read after CreateProgram has destroyed its shaders. The first of several with one name wins.
    for (const Shader& s : m_shaders)
        if (s.name == name) return &s.source;
    return nullptr;
}

// --- buffers ------------------------------------------------------------------------

VertexBufferHandle RecordingRenderDevice::CreateDynamicVertexBuffer(uint32_t vertexCount, const VertexLayout& layout)
{
    VertexBufferHandle h;
    h.idx = Add(m_vertexBuffers);
    m_vertexBuffers[h.idx].layout = layout;
    // The size is fixed here and updates never grow it. 4 vertices with a stride of 24 make 96
    // zeroed bytes.
    m_vertexBuffers[h.idx].bytes.assign(size_t(vertexCount) * layout.stride, 0);
    return h;
}

IndexBufferHandle RecordingRenderDevice::CreateDynamicIndexBuffer(uint32_t indexCount)
{
    IndexBufferHandle h;
    h.idx = Add(m_indexBuffers);
    m_indexBuffers[h.idx].bytes.assign(size_t(indexCount) * 2, 0);
    return h;
}

void RecordingRenderDevice::UpdateDynamicVertexBuffer(VertexBufferHandle h, uint32_t start, const void* data,
                                                      uint32_t bytes)
{
    Buffer* b = Live(m_vertexBuffers, h.idx);
    if (!b || !data) return;
    // start counts vertices, while bytes is a byte count. In a 96-byte buffer with stride 24,
    // start 3 gives offset 72, so an upload of 48 bytes is cut to the 24 that remain.
    size_t offset = size_t(start) * b->layout.stride;
    if (offset >= b->bytes.size()) return;
    std::memcpy(b->bytes.data() + offset, data, std::min<size_t>(bytes, b->bytes.size() - offset));
}

void RecordingRenderDevice::UpdateDynamicIndexBuffer(IndexBufferHandle h, uint32_t start, const void* data,
                                                     uint32_t bytes)
{
    Buffer* b = Live(m_indexBuffers, h.idx);
    if (!b || !data) return;
    size_t offset = size_t(start) * 2;
    if (offset >= b->bytes.size()) return;
    std::memcpy(b->bytes.data() + offset, data, std::min<size_t>(bytes, b->bytes.size() - offset));
}

void RecordingRenderDevice::Destroy(VertexBufferHandle h)
{
    if (Buffer* b = Live(m_vertexBuffers, h.idx)) *b = Buffer{};
}

void RecordingRenderDevice::Destroy(IndexBufferHandle h)
{
    if (Buffer* b = Live(m_indexBuffers, h.idx)) *b = Buffer{};
}

// --- shaders -------------------------------------------------------------------------

ShaderHandle RecordingRenderDevice::CreateShader(ShaderStage, const char* source, const char* name)
{
    ShaderHandle h;
    std::string shaderName = name ? name : "";
    // A null source or a name the failure predicate accepts returns before the count or the pool
    // changes.
    if (!source || (m_shaderFails && m_shaderFails(shaderName))) return h;
    ++m_shadersCompiled;
    h.idx = Add(m_shaders);
    Shader& s = m_shaders[h.idx];
    s.name = shaderName;
    s.source = source;
    s.uniforms = m_uniforms.CreateDeclared(source);
    return h;
}

uint16_t RecordingRenderDevice::GetShaderUniforms(ShaderHandle shader, UniformHandle* out, uint16_t max)
{
    Shader* s = Live(m_shaders, shader.idx);
    // The uniforms are reachable only while the shader lives, so ask before CreateProgram is told
    // to destroy it.
    return s ? UniformTable::CopyHandles(s->uniforms, out, max) : 0;
}

ProgramHandle RecordingRenderDevice::CreateProgram(ShaderHandle vs, ShaderHandle fs, bool destroyShaders)
{
    ProgramHandle h;
    Shader* v = Live(m_shaders, vs.idx);
    Shader* f = Live(m_shaders, fs.idx);
    if (v && f) {
        std::string name = v->name + "_" + f->name;
        h.idx = Add(m_programs);
        m_programs[h.idx].name = name;
    }
    // The shaders go even when no program could be made, so the caller gives them up either way.
    if (destroyShaders) {
        Destroy(vs);
        Destroy(fs);
    }
    return h;
}

void RecordingRenderDevice::Destroy(ShaderHandle h)
{
    // Only the flag is cleared, because GetShaderSource still needs the name and text. Buffers and
    // textures are reset whole instead, which drops their bytes.
    if (Shader* s = Live(m_shaders, h.idx)) s->live = false;
}

void RecordingRenderDevice::Destroy(ProgramHandle h)
{
    if (Program* p = Live(m_programs, h.idx)) p->live = false;
}

UniformHandle RecordingRenderDevice::CreateUniform(const char* name, UniformType type, uint16_t num)
{
    return m_uniforms.Create(name, type, num);
}

bool RecordingRenderDevice::GetUniformInfo(UniformHandle h, UniformInfo& out) const
{
    const UniformInfo* info = m_uniforms.Get(h);
    if (info) out = *info;
    return info != nullptr;
}

// --- textures ------------------------------------------------------------------------

TextureHandle RecordingRenderDevice::CreateTexture2D(uint16_t width, uint16_t height, TextureFormat format,
                                                     uint32_t flags, const void* data, uint32_t bytes)
{
    TextureHandle h;
    if (width == 0 || height == 0 || BytesPerPixel(format) == 0) return h;
    h.idx = Add(m_textures);
    RecordedTexture& t = m_textures[h.idx].data;
    t.width = width;
    t.height = height;
    t.format = format;
    t.flags = flags;
    size_t size = size_t(width) * height * BytesPerPixel(format);
    t.pixels.assign(size, 0);
    // Data that is too short is ignored as a whole, and the texture stays zeroed and uncounted. At
    // 4 bytes per pixel a 4 by 4 texture needs 64 bytes, so 60 bytes upload nothing.
    if (data && bytes >= size) {
        std::memcpy(t.pixels.data(), data, size);
        ++t.updates;
        m_uploadedBytes += size;
    }
    return h;
}

void RecordingRenderDevice::UpdateTexture2D(TextureHandle h, uint16_t x, uint16_t y, uint16_t width,
                                            uint16_t height, const void* data, uint32_t bytes, uint16_t pitch)
{
    Texture* t = Live(m_textures, h.idx);
    if (!t || !data) return;
    RecordedTexture& d = t->data;
    int bpp = BytesPerPixel(d.format);
    if (x >= d.width || y >= d.height) return;
    int w = std::min<int>(width, d.width - x);
    // Without a pitch, source rows are spaced by the full requested width, not the clipped one. On
    // an 8-pixel-wide texture with 4 bytes per pixel, x 6 and width 4 give w 2: each row copies 8
    // bytes and steps 16.
    size_t rowBytes = pitch ? pitch : size_t(width) * bpp;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    for (int row = 0; row < height && y + row < d.height; ++row) {
        size_t from = size_t(row) * rowBytes;
        if (from + size_t(w) * bpp > bytes) break;  // never read past what was given
        std::memcpy(d.pixels.data() + (size_t(y + row) * d.width + x) * bpp, in + from, size_t(w) * bpp);
        m_uploadedBytes += size_t(w) * bpp;
    }
    ++d.updates;
}

// A frame buffer is only an index to the texture handle it targets. hasFrameBuffer stays set after
// the frame buffer is destroyed and goes when the texture is.
FrameBufferHandle RecordingRenderDevice::CreateFrameBuffer(TextureHandle texture)
{
    FrameBufferHandle h;
    Texture* t = Live(m_textures, texture.idx);
    if (!t) return h;
    t->data.hasFrameBuffer = true;
    m_frameBuffers.push_back(texture);
    h.idx = uint16_t(m_frameBuffers.size() - 1);
    return h;
}

void RecordingRenderDevice::Destroy(TextureHandle h)
{
    if (Texture* t = Live(m_textures, h.idx)) *t = Texture{};
}

void RecordingRenderDevice::Destroy(FrameBufferHandle h)
{
    if (h.idx < m_frameBuffers.size()) m_frameBuffers[h.idx] = TextureHandle{};
}

// Draws never touch the pixels, so a render target reads back as its uploads, or zeroes, converted
// to tightly packed RGBA.
bool RecordingRenderDevice::ReadTexture(TextureHandle h, std::vector<uint8_t>& rgba, int& width, int& height)
{
    Texture* t = Live(m_textures, h.idx);
    if (!t) return false;
    RecordedTexture& d = t->data;
    width = d.width;
    height = d.height;
    rgba.assign(size_t(width) * height * 4, 0);
    ImageDesc in, out;
    in.Fill(width, height, width * BytesPerPixel(d.format), FromDeviceFormat(d.format), d.pixels.data());
    out.Fill(width, height, width * 4, kPixelRGBA8, rgba.data());
    ConvertImage(in, out);
    return true;
}

// --- views and draws ---------------------------------------------------------------------

void RecordingRenderDevice::SetViewFrameBuffer(uint16_t view, FrameBufferHandle fb) { m_views[view].frameBuffer = fb; }

void RecordingRenderDevice::SetViewRect(uint16_t view, int x, int y, int width, int height)
{
    RecordedView& v = m_views[view];
    v.hasRect = true;
    v.rect[0] = x, v.rect[1] = y, v.rect[2] = width, v.rect[3] = height;
}

void RecordingRenderDevice::SetViewClear(uint16_t view, uint16_t flags, uint32_t rgba, float, uint8_t)
{
    m_views[view].clearFlags = flags;
    m_views[view].clearColor = rgba;
}

void RecordingRenderDevice::SetTransform(const float* matrix) { std::memcpy(m_next.draw.transform.m, matrix, 64); }

void RecordingRenderDevice::SetVertexBuffer(uint8_t, VertexBufferHandle h, uint32_t start, uint32_t)
{
    // The stream number and vertex count are ignored: a draw has one vertex buffer, and a later
    // call replaces it.
    m_next.vb = h;
    m_next.startVertex = start;
}

void RecordingRenderDevice::SetIndexBuffer(IndexBufferHandle h, uint32_t first, uint32_t count)
{
    m_next.ib = h;
    m_next.draw.firstIndex = first;
    m_next.indexCount = count;
}

void RecordingRenderDevice::SetState(uint64_t state, uint32_t rgba)
{
    m_next.draw.state = state;
    m_next.draw.blendFactor = rgba;
}

void RecordingRenderDevice::SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    RecordedDraw& d = m_next.draw;
    d.hasScissor = true;
    d.scissor[0] = x, d.scissor[1] = y, d.scissor[2] = width, d.scissor[3] = height;
}

void RecordingRenderDevice::SetUniform(UniformHandle h, const void* value, uint16_t num)
{
    const UniformInfo* info = m_uniforms.Get(h);
    if (!info || !value) return;
    // A Mat3 counts as 9 floats and types other than the two matrices as 4, so value must hold
    // that many times num. Two Mat3 elements copy 18 floats.
    size_t floats = info->type == UniformType::Mat4 ? 16 : info->type == UniformType::Mat3 ? 9 : 4;
    const float* f = static_cast<const float*>(value);
    m_next.draw.uniforms[info->name].assign(f, f + floats * num);
}

void RecordingRenderDevice::SetTexture(uint8_t stage, UniformHandle, TextureHandle texture, uint32_t)
{
    m_next.draw.textures[stage] = texture;
}

void RecordingRenderDevice::Submit(uint16_t view, ProgramHandle program, uint32_t)
{
    m_next.draw.view = view;
    m_next.draw.program = program;
    // The name is copied now, so it survives the program being destroyed before Frame.
    if (Program* p = Live(m_programs, program.idx)) m_next.draw.programName = p->name;
    m_pending.push_back(std::move(m_next));
    // After the reset a draw inherits nothing: buffers, state, scissor, textures and uniforms must
    // be set again for each Submit.
    m_next = Pending{};
}

void RecordingRenderDevice::Resolve(Pending& p) const
{
    // Live takes a non-const pool, so this const method spells out the same test. Without both
    // buffers the draw is recorded with no vertices.
    const Buffer* ib = p.ib.idx < m_indexBuffers.size() && m_indexBuffers[p.ib.idx].live ? &m_indexBuffers[p.ib.idx] : nullptr;
    const Buffer* vb = p.vb.idx < m_vertexBuffers.size() && m_vertexBuffers[p.vb.idx].live ? &m_vertexBuffers[p.vb.idx] : nullptr;
    if (!ib || !vb) return;
    const VertexLayout& layout = vb->layout;
    for (uint32_t i = 0; i < p.indexCount; ++i) {
        // Each index takes 2 bytes, so firstIndex 6 starts reading at byte 12. The loop stops at
        // the buffer's end, so a draw may hold fewer than indexCount.
        size_t at = size_t(p.draw.firstIndex + i) * 2;
        if (at + 2 > ib->bytes.size()) break;
        uint16_t index;
        std::memcpy(&index, ib->bytes.data() + at, 2);
        p.draw.indices.push_back(index);
        RecordedVertex v;
        // Indices count from startVertex: start 100, index 2 and stride 24 give byte 2448.
        size_t base = size_t(p.startVertex + index) * layout.stride;
        // An index past the vertex buffer keeps the zero vertex, which is still added below so
        // that vertices[i] matches indices[i].
        if (base + layout.stride <= vb->bytes.size()) {
            const uint8_t* bytes = vb->bytes.data() + base;
            for (uint8_t e = 0; e < layout.elementCount; ++e) {
                const VertexLayout::Element& el = layout.elements[e];
                const uint8_t* at2 = bytes + el.offset;
                switch (el.attrib) {
                    // The copy runs on from x into y and z, as the one for TexCoord0 does from u
                    // into v; a position of two floats leaves z at 0.
                    case Attrib::Position: std::memcpy(&v.x, at2, sizeof(float) * std::min<int>(el.count, 3)); break;
                    case Attrib::Color0: v.r = at2[0], v.g = at2[1], v.b = at2[2], v.a = at2[3]; break;
                    case Attrib::TexCoord0: std::memcpy(&v.u, at2, sizeof(float) * std::min<int>(el.count, 2)); break;
                }
            }
        }
        p.draw.vertices.push_back(v);
    }
}

uint32_t RecordingRenderDevice::Frame()
{
    RecordedFrame frame;
    frame.number = m_frameNumber;
    // Copied and not moved, because view settings hold for later frames too.
    frame.views = m_views;
    for (Pending& p : m_pending) {
        Resolve(p);
        frame.draws.push_back(std::move(p.draw));
    }
    // Views run in ascending number, each in submission order.
    std::stable_sort(frame.draws.begin(), frame.draws.end(),
                     [](const RecordedDraw& a, const RecordedDraw& b) { return a.view < b.view; });
    m_pending.clear();
    m_frames.push_back(std::move(frame));
    // The first frame is number 0. Values set since the last Submit stay in m_next and go to the
    // next frame's first draw.
    return m_frameNumber++;
}

}  // namespace Vesk
