// Card faces drawn into a real window under the virtual display at their
// design size: the frame parts show the generated frame art where the
// layout puts them, digits are drawn inside their panels, and the space
// beside a card stays clear. A full hand is saved as an image for a person
// to look at (card_faces_hand.png in the build folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "engine/app/image/ImageLoader.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/core/Localization.h"
#include "engine/core/StringManager.h"
#include "framework/ui/cards/FaceCache.h"
#include "framework/ui/core/Area.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardTexts.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "platform/s3eFile.h"
#include "platform/s3eSurface.h"
#include "tests/engine/render/GlRenderTestSupport.h"
#include "tests/game/rules/cards/CardTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

namespace {

using civtest::Rgba;
using Vesk::RefPtr;

// Holds a window, the shipped cards and the English strings for one test. A test puts faces on
// root with Put, calls DrawRoot once or more, and then reads the captured frame through Pixel or
// CountNear.
class CardFacesPixels : public MediaTest {
protected:
    static constexpr int kWidth = 1120, kHeight = 420;
    civtest::KeptDrives drives;

    // A skip or a failed ASSERT leaves this method early, but the test framework still calls
    // TearDown, so what TearDown touches must tolerate a setup that is half done.
    void SetUp() override
    {
        MediaTest::SetUp();
        if (!DisplayAvailable()) GTEST_SKIP() << "no display";
        if (!civtest::FileExists(civtest::DataDir() + "/Cards/img/Production_top.png"))
            GTEST_SKIP() << "the art is not built";
        // The window size is read at s3eSurfaceInit, so it is set first. It has to agree with
        // kWidth and kHeight, because DrawRoot asserts the size of the capture and Pixel computes
        // offsets from those constants.
        Set("WinWidth", "1120");
        Set("WinHeight", "420");
        ASSERT_EQ(0, s3eSurfaceInit());
        m_started = true;
        Vesk::SetRenderDevice(nullptr);
        renderer = new Vesk::Renderer();
        renderer->CreateBuffers();
        drives.Keep();
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", civtest::DataDir().c_str()));
        Vesk::SetResourceManager(&resources);
        db = new Zov::CardDatabase;
        db->AttachSession(&cardSession);
        ASSERT_TRUE(db->LoadCivilCards("rom://Cards/CivilCards").fileRead);
        ASSERT_TRUE(db->LoadMilitaryCards("rom://Cards/MilitaryCards").fileRead);
        for (const char* table : {"civNames", "milNames", "civTexts", "milTexts"}) {
            RefPtr<Vesk::StringManager> strings(new Vesk::StringManager());
            strings->LoadFile((std::string("rom://") + Vesk::GetStringTableBasePath(table) + "EN.yaml").c_str());
            tables[table] = strings;
        }
        // The lambda hands out bare pointers, so the tables map must keep its references for as
        // long as texts is in use. A table name that was not loaded gives null.
        texts = new Zov::StringTableCardTexts([this](const char* t) -> Vesk::StringManager* {
            auto it = tables.find(t);
            return it == tables.end() ? nullptr : it->second.Get();
        });
        Zov::SetCardTextSource(texts);
        root = new Duv::Area(200, 220, 240, 255);
        root->SetSize(kWidth, kHeight);
    }
    // Takes things down from user to used: the faces under root go while the database and texts
    // still exist, the text source is cleared before texts is deleted, and the renderer goes
    // before the surface it draws to.
    void TearDown() override
    {
        root.Reset();
        Zov::SetCardTextSource(nullptr);
        delete texts;
        delete db;
        resources.ReleaseAll();
        Vesk::SetResourceManager(nullptr);
        if (renderer) {
            EXPECT_TRUE(renderer->ShadersReady());  // each variant drawn with built
        }
        delete renderer;
        renderer = nullptr;
        if (m_started) s3eSurfaceTerminate();
        drives.PutBack();
        MediaTest::TearDown();
    }
    // Draws one frame and leaves it in pixels, replacing the frame before. A failed ASSERT here
    // returns from this helper alone; the calling test runs on.
    void DrawRoot()
    {
        root->Tick(0);
        renderer->ResetStates();
        renderer->BeginFrame(nullptr);
        renderer->SetProjectionMatrix(Projection());
        renderer->ResetScissor();
        // A part is drawn in the pass of its own layer, so the whole tree is walked nine times,
        // from layer -1 to 7.
        for (int layer = -1; layer <= 7; ++layer) root->Draw(*renderer, layer, 0, 1);
        // The capture is requested while the frame is open and fetched after EndFrame has finished
        // it.
        s3eRender::RequestCapture();
        renderer->EndFrame();
        int w = 0, h = 0;
        ASSERT_TRUE(s3eRender::TakeCapture(pixels, w, h));
        ASSERT_EQ(kWidth, w);
        ASSERT_EQ(kHeight, h);
    }
    // Maps window pixels with y pointing down to clip space with y pointing up. For example x 560
    // gives 560 * 2 / 1120 - 1 = 0, y 0 gives 1 and y 420 gives -1.
    static Vesk::Matrix44 Projection()
    {
        Vesk::Matrix44 m;
        m.At(0, 0) = 2.0f / kWidth;
        m.At(1, 1) = -2.0f / kHeight;
        m.At(3, 0) = -1;
        m.At(3, 1) = 1;
        return m;
    }
    Rgba Pixel(int x, int y) const
    {
        // The capture holds its bottom row first, so y 0 reads row 419. There is no range check: x
        // and y must lie inside the window.
        size_t i = (size_t(kHeight - 1 - y) * kWidth + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // A pixel of a generated image, by its fraction of width and height.
    static Rgba ArtPixel(const char* name, float fx, float fy)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // A failed decode returns -1 in each channel, a value no byte of a drawn pixel can have.
        if (!Vesk::DecodeImageRGBA((std::string("rom://") + name).c_str(), rgba, w, h)) return {-1, -1, -1, -1};
        // Decoded images have their top row first, so y is not flipped as in Pixel. The fractions
        // must stay below 1, or the index runs past the row or the image.
        const size_t i = (size_t(int(fy * float(h))) * size_t(w) + size_t(int(fx * float(w)))) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // Pixels in the rectangle that are nearly the colour.
    int CountNear(int x0, int y0, int x1, int y1, Rgba colour) const
    {
        // The right and lower edges are excluded. The tolerance of 24 a channel lets softened
        // glyph edges count as the colour.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (civtest::Near(colour, Pixel(x, y), 24)) ++n;
        return n;
    }
    // A card the shipped files must hold; the test fails rather than crash without it.
    const Zov::CardDefinition* Civil(const char* id) const
    {
        // EXPECT is used since ASSERT cannot stand in a function that returns a value. The tests
        // wrap the calls in ASSERT_TRUE to stop on null.
        const Zov::CardDefinition* d = db->FindCivilCard(Vesk::String(id));
        EXPECT_NE(nullptr, d) << id;
        return d;
    }
    const Zov::MilitaryCardDefinition* Military(const char* id) const
    {
        const Zov::MilitaryCardDefinition* d = db->FindMilitaryCard(Vesk::String(id));
        EXPECT_NE(nullptr, d) << id;
        return d;
    }
    // Turns the face up and applies that before placing it, as a face lying face down has no front
    // to draw. The position is in window pixels, because root fills the window unscaled.
    template <class T>
    T* Put(T* face, float x, float y)
    {
        face->SetFacing(Duv::kFacingUp);
        face->ApplyChanges();
        root->AddChildAt(face, x, y);
        return face;
    }

    Vesk::Renderer* renderer = nullptr;
    bool m_started = false;
    // RGBA bytes of the latest DrawRoot, bottom row first. A test that compares two frames has to
    // copy the first.
    std::vector<uint8_t> pixels;
    Vesk::ResourceManager resources;
    cardtest::FakeCardSession cardSession;
    Zov::CardDatabase* db = nullptr;
    std::map<std::string, RefPtr<Vesk::StringManager>> tables;
    Zov::StringTableCardTexts* texts = nullptr;
    RefPtr<Duv::Area> root;
};

// The faces start at x 10, 420 and 830. A face is about 270 wide, so the first ends near 280 and
// leaves a clear strip of 140 pixels before the second.
TEST_F(CardFacesPixels, FramesAndDigitsAreDrawnWhereTheLayoutPutsThem)
{
    ASSERT_TRUE(Civil("AGRICULTURE") && Military("RAID_1") && Civil("OPERA"));
    RefPtr<Zov::CivilCard> farm(new Zov::CivilCard(Civil("AGRICULTURE")));
    // The full frame art is on the large layout. The opera stays in the small layout a civil face
    // starts with, which is why its region is compared with the simple top.
    farm->ShowLarge();
    Put(farm.Get(), 10, 10);
    RefPtr<Zov::MilitaryCard> raid(new Zov::MilitaryCard(Military("RAID_1")));
    Put(raid.Get(), 420, 10);
    RefPtr<Zov::CivilCard> opera(new Zov::CivilCard(Civil("OPERA")));
    Put(opera.Get(), 830, 10);
    DrawRoot();

    struct Region {
        const char* what;
        int x, y;
        Rgba colour;
    };
    // A point is the card's corner plus an offset in card units, and the same offset over the
    // part's design size picks the art pixel. At 40 of 269.75 across and 20 of 85.49 down, the
    // art's own resolution does not matter.
    const Region regions[] = {
        // The top frame of the full farm face, left of its age mark, above the title.
        {"production top", 10 + 40, 10 + 20, ArtPixel("Cards/img/Production_top.png", 40 / 269.75f, 20 / 85.49f)},
        {"production bottom", 10 + 40, 10 + 390, ArtPixel("Cards/img/Production_bottom.png", 40 / 269.75f, 0.8f)},
        {"aggression top", 420 + 200, 10 + 30, ArtPixel("Cards/img/military/Aggression_top.png", 200 / 269.75f, 0.65f)},
        {"small urban top", 830 + 200, 10 + 70, ArtPixel("Cards/img/Urban_top_simple.png", 200 / 269.75f, 70 / 85.49f)},
        {"clear beside the farm", 10 + 300, 10 + 200, {200, 220, 240, 255}},
    };
    for (const Region& r : regions) EXPECT_TRUE(civtest::Near(r.colour, Pixel(r.x, r.y), 6)) << r.what;

    // Digits are the generated dark glyphs: the farm's food value "1" in its
    // main value panel, the opera's science cost "7" in its corner badge.
    const Rgba ink{40, 30, 20, 255};
    Duv::Component* main = farm->GetLayer("main_value");
    // The main value's position is taken as its middle, so the box reaches out to both sides; the
    // cost badge below is measured from its upper left corner.
    const int mx = 10 + int(main->GetX()), my = 10 + int(main->GetY());
    EXPECT_GT(CountNear(mx - 20, my - 30, mx + 20, my + 30, ink), 30) << "food digit";
    Duv::Component* cost = opera->GetLayer("tech_cost");
    const int cx = 830 + int(cost->GetX()), cy = 10 + int(cost->GetY());
    EXPECT_GT(CountNear(cx, cy, cx + 66, cy + 66, ink), 20) << "science cost digit";
    EXPECT_EQ(0, CountNear(10 + 275, 10, 10 + 400, 400, ink)) << "nothing between the cards";
}

// At half scale a card is about 135 wide and the step is 139, so the eighth starts at 978 and ends
// near 1113, inside the 1120 pixel window.
TEST_F(CardFacesPixels, AFullHandIsSavedForAPersonToLookAt)
{
    const char* civil[] = {"AGRICULTURE", "DRAMA", "LIBRARY_OF_ALEXANDRIA", "BRENKOTH", "DESPOTISM", "RICH_LAND_1",
                           "IRON", "OPERA"};
    const char* military[] = {"DEVELOPMENT_OF_SETTLEMENT", "INHABITED_TERRITORY_1", "DEFENCE_COLONISATION_1",
                              "FIGHTING_BAND", "RAID_1", "WAR_OVER_TERRITORY", "ACCEPTANCE_OF_SUPREMACY",
                              "VORDANIKS_CONQUEST"};
    std::vector<RefPtr<Zov::MyCard>> faces;
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Civil(civil[i]) && Military(military[i]));
    for (int i = 0; i < 8; ++i) {
        RefPtr<Zov::CivilCard> c(new Zov::CivilCard(Civil(civil[i])));
        c->SetScale(0.5f, 0.5f);
        Put(c.Get(), 5 + 139.0f * float(i), 5);
        faces.push_back(c.Get());
        RefPtr<Zov::MilitaryCard> m(new Zov::MilitaryCard(Military(military[i])));
        m->ShowSmall();
        m->SetScale(0.5f, 0.5f);
        Put(m.Get(), 5 + 139.0f * float(i), 215);
        faces.push_back(m.Get());
    }
    DrawRoot();
    ASSERT_EQ(0, s3eFileSetDrivePath("ram://", civtest::BinaryDir().c_str()));
    const std::string path = "ram://card_faces_hand.png";
    // The capture has its bottom row first and the image is written top row first, so row 0 of the
    // copy comes from row 419.
    std::vector<uint8_t> topDown(pixels.size());
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(pixels.data() + size_t(kHeight - 1 - y) * kWidth * 4, kWidth * 4, topDown.data() + size_t(y) * kWidth * 4);
    ASSERT_TRUE(Vesk::WritePngRGBA(path.c_str(), kWidth, kHeight, topDown.data(), kWidth * 4, false, false));
    EXPECT_TRUE(civtest::FileExists(civtest::BinaryDir() + "/card_faces_hand.png"));
}

// The hand drawn from the face cache's page looks as the hand drawn part by
// part: pictures, frames, digits and titles in their places, at most a
// little softer.
TEST_F(CardFacesPixels, AHandDrawnFromTheFaceCacheLooksAsItsPartsDrawnOneByOne)
{
    const char* civil[] = {"AGRICULTURE", "DRAMA", "LIBRARY_OF_ALEXANDRIA", "BRENKOTH", "DESPOTISM", "OPERA"};
    const char* military[] = {"DEVELOPMENT_OF_SETTLEMENT", "DEFENCE_COLONISATION_1", "FIGHTING_BAND", "RAID_1",
                              "WAR_OVER_TERRITORY", "ACCEPTANCE_OF_SUPREMACY"};
    // Six pairs give the twelve faces counted below. With a step of 110 and cards about 135 wide,
    // each later card covers some 25 pixels of its neighbour.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Civil(civil[i]) && Military(military[i]));
        RefPtr<Zov::CivilCard> c(new Zov::CivilCard(Civil(civil[i])));
        c->SetScale(0.5f, 0.5f);
        Put(c.Get(), 5 + 110.0f * float(i), 5);  // overlapping, as in a hand
        RefPtr<Zov::MilitaryCard> m(new Zov::MilitaryCard(Military(military[i])));
        m->ShowSmall();
        m->SetScale(0.5f, 0.5f);
        Put(m.Get(), 5 + 110.0f * float(i), 215);
    }
    DrawRoot();
    DrawRoot();
    const std::vector<uint8_t> parts = pixels;

    Duv::FaceCache::Install(std::make_unique<Duv::FaceCache>(1024, 1024, 160, 200));
    Duv::FaceCache* cache = Duv::FaceCache::Get();
    // Gives the cache frames in which to fill its cells. Only the last of the three is compared.
    for (int i = 0; i < 3; ++i) DrawRoot();
    // Counts the fronts that really came from the cache. Without this the comparison would also
    // pass if both frames had been drawn part by part.
    int fromCells = 0;
    for (const auto& child : root->GetChildren())
        if (auto* card = dynamic_cast<Zov::MyCard*>(child.Get())) fromCells += cache->DrewFromCell(card->GetFrontPart());
    const std::vector<uint8_t> cached = pixels;
    // The cache is shared by the whole program, so it is switched off before the checks and does
    // not reach into later tests.
    Duv::FaceCache::Use(false);
    EXPECT_EQ(12, fromCells);

    double total = 0;
    int far = 0, count = 0;
    // Columns stop at 695, just past the last card, so that the empty right side of the window
    // does not water down the mean. Of the 291900 pixels compared, fewer than 2919 may differ
    // clearly.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < 5 + 110 * 5 + 140; ++x) {
            const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
            int worst = 0;
            // A pixel counts by its worst colour channel; alpha is left out.
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(parts[i + c]) - int(cached[i + c])));
            total += worst;
            far += worst > 48;
            ++count;
        }
    EXPECT_LT(total / count, 3.0) << "mean difference of a channel";
    EXPECT_LT(double(far) / count, 0.01) << "pixels that differ clearly";
}

}  // namespace
