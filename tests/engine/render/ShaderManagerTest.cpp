// Variant keys, the variants' sources and uniforms, and what happens when a
// variant does not build.
#include <set>

#include "engine/app/render/ShaderManager.h"
#include "engine/core/RefCount.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Vesk;
using civtest::RecordingRendererTest;
using civtest::SolidImage;

namespace {

// Checks how a render state becomes a shader program. ComputeShaderKey packs the features in use
// into a bit key, the ShaderManager builds the variant for a key when first asked and keeps it,
// and LoadShader makes the source from a name that ends in the key in decimal. The recording
// device counts compiles and live objects, which is how caching, retries and release are observed.
// The fixture supplies three kinds of texture because the key depends on where the pixels came
// from and on whether the texture could load.
class ShaderKeyTest : public RecordingRendererTest {
protected:
    void SetUp() override
    {
        RecordingRendererTest::SetUp();
        SolidImage img(4, 4, MakeColor(9, 9, 9));
        memoryTexture = new Texture(img.desc);
        fileTexture = new Texture(img.desc);
        // Both textures come from the same image, so this flag is their only difference and
        // accounts for bit 0x001 alone.
        fileTexture->GetNative()->SetFilledFromFile(true);
        // The object exists but never gets an image, so a plain null check on the base texture
        // would not be enough to tell that the draw is untextured.
        missing = new Texture("no/such/file.png");
    }
    RefPtr<Texture> memoryTexture, fileTexture, missing;
};

TEST_F(ShaderKeyTest, KeyForEachFeatureCombination)
{
    struct Case {
        const char* name;
        Texture* base;
        Texture* alpha;
        Texture* mask;
        // Adds 0x008 only together with a mask; without one it must leave the key alone, or two
        // keys would stand for the same drawing.
        uint8_t maskFlag;
        int32_t blend;
        float threshold;
        bool sdf;
        // They go to sdf[2] and sdf[3]. Different values ask for an outline (0.5 and 0.4 give
        // 0x105), equal ones do not (0.44 twice gives 0x101).
        float p3, p4;
        // The "everything" case adds up as 0x100 + 0x080 + 0x040 + 0x010 + 0x008 + 0x004 + 0x001 =
        // 0x1DD. Bit 0x020, untextured, cannot join it because a base texture is set.
        uint32_t key;
    };
    Texture* m = memoryTexture;
    Texture* f = fileTexture;
    const Case cases[] = {
        {"file texture", f, nullptr, nullptr, 0, 2, 0, false, 0, 0, 0x000},
        {"memory texture", m, nullptr, nullptr, 0, 2, 0, false, 0, 0, 0x001},
        {"untextured", nullptr, nullptr, nullptr, 0, 2, 0, false, 0, 0, 0x020},
        {"texture that cannot load", missing, nullptr, nullptr, 0, 2, 0, false, 0, 0, 0x020},
        {"untextured, blend 3", nullptr, nullptr, nullptr, 0, 3, 0, false, 0, 0, 0x0A0},
        {"other blend modes", f, nullptr, nullptr, 0, 5, 0, false, 0, 0, 0x000},
        {"alpha texture", f, m, nullptr, 0, 2, 0, false, 0, 0, 0x004},
        {"alpha threshold", f, nullptr, nullptr, 0, 2, 0.5f, false, 0, 0, 0x040},
        {"mask", f, nullptr, m, 0, 2, 0, false, 0, 0, 0x010},
        {"masking component", f, nullptr, m, 1, 2, 0, false, 0, 0, 0x018},
        {"mask flag without a mask", f, nullptr, nullptr, 1, 2, 0, false, 0, 0, 0x000},
        {"glyphs with outline", m, nullptr, nullptr, 0, 2, 0, true, 0.5f, 0.4f, 0x105},
        {"glyphs", m, nullptr, nullptr, 0, 2, 0, true, 0.44f, 0.44f, 0x101},
        {"everything", m, f, f, 1, 3, 0.1f, true, 0.5f, 0.4f, 0x1DD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case so that no texture or parameter is carried into the next key.
        RenderState s;
        s.baseTexture = c.base;
        s.alphaTexture = c.alpha;
        s.maskTexture = c.mask;
        s.maskFlag = c.maskFlag;
        s.blendMode = c.blend;
        s.alphaThreshold = c.threshold;
        s.distanceField = c.sdf ? 1 : 0;
        s.sdf[2] = c.p3;
        s.sdf[3] = c.p4;
        EXPECT_EQ(c.key, ComputeShaderKey(s));
    }
}

TEST_F(ShaderKeyTest, EveryReachableKeyBuildsWithTheUniformsItUses)
{
    std::vector<uint32_t> keys = civtest::AllShaderKeys();
    // A new feature bit or a changed rule about which bits combine alters this number, and with it
    // the 143 in the failure test below.
    EXPECT_EQ(144u, keys.size());
    // BuildEveryVariant returns the keys that failed, so an empty list means that all were built.
    EXPECT_TRUE(civtest::BuildEveryVariant(renderer->GetShaderManager()).empty());
    EXPECT_EQ(144u, renderer->GetShaderManager().GetCount());
    for (uint32_t key : keys) {
        SCOPED_TRACE(key);
        UberShader* shader = renderer->GetShaderManager().Find(key);
        ASSERT_NE(nullptr, shader);
        EXPECT_EQ(String(("vs_uber_" + std::to_string(key) + "_fs_uber_" + std::to_string(key)).c_str()),
                  shader->GetName());
        // Stored as bool, not as masked bits, because the comparisons below are with the true or
        // false that IsValid gives.
        bool textured = !(key & kShaderNoTexture), sdf = key & kShaderDistanceField, mask = key & kShaderMask;
        EXPECT_EQ(textured, s3eRender::IsValid(shader->baseTexture));
        EXPECT_EQ(mask, s3eRender::IsValid(shader->maskTexture));
        EXPECT_EQ(mask, s3eRender::IsValid(shader->maskMapping));
        EXPECT_EQ(mask, s3eRender::IsValid(shader->clipMask));
        // Bit kShaderAlphaTexture has two meanings: an alpha texture on ordinary variants, an
        // outline on distance field ones. That is why this uniform needs !sdf and outlineColor
        // needs sdf.
        EXPECT_EQ((key & kShaderAlphaTexture) && !sdf, s3eRender::IsValid(shader->alphaTexture));
        EXPECT_EQ((key & kShaderAlphaThreshold) != 0, s3eRender::IsValid(shader->alphaThreshold));
        EXPECT_EQ(sdf && textured, s3eRender::IsValid(shader->sdfParams));
        EXPECT_EQ(sdf && textured && (key & kShaderAlphaTexture), s3eRender::IsValid(shader->outlineColor));
    }
}

TEST_F(ShaderKeyTest, ADrawCallBindsTheStatesTexturesAndUniforms)
{
    const float outline[4] = {1, 0.5f, 0.25f, 1};
    renderer->SetTextures(memoryTexture, nullptr);
    // No alpha texture is set, yet the key gets 0x004, because 0.44 and 0.3 differ and so ask for
    // an outline. The uniform holds the four numbers in another order than the arguments.
    renderer->SetDistanceFieldParams(15.5f, 20, 0.44f, outline, 0.3f);
    Quad(0, 0);
    const auto& draws = EndFrame();
    ASSERT_EQ(1u, draws.size());
    const RecordedDraw& d = draws[0];
    EXPECT_EQ(0x105, d.ShaderKey());
    EXPECT_EQ(memoryTexture->GetNative()->GetHandle(), d.textures.at(0));
    EXPECT_EQ((std::vector<float>{0.44f, 15.5f, 0.3f, 20}), d.uniforms.at("sdf_params"));
    EXPECT_EQ((std::vector<float>{1, 0.5f, 0.25f, 1}), d.uniforms.at("sdf_outline_color"));
    EXPECT_FALSE(d.HasUniform("msk"));
}

TEST(ShaderManager, NamesOutsideTheFamilyMakeNoShader)
{
    RecordingRenderDevice device;
    // In turn: no number, no digit, an unknown prefix, a letter after the digits, a number too
    // large for a 32-bit key, and an empty name.
    for (const char* name : {"vs_uber_", "vs_uber_x", "ps_uber_1", "vs_uber_1a", "vs_uber_99999999999", ""})
        EXPECT_FALSE(s3eRender::IsValid(LoadShader(device, name))) << name;
    // 261 is 0x105, that is 0x100 + 0x004 + 0x001: distance field, outline and memory texture,
    // with the mask bit 0x010 clear. The defines checked below follow from it.
    EXPECT_TRUE(s3eRender::IsValid(LoadShader(device, "fs_uber_261")));
    const std::string* source = device.GetShaderSource("fs_uber_261");
    ASSERT_NE(nullptr, source);
    EXPECT_NE(std::string::npos, source->find("#define OUTLINE 1"));
    EXPECT_NE(std::string::npos, source->find("#define MEMORY_TEXTURE 1"));
    EXPECT_EQ(std::string::npos, source->find("#define MASK"));
}

TEST(ShaderManager, VariantsAreBuiltWhenFirstDrawnWith)
{
    RecordingRenderDevice device;
    device.SetSurfaceSize(100, 100);
    Renderer renderer(device);
    renderer.CreateBuffers();
    EXPECT_EQ(0u, device.ShadersCompiled());  // nothing before the first frame
    EXPECT_EQ(0u, renderer.GetShaderManager().GetCount());
    renderer.BeginFrame(nullptr);
    renderer.ResetScissor();
    Vec3 p[4];
    civtest::QuadAt(p, 0, 0, 1, 1);
    // Flush ends the batch each time; otherwise the equal quads could be merged into one draw and
    // the reuse of the variant would go untested.
    for (int batch = 0; batch < 3; ++batch) {
        renderer.DrawQuad(p, nullptr, nullptr, false);
        renderer.Flush();
    }
    renderer.EndFrame();
    EXPECT_EQ(2u, device.ShadersCompiled());  // one variant, built once
    ASSERT_NE(nullptr, renderer.GetShaderManager().Find(kShaderNoTexture));
    EXPECT_EQ(1u, renderer.GetShaderManager().GetCount());
    EXPECT_TRUE(renderer.ShadersReady());
}

TEST(ShaderManager, AVariantThatDoesNotBuildIsNamedRetriedAndNotCached)
{
    // The setting outlives this test, so its value is kept and put back on the last line.
    int32_t assertSetting = s3eDebugGetInt(2);
    s3eDebugSetInt(2, 0);
    RecordingRenderDevice device;
    device.SetSurfaceSize(100, 100);
    // 32 is 0x020, the key of the untextured quads drawn below. Only the fragment half fails, so
    // its vertex shader still compiles and has to be freed.
    device.SetShaderFailure([](const std::string& name) { return name == "fs_uber_32"; });
    Renderer renderer(device);
    renderer.CreateBuffers();
    EXPECT_TRUE(renderer.ShadersReady());  // not needed yet

    // An untextured batch still goes out, without a program; the next batch tries again.
    renderer.BeginFrame(nullptr);
    renderer.ResetScissor();
    Vec3 p[4];
    civtest::QuadAt(p, 0, 0, 1, 1);
    renderer.DrawQuad(p, nullptr, nullptr, false);
    renderer.Flush();
    EXPECT_FALSE(renderer.ShadersReady());
    // Read after the first failed batch, so the later difference covers the second batch alone.
    // The refused fragment shader does not add to the count.
    size_t compiled = device.ShadersCompiled();
    renderer.DrawQuad(p, nullptr, nullptr, false);
    // Also sends out the second quad, which was not flushed; hence two draws in the frame.
    renderer.EndFrame();
    EXPECT_EQ(compiled + 1, device.ShadersCompiled());  // the vertex shader, once per batch
    ASSERT_EQ(2u, device.LastFrame()->draws.size());
    EXPECT_FALSE(s3eRender::IsValid(device.LastFrame()->draws[0].program));
    EXPECT_TRUE(device.LastFrame()->draws[0].uniforms.empty());
    EXPECT_EQ(0u, device.LiveProgramCount());
    EXPECT_EQ(0u, device.LiveShaderCount());  // failed ones are freed

    // Asking for them all makes every other one and keeps them.
    EXPECT_EQ(std::vector<uint32_t>{32}, civtest::BuildEveryVariant(renderer.GetShaderManager()));
    EXPECT_EQ(nullptr, renderer.GetShaderManager().Find(32));
    // All 144 less the one that fails: a failure neither stops the others nor leaves an empty
    // entry behind.
    EXPECT_EQ(143u, renderer.GetShaderManager().GetCount());
    EXPECT_EQ(143u, device.LiveProgramCount());
    EXPECT_EQ(0u, device.LiveShaderCount());  // programs own their shaders
    s3eDebugSetInt(2, assertSetting);
}

TEST(ShaderManager, ReleasingTheManagerFreesItsPrograms)
{
    RecordingRenderDevice device;
    {
        // The inner scope destroys the manager while the device is still alive, so that the device
        // can be asked afterwards what remains.
        ShaderManager manager(device);
        ASSERT_NE(nullptr, manager.GetUberShader(0));
        ASSERT_NE(nullptr, manager.GetUberShader(0x105));
        EXPECT_EQ(2u, device.LiveProgramCount());
    }
    EXPECT_EQ(0u, device.LiveProgramCount());
}

}  // namespace
