// Particle components: unknown effects, the area size given or left to the
// library, the particle limit, finished effects dropped, sprite geometry and
// animation frames, and a whole effect repeated exactly for a seed.
#include <cmath>

#include "engine/app/particles/ResParticleLib.h"
#include "engine/app/particles/SimpleEmitter.h"
#include "framework/ui/effects/Particle.h"
#include "tests/framework/ui/ImageSupport.h"
#include "tests/support/FileDrives.h"

namespace {

using Duv::Particle;
using Vesk::RefPtr;

// Runs effects from this small library through a particle component and checks the quads that
// reach the recording device. The fixture writes the library and its picture to a temporary
// directory and loads them, Run plays "burst" for a given seed, and Sprite calls the manager
// directly for one sprite. The numbers here carry the expectations: the 10 x 10 area and the top
// speed of 60 bound how far sprites get, and the capacity of 3000 makes two crowds too many. Runs
// only repeat because the random source is seeded before each.
const char kLibrary[] = R"(<particles>
  <image name="dot" file="dot.png"/>
  <effect name="burst">
    <emitter image="dot" capacity="16" shape="rectangle" cycle="300">
      <life base="400 800" variation="0"/>
      <spawnRate base="40" variation="0"/>
      <areaWidth base="10" variation="0"/>
      <areaHeight base="10" variation="0"/>
      <speed base="20 60" variation="0"/>
      <direction base="0 360" variation="0"/>
    </emitter>
  </effect>
  <effect name="crowd"><emitter image="dot" capacity="3000" cycle="100"><life base="100" variation="0"/></emitter></effect>
</particles>)";

class ParticleTest : public uitest::ImageUITest {
protected:
    void SetUp() override
    {
        ImageUITest::SetUp();
        drives.Start(rom, ram);
        Image("dot.png", 8, 8);
        civtest::WriteFile(rom / "fx.xml", kLibrary);
        library = resources.GetParticleLib("rom://fx.xml");
        // A fatal failure here keeps the test body from running, so the tests can use the library
        // without checking it again.
        ASSERT_NE(nullptr, library);
        ASSERT_TRUE(library->IsLoaded());
    }
    void TearDown() override
    {
        // The library is released while the base fixture and the drives are still up.
        library = nullptr;
        ImageUITest::TearDown();
        drives.Stop();
    }
    Particle* NewParticle()
    {
        Particle* particle = Add(new Particle);
        // An effect added at 100, 50 in this component is centred on 600, 450, the point the
        // distance checks measure from.
        particle->SetPosition(500, 400);
        particle->SetSize(200, 100);
        return particle;
    }
    // The sprites a run of the burst draws: centres after each of six frames.
    std::vector<std::pair<float, float>> Run(uint32_t seed, float width = 0, float height = 0)
    {
        // Seeded before the effect is added, so that every random draw of the run follows from the
        // seed.
        Vesk::SeedEmitterRandom(seed);
        Particle* particle = NewParticle();
        EXPECT_EQ(1, particle->AddEffect(library, "burst", 100, 50, width, height));
        std::vector<std::pair<float, float>> centres;
        for (int i = 0; i < 6; ++i) {
            Frame(50);
            for (const uitest::DrawnQuad& q : DrawQuads())
                centres.emplace_back((q.X0() + q.X1()) / 2, (q.Y0() + q.Y1()) / 2);
        }
        // Takes this run's sprites out of the scene; otherwise they would be among the quads
        // collected by the next run.
        particle->RemoveFromParent();
        return centres;
    }
    // Quads drawn by one sprite call.
    std::vector<uitest::DrawnQuad> Sprite(const Particle::SpriteImage& image, int frame)
    {
        RefPtr<Particle::ParticleManager> manager(new Particle::ParticleManager(10, 1));
        DrawQuads();  // makes the renderer
        // Drops the frame that DrawQuads has just recorded, so that the last frame read below
        // holds this one sprite.
        device.ClearFrames();
        renderer->ResetStates();
        renderer->BeginFrame(nullptr);
        // The manager is used without its component here, so it must be given the renderer before
        // it draws.
        manager->renderer = renderer;
        manager->DrawSprite(image, 100, 50, frame, 16, 16, 0, 1, 1, 255, 255, 255, 1, false);
        renderer->EndFrame();
        return uitest::Quads(device.LastFrame()->draws);
    }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    RefPtr<Vesk::ResParticleLib> library;
};

TEST_F(ParticleTest, AnUnknownEffectAddsNothing)
{
    Particle* particle = NewParticle();
    EXPECT_EQ(0, particle->AddEffect(library, "nothing", 0, 0, 0, 0));
    EXPECT_EQ(0, particle->AddEffect(nullptr, "burst", 0, 0, 0, 0));
    EXPECT_EQ(0, particle->GetManager()->GetEffectCount());
    EXPECT_TRUE(particle->IsKindOf(Duv::kParticleTypeName));
}

TEST_F(ParticleTest, AWholeEffectRepeatsForASeed)
{
    const auto first = Run(7), again = Run(7), other = Run(8);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // Born within the library's 10 x 10 area about (600, 450), moving at most
    // 60 units a second for 0.3 s.
    for (const auto& [x, y] : first) {
        // 5 is half the area's side and 18 is 60 units a second for 0.3 s; the last term allows
        // for rounding.
        EXPECT_LE(std::fabs(x - 600), 5 + 18 + 1e-3);
        EXPECT_LE(std::fabs(y - 450), 5 + 18 + 1e-3);
    }
}

TEST_F(ParticleTest, AGivenAreaSizeReplacesTheLibrarys)
{
    const auto wide = Run(7, 400, 300);
    float spread = 0;
    for (const auto& [x, y] : wide) spread = std::max(spread, std::fabs(x - 600));
    // Within the library's own area no sprite could get further than 5 + 18 = 23 units, so 40 can
    // only come from the wider one.
    EXPECT_GT(spread, 40) << "spawned over 400 units, not 10";
    // One zero is enough: the width of 400 is dropped as well, and the run equals one with no size
    // given.
    const auto zero = Run(7, 400, 0);
    EXPECT_EQ(Run(7), zero) << "a size of 0 leaves the library's area";
}

TEST_F(ParticleTest, FinishedEffectsGoAndTheLimitHolds)
{
    Particle* particle = NewParticle();
    EXPECT_EQ(1, particle->AddEffect(library, "crowd", 0, 0, 0, 0));
    EXPECT_EQ(0, particle->AddEffect(library, "crowd", 0, 0, 0, 0)) << "6000 particles pass the limit of 5000";
    // The refused crowd must not use up room: 3000 + 16 still fits under 5000.
    EXPECT_EQ(1, particle->AddEffect(library, "burst", 0, 0, 0, 0));
    EXPECT_EQ(2, particle->GetManager()->GetEffectCount());
    // 4000 ms in all, well beyond the burst's cycle of 300 ms plus its longest life of 800 ms, so
    // both effects have ended.
    Frames(40, 100);
    EXPECT_EQ(0, particle->GetManager()->GetEffectCount());
    EXPECT_EQ(1, particle->AddEffect(library, "crowd", 0, 0, 0, 0)) << "room again";
    Frame(16);
    DrawQuads();
    // After drawing, the manager's viewport has the component's own size, 200 x 100.
    EXPECT_EQ(200, particle->GetManager()->GetViewportWidth());
    EXPECT_EQ(100, particle->GetManager()->GetViewportHeight());
}

TEST_F(ParticleTest, SpritesAreCutFromTheirImageAndFrame)
{
    Vesk::Texture* sheet = Image("sheet.png", 128, 128);
    // A 32 x 32 sprite centred on 100, 50 reaches 16 to each side: 84 to 116 and 34 to 66.
    std::vector<uitest::DrawnQuad> quads = Sprite({sheet, 32, 32, 1}, 0);
    ASSERT_EQ(1u, quads.size());
    EXPECT_FLOAT_EQ(84, quads[0].X0());
    EXPECT_FLOAT_EQ(34, quads[0].Y0());
    EXPECT_FLOAT_EQ(116, quads[0].X1());
    EXPECT_FLOAT_EQ(66, quads[0].Y1());
    EXPECT_NEAR(0, quads[0].corner[0].u, 0.01) << "one frame: the whole texture";
    EXPECT_NEAR(1, quads[0].corner[2].u, 0.01);

    // Cells of 32 in a sheet of 128 make four columns. Frame 5 is column 5 % 4 = 1 and row 5 / 4 =
    // 1, so its coordinates run from 32 / 128 = 0.25 to 0.5.
    quads = Sprite({sheet, 32, 32, 16}, 5);
    ASSERT_EQ(1u, quads.size());
    // Column 1 of row 1 of a sheet four cells wide.
    EXPECT_NEAR(0.25, quads[0].corner[0].u, 0.01);
    EXPECT_NEAR(0.25, quads[0].corner[0].v, 0.01);
    EXPECT_NEAR(0.5, quads[0].corner[2].u, 0.01);
    EXPECT_NEAR(0.5, quads[0].corner[2].v, 0.01);
}

}  // namespace
