// The zoom area: its geometry on both layouts, paging with the pages that
// have nothing skipped, the cell layouts of the pages, the placement rule's
// cap, the tutorial's hold on the arrows, and a board card lifted out of its
// landscape's camera into the zoom's and back again, driven by clicks.
#include "engine/app/camera/Camera.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/widgets/ZoomArea.h"
#include "tests/game/YamlCards.h"
#include "tests/game/table/widgets/WidgetsFixture.h"

namespace {

using Vesk::RefPtr;
using Zov::ZoomArea;
using Zov::ZoomCard;

// Stands in for the table behind the zoom area: hands out prepared pages and records what the area
// reports back. The area asks for a page's cards when it opens the page, so a test fills the pages
// first and opens again after changing them. The tests then read the resulting places, scales,
// parents and cameras from the area and from the card views, which they share with it. Calls in
// the other direction, such as tutorial triggers, marks and token owners, end up in this object's
// lists.
class FakeZoomSource : public Zov::NullZoomSource {
public:
    // Returns a copy of the list, but the copied cards point to the same views, so a test can
    // follow its own card while the area moves it. A page outside 0 to 6 gives an empty list
    // instead of reading past the array.
    std::vector<ZoomCard> CollectPage(int page, Zov::Player*) override
    {
        return page >= 0 && page < 7 ? pages[page] : std::vector<ZoomCard>{};
    }
    // Records the action whether or not it is consumed. Returning true makes the area leave its
    // page as it is.
    bool ConsumeTutorialTrigger(Zov::TutorialAction action) override
    {
        triggers.push_back(Zov::GetTutorialActionName(action));
        return consume;
    }
    void RefreshTable() override { ++refreshes; }
    // Gives the key back as the text, so the tests compare keys and need no string table.
    Vesk::String GetTooltip(const char* key) const override { return Vesk::String(key); }
    void LayoutMarks(Zov::Player*, bool onCards) override { marksOnCards.push_back(onCards); }
    void ForgetTacticTokenCard(Zov::Player* owner) override { forgotten.push_back(owner); }

    // Indexed by page number: 0 units, 1 buildings, 2 special technologies and the government, 4
    // wonders, 5 colonies. A page left empty has no cards to show.
    std::vector<ZoomCard> pages[7];
    std::vector<std::string> triggers;
    std::vector<Zov::Player*> forgotten;
    bool consume = false;
    int refreshes = 0;
    std::vector<bool> marksOnCards;
};

// A scene whose taps in the zoom go to its arrows.
class ZoomScene : public shelltest::TestScene {
public:
    // The arrows get the event first; what they do not take goes on to the base scene.
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        if (zoom && zoom->OnArrowTap(dynamic_cast<Duv::Component*>(sender), event)) return true;
        return shelltest::TestScene::OnEvent(sender, event);
    }
    // Not owned: the test holds the area and sets this after creating it.
    ZoomArea* zoom = nullptr;
};

class ZoomAreaTest : public widgettest::WidgetsTest {
protected:
    // The base must run first, as the display scale is set on its game. The player gets an image
    // because the tests put finished wonders into it.
    void SetUp() override
    {
        widgettest::WidgetsTest::SetUp();
        game->SetDisplayScale(2.0f);  // UI scale 1
        player = new Zov::Player(nullptr);
        player->SetImage(new Zov::PlayerImage);
    }
    // A card with a bare area as its view, sized but without a background. The default of 270 by
    // 398 is what the expected scale in the slot order test is worked out from; tactic cards pass
    // null for the civil definition.
    ZoomCard Card(const Zov::CardDefinition* civil, float w = 270, float h = 398)
    {
        ZoomCard card;
        card.view = new Duv::Area(Duv::kBackgroundNone);
        card.view->SetSize(w, h);
        card.civil = civil;
        return card;
    }
    FakeZoomSource source;
    gametest::YamlCards cards;
    RefPtr<Zov::Player> player;
};

TEST_F(ZoomAreaTest, GeometryOnBothLayouts)
{
    // The area is 83 shorter than the screen: 1453 at 1536 and 1069 at 1152. The reserve below the
    // cards changes with the layout, while the arrows keep their x, the right one at 2048 - 75 -
    // 150 = 1823.
    struct Case {
        int32_t height;
        float reserve;
    } cases[] = {{1536, 310}, {1152, 160}};
    for (const Case& c : cases) {
        UseDesignHeight(c.height);
        RefPtr<ZoomArea> zoom(new ZoomArea(source));
        EXPECT_EQ(c.reserve, zoom->GetBottomReserve()) << c.height;
        EXPECT_EQ(2048, zoom->GetWidth());
        EXPECT_EQ(float(c.height) - 83, zoom->GetHeight());
        EXPECT_EQ(85, zoom->GetLeftArrow()->GetX());
        EXPECT_EQ(2048 - 75 - 150, zoom->GetRightArrow()->GetX());
        EXPECT_EQ(0.5f * zoom->GetHeight(), zoom->GetRightArrow()->GetY());
        EXPECT_FALSE(zoom->IsOpen());
        EXPECT_EQ(Zov::kZoomClosed, zoom->GetPage());
        // The game must let go of the screen before the next round lays out one of another height.
        game->SetVirtualScreen(nullptr);
        screen.Reset();
    }
}

// The pages form a ring of 0 to 6: true steps down and false steps up, wrapping at the ends. A
// start of 7 is just past the last page, so up leads to 0 and down to 6.
TEST_F(ZoomAreaTest, PagingSkipsPagesWithNothingToShow)
{
    EXPECT_EQ(6, ZoomArea::NeighbourPage(0, true));
    EXPECT_EQ(0, ZoomArea::NeighbourPage(6, false));
    EXPECT_EQ(0, ZoomArea::NeighbourPage(7, false));
    EXPECT_EQ(6, ZoomArea::NeighbourPage(7, true));

    const Zov::CardDefinition* government = cards.Civil("{id: MONARCHY, age: 1, type: G}");
    const Zov::CardDefinition* farm = cards.Civil("{id: FARM_A, age: 0, type: farm}");
    const Zov::CardDefinition* infantry = cards.Civil("{id: WARRIORS, age: 0, type: inf}");
    source.pages[0] = {Card(infantry)};
    source.pages[1] = {Card(farm)};
    source.pages[2] = {Card(government)};
    RefPtr<ZoomArea> zoom(new ZoomArea(source));
    zoom->OpenPage(player, 0);
    EXPECT_EQ(std::vector<bool>{true}, source.marksOnCards) << "the marks go onto the lifted cards";
    EXPECT_EQ(Vesk::String("tooltip_spec_techs"), zoom->GetNeighbourTooltip(0, true));
    // Steps down from 0 through 6, 5, 4 and 3, none of which has anything, and stops at 2.
    zoom->ShowNeighbourPage(0, true);
    EXPECT_EQ(2, zoom->GetPage()) << "no pact, colony or wonder";
    // The way up from 2 passes 3 to 6 and wraps round to 0.
    zoom->ShowNeighbourPage(2, false);
    EXPECT_EQ(0, zoom->GetPage()) << "page 3 never shows; nothing further either";

    const Zov::CardDefinition* wonder = cards.Civil("{id: PYRAMIDS, age: 0, type: W}");
    // The wonder goes both into the player's image and onto the source's page. The tooltip names
    // the new neighbour at once, without the zoom being opened again.
    player->GetImage()->completedWonders.push_back(wonder);
    source.pages[4] = {Card(wonder)};
    EXPECT_EQ(Vesk::String("tooltip_wonders"), zoom->GetNeighbourTooltip(2, false));
    zoom->ShowNeighbourPage(2, false);
    EXPECT_EQ(4, zoom->GetPage());
    // Three page turns lie between opening and closing, yet the list holds two entries: turning a
    // page added no call for the marks.
    zoom->Close();
    EXPECT_EQ((std::vector<bool>{true, false}), source.marksOnCards) << "and back beside the pictures";
}

// The columns follow the kind of card and not the order in which the source lists them, which here
// has the government first. A page with one card takes the other route, where the card is centred
// in a single column.
TEST_F(ZoomAreaTest, SpecialTechsAndTheGovernmentInSlotOrder)
{
    const Zov::CardDefinition* government = cards.Civil("{id: MONARCHY, age: 1, type: G}");
    const Zov::CardDefinition* military = cards.Civil("{id: WARFARE, age: 1, type: milit}");
    const Zov::CardDefinition* colonies = cards.Civil("{id: MAPS, age: 1, type: expl}");
    source.pages[2] = {Card(government), Card(military), Card(colonies)};
    RefPtr<ZoomArea> zoom(new ZoomArea(source));
    zoom->OpenPage(player, 2);
    EXPECT_EQ(3, zoom->GetColumns());
    EXPECT_EQ(1, zoom->GetRows());
    // The area's own list, in the source's order: 0 is the government, 1 the military card and 2
    // the colonization card, wherever they stand on the screen.
    const auto& shown = zoom->GetCards();
    // Colonization, military, then the government: left to right.
    EXPECT_LT(shown[2].view->GetX(), shown[1].view->GetX());
    EXPECT_LT(shown[1].view->GetX(), shown[0].view->GetX());

    source.pages[2] = {Card(government)};
    // Opening a page while the zoom is already open collects its cards anew, so the two cards
    // dropped from the source are gone.
    zoom->OpenPage(player, 2);
    EXPECT_EQ(1, zoom->GetColumns());
    Duv::Component* card = zoom->GetCards()[0].view;
    // Row mode: m = min(0.8 usableH, usableH); the card centred by the widening rule.
    const float usableH = zoom->GetHeight() - 200 - 310;
    // The width left for cards is 1588. With an area 1453 high usableH is 943, and the scale is
    // the smaller of (754.4 - 63.52) / 398, about 1.74, and 0.96 * 1588 / 270, about 5.65, so the
    // height decides.
    const float usableW = 2048 - 150 - 150 - 150 - 10;
    const float s = std::min((0.8f * usableH - 0.04f * usableW) / 398, 0.96f * usableW / 270);
    EXPECT_FLOAT_EQ(s, card->GetScaleX());
    const float colW = 1.5f * 270 * s;
    const float extra = (usableW - colW) * 0.5f;
    // The column's width cancels out: extra plus half of colW is half of usableW, so x is 160 +
    // 794 = 954 at any scale.
    EXPECT_NEAR(extra + 160 + 0.5f * colW, card->GetX(), 0.01);
    EXPECT_NEAR(usableH - 0.68f * 0.8f * usableH + 200, card->GetY(), 0.01);
}

// Rows hold up to five cards and fill from the left: cards 0 to 4 form the upper row, and 5 and 6
// start the lower one under 0 and 1. Y grows downwards, so the upper row has the smaller y.
TEST_F(ZoomAreaTest, SevenColoniesFillTwoRowsFromTheTop)
{
    const Zov::CardDefinition* colony = cards.Civil("{id: COLONY, age: 1, type: W}");
    for (int i = 0; i < 7; ++i) source.pages[5].push_back(Card(colony));
    RefPtr<ZoomArea> zoom(new ZoomArea(source));
    zoom->OpenPage(player, 5);
    EXPECT_EQ(5, zoom->GetColumns());
    EXPECT_EQ(2, zoom->GetRows());
    const auto& shown = zoom->GetCards();
    for (int i = 1; i < 5; ++i) EXPECT_FLOAT_EQ(shown[0].view->GetY(), shown[size_t(i)].view->GetY());
    EXPECT_LT(shown[0].view->GetY(), shown[5].view->GetY()) << "the first row is the upper one";
    EXPECT_FLOAT_EQ(shown[0].view->GetX(), shown[5].view->GetX());
    EXPECT_FLOAT_EQ(shown[1].view->GetX(), shown[6].view->GetX());

    // The edge case: exactly five cards must not open a second row.
    source.pages[5].resize(5);
    zoom->OpenPage(player, 5);
    EXPECT_EQ(5, zoom->GetColumns());
    EXPECT_EQ(1, zoom->GetRows()) << "five stay on one row";
}

TEST_F(ZoomAreaTest, BuildingsKeepUsedColumnsAndAges)
{
    const Zov::CardDefinition* farmI = cards.Civil("{id: FARM_I, age: 1, type: farm}");
    const Zov::CardDefinition* templeIII = cards.Civil("{id: TEMPLE_III, age: 3, type: temple}");
    const Zov::CardDefinition* arenaI = cards.Civil("{id: ARENA_I, age: 1, type: arena}");
    source.pages[1] = {Card(farmI), Card(templeIII), Card(arenaI)};
    RefPtr<ZoomArea> zoom(new ZoomArea(source));
    zoom->OpenPage(player, 1);
    EXPECT_EQ(3, zoom->GetColumns()) << "farm, temple, arena";
    EXPECT_EQ(2, zoom->GetRows()) << "ages I and III";
    const auto& shown = zoom->GetCards();
    EXPECT_GT(shown[0].view->GetY(), shown[1].view->GetY()) << "age I below age III";
    EXPECT_LT(shown[0].view->GetX(), shown[1].view->GetX());
    EXPECT_LT(shown[1].view->GetX(), shown[2].view->GetX());
}

// A small card would be enlarged a lot to fill the page, so its shown height is capped at 0.6 of
// the area's height times the UI scale. In an area 1000 high at UI scale 0.5 that is 300, which
// scales a card 100 high by 3.
TEST_F(ZoomAreaTest, ATallCardIsCappedAtSixTenthsOfTheHeight)
{
    const Zov::CardDefinition* wonder = cards.Civil("{id: PYRAMIDS, age: 0, type: W}");
    player->GetImage()->completedWonders.push_back(wonder);
    source.pages[4] = {Card(wonder, 100, 100)};
    game->SetDisplayScale(1.0f);  // UI scale 0.5
    RefPtr<ZoomArea> zoom(new ZoomArea(source));
    zoom->OpenPage(player, 4);
    Duv::Component* card = zoom->GetCards()[0].view;
    EXPECT_FLOAT_EQ(0.6f * zoom->GetHeight() * 0.5f, card->GetHeight() * card->GetScaleY());
}

TEST_F(ZoomAreaTest, ABoardCardMovesIntoTheZoomCameraAndBack)
{
    RefPtr<ZoomScene> scene = ShowScene(new ZoomScene);
    RefPtr<Duv::Area> landscape(new Duv::Area);
    landscape->SetSize(800, 400);
    RefPtr<Vesk::Camera> boardCamera(new Vesk::Camera2D);
    landscape->SetCamera(boardCamera);
    scene->GetRoot()->AddChild(landscape);
    const Zov::CardDefinition* farm = cards.Civil("{id: FARM_A, age: 0, type: farm}");
    const Zov::CardDefinition* mine = cards.Civil("{id: MINE_A, age: 0, type: mine}");
    ZoomCard card = Card(farm);
    // The place and scale to which the card must return: x 120 and scale 0.25 are checked again
    // once the page is turned.
    landscape->AddChildAt(card.view, 120, 80);
    card.view->SetScale(0.25f, 0.25f);
    source.pages[1] = {card};
    source.pages[2] = {Card(mine)};

    RefPtr<ZoomArea> zoom(new ZoomArea(source));
    scene->GetRoot()->AddChild(zoom);
    scene->zoom = zoom;
    // Has to exist before the zoom opens: as the sounds instance it records from the first opening
    // on, and the list checked further down covers everything since.
    widgettest::RecordingSounds sounds;
    zoom->OpenPage(player, 1);
    EXPECT_EQ(zoom.Get(), card.view->GetParent());
    EXPECT_EQ(zoom->GetZoomCamera(), card.view->GetCamera()) << "drawn through the zoom's camera";
    EXPECT_GT(card.view->GetScaleX(), 0.25f);
    // Lets the lifting animation end, because the checks below read the displayed place, which
    // lags behind the target while the card moves.
    Frames(30, 33);
    // A perspective camera looking straight down: the card is shown flat, where the page placed it.
    ASSERT_TRUE(dynamic_cast<Vesk::Camera3D*>(zoom->GetZoomCamera()));
    const float w = card.view->GetWidth(), h = card.view->GetHeight();
    const Duv::Vec2f centre = card.view->DisplayedLocalToWorld(w / 2, h / 2);
    const Duv::Vec2f corner = card.view->DisplayedLocalToWorld(0, 0), far = card.view->DisplayedLocalToWorld(w, h);
    // Both values are the expected centre. A view placed by its centre has it in x and y;
    // otherwise half the scaled size is added to the corner.
    const float left = card.view->IsByCenter() ? card.view->GetX() : card.view->GetX() + w * card.view->GetScaleX() / 2;
    const float top = card.view->IsByCenter() ? card.view->GetY() : card.view->GetY() + h * card.view->GetScaleY() / 2;
    EXPECT_NEAR(left, centre.x, 0.5f);
    EXPECT_NEAR(top, centre.y, 0.5f);
    EXPECT_NEAR(w * card.view->GetScaleX(), far.x - corner.x, 0.5f) << "no perspective shrink";
    EXPECT_NEAR(h * card.view->GetScaleY(), far.y - corner.y, 0.5f);

    // The right arrow, through the router: the next page.
    Click(zoom->GetRightArrow()->GetX(), zoom->GetRightArrow()->GetY());
    EXPECT_EQ(2, zoom->GetPage());
    EXPECT_EQ(landscape.Get(), card.view->GetParent()) << "the farm went home";
    EXPECT_EQ(boardCamera.Get(), card.view->GetCamera());
    EXPECT_FLOAT_EQ(120, card.view->GetX());
    EXPECT_FLOAT_EQ(0.25f, card.view->GetScaleX());

    // From here on the source consumes every trigger: the click on the left arrow is still
    // recorded, but page 2 stays.
    source.consume = true;
    Click(zoom->GetLeftArrow()->GetX(), zoom->GetLeftArrow()->GetY());
    EXPECT_EQ(2, zoom->GetPage()) << "the tutorial holds the page";
    EXPECT_EQ((std::vector<std::string>{"zoom-swipe-left", "zoom-swipe-right"}), source.triggers);

    zoom->Close();
    EXPECT_FALSE(zoom->IsOpen());
    EXPECT_EQ(Zov::kZoomClosed, zoom->GetPage());
    EXPECT_EQ((std::vector<std::string>{"sounds/SHOW_CARD_DETAIL", "sounds/SHOW_CARD_DETAIL",
                                        "sounds/SHOW_CARD_DETAIL", "sounds/HIDE_CARD_DETAIL"}),
              sounds.Paths());

    // Zoomed in and out again, before and after the animations end: lifted,
    // the card is always seen flat through the zoom's camera, and at home
    // through its board's tilted one.
    for (int frames : {0, 2, 30}) {
        SCOPED_TRACE(frames);
        // The source still consumes triggers here; that holds back arrow taps, not opening a page
        // directly.
        zoom->OpenPage(player, 1);
        Frames(frames, 33);
        EXPECT_EQ(zoom->GetZoomCamera(), card.view->GetCamera()) << "not the board's tilt";
        zoom->Close();
        Frames(frames, 33);
        EXPECT_EQ(boardCamera.Get(), card.view->GetCamera());
    }
}

}  // namespace

namespace {

// Unlike the buildings page, this one keeps a column that has no card: with infantry alone there
// are still two unit columns, plus two for tactics. The frame around the tactics appears once the
// page has tactic cards.
TEST_F(ZoomAreaTest, TheUnitsPageAndItsTacticsFrame)
{
    const Zov::CardDefinition* warriorsA = cards.Civil("{id: WARRIORS, age: 0, type: inf}");
    const Zov::CardDefinition* swordsI = cards.Civil("{id: SWORDS, age: 1, type: inf}");
    source.pages[0] = {Card(warriorsA), Card(swordsI)};
    RefPtr<ZoomArea> zoom(new ZoomArea(source));
    zoom->OpenPage(player, 0);
    EXPECT_EQ(4, zoom->GetColumns()) << "air force and infantry besides the two tactic columns";
    EXPECT_EQ(2, zoom->GetRows());
    EXPECT_FALSE(zoom->GetFrame()->IsVisible()) << "no tactic: no frame";
    const auto& shown = zoom->GetCards();
    EXPECT_FLOAT_EQ(shown[0].view->GetX(), shown[1].view->GetX()) << "the infantry column";
    EXPECT_GT(shown[0].view->GetY(), shown[1].view->GetY()) << "age A below age I";

    ZoomCard common = Card(nullptr, 270, 300);
    // The flags, not a card definition, mark these as tactics: one is the common tactic, the other
    // still private to another player.
    common.tactic = common.commonTactic = true;
    ZoomCard others = Card(nullptr, 270, 300);
    others.tactic = others.privateTactic = true;
    source.pages[0].push_back(common);
    source.pages[0].push_back(others);
    // The cards added above have no effect until the page is opened again.
    zoom->OpenPage(player, 0);
    EXPECT_TRUE(zoom->GetFrame()->IsVisible());
    ASSERT_TRUE(zoom->GetPointer(0));
    EXPECT_TRUE(zoom->GetPointer(0)->IsVisible()) << "another player's fresh tactic is pointed at";
    EXPECT_FALSE(zoom->GetTacticArrow()->IsVisible());
}

// Tokens are scaled by the room above the frame divided by their height of 100 and lined up to end
// at the frame's right edge. With 50 of room the scale is 0.5: the token 100 wide starts 50 left
// of the edge and the one 50 wide a further 25 left.
TEST_F(ZoomAreaTest, TacticTokensStandAboveTheFrameRightToLeftAndLeaveByTheirOwner)
{
    ZoomCard common = Card(nullptr, 270, 300);
    common.tactic = common.commonTactic = true;
    ZoomCard others = Card(nullptr, 270, 300);
    others.tactic = others.privateTactic = true;
    others.ownerHasHesku = true;
    source.pages[0] = {common, others};
    RefPtr<ZoomArea> zoom(new ZoomArea(source));
    zoom->OpenPage(player, 0);
    ASSERT_TRUE(zoom->GetFrame()->IsVisible());
    EXPECT_STREQ("GameScene/arrowX.png", zoom->GetPointerImage(zoom->GetPointer(0))) << "its owner leads with HESKU_VORLU";

    RefPtr<Zov::Player> second(new Zov::Player(nullptr));
    RefPtr<Duv::Area> first(new Duv::Area(Duv::kBackgroundNone)), next(new Duv::Area(Duv::kBackgroundNone));
    first->SetSize(50, 100);
    next->SetSize(100, 100);
    RefPtr<Duv::Area> board(new Duv::Area(Duv::kBackgroundNone));
    // The token starts on another parent, so adding it to the zoom has to move it over.
    board->AddChild(first);
    zoom->AddSideItem(first, player);
    zoom->AddSideItem(next, second);
    // A repeated add changes nothing: the count stays at 2 and its owner is not reported a second
    // time.
    zoom->AddSideItem(first, player);  // already there
    ASSERT_EQ(2u, zoom->GetSideItemCount());
    EXPECT_EQ((std::vector<Zov::Player*>{player.Get(), second.Get()}), source.forgotten);
    Duv::Area* frame = zoom->GetFrame();
    // The room runs from the tokens' fixed top at 170 down to the frame; it has to be positive or
    // the scale would be zero or less.
    const float height = frame->GetY() - 170;
    ASSERT_GT(height, 0) << "room above the frame";
    // X is the middle of a frame placed by its centre and the left edge otherwise, so the right
    // edge needs both forms.
    const float right = frame->IsByCenter() ? frame->GetX() + frame->GetWidth() * frame->GetScaleX() / 2
                                            : frame->GetX() + frame->GetWidth() * frame->GetScaleX();
    // Scaled to the room above the frame, the last token at the frame's right edge.
    for (Duv::Area* token : {first.Get(), next.Get()}) {
        EXPECT_EQ(zoom.Get(), token->GetParent());
        EXPECT_FLOAT_EQ(height / 100, token->GetScaleX());
        EXPECT_FLOAT_EQ(170, token->GetY());
        EXPECT_TRUE(token->IsVisible());
    }
    EXPECT_FLOAT_EQ(right - 100 * height / 100, next->GetX());
    EXPECT_FLOAT_EQ(right - 150 * height / 100, first->GetX());

    // The owner's token leaves; the rest closes up at the right edge.
    RefPtr<Duv::Component> taken = zoom->TakeSideItem(second);
    EXPECT_EQ(next.Get(), taken.Get());
    EXPECT_EQ(nullptr, next->GetParent());
    EXPECT_FLOAT_EQ(right - 50 * height / 100, first->GetX());
    EXPECT_FALSE(zoom->TakeSideItem(second)) << "none left for him";

    // Another page hides the frame: the tokens go and take their own size again.
    zoom->OpenPage(player, 1);
    EXPECT_EQ(0u, zoom->GetSideItemCount());
    EXPECT_EQ(nullptr, first->GetParent());
    EXPECT_FLOAT_EQ(1, first->GetScaleX());
}

}  // namespace
