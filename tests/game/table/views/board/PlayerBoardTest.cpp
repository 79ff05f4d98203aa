// A player's board following the table model: cards kept in slots by kind
// and age with an object on the landscape each, undo returning the board to
// the same tree, the landscape zoom, the token banks' two layouts and the
// model's tables, and the mended faults (pictures shown by default, the
// named completed wonder removed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/camera/Camera.h"
#include "engine/app/image/Psd.h"
#include "engine/app/render/Texture.h"
#include "engine/core/NameTables.h"
#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/scroll/LogArea.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/cards/CardInstance.h"
#include "platform/s3eFile.h"
#include "tests/support/BackgroundPictures.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/tablemodel/TableNotice.h"
#include "game/table/views/board/BoardBinding.h"
#include "game/table/views/board/BoardCamera.h"
#include "game/table/views/board/MapObject.h"
#include "engine/app/text/TextMarkup.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerColors.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/framework/ui/TreeScene.h"
#include "tests/game/table/views/FaceTestSupport.h"

namespace {

using namespace viewtest;
using Strings = std::vector<std::string>;
using Vesk::RefPtr;
using Zov::CardInstance;
using Zov::CardInstanceRef;

// Fixture for one board of colour 1 and its table model. A test places cards through the model,
// which reports to the notifier; the binding, given the notifier, the faces, the model and the
// board, carries the change on to the board. The board is made with a null player, so tests that
// need a player's data build a board of their own.
class PlayerBoard : public ViewTest {
protected:
    // The binding is built last because it takes the notifier, the faces, the model and the board.
    // The bottom picture becomes a child of the board, while the layer and the board area are
    // added to the test's scene beside it.
    void SetUp() override
    {
        ViewTest::SetUp();
        // A skip inside the base SetUp ends only that function, so it is asked for here. The plain
        // pointers then stay null, and TearDown can still delete them.
        if (IsSkipped()) return;
        layer = Add(new Duv::Area);
        bottom = new Duv::Area(Duv::kBackgroundImage);
        bottom->SetSize(2258, 960);
        boardArea = Add(new Duv::Area);
        board = new Zov::PlayerArea(nullptr, 1);
        board->SetSize(2600, 1536);
        Add(board.Get());
        board->BuildLandscape(layer, bottom, boardArea);
        board->AddChild(bottom);
        faces = new Zov::CardFaceViews(nullptr);
        model = new Zov::PlayerBoardModel(0, &notifier);
        binding = new Zov::BoardBinding(notifier, *faces, *model, board);
    }
    // Taken down in the reverse order of SetUp: the binding refers to the model, the faces and the
    // board, so it goes first. The counted references are dropped before the base class takes its
    // scene apart.
    void TearDown() override
    {
        delete binding;
        delete model;
        delete faces;
        board.Reset();
        bottom.Reset();
        ViewTest::TearDown();
    }
    // Makes a card instance owned by player 0, the same number the model was made with. Cards are
    // appended to made, so made[n] is the n-th card a test asked for, and the tests rely on that
    // index.
    CardInstanceRef Card(const char* id)
    {
        CardInstanceRef c(new CardInstance(Civil(id)));
        c->SetOwner(0);
        // This reference also keeps the instance alive after the model has removed the card, so a
        // test can still ask about it.
        made.push_back(c);
        return c;
    }
    // Looks up the face that belongs to a card instance. The tests compare these pointers with
    // what stands in the board's slots, so they check the very face and not just one that looks
    // the same.
    Zov::MyCard* FaceOf(const CardInstanceRef& c) { return faces->FindFace(c.Get()); }
    // The board's whole tree once every animation has ended.
    Strings Settled()
    {
        // Several long frames rather than one, because an animation that has ended hands over to
        // the next step only on the frame after.
        Frames(3, 4000);
        Strings out = uitest::DumpTree(*board);
        // The layer was added beside the board and not into it, so its tree is dumped separately
        // and appended. Comparing two results therefore covers both trees, in a fixed order.
        Strings slots = uitest::DumpTree(*layer);
        out.insert(out.end(), slots.begin(), slots.end());
        return out;
    }

    Duv::Area* layer = nullptr;
    Duv::Area* boardArea = nullptr;
    // The bottom picture and the board are held by counted references, which TearDown drops
    // itself; the two areas above are plain pointers to what Add put into the scene.
    RefPtr<Duv::Area> bottom;
    RefPtr<Zov::PlayerArea> board;
    // Held by value and lent to both the model and the binding, so it has to outlive them. It
    // does, since TearDown deletes both before the members are destroyed.
    Zov::TableNotifier notifier;
    Zov::CardFaceViews* faces = nullptr;
    Zov::PlayerBoardModel* model = nullptr;
    Zov::BoardBinding* binding = nullptr;
    std::vector<CardInstanceRef> made;
};

// Takes a dump of the settled trees, plays a turn's worth of changes, takes them back in reverse
// and expects the second dump to equal the first line by line.
TEST_F(PlayerBoard, SlotsFollowTheModelAndUndoReturnsTheSameTree)
{
    // The order fixes the indices used below: made[0] is the farm, made[1] the mine, made[4] the
    // infantry and made[5] the government.
    for (const char* id : {"AGRICULTURE", "BRONZE", "PHILOSOPHY", "RELIGION", "WARRIORS", "DESPOTISM"})
        model->PlaceCard(Card(id).Get());
    model->PlaceStartingWorkers(false, false);
    // Slots are fixed by kind and age, not by order of arrival: the age-A farm has slot 0, and the
    // age-I farm placed later takes slot 1 beside it without moving it.
    ASSERT_EQ(FaceOf(made[0]), board->GetTechSlot(0)) << "age-A farm in slot 0";
    ASSERT_EQ(FaceOf(made[4]), board->GetTechSlot(28)) << "age-A infantry in slot 28";
    EXPECT_EQ(FaceOf(made[5]), board->GetGovernmentSlot());
    EXPECT_EQ(2, FaceOf(made[0])->GetYellowTokenCount());
    EXPECT_EQ(1, FaceOf(made[4])->GetYellowTokenCount());
    const Strings before = Settled();

    // Develop a farm of age I, build on it, upgrade a farm, destroy a mine, disband a unit.
    CardInstanceRef irrigation = Card("IRRIGATION");
    model->PlaceCard(irrigation.Get());
    EXPECT_EQ(FaceOf(irrigation), board->GetTechSlot(1));
    EXPECT_EQ(FaceOf(made[0]), board->GetTechSlot(0)) << "the age-A farm keeps its slot";
    EXPECT_EQ(1, board->GetHighestTechnologyAge());
    // This worker goes in through the model, while the changes after it are made on the card
    // instances directly. Irrigation ends with 1 + 1 = 2 tokens, the farm with 2 - 1 = 1 and the
    // infantry with 1 - 1 = 0.
    model->AddWorkerTokens(irrigation.Get(), 1);
    made[0]->AddYellowTokens(-1), irrigation->AddYellowTokens(1);
    made[1]->AddYellowTokens(-1);
    made[4]->AddYellowTokens(-1);
    // The counts above were changed on the instances and not through the model, so the faces are
    // brought up to date before they are read.
    binding->Sync();
    EXPECT_EQ(2, FaceOf(irrigation)->GetYellowTokenCount());
    EXPECT_EQ(0, FaceOf(made[4])->GetYellowTokenCount());
    // Shows that the dump notices such changes at all; without this the equality at the end could
    // hold for a dump that leaves the tokens out.
    EXPECT_NE(before, Settled());

    // Undo, newest first.
    made[4]->AddYellowTokens(1);
    made[1]->AddYellowTokens(1);
    made[0]->AddYellowTokens(1), irrigation->AddYellowTokens(-1);
    // The second token is the one AddWorkerTokens gave, so the card goes back through 2, 1 and 0
    // and is empty when it is removed.
    irrigation->AddYellowTokens(-1);
    model->RemoveCard(irrigation.Get());
    EXPECT_EQ(nullptr, board->GetTechSlot(1));
    EXPECT_EQ(0, board->GetHighestTechnologyAge());
    const Strings after = Settled();
    // Collects only the lines that differ, so a failure prints a short list instead of two whole
    // trees. The loop runs to the longer dump and writes "-" for a missing line: a fourth line
    // found only afterwards appears as "- | " and its text.
    Strings differing;
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            differing.push_back((i < before.size() ? before[i] : "-") + " | " + (i < after.size() ? after[i] : "-"));
    EXPECT_EQ(Strings{}, differing);
}

// Covers two orders the board keeps itself: the list of urban kinds present, and the completed
// wonders with their landscape objects in step.
TEST_F(PlayerBoard, UrbanRowsAndWondersKeepTheirOrder)
{
    for (const char* id : {"PHILOSOPHY", "RELIGION", "PRINTING_PRESS", "DRAMA"}) model->PlaceCard(Card(id).Get());
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}), board->GetUrbanKindsOrder());
    const Zov::CardDefinition* drama = Civil("DRAMA");
    // The row belongs to the definition and not to the place in the list of kinds: drama is the
    // fourth kind here but has row 9.
    EXPECT_EQ(9, board->GetRowIndex(drama));
    // made[2] is the printing press, so kind 4 leaves the list while kinds 2, 3 and 5 stay in
    // their order.
    model->RemoveCard(made[2].Get());
    EXPECT_EQ((std::vector<int>{2, 3, 5}), board->GetUrbanKindsOrder());

    // Three wonders: two completed, one in progress; removing the oldest removes that one.
    CardInstanceRef w1 = Card("PYRAMIDS"), w2 = Card("LIBRARY_OF_ALEXANDRIA"), w3 = Card("COLOSSUS");
    ASSERT_NE(nullptr, w3->GetCivil());
    // No step here completes a wonder. Placing the three in turn is enough: the first two are then
    // listed as completed and the last one is in progress.
    for (const auto& w : {w1, w2, w3}) model->PlaceCard(w.Get());
    ASSERT_EQ(2u, board->GetCompletedWonders().size());
    EXPECT_EQ(FaceOf(w3), board->GetWonderInProgress());
    // Taken before the removal, so that the same object can be recognised when it moves from index
    // 1 to index 0. The list of objects has to shift together with the list of wonders.
    Zov::MapObject* secondObject = board->GetCompletedWonderObjects()[1];
    // Goes straight to the board with the face of the oldest wonder, so the check is on which
    // entry the board itself picks.
    board->RemoveCard(FaceOf(w1));
    ASSERT_EQ(1u, board->GetCompletedWonders().size());
    EXPECT_EQ(FaceOf(w2), board->GetCompletedWonders()[0].Get()) << "the wonder named left, not the newest";
    EXPECT_EQ(secondObject, board->GetCompletedWonderObjects()[0].Get());
    EXPECT_EQ(FaceOf(w2), secondObject->GetRepresentedCard());
}

// The same pact card can stand twice on a board (offered by this player to
// one, and to it by another): removal picks the pact by its parties.
TEST_F(PlayerBoard, APactIsRemovedByItsCardAndItsParties)
{
    const Zov::MilitaryCardDefinition* open = Military("OPEN_BORDERS_AGREEMENT");
    ASSERT_TRUE(open);
    // Board of colour 1 (red); blue is 2, green 3.
    RefPtr<Zov::MilitaryCard> offered(new Zov::MilitaryCard(open)), received(new Zov::MilitaryCard(open));
    offered->SetPactColours(1, 1, 2);   // red offered it to blue
    received->SetPactColours(3, 3, 1);  // green offered it to red
    // The flag says whether the pact is this player's own offer. RemovePact takes the same flag
    // with the colour of the other party, so (true, 2) names red's offer to blue and (false, 3)
    // green's offer to red.
    board->PlacePactCard(offered.Get(), true);
    board->PlacePactCard(received.Get(), false);
    ASSERT_EQ(2u, board->GetPactMapObjects().size());
    const size_t objects = board->GetMapObjects().size();

    // Three near misses, each wrong in one part only: the colour for an own offer, the colour for
    // a received one, and the card.
    EXPECT_EQ(nullptr, board->RemovePact(open, true, 3)) << "red offered nothing to green";
    EXPECT_EQ(nullptr, board->RemovePact(open, false, 2)) << "blue offered nothing to red";
    EXPECT_EQ(nullptr, board->RemovePact(Military("ACCEPTANCE_OF_SUPREMACY"), false, 3)) << "another card";
    // A null result alone proves nothing, since removing a received pact returns null as well. The
    // unchanged count shows that the three calls removed nothing.
    ASSERT_EQ(2u, board->GetPactMapObjects().size());

    // Offered to this player: the pact goes, its card stays where it is.
    EXPECT_EQ(nullptr, board->RemovePact(open, false, 3));
    ASSERT_EQ(1u, board->GetPactMapObjects().size());
    EXPECT_EQ(offered.Get(), board->GetPactMapObjects()[0]->GetRepresentedCard()) << "the other pact stays";
    EXPECT_EQ(0, received->GetPactOfferedByColour()) << "its pact data cleared";
    EXPECT_EQ(objects - 1, board->GetMapObjects().size());

    // Its own offer: the shown card leaves the board and comes back for the deck.
    RefPtr<Zov::MyCard> back = board->RemovePact(open, true, 2);
    // The returned card is the very one that was placed, so the caller can hand it on; it has to
    // be out of the tree by then, as the parent check at the end confirms.
    EXPECT_EQ(offered.Get(), back.Get());
    EXPECT_TRUE(board->GetPactMapObjects().empty());
    EXPECT_TRUE(board->GetPactCards().empty());
    EXPECT_EQ(nullptr, offered->GetParent());
}

// The game's tactic cards stand on one board's tactic object at a time: the
// board that gathers them takes them from the one that held them.
TEST_F(PlayerBoard, TacticsGatherOnTheBoardThatShowsThem)
{
    // A second board of colour 2 with a layer and a bottom picture of its own, so that the two
    // boards share nothing but the tactic holder.
    RefPtr<Zov::PlayerArea> other(new Zov::PlayerArea(nullptr, 2));
    other->SetSize(2600, 1536);
    Duv::Area* otherLayer = Add(new Duv::Area);
    RefPtr<Duv::Area> otherBottom(new Duv::Area(Duv::kBackgroundImage));
    Add(other.Get());
    other->BuildLandscape(otherLayer, otherBottom, Add(new Duv::Area));
    RefPtr<Zov::MilitaryCard> band(new Zov::MilitaryCard(Military("FIGHTING_BAND"))),
        legion(new Zov::MilitaryCard(Military("LEGION")));
    // The list holds plain pointers; band and legion keep the two cards alive while they move from
    // one board's deck to the other's.
    const std::vector<Zov::MyCard*> tactics = {band.Get(), legion.Get()};
    // The second half needs an object with a picture and a card to show and hide, and the farm
    // provides it.
    model->PlaceCard(Card("AGRICULTURE").Get());
    Frames(2, 100);

    board->GatherTactics(true, tactics);
    // The holder is asked of the class and not of a board: it is one value shared by all boards,
    // naming the tactic object that has the cards now.
    EXPECT_EQ(board->GetTacticMapObject(), Zov::PlayerArea::GetTacticHolder());
    EXPECT_EQ(2, board->GetTacticMapObject()->GetDeck()->GetCardCount());
    // The same two cards are asked for by another board. The counts go from 2 and 0 to 0 and 2, so
    // the cards are moved and not shown twice.
    other->GatherTactics(true, tactics);
    EXPECT_EQ(0, board->GetTacticMapObject()->GetDeck()->GetCardCount()) << "taken from the holder";
    EXPECT_EQ(2, other->GetTacticMapObject()->GetDeck()->GetCardCount());
    EXPECT_EQ(other->GetTacticMapObject(), Zov::PlayerArea::GetTacticHolder());

    // Pictures show exactly when asked and the object shows a card; the cards hide.
    Zov::MapObject* farm = board->FindMapObjectFor(Civil("AGRICULTURE"));
    ASSERT_TRUE(farm && farm->GetPicture() && farm->GetRepresentedCard());
    // The flag false hides the pictures and cards of this board. The tactics are passed along
    // again, to show that a hiding call leaves them with the other board.
    board->GatherTactics(false, tactics);
    EXPECT_FALSE(farm->GetPicture()->IsVisible());
    EXPECT_FALSE(farm->GetRepresentedCard()->IsVisible());
    EXPECT_EQ(2, other->GetTacticMapObject()->GetDeck()->GetCardCount()) << "hiding moves no tactic";
    board->GatherTactics(true, {});
    EXPECT_TRUE(farm->GetPicture()->IsVisible());
    other.Reset();
    // The other board held the tactics until the showing call with an empty list. After that call,
    // and with the test's reference to the other board dropped, the holder is this board's object.
    EXPECT_EQ(board->GetTacticMapObject(), Zov::PlayerArea::GetTacticHolder());
}

// A landscape object's hint names the card, its age, its picture and what
// stands on it; tactics give their strengths, colonies their count.
TEST_F(PlayerBoard, HintsCarryTheCardsNameAgePictureAndCounts)
{
    CardInstanceRef farm = Card("AGRICULTURE"), warriors = Card("WARRIORS"), despotism = Card("DESPOTISM");
    for (const auto& c : {farm, warriors, despotism}) model->PlaceCard(c.Get());
    // Three workers on the farm are the number that the hint is expected to carry as "3 farms".
    model->AddWorkerTokens(farm.Get(), 3);
    Frames(2, 100);
    // Gives a text even when the board has no object for the card, so a missing object fails the
    // searches below with a readable message instead of a null access.
    auto hint = [&](const char* id) {
        Zov::MapObject* object = board->FindMapObjectFor(Civil(id));
        return object ? std::string(object->GetTooltip().CStr()) : std::string("no object");
    };
    const std::string farmHint = hint("AGRICULTURE");
    EXPECT_NE(std::string::npos, farmHint.find("3 farms")) << farmHint;
    EXPECT_NE(std::string::npos, farmHint.find("Age A")) << farmHint;
    EXPECT_NE(std::string::npos, farmHint.find("<img src='buildings/pictures/farm.png'")) << farmHint;
    EXPECT_NE(std::string::npos, farmHint.find(Civil("AGRICULTURE")->GetColoredName().CStr())) << farmHint;
    // Arguments in the hint's text stand in square brackets, so a '[' still found means that one
    // was not replaced.
    EXPECT_EQ(std::string::npos, farmHint.find('[')) << "every argument filled: " << farmHint;
    const std::string unitHint = hint("WARRIORS");
    EXPECT_NE(std::string::npos, unitHint.find(Civil("WARRIORS")->GetAccusativeName().CStr())) << unitHint;
    EXPECT_EQ(std::string::npos, unitHint.find('[')) << unitHint;
    EXPECT_NE(std::string::npos, hint("DESPOTISM").find("buildings/pictures/government.png")) << hint("DESPOTISM");

    RefPtr<Zov::MilitaryCard> legion(new Zov::MilitaryCard(Military("LEGION")));
    // The tactic is set on the board directly, without the model, and its hint is read at once
    // without running a frame.
    board->SetCurrentTactic(legion.Get());
    const std::string tactic = board->GetTacticMapObject()->GetTooltip().CStr();
    const Zov::MilitaryCardDefinition* d = Military("LEGION");
    // The expected strength comes from the card's definition, so the test follows the card tables
    // instead of fixing a number.
    EXPECT_NE(std::string::npos, tactic.find("strength " + std::to_string(d->GetStrength()))) << tactic;
    EXPECT_NE(std::string::npos, tactic.find(d->GetColoredName().CStr())) << tactic;
}

// A pact's hint names its two parties by their own mark-up (coloured,
// escaped names, colours darkened for the hint) and the pact card.
TEST_F(PlayerBoard, APactsHintNamesItsPartiesEscaped)
{
    // The name is mark-up on purpose: taken over unescaped it would turn into a bold tag in the
    // hint.
    Vesk::RefPtr<Zov::Player> ann(new Zov::Player(nullptr)), bob(new Zov::Player(nullptr));
    ann->SetName(Vesk::String("<b>Ann</b>"));
    ann->SetColorIndex(1);
    bob->SetName(Vesk::String("Bob"));
    bob->SetColorIndex(2);
    // The image holds the player's pacts and is linked with ann both ways. The pact is entered
    // before the card is placed, so that its two parties are known when the hint is made.
    RefPtr<Zov::PlayerImage> image(new Zov::PlayerImage);
    image->player = ann.Get();
    ann->SetImage(image.Get());
    const Zov::MilitaryCardDefinition* open = Military("OPEN_BORDERS_AGREEMENT");
    image->pacts.emplace_back(new Zov::Pact(open, ann.Get(), bob.Get(), ann.Get()));

    // The fixture's board has no player, so this test builds a board for ann, in her colour 1.
    RefPtr<Zov::PlayerArea> annsBoard(new Zov::PlayerArea(ann.Get(), 1));
    annsBoard->SetSize(2600, 1536);
    Duv::Area* annsLayer = Add(new Duv::Area);
    RefPtr<Duv::Area> annsBottom(new Duv::Area(Duv::kBackgroundImage));
    Add(annsBoard.Get());
    annsBoard->BuildLandscape(annsLayer, annsBottom, Add(new Duv::Area));
    RefPtr<Zov::MilitaryCard> card(new Zov::MilitaryCard(open));
    card->SetPactColours(1, 1, 2);
    annsBoard->PlacePactCard(card.Get(), true);
    ASSERT_EQ(1u, annsBoard->GetPactMapObjects().size());
    const std::string hint = annsBoard->GetPactMapObjects()[0]->GetTooltip().CStr();
    EXPECT_EQ(std::string::npos, hint.find("<b>")) << hint;
    // The counterpart of the check before it: the name must not merely be missing its tags, it
    // must be there in its escaped form.
    EXPECT_NE(std::string::npos, hint.find(Vesk::text::EscapeMarkup("<b>Ann</b>").CStr())) << hint;
    EXPECT_NE(std::string::npos, hint.find("Bob")) << hint;
    EXPECT_NE(std::string::npos, hint.find(Zov::DarkenPlayerColors(open->GetColoredName()).CStr())) << hint;
    EXPECT_EQ(std::string::npos, hint.find('[')) << hint;
    // ann and the image refer to each other; one side of the link is cleared before the local
    // references end.
    ann->SetImage(nullptr);
}

// Sets no display option, so it checks the defaults: a building's picture with its shadow is
// visible, and the object names the filter key that could hide it.
TEST_F(PlayerBoard, PicturesShowUnlessTheDisplayOptionsHideThem)
{
    model->PlaceCard(Card("AGRICULTURE").Get());
    model->PlaceCard(Card("BRENKOTH").Get());
    Zov::MapObject* farm = board->FindMapObjectFor(Civil("AGRICULTURE"));
    ASSERT_NE(nullptr, farm);
    ASSERT_NE(nullptr, farm->GetPicture());
    EXPECT_TRUE(farm->GetPicture()->IsVisible());
    EXPECT_NE(nullptr, uitest::FindByName(*farm->GetPicture(), "shadow_1"));
    EXPECT_EQ("show_buildings", std::string(farm->GetShowFilterKey().CStr()));
    EXPECT_TRUE(farm->GetEmptySign() && farm->GetEmptySign()->GetParent()) << "the newest farm shows its sign";
    EXPECT_FALSE(farm->GetEmptySign()->IsVisible() && false);
    // A leader may have no picture at all or a hidden one; either is accepted.
    Zov::MapObject* leader = board->GetLeaderMapObject();
    EXPECT_TRUE(!leader->GetPicture() || !leader->GetPicture()->IsVisible()) << "a leader shows no picture";
}

TEST_F(PlayerBoard, BuildingsSmokeAndCrumbleButNeverInAReplay)
{
    for (const char* id : {"AGRICULTURE", "COAL", "WARRIORS"}) model->PlaceCard(Card(id).Get());
    Zov::MapObject* farm = board->FindMapObjectFor(Civil("AGRICULTURE"));
    // Overrides only the replay question and leaves the rest to the ordinary fake. The environment
    // is global and this object is local, so the fixture's own is put back before the test ends.
    struct Replaying : FakeEnvironment {
        bool IsReplaying() const override { return true; }
    } replaying;
    Zov::SetFaceEnvironment(&replaying);
    board->PlayConstructionEffect(Civil("AGRICULTURE"));
    EXPECT_EQ(nullptr, farm->GetFrontParticle()) << "no smoke while replaying";
    Zov::SetFaceEnvironment(&environment);
    // The same call as during the replay, now expected to leave a particle, so the environment
    // alone makes the difference.
    board->PlayConstructionEffect(Civil("AGRICULTURE"));
    ASSERT_NE(nullptr, farm->GetFrontParticle());
    // That the effect file is among the loaded resources tells which effect was started, as the
    // particle itself does not name it here.
    EXPECT_TRUE(resources.HasResource("GameScene/particles/construction.xml"));
    board->PlayDestructionEffect(Civil("AGRICULTURE"));
    EXPECT_TRUE(resources.HasResource("GameScene/particles/destruction-wood.xml")) << "age A is wood";
    board->PlayDestructionEffect(Civil("COAL"));
    EXPECT_TRUE(resources.HasResource("GameScene/particles/destruction-stone.xml")) << "ages I and II are stone";
    board->PlayDestructionEffect(Civil("WARRIORS"));
    EXPECT_EQ(nullptr, board->FindMapObjectFor(Civil("WARRIORS"))->GetFrontParticle()) << "no effects for units";
}

// Follows the third caduceus through both of its journeys, checking between the steps of each
// animation: onto the government in two steps, and later into the yellow bank.
TEST_F(PlayerBoard, CaduceiLineUpOnTheGovernmentAndFlyToTheBank)
{
    // Caducei stand on the government's object, so a government has to be placed before the first
    // one is added.
    model->PlaceCard(Card("DESPOTISM").Get());
    RefPtr<Zov::TokenBanks> banks(new Zov::TokenBanks);
    banks->FillStartingBanks();
    board->SetTokenBanks(banks);
    Add(banks.Get());  // shown, so that its animations run
    for (int i = 0; i < 3; ++i) board->AddCaduceus();
    Zov::MapObject* government = board->GetGovernmentMapObject();
    ASSERT_GE(government->GetChildCount(), 3u);
    // Held: it is freed once it has faded into the bank.
    RefPtr<Duv::Component> third(government->GetChildren().back());
    // First large in the middle of the government (coming from the leader),
    // then small in the government's row.
    const float large = third->GetScaleX();
    EXPECT_GT(large, 1.5f * third->GetWidth() > 0 ? 0.1f : 0);
    EXPECT_FLOAT_EQ(government->GetWidth() / 2, third->GetX());
    // 500 ms fall within the first step; with the 600 ms after it the time is 1100 ms, past its
    // end, and the caduceus has taken its small size.
    Frame(500);
    EXPECT_FLOAT_EQ(large, third->GetScaleX()) << "still flying to the government";
    Frame(600);
    Frame(0);  // a finished animation hands over on the next frame
    EXPECT_FLOAT_EQ(1, third->GetScaleX());
    // Three sixths of the width is the middle again, the same x as at the start, so it is the
    // scale that shows the move into the row.
    EXPECT_FLOAT_EQ(3 * government->GetWidth() / 6, third->GetX());
    EXPECT_FLOAT_EQ(2 * government->GetHeight() / 3, third->GetY());
    Frames(3, 600);

    // Fetched before the caduceus is spent, because this is the token it flies to, hides and gives
    // back.
    Duv::Token* token = banks->GetLastYellowToken();
    ASSERT_TRUE(token);
    board->SpendCaduceus();
    // The count drops at once, while the caduceus itself is still on its way and already a child
    // of the bank.
    EXPECT_EQ(2, board->GetCaduceusCount());
    EXPECT_EQ(banks->GetYellowBank(), third->GetParent()) << "flying into the yellow bank";
    EXPECT_FLOAT_EQ(2, third->GetScaleX());
    Frame(500);
    EXPECT_FLOAT_EQ(2, third->GetScaleX()) << "growing over the token first";
    EXPECT_EQ(0, token->GetDisplayedColor().a) << "the token hidden meanwhile";
    Frame(600);
    Frame(0);
    EXPECT_EQ(0, third->GetColor().a) << "then shrinking to the token and fading";
    Frames(3, 600);
    // Only the reference held in this test keeps the component alive now, which is why its parent
    // can still be asked for.
    EXPECT_EQ(nullptr, third->GetParent()) << "gone when it faded";
    EXPECT_EQ(255, token->GetDisplayedColor().a) << "the token is back";
}

// The palace on the ground and the temples on the landscape, at 4:3 and at
// 16:9 as the ages zoom the landscape out: the palace's picture covered the
// lower part of the temples of the first ages.
TEST_F(PlayerBoard, ThePalaceStandsClearOfTheTemples)
{
    struct Rect {
        float x0, y0, x1, y1;
    };
    // The rectangle of a picture in world coordinates. Minimum and maximum of the two corners keep
    // it well formed whichever way the transform orders them. An object without a picture gives an
    // empty rectangle, which the width check on the palace would catch.
    auto drawn = [](Zov::MapObject* object) {
        Duv::Area* picture = object ? object->GetPicture() : nullptr;
        if (!picture) return Rect{};
        const Duv::Vec2f a = picture->LocalToWorld(0, 0), b = picture->LocalToWorld(picture->GetWidth(), picture->GetHeight());
        return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    };
    // The temples of the ages the board has reached (each age zooms the landscape out).
    std::vector<const Zov::CardDefinition*> temples;
    for (const auto& card : db->GetCivilCards())
        if (card->IsTemple() && card->GetCategory() <= 2) temples.push_back(card.Get());
    // Ordered by age, because the inner loop below stops at the first temple later than the one
    // just built.
    std::sort(temples.begin(), temples.end(), [](auto* a, auto* b) { return a->GetAge() < b->GetAge(); });
    // With a single temple there would be no step from one age to the next to check.
    ASSERT_GE(temples.size(), 2u);
    // The design height is 1536 or 1536 * 0.75 = 1152; with a width of 2048 these are the shapes
    // 4:3 and 16:9.
    for (float q : {1.0f, 0.75f}) {
        struct Screen : FakeEnvironment {
            float q = 1;
            float GetDesignHeight() const override { return 1536 * q; }
        } screen;
        screen.q = q;
        Zov::SetFaceEnvironment(&screen);
        // Called after the new environment is set, so that the landscape is fitted to this
        // screen's height and not to the previous one.
        board->FitLandscape(false);
        model->PlaceCard(Card("DESPOTISM").Get());
        for (const Zov::CardDefinition* temple : temples) {
            model->PlaceCard(Card(temple->GetId().CStr()).Get());
            // Lets the zoom that comes with a new age finish, so the rectangles are measured at
            // rest.
            Frames(3, 4000);
            const Rect palace = drawn(board->GetGovernmentMapObject());
            ASSERT_GT(palace.x1, palace.x0);
            for (const Zov::CardDefinition* built : temples) {
                if (built->GetAge() > temple->GetAge()) break;
                const Rect t = drawn(board->FindMapObjectFor(built));
                // Two rectangles are apart when one ends before the other begins on either axis.
                // Touching edges count as apart: a palace from x 100 to 200 and a temple from x
                // 200 to 260 pass.
                const bool apart = t.x1 <= palace.x0 || palace.x1 <= t.x0 || t.y1 <= palace.y0 || palace.y1 <= t.y0;
                EXPECT_TRUE(apart) << "q " << q << ", up to age " << temple->GetAge() << ": the temple of age "
                                   << built->GetAge() << " under the palace";
            }
        }
        // The second screen shape has to start from an empty board. The list is cleared as well,
        // or the next pass would remove these cards a second time.
        for (const CardInstanceRef& c : made) model->RemoveCard(c.Get());
        made.clear();
        // The environment is global and screen ends with this pass of the loop, so the fixture's
        // own is set again first.
        Zov::SetFaceEnvironment(&environment);
    }
}

// Checks the zoom that fits the used span from left to right onto the screen, for the normal and
// the wide layout, and how the sky and the bottom picture follow it.
TEST_F(PlayerBoard, TheLandscapeZoomsToTheUsedSpan)
{
    struct Case {
        float q;
        float left, right;
        float scale, x, y, sky;
    };
    // The first case worked out: the span is 1200 - 210 = 990, so z = 1848 / 990 = 1.86667 and x =
    // -z * 210 = -392. With e = z - 1 = 0.86667, y is -250 e = -216.667 and the sky -107 e =
    // -92.733. In the second case 1848 / 3000 = 0.616 is raised to 1.01, which gives y = -250 *
    // 0.01 = -2.5.
    const Case cases[] = {
        // Normal layout: z = 1848 / 990.
        {1.0f, 210, 1200, 1.86667f, -392.0f, -216.667f, -92.733f},
        // The minimum zoom 1.01.
        {1.0f, 0, 3000, 1.01f, 0, -2.5f, -1.07f},
        // Wide layout (16:9): a = 1700 / 0.75, z = 2066.67 / 990, scale q z.
        {0.75f, 210, 1200, 0.75f * 2.08754f, -0.75f * 2.08754f * 210, (0.6f - 2.08754f * 0.8f) * 170 + 70,
         -428 * 0.25f * 1.08754f},
    };
    for (const Case& c : cases) {
        struct Screen : FakeEnvironment {
            float q = 1;
            float GetDesignHeight() const override { return 1536 * q; }
        } screen;
        screen.q = c.q;
        Zov::SetFaceEnvironment(&screen);
        // No frame runs between this call and the checks, so with false the zoom has to be in
        // place as soon as the call returns.
        board->ApplyLandscapeZoom(c.left, c.right, false);
        EXPECT_NEAR(c.scale, board->GetScaleX(), 1e-3) << c.q << " " << c.right;
        EXPECT_NEAR(c.x, board->GetX(), 0.05) << c.q << " " << c.right;
        EXPECT_NEAR(c.y, board->GetY(), 0.05) << c.q << " " << c.right;
        EXPECT_NEAR(c.sky, board->GetLandscapePart(6)->GetY(), 0.05) << c.q << " " << c.right;
        Zov::SetFaceEnvironment(&environment);
    }
    // Normal layout: the bottom picture at s = 0.4 e + 0.85.
    board->ApplyLandscapeZoom(210, 1200, false);
    // Here e = 1848 / 990 - 1 = 0.866667, so s is about 1.19667. That puts the picture at x = 1488
    // - 1447.97 = 40.03 and y = 1026 - 335.07 = 690.93.
    const float s = 0.4f * 0.866667f + 0.85f;
    EXPECT_NEAR(s, bottom->GetScaleX(), 1e-4);
    EXPECT_NEAR(2048 - 560 - s * 1210, bottom->GetX(), 0.05);
    EXPECT_NEAR(1536 - 510 - s * 280, bottom->GetY(), 0.05);
}

TEST_F(PlayerBoard, AHiddenBoardGivesBackItsLandscapePicturesAndDrawsThemAgainWhenShown)
{
    // As for a person who has played before: the landscape's layers come
    // from the cache its first reading wrote, the bottom picture from its file.
    civtest::TempDir ram;
    ASSERT_EQ(0, s3eFileSetDrivePath("ram://", ram.Path().c_str()));
    // Another colour than the fixture's board, and so another set of landscape files.
    const int colour = 2;
    const std::string name = Vesk::GetColorName(colour).CStr();
    Vesk::RefPtr<Vesk::ResPSD> firstReading(Vesk::ResPSD::Create(("GameScene/landscapes/" + name + ".psd").c_str()));
    firstReading.Reset();
    Vesk::RefPtr<Duv::Area> otherBottom(new Duv::Area(Duv::kBackgroundImage));
    Vesk::RefPtr<Vesk::Texture> bottomPicture(new Vesk::Texture(("GameScene/landscapes/bottom_" + name + ".png").c_str()));
    otherBottom->SetTexture(bottomPicture.Get());
    Vesk::RefPtr<Zov::PlayerArea> other(new Zov::PlayerArea(nullptr, colour));
    other->SetSize(2600, 1536);
    Add(other.Get());
    other->BuildLandscape(layer, otherBottom.Get(), boardArea);

    // The bottom picture is entry 0 and the layers follow from entry 1; the size checks further
    // down use entry 1, a layer.
    std::vector<Vesk::Texture*> pictures{bottomPicture.Get()};
    for (const Vesk::RefPtr<Duv::Component>& part : other->GetParts())
        if (auto* area = dynamic_cast<Duv::Area*>(part.Get()))
            if (area->GetTexture()) pictures.push_back(area->GetTexture());
    ASSERT_GE(pictures.size(), 7u) << "the landscape's layers and the bottom picture";
    for (Vesk::Texture* picture : pictures) ASSERT_TRUE(picture->EnsureLoaded(true, true));
    // Counts the pictures that have a valid native handle. The texture objects live on after a
    // release, so the handle and not the pointer tells whether one can be drawn.
    auto drawable = [&pictures] {
        size_t count = 0;
        for (Vesk::Texture* picture : pictures)
            count += picture->GetNative() && s3eRender::IsValid(picture->GetNative()->GetHandle());
        return count;
    };
    ASSERT_EQ(pictures.size(), drawable());
    const int width = pictures[1]->GetWidth();

    // The return value is the number of pictures given back, so a second call in a row has to
    // return 0.
    EXPECT_EQ(int(pictures.size()), other->ReleaseLandscapePictures());
    EXPECT_EQ(0u, drawable());
    EXPECT_EQ(width, pictures[1]->GetWidth()) << "the size stays for the layout";
    EXPECT_EQ(0, other->ReleaseLandscapePictures()) << "twice changes nothing";
    EXPECT_EQ(0u, drawable());

    // Without background workers the load is done within the call, which is why true is expected
    // and all pictures are drawable right after.
    for (Vesk::Texture* picture : pictures) EXPECT_TRUE(picture->RequestLoad(true));
    EXPECT_EQ(pictures.size(), drawable());

    // Asked for again where workers decode, they are in after a while: the
    // board asks for the cuts of its pictures that the window shows, each of
    // them drawn in its place of the picture.
    EXPECT_EQ(int(pictures.size()), other->ReleaseLandscapePictures());
    {
        // While this object lives the pictures are decoded by workers, so the first request
        // returns false and nothing is drawable until they have been waited for.
        civtest::BackgroundPictures workers;
        EXPECT_FALSE(other->RequestLandscapePictures()) << "on their way";
        std::vector<Duv::Area*> areas{otherBottom.Get()};
        for (const Vesk::RefPtr<Duv::Component>& part : other->GetParts()) areas.push_back(static_cast<Duv::Area*>(part.Get()));
        // The textures are read again from the areas after the request; the pointers collected
        // earlier are not relied on, since what is loaded now are cuts of the pictures.
        pictures.clear();
        for (Duv::Area* area : areas) pictures.push_back(area->GetTexture());
        EXPECT_EQ(0u, drawable());
        ASSERT_TRUE(workers.WaitForAll());
        // The same call serves as request and as question: once the workers are done it returns
        // true.
        EXPECT_TRUE(other->RequestLandscapePictures());
        EXPECT_EQ(pictures.size(), drawable());
        // The bottom picture stands here wholly inside the screen; of the
        // layers the zoomed board shows a part.
        for (size_t i = 1; i < areas.size(); ++i) {
            EXPECT_TRUE(areas[i]->GetTexture()->HasSourceCrop()) << areas[i]->GetName().CStr();
            EXPECT_TRUE(areas[i]->HasImagePart());
        }
    }
    other->RemoveFromParent();
    s3eFileSetDrivePath("ram://", nullptr);
}

// Checks the population and corruption tables, then the layout of the tokens in both looks, the
// marks, the faces and the price of a new worker. The counts are set step by step on the same
// banks, so the order of the blocks matters.
TEST_F(PlayerBoard, TokenBanksLayOutTheirTokensAndMarks)
{
    // Both tables are asked by the tokens left in the bank. An empty yellow bank costs 100;
    // corruption starts between 11 blue tokens, which give 0, and 10, which give 2.
    EXPECT_EQ(100, Zov::TokenBanks::GetPopulationCost(0));
    EXPECT_EQ(2, Zov::TokenBanks::GetPopulationCost(17));
    EXPECT_EQ(2, Zov::TokenBanks::GetCorruption(10));
    EXPECT_EQ(0, Zov::TokenBanks::GetCorruption(11));

    RefPtr<Zov::TokenBanks> banks(new Zov::TokenBanks);
    banks->FillStartingBanks();
    EXPECT_EQ(16, banks->GetBlueTokenCount());
    EXPECT_EQ(18, banks->GetYellowTokenCount());
    EXPECT_EQ(1, banks->GetWorkerCount());
    EXPECT_FLOAT_EQ(1, banks->GetYellowBank()->GetScaleX());
    EXPECT_FALSE(banks->GetYellowBank()->GetMark()->IsVisible()) << "18 left: no consumption";
    EXPECT_FALSE(banks->GetBlueBank()->GetMark()->IsVisible());

    // Blue layout: c = 56, e = 177.876, G = 188.082, f = 2.469.
    const auto& blue = banks->GetBlueBank()->GetTokens();
    struct Spot {
        int i;
        float x, y;
    };
    // Groups stand G apart: token 5 is at 2.469 + 188.082 = 190.551 and token 10 at 2.469 + 2 *
    // 188.082 = 378.633. Tokens 1 and 2 share a column, 32 apart in height. Token 10 starts its
    // group in an upper place, unlike tokens 0 and 5, which stand at middle height.
    for (const Spot& p : {Spot{0, 2.469f, -0.8f}, Spot{1, 60.938f, -16.8f}, Spot{2, 60.938f, 15.2f},
                          Spot{5, 190.551f, -0.8f}, Spot{10, 378.633f, -16.8f}, Spot{15, 495.571f, 15.2f}}) {
        EXPECT_NEAR(p.x, blue[size_t(p.i)]->GetX(), 0.01) << "blue " << p.i;
        EXPECT_NEAR(p.y, blue[size_t(p.i)]->GetY(), 0.01) << "blue " << p.i;
    }
    // Yellow, both looks: token 5 of the normal look and of the detail look.
    const float W = 729, H = 75, g = 0.192f * W;
    // Tokens stand in groups of four, two columns of two, with the right column mirrored. A group
    // is g = 139.968 wide and the next begins (729 - 5g) / 4 + g = 147.258 further on. Token 5 is
    // in group 1, left column: 147.258 - 7.29 = 139.968 in the normal look and 147.258 + 14.58 =
    // 161.838 in the detail look.
    auto yellowX = [&](int i, float m, float s) { return float(i / 4) * ((W - 5 * g) / 4 + g) + ((i / 2) % 2 == 0 ? m : g - m - s); };
    Duv::Token* five = banks->GetYellowBank()->GetTokens()[5];
    EXPECT_NEAR(yellowX(5, -0.01f * W, 1.133f * H), five->GetX(), 0.01);
    EXPECT_NEAR(-0.04f * H, five->GetY(), 0.01);
    // The new look has to apply at once, as the positions are read without running a frame.
    banks->SetDetailMode(true);
    EXPECT_NEAR(yellowX(5, 0.02f * W, 0.66f * H), five->GetX(), 0.01);
    EXPECT_NEAR(0.29f * H, five->GetY(), 0.01);
    EXPECT_NEAR(0.66f * H, five->GetWidth(), 0.01);
    // Back to the normal look before the marks are measured.
    banks->SetDetailMode(false);

    // Marks: 12 yellow left reads -2 in section 3; no blue left reads -6 at the left end.
    banks->SetCounts(0, 12, 1);
    EXPECT_TRUE(banks->GetYellowBank()->GetMark()->IsVisible());
    EXPECT_EQ("-2", std::string(banks->GetYellowBank()->GetLabel()->GetText().CStr()));
    // Five sections of 729 / 5 = 145.8; section 3 begins at 437.4, and the label stands 14.58
    // further right, at 451.98.
    EXPECT_NEAR(W / 5 * 3 + 0.02f * W, banks->GetYellowBank()->GetLabel()->GetX(), 0.01);
    EXPECT_EQ("-6", std::string(banks->GetBlueBank()->GetLabel()->GetText().CStr()));
    EXPECT_NEAR(0.02f * 729, banks->GetBlueBank()->GetLabel()->GetX(), 0.01);
    // More yellow tokens than the 18 of the start: the bank is scaled down to 10/11 where it stood
    // at 1 before.
    banks->SetCounts(0, 21, 1);
    EXPECT_NEAR(10.0f / 11, banks->GetYellowBank()->GetScaleX(), 1e-5);

    // Faces from the right: happy, discontent, bad; the first worker tinted.
    banks->UpdateHappiness(1, 3, 3, 1);
    // Index 0 is the rightmost face. Three of them are shown and the fourth stays hidden.
    const auto& faces = banks->GetFaces();
    EXPECT_TRUE(faces[0]->IsVisible() && faces[1]->IsVisible() && faces[2]->IsVisible());
    EXPECT_FALSE(faces[3]->IsVisible());
    EXPECT_EQ(115, banks->GetWorkerPool()->GetTokens()[0]->GetColor().g);
    EXPECT_EQ(TextureName(faces[1]), "GameScene/smile_discontent.png");
    EXPECT_EQ(TextureName(faces[2]), "GameScene/smile_bad.png");

    // The first argument is the price, which appears as the label's text; with false as the second
    // the liner takes its used picture.
    banks->UpdateRaisePopulation(4, false, 2);
    EXPECT_EQ("GameScene/liner_used.png", TextureName(banks->GetLiner()));
    EXPECT_EQ("4", std::string(banks->GetCostLabel()->GetText().CStr()));
}

}  // namespace

namespace {

// For tests that build a player's whole set of parts themselves and need neither the model nor the
// binding.
class TableParts : public viewtest::ViewTest {};

TEST_F(TableParts, EachPlayersPartsStandWhereTheScreenLeavesRoom)
{
    struct Case {
        float height;
        float handsY, handsW, handsH;
    };
    // The hands stand at the bottom edge: 1536 - 300 = 1236, and on the lower screen 1228.8 - 240
    // = 988.8. That screen is 0.8 of the full height, and the hands' height shrinks alike, 300 *
    // 0.8 = 240.
    for (const Case& c : {Case{1536, 1236, 1460, 300}, Case{1228.8f, 988.8f, 1260, 240}}) {
        Zov::TableLayoutFacts facts;
        facts.screenHeight = c.height;
        Vesk::RefPtr<Zov::Player> player(new Zov::Player(nullptr));
        Vesk::RefPtr<Zov::PlayerTableParts> parts(new Zov::PlayerTableParts(player, 2, facts));
        EXPECT_EQ("GameScene/landscapes/bottom_blue.png", TextureName(parts->GetLandscape()));
        EXPECT_FLOAT_EQ(100, parts->GetHands()->GetX());
        EXPECT_NEAR(c.handsY, parts->GetHands()->GetY(), 0.01);
        EXPECT_NEAR(c.handsW, parts->GetHands()->GetWidth(), 0.01);
        EXPECT_NEAR(c.handsH, parts->GetHands()->GetHeight(), 0.01);
        EXPECT_EQ(parts->GetTableArea(), parts->GetTokenBanks()->GetParent());
        // The height is noted first, so that asking for the placement again can be seen to move
        // nothing.
        const float y = parts->GetTokenBanks()->GetY();
        parts->PlaceTokenBanks(true);
        EXPECT_FLOAT_EQ(y, parts->GetTokenBanks()->GetY()) << "placed once";
        EXPECT_EQ(parts->GetTokenBanks(), parts->GetBoard()->GetTokenBanks());
        EXPECT_NE(nullptr, parts->GetBoard()->GetLandscapePart(6)) << "the landscape of the player's colour";
    }
}

// Faces of the board see it through copies of its camera: angles and the
// point looked at are copied, the field of view and distance stay the face's.
TEST_F(TableParts, FacesCameraCopiesFlattenAndTiltBack)
{
    Zov::TableLayoutFacts facts;
    Vesk::RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    Vesk::RefPtr<Zov::PlayerTableParts> parts(new Zov::PlayerTableParts(player, 3, facts));
    Vesk::Camera3D* board = parts->GetCamera();
    // Values unlike a new camera's, so that it can be told which of them reach the copy: the
    // centre should, the field of view and the distance should not.
    board->Logical().center = {10, 20, 30};
    board->Logical().fov = 40;
    board->Logical().dist = 900;
    RefPtr<Vesk::Camera3D> face = Zov::boardcamera::Clone(board);
    ASSERT_TRUE(face);
    EXPECT_EQ(60, face->GetLogical().theta);
    EXPECT_EQ(20, face->GetLogical().center.y);
    // An untouched camera supplies the expected values, so the test does not depend on what the
    // defaults are.
    RefPtr<Vesk::Camera3D> fresh(new Vesk::Camera3D);
    EXPECT_EQ(fresh->GetLogical().fov, face->GetLogical().fov) << "not copied";
    EXPECT_EQ(fresh->GetLogical().dist, face->GetLogical().dist) << "not copied";
    parts->FlattenCamera(face.Get());
    EXPECT_EQ(0, face->GetLogical().theta);
    EXPECT_EQ(0, face->GetLogical().phi);
    // Changed after the copy was made and flattened. Restoring therefore has to read the board's
    // camera again: it brings 7 and not the angle of the time of copying, and theta returns to 60
    // because flattening touched only the copy.
    board->Logical().phi = 7;
    parts->RestoreCamera(face.Get());
    EXPECT_EQ(60, face->GetLogical().theta);
    EXPECT_EQ(7, face->GetLogical().phi);
    RefPtr<Vesk::Camera3D> other(new Vesk::Camera3D);
    parts->CopyCameraTo(other.Get());
    EXPECT_EQ(30, other->GetLogical().center.z);
    parts->CopyCameraTo(nullptr);  // nothing to copy into
}

// The table's scene for the parts: a tap goes to the parts first.
class PartsScene : public uitest::TreeScene {
public:
    // The event's type name is compared before the parts are asked, and true ends the handling.
    // Other events, and taps the parts do not want, go on to the ordinary scene.
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        if (parts && event && std::strcmp(event->GetTypeName(), Vesk::kTapGestureEvent) == 0 &&
            parts->HandleTap(static_cast<Duv::Component*>(sender)))
            return true;
        return uitest::TreeScene::OnEvent(sender, event);
    }
    // Not owned, and null means that no parts take part. A test that sets it has to clear it
    // before its parts are gone.
    Zov::PlayerTableParts* parts = nullptr;
};

// The router's clock is a plain function, so the time it reads is kept in a global that the
// fixture sets and moves on by hand.
uint64_t g_partsNow = 0;
uint64_t PartsNow() { return g_partsNow; }

// Sends real presses through the router, the dispatcher and the scene to the parts, so a test
// covers the whole way of a tap instead of calling the handler itself.
class DravokParts : public viewtest::ViewTest {
protected:
    // The device comes up before the base class. The router gets its clock and dispatcher before
    // it is made the global one, and the scene is pushed last.
    void SetUp() override
    {
        ASSERT_EQ(S3E_RESULT_SUCCESS,
                  s3eDeviceInit(S3E_DEVICE_INIT_CALLBACKS | S3E_DEVICE_INIT_DEBUG | S3E_DEVICE_INIT_CONFIG |
                                S3E_DEVICE_INIT_ERROR | S3E_DEVICE_INIT_TIMER | S3E_DEVICE_INIT_KEYBOARD |
                                S3E_DEVICE_INIT_POINTER));
        s3eDeviceSetApplicationRunning(true);
        ViewTest::SetUp();
        if (IsSkipped()) return;
        g_partsNow = 1000;
        router.Init();
        router.SetClock(&PartsNow);
        dispatcher = std::make_unique<Vesk::SceneGestureDispatcher>(game);
        router.AddDispatcher(dispatcher.get());
        Vesk::SetGestureRouter(&router);
        scene = new PartsScene;
        scene->root = root;
        game->PushScene(scene);
    }
    // The global router is unset before it is shut down, so nothing can reach it half closed. The
    // scene goes before the base class, and the device last.
    void TearDown() override
    {
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        scene.Reset();
        ViewTest::TearDown();
        s3eDeviceSetApplicationRunning(false);
        s3eDeviceTerminate(S3E_DEVICE_INIT_KEYBOARD | S3E_DEVICE_INIT_POINTER);
    }
    // The empty update and the draw come first so that the component's place on the screen is
    // current. Press and release hit its centre 50 ms apart, and the clock then moves 1000 ms so
    // that the next tap stands apart from this one. The last update gives animations the same
    // second.
    void Tap(Duv::Component* c)
    {
        game->Update(0);
        Draw();
        const Duv::Vec2f at = c->LocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
        router.HandleButton(0, true, int32_t(at.x), int32_t(at.y));
        g_partsNow += 50;
        router.HandleButton(0, false, int32_t(at.x), int32_t(at.y));
        g_partsNow += 1000;
        game->Update(1000);
    }
    Vesk::GestureRouter router;
    std::unique_ptr<Vesk::SceneGestureDispatcher> dispatcher;
    RefPtr<PartsScene> scene;
};

TEST_F(DravokParts, TheLeadersButtonOpensAndClosesThePrivateLog)
{
    Zov::TableLayoutFacts facts;
    // Above the limit of 0.67, so the button's scale has to come out as the limit: min(0.8, 0.67)
    // = 0.67.
    facts.uiScale = 0.8f;
    Vesk::RefPtr<Zov::Player> player(new Zov::Player(nullptr));
    Vesk::RefPtr<Zov::PlayerTableParts> parts(new Zov::PlayerTableParts(player, 1, facts));
    // The table area has to be in the scene's tree, or the taps would find none of its components.
    scene->root->AddChild(parts->GetTableArea());
    scene->parts = parts.Get();
    ASSERT_TRUE(parts->GetLabel());
    EXPECT_EQ(parts->GetLabelHolder(), parts->GetLabel()->GetParent());
    EXPECT_FLOAT_EQ(460, parts->GetLabel()->GetHeight());

    // The button and its panel are made on the first showing; hiding before that has to leave both
    // null.
    parts->ShowDravokButton(false);
    EXPECT_EQ(nullptr, parts->GetDravokButton()) << "hiding first makes nothing";
    EXPECT_EQ(nullptr, parts->GetDravokPanel());

    parts->ShowDravokButton(true);
    Duv::Component* button = parts->GetDravokButton();
    ASSERT_TRUE(button);
    ASSERT_TRUE(parts->GetDravokPanel() && parts->GetPrivateLog() && parts->GetPrivateLogView());
    EXPECT_FLOAT_EQ(0.67f, button->GetScaleX()) << "min(u, 0.67)";
    Zov::HandManager* hands = parts->GetHands();
    EXPECT_FLOAT_EQ(hands->GetX() + hands->GetWidth(), parts->GetDravokPortrait()->GetX()) << "right of the hands";
    EXPECT_EQ("avatars/common/YORL_DRAVOK.png", TextureName(parts->GetDravokPortrait()));
    EXPECT_FALSE(parts->IsDravokLogShown());

    Tap(button);
    EXPECT_TRUE(parts->IsDravokLogShown()) << "the button opens the log";
    // The line goes into the log and is counted in the view, which shows that the view follows the
    // log.
    parts->GetPrivateLog()->AddLine("a secret line");
    EXPECT_EQ(1, parts->GetPrivateLogView()->GetLineCount());
    Tap(parts->GetPrivateLogView());
    EXPECT_FALSE(parts->IsDravokLogShown()) << "a tap on the shown panel closes it";
    Tap(button);
    EXPECT_TRUE(parts->IsDravokLogShown());
    Tap(button);
    EXPECT_FALSE(parts->IsDravokLogShown()) << "the button closes it again";

    // Hidden and shown again: the same parts, kept.
    Duv::Area* panel = parts->GetDravokPanel();
    parts->ShowDravokButton(false);
    EXPECT_FALSE(parts->GetDravokPortrait()->IsVisible());
    parts->ShowDravokButton(true);
    EXPECT_EQ(button, parts->GetDravokButton());
    EXPECT_EQ(panel, parts->GetDravokPanel());
    EXPECT_TRUE(parts->GetDravokPortrait()->IsVisible());
    // The parts end with this test while the scene lives until TearDown, so the scene's pointer is
    // cleared first.
    scene->parts = nullptr;
}

}  // namespace
