#pragma once
// One entry of the renderer's state stack: everything a draw depends on.
#include <cstdint>

#include "engine/app/render/RenderTypes.h"
#include "platform/linux/RenderDevice.h"

namespace Vesk {

class Texture;
class UberShader;

// How a batch's colours meet what is already drawn.
enum BlendMode : int32_t {
    kBlendNone = 0,
    kBlendOpaque = 1,
    kBlendPremultiplied = 2,  // the default
    kBlendAddPremultiplied = 3,  // vertex colours given with colourMode get alpha 0, so they add
    kBlendAlpha = 4,
    kBlendAdditive = 5,
    kBlendMultiply = 6,
};

// The blend factors a mode adds to the draw state (0 for modes 0, 1 and any
// unknown number).
uint64_t BlendStateBits(int32_t mode);

// Colour and alpha writes, depth test less-than, multisampling.
constexpr uint64_t kDefaultStateBits = s3eRender::kStateWriteRGB | s3eRender::kStateWriteA |
                                       s3eRender::kStateDepthTestLess | s3eRender::kStateMsaa;

enum PrimitiveType : uint32_t { kPrimTriangles = 0, kPrimLines = 2, kPrimLineStrip = 3 };

struct RenderState {
    float offsetX = 0, offsetY = 0;
    uint64_t stateBits = kDefaultStateBits;
    Matrix44 view;
    Matrix44 projection;
    Matrix44 model;
    Texture* baseTexture = nullptr;   // not owned
    Texture* alphaTexture = nullptr;  // not owned
    Texture* maskTexture = nullptr;   // not owned
    float maskRect[4] = {0, 0, 0, 0};  // u0, v0, u1, v1
    // Rows 0-3 stored one after another: (constant, x, y, 0) of s and t,
    // then (u0, u1 - u0, 0, 0) and (v0, 0, v1 - v0, 0).
    Matrix44 maskMapping;
    uint8_t maskFlag = 0;
    uint8_t distanceField = 0;
    float outlineColor[4] = {0, 0, 0, 0};
    float sdf[4] = {0, 0, 0, 0};  // p1 .. p4
    int32_t scissor[4] = {0, 0, 0, 0};  // x, y, width, height in output pixels
    int32_t blendMode = kBlendPremultiplied;
    UberShader* programOverride = nullptr;
    float alphaThreshold = 0;
    uint32_t color = 0xFFFFFFFF;

    uint32_t Primitive() const { return uint32_t((stateBits & s3eRender::kStatePtMask) >> s3eRender::kStatePtShift); }
    // True when a batch drawn in either state draws the same on the GPU:
    // field by field, byte for byte, leaving out what is applied to the
    // vertices on the CPU (colour, offset, model matrix), with textures
    // compared by the GPU texture they draw from (regions of one page are one).
    bool DrawsLike(const RenderState& other) const;
};

}  // namespace Vesk
