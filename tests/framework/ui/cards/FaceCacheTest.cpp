// The face cache on the recording device: a front that holds still is drawn
// once into its cell and then as one quad from the page (a hand of
// overlapping fronts in one draw call), a change shows at once and is drawn
// into the cell again when it holds still, moving a card draws nothing anew,
// fronts that cannot be kept are drawn as themselves, cells go to other
// fronts the least recently drawn first, and a front that changes while its
// pictures are given back shows its cell as it was until they are in again.
#include <algorithm>
#include <memory>

#include "engine/app/image/ImageLoader.h"
#include "framework/ui/cards/CompositeCard.h"
#include "framework/ui/cards/FaceCache.h"
#include "tests/framework/ui/ImageSupport.h"
#include "tests/support/BackgroundPictures.h"

namespace {

using Duv::CompositeCard;
using Duv::FaceCache;

class FaceCacheTest : public uitest::ImageUITest {
protected:
    void SetUp() override
    {
        ImageUITest::SetUp();
        FaceCache::Install(std::make_unique<FaceCache>(1024, 1024, 150, 200));  // 6 x 5 cells
        cache = FaceCache::Get();
        picture = Image("picture.png", 16, 16, 0xFF2080C0);
        band = Image("band.png", 8, 8, 0xFF40C020);
        Image("front.png", 8, 8, 0xFFFFFFFF);
        Image("back.png", 8, 8, 0xFF000080);
    }
    void TearDown() override
    {
        root.Reset();
        FaceCache::Use(false);
        ImageUITest::TearDown();
    }
    // A face-up card at (x, y) whose front carries a picture, a band and a
    // plain mark: three textures and none.
    CompositeCard* NewCard(float x, float y, float w = 100, float h = 140)
    {
        auto* card = new CompositeCard;
        card->SetFrontImage("front.png");
        card->SetBackImage("back.png");
        card->SetSize(w, h);
        card->SetPosition(x, y);
        auto* art = new Duv::Area(Duv::kBackgroundImage);
        art->SetTexture(picture);
        art->SetSize(w, h / 2);
        card->AddToFrontAt(art, 0, 10);
        auto* top = new Duv::Area(Duv::kBackgroundImage);
        top->SetTexture(band);
        top->SetSize(w, 12);
        card->AddToFrontAt(top, 0, 0);
        auto* mark = new Duv::Area(200, 30, 30, 255);
        mark->SetName("mark");
        mark->SetSize(20, 20);
        card->AddToFrontAt(mark, 10, h - 30);
        card->SetFacing(Duv::kFacingUp);
        card->ApplyChanges();
        return Add(card);
    }
    // One frame drawn; the draw calls into the screen and into the page.
    struct Drawn {
        size_t screen = 0, page = 0;
        std::vector<Vesk::RecordedDraw> draws;
    };
    Drawn DrawFrame()
    {
        Frame();
        Drawn out;
        out.draws = Draw();
        for (const Vesk::RecordedDraw& d : out.draws) (d.view == 0 ? out.screen : out.page) += 1;
        return out;
    }
    uint16_t PageIndex() const { return TextureIndex(cache->GetPage()); }

    FaceCache* cache = nullptr;
    Vesk::Texture* picture = nullptr;
    Vesk::Texture* band = nullptr;
};

TEST_F(FaceCacheTest, AHandThatHoldsStillIsDrawnIntoCellsOnceAndThenInOneDrawCall)
{
    std::vector<CompositeCard*> hand;
    for (int i = 0; i < 6; ++i) hand.push_back(NewCard(100 + 60.0f * float(i), 300 + 7.0f * float(i)));

    const Drawn first = DrawFrame();
    EXPECT_GT(first.screen, 6u) << "changed (new) fronts are drawn as themselves: overlapping parts";
    EXPECT_EQ(0u, first.page);
    const Drawn second = DrawFrame();
    EXPECT_GT(second.screen, 6u) << "held still for a frame: still drawn as themselves...";
    EXPECT_GT(second.page, 0u) << "...and into their cells at the frame's end";
    EXPECT_EQ(6, cache->GetUsedCellCount());
    EXPECT_EQ(6u, cache->GetCellDrawCount());
    for (const Vesk::RecordedDraw& d : second.draws)
        if (d.view != 0) {
            EXPECT_TRUE(s3eRender::IsValid(device.LastFrame()->views.at(d.view).frameBuffer)) << "into the page";
        }

    const Drawn third = DrawFrame();
    ASSERT_EQ(1u, third.screen) << "the whole hand from the page";
    EXPECT_EQ(0u, third.page);
    const std::vector<uitest::DrawnQuad> quads = uitest::Quads(third.draws);
    ASSERT_EQ(6u, quads.size());
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(PageIndex(), quads[i].texture);
        EXPECT_NEAR(100 + 60.0f * float(i), quads[i].X0(), 0.01f);
        EXPECT_NEAR(100 + 60.0f * float(i) + 100, quads[i].X1(), 0.01f);
        EXPECT_NEAR(300 + 7.0f * float(i) + 140, quads[i].Y1(), 0.01f);
        EXPECT_TRUE(cache->DrewFromCell(hand[i]->GetFrontPart()));
    }
    EXPECT_EQ(6u, cache->GetCellDrawCount()) << "nothing drawn anew";
}

TEST_F(FaceCacheTest, AChangeShowsAtOnceAndIsDrawnIntoTheCellWhenItHoldsStillWhileMovingDrawsNothingAnew)
{
    CompositeCard* card = NewCard(200, 200);
    for (int i = 0; i < 3; ++i) DrawFrame();
    ASSERT_TRUE(cache->DrewFromCell(card->GetFrontPart()));
    const uint64_t drawn = cache->GetCellDrawCount();

    card->SetPosition(400, 260);
    card->ApplyChanges();
    EXPECT_EQ(1u, DrawFrame().screen) << "moved: still from its cell";
    EXPECT_EQ(drawn, cache->GetCellDrawCount());

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    Duv::Component* mark = uitest::FindByName(*card, "mark");
    const Change changes[] = {
        {"a part's colour", [&] { mark->SetColor(10, 220, 10, 255); }},
        {"a part hidden", [&] { mark->SetVisible(false); }},
        {"a part's place", [&] { mark->SetVisible(true), mark->SetPosition(50, 40); }},
        {"the card's size on the screen", [&] { card->SetScale(1.25f, 1.25f); }},
        {"a picture", [&] { static_cast<Duv::Area*>(mark)->SetTexture(picture), static_cast<Duv::Area*>(mark)->SetKind(Duv::kBackgroundImage); }},
    };
    uint64_t before = drawn;
    for (const Change& c : changes) {
        c.make();
        card->ApplyChanges();
        for (auto& child : card->GetFrontPart()->GetChildren()) child->ApplyChanges();
        Drawn now = DrawFrame();
        EXPECT_FALSE(cache->DrewFromCell(card->GetFrontPart())) << c.what << ": drawn as itself at once";
        EXPECT_GT(now.screen, 1u) << c.what;
        now = DrawFrame();
        EXPECT_EQ(before + 1, cache->GetCellDrawCount()) << c.what << ": into its cell once it held still";
        now = DrawFrame();
        EXPECT_TRUE(cache->DrewFromCell(card->GetFrontPart())) << c.what;
        EXPECT_EQ(1u, now.screen) << c.what;
        before = cache->GetCellDrawCount();
    }
    EXPECT_EQ(1, cache->GetUsedCellCount()) << "one front, one cell";
}

// A front whose picture is a file's, which it can give back and decode again.
class FaceCacheFileTest : public FaceCacheTest {
protected:
    void SetUp() override
    {
        FaceCacheTest::SetUp();
        drives.Start(rom, ram);
        const civtest::SolidImage pixels(16, 16, 0xFF2080C0);
        ASSERT_TRUE(Vesk::WritePngRGBA("ram://art.png", 16, 16, pixels.pixels.data(),
                                       16 * 4, true, false, true));
        filed = new Vesk::Texture("ram://art.png");
        ASSERT_TRUE(filed->EnsureLoaded(true, true));
        picture = filed.Get();
        Vesk::Texture::AllowBackgroundDecoding(true);
    }
    void TearDown() override
    {
        Vesk::Texture::AllowBackgroundDecoding(false);
        FaceCacheTest::TearDown();
        filed.Reset();
        drives.Stop();
    }
    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    Vesk::RefPtr<Vesk::Texture> filed;
};

TEST_F(FaceCacheFileTest, AChangeWhilePicturesAreGivenBackShowsTheCellAsItWasUntilTheyAreIn)
{
    CompositeCard* card = NewCard(200, 200);
    for (int i = 0; i < 3; ++i) DrawFrame();
    ASSERT_TRUE(cache->DrewFromCell(card->GetFrontPart()));
    const uint64_t drawn = cache->GetCellDrawCount();
    ASSERT_TRUE(filed->ReleasePixels());
    EXPECT_EQ(1u, DrawFrame().screen) << "unchanged: from its cell, its picture not wanted";
    EXPECT_TRUE(filed->PixelsGivenBack());

    civtest::HeldDecodes held;
    uitest::FindByName(*card, "mark")->SetColor(10, 220, 10, 255);
    card->ApplyChanges();
    EXPECT_EQ(1u, DrawFrame().screen) << "changed: as it was, while its picture comes";
    EXPECT_TRUE(cache->DrewFromCell(card->GetFrontPart()));
    EXPECT_TRUE(filed->IsDecoding()) << "on the workers, not in the frame";
    EXPECT_EQ(1u, DrawFrame().screen) << "still on its way";
    EXPECT_TRUE(cache->DrewFromCell(card->GetFrontPart()));
    held.Release();
    ASSERT_TRUE(civtest::BackgroundPictures::WaitForAll());

    const Drawn now = DrawFrame();
    EXPECT_FALSE(cache->DrewFromCell(card->GetFrontPart())) << "in: the change shows";
    const uint16_t art = TextureIndex(filed.Get());
    EXPECT_TRUE(std::any_of(now.draws.begin(), now.draws.end(), [&](const Vesk::RecordedDraw& d) {
        return d.view == 0 && d.textures.count(0) && d.textures.at(0).idx == art;
    })) << "with its picture";
    DrawFrame();
    EXPECT_EQ(drawn + 1, cache->GetCellDrawCount()) << "into its cell once it held still";
    EXPECT_EQ(1u, DrawFrame().screen);
    EXPECT_TRUE(cache->DrewFromCell(card->GetFrontPart()));
}

TEST_F(FaceCacheTest, FrontsThatCannotBeKeptAreDrawnAsThemselves)
{
    struct Case {
        const char* what;
        std::function<void(CompositeCard&)> make;
    };
    const Case cases[] = {
        {"larger on the screen than a cell", [](CompositeCard& c) { c.SetScale(3, 3); }},
        {"a part in another layer",
         [](CompositeCard& c) { uitest::FindByName(c, "mark")->SetDrawLayer(5); }},
        {"a part clipping what it holds", [](CompositeCard& c) { uitest::FindByName(c, "mark")->SetClipping(true, true); }},
    };
    for (const Case& c : cases) {
        CompositeCard* card = NewCard(300, 300);
        c.make(*card);
        card->ApplyChanges();
        for (int i = 0; i < 3; ++i) DrawFrame();
        const Drawn drawn = DrawFrame();
        EXPECT_FALSE(cache->DrewFromCell(card->GetFrontPart())) << c.what;
        EXPECT_EQ(0u, drawn.page) << c.what;
        EXPECT_GE(uitest::Quads(drawn.draws).size(), 4u) << c.what << ": every part drawn";
        card->RemoveFromParent();
    }
}

TEST_F(FaceCacheTest, CellsGoToOtherFrontsTheLeastRecentlyDrawnFirst)
{
    const int cells = cache->GetCellCount();
    ASSERT_EQ(30, cells);
    std::vector<CompositeCard*> cards;
    for (int i = 0; i <= cells; ++i) cards.push_back(NewCard(float(i % 16) * 120, float(i / 16) * 150, 100, 140));
    // A dozen fronts go into their cells a frame.
    for (int i = 0; i < 5; ++i) DrawFrame();
    int fromCells = 0;
    for (CompositeCard* card : cards) fromCells += cache->DrewFromCell(card->GetFrontPart());
    EXPECT_EQ(cells, fromCells) << "one front more than cells: drawn as itself";
    CompositeCard* left = nullptr;
    for (CompositeCard* card : cards)
        if (!cache->DrewFromCell(card->GetFrontPart())) left = card;
    ASSERT_TRUE(left);

    // Two cards go out of sight: the front left over takes one of their cells.
    cards[0]->SetVisible(false);
    cards[1]->SetVisible(false);
    for (int i = 0; i < 3; ++i) DrawFrame();
    EXPECT_TRUE(cache->DrewFromCell(left->GetFrontPart()));
    // Back in sight, one of them is drawn from its cell again, the other has
    // lost it and takes the next cell that is free: the card that goes.
    cards[0]->SetVisible(true);
    cards[1]->SetVisible(true);
    cards[5]->RemoveFromParent();
    cards.erase(cards.begin() + 5);
    for (int i = 0; i < 3; ++i) DrawFrame();
    fromCells = 0;
    for (CompositeCard* card : cards) fromCells += cache->DrewFromCell(card->GetFrontPart());
    EXPECT_EQ(cells, fromCells);
    EXPECT_TRUE(cache->DrewFromCell(cards[0]->GetFrontPart()) && cache->DrewFromCell(cards[1]->GetFrontPart()));
}

// A screen of new fronts goes into the page a dozen a frame, the others
// drawn as themselves meanwhile: a software renderer keeps a copy of its
// state for every texture change of a frame.
TEST_F(FaceCacheTest, NewFrontsGoIntoThePageADozenAFrame)
{
    std::vector<CompositeCard*> cards;
    for (int i = 0; i < 30; ++i) cards.push_back(NewCard(float(i % 10) * 105, float(i / 10) * 150, 100, 140));
    DrawFrame();
    const uint64_t before = cache->GetCellDrawCount();
    for (uint64_t filled : {12u, 24u, 30u}) {
        DrawFrame();
        EXPECT_EQ(before + filled, cache->GetCellDrawCount());
    }
    const Drawn all = DrawFrame();
    EXPECT_EQ(0u, all.page);
    for (CompositeCard* card : cards) EXPECT_TRUE(cache->DrewFromCell(card->GetFrontPart()));
}

// Ten seconds without a front (the table left for the menu), the page gives
// back its pixels; the next front makes a new one and is kept there again.
TEST_F(FaceCacheTest, APageNoFrontDrewFromForTenSecondsGoesAndComesAgainWithTheNextFront)
{
    CompositeCard* card = NewCard(100, 300);
    DrawFrame();
    DrawFrame();
    ASSERT_NE(nullptr, cache->GetPage());
    ASSERT_EQ(1, cache->GetUsedCellCount());
    card->RemoveFromParent();
    Add(uitest::Box(0, 0, 50, 50, {255, 255, 255, 255}));
    for (int i = 0; i < 290; ++i) DrawFrame();
    EXPECT_NE(nullptr, cache->GetPage()) << "a short while without fronts keeps it";
    for (int i = 0; i < 20; ++i) DrawFrame();
    EXPECT_EQ(nullptr, cache->GetPage());
    EXPECT_EQ(0, cache->GetUsedCellCount());

    CompositeCard* next = NewCard(200, 300);
    DrawFrame();
    DrawFrame();
    EXPECT_NE(nullptr, cache->GetPage());
    EXPECT_EQ(1, cache->GetUsedCellCount());
    const Drawn kept = DrawFrame();
    EXPECT_EQ(0u, kept.page);
    EXPECT_TRUE(cache->DrewFromCell(next->GetFrontPart())) << "from the new page";
}

// The program's cache takes its size from the screen it first draws on: a
// small face of the table fits a cell, and there are enough cells for a
// table's faces in a page of a few megabytes.
TEST_F(FaceCacheTest, TheProgramsCacheIsSizedByTheScreen)
{
    struct Case {
        int width, height;
        int pageWidth, pageHeight;
    };
    for (const Case& c : {Case{2048, 1536, 2048, 2008}, Case{1024, 768, 1024, 1008}, Case{1920, 1080, 2048, 1888}}) {
        device.SetSurfaceSize(c.width, c.height);
        device.SetDeviceSize(c.width, c.height);
        FaceCache::Use(false);
        FaceCache::Use(true);
        cache = FaceCache::Get();
        NewCard(300, 300, 60, 80);
        DrawFrame();
        ASSERT_TRUE(cache->GetPage()) << c.width;
        EXPECT_EQ(c.pageWidth, cache->GetPage()->GetWidth()) << c.width;
        EXPECT_EQ(c.pageHeight, cache->GetPage()->GetHeight()) << c.width;
        EXPECT_GE(cache->GetCellCount(), 64) << c.width;
        // Faces 178 x 195 design units (a board's government card) are kept
        // in small cells, ten of 340 x 390 (a dialog's choice of cards) in
        // the large ones; one twice as large is drawn as itself.
        std::vector<CompositeCard*> small, large;
        for (int i = 0; i < 3; ++i) small.push_back(NewCard(400 + 10 * float(i), 300, 178, 195));
        for (int i = 0; i < 10; ++i) large.push_back(NewCard(20 + 20 * float(i), 100, 340, 390));
        CompositeCard* huge = NewCard(30, 30, 720, 800);
        for (int i = 0; i < 4; ++i) DrawFrame();
        for (CompositeCard* card : small) EXPECT_TRUE(cache->DrewFromCell(card->GetFrontPart())) << c.width;
        for (CompositeCard* card : large) EXPECT_TRUE(cache->DrewFromCell(card->GetFrontPart())) << c.width;
        EXPECT_FALSE(cache->DrewFromCell(huge->GetFrontPart())) << c.width;
        root->RemoveAllChildren();
    }
}

}  // namespace
