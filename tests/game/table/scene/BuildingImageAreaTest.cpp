// The billboards of cards in play: their names and files, the layer shown
// for a building's level, the blue tokens in rows, a wonder's stage, a
// leader's hidden picture.
#include <filesystem>

#include "framework/ui/core/Area.h"
#include "game/rules/cards/CardInstance.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "engine/app/input/Gesture.h"
#include "tests/framework/ui/ImageSupport.h"
#include "tests/game/YamlCards.h"
#include "tests/support/FileDrives.h"
#include "tools/imagegen/PsdWriter.h"

namespace {

using Vesk::RefPtr;
using Zov::BuildingImageArea;

// Fixture for the billboard tests. The rom and ram temporary directories stand in for the file
// drives, so a billboard has to be written into rom before SetCard asks for its layers.
class BuildingImageAreaTest : public uitest::ImageUITest {
protected:
    void SetUp() override
    {
        ImageUITest::SetUp();
        drives.Start(rom, ram);
    }
    void TearDown() override
    {
        // The base is torn down while the drives still run, so what it releases is gone before
        // they stop.
        ImageUITest::TearDown();
        drives.Stop();
    }
    // A 650 x 650 layered picture with a background and one layer per level.
    void WriteBillboard(const std::string& path, const std::string& prefix, int levels, int side = 4)
    {
        std::vector<psdgen::Layer> layers;
        psdgen::Layer img;
        img.name = "img";
        img.width = img.height = side;
        // Four bytes a pixel, all 200: a side of 4 gives 64 bytes. The cast comes first so that
        // the whole product is computed as size_t.
        img.rgba.assign(size_t(side) * side * 4, 200);
        layers.push_back(img);
        for (int k = 1; k <= levels; ++k) {
            // Copying img keeps the size and the pixels, so only name and place differ. Level 3
            // lies at left 300, top 300, and even level 4 at 400 stays inside the 650 pixel
            // document.
            psdgen::Layer level = img;
            level.name = prefix + "_" + std::to_string(k);
            level.left = 100 * k;
            level.top = 300;
            layers.push_back(level);
        }
        const std::vector<uint8_t> doc = psdgen::WritePsd(650, 650, layers, false);
        // The path has a folder of its own that a fresh directory lacks. A folder that already
        // exists is no error here, so a test may write several billboards.
        std::filesystem::create_directories(std::filesystem::path(rom / path).parent_path());
        // The string is built from both ends of the buffer, because a picture holds zero bytes
        // that would cut a C string short.
        civtest::WriteFile(rom / path, std::string(doc.begin(), doc.end()));
    }
    // Puts a civil card in play with its tokens. Yellow tokens are the workers that decide a
    // building's level. Blue ones are the tokens drawn in rows, or the stages built of a wonder.
    Zov::CardInstanceRef Card(const std::string& yaml, int yellow, int blue)
    {
        Zov::CardInstanceRef card(new Zov::CardInstance(cards.Civil(yaml)));
        card->AddYellowTokens(yellow);
        card->AddBlueTokens(blue);
        return card;
    }
    // Joins the names of the visible parts in the order of GetParts, so one comparison checks both
    // which layers show and their order. With nothing visible it gives an empty string.
    static std::string Shown(const BuildingImageArea& area)
    {
        std::string s;
        for (const auto& part : area.GetParts())
            if (part->IsVisible()) s += std::string(s.empty() ? "" : " ") + part->GetName().CStr();
        return s;
    }

    // Declared before the drives, so the directories are destroyed after them.
    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    gametest::YamlCards cards;
};

TEST_F(BuildingImageAreaTest, BillboardNamesAndFilesFollowTheCardsKindAndAge)
{
    // The word for the kind is not always the card's type: cav becomes cavalry and expl becomes
    // colonization. Farms, mines, cavalry and colonization end in the age, while the wonder and
    // the government end in the card's id in lower case. The extension differs by kind too.
    const struct {
        const char* yaml;
        const char* path;
    } cases[] = {
        {"{id: IRRIGATION, age: 1, type: farm}", "buildings/billboard_farm_1.psd"},
        {"{id: COAL, age: 2, type: mine}", "buildings/billboard_mine_2.psd"},
        {"{id: SWORDSMEN, age: 1, type: cav}", "buildings/billboard_cavalry_1.psd"},
        {"{id: NAVIGATION, age: 2, type: expl}", "buildings/billboard_colonization_2.png"},
        {"{id: PYRAMIDS, age: 0, type: W, wonder_cost: [3, 2, 3]}", "buildings/billboard_wonder_pyramids.psd"},
        {"{id: DESPOTISM, age: -1, type: G}", "buildings/billboard_government_despotism.png"},
    };
    // Only the path's text is compared, so no billboard needs to exist.
    for (const auto& c : cases) EXPECT_EQ(std::string(c.path), Zov::GetBillboardPath(*cards.Civil(c.yaml)).CStr());
}

TEST_F(BuildingImageAreaTest, ABuildingShowsOneLayerPerBuiltCopyAndItsTokensInRows)
{
    // Four layers are written although at most three are expected, so a layer shown too many would
    // appear in the result.
    WriteBillboard("buildings/billboard_farm_1.psd", "farm", 4);
    RefPtr<BuildingImageArea> area(new BuildingImageArea());
    Zov::CardInstanceRef farm = Card("{id: IRRIGATION, age: 1, type: farm}", 2, 0);
    area->SetCard(farm.Get());
    EXPECT_EQ("img farm_1 farm_2", Shown(*area)) << "two workers: levels 1 and 2, not 3";
    EXPECT_FLOAT_EQ(BuildingImageArea::kFinalWidth, area->GetWidth());
    // The token goes onto the instance the area already holds. SetCard must therefore not return
    // early when it is given the same pointer.
    farm->AddYellowTokens(1);
    area->SetCard(farm.Get());
    EXPECT_EQ("img farm_1 farm_2 farm_3", Shown(*area)) << "the same card again refreshes its layers";

    WriteBillboard("buildings/billboard_mine_1.psd", "mine", 4);
    // Eleven tokens fill a first row of nine and put two in a second, so index 9 stands right
    // below index 0. Both are in an even column, which keeps the lowering of odd columns out of
    // the comparison.
    Zov::CardInstanceRef mine = Card("{id: BRONZE_2, age: 1, type: mine}", 1, 11);
    area->SetCard(mine.Get());
    ASSERT_EQ(11u, area->GetTokenImages().size());
    const float H = area->GetHeight();
    const auto& tokens = area->GetTokenImages();
    EXPECT_FLOAT_EQ(tokens[0]->GetY() + 0.12f * H, tokens[9]->GetY()) << "the second row lies lower";
    EXPECT_FLOAT_EQ(tokens[0]->GetX(), tokens[9]->GetX());
    EXPECT_GT(tokens[1]->GetY(), tokens[0]->GetY()) << "odd columns a little lower";
    // A negative count takes tokens away: 11 - 8 leaves 3. The images stay in the list and eight
    // of them are hidden, so the list's size does not tell how many tokens the card has.
    mine->AddBlueTokens(-8);
    area->SetCard(mine.Get());
    EXPECT_EQ(11u, area->GetTokenImages().size()) << "kept for later";
    int visible = 0;
    for (const auto& token : area->GetTokenImages()) visible += token->IsVisible() ? 1 : 0;
    EXPECT_EQ(3, visible);
}

// A billboard's pictures are its own, decoded at about the width they are
// drawn (a board shows a 600 pixel billboard 100 to 250 wide), not the
// document's whole layers that every board's billboard of it shares.
TEST_F(BuildingImageAreaTest, APicturePartIsDecodedAtTheWidthItIsDrawn)
{
    // The layers are 320 pixels wide here instead of 4, so that decoding them smaller can be
    // measured.
    WriteBillboard("buildings/billboard_farm_1.psd", "farm", 1, 320);
    RefPtr<Duv::Area> board(new Duv::Area(Duv::kBackgroundNone));
    board->SetSize(800, 800);
    board->SetScale(0.5f, 0.5f);
    root->AddChild(board);
    RefPtr<BuildingImageArea> area(new BuildingImageArea());
    board->AddChildAt(area, 10, 10);
    Zov::CardInstanceRef farm = Card("{id: IRRIGATION, age: 1, type: farm}", 1, 0);
    area->SetCard(farm.Get());
    auto* img = static_cast<Duv::Area*>(area->FindPart("img"));
    ASSERT_TRUE(img && img->GetTexture());
    // Until a frame has been run and drawn, the part still uses the texture from the document's
    // cache. It is remembered to compare with the later one.
    Vesk::Texture* shared = img->GetTexture();
    ASSERT_FALSE(shared->GetFilePath().IsEmpty()) << "read from the document's cache";
    Frame();
    Draw();
    Vesk::Texture* own = img->GetTexture();
    ASSERT_NE(shared, own);
    // Another texture object with the same file path: the same layer, but decoded for this part
    // alone.
    EXPECT_EQ(shared->GetFilePath(), own->GetFilePath());
    own->RequestLoad(own->GetPremultiply());
    const float drawn = img->GetWidth() * img->GetWorldScaleX();
    // The board's scale of 0.5 alone would draw the 320 pixel layer 160 wide. Anything less shows
    // that the billboard's own sizing counts as well.
    ASSERT_LT(drawn, 160.0f);
    // The decoded scale may exceed the drawn share by a sixteenth. A part drawn 120 wide, for
    // example, may be decoded at up to 120 / 320 + 0.0625 = 0.4375.
    EXPECT_LE(own->GetDecodedScale(), drawn / 320 + 1.0f / 16);

    // A card again makes the parts again, with pictures of their own again.
    farm->AddYellowTokens(1);
    area->SetCard(farm.Get());
    Frame();
    Draw();
    // The part is looked up again because SetCard made new ones, so the earlier img pointer must
    // not be used any more.
    Vesk::Texture* again = static_cast<Duv::Area*>(area->FindPart("img"))->GetTexture();
    EXPECT_NE(shared, again);
    EXPECT_EQ(shared->GetFilePath(), again->GetFilePath());
}

TEST_F(BuildingImageAreaTest, AWonderShowsItsStageAndALeaderNoPicture)
{
    WriteBillboard("buildings/billboard_wonder_pyramids.psd", "pyramids", 3);
    RefPtr<BuildingImageArea> area(new BuildingImageArea());
    Zov::CardInstanceRef wonder = Card("{id: PYRAMIDS, age: 0, type: W, wonder_cost: [3, 2, 3]}", 0, 1);
    // The second argument says that the wonder is still being built. With true the blue tokens
    // choose the stage; with false the last stage shows, though the card still has one token.
    area->SetCard(wonder.Get(), true);
    EXPECT_EQ("img pyramids_1", Shown(*area)) << "one stage built";
    area->SetCard(wonder.Get(), false);
    EXPECT_EQ("img pyramids_3", Shown(*area)) << "a finished wonder shows its last stage";

    WriteBillboard("buildings/billboard_wonder_st_peters_basilica.psd", "basilica", 3);
    // The layer's number is not simply the token count: this wonder has two stages but three
    // pictures, and two tokens give picture 3. Its layers are also named basilica, not by the
    // whole id.
    Zov::CardInstanceRef basilica = Card("{id: ST_PETERS_BASILICA, age: 2, type: W, wonder_cost: [3, 3]}", 0, 2);
    area->SetCard(basilica.Get(), true);
    EXPECT_EQ("img basilica_3", Shown(*area)) << "two stages built show the third picture";

    Zov::CardInstanceRef leader = Card("{id: BRENKOTH, age: 0, type: P}", 0, 0);
    area->SetCard(leader.Get());
    EXPECT_FALSE(area->IsVisible());
    // A null card is allowed: it empties the area, card and children alike.
    area->SetCard(nullptr);
    EXPECT_EQ(nullptr, area->GetCard());
    EXPECT_TRUE(area->GetChildren().empty());
}

// A tactic stands in a tent that shows the army it asks for: infantry, then
// cavalry, then artillery icons in one row on the tent's board; the tent
// shows the next tactic's army instead.
TEST_F(BuildingImageAreaTest, ATacticsTentShowsTheArmyItAsksFor)
{
    // One area serves both tactics, so the second round also checks that the first army was
    // removed.
    RefPtr<BuildingImageArea> area(new BuildingImageArea());
    const struct {
        const char* yaml;
        // The icons are 25 apart around the middle of the 90 wide board, which is 45. Three icons
        // stand at 20, 45 and 70, a single one at 45.
        std::vector<float> row;  // the icons' centres, left to right
    } cases[] = {{"{id: CLASSIC_ARMY, age: 1, type: T, tacticReq: [2, 1, 0, 0]}", {20, 45, 70}},
                 {"{id: MOBILE_ARTILLERY, age: 2, type: T, tacticReq: [0, 0, 1, 0]}", {45}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaml);
        Zov::CardInstanceRef tactic(new Zov::CardInstance(cards.Military(c.yaml)));
        area->SetCard(tactic.Get());
        Duv::Component* tent = area->FindChild("tent");
        ASSERT_TRUE(tent);
        ASSERT_EQ(1u, tent->GetChildren().size()) << "the last tactic's army went";
        Duv::Component* army = tent->FindChild("army");
        ASSERT_TRUE(army);
        EXPECT_FLOAT_EQ(115, army->GetX());
        EXPECT_FLOAT_EQ(89, army->GetY());
        EXPECT_FLOAT_EQ(90, army->GetWidth());
        EXPECT_FLOAT_EQ(25, army->GetHeight());
        // The sizes must match before the loop below uses one index for both lists.
        ASSERT_EQ(c.row.size(), army->GetChildren().size());
        for (size_t i = 0; i < c.row.size(); ++i) {
            EXPECT_FLOAT_EQ(c.row[i], army->GetChildren()[i]->GetX()) << i;
            EXPECT_FLOAT_EQ(25, army->GetChildren()[i]->GetHeight()) << i;
        }
    }
}

// A pact's billboard shows the pact's two sides in its players' colours, low
// in its square, and takes taps around them; without a face it stays empty.
TEST_F(BuildingImageAreaTest, APactShowsItsTwoSidesInThePlayersColours)
{
    RefPtr<BuildingImageArea> area(new BuildingImageArea());
    // Type P is a pact among the military cards, while the same letter makes a leader among the
    // civil ones.
    const Zov::MilitaryCardDefinition* definition =
        cards.Military("{id: SCIENTIFIC_COOPERATION, age: 1, type: P}");
    Zov::CardInstanceRef pact(new Zov::CardInstance(definition));
    RefPtr<Zov::MilitaryCard> face(new Zov::MilitaryCard(definition));
    // The face gets its colours before it is handed to SetCard, which takes the pact's sides from
    // it.
    face->SetPactColours(1, 1, 2);
    area->SetCard(pact.Get(), false, 0, face.Get());
    EXPECT_FLOAT_EQ(650, area->GetWidth());
    EXPECT_FLOAT_EQ(650, area->GetHeight()) << "no final sizing";
    EXPECT_TRUE(area->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0));
    Duv::Component* view = area->FindChild("pactView");
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->IsByCenter());
    // The view is centred on its position: 325 is half of the 650 square, and 590 is 60 above its
    // lower edge.
    EXPECT_FLOAT_EQ(325, view->GetX());
    EXPECT_FLOAT_EQ(590, view->GetY());
    EXPECT_FLOAT_EQ(100, view->GetExtensionLeft());
    EXPECT_FLOAT_EQ(100, view->GetExtensionBottom());
    EXPECT_TRUE(view->FindChild("a") && view->FindChild("b")) << "both sides";

    // A fresh area, so no view left over from the first can be found.
    RefPtr<BuildingImageArea> bare(new BuildingImageArea());
    bare->SetCard(pact.Get());
    EXPECT_EQ(nullptr, bare->FindChild("pactView"));
}

TEST_F(BuildingImageAreaTest, AWonderBeingBuiltShowsItsStagesAsTokensAndAFinishedOneNone)
{
    WriteBillboard("buildings/billboard_wonder_pyramids.psd", "pyramids", 3);
    RefPtr<BuildingImageArea> area(new BuildingImageArea());
    Zov::CardInstanceRef wonder = Card("{id: PYRAMIDS, age: 0, type: W, wonder_cost: [3, 2, 3]}", 0, 1);
    area->SetCard(wonder.Get(), true);
    Duv::Component* tokens = area->FindChild("tokens");
    ASSERT_NE(nullptr, tokens);
    EXPECT_FLOAT_EQ(area->GetWidth() / 2, tokens->GetX());
    EXPECT_FLOAT_EQ(area->GetHeight() - 25, tokens->GetY());
    wonder->AddBlueTokens(1);
    area->SetCard(wonder.Get(), true);
    ASSERT_NE(nullptr, area->FindChild("tokens"));
    // FindChild returns a single match and would not reveal a second row, so the children are
    // counted by name.
    int rows = 0;
    for (const auto& child : area->GetChildren()) rows += child->GetName() == Vesk::String("tokens") ? 1 : 0;
    EXPECT_EQ(1, rows) << "the row is made again, not added twice";
    area->SetCard(wonder.Get(), false);
    EXPECT_EQ(nullptr, area->FindChild("tokens")) << "a finished wonder has no stage tokens";
}

TEST_F(BuildingImageAreaTest, TheLastTokenFliesInFromAPointAndLandsInItsPlace)
{
    WriteBillboard("buildings/billboard_mine_1.psd", "mine", 4);
    RefPtr<BuildingImageArea> area(new BuildingImageArea());
    // Away from the origin, so that a position given in the area's own coordinates would not pass
    // for a world position.
    area->SetPosition(300, 200);
    Zov::CardInstanceRef mine = Card("{id: BRONZE_2, age: 1, type: mine}", 1, 0);
    area->SetCard(mine.Get());
    const Duv::Vec2f centre = area->DisplayedLocalToWorld(area->GetWidth() / 2, area->GetHeight() / 2);
    const Duv::Vec2f none = area->GetLastTokenWorldPosition();
    EXPECT_FLOAT_EQ(centre.x, none.x) << "no token: the billboard's centre";
    EXPECT_FLOAT_EQ(centre.y, none.y);

    mine->AddBlueTokens(3);
    area->SetCard(mine.Get());
    Duv::Area* last = area->GetTokenImages()[2].Get();
    // Taken before the animation starts, since the displayed position then moves to the starting
    // point.
    const Duv::Vec2f home = last->DisplayedLocalToWorld(0, 0);
    const Duv::Vec2f reported = area->GetLastTokenWorldPosition();
    EXPECT_FLOAT_EQ(home.x, reported.x);
    EXPECT_FLOAT_EQ(home.y, reported.y);
    area->AnimateLastTokenFrom(0, 0, 0.1f);
    // No frame has run since the call, so the token is still displayed at the start of its flight.
    const Duv::Vec2f start = last->DisplayedLocalToWorld(0, 0);
    EXPECT_NEAR(0, start.x, 0.5f) << "starts at the point";
    EXPECT_NEAR(0, start.y, 0.5f);
    // GetX and GetY already hold the place where the flight ends, while the displayed values are
    // still at its start. The landing can therefore be checked without waiting for the animation.
    EXPECT_FLOAT_EQ(home.x, area->DisplayedLocalToWorld(last->GetX(), last->GetY()).x) << "and lands home";
    EXPECT_FLOAT_EQ(home.y, area->DisplayedLocalToWorld(last->GetX(), last->GetY()).y);
}

}  // namespace
