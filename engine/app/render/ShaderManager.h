#pragma once
// The renderer's programs: one uber-shader variant per combination of
// features a batch needs, named by a variant key. The variants are GLSL
// built from one source with the key's bits as switches, compiled the first
// time a key is needed and cached for the renderer's life.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/render/RenderTypes.h"
#include "engine/core/String.h"
#include "platform/linux/RenderDevice.h"

namespace Vesk {

struct RenderState;

// Variant key bits.
enum ShaderKeyBits : uint32_t {
    kShaderMemoryTexture = 0x001,   // base texture made in memory (straight alpha)
    kShaderAlphaTexture = 0x004,    // alpha texture; with kShaderDistanceField, the outline
    kShaderMaskFlag = 0x008,        // with kShaderMask: clip to the mask's rectangle
    kShaderMask = 0x010,
    kShaderNoTexture = 0x020,
    kShaderAlphaThreshold = 0x040,
    kShaderAddBlend = 0x080,        // blend mode 3
    kShaderDistanceField = 0x100,
};

uint32_t ComputeShaderKey(const RenderState& state);
// The GLSL source of one stage of a variant.
std::string BuildUberShaderSource(bool vertex, uint32_t key);
// A shader of the uber family by its name: "vs_uber_<key>" or
// "fs_uber_<key>" (key in unsigned decimal). Invalid for any other name or
// when the source does not compile.
s3eRender::ShaderHandle LoadShader(RenderDevice& device, const char* name);

class ShaderProgram {
public:
    static constexpr uint16_t kMaxUniforms = 128;

    explicit ShaderProgram(RenderDevice& device);
    virtual ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Binds the state's textures and uniforms for one draw call.
    virtual void ApplyState(const RenderState&) {}

    // Makes the program of the two shaders (the fragment one may be null).
    bool Load(const char* vertexName, const char* fragmentName);

    const String& GetName() const { return m_name; }
    s3eRender::ProgramHandle GetProgram() const { return m_program; }

protected:
    RenderDevice& m_device;
    String m_name;
    s3eRender::ShaderHandle m_vertexShader;
    s3eRender::ShaderHandle m_fragmentShader;
    s3eRender::ProgramHandle m_program;
    s3eRender::UniformHandle m_vertexUniforms[kMaxUniforms];
    uint16_t m_vertexUniformCount = 0;
    s3eRender::UniformHandle m_fragmentUniforms[kMaxUniforms];
    uint16_t m_fragmentUniformCount = 0;
};

class UberShader final : public ShaderProgram {
public:
    explicit UberShader(RenderDevice& device) : ShaderProgram(device) {}

    void LookUpUniforms();
    // The handle of a uniform either shader declares (exact name), else invalid.
    s3eRender::UniformHandle FindUniform(const char* name) const;
    void ApplyState(const RenderState& state) override;

    s3eRender::UniformHandle maskMapping, outlineColor, sdfParams, clipMask, alphaThreshold;
    s3eRender::UniformHandle baseTexture, maskTexture, alphaTexture;
};

class ShaderManager {
public:
    explicit ShaderManager(RenderDevice& device);
    virtual ~ShaderManager();
    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;

    // The cached program of a key, or null.
    UberShader* Find(uint32_t key) const;
    // Makes and caches the program of a key; null (nothing cached) when it
    // cannot be made, so that the next request tries again.
    UberShader* GetUberShader(uint32_t key);
    void ReleaseAll();
    size_t GetCount() const { return m_programs.size(); }

private:
    RenderDevice& m_device;
    std::map<uint32_t, std::unique_ptr<UberShader>> m_programs;
};

}  // namespace Vesk
