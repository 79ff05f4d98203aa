/*
 * Turns a render state into the GPU program that draws it. ComputeShaderKey reduces the state to a
 * bit key, and GetUberShader writes that key into two shader names. LoadShader reads the key back
 * out of each name and compiles the source built for it, and the linked program is cached by key.
 * LookUpUniforms has to follow a successful Load, because ApplyState sends textures and values
 * through the handles it finds.
 */
#include "engine/app/render/ShaderManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/app/render/RenderState.h"
#include "engine/app/render/Texture.h"

namespace Vesk {

using namespace s3eRender;

// For example, a base texture filled from a file with a loaded mask and its flag set, and nothing
// else, gives 0x010 | 0x008 = 24, so the shaders are vs_uber_24 and fs_uber_24.
uint32_t ComputeShaderKey(const RenderState& state)
{
    uint32_t key = 0;
    Texture* base = state.baseTexture;
    // Loading comes first because it can create the native texture and mark it filled from a file,
    // and both decide bits below.
    if (base) base->EnsureLoaded(true, true);
    NativeTexture* native = base ? base->GetNative() : nullptr;
    if (native && !native->IsFilledFromFile()) key |= kShaderMemoryTexture;
    if (!native) key |= kShaderNoTexture;
    if (state.blendMode == kBlendAddPremultiplied) key |= kShaderAddBlend;
    if (state.alphaTexture && state.alphaTexture->GetNative()) key |= kShaderAlphaTexture;
    if (state.alphaThreshold > 0) key |= kShaderAlphaThreshold;
    if (state.maskTexture && state.maskTexture->GetNative()) {
        key |= kShaderMask;
        if (state.maskFlag) key |= kShaderMaskFlag;
    }
    if (state.distanceField) {
        key |= kShaderDistanceField;
        // A distance field reuses the alpha texture bit for its outline, so this bit can be set
        // with no alpha texture in the state.
        if (state.sdf[2] > state.sdf[3]) key |= kShaderAlphaTexture;
    }
    return key;
}

ShaderHandle LoadShader(RenderDevice& device, const char* name)
{
    ShaderHandle invalid;
    if (!name) return invalid;
    bool vertex = std::strncmp(name, "vs_uber_", 8) == 0;
    if (!vertex && std::strncmp(name, "fs_uber_", 8) != 0) return invalid;
    const char* digits = name + 8;
    // strtoull alone would accept leading spaces, a sign or trailing text, so only digits pass.
    // Ten digits are enough for 4294967295; larger ten-digit values are refused after parsing.
    if (!*digits || std::strspn(digits, "0123456789") != std::strlen(digits) || std::strlen(digits) > 10)
        return invalid;
    unsigned long long key = std::strtoull(digits, nullptr, 10);
    if (key > 0xFFFFFFFFull) return invalid;
    std::string source = BuildUberShaderSource(vertex, uint32_t(key));
    return device.CreateShader(vertex ? ShaderStage::Vertex : ShaderStage::Fragment, source.c_str(), name);
}

// --- programs -----------------------------------------------------------------------

ShaderProgram::ShaderProgram(RenderDevice& device) : m_device(device) {}

ShaderProgram::~ShaderProgram()
{
    if (IsValid(m_program)) m_device.Destroy(m_program);
}

// May be called again: the previous program is destroyed first, so a failed load leaves no program
// at all.
bool ShaderProgram::Load(const char* vertexName, const char* fragmentName)
{
    if (IsValid(m_program)) m_device.Destroy(m_program);
    m_program = ProgramHandle{};
    m_vertexShader = ShaderHandle{};
    m_fragmentShader = ShaderHandle{};
    m_vertexUniformCount = m_fragmentUniformCount = 0;
    m_name = vertexName ? vertexName : "";
    if (fragmentName) {
        m_name += "_";
        m_name += fragmentName;
    }
    m_vertexShader = LoadShader(m_device, vertexName);
    if (!IsValid(m_vertexShader)) return false;
    m_vertexUniformCount = m_device.GetShaderUniforms(m_vertexShader, m_vertexUniforms, kMaxUniforms);
    if (fragmentName) {
        m_fragmentShader = LoadShader(m_device, fragmentName);
        if (!IsValid(m_fragmentShader)) {
            // No program has taken the vertex shader yet, so it must be destroyed here or it would
            // leak.
            m_device.Destroy(m_vertexShader);
            m_vertexShader = ShaderHandle{};
            return false;
        }
        m_fragmentUniformCount = m_device.GetShaderUniforms(m_fragmentShader, m_fragmentUniforms, kMaxUniforms);
    }
    // The program owns (and has destroyed) both shaders from here on.
    m_program = m_device.CreateProgram(m_vertexShader, m_fragmentShader, true);
    m_vertexShader = ShaderHandle{};
    m_fragmentShader = ShaderHandle{};
    return IsValid(m_program);
}

// A name found in both stages gives the vertex shader's handle. An invalid result is normal for a
// variant that doesn't declare the uniform, and the setters skip it.
UniformHandle UberShader::FindUniform(const char* name) const
{
    UniformInfo info;
    for (uint16_t i = 0; i < m_vertexUniformCount; ++i)
        if (m_device.GetUniformInfo(m_vertexUniforms[i], info) && info.name == name) return m_vertexUniforms[i];
    for (uint16_t i = 0; i < m_fragmentUniformCount; ++i)
        if (m_device.GetUniformInfo(m_fragmentUniforms[i], info) && info.name == name) return m_fragmentUniforms[i];
    return UniformHandle{};
}

void UberShader::LookUpUniforms()
{
    maskMapping = FindUniform("msk");
    outlineColor = FindUniform("sdf_outline_color");
    sdfParams = FindUniform("sdf_params");
    clipMask = FindUniform("clip_mask");
    alphaThreshold = FindUniform("alpha_threshold");
    baseTexture = FindUniform("base_texture");
    maskTexture = FindUniform("mask_texture");
    alphaTexture = FindUniform("alpha_texture");
}

namespace {
void Bind(RenderDevice& device, uint8_t stage, UniformHandle sampler, Texture* texture)
{
    if (!texture || !texture->GetNative()) return;
    // Brings back pixels that were given back while the native object stayed. Passing the
    // texture's own flag keeps its premultiply setting, and the handle is read afterwards because
    // a reload creates a new one.
    texture->EnsureLoaded(true, texture->GetPremultiply());
    if (IsValid(sampler)) device.SetTexture(stage, sampler, texture->GetNative()->GetHandle(), kSamplerUseTextureFlags);
}

void SetVector(RenderDevice& device, UniformHandle h, const float* v)
{
    if (IsValid(h)) device.SetUniform(h, v, 1);
}
}  // namespace

// The conditions match those in ComputeShaderKey, so change both together. Stage 0 is the base
// texture, 1 the mask and 2 the alpha texture.
void UberShader::ApplyState(const RenderState& state)
{
    if (state.alphaThreshold > 0) {
        float v[4] = {state.alphaThreshold, 0, 0, 0};
        SetVector(m_device, alphaThreshold, v);
    }
    Bind(m_device, 0, baseTexture, state.baseTexture);
    Bind(m_device, 2, alphaTexture, state.alphaTexture);
    if (state.maskTexture && state.maskTexture->GetNative()) {
        Bind(m_device, 1, maskTexture, state.maskTexture);
        SetVector(m_device, clipMask, state.maskRect);
        if (IsValid(maskMapping)) m_device.SetUniform(maskMapping, state.maskMapping.m, 1);
    }
    if (state.distanceField) {
        SetVector(m_device, outlineColor, state.outlineColor);
        // The order differs from the state's: sdf {1, 2, 3, 4} is sent as {3, 1, 4, 2}.
        float params[4] = {state.sdf[2], state.sdf[0], state.sdf[3], state.sdf[1]};
        SetVector(m_device, sdfParams, params);
    }
}

// --- manager ------------------------------------------------------------------------

ShaderManager::ShaderManager(RenderDevice& device) : m_device(device) {}

// Programs are destroyed through the device reference, so the device must outlive the manager.
ShaderManager::~ShaderManager() { ReleaseAll(); }

UberShader* ShaderManager::Find(uint32_t key) const
{
    auto it = m_programs.find(key);
    return it == m_programs.end() ? nullptr : it->second.get();
}

// Compiles on every call without consulting the cache, so try Find first. Repeating a cached key
// replaces its program and invalidates pointers to the old one.
UberShader* ShaderManager::GetUberShader(uint32_t key)
{
    auto program = std::make_unique<UberShader>(m_device);
    std::string vs = "vs_uber_" + std::to_string(key);
    std::string fs = "fs_uber_" + std::to_string(key);
    if (!program->Load(vs.c_str(), fs.c_str())) return nullptr;
    program->LookUpUniforms();
    UberShader* result = program.get();
    m_programs[key] = std::move(program);
    return result;
}

void ShaderManager::ReleaseAll() { m_programs.clear(); }

}  // namespace Vesk
