// The sound table: names resolved to files and volumes, variants drawn from
// the game's second generator, and when effects stay silent.
#include <map>

#include "engine/app/options/Options.h"
#include "framework/ui/sound/SoundLoader.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/support/FileDrives.h"

namespace {

using Duv::ResolvedSound;

// Checks how sound names become files and volumes, and when a request leads to no playback.
// TestSounds replaces the last step, PlayResolved, with a list of strings, so PlaySound and
// PlaySoundDelayed run their own logic without any audio. The fixture writes the sound table to a
// temporary drive before a test resolves a name, and the variant tests seed the game's generator 1
// to make their draws repeatable.
class TestSounds : public Duv::SoundLoader {
public:
    Vesk::String GetConfigPath() const override { return "sounds/config.yaml"; }
    void PlayResolved(const ResolvedSound& sound, float delayMs) override
    {
        played.push_back(std::string(sound.path.CStr()) + " " + uitest::Num(sound.volume) + " +" + uitest::Num(delayMs));
    }
    std::vector<std::string> played;
};

class SoundLoaderTest : public uitest::UITest {
protected:
    void SetUp() override
    {
        uitest::UITest::SetUp();
        drives.Start(rom, ram);
        // The entries cover the shapes a sound can have: a bare file, a file with a volume, and a
        // list of such pairs. The entry "odd" fits none of these, and the second variant of
        // "broken" lacks its volume.
        civtest::WriteFile(rom / "sounds/config.yaml", R"(
click: click.ogg
loud: [boom.ogg, 0.5]
pick:
  - [a.ogg, 1.0]
  - [b.ogg, 0.8]
  - [c.ogg, 0.6]
odd: [x.ogg, y.ogg, z.ogg]
broken:
  - [a.ogg, 1.0]
  - [only.ogg]
)");
        game->LoadOptions("options");
    }
    void TearDown() override
    {
        uitest::UITest::TearDown();
        drives.Stop();
    }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    TestSounds sounds;
};

TEST_F(SoundLoaderTest, NamesResolveToFilesAndVolumes)
{
    struct Case {
        const char* name;
        const char* path;
        float volume;
    };
    // A name that is not in the table is taken as a file name in the table's folder, at full
    // volume. An entry of the wrong shape gives the _notfound_ path instead.
    const Case cases[] = {
        {"click", "sounds/click.ogg", 1.0f},
        {"loud", "sounds/boom.ogg", 0.5f},
        {"missing.ogg", "sounds/missing.ogg", 1.0f},
        {"odd", "sounds/_notfound_", 1.0f},
    };
    for (const Case& c : cases) {
        const ResolvedSound r = sounds.ResolveSound(c.name);
        EXPECT_EQ(Vesk::String(c.path), r.path) << c.name;
        EXPECT_FLOAT_EQ(c.volume, r.volume) << c.name;
    }
}

TEST_F(SoundLoaderTest, VariantsAreDrawnEvenlyFromTheSecondGenerator)
{
    game->GetRandom(1).SetSeed(12345);
    // Drawing from a copy leaves the real generator where it was, so the same draw can be compared
    // after the loop.
    const uint32_t sessionDraw = [&] {
        Vesk::Random copy = game->GetRandom(0);
        return uint32_t(copy.NextFloat() * 1e6f);
    }();
    std::map<std::string, int> counts;
    for (int i = 0; i < 3000; ++i) {
        const ResolvedSound r = sounds.ResolveSound("pick");
        counts[r.path.CStr()]++;
        if (r.path == "sounds/b.ogg") {
            EXPECT_FLOAT_EQ(0.8f, r.volume);
        }
    }
    ASSERT_EQ(3u, counts.size());
    // 3000 draws over three variants average 1000 each, with a standard deviation of about 26, so
    // 120 leaves wide room.
    for (const auto& [path, n] : counts) EXPECT_NEAR(1000, n, 120) << path;
    Vesk::Random copy = game->GetRandom(0);
    EXPECT_EQ(sessionDraw, uint32_t(copy.NextFloat() * 1e6f)) << "the session's generator is untouched";

    // A variant that is not a pair keeps the defaults; the draw still happens.
    int notFound = 0;
    for (int i = 0; i < 200; ++i) notFound += sounds.ResolveSound("broken").path == "sounds/_notfound_";
    // One of two variants is malformed, so about 100 of 200 draws should miss. A loader that
    // always took the same variant would give 0 or 200.
    EXPECT_GT(notFound, 50);
    EXPECT_LT(notFound, 150);
}

TEST_F(SoundLoaderTest, ADrawOfExactlyOneTakesTheLastVariant)
{
    // This seed makes the generator's next state 2^31 - 1, which reads 1.0.
    game->GetRandom(1).SetSeed(230538014);
    // The probe is a copy too, so ResolveSound below gets this same draw. Scaled by three
    // variants, 1.0 would give index 3, one past the last.
    Vesk::Random probe = game->GetRandom(1);
    ASSERT_EQ(1.0f, probe.NextFloat());
    const ResolvedSound r = sounds.ResolveSound("pick");
    EXPECT_EQ(Vesk::String("sounds/c.ogg"), r.path);
    EXPECT_FLOAT_EQ(0.6f, r.volume);
}

TEST_F(SoundLoaderTest, EffectsPlayWithTheirVolumeTimesTheFactorUnlessMutedOrReplaying)
{
    sounds.PlaySound("loud", 0.5f);
    sounds.PlaySoundDelayed("click", 250, 1.0f);
    // The table's volume 0.5 times the factor 0.5 gives 0.25, and PlaySound passes a delay of 0.
    EXPECT_EQ((std::vector<std::string>{"sounds/boom.ogg 0.25 +0", "sounds/click.ogg 1 +250"}), sounds.played);

    sounds.played.clear();
    game->GetOptions()->SetSoundVolume(0.0f, false);
    sounds.PlaySound("click", 1.0f);
    EXPECT_TRUE(sounds.played.empty()) << "the sound option at 0 mutes every effect";
    game->GetOptions()->SetSoundVolume(0.3f, false);
    {
        uitest::CurrentSession current;
        current.Replay();
        sounds.PlaySound("click", 1.0f);
        sounds.PlaySoundDelayed("click", 10, 1.0f);
        EXPECT_TRUE(sounds.played.empty()) << "no effect sounds while a saved game is replayed";
    }
    sounds.PlaySound("click", 1.0f);
    // Replay ended with the scope above and the option is no longer 0, so this one effect is
    // played.
    EXPECT_EQ(1u, sounds.played.size());
}

}  // namespace
