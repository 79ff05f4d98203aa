/*
 * Loads particle libraries from XML through the resource manager and checks the values that come
 * out, the textures their images share, and the emitter groups made from them. The fixture writes
 * a small library and a real PNG to a temporary drive and installs a recording render device, so
 * loading runs its normal path without a graphics device. Further tests cover unreadable files,
 * unloading and loading again, and the particle data shipped with the game.
 */
#include "engine/app/particles/ResParticleLib.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "platform/s3eFile.h"
#include "tools/imagegen/ImageFiles.h"
#include "tests/platform/FileDrivesFixture.h"
#include "tests/support/FileDrives.h"

namespace {

using namespace Vesk;

// Covers the forms a value can take: a pair such as "200 300" is a minimum and maximum, and a
// single number fills both ends. The image "gone" names a file that SetUp does not write, and
// "calm" is an effect without emitters.
const char kLibrary[] = R"(<particles>
  <image name="dot" file="fx/dot.png"/>
  <image name="gone" file="fx/missing.png"/>
  <effect name="burst">
    <emitter image="dot" capacity="12" additive="1" shape="ellipse" edge="1" edgeAngles="2" cycle="200 300"
             startDelay="10 20" minLive="2" x="5" y="-5">
      <life base="300 400" variation="50" absolute="1"><key t="0" v="1"/><key t="1" v="0.5"/></life>
      <spawnRate base="30"/>
      <speed base="10" variation="0" enabled="0"/>
      <gradient><key t="0" color="FF112233"/><key t="1" color="80445566"/></gradient>
    </emitter>
    <emitter image="gone" loop="1"/>
  </effect>
  <effect name="calm"/>
</particles>)";

class ParticleLibrary : public FileDrivesTest {
protected:
    void SetUp() override
    {
        FileDrivesTest::SetUp();
        // Device and manager are set globally before the first library is requested, as loading
        // its images makes textures.
        SetRenderDevice(&m_device);
        SetResourceManager(&m_resources);
        imagegen::PngLayout png;
        png.width = 8, png.height = 4;
        // Four bytes a pixel, 8 x 4 x 4 = 128 in all, each at 255.
        png.rows.assign(8 * 4 * 4, 255);
        std::filesystem::create_directories(Rom("fx"));
        ASSERT_TRUE(imagegen::WritePngFile(Rom("fx/dot.png"), png));
        civtest::WriteFile(Rom("fx/lib.xml"), kLibrary);
    }
    void TearDown() override
    {
        // The resources go while the render device is still set; only then are the global pointers
        // cleared.
        m_resources.ReleaseAll();
        SetResourceManager(nullptr);
        SetRenderDevice(nullptr);
        FileDrivesTest::TearDown();
    }
    // Declared before the manager, so it is destroyed after it.
    RecordingRenderDevice m_device;
    ResourceManager m_resources;
};

TEST_F(ParticleLibrary, EffectsAreReadWithTheirEmittersAndImages)
{
    ResParticleLib* lib = m_resources.GetParticleLib("fx/lib.xml");
    ASSERT_NE(nullptr, lib);
    // Names are compared without regard to case, and a second request gives the same object.
    EXPECT_EQ(lib, m_resources.GetParticleLib("FX/LIB.XML"));
    ASSERT_TRUE(lib->IsLoaded());
    EXPECT_EQ(2, lib->GetLibrary()->GetEffectCount());
    EXPECT_EQ(nullptr, lib->GetEffect("nothing"));

    const ParticleEffect* burst = lib->GetEffect("burst");
    ASSERT_NE(nullptr, burst);
    ASSERT_EQ(2, burst->GetEmitterCount());
    const ParticleEmitterDesc& first = burst->GetEmitter(0);
    const EmitterDescription& d = first.settings;
    EXPECT_EQ(12, first.capacity);
    EXPECT_TRUE(d.additive);
    EXPECT_EQ(kEmitEllipse, d.shape);
    EXPECT_TRUE(d.ellipseEdge);
    EXPECT_EQ(2, d.edgeAngleMode);
    EXPECT_EQ(200.0f, d.cycleMin);
    EXPECT_EQ(300.0f, d.cycleMax);
    // No flag in the XML says so: giving a startDelay is what turns it on.
    EXPECT_TRUE(d.startDelayEnabled);
    EXPECT_EQ(20.0f, d.startDelayMax);
    EXPECT_EQ(2, d.minLiveCount);
    EXPECT_EQ(-5.0f, d.y);
    EXPECT_TRUE(d.life.enabled);
    EXPECT_TRUE(d.life.absolute);
    EXPECT_EQ(400.0f, d.life.baseMax);
    EXPECT_EQ(50.0f, d.life.variationMin);
    EXPECT_EQ((std::vector<float>{1.0f, 0.5f}), d.life.curveValues);
    EXPECT_EQ(30.0f, d.spawnRate.baseMin);
    // The file has the single value 30, which sets both ends of the range.
    EXPECT_EQ(30.0f, d.spawnRate.baseMax);
    // The speed has a base in the file, but its enabled="0" decides.
    EXPECT_FALSE(d.speed.enabled);
    EXPECT_FALSE(d.size.enabled) << "absent parameters stay off";
    EXPECT_EQ((std::vector<uint32_t>{0xFF112233u, 0x80445566u}), d.gradient.colors);
    EXPECT_TRUE(burst->GetEmitter(1).settings.loop);

    // The images take their textures from the resource manager.
    ASSERT_NE(nullptr, first.image);
    ASSERT_NE(nullptr, first.image->GetTexture());
    EXPECT_NE(nullptr, first.image->GetTexture()->GetNative());
    EXPECT_EQ(8.0f, first.image->GetWidth());
    // The image and a direct request share one texture, so the file is not held twice.
    EXPECT_EQ(first.image->GetTexture(), m_resources.GetTexture("fx/dot.png", true));
    // The image object exists even when its file does not, so width 0 is the sign of a failed
    // load, not a null pointer.
    EXPECT_EQ(0.0f, burst->GetEmitter(1).image->GetWidth()) << "a missing image loads nothing";
}

TEST_F(ParticleLibrary, AnEffectMakesRunningGroups)
{
    const ParticleEffect* burst = m_resources.GetParticleLib("fx/lib.xml")->GetEffect("burst");
    ASSERT_NE(nullptr, burst);
    RefPtr<EmitterGroup> group = burst->CreateGroup();
    ASSERT_EQ(2, group->GetEmitterCount());
    SimpleEmitter& emitter = group->GetEmitter(0);
    // The group's emitters take their capacity and settings from the description.
    EXPECT_EQ(12, emitter.GetCapacity());
    EXPECT_TRUE(emitter.additive);
    // Ten steps of 10 ms make 100 ms. The start delay of at most 20 ms is then over, while the
    // cycle of at least 200 ms still runs, and minLive keeps two particles alive.
    for (int i = 0; i < 10; ++i) group->GetEmitter(0).Update(0.01f);
    EXPECT_GE(emitter.GetLiveCount(), 2);
    EXPECT_FALSE(group->IsFinished());
    // Each group is its own: another one starts afresh.
    EXPECT_EQ(0, burst->CreateGroup()->GetEmitter(0).GetLiveCount());
}

TEST_F(ParticleLibrary, UnreadableFilesGiveNoEffectsAndUnloadingDropsThem)
{
    // The text breaks off inside a tag, and none.xml does not exist. In both cases the manager
    // still returns an object, whose lookups give null.
    civtest::WriteFile(Rom("fx/broken.xml"), "<particles><effect name=");
    for (const char* name : {"fx/broken.xml", "fx/none.xml"}) {
        ResParticleLib* lib = m_resources.GetParticleLib(name);
        ASSERT_NE(nullptr, lib) << name;
        EXPECT_EQ(nullptr, lib->GetEffect("burst")) << name;
    }
    ResParticleLib* lib = m_resources.GetParticleLib("fx/lib.xml");
    // Taking and giving back one use unloads the library, so the manager's own hold on it does not
    // count as a use.
    lib->Acquire();
    lib->Release();
    EXPECT_FALSE(lib->IsLoaded());
    // A lookup does not load an unloaded library by itself; the Acquire below does.
    EXPECT_EQ(nullptr, lib->GetEffect("burst"));
    lib->Acquire();
    EXPECT_NE(nullptr, lib->GetEffect("burst")) << "loaded again from its name";
}

TEST(ShippedParticles, TheGameTablesEffectsRead)
{
    // The shipped data folder as "rom://".
    civtest::TempDir ram;
    // The drive paths are set inside a file module of the test's own, which has to be open first
    // and is closed at the end.
    civtest::BeginOwnFileModule();
    ASSERT_EQ(0, s3eFileSetDrivePath("rom://", civtest::DataDir().c_str()));
    ASSERT_EQ(0, s3eFileSetDrivePath("ram://", ram.Path().c_str()));
    {
        // Lives in an inner scope so that library and groups are gone before the file module
        // closes.
        ResParticleLib lib("GameScene/particles/flare.xml");
        for (const char* name : {"flare", "construction"}) {
            const ParticleEffect* effect = lib.GetEffect(name);
            ASSERT_NE(nullptr, effect) << name;
            RefPtr<EmitterGroup> group = effect->CreateGroup();
            // Thirty steps of 33 ms, about one second, give either effect time to spawn.
            for (int i = 0; i < 30; ++i)
                for (int e = 0; e < group->GetEmitterCount(); ++e) group->GetEmitter(e).Update(0.033f);
            EXPECT_GT(group->GetEmitter(0).GetLiveCount(), 0) << name;
        }
    }
    civtest::EndOwnFileModule();
}

}  // namespace
