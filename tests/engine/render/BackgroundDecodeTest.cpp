// Pictures decoded on worker threads: the size is known at once, the pixels
// are those of a decode on the main thread, draws wait for them, a picture
// that gave back its pixels comes again through the workers, and the
// loading overlay stays over a new root scene until they are all in.
#include <chrono>
#include <thread>

#include "engine/app/app/BaseGame.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/core/RefCount.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/BackgroundPictures.h"
#include "tools/imagegen/ImageFiles.h"

using namespace Vesk;

namespace {

class BackgroundDecodeTest : public civtest::RecordedFilesTest {
protected:
    void SetUp() override
    {
        RecordedFilesTest::SetUp();
        Texture::AllowBackgroundDecoding(true);
        imagegen::PngLayout rgba;
        rgba.width = 3;
        rgba.height = 2;
        rgba.colorType = PNG_COLOR_TYPE_RGBA;
        rgba.rows = {200, 100, 50, 128, 1, 2, 3, 255, 9, 9, 9, 0, 4, 5, 6, 64, 7, 8, 9, 255, 10, 11, 12, 13};
        ASSERT_TRUE(imagegen::WritePngFile(m_rom / "rgba.png", rgba));
        imagegen::PngLayout tall;
        tall.width = 5;
        tall.height = 300;  // more rows than one chunk of the main thread's decode
        tall.colorType = PNG_COLOR_TYPE_RGB;
        for (int i = 0; i < 5 * 300 * 3; ++i) tall.rows.push_back(uint8_t(i * 7919 >> 3));
        ASSERT_TRUE(imagegen::WritePngFile(m_rom / "tall.png", tall));
        const std::string whole = civtest::ReadFile(m_rom / "tall.png");
        civtest::WriteFile(m_rom / "cut.png", whole.substr(0, whole.size() / 2));
        std::vector<uint8_t> jpeg(16 * 8 * 3, 90);
        ASSERT_TRUE(imagegen::WriteJpegFile(m_rom / "photo.jpg", 16, 8, 3, jpeg));
        civtest::WriteFile(m_rom / "text.png", "this is not an image");
        // Pictures larger than the header the frame reads: the workers read their bytes.
        imagegen::PngLayout noise;
        noise.width = noise.height = 96;
        noise.colorType = PNG_COLOR_TYPE_RGBA;
        uint32_t seed = 12345;
        const auto next = [&seed] { return uint8_t((seed = seed * 1103515245u + 12345u) >> 24); };
        for (int i = 0; i < 96 * 96 * 4; ++i) noise.rows.push_back(next());
        ASSERT_TRUE(imagegen::WritePngFile(m_rom / "noise.png", noise));
        const std::string noisy = civtest::ReadFile(m_rom / "noise.png");
        ASSERT_GT(noisy.size(), 32u * 1024);
        civtest::WriteFile(m_rom / "noisecut.png", noisy.substr(0, noisy.size() * 3 / 5));
        std::vector<uint8_t> grain(128 * 128 * 3);
        for (uint8_t& b : grain) b = next();
        ASSERT_TRUE(imagegen::WriteJpegFile(m_rom / "grain.jpg", 128, 128, 3, grain));
        ASSERT_GT(civtest::ReadFile(m_rom / "grain.jpg").size(), 32u * 1024);
    }
    void TearDown() override
    {
        Texture::AllowBackgroundDecoding(false);
        RecordedFilesTest::TearDown();
    }

    // Uploads what the workers finish until nothing is pending (or a few seconds passed).
    static bool UploadAll()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Texture::PendingDecodes() && std::chrono::steady_clock::now() < until) {
            Texture::UploadDecodedPictures(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Texture::PendingDecodes() == 0;
    }

    const RecordedTexture* Recorded(const Texture& t) const
    {
        return t.GetNative() ? device.GetTexture(t.GetNative()->GetHandle()) : nullptr;
    }
};

TEST_F(BackgroundDecodeTest, APictureDecodedInTheBackgroundHasItsSizeAtOnceAndThePixelsOfADecodeHere)
{
    struct Case {
        const char* name;
        bool premultiply;
        int width;  // known before the pixels (0: no header)
    } const cases[] = {
        {"rgba.png", true, 3}, {"rgba.png", false, 3}, {"tall.png", true, 5},
        {"cut.png", true, 5},  {"photo.jpg", true, 16}, {"text.png", true, 0},
        {"noise.png", true, 96}, {"noisecut.png", true, 96}, {"grain.jpg", true, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> here = new Texture(c.name);
        here->EnsureLoaded(true, c.premultiply);

        Texture::SetDecodeInBackground(true);
        RefPtr<Texture> there = new Texture(c.name);
        EXPECT_FALSE(there->RequestLoad(c.premultiply));
        Texture::SetDecodeInBackground(false);
        EXPECT_TRUE(there->IsDecoding());
        EXPECT_EQ(nullptr, there->GetNative());
        EXPECT_EQ(c.width, there->GetWidth());
        EXPECT_EQ(1u, Texture::PendingDecodes());
        ASSERT_TRUE(UploadAll());

        EXPECT_FALSE(there->IsDecoding());
        ASSERT_NE(nullptr, there->GetNative());
        EXPECT_EQ(here->GetWidth(), there->GetWidth());
        EXPECT_EQ(here->GetHeight(), there->GetHeight());
        EXPECT_EQ(here->GetNative()->IsFilledFromFile(), there->GetNative()->IsFilledFromFile());
        const RecordedTexture* expected = Recorded(*here);
        const RecordedTexture* got = Recorded(*there);
        ASSERT_EQ(expected == nullptr, got == nullptr);
        if (!expected) continue;
        EXPECT_EQ(expected->format, got->format);
        EXPECT_EQ(expected->pixels, got->pixels);
    }
}

TEST_F(BackgroundDecodeTest, APictureShownSmallerIsDecodedSmallerHereAndThereAndAgainWhenShownLarger)
{
    struct Case {
        const char* name;
        float scale;
        int width, height;  // of the pixels held
    } const cases[] = {
        {"noise.png", 0.5f, 48, 48}, {"grain.jpg", 0.3f, 40, 40},  // 0.3 taken as the next sixteenth up
        {"tall.png", 0.5f, 3, 150},  {"rgba.png", 1.0f, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> full = new Texture(c.name);
        ASSERT_TRUE(full->EnsureLoaded(true, true));
        RefPtr<Texture> here = new Texture(c.name);
        here->SetShownScale(c.scale);
        ASSERT_TRUE(here->EnsureLoaded(true, true));
        Texture::SetDecodeInBackground(true);
        RefPtr<Texture> there = new Texture(c.name);
        there->SetShownScale(c.scale);
        EXPECT_FALSE(there->RequestLoad(true));
        Texture::SetDecodeInBackground(false);
        ASSERT_TRUE(UploadAll());
        for (Texture* scaled : {here.Get(), there.Get()}) {
            ASSERT_NE(nullptr, scaled->GetNative());
            EXPECT_EQ(c.width, scaled->GetNative()->GetWidth());
            EXPECT_EQ(c.height, scaled->GetNative()->GetHeight());
            EXPECT_EQ(full->GetWidth(), scaled->GetWidth()) << "laid out and drawn at the file's size";
            EXPECT_EQ(full->GetHeight(), scaled->GetHeight());
            EXPECT_EQ(0, scaled->GetUVs()[0].x);
            EXPECT_EQ(1, scaled->GetUVs()[2].y);
        }
        EXPECT_EQ(Recorded(*here)->pixels, Recorded(*there)->pixels);
        // A region of the right half starts half-way across, as on the full picture.
        RefPtr<Texture> half = new Texture(here, full->GetWidth() / 2, 0, full->GetWidth() / 2, full->GetHeight(), false);
        RefPtr<Texture> fullHalf = new Texture(full, full->GetWidth() / 2, 0, full->GetWidth() / 2, full->GetHeight(), false);
        EXPECT_NEAR(fullHalf->GetUVs()[0].x, half->GetUVs()[0].x, 0.01f);
        EXPECT_NEAR(fullHalf->GetUVs()[2].y, half->GetUVs()[2].y, 0.01f);

        // Shown much smaller, it keeps what it has while it is drawn and gives
        // them back once it is not; shown larger, it is decoded anew at its own size.
        here->NoteDrawn();
        EXPECT_FALSE(here->SetShownScale(c.scale / 2));
        EXPECT_TRUE(here->EnsureLoaded(false, true));
        EXPECT_EQ(c.width, here->GetNative()->GetWidth());
        Texture::CountFrame();
        Texture::CountFrame();
        EXPECT_TRUE(here->SetShownScale(c.scale / 2));
        EXPECT_FALSE(here->SetShownScale(1.0f)) << "nothing left to give back";
        ASSERT_TRUE(here->EnsureLoaded(true, true));
        EXPECT_EQ(1.0f, here->GetDecodedScale());
        EXPECT_EQ(Recorded(*full)->pixels, Recorded(*here)->pixels);
    }
}

// A texture of a rectangle of its file is that rectangle's size and pixels,
// however it is loaded: here, on the workers, sized first, or again after
// giving its pixels back.
TEST_F(BackgroundDecodeTest, ACroppedPictureHoldsOnlyItsRectangleOfTheFileHoweverItIsLoaded)
{
    struct Case {
        const char* name;
        int x, y, width, height;
        int keptWidth, keptHeight;
    } const cases[] = {
        {"noise.png", 10, 20, 30, 40, 30, 40},
        {"tall.png", 1, 100, 3, 150, 3, 150},
        {"noise.png", 90, 80, 50, 50, 6, 16},  // kept within the file
        {"grain.jpg", 64, 0, 64, 8, 64, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> full = new Texture(c.name);
        ASSERT_TRUE(full->EnsureLoaded(true, true));
        const RecordedTexture& whole = *Recorded(*full);
        const size_t pixel = whole.pixels.size() / (size_t(whole.width) * whole.height);
        std::vector<uint8_t> expected;
        for (int row = c.y; row < c.y + c.keptHeight; ++row) {
            const auto from = whole.pixels.begin() + long((size_t(row) * whole.width + size_t(c.x)) * pixel);
            expected.insert(expected.end(), from, from + long(size_t(c.keptWidth) * pixel));
        }
        const auto cropped = [&] {
            RefPtr<Texture> t = new Texture(c.name);
            t->SetSourceCrop(c.x, c.y, c.width, c.height);
            return t;
        };
        RefPtr<Texture> here = cropped();
        ASSERT_TRUE(here->EnsureLoaded(true, true));
        Texture::SetDecodeInBackground(true);
        RefPtr<Texture> there = cropped();
        EXPECT_FALSE(there->RequestLoad(true));
        Texture::SetDecodeInBackground(false);
        EXPECT_EQ(c.keptWidth, there->GetWidth()) << "its size at once, before its pixels";
        RefPtr<Texture> sized = cropped();
        EXPECT_TRUE(sized->RequestSize(true));
        EXPECT_EQ(c.keptWidth, sized->GetWidth());
        EXPECT_EQ(c.keptHeight, sized->GetHeight());
        EXPECT_FALSE(sized->RequestLoad(true));
        ASSERT_TRUE(UploadAll());
        RefPtr<Texture> again = cropped();
        ASSERT_TRUE(again->EnsureLoaded(true, true));
        ASSERT_TRUE(again->ReleasePixels());
        EXPECT_EQ(c.keptWidth, again->GetWidth()) << "its size is kept while its pixels are given back";
        ASSERT_TRUE(again->EnsureLoaded(true, true));
        for (Texture* t : {here.Get(), there.Get(), sized.Get(), again.Get()}) {
            ASSERT_NE(nullptr, t->GetNative());
            EXPECT_EQ(c.keptWidth, t->GetWidth());
            EXPECT_EQ(c.keptHeight, t->GetHeight());
            EXPECT_EQ(c.keptWidth, t->GetNative()->GetWidth());
            EXPECT_EQ(c.keptHeight, t->GetNative()->GetHeight());
            EXPECT_EQ(0, t->GetUVs()[0].x);
            EXPECT_EQ(1, t->GetUVs()[2].y);
            EXPECT_TRUE(Recorded(*t)->pixels == expected);
        }
        // Shown smaller, the rectangle is what is made smaller.
        RefPtr<Texture> small = cropped();
        small->SetShownScale(0.5f);
        ASSERT_TRUE(small->EnsureLoaded(true, true));
        EXPECT_EQ(c.keptWidth, small->GetWidth());
        EXPECT_EQ((c.keptWidth + 1) / 2, small->GetNative()->GetWidth());
    }
}

TEST_F(BackgroundDecodeTest, WaitingTakesThePicturesThatAreNotInYetAndLettingGoForgetsThem)
{
    // Without the program's leave every picture is decoded where it is asked for.
    Texture::AllowBackgroundDecoding(false);
    Texture::SetDecodeInBackground(true);
    EXPECT_FALSE(Texture::DecodesInBackground());
    {
        RefPtr<Texture> here = new Texture("rgba.png");
        EXPECT_TRUE(here->RequestLoad(true));
    }
    Texture::AllowBackgroundDecoding(true);

    Texture::SetDecodeInBackground(true);
    // Missing files and web addresses are not decoded in the background.
    RefPtr<Texture> missing = new Texture("missing.png");
    EXPECT_FALSE(missing->RequestLoad(true));
    EXPECT_FALSE(missing->IsDecoding());
    EXPECT_STREQ("missing.png", missing->GetPendingPath());

    RefPtr<Texture> waited = new Texture("tall.png");
    RefPtr<Texture> dropped = new Texture("rgba.png");
    EXPECT_FALSE(waited->RequestLoad(true));
    EXPECT_FALSE(dropped->RequestLoad(true));
    EXPECT_EQ(2u, Texture::PendingDecodes());
    // A region needs its parent's pixels: it waits for them.
    RefPtr<Texture> region = new Texture(waited, 0, 0, 5, 10, false);
    EXPECT_FALSE(waited->IsDecoding());
    EXPECT_EQ(waited->GetNative(), region->GetNative());
    EXPECT_EQ(5, waited->GetNative()->GetWidth());
    dropped.Reset();
    EXPECT_EQ(0u, Texture::PendingDecodes());
    Texture::UploadDecodedPictures(1);
    EXPECT_EQ(1u, device.LiveTextureCount());
}

class BackgroundDrawTest : public BackgroundDecodeTest {
protected:
    void SetUp() override
    {
        BackgroundDecodeTest::SetUp();
        renderer = new Renderer(device);
        renderer->CreateBuffers();
        renderer->ResetStates();
    }
    void TearDown() override
    {
        delete renderer;
        BackgroundDecodeTest::TearDown();
    }
    size_t DrawFrame(Texture* texture)
    {
        renderer->BeginFrame(nullptr);
        renderer->ResetScissor();
        renderer->SetTextures(texture, nullptr);
        Vec3 quad[4];
        civtest::QuadAt(quad, 0, 0, 10, 10);
        renderer->DrawQuad(quad, nullptr, nullptr, false);
        const Vec3 triangle[3] = {{0, 0, 0}, {5, 0, 0}, {0, 5, 0}};
        renderer->DrawTriangles(3, triangle, nullptr, nullptr, false, 0, nullptr);
        renderer->EndFrame();
        return device.LastFrame() ? device.LastFrame()->draws.size() : 0;
    }
    Renderer* renderer = nullptr;
};

TEST_F(BackgroundDrawTest, DrawsOfAPictureWaitForItsPixels)
{
    Texture::SetDecodeInBackground(true);
    RefPtr<Texture> picture = new Texture("rgba.png");
    EXPECT_EQ(0u, DrawFrame(picture));  // the draw asks for it and leaves it out
    EXPECT_TRUE(picture->IsDecoding());
    ASSERT_TRUE(UploadAll());
    EXPECT_EQ(1u, DrawFrame(picture));
}

TEST_F(BackgroundDrawTest, APictureThatGaveBackItsPixelsIsDecodedAgainOnTheWorkersNotInTheFrameThatWantsIt)
{
    RefPtr<Texture> picture = new Texture("noise.png");
    ASSERT_TRUE(picture->EnsureLoaded(true, true));
    const std::vector<uint8_t> pixels = Recorded(*picture)->pixels;
    RefPtr<Texture> region = new Texture(picture, 8, 8, 16, 16, false);
    for (Texture* drawn : {picture.Get(), region.Get()}) {
        SCOPED_TRACE(drawn == region.Get() ? "a region of it" : "the picture");
        ASSERT_TRUE(picture->ReleasePixels());
        EXPECT_TRUE(drawn->PixelsGivenBack());
        EXPECT_FALSE(drawn->RequestLoad(true)) << "as a draw asks for it";
        EXPECT_TRUE(drawn->IsDecoding()) << "on the workers";
        EXPECT_NE(nullptr, picture->GetPendingPath()) << "its file not opened in the draw";
        {
            civtest::HeldDecodes held;
            Texture::UploadDecodedPictures(1);
            EXPECT_EQ(nullptr, picture->GetPendingPath()) << "but by the next update";
        }
        for (int i = 0; i < 400; ++i) Texture::CountFrame();
        ASSERT_TRUE(UploadAll());
        EXPECT_FALSE(drawn->PixelsGivenBack());
        EXPECT_EQ(0u, picture->FramesSinceDrawn()) << "just in: not given back before it is drawn";
        EXPECT_EQ(1u, DrawFrame(drawn));
        EXPECT_EQ(pixels, Recorded(*picture)->pixels);
    }
    // Without the program's leave it comes in the frame that wants it, as any picture.
    Texture::AllowBackgroundDecoding(false);
    ASSERT_TRUE(picture->ReleasePixels());
    EXPECT_EQ(1u, DrawFrame(picture));
    EXPECT_FALSE(picture->PixelsGivenBack());
}

// A picture whose size alone was read (one asked for from the resources
// outside a background decode) is decoded on the workers when first drawn.
TEST_F(BackgroundDrawTest, APictureWhoseSizeAloneWasReadIsDecodedOnTheWorkersWhenFirstDrawn)
{
    RefPtr<Texture> whole = new Texture("noise.png");
    ASSERT_TRUE(whole->EnsureLoaded(true, true));
    RefPtr<Texture> picture = new Texture("noise.png");
    ASSERT_TRUE(picture->RequestSize(true));
    EXPECT_EQ(whole->GetWidth(), picture->GetWidth());
    EXPECT_EQ(nullptr, picture->GetNative()) << "no pixels before it is drawn";
    EXPECT_TRUE(picture->PixelsGivenBack());
    EXPECT_FALSE(picture->RequestLoad(true)) << "as a draw asks for it";
    EXPECT_TRUE(picture->IsDecoding()) << "on the workers";
    EXPECT_NE(nullptr, picture->GetPendingPath()) << "its file not opened in the draw";
    ASSERT_TRUE(UploadAll());
    EXPECT_EQ(1u, DrawFrame(picture));
    EXPECT_EQ(Recorded(*whole)->pixels, Recorded(*picture)->pixels);
    // Wanted back and then needed at once, it is decoded there.
    ASSERT_TRUE(picture->ReleasePixels());
    EXPECT_FALSE(picture->RequestLoad(true));
    EXPECT_TRUE(picture->EnsureLoaded(true, true));
    EXPECT_FALSE(picture->IsDecoding());
    EXPECT_EQ(0u, Texture::PendingDecodes());
    EXPECT_EQ(Recorded(*whole)->pixels, Recorded(*picture)->pixels);
}

// The game object gives back the pixels of a filed picture left undrawn for
// some ten seconds whatever scene shows: also while an overlay suspends the
// scene beneath (the table under the deck overview), and at the menu after a
// game, where the table's pictures stayed decoded.
TEST_F(BackgroundDrawTest, TheGameGivesBackPicturesLeftUndrawnWhateverSceneShows)
{
    ResourceManager resources;
    SetResourceManager(&resources);
    for (const bool suspended : {false, true}) {
        SCOPED_TRACE(suspended ? "the scene suspended under an overlay" : "the scene updated");
        apptest::Log log;
        RefPtr<BaseGame> game = new NullGame;
        RefPtr<apptest::LogScene> scene = new apptest::LogScene(log, "shown");
        game->PushScene(scene);
        if (suspended) scene->Deactivate();
        Texture* picture = resources.GetTexture("noise.png", true);
        Texture* other = resources.GetTexture("rgba.png", true);
        ASSERT_TRUE(picture && picture->EnsureLoaded(true, true) && other && other->EnsureLoaded(true, true));
        EXPECT_EQ(1u, DrawFrame(picture));
        // Frames that draw something else.
        for (int frame = 0; frame < 200; ++frame) {
            game->Update(33);
            DrawFrame(other);
        }
        EXPECT_FALSE(picture->PixelsGivenBack()) << "not yet";
        for (int frame = 0; frame < 150; ++frame) {
            game->Update(33);
            DrawFrame(other);
        }
        EXPECT_TRUE(picture->PixelsGivenBack());
        EXPECT_FALSE(other->PixelsGivenBack()) << "drawn in every frame";
        game->ReleaseAll();
        resources.ReleaseAll();
    }
    SetResourceManager(nullptr);
}

// After a root switch (the table left for the menu) the pictures the left
// root drew and the new scenes do not are given back within a few frames,
// not ten seconds later; what the new root draws stays.
TEST_F(BackgroundDrawTest, PicturesTheLeftRootDrewGoSoonAfterARootSwitch)
{
    ResourceManager resources;
    SetResourceManager(&resources);
    apptest::Log log;
    RefPtr<BaseGame> game = new NullGame;
    game->SetRootScene(new apptest::LogScene(log, "table"));
    game->Update(33);
    Texture* table = resources.GetTexture("noise.png", true);
    ASSERT_TRUE(table && table->EnsureLoaded(true, true));
    for (int frame = 0; frame < 40; ++frame) {
        game->Update(33);
        DrawFrame(table);
    }
    EXPECT_FALSE(table->PixelsGivenBack()) << "drawn by the root";
    // The menu's picture, made as it builds.
    Texture* menu = resources.GetTexture("rgba.png", true);
    ASSERT_TRUE(menu && menu->EnsureLoaded(true, true));
    game->SetRootScene(new apptest::LogScene(log, "menu"));
    for (int frame = 0; frame < 5; ++frame) {
        game->Update(33);
        DrawFrame(menu);
    }
    EXPECT_TRUE(table->PixelsGivenBack()) << "the left table's";
    EXPECT_FALSE(menu->PixelsGivenBack()) << "the menu's";
    game->ReleaseAll();
    resources.ReleaseAll();
    SetResourceManager(nullptr);
}

class OverlayGame : public NullGame {
public:
    bool CanHideLoadingScene() override { return canHide; }
    bool canHide = true;
};

TEST_F(BackgroundDecodeTest, TheLoadingOverlayStaysUntilTheNewScenesPicturesAreIn)
{
    apptest::Log log;
    RefPtr<OverlayGame> game = new OverlayGame;
    game->SetRenderer(new apptest::LogRenderer(log));
    game->SetLoadingScene(new apptest::LogScene(log, "loading"));
    RefPtr<Texture> picture;
    RefPtr<apptest::LogScene> table = new apptest::LogScene(log, "table");
    table->onUpdate = [&](apptest::LogScene&) {
        if (picture) return;
        picture = new Texture("tall.png");
        picture->RequestLoad(true);
    };
    game->SetRootScene(table);
    game->Update(16);
    EXPECT_TRUE(picture->IsDecoding());
    EXPECT_TRUE(game->IsLoadingShown());

    // It goes in the first frame after the last picture is in, unless the game holds it.
    game->canHide = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (picture->IsDecoding() && std::chrono::steady_clock::now() < until) game->Update(16);
    EXPECT_FALSE(picture->IsDecoding());
    EXPECT_TRUE(game->IsLoadingShown());
    EXPECT_TRUE(Texture::DecodesInBackground());
    game->HideLoadingScene();
    EXPECT_FALSE(Texture::DecodesInBackground());

    game->canHide = true;
    picture.Reset();
    game->SetRootScene(new apptest::LogScene(log, "next"));
    RefPtr<Texture> next;
    static_cast<apptest::LogScene*>(game->GetWantedRootScene())->onUpdate = [&](apptest::LogScene&) {
        if (next) return;
        next = new Texture("photo.jpg");
        next->RequestLoad(true);
    };
    game->Update(16);
    EXPECT_TRUE(game->IsLoadingShown());
    while (game->IsLoadingShown() && std::chrono::steady_clock::now() < until) game->Update(16);
    EXPECT_FALSE(game->IsLoadingShown());
    EXPECT_FALSE(next->IsDecoding());
    EXPECT_FALSE(Texture::DecodesInBackground());
}

}  // namespace
