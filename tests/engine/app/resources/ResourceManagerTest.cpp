/*
 * Exercises the resource cache, from the hashing of names up to pictures that give back their
 * pixels and get them again. A resource is filed under a hash of its name that ignores case: a new
 * one joins the current group, while a look-up also finds those in other groups. Releasing a group
 * drops the group's own reference, so whatever somebody else holds lives on. The first tests use
 * probes that count themselves; the later ones write real files and draw them on a recording
 * device.
 */
#include "engine/app/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/core/MissingNames.h"
#include "engine/app/resources/ResSound.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/app/image/Psd.h"
#include "engine/app/render/TextureAtlas.h"
#include "tools/imagegen/ImageFiles.h"
#include "tools/imagegen/PsdWriter.h"
#include "tests/platform/FileDrivesFixture.h"

namespace {

using namespace Vesk;

// A resource that counts the live instances and its dependency calls.
struct Probe : Resource {
    explicit Probe(const char* n) : name(n) { ++alive; }
    ~Probe() override { --alive; }
    const char* GetName() const override { return name.c_str(); }
    void AcquireDependencies() override { ++acquired; }
    void ReleaseDependencies() override { ++released; }
    std::string name;
    int acquired = 0, released = 0;
    // Shared by all tests, so each has to bring it back to zero or the next one starts with a
    // wrong count.
    static int alive;
};
int Probe::alive = 0;

struct FontProbe : ResFont {
    explicit FontProbe(const char* n) : name(n) {}
    const char* GetName() const override { return name.c_str(); }
    void AcquireDependencies() override {}
    void ReleaseDependencies() override {}
    // The probe's own address stands in for a font: not null and different for each probe. It may
    // be compared but never used as a Font.
    Font* GetFont() override { return reinterpret_cast<Font*>(this); }
    std::string name;
};

// The manager is a member and so is destroyed only after TearDown has run. Each test therefore has
// to release its own groups, or the count checked there is not yet zero.
class Resources : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(0, Probe::alive) << "every probe is gone with its group"; }
    // The group takes the probe over; the pointer returned is good until the group is released or
    // the name is filed again.
    Probe* Make(const char* name)
    {
        Probe* probe = new Probe(name);
        m_manager.Add(probe);
        return probe;
    }
    ResourceManager m_manager;
};

// Each step multiplies by 33 and adds the lower case character, modulo 2^32. For "a" that is 5381
// * 33 + 97 = 177670. The fixed values matter because equal hashes are treated as the same name.
TEST(ResourceNames, HashIsCaseInsensitiveWithSeed5381)
{
    struct Case {
        const char* name;
        uint32_t hash;
    } cases[] = {
        {"", 5381u},
        {"a", 177670u},
        {"A", 177670u},
        {"default", 142955658u},
        {"common", 4142137006u},
        {"permanent_font", 3528895461u},
        {"Fonts/myriadNums.fnt", 4190315293u},
        {"FONTS/MYRIADNUMS.FNT", 4190315293u},
        {"GameScene/particles/flare.xml", 1325857307u},  // wraps around 32 bits
    };
    for (const Case& c : cases) EXPECT_EQ(c.hash, ResourceManager::HashName(c.name)) << c.name;
    // A null name gives 0, which keeps it apart from the empty name, whose hash is the bare seed.
    EXPECT_EQ(0u, ResourceManager::HashName(nullptr));
}

TEST_F(Resources, NewResourcesJoinTheCurrentGroupAndFindLooksEverywhere)
{
    EXPECT_EQ(ResourceManager::HashName("default"), m_manager.GetCurrentGroupId());
    m_manager.SetCurrentGroup(kCommonResourceGroup);
    Probe* atlas = Make("ui/Atlas.png");
    m_manager.SetCurrentGroup(kDefaultResourceGroup);
    Probe* local = Make("scene.png");

    // "default" is current by now, so this hit comes from a group other than the current one.
    EXPECT_EQ(atlas, m_manager.Find("UI/atlas.PNG"));
    EXPECT_EQ(local, m_manager.Find("scene.png"));
    EXPECT_EQ(nullptr, m_manager.Find("other.png"));
    // Found elsewhere, not filed again: releasing "default" leaves it alive.
    const auto* defaults = m_manager.GetGroup(ResourceManager::HashName(kDefaultResourceGroup));
    ASSERT_NE(nullptr, defaults);
    EXPECT_EQ(1u, defaults->size());
    m_manager.ReleaseGroup(kDefaultResourceGroup);
    EXPECT_EQ(1, Probe::alive);
    EXPECT_EQ(atlas, m_manager.Find("ui/atlas.png"));
    // The atlas is still alive in "common" and has to go before the fixture counts the probes.
    m_manager.ReleaseGroup(kCommonResourceGroup);
}

TEST_F(Resources, ReleasedGroupFreesWhatNobodyElseHolds)
{
    Make("a.png");
    RefPtr<Resource> held(Make("b.png"));  // a label keeping its own reference
    m_manager.ReleaseGroup(kDefaultResourceGroup);
    EXPECT_EQ(1, Probe::alive);
    EXPECT_EQ(nullptr, m_manager.Find("b.png"));
    EXPECT_STREQ("b.png", held->GetName());
    held.Reset();

    // The current group hash stays; the next resource recreates the group.
    const uint32_t current = m_manager.GetCurrentGroupId();
    EXPECT_FALSE(m_manager.HasGroup(current));
    Make("c.png");
    EXPECT_EQ(current, m_manager.GetCurrentGroupId());
    EXPECT_TRUE(m_manager.HasGroup(current));
    // Releasing a group that does not exist does nothing: "c.png" is still there afterwards.
    m_manager.ReleaseGroup("no such group");
    EXPECT_EQ(1, Probe::alive);
    m_manager.ReleaseGroup(kDefaultResourceGroup);
}

TEST_F(Resources, SameHashReplacesAndReleasesTheEarlierResource)
{
    Make("x.png");
    // Keeps the first probe alive past its replacement so that its count can be read. A count of 1
    // then means this reference alone.
    RefPtr<Resource> watch(m_manager.Find("x.png"));
    // Differs from "x.png" only in case, so both have the same hash and compete for one place.
    Probe* second = new Probe("X.PNG");
    m_manager.Add(second);
    EXPECT_EQ(second, m_manager.Find("x.png"));
    EXPECT_EQ(1, watch->GetRefCount()) << "the group let the earlier one go";
    watch.Reset();
    EXPECT_EQ(1, Probe::alive);
    // Re-filing the resource already held is harmless.
    m_manager.AddWithHash(second, ResourceManager::HashName("x.png"));
    EXPECT_EQ(second, m_manager.Find("x.png"));
    m_manager.ReleaseGroup(kDefaultResourceGroup);
}

TEST_F(Resources, GettersShareOneResourcePerNameAndRefuseOtherKinds)
{
    ResSound* sound = m_manager.GetSound("Sounds/Click.ogg", false);
    ASSERT_NE(nullptr, sound);
    // Neither the other spelling nor the other flag leads to a second resource; the name kept is
    // that of the first request.
    EXPECT_EQ(sound, m_manager.GetSound("sounds/click.OGG", true));
    EXPECT_STREQ("Sounds/Click.ogg", sound->GetName());
    // A name held by another kind of resource is not a sound.
    Make("taken.ogg");
    // The look-up does find something here, but of the wrong kind. The result is null, and the
    // probe is not replaced by a sound.
    EXPECT_EQ(nullptr, m_manager.GetSound("taken.ogg", false));
    EXPECT_EQ(nullptr, m_manager.GetSound(nullptr, false));
    m_manager.ReleaseGroup(kDefaultResourceGroup);
}

TEST_F(Resources, FontNamesChooseTheirKind)
{
    // Static because the creators are lambdas without captures and could not reach a local
    // variable. Cleared because it would keep its entries if the test were run again in the same
    // process.
    static std::vector<std::string> made;
    made.clear();
    ResourceManager::FontCreators creators;
    creators.bitmap = [](const char* name) -> ResFont* {
        made.push_back(std::string("bm:") + name);
        return new FontProbe(name);
    };
    creators.freeType = [](const char* name) -> ResFont* {
        made.push_back(std::string("ft:") + name);
        return new FontProbe(name);
    };
    EXPECT_EQ(nullptr, m_manager.GetFont("#merri")) << "no font module yet";
    // Starts the second round from an empty group, so that nothing left by the request without
    // creators can answer it.
    m_manager.ReleaseGroup(kDefaultResourceGroup);

    m_manager.SetFontCreators(creators);
    Font* merri = m_manager.GetFont("#merri");
    ASSERT_NE(nullptr, merri);
    EXPECT_EQ(merri, m_manager.GetFont("#Merri"));
    EXPECT_NE(nullptr, m_manager.Find("merri")) << "filed under the name without '#'";
    Font* numbers = m_manager.GetFont("Fonts/myriadNums.fnt");
    EXPECT_NE(merri, numbers);
    // Two entries for three successful requests: the second one for "#Merri" was answered from the
    // cache. The creator for '#' names receives the name without the '#'.
    EXPECT_EQ((std::vector<std::string>{"ft:merri", "bm:Fonts/myriadNums.fnt"}), made);
    m_manager.ReleaseGroup(kDefaultResourceGroup);
}

TEST(ResourceAcquire, CountedAndFlaggedAcquires)
{
    // One call, with the numbers expected after it: the acquire count, then how often the
    // dependencies have been acquired and released in total.
    struct Step {
        bool acquire;
        int count, acquired, released;
    };
    struct Case {
        bool counted;
        std::vector<Step> steps;
    } cases[] = {
        {true, {{true, 1, 1, 0}, {true, 2, 1, 0}, {false, 1, 1, 0}, {false, 0, 1, 1}}},
        {false, {{true, 1, 1, 0}, {true, 1, 1, 0}, {false, 0, 1, 1}, {true, 1, 2, 1}}},
    };
    for (const Case& c : cases) {
        RefPtr<Probe> probe(new Probe("p"));
        probe->countedAcquire = c.counted;
        for (const Step& s : c.steps) {
            if (s.acquire)
                probe->Acquire();
            else
                probe->Release();
            EXPECT_EQ(s.count, probe->acquireCount) << c.counted;
            EXPECT_EQ(s.acquired, probe->acquired);
            EXPECT_EQ(s.released, probe->released);
        }
    }
}

using ResourcePaths = FileDrivesTest;

TEST_F(ResourcePaths, ResolutionPrefixAndFallback)
{
    // Each file exists at one resolution only, so every row below either meets its preferred file
    // or has to look for the other.
    civtest::WriteFile(Rom("only_hd.png"), "x");
    civtest::WriteFile(Rom("sd/only_sd.png"), "x");
    // The mode picks the first choice. Without fallback that path is returned even if no file is
    // there, as for "sd/only_hd.png". With fallback the other folder is used when only it has the
    // file; when neither has it, as for "missing.png", the first choice stands.
    struct Case {
        bool low, fallback;
        const char* name;
        const char* path;
    } cases[] = {
        {false, false, "only_sd.png", "only_sd.png"},    {true, false, "only_hd.png", "sd/only_hd.png"},
        {false, true, "only_sd.png", "sd/only_sd.png"},  {true, true, "only_hd.png", "only_hd.png"},
        {false, true, "missing.png", "missing.png"},     {true, true, "only_sd.png", "sd/only_sd.png"},
    };
    for (const Case& c : cases) {
        ResourceManager manager;
        manager.SetLowResolution(c.low);
        manager.SetFallback(c.fallback);
        EXPECT_STREQ(c.path, manager.ResolvePath(c.name).CStr()) << c.name << " " << c.low << c.fallback;
        // The prefix follows the mode alone; the fallback does not change it.
        EXPECT_STREQ(c.low ? "sd/" : "", manager.GetTexturePrefix());
    }
}

}  // namespace

namespace {

using namespace Vesk;

// Texture files on "rom://", decoded onto a recording render device.
class TextureResources : public FileDrivesTest {
protected:
    // The device is set before a test can ask for a texture. The picture is 4 by 4 with four bytes
    // to a pixel, 64 bytes in all.
    void SetUp() override
    {
        FileDrivesTest::SetUp();
        SetRenderDevice(&m_device);
        imagegen::PngLayout png;
        png.width = png.height = 4;
        png.rows.assign(4 * 4 * 4, 200);
        std::filesystem::create_directories(Rom("ui"));
        ASSERT_TRUE(imagegen::WritePngFile(Rom("ui/Button.png"), png));
    }
    void TearDown() override
    {
        // The textures are let go while the device is still set, since what they hold was made on
        // it.
        m_manager.ReleaseAll();
        SetRenderDevice(nullptr);
        FileDrivesTest::TearDown();
    }
    // Declared before the manager so that it is destroyed after it, members being destroyed in
    // reverse order.
    RecordingRenderDevice m_device;
    ResourceManager m_manager;
};

TEST_F(TextureResources, OneTexturePerNameWhateverTheCase)
{
    Texture* texture = m_manager.GetTexture("ui/Button.png", true);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(nullptr, texture->GetNative()) << "decoded when first drawn";
    EXPECT_EQ(4, texture->GetWidth()) << "its size known at once";
    EXPECT_EQ(texture, m_manager.GetTexture("UI/BUTTON.PNG", false));
    EXPECT_EQ(1u, m_manager.GetGroup(m_manager.GetCurrentGroupId())->size());

    // A missing file still gives a cached resource with an empty texture.
    Texture* missing = m_manager.GetTexture("ui/none.png", true);
    ASSERT_NE(nullptr, missing);
    EXPECT_EQ(nullptr, missing->GetNative());
    EXPECT_EQ(missing, m_manager.GetTexture("ui/none.png", true));
}

// While missing names are recorded, a picture asked for many times is looked
// for on disk once, and still noted again after the record was taken.
TEST_F(TextureResources, AMissingPictureIsNotedOncePerRecordAndAPresentOneNever)
{
    // Recording is a global switch, so the test turns it off again at its end.
    MissingNames::SetRecording(true);
    for (int i = 0; i < 3; ++i) {
        m_manager.GetTexture("ui/Button.png", true);
        m_manager.GetTexture("ui/none.png", true);
    }
    // Three requests leave one entry. Taking the record also empties it, which is why the next
    // request for the same name is noted anew.
    EXPECT_EQ(std::vector<std::string>{"image: ui/none.png"}, MissingNames::Take());
    m_manager.GetTexture("ui/none.png", true);
    EXPECT_EQ(std::vector<std::string>{"image: ui/none.png"}, MissingNames::Take());
    // Made later, the picture is found when the next record asks for it.
    civtest::WriteFile(Rom("ui/none.png"), "x");
    m_manager.GetTexture("ui/none.png", true);
    // The file holds a single "x" and is no picture: being there is enough to keep a name out of
    // the record.
    EXPECT_TRUE(MissingNames::Take().empty());
    MissingNames::SetRecording(false);
}

TEST_F(TextureResources, CommonTexturesOutliveTheSceneGroup)
{
    m_manager.SetCurrentGroup(kCommonResourceGroup);
    RefPtr<Texture> watch(m_manager.GetTexture("ui/Button.png", true));
    m_manager.SetCurrentGroup(kDefaultResourceGroup);
    EXPECT_EQ(watch.Get(), m_manager.GetTexture("ui/button.png", true));
    // The second request was answered from "common", so nothing was filed in "default" and the
    // group was never created.
    EXPECT_FALSE(m_manager.HasGroup(ResourceManager::HashName(kDefaultResourceGroup)));
    m_manager.ReleaseGroup(kDefaultResourceGroup);
    EXPECT_EQ(2, watch->GetRefCount()) << "still held by its resource in \"common\"";

    // A scene's texture leaves the cache with "default"; a holder keeps it
    // (and the manager knows it until the holder lets go).
    RefPtr<Texture> label(m_manager.GetTexture("ui/none.png", true));
    m_manager.ReleaseGroup(kDefaultResourceGroup);
    EXPECT_EQ(nullptr, m_manager.Find("ui/none.png"));
    // The one picture counted is the texture held by the label: no longer filed in a group, but
    // still known to the manager.
    EXPECT_EQ(1u, m_manager.GetUnfiledPictureCount());

    // Atlas regions become resources around their textures.
    RefPtr<Texture> region(new Texture(watch.Get(), 0, 0, 2, 2, false));
    m_manager.Add(CreateResTexture(region, "atlas/corner"));
    auto* resource = dynamic_cast<ResTexture*>(m_manager.Find("atlas/corner"));
    ASSERT_NE(nullptr, resource);
    EXPECT_EQ(region.Get(), resource->GetTexture());
}

// A picture not drawn for that many frames gives back its pixels; a draw
// into a hash (a card front held in its cell) neither counts as drawing it
// nor brings them back, and the next real draw does. A picture packed on a
// texture page gives back its page's.
TEST_F(TextureResources, PicturesNotDrawnForAWhileGiveBackTheirPixels)
{
    imagegen::PngLayout png;
    png.width = png.height = 4;
    png.rows.assign(4 * 4 * 4, 90);
    ASSERT_TRUE(imagegen::WritePngFile(Rom("ui/Other.png"), png));
    std::filesystem::create_directories(Rom("pages"));
    ASSERT_TRUE(imagegen::WritePngFile(Rom("pages/p0.png"), png));
    // The index places "ui/Packed.png" on a 2 by 2 corner of the page. No file of that name is
    // written, so its pixels can come only from the page.
    civtest::WriteFile(Rom("pages/index.txt"), "ui/Packed.png pages/p0.png 0 0 2 2\n");
    // Both parts are needed: a picture never decoded has no native texture at all, and one that
    // gave its pixels back may have one whose handle is no longer valid.
    const auto hasPixels = [](Texture* t) { return t->GetNative() && s3eRender::IsValid(t->GetNative()->GetHandle()); };
    for (const char* name : {"ui/Other.png", "ui/Packed.png"}) {
        SCOPED_TRACE(name);
        // A manager for each name, so that the number of pictures given back covers this round
        // alone.
        ResourceManager manager;
        Texture* shown = manager.GetTexture("ui/Button.png", true);
        Texture* held = manager.GetTexture(name, true);
        ASSERT_TRUE(held);
        Renderer renderer(m_device);
        renderer.CreateBuffers();
        const Vec3 quad[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
        // Draws one frame. The first picture is drawn for real every time, as the one that must
        // keep its pixels; the other is drawn either for real or inside a hash.
        const auto frame = [&](bool drawHeld) {
            renderer.ResetStates();
            renderer.BeginFrame(nullptr);
            renderer.SetTextures(shown, nullptr);
            renderer.DrawQuad(quad, nullptr, nullptr, false);
            if (!drawHeld) renderer.BeginDrawHash(Matrix44());
            renderer.SetTextures(held, nullptr);
            renderer.DrawQuad(quad, nullptr, nullptr, false);
            if (!drawHeld) renderer.EndDrawHash();
            renderer.EndFrame();
        };
        for (int i = 0; i < 40; ++i) frame(false);
        // After 40 frames without a real draw the held picture has reached the limit of 40. The
        // result is the number of pictures that gave back their pixels.
        EXPECT_EQ(1, manager.ReleaseUndrawnPictures(40));
        EXPECT_TRUE(hasPixels(shown));
        EXPECT_FALSE(hasPixels(held));
        frame(false);
        EXPECT_FALSE(hasPixels(held)) << "a hash brings nothing back";
        frame(true);
        EXPECT_TRUE(hasPixels(held)) << "drawn again";
        for (int i = 0; i < 40; ++i) frame(true);
        // The 40 frames just drawn showed both pictures, so neither has gone undrawn and the same
        // limit now finds nothing.
        EXPECT_EQ(0, manager.ReleaseUndrawnPictures(40)) << "both drawn";
        manager.ReleaseAll();
    }
}

// A picture a view still holds when its group is released (a scene over the
// table left) is the one asked for again, not a second copy of it; until then
// it gives back its pixels when not drawn, like the pictures filed; and it is
// let go of once no view holds it.
TEST_F(TextureResources, APictureHeldPastItsGroupIsNotDecodedTwiceNorKeptUndrawn)
{
    imagegen::PngLayout png;
    png.width = png.height = 4;
    png.rows.assign(4 * 4 * 4, 90);
    ASSERT_TRUE(imagegen::WritePngFile(Rom("ui/Other.png"), png));
    const auto hasPixels = [](Texture* t) { return t->GetNative() && s3eRender::IsValid(t->GetNative()->GetHandle()); };
    ResourceManager manager;
    // This reference plays the view: it alone keeps the picture alive once the group is released.
    RefPtr<Texture> held(manager.GetTexture("ui/Other.png", true));
    Renderer renderer(m_device);
    renderer.CreateBuffers();
    const Vec3 quad[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const auto frame = [&](bool drawHeld) {
        renderer.ResetStates();
        renderer.BeginFrame(nullptr);
        if (drawHeld) {
            renderer.SetTextures(held, nullptr);
            renderer.DrawQuad(quad, nullptr, nullptr, false);
        }
        renderer.EndFrame();
    };
    // A picture is decoded when first drawn, so one frame is needed before there are pixels to
    // lose.
    frame(true);
    ASSERT_TRUE(hasPixels(held));
    manager.ReleaseGroup(kDefaultResourceGroup);
    EXPECT_EQ(nullptr, manager.Find("ui/Other.png"));
    EXPECT_EQ(held.Get(), manager.GetTexture("ui/other.png", true)) << "filed again, not decoded twice";
    EXPECT_EQ(held.Get(), manager.FindTexture("ui/Other.png"));
    // The request above filed the picture again, so it is released once more. From here on it is
    // in no group, and the calls below still have to reach it.
    manager.ReleaseGroup(kDefaultResourceGroup);
    for (int i = 0; i < 40; ++i) frame(true);
    EXPECT_EQ(0, manager.ReleaseUndrawnPictures(40)) << "still drawn";
    // The frames still run but leave the picture out, so it goes 40 frames undrawn and gives back
    // its pixels despite being held.
    for (int i = 0; i < 40; ++i) frame(false);
    EXPECT_EQ(1, manager.ReleaseUndrawnPictures(40));
    EXPECT_FALSE(hasPixels(held));
    frame(true);
    EXPECT_TRUE(hasPixels(held)) << "drawn again";
    held.Reset();
    // With the view's reference gone, this clears the manager's record of pictures that nothing
    // else holds.
    manager.DropUnheldPictures();
    EXPECT_EQ(0u, manager.GetUnfiledPictureCount()) << "no view holds it";
}

TEST_F(TextureResources, AtlasRegionsBecomeNamedTextureResources)
{
    // The image is 4 by 4. "bad" starts at 3, 3 with a size of 9 by 9 and runs past the edge, so
    // it is left out while the lines before it still count; "rot" marks a region stored turned.
    civtest::WriteFile(Rom("ui/atlas.txt"), "ok 0 0 2 2\nturned 2 0 2 4 rot\nbad 3 3 9 9\n");
    ASSERT_TRUE(LoadTextureAtlas(m_manager, "ui/atlas.txt", "ui/Button.png", true));
    Texture* ok = m_manager.FindTexture("OK");
    ASSERT_NE(nullptr, ok);
    EXPECT_EQ(2, ok->GetWidth());
    EXPECT_TRUE(m_manager.FindTexture("turned")->IsRotated());
    EXPECT_FALSE(m_manager.HasResource("bad"));
    EXPECT_TRUE(m_manager.HasResource("ui/button.png"));
    // The list of regions is only read and is not filed as a texture; the image it cuts up is.
    EXPECT_EQ(nullptr, m_manager.FindTexture("ui/atlas.txt"));
    EXPECT_TRUE(LoadTextureAtlas(m_manager, "ui/atlas.txt", "ui/Button.png", true)) << "read once per image";
}

TEST_F(TextureResources, LayeredImagesAreCachedResources)
{
    psdgen::Layer layer;
    layer.name = "Sky";
    layer.width = layer.height = 2;
    layer.rgba.assign(2 * 2 * 4, 90);
    // The document is 8 by 8 with a single 2 by 2 layer. It is binary, so it goes to the file
    // writer as a string built from the whole byte range, zeros included.
    const std::vector<uint8_t> doc = psdgen::WritePsd(8, 8, {layer});
    civtest::WriteFile(Rom("ui/panel.psd"), std::string(doc.begin(), doc.end()));

    ResPSD* psd = m_manager.GetPSD("ui/panel.psd");
    ASSERT_NE(nullptr, psd);
    EXPECT_EQ(1u, psd->GetLayers().size());
    EXPECT_EQ(psd, m_manager.GetPSD("UI/Panel.PSD"));
    EXPECT_EQ(static_cast<Resource*>(psd), m_manager.Find("ui/panel.psd")) << "filed as itself";
    // Keeps the first reading alive past its group. Its address then stays taken, so a different
    // pointer further down does mean a new reading.
    RefPtr<ResPSD> held(psd);
    m_manager.ReleaseGroup(kDefaultResourceGroup);
    EXPECT_EQ(1, held->GetRefCount()) << "the group let it go";
    EXPECT_NE(held.Get(), m_manager.GetPSD("ui/panel.psd")) << "made again after the release";

    // Read from its cache, a layer's picture is filed like any other: a view
    // holding that reading past its group shares it with the next reading
    // instead of decoding a second copy.
    RefPtr<ResPSD> cached(m_manager.GetPSD("ui/panel.psd"));
    ASSERT_EQ(1u, cached->GetLayers().size());
    RefPtr<Texture> sky = cached->GetLayers()[0]->texture;
    ASSERT_TRUE(sky);
    m_manager.ReleaseGroup(kDefaultResourceGroup);
    ResPSD* again = m_manager.GetPSD("ui/panel.psd");
    // The third reading of the file: the second is still held by the test, so the two can be
    // compared by address.
    ASSERT_TRUE(again && again != cached.Get());
    ASSERT_EQ(1u, again->GetLayers().size());
    EXPECT_EQ(sky.Get(), again->GetLayers()[0]->texture.Get()) << "one picture, not two";
    EXPECT_EQ(sky.Get(), held->GetLayers()[0]->texture.Get()) << "the first reading's, still held";
    // The picture is held by three readings and by the test itself. The first two and the test let
    // go here, the third goes with its group, and only then can the manager drop the picture.
    held.Reset();
    cached.Reset();
    sky.Reset();
    m_manager.ReleaseGroup(kDefaultResourceGroup);
    m_manager.DropUnheldPictures();
    EXPECT_EQ(0u, m_manager.GetUnfiledPictureCount()) << "gone once nothing holds it";
}

}  // namespace
