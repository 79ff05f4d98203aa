// Drawing through OpenGL under the virtual display, checked pixel by pixel.
#include "engine/core/RefCount.h"
#include "tests/engine/render/GlRenderTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Vesk;
using civtest::Near;
using civtest::Rgba;
using civtest::SolidImage;

namespace {

class PixelTest : public civtest::GlRendererTest {
protected:
    void Fill(float x, float y, float w, float h, uint32_t color)
    {
        renderer->SetColor(color, true);
        Vec3 p[4];
        civtest::QuadAt(p, x, y, w, h);
        renderer->DrawQuad(p, nullptr, nullptr, false);
    }
};

TEST_F(PixelTest, TexturedMaskedClippedAndBlendedQuads)
{
    SolidImage greenImage(8, 8, MakeColor(0, 255, 0));
    RefPtr<Texture> green = new Texture(greenImage.desc);
    // Two texels: opaque on the left, transparent on the right.
    uint8_t maskPixels[8] = {255, 255, 255, 255, 0, 0, 0, 0};
    ImageDesc maskImage;
    maskImage.Fill(2, 1, 8, kPixelRGBA8, maskPixels);
    RefPtr<Texture> mask = new Texture(maskImage);
    // Straight-alpha half-transparent white, made in memory.
    SolidImage halfImage(4, 4, MakeColor(255, 255, 255, 128));
    RefPtr<Texture> half = new Texture(halfImage.desc);

    Begin();
    Fill(0, 0, 32, 32, MakeColor(255, 0, 0));  // untextured
    renderer->SetColor(0xFFFFFFFF, false);
    renderer->SetTextures(green, nullptr);
    Vec3 p[4];
    civtest::QuadAt(p, 40, 0, 32, 32);
    renderer->DrawQuad(p, nullptr, nullptr, false);  // textured
    renderer->SetTextures(nullptr, nullptr);

    Fill(80, 0, 32, 32, MakeColor(0, 0, 255));
    Fill(80, 0, 32, 32, MakeColor(255, 255, 255, 128));  // premultiplied blending over blue

    Fill(120, 0, 32, 32, MakeColor(255, 0, 0));
    renderer->SetBlendMode(kBlendAdditive);
    Fill(120, 0, 32, 32, MakeColor(0, 255, 0));  // adds up to yellow
    renderer->SetBlendMode(kBlendPremultiplied);

    renderer->PushState();
    renderer->SetScissor(160, 0, 16, 32);
    Fill(160, 0, 32, 32, MakeColor(255, 255, 255));  // only the left half shows
    renderer->PopState();

    renderer->PushState();
    renderer->SetMask(mask, Matrix44{}, 200, 0, 232, 32, 0, 0, 1, 1, 1);
    Fill(200, 0, 32, 32, MakeColor(255, 255, 255));  // left half kept by the mask
    renderer->PopState();

    renderer->SetColor(0xFFFFFFFF, false);
    renderer->SetTextures(half, nullptr);
    civtest::QuadAt(p, 0, 40, 32, 32);
    renderer->DrawQuad(p, nullptr, nullptr, false);  // memory texture: premultiplied in the shader
    renderer->SetTextures(nullptr, nullptr);
    End();

    EXPECT_TRUE(Near({255, 0, 0, 255}, Pixel(16, 16)));
    EXPECT_TRUE(Near({0, 255, 0, 255}, Pixel(56, 16)));
    EXPECT_TRUE(Near({128, 128, 255, 255}, Pixel(96, 16)));
    EXPECT_TRUE(Near({255, 255, 0, 255}, Pixel(136, 16)));
    EXPECT_TRUE(Near({255, 255, 255, 255}, Pixel(164, 16)));
    EXPECT_TRUE(Near({0, 0, 0, 255}, Pixel(184, 16)));
    EXPECT_TRUE(Near({255, 255, 255, 255}, Pixel(203, 16)));
    EXPECT_TRUE(Near({0, 0, 0, 255}, Pixel(229, 16)));
    EXPECT_TRUE(Near({128, 128, 128, 255}, Pixel(16, 56)));
    EXPECT_TRUE(Near({0, 0, 0, 255}, Pixel(250, 180)));  // cleared to black where nothing was drawn
}

TEST_F(PixelTest, AnEmptyScissorDrawsNothing)
{
    Begin();
    renderer->SetScissor(0, 0, 0, 0);
    Fill(0, 0, 64, 64, MakeColor(255, 255, 255));
    renderer->ResetScissor();
    Fill(100, 0, 8, 8, MakeColor(255, 255, 255));  // the frame needs geometry to be shown
    End();
    EXPECT_TRUE(Near({0, 0, 0, 255}, Pixel(10, 10)));
}

TEST_F(PixelTest, DrawingIntoATextureKeepsItsRowsTopFirst)
{
    RefPtr<Texture> target = new Texture(64, 64, true);
    Begin();
    Fill(0, 0, 4, 4, MakeColor(0, 0, 255));
    const uint32_t red = 0xFF0000FF;
    renderer->BeginView(target, &red);
    renderer->SetProjectionMatrix(PixelProjection(64, 64));
    renderer->SetScissor(0, 0, 64, 64);
    Fill(0, 0, 32, 32, MakeColor(0, 255, 0));
    renderer->BeginView(nullptr, nullptr);
    renderer->SetProjectionMatrix(PixelProjection(kWidth, kHeight));
    renderer->ResetScissor();
    renderer->SetColor(0xFFFFFFFF, false);
    renderer->SetTextures(target, nullptr);
    Vec3 p[4];
    civtest::QuadAt(p, 100, 100, 64, 64);
    renderer->DrawQuad(p, nullptr, nullptr, false);
    End();
    EXPECT_TRUE(Near({0, 255, 0, 255}, Pixel(108, 108)));  // the target's top-left
    EXPECT_TRUE(Near({255, 0, 0, 255}, Pixel(156, 156)));
    EXPECT_TRUE(Near({0, 0, 255, 255}, Pixel(2, 2)));  // view 0 was drawn first and is kept

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(GetRenderDevice().ReadTexture(target->GetNative()->GetHandle(), rgba, w, h));
    ASSERT_EQ(64, w);
    EXPECT_EQ(255, rgba[1]);                            // row 0: green
    EXPECT_EQ(255, rgba[(size_t(63) * 64 + 63) * 4]);  // last row: red
}

TEST_F(PixelTest, AOneChannelTextureDrawsAndReadsBackAsItsValueInEveryChannel)
{
    // The same texels once as one channel and once as four equal ones (how
    // glyph pages held them before), drawn side by side over blue.
    uint8_t one[2] = {255, 96};
    uint8_t four[8] = {255, 255, 255, 255, 96, 96, 96, 96};
    ImageDesc oneImage, fourImage;
    oneImage.Fill(2, 1, 2, kPixelI8, one);
    fourImage.Fill(2, 1, 8, kPixelRGBA8, four);
    RefPtr<Texture> single = new Texture(oneImage), wide = new Texture(fourImage);
    ASSERT_EQ(kPixelI8, single->GetNative()->GetFormat());

    Begin();
    Fill(0, 0, 160, 32, MakeColor(0, 0, 255));
    renderer->SetColor(0xFFFFFFFF, false);
    Vec3 p[4];
    renderer->SetTextures(single, nullptr);
    civtest::QuadAt(p, 0, 0, 64, 32);
    renderer->DrawQuad(p, nullptr, nullptr, false);
    renderer->SetTextures(wide, nullptr);
    civtest::QuadAt(p, 80, 0, 64, 32);
    renderer->DrawQuad(p, nullptr, nullptr, false);
    renderer->SetTextures(nullptr, nullptr);
    End();
    for (int x : {4, 30, 34, 60}) {
        SCOPED_TRACE(x);
        const civtest::Rgba left = Pixel(x, 16), right = Pixel(80 + x, 16);
        EXPECT_TRUE(Near(right, left));
    }
    EXPECT_FALSE(Near(Pixel(4, 16), Pixel(60, 16))) << "both texels show";

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(GetRenderDevice().ReadTexture(single->GetNative()->GetHandle(), rgba, w, h));
    EXPECT_EQ((std::vector<uint8_t>(four, four + 8)), rgba);
}

TEST_F(PixelTest, EveryShaderVariantCompilesAndLinks)
{
    // The program builds them as they are needed: each must build on the real device.
    EXPECT_EQ(std::vector<uint32_t>{}, civtest::BuildEveryVariant(renderer->GetShaderManager()));
    for (uint32_t key : civtest::AllShaderKeys()) EXPECT_NE(nullptr, renderer->GetShaderManager().Find(key)) << key;
}

}  // namespace
