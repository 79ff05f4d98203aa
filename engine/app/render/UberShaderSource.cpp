// The GLSL 3.30 sources of the uber shader. One source serves every
// variant; the variant key's bits become #defines that switch its features.
#include "engine/app/render/ShaderManager.h"

namespace Vesk {

namespace {

// The body has no #version line; BuildUberShaderSource puts that and the defines in front. Each
// msk[i] serves as the coefficients (constant, x, y) of one linear sum: with msk[0] = (-1, 0.5, 0,
// 0) and a position x of 4, s is -1 + 0.5 * 4 = 1.
const char* const kVertexBody = R"(
in vec3 a_position;
in vec4 a_color0;
in vec2 a_texcoord0;
uniform mat4 u_modelViewProj;
#ifdef MASK
uniform mat4 msk;
out vec2 v_maskcoord;
#endif
out vec4 v_color0;
out vec2 v_texcoord0;

void main()
{
    gl_Position = u_modelViewProj * vec4(a_position, 1.0);
    v_color0 = a_color0;
    v_texcoord0 = a_texcoord0;
#ifdef MASK
    // Positions as written into the vertex array: first the place (s, t)
    // inside the mask's rectangle, then its texture coordinates.
    vec4 p = vec4(1.0, a_position.x, a_position.y, 0.0);
    vec4 st = vec4(1.0, dot(msk[0], p), dot(msk[1], p), 0.0);
    v_maskcoord = vec2(dot(msk[2], st), dot(msk[3], st));
#endif
}
)";

// The order of the steps matters. The alpha threshold sees the colour after texture and mask, and
// ADD clears alpha only after that test, or every pixel would be discarded at a threshold of 0 or
// more. For the distance field, a texel alpha of 0.6 with offset 0.5 and contrast 4 gives a fill
// of 0.1 * 4 + 0.5 = 0.9. The corners in clip_mask may come in either order, as min and max sort
// them.
const char* const kFragmentBody = R"(
in vec4 v_color0;
in vec2 v_texcoord0;
#ifdef MASK
in vec2 v_maskcoord;
uniform sampler2D mask_texture;
uniform vec4 clip_mask;
#endif
#ifdef BASE_TEXTURE
uniform sampler2D base_texture;
#endif
#ifdef ALPHA_TEXTURE
uniform sampler2D alpha_texture;
#endif
#ifdef ALPHA_THRESHOLD
uniform vec4 alpha_threshold;
#endif
#ifdef DISTANCE_FIELD
// (offset, contrast, outline offset, outline contrast)
uniform vec4 sdf_params;
#ifdef OUTLINE
uniform vec4 sdf_outline_color;
#endif
#endif
out vec4 fragColor;

void main()
{
    // Vertex colours arrive premultiplied.
    vec4 color = v_color0;
#ifdef BASE_TEXTURE
    vec4 texel = texture(base_texture, v_texcoord0);
#ifdef DISTANCE_FIELD
    // The field is in the alpha channel, high inside the glyph.
    float fill = clamp((texel.a - sdf_params.x) * sdf_params.y + 0.5, 0.0, 1.0);
    vec4 shaded = color * fill;
#ifdef OUTLINE
    float edge = clamp((texel.a - sdf_params.z) * sdf_params.w + 0.5, 0.0, 1.0);
    vec4 outline = vec4(sdf_outline_color.rgb * sdf_outline_color.a, sdf_outline_color.a) * color.a;
    shaded += outline * edge * (1.0 - fill);
#endif
    color = shaded;
#else
#ifdef MEMORY_TEXTURE
    // Images made in memory hold straight alpha; files were premultiplied on load.
    texel.rgb *= texel.a;
#endif
    color *= texel;
#endif
#endif
#ifdef ALPHA_TEXTURE
    color *= texture(alpha_texture, v_texcoord0).r;
#endif
#ifdef MASK
    vec2 lo = min(clip_mask.xy, clip_mask.zw);
    vec2 hi = max(clip_mask.xy, clip_mask.zw);
#ifdef MASK_CLIP
    // A masking component also clips to its own rectangle.
    if (any(lessThan(v_maskcoord, lo)) || any(greaterThan(v_maskcoord, hi))) color = vec4(0.0);
#endif
    color *= texture(mask_texture, clamp(v_maskcoord, lo, hi)).a;
#endif
#ifdef ALPHA_THRESHOLD
    if (color.a <= alpha_threshold.x) discard;
#endif
#ifdef ADD
    color.a = 0.0;
#endif
    fragColor = color;
}
)";

}  // namespace

// Both stages of a program need the same key, since MASK decides whether v_maskcoord is declared
// on each side.
std::string BuildUberShaderSource(bool vertex, uint32_t key)
{
    std::string s = "#version 330 core\n";
    bool textured = !(key & kShaderNoTexture);
    // Distance-field shading reads the base texture: without one it is off.
    bool sdf = textured && (key & kShaderDistanceField);
    if (textured) s += "#define BASE_TEXTURE 1\n";
    if (key & kShaderMemoryTexture) s += "#define MEMORY_TEXTURE 1\n";
    if (sdf) s += "#define DISTANCE_FIELD 1\n";
    // The alpha-texture bit has two meanings: with distance-field shading it asks for an outline,
    // without it for a second texture. With the distance-field bit set but no base texture it does
    // neither.
    if ((key & kShaderAlphaTexture) && sdf) s += "#define OUTLINE 1\n";
    if ((key & kShaderAlphaTexture) && !(key & kShaderDistanceField)) s += "#define ALPHA_TEXTURE 1\n";
    if (key & kShaderMask) s += "#define MASK 1\n";
    if ((key & kShaderMask) && (key & kShaderMaskFlag)) s += "#define MASK_CLIP 1\n";
    if (key & kShaderAlphaThreshold) s += "#define ALPHA_THRESHOLD 1\n";
    if (key & kShaderAddBlend) s += "#define ADD 1\n";
    // GLSL wants #version first, and the defines must precede the body that tests them.
    s += vertex ? kVertexBody : kFragmentBody;
    return s;
}

}  // namespace Vesk
