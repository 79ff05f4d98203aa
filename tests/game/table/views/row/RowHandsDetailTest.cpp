// The card row (costs, crosses, the refill's removal, slide and deal), the
// hands' width sharing, and the card detail opened by routed taps on a row
// card and on a board card, paging through the row and hosting the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "framework/ui/cards/CardDeck.h"
#include "game/rules/player/Player.h"
#include "game/session/events/TableEvents.h"
#include "game/table/bind/TableBindings.h"
#include "game/rules/cards/CardInstance.h"
#include "game/tablemodel/CardRowModel.h"
#include "game/tablemodel/HandModel.h"
#include "engine/app/anim/TimelineCameraAnimator.h"
#include "engine/app/camera/Camera.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/detail/CardDetailArea.h"
#include "game/table/widgets/Sounds.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/row/CardRow.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/framework/ui/TreeScene.h"
#include "tests/game/table/views/FaceTestSupport.h"

namespace {

using namespace viewtest;
using Vesk::RefPtr;
using Zov::CardRow;
using Zov::CivilCard;

// Checks the card row, the hands and the card detail in three ways: by calls on the views, by
// model changes sent through the table's bindings, and by taps sent through a gesture router. With
// bindings, a change in a model reaches the view through one TableNotifier, and a follower brings
// the row's snapshot or the fans' widths up to date. With taps, the router hands the gesture to
// DetailScene, which opens the detail and passes it the gestures for as long as it is shown. Those
// tests share g_now as their clock, and a changed player count or face environment is put back at
// the end of its test.
class RowAndHands : public ViewTest {
protected:
    RefPtr<CivilCard> Face(const char* id) { return RefPtr<CivilCard>(new CivilCard(Civil(id))); }
};

TEST_F(RowAndHands, TheRowCountsCostsAndCrossesItsPositions)
{
    struct Case {
        int players;
        std::vector<int> emptyPositions;  // 1-based
        int toDeal;
    };
    // The count is the cards the refill removes from the front plus the empty positions. Two
    // players remove 3, and with 4, 7 and 13 empty that makes 6; three players remove 2, and with
    // 5 and 9 empty that makes 4; four players remove just 1. A single player counts like two.
    for (const Case& c : {Case{2, {4, 7, 13}, 6}, Case{3, {5, 9}, 4}, Case{4, {}, 1}, Case{1, {}, 3}}) {
        std::vector<bool> filled(13, true);
        for (int p : c.emptyPositions) filled[size_t(p - 1)] = false;
        EXPECT_EQ(c.toDeal, CardRow::CountCardsToDeal(c.players, filled)) << c.players << " players";
    }
    RefPtr<CardRow> row(new CardRow);
    EXPECT_FLOAT_EQ(1435, row->GetSlot(9)->GetX());
    EXPECT_EQ(3, row->GetSlot(12)->GetCost());
    EXPECT_EQ(3u, row->GetSlot(12)->GetBallStrip()->GetChildCount());
    // Slots run from 0 to 12, and an index past the end gives null, not a read beyond the list.
    EXPECT_EQ(nullptr, row->GetSlot(13));

    // Three players: crosses on positions 1 and 2, empty or not.
    environment.players = 3;
    // Index 1 is the second position, so of the two crossed positions the first is empty and the
    // second holds a card. That covers both cases with one placement.
    row->PlaceCardAt(Face("DRAMA"), 1);
    std::vector<int> crossed;
    // A cross may exist without being attached to the slot, so a position counts as crossed only
    // if its cross also has a parent.
    for (int i = 0; i < 13; ++i)
        if (row->GetSlot(i)->GetCross() && row->GetSlot(i)->GetCross()->GetParent()) crossed.push_back(i + 1);
    EXPECT_EQ((std::vector<int>{1, 2}), crossed);
    EXPECT_EQ(Civil("DRAMA"), row->GetImage()->GetCard(1));
    environment.players = 4;
}

TEST_F(RowAndHands, TheRefillRemovesSlidesAndDealsInOrder)
{
    RefPtr<CardRow> row(new CardRow);
    Add(row.Get());
    environment.players = 2;
    const char* ids[] = {"IRRIGATION", "IRON", "ALCHEMY", "THEOLOGY", "DRAMA", "SWORDSMEN", "KNIGHTS"};
    std::vector<RefPtr<CivilCard>> cards;
    for (int i = 0; i < 7; ++i) {
        cards.push_back(Face(ids[i]));
        // The first six cards fill positions 0 to 5 and the seventh goes to 9, which leaves a gap
        // in the middle for CloseGaps to work on.
        row->PlaceCardAt(cards.back(), i == 6 ? 9 : i);
    }
    RefPtr<Duv::CardDeck> pile(new Duv::CardDeck);
    // The argument is the number of players, not of cards: two players remove the first three
    // positions. They go on the pile from the front, so the first lies at the bottom and the third
    // on top.
    EXPECT_EQ(3, row->RemoveFirstCards(2, pile));
    EXPECT_EQ(3, pile->GetCardCount());
    EXPECT_EQ(cards[0].Get(), pile->GetCard(0)) << "the first position at the bottom of the pile";
    EXPECT_EQ(cards[2].Get(), pile->GetTopCard());
    row->CloseGaps();
    std::vector<Duv::Card*> order;
    for (int i = 0; i < 13; ++i) order.push_back(row->GetCardAt(i));
    // The cards keep their order while they slide. THEOLOGY, DRAMA and SWORDSMEN move from 3, 4
    // and 5 to 0, 1 and 2, and KNIGHTS jumps over the gap from 9 to 3.
    EXPECT_EQ((std::vector<Duv::Card*>{cards[3], cards[4], cards[5], cards[6], nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr}),
              order);

    RefPtr<Duv::CardDeck> deck(new Duv::CardDeck);
    std::vector<RefPtr<CivilCard>> dealt;
    for (const char* id : {"COAL", "OPERA"}) {
        dealt.push_back(Face(id));
        // COAL goes on first and OPERA on top of it, so dealing from the top puts OPERA in
        // position 4 and COAL in 5. With the deck then empty, position 6 has to stay free.
        deck->AddCardOnTop(dealt.back(), true);
    }
    row->DealFromDeck(deck);
    EXPECT_EQ(dealt[1].Get(), row->GetCardAt(4)) << "the deck's top card to the first empty position";
    EXPECT_EQ(dealt[0].Get(), row->GetCardAt(5));
    EXPECT_EQ(nullptr, row->GetCardAt(6));
    EXPECT_FLOAT_EQ(0, dealt[1]->GetNextAnimationDelay());
    EXPECT_EQ(1, dealt[1]->GetLocation());
    EXPECT_TRUE(deck->IsEmpty());
    environment.players = 4;
}

TEST_F(RowAndHands, TheRowFollowsTheModelThroughTheTablesBindings)
{
    // The notifier is declared first and so destroyed last, after the model, the binding and the
    // follower that were built on it.
    Zov::TableNotifier notifier;
    Zov::CardRowModel model(&notifier);
    RefPtr<CardRow> row(new CardRow);
    Zov::CardFaceViews faces(nullptr);
    Zov::CardRowBinding binding(notifier, faces, model, row->GetSlots());
    Zov::CardRowFollower follower(notifier, row);
    Zov::CardInstanceRef card(new Zov::CardInstance(Civil("DRAMA")));
    card->SetLocation(Zov::LocationCardRow);
    model.PlaceCard(card.Get(), 3);
    // Only the model was told about the card. The face found for it has to be the very object that
    // lies in the row's slot, not a second face for the same card.
    EXPECT_EQ(faces.FindFace(card.Get()), row->GetCardAt(3));
    EXPECT_EQ(Civil("DRAMA"), row->GetImage()->GetCard(3)) << "the snapshot follows";
    EXPECT_EQ(1, faces.FindFace(card.Get())->GetLocation());
}

TEST_F(RowAndHands, RowCardsHintWhatATapDoes)
{
    // Stores the hints by component instead of showing them. The switch starts off, so the first
    // refresh can prove that nothing is written while tooltips are disabled.
    struct Hints : FakeEnvironment {
        std::map<Duv::Component*, std::string> hints;
        bool AreTooltipsEnabled() const override { return on; }
        void SetFocusHint(Duv::Component* c, const Vesk::String& text) override { hints[c] = text.CStr(); }
        bool on = false;
    } hints;
    Zov::SetFaceEnvironment(&hints);
    RefPtr<CardRow> row(new CardRow);
    RefPtr<CivilCard> drama = Face("DRAMA"), iron = Face("IRON");
    row->PlaceCardAt(drama, 0);
    row->PlaceCardAt(iron, 7);
    row->RefreshHints([&](const Zov::CardDefinition* d, int index) { return index == 0; });
    EXPECT_TRUE(hints.hints.empty()) << "no hints while the session allows none";
    hints.on = true;
    row->RefreshHints([&](const Zov::CardDefinition* d, int index) { return index == 0; });
    // The action stands in square brackets within the hint. Its text is read from the fixture's
    // string table, so the test does not depend on the wording.
    const std::string take = "[" + std::string(tables["tooltips"]->GetString(Vesk::String("tooltip_card_action_take")).CStr()) + "]";
    // Only the card at index 0 passes the condition given above, so only its hint may name the
    // take action. Indexing the map yields an empty text for a component without a hint, and the
    // expectation then simply fails.
    EXPECT_NE(std::string::npos, hints.hints[drama.Get()].find(take));
    EXPECT_EQ(std::string::npos, hints.hints[iron.Get()].find(take));
    EXPECT_FALSE(hints.hints[iron.Get()].empty()) << "the card's own tooltip";
    // The global still points at the local hints object here and has to go back to the fixture's
    // environment before that object is destroyed.
    Zov::SetFaceEnvironment(&environment);
}

TEST_F(RowAndHands, TheHandsFollowTheModelThroughTheTablesBindings)
{
    Zov::TableNotifier notifier;
    Zov::HandModel civil(0, &notifier);
    RefPtr<Zov::HandManager> hands(new Zov::HandManager);
    hands->SetSize(1080, 300);
    hands->Build(nullptr);
    Zov::CardFaceViews faces(nullptr);
    Zov::HandBinding binding(notifier, faces, civil, false, hands->GetCivilFan(), nullptr);
    Zov::HandFollower follower(notifier, 0, hands);
    std::vector<Zov::CardInstanceRef> cards;
    for (const char* id : {"IRRIGATION", "IRON", "DRAMA", "ALCHEMY"}) {
        cards.emplace_back(new Zov::CardInstance(Civil(id)));
        civil.AddCivilCard(cards.back().Get());
    }
    ASSERT_EQ(4, hands->GetCivilCardCount());
    EXPECT_EQ(0, faces.FindFace(cards[2].Get())->GetLocation());
    // Of the 1080 units 80 stay free between the fans. The remaining 1000 are shared out, and the
    // civil fan gets 70 percent, that is 700.
    EXPECT_NEAR(0.7f * 1000, hands->GetCivilFan()->GetWidth(), 0.01) << "the fans share the width again";
    civil.RemoveCard(cards[0].Get());
    EXPECT_EQ(3, hands->GetCivilCardCount());
    // IRON was second and moves to index 0 once the first card leaves the model. The face is
    // looked up through its card instance, because the hand deals in faces only.
    EXPECT_EQ(0, hands->GetCardIndex(faces.FindFace(cards[1].Get())));
}

TEST_F(RowAndHands, TheHandsShareTheirWidthByArrangement)
{
    RefPtr<Zov::HandManager> hands(new Zov::HandManager);
    hands->SetSize(1080, 300);
    hands->Build(nullptr);
    auto card = [](float w) {
        RefPtr<Duv::Card> c(new Duv::Card);
        c->SetSize(w, 150);
        return c;
    };
    hands->Relayout(true, true);
    EXPECT_FLOAT_EQ(0.45f * 1080, hands->GetCivilFan()->GetWidth()) << "no cards: nothing changes";
    std::vector<RefPtr<Duv::Card>> civil, military;
    for (int i = 0; i < 3; ++i) civil.push_back(card(100)), hands->GetCivilFan()->AddCard(civil.back(), 0);
    for (int i = 0; i < 2; ++i) military.push_back(card(100)), hands->GetMilitaryFan()->AddCard(military.back(), 0);
    for (auto& c : civil) c->SetScale(1, 1);
    hands->Relayout(false, false);
    EXPECT_FLOAT_EQ(700, hands->GetCivilFan()->GetWidth());
    // The three numbers belong together: 700 for the civil fan, 80 of gap and 300 for the military
    // fan add up to the full 1080.
    EXPECT_FLOAT_EQ(780, hands->GetMilitaryFan()->GetX());
    EXPECT_FLOAT_EQ(300, hands->GetMilitaryFan()->GetWidth());
    civil[0]->SetScale(1, 1);
    hands->SetArrangement(3);
    // Three of the five cards are civil, so arrangement 3 gives that fan 3/5 of the 1000 shared
    // units, 600 instead of 700.
    EXPECT_FLOAT_EQ(0.6f * 1000, hands->GetCivilFan()->GetWidth()) << "in proportion to the counts";
    hands->SetArrangement(2);
    // Arrangement 2 tilts the military cards by π / 10, which is 18 degrees.
    for (auto& c : military) EXPECT_NEAR(3.14159265f / 10, c->GetRotation(), 1e-5);
    EXPECT_EQ(1, hands->GetCardIndex(military[1])) << "a card that is no civil face belongs to the military fan";
}

// A table scene's routing, as the game scene does it: a tap on a row card or
// a board card opens the detail; while it is shown the detail takes the
// gestures.
class DetailScene : public uitest::TreeScene {
public:
    // The detail is asked first, so a tap on a card beneath an open detail goes to the detail and
    // does not open that card. The static_cast is unchecked: whatever sends gestures to this scene
    // has to be a component.
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        auto* component = static_cast<Duv::Component*>(sender);
        if (detail && detail->IsShown()) return detail->HandleGesture(component, event);
        if (auto* card = dynamic_cast<Zov::MyCard*>(component); card && detail) {
            detail->Open(card, true);
            return true;
        }
        return uitest::TreeScene::OnEvent(sender, event);
    }
    // A plain pointer: the fixture holds the reference to the detail. While it is null, taps on
    // cards go on to the base scene like any others.
    Zov::CardDetailArea* detail = nullptr;
};

uint64_t g_now = 0;
uint64_t Now() { return g_now; }

class CardDetail : public ViewTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S3E_RESULT_SUCCESS,
                  s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                                S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER | S3E_DEVICE_INIT_KEYBOARD |
                                S3E_DEVICE_INIT_POINTER));
        s3eDeviceSetApplicationRunning(true);
        ViewTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so this one has to look
        // for it and stop before it uses the game and the root.
        if (IsSkipped()) return;
        g_now = 1000;
        router.Init();
        router.SetClock(&Now);
        dispatcher = std::make_unique<Vesk::SceneGestureDispatcher>(game);
        router.AddDispatcher(dispatcher.get());
        Vesk::SetGestureRouter(&router);
        scene = new DetailScene;
        scene->root = root;  // drawn by the fixture's frames, as a scene draws each frame
        game->PushScene(scene);
        row = new CardRow;
        row->PlaceAtHome();
        scene->root->AddChild(row);
        detail = new Zov::CardDetailArea(2048, 1536);
        detail->SetDrawLayer(7);
        detail->SetCardRow(row);
        // Stands in for the real menu: it keeps each request for the tests to examine and returns
        // an empty area of 400 by 300, so the detail has something to host.
        detail->SetMenuMaker([this](const Zov::ActionMenuRequest& r) {
            requests.push_back(r);
            RefPtr<Duv::Component> menu(new Duv::Area);
            menu->SetSize(400, 300);
            return menu;
        });
        scene->root->AddChild(detail);
        scene->detail = detail;
    }
    void TearDown() override
    {
        // The router is detached from the global and shut down before the scene and its views are
        // released. The base fixture follows, and the device goes last.
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        scene.Reset();
        row.Reset();
        detail.Reset();
        ViewTest::TearDown();
        s3eDeviceSetApplicationRunning(false);
        s3eDeviceTerminate(S3E_DEVICE_INIT_KEYBOARD | S3E_DEVICE_INIT_POINTER);
    }
    // Draws first, then presses and releases 50 ms apart. Afterwards both the router's clock and
    // the game move on by a second, which completes the gesture and leaves time for the detail to
    // open or close.
    void Tap(float x, float y)
    {
        game->Update(0);
        Draw();
        router.HandleButton(0, true, int32_t(x), int32_t(y));
        g_now += 50;
        router.HandleButton(0, false, int32_t(x), int32_t(y));
        g_now += 1000;
        game->Update(1000);
    }
    static Duv::Vec2f Centre(Duv::Component* c) { return c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2); }

    Vesk::GestureRouter router;
    std::unique_ptr<Vesk::SceneGestureDispatcher> dispatcher;
    RefPtr<DetailScene> scene;
    RefPtr<CardRow> row;
    RefPtr<Zov::CardDetailArea> detail;
    std::vector<Zov::ActionMenuRequest> requests;
};

TEST_F(CardDetail, OpensFromATappedRowCardPagesAndCloses)
{
    std::vector<RefPtr<CivilCard>> cards;
    for (const char* id : {"IRRIGATION", "IRON", "DRAMA"}) {
        cards.emplace_back(new CivilCard(Civil(id)));
        // The key is what the menu request and the edit events carry to name a card, so each card
        // is given one that can be recognised.
        cards.back()->SetUniqueKey(Vesk::String(id));
        cards.back()->SetTapIgnored(false);
    }
    row->PlaceCardAt(cards[0], 0);
    row->PlaceCardAt(cards[1], 4);
    row->PlaceCardAt(cards[2], 12);
    game->Update(0);
    const Duv::Vec2f at = Centre(cards[1]);
    Tap(at.x, at.y);
    ASSERT_TRUE(detail->IsShown());
    EXPECT_EQ(cards[1].Get(), detail->GetSourceCard());
    // The label counts positions and not cards: index 4 reads as 5 of 13, though only three cards
    // lie in the row.
    EXPECT_EQ("5/13", std::string(detail->GetPageLabel()->GetText().CStr()));
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ("IRON", std::string(requests.back().cardKey.CStr())) << "the menu names the card by its key";
    EXPECT_EQ(4, requests.back().index);
    EXPECT_EQ(1, requests.back().location);
    ASSERT_NE(nullptr, detail->GetActionMenu());
    EXPECT_EQ(detail.Get(), detail->GetActionMenu()->GetParent());
    EXPECT_EQ(128, cards[1]->GetColor().r) << "the opened card is dimmed on the table";

    // The next arrow skips the empty positions to the last card.
    const Duv::Vec2f next = Centre(detail->GetNextArrow());
    Tap(next.x, next.y);
    EXPECT_EQ(cards[2].Get(), detail->GetSourceCard());
    EXPECT_EQ("13/13", std::string(detail->GetPageLabel()->GetText().CStr()));
    EXPECT_FALSE(detail->GetNextArrow()->IsVisible());
    EXPECT_EQ(255, cards[1]->GetColor().r) << "the card left behind is no longer dimmed";
    const Duv::Vec2f previous = Centre(detail->GetPreviousArrow());
    // Going back skips the empty positions as well, from index 12 straight to 4.
    Tap(previous.x, previous.y);
    EXPECT_EQ(cards[1].Get(), detail->GetSourceCard());

    // A tap on the darkened table closes it.
    Tap(1900, 1400);
    EXPECT_FALSE(detail->IsShown());
    EXPECT_EQ(255, cards[1]->GetColor().r);
    EXPECT_EQ(nullptr, detail->GetActionMenu());
}

// What the sounds object would play.
class HeardSounds : public Zov::Sounds {
public:
    std::vector<std::string> heard;

protected:
    // Takes the place of the actual playing and writes down the resolved path, so the test can
    // compare the sounds in the order they were asked for.
    void PlayResolved(const Duv::ResolvedSound& sound, float) override { heard.push_back(sound.path.CStr()); }
};

// A card of the tilted board opens through a copy of the board's camera
// turned to the straight view, and goes back turning to the board's view;
// opening and closing are heard.
TEST_F(CardDetail, ABoardCardFlattensOnTheWayInAndTiltsBackOnTheWayOut)
{
    HeardSounds sounds;
    if (Zov::Sounds::Get() != &sounds) GTEST_SKIP() << "another sounds object is the instance";
    // Cameras animate as the program's do.
    Vesk::SetCameraAnimatorFactory(Vesk::CreateTimelineCameraAnimator);
    // Resets the global factory in a destructor, because a failed assertion leaves the test early
    // and would jump over a plain call at the end.
    struct Still {
        ~Still() { Vesk::SetCameraAnimatorFactory(nullptr); }
    } still;
    // The card's owner turns the copy (his table parts hold the board's camera).
    Zov::TableLayoutFacts facts;
    RefPtr<Zov::Player> owner(new Zov::Player(nullptr));
    RefPtr<Zov::PlayerTableParts> parts(new Zov::PlayerTableParts(owner, 3, facts));
    // The detail finds the board's camera through the card's owner, so the lookup answers only for
    // this player and gives null for any other.
    detail->SetPartsOf([&](Vesk::Player* p) { return p == owner.Get() ? parts.Get() : nullptr; });
    Vesk::Camera3D* tilted = parts->GetCamera();
    tilted->Logical().theta = 60;
    tilted->Logical().phi = 5;
    tilted->Logical().center = {300, 400, 0};
    RefPtr<Duv::Area> plane(new Duv::Area);
    plane->SetSize(1000, 1000);
    plane->SetCamera(tilted);
    scene->root->AddChild(plane);
    RefPtr<CivilCard> farm(new CivilCard(Civil("IRRIGATION")));
    farm->SetLocation(2);
    farm->SetPlayer(owner);
    plane->AddChildAt(farm, 100, 100);
    game->Update(0);

    // Opened by a direct call, not by a tap, so the opening is still at its start when the camera
    // is read below.
    detail->Open(farm, true);
    ASSERT_TRUE(detail->IsShown());
    auto* camera = dynamic_cast<Vesk::Camera3D*>(detail->GetCopy()->GetCamera());
    ASSERT_TRUE(camera) << "the copy has a camera of its own";
    ASSERT_NE(tilted, camera);
    // The logical angles jump to their goal of 0 at once, while the displayed ones follow over
    // time. That is why the goal is checked before any update and the turning only after one.
    EXPECT_EQ(0, camera->GetLogical().theta);
    EXPECT_EQ(0, camera->GetLogical().phi);
    EXPECT_FLOAT_EQ(400, camera->GetLogical().center.y) << "the centre is the board's";
    game->Update(300);
    EXPECT_GT(camera->GetDisplayed().theta, 0) << "turning over 0.6 s";
    EXPECT_LT(camera->GetDisplayed().theta, 60);
    // Five more steps of 100 ms bring the total to 800 ms, past the 0.6 s of the turn.
    for (int i = 0; i < 5; ++i) game->Update(100);
    EXPECT_NEAR(0, camera->GetDisplayed().theta, 0.01);
    EXPECT_EQ(60, tilted->GetLogical().theta) << "the board's own camera stays";

    // Holds its own reference, so that the camera can still be read after Close, whatever becomes
    // of the copy it belongs to.
    Vesk::RefPtr<Vesk::Camera3D> kept(camera);
    detail->Close(true);
    EXPECT_EQ(60, kept->GetLogical().theta) << "back to the board's view";
    EXPECT_EQ(5, kept->GetLogical().phi);
    EXPECT_EQ((std::vector<std::string>{"sounds/show_card_detail.ogg", "sounds/card_farm.ogg", "sounds/hide_card_detail.ogg"}),
              sounds.heard)
        << "the detail's own sounds and, between them, the board card's";
}

TEST_F(CardDetail, ABoardCardOpensAloneAndEditEventsNeedAnOwner)
{
    RefPtr<Duv::Area> zoom(new Duv::Area);
    zoom->SetSize(600, 600);
    scene->root->AddChild(zoom);
    zoom->SetPosition(1200, 600);
    RefPtr<CivilCard> farm(new CivilCard(Civil("IRRIGATION")));
    farm->SetLocation(2);
    farm->SetTapIgnored(false);
    zoom->AddChildAt(farm, 100, 100);
    game->Update(0);
    const Duv::Vec2f at = Centre(farm);
    Duv::Component* hit = nullptr;
    for (int layer = 8; layer >= -1 && !hit; --layer) hit = scene->root->FindComponentAt(at.x, at.y, Vesk::kTapGestureEvent, layer);
    EXPECT_EQ(farm.Get(), hit) << at.x << "," << at.y << " " << (hit ? hit->GetName().CStr() : "none");
    Tap(at.x, at.y);
    ASSERT_TRUE(detail->IsShown());
    EXPECT_EQ(1, detail->GetCollectionSize());
    EXPECT_FALSE(detail->GetPageCircle()->IsVisible()) << "a board card shows no paging";
    // The farm has no owner yet, neither itself nor through its parent, so no event can be made
    // for it.
    EXPECT_EQ(nullptr, Zov::CardDetailArea::MakeEditCubesEvent(farm, 1, 'y', 5, 5).Get()) << "no owner";
    RefPtr<Zov::Player> owner(new Zov::Player(nullptr));
    // The owner is set on the surrounding area, not on the card. The event made below shows that
    // the owner is found by way of the parent.
    zoom->SetPlayer(owner);
    EXPECT_EQ(nullptr, Zov::CardDetailArea::MakeEditCubesEvent(farm, -1, 'b', 5, 5).Get()) << "no blue to remove";
    RefPtr<Zov::BaseGameEvent> add = Zov::CardDetailArea::MakeEditCubesEvent(farm, 1, 'y', 5, 5);
    ASSERT_NE(nullptr, add.Get());
    EXPECT_EQ('y', static_cast<Zov::EventEditCubes*>(add.Get())->kind);
    detail->Close(false);
    // Closing with false takes effect at once: the copy is gone without any update of the game in
    // between.
    EXPECT_EQ(nullptr, detail->GetCopy());

    // A tactic carrying the leader's mark shows that leader behind it.
    RefPtr<Zov::MilitaryCard> tactic(new Zov::MilitaryCard(Military("FIGHTING_BAND")));
    tactic->SetImprovedMark(true);
    zoom->AddChildAt(tactic, 10, 10);
    detail->Open(tactic, false);
    ASSERT_NE(nullptr, detail->GetCompanion());
    EXPECT_EQ("HESKU_VORLU", std::string(detail->GetCompanion()->GetIdentifier().CStr()));
    const auto& children = detail->GetChildren();
    // Gives a component's place in the detail's child list. Children are drawn in that order, so
    // the leader must have the smaller index to appear behind the tactic.
    auto indexOf = [&](Duv::Component* c) {
        return std::find_if(children.begin(), children.end(), [&](const RefPtr<Duv::Component>& x) { return x.Get() == c; }) -
               children.begin();
    };
    EXPECT_LT(indexOf(detail->GetCompanion()), indexOf(detail->GetCopy())) << "drawn behind";
    detail->Close(false);
    EXPECT_EQ(nullptr, detail->GetCompanion());
}

TEST_F(CardDetail, EditModeButtonsPostTheEditEvents)
{
    std::vector<RefPtr<Zov::BaseGameEvent>> posted;
    detail->SetEditMode(true);
    detail->SetEventPoster([&](RefPtr<Zov::BaseGameEvent> e) { posted.push_back(e); });
    // The pair is blue first, then yellow: three blue tokens and no yellow ones. This is what lets
    // the blue button post an event below while the yellow one stays silent.
    detail->SetBankCounts([](Vesk::Player*) { return std::pair<int, int>{3, 0}; });
    RefPtr<Zov::Player> owner(new Zov::Player(nullptr));
    owner->SetId(2);
    RefPtr<Duv::Area> board(new Duv::Area);
    board->SetSize(600, 600);
    board->SetPlayer(owner);
    board->SetPosition(1300, 700);
    root->AddChild(board);
    struct Case {
        const char* id;
        bool yellow, blue;
    };
    // The farm takes both kinds of token, while THEOLOGY and KNIGHTS take only yellow ones. A
    // button that does not apply is left out of the tree, so having a parent is the sign that it
    // is offered.
    for (const Case& c : {Case{"IRRIGATION", true, true}, Case{"THEOLOGY", true, false}, Case{"KNIGHTS", true, false}}) {
        RefPtr<CivilCard> card(new CivilCard(Civil(c.id)));
        card->SetLocation(2);
        card->SetUniqueKey(Vesk::String(c.id));
        board->AddChildAt(card, 10, 10);
        detail->Open(card, false);
        using E = Zov::CardDetailArea;
        EXPECT_EQ(c.yellow, detail->GetEditButton(E::kYellowPlus)->GetParent() != nullptr) << c.id;
        EXPECT_EQ(c.blue, detail->GetEditButton(E::kBluePlus)->GetParent() != nullptr) << c.id;
        EXPECT_EQ(nullptr, detail->GetEditButton(E::kNext)->GetParent()) << "no card arrows on a board";
        detail->Close(false);
        // Each card leaves the board again after its case, so the next one is placed and opened
        // without the last one beside it.
        card->RemoveFromParent();
    }
    RefPtr<CivilCard> farm(new CivilCard(Civil("IRRIGATION")));
    farm->SetLocation(2);
    farm->SetUniqueKey(Vesk::String("IRRIGATION"));
    board->AddChildAt(farm, 10, 10);
    game->Update(0);
    detail->Open(farm, false);
    auto tapOn = [&](Duv::Component* c) {
        const Duv::Vec2f at = Centre(c);
        Tap(at.x, at.y);
    };
    // Both plus buttons are on offer for a farm, so the single event expected below shows that the
    // bank's count is checked when the button is tapped and not when it is laid out.
    tapOn(detail->GetEditButton(Zov::CardDetailArea::kBluePlus));
    tapOn(detail->GetEditButton(Zov::CardDetailArea::kYellowPlus));
    ASSERT_EQ(1u, posted.size()) << "no yellow token left in the bank: no event";
    auto* cubes = static_cast<Zov::EventEditCubes*>(posted[0].Get());
    EXPECT_EQ('b', cubes->kind);
    EXPECT_EQ(1, cubes->delta);
    // The target is the owner's id, 2 as set above, which the card gets through the board it lies
    // on.
    EXPECT_EQ(2, cubes->targetPlayer);
    EXPECT_EQ("IRRIGATION", std::string(cubes->cardId.CStr())) << "the card by its key";
    EXPECT_TRUE(detail->IsShown());
}

}  // namespace
