// The table with the board views: the card detail opened from the row takes
// the gestures on it through the gesture router (paging, closing), and its
// edit buttons are offered and post edit events only where editing is allowed.
#include <filesystem>
#include <functional>

#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/resources/ResourceManager.h"
#include "game/session/events/TableEvents.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/EventChoiceDialog.h"
#include "game/table/input/Reminders.h"
#include "game/table/menus/ActionMenu.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/detail/CardDetailArea.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/row/CardRow.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "tests/game/session/GameSessionFixture.h"
#include "game/table/scene/TableButtons.h"
#include "tests/game/table/scene/GameSceneFixture.h"
#include "tests/support/BackgroundPictures.h"
#include "tests/support/TestSupport.h"

namespace {

using scenetest::GameSceneTest;

class GameSceneViewsTest : public GameSceneTest {
protected:
    Zov::CardDetailArea* Detail() const { return dynamic_cast<Zov::CardDetailArea*>(Find("cardDetail")); }
    int CountEditEvents() const
    {
        int count = 0;
        for (const auto& event : session->GetSaver().GetEvents())
            count += dynamic_cast<const Zov::EventEditCard*>(event.Get()) != nullptr;
        return count;
    }
    // Opens the row's first card in the detail view with a click.
    void OpenFirstRowCard()
    {
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
        ASSERT_TRUE(dynamic_cast<Zov::CardRow*>(scene->GetCardRow())) << "the board views";
        ClickOn(scene->GetRowSlot(0)->GetCard());
        Frames(12, 33);
        ASSERT_EQ(Table().GetCardRow().GetCardAt(0), scene->GetDetailCard());
        ASSERT_TRUE(Detail() && Detail()->IsShown());
    }
};

TEST_F(GameSceneViewsTest, TheCardDetailPagesThroughTheRowAndClosesOnATapBesideTheCard)
{
    host.boardViews = true;
    StartGame();
    ASSERT_NO_FATAL_FAILURE(OpenFirstRowCard());
    ASSERT_TRUE(Detail()->GetNextArrow()->IsVisible());
    ClickOn(Detail()->GetNextArrow());
    auto* arrow = dynamic_cast<Zov::Button*>(Detail()->GetNextArrow());
    ASSERT_TRUE(arrow);
    EXPECT_EQ(Zov::Button::Pressed, arrow->GetVisualState()) << "the tapped arrow flashes";
    Frames(12, 33);
    EXPECT_EQ(Table().GetCardRow().GetCardAt(1), scene->GetDetailCard()) << "the next card of the row";
    ClickOn(Detail()->GetPreviousArrow());
    Frames(12, 33);
    EXPECT_EQ(Table().GetCardRow().GetCardAt(0), scene->GetDetailCard());

    // A tap on the detail's background (a corner of the screen) closes it.
    Frame(0);
    Click(30, 1500);
    Frames(12, 33);
    EXPECT_EQ(nullptr, scene->GetDetailCard());
    EXPECT_FALSE(Detail()->IsShown());
}

// With the landscapes' pictures on the drive, decoded on workers as in the
// program, onto a device that records (its textures are real handles).
class GameSceneLandscapesTest : public GameSceneViewsTest {
protected:
    void BeforeGame() override
    {
        GameSceneViewsTest::BeforeGame();
        std::filesystem::create_directories(rom / "GameScene");
        std::filesystem::create_directory_symlink(civtest::DataDir() + "/GameScene/landscapes", rom / "GameScene/landscapes");
        Vesk::SetRenderDevice(&Device());
        Vesk::SetResourceManager(&resources);
    }
    void TearDown() override
    {
        GameSceneViewsTest::TearDown();
        resources.ReleaseAll();
        Vesk::SetResourceManager(nullptr);
        Vesk::SetRenderDevice(nullptr);
    }
    // Whether the ground picture of the seat's board is on the GPU.
    bool GroundDecoded(int seat) const
    {
        Duv::Component* table = Find(("playerArea" + std::to_string(seat)).c_str());
        auto* ground = table ? dynamic_cast<Duv::Area*>(uitest::FindByName(*table, "landscape")) : nullptr;
        Vesk::Texture* texture = ground ? ground->GetTexture() : nullptr;
        return texture && texture->GetNative() && s3eRender::IsValid(texture->GetNative()->GetHandle());
    }
    // A table once the person is to act, the pictures of the board in sight in.
    void StartTableOf(int players = 4)
    {
        host.boardViews = true;
        StartGame(players);
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
        ASSERT_TRUE(workers.WaitForAll());
        Frames(1, 33);
    }
    // It outlives the fixture's table, whose textures it made.
    static Vesk::RecordingRenderDevice& Device()
    {
        static Vesk::RecordingRenderDevice device;
        return device;
    }
    Vesk::ResourceManager resources;
    civtest::BackgroundPictures workers;
};

TEST_F(GameSceneLandscapesTest, ABoardWhosePicturesAreOnTheirWayComesIntoSightOnceTheyAreIn)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    // The first board comes into sight once its pictures are in.
    ASSERT_TRUE(workers.WaitForAll());
    Frames(1, 33);
    ASSERT_TRUE(Find("playerArea0")->IsVisible());
    // Out of sight for more than five seconds, the other boards give back what they had.
    Frames(160, 40);
    Zov::Player* bob = session->GetPlayerAt(1);
    scene->SwitchToPlayer(bob, true);
    EXPECT_EQ(bob, scene->GetLocalPlayer()) << "the shown player at once";
    EXPECT_TRUE(Find("playerArea0")->IsVisible()) << "the board seen before stays meanwhile";
    EXPECT_FALSE(Find("playerArea1")->IsVisible());
    ASSERT_TRUE(workers.WaitForAll());
    Frames(1, 33);
    EXPECT_TRUE(Find("playerArea1")->IsVisible());
    EXPECT_FALSE(Find("playerArea0")->IsVisible());
}

// A four-player table decodes the pictures of the board in sight only: the
// other boards' landscapes and grounds wait until they are shown.
TEST_F(GameSceneLandscapesTest, TheBoardsOutOfSightDecodeNoPictures)
{
    ASSERT_NO_FATAL_FAILURE(StartTableOf(4));
    for (int seat = 0; seat < 4; ++seat) {
        const std::string name = "playerArea" + std::to_string(seat);
        Duv::Component* table = Find(name.c_str());
        ASSERT_TRUE(table) << name;
        auto* ground = dynamic_cast<Duv::Area*>(uitest::FindByName(*table, "landscape"));
        ASSERT_TRUE(ground && ground->GetTexture()) << name;
        EXPECT_EQ(table->IsVisible(), ground->GetTexture()->GetNative() != nullptr) << name << "'s ground";
        size_t layers = 0, decoded = 0;
        for (const char* layer : {"0", "1", "2", "3", "4", "5", "6"})
            if (auto* part = dynamic_cast<Duv::Area*>(uitest::FindByName(*table, layer)))
                if (part->GetTexture()) ++layers, decoded += part->GetTexture()->GetNative() != nullptr;
        EXPECT_EQ(7u, layers) << name;
        EXPECT_EQ(table->IsVisible() ? layers : 0u, decoded) << name << "'s landscape";
    }
    EXPECT_TRUE(Find("playerArea0")->IsVisible());
}

// Of the boards out of sight only the person's own keeps its landscape's
// pictures a while (a look at another board and back); another's gives them
// back once out of sight, and a look on to a third board ends the own's wait.
TEST_F(GameSceneLandscapesTest, OnlyThePersonsOwnBoardKeepsItsPicturesOutOfSight)
{
    host.boardViews = true;
    StartGame(4);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    const auto look = [&](int seat) {
        ASSERT_TRUE(workers.WaitForAll());
        Frames(1, 33);
        scene->SwitchToPlayer(session->GetPlayerAt(seat), true);
        ASSERT_TRUE(workers.WaitForAll());
        Frames(2, 33);
        ASSERT_TRUE(GroundDecoded(seat)) << "seat " << seat << " in sight";
    };
    look(1);
    EXPECT_TRUE(GroundDecoded(0)) << "the person's own board keeps its pictures";
    // Five seconds later the person's own gives them back too.
    Frames(160, 33);
    EXPECT_FALSE(GroundDecoded(0));
    look(0);
    look(1);
    EXPECT_TRUE(GroundDecoded(0)) << "kept for a look at another board";
    // On to a third board: the board seen before keeps its pictures while it
    // stays in sight, the person's own gives them back at once.
    scene->SwitchToPlayer(session->GetPlayerAt(2), true);
    Frames(1, 33);
    EXPECT_TRUE(Find("playerArea1")->IsVisible() || Find("playerArea2")->IsVisible());
    if (Find("playerArea1")->IsVisible()) EXPECT_TRUE(GroundDecoded(1)) << "in sight until the next one is in";
    EXPECT_FALSE(GroundDecoded(0)) << "the person's own board on a look round the others";
    ASSERT_TRUE(workers.WaitForAll());
    Frames(2, 33);
    EXPECT_TRUE(GroundDecoded(2));
    EXPECT_FALSE(GroundDecoded(1)) << "another board left gives them back";
    EXPECT_FALSE(GroundDecoded(3)) << "never seen";
}

// The board in sight holds only cuts of its landscape's pictures; when a
// wider zoom needs more of them, it keeps drawing the cuts it has until the
// wider ones are decoded, then takes them.
TEST_F(GameSceneLandscapesTest, ABoardInSightKeepsItsCutsUntilTheWiderOnesAreIn)
{
    ASSERT_NO_FATAL_FAILURE(StartTableOf(4));
    Frames(1, 33);
    Zov::PlayerTableParts* parts = scene->GetViewParts(Person());
    ASSERT_TRUE(parts && parts->GetBoard());
    Zov::PlayerArea& board = *parts->GetBoard();
    std::vector<Duv::Area*> layers;
    for (const auto& part : board.GetParts()) layers.push_back(static_cast<Duv::Area*>(part.Get()));
    ASSERT_EQ(7u, layers.size());
    const auto width = [](Duv::Area* layer) { return layer->GetTexture()->GetWidth(); };
    // Held, so that the cuts replaced by wider ones can still be asked.
    std::vector<Vesk::RefPtr<Vesk::Texture>> before;
    for (Duv::Area* layer : layers) {
        Vesk::Texture* texture = layer->GetTexture();
        ASSERT_TRUE(texture && texture->HasSourceCrop()) << layer->GetName().CStr();
        EXPECT_TRUE(texture->GetNative() && !texture->PixelsGivenBack());
        EXPECT_TRUE(layer->HasImagePart());
        EXPECT_LT(width(layer), int(layer->GetWidth())) << "a slice of the board's width";
        before.push_back(texture);
    }
    {
        civtest::HeldDecodes held;
        board.ApplyLandscapeZoom(0, 1650, true);
        Frames(3, 33);
        EXPECT_GT(Vesk::Texture::PendingDecodes(), 0u) << "wider cuts on their way";
        for (size_t i = 0; i < layers.size(); ++i) {
            EXPECT_EQ(before[i], layers[i]->GetTexture()) << "drawn meanwhile: " << layers[i]->GetName().CStr();
            EXPECT_TRUE(before[i]->GetNative() && !before[i]->PixelsGivenBack());
        }
    }
    ASSERT_TRUE(workers.WaitForAll());
    Frames(2, 33);
    int wider = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        Vesk::Texture* texture = layers[i]->GetTexture();
        EXPECT_TRUE(texture->GetNative() && !texture->PixelsGivenBack()) << layers[i]->GetName().CStr();
        wider += texture != before[i] && width(layers[i]) > before[i]->GetWidth();
    }
    EXPECT_EQ(int(layers.size()), wider) << "each layer shows more of the board's width";
}

// The decks' cards lie face down: their faces are made (the bindings move
// them) but not built, while every card shown face up has its face.
// A question answered on the table: a frame on the landscape picture of each
// answer's card (an answer no picture stands for keeps a button); a click on
// a frame sends exactly that answer, and the building falls on the board.
TEST_F(GameSceneLandscapesTest, AnAnswerOnTheTableIsAFrameOnItsPictureAndAClickOnItSendsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartTableOf(3));
    Zov::PlayerImage& board = *Person()->GetImage();
    const Zov::CardDefinition* farm = database.FindCivilCard(Vesk::String("AGRICULTURE"));
    const Zov::CardDefinition* lab = database.FindCivilCard(Vesk::String("PHILOSOPHY"));
    ASSERT_TRUE(farm && lab);
    board.answers = {Zov::AnswerOption(farm, Vesk::String("Lose a farm"), true),
                     Zov::AnswerOption(lab, Vesk::String("Lose a lab"), false)};
    RecordSentAnswers();
    scene->MarkAnswerCards(Person(), {0, 1});
    Frame(0);
    Zov::PlayerArea* area = scene->GetViewParts(Person())->GetBoard();
    Zov::MapObject* farmObject = area->FindMapObjectFor(farm);
    Zov::MapObject* labObject = area->FindMapObjectFor(lab);
    ASSERT_TRUE(farmObject && labObject);
    ASSERT_EQ(1u, farmObject->GetMarks().size());
    ASSERT_EQ(1u, labObject->GetMarks().size());
    auto* mark = dynamic_cast<Duv::Area*>(farmObject->GetMarks()[0].Get());
    ASSERT_TRUE(mark);
    EXPECT_EQ(Duv::kBackgroundImage, mark->GetKind());
    EXPECT_EQ(60, mark->GetWidth());
    EXPECT_EQ(farmObject, mark->GetParent()) << "beside the picture while the zoom is closed";
    EXPECT_EQ(nullptr, scene->GetQuestionView()) << "no buttons over the table";

    ClickOn(labObject->GetMarks()[0].Get());
    Step();
    EXPECT_EQ(-1, sentAnswer) << "an answer not allowed takes no click";
    ClickOn(mark);
    Step();
    EXPECT_EQ(0, sentAnswer) << "exactly the answer of the picture clicked";
    EXPECT_TRUE(farmObject->GetMarks().empty()) << "the marks leave with the answer";
    EXPECT_EQ(nullptr, scene->GetQuestionView());
    EXPECT_NE(nullptr, farmObject->GetFrontParticle()) << "the building falls";

    // An answer no picture stands for keeps a button: no question is lost.
    board.answers = {Zov::AnswerOption(farm, Vesk::String("Lose a farm"), true),
                     Zov::AnswerOption(0, 0, true, Vesk::String("Lose nothing"))};
    scene->MarkAnswerCards(Person(), {0, 1});
    Frame(0);
    EXPECT_EQ(1u, farmObject->GetMarks().size());
    ASSERT_NE(nullptr, scene->GetQuestionView());
    scene->ClearAnswerMarks(Person());
    EXPECT_TRUE(farmObject->GetMarks().empty());
    EXPECT_EQ(nullptr, scene->GetQuestionView());
    board.answers.clear();
}

TEST_F(GameSceneViewsTest, OnlyTheFacesOfCardsShownFaceUpAreBuilt)
{
    host.boardViews = true;
    StartGame(4);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    size_t lyingDown = 0, built = 0;
    for (int age = 0; age < Zov::TableModel::kAges; ++age)
        for (Zov::DeckModel* deck : {&Table().GetCivilDeckOfAge(age), &Table().GetMilitaryDeckOfAge(age)})
            for (const auto& card : deck->GetCards()) {
                const Zov::MyCard* face = faces.FindFace(card.Get());
                if (!face) continue;
                ++lyingDown;
                built += face->IsFaceBuilt();
            }
    EXPECT_GT(lyingDown, 100u) << "the decks' cards have faces";
    EXPECT_EQ(0u, built) << "of " << lyingDown << " cards in the decks";
    size_t shown = 0;
    for (int slot = 0; slot < Zov::CardRowModel::kSlotCount; ++slot)
        if (Zov::CardInstance* card = Table().GetCardRow().GetCardAt(slot)) {
            const Zov::MyCard* face = faces.FindFace(card);
            ASSERT_TRUE(face) << "slot " << slot;
            EXPECT_TRUE(face->IsFaceBuilt()) << "slot " << slot;
            ++shown;
        }
    EXPECT_GT(shown, 8u);
}

TEST_F(GameSceneViewsTest, TheRowShowsTheTakingCostsOfThePlayerTheTableShows)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frame(0);
    auto* row = dynamic_cast<Zov::CardRow*>(scene->GetCardRow());
    ASSERT_TRUE(row);
    // At the start nobody has a discount: one action for the first five
    // positions, two for the next four, three for the last four.
    static const int kCosts[Zov::CardRow::kSlots] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    for (int i = 0; i < Zov::CardRow::kSlots; ++i) {
        const Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
        EXPECT_EQ(card ? kCosts[i] : 0, row->GetSlot(i)->GetCost()) << "position " << i;
    }
}

TEST_F(GameSceneViewsTest, AFreeWorkerDraggedOntoATechnologyBuildsThereAndElsewhereGoesBack)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    Zov::CardInstance* target = nullptr;
    for (const auto& card : Table().GetBoard(0).GetBoardCards())
        if (card->IsCivil() && card->GetCivil()->IsBuildableTech() && Person()->GetImage()->CanBuild(card->GetCivil(), false))
            target = card.Get();
    ASSERT_TRUE(target) << "a technology the person may build";
    const int workers = banks->GetWorkerCount();
    const int yellowOnTarget = target->GetYellowTokens();

    // Dropped beside the board's cards (on the row's strip): nothing is built, the worker is back.
    Duv::Vec2f pool = CentreOf(banks->GetWorkerPool());
    DragFromTo(pool.x, pool.y, 1000, 60);
    Step();
    EXPECT_EQ(workers, banks->GetWorkerCount());
    EXPECT_EQ(yellowOnTarget, target->GetYellowTokens());

    // Dropped on the technology: built there.
    Frame(0);
    pool = CentreOf(banks->GetWorkerPool());
    const Duv::Vec2f face = CentreOf(faces.FindFace(target));
    DragFromTo(pool.x, pool.y, face.x, face.y);
    Step();
    Frames(4, 33);
    EXPECT_EQ(yellowOnTarget + 1, target->GetYellowTokens()) << "a building more";
    EXPECT_EQ(workers - 1, banks->GetWorkerCount()) << "the pool follows the model";
}

TEST_F(GameSceneViewsTest, AYellowTokenDraggedOntoTheWorkerPoolGrowsThePopulationAndElsewhereGoesBack)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    ASSERT_TRUE(banks && banks->GetYellowBank()) << "the person's token banks";
    ASSERT_TRUE(Person()->GetImage()->CanIncreasePopulation(false));
    auto grown = [&] {
        int count = 0;
        for (const auto& event : session->GetSaver().GetEvents())
            count += dynamic_cast<const Zov::EventIncreasePopulation*>(event.Get()) != nullptr;
        return count;
    };
    const int yellow = banks->GetYellowTokenCount(), workers = banks->GetWorkerCount();

    // Dropped beside the board (on the row's strip) and back on the bank itself: nothing grows.
    struct Drop {
        const char* where;
        bool onBank;
        Duv::Vec2f at;
    };
    for (const Drop& drop : {Drop{"the row's strip", false, {1000, 60}}, Drop{"its own bank", true, {}}}) {
        Frame(0);
        const Duv::Vec2f from = CentreOf(banks->GetYellowBank());
        const Duv::Vec2f to = drop.onBank ? Duv::Vec2f{from.x + 4, from.y + 4} : drop.at;
        DragFromTo(from.x, from.y, to.x, to.y);
        Step();
        EXPECT_EQ(0, grown()) << drop.where;
        EXPECT_EQ(yellow, banks->GetYellowTokenCount()) << drop.where << ": the token is back";
        EXPECT_EQ(workers, banks->GetWorkerCount()) << drop.where;
    }

    // Dropped on the worker pool: one worker more, taken from the bank.
    Frame(0);
    const Duv::Vec2f from = CentreOf(banks->GetYellowBank()), pool = CentreOf(banks->GetWorkerPool());
    DragFromTo(from.x, from.y, pool.x, pool.y);
    Step();
    Frames(4, 33);
    EXPECT_EQ(1, grown());
    EXPECT_EQ(workers + 1, banks->GetWorkerCount()) << "the pool follows the model";
    EXPECT_EQ(yellow - 1, banks->GetYellowTokenCount());
}

TEST_F(GameSceneViewsTest, AWorkerDraggedOffABuildingIsDestroyedOnThePoolAndOtherwiseGoesBack)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    // A farm and a mine with workers on them.
    Zov::CardInstance *farm = nullptr, *mine = nullptr;
    for (const auto& card : Table().GetBoard(0).GetBoardCards()) {
        if (!card->IsCivil() || card->GetYellowTokens() == 0) continue;
        if (card->GetCivil()->IsFarm()) farm = card.Get();
        if (card->GetCivil()->IsMine()) mine = card.Get();
    }
    ASSERT_TRUE(farm && mine);
    ASSERT_TRUE(Person()->GetImage()->CanDestroy(farm->GetCivil()));
    auto posted = [&] {
        int count = 0;
        for (const auto& event : session->GetSaver().GetEvents())
            count += dynamic_cast<const Zov::EventDestroyStuff*>(event.Get()) != nullptr ||
                     dynamic_cast<const Zov::EventUpgradeStuff*>(event.Get()) != nullptr;
        return count;
    };
    const int onFarm = farm->GetYellowTokens(), workers = banks->GetWorkerCount();

    // Onto the mine (another kind: no upgrade) and onto the row's strip: the worker goes back.
    struct Drop {
        const char* where;
        Zov::CardInstance* card;
        Duv::Vec2f at;
    };
    for (const Drop& drop : {Drop{"the mine", mine, {}}, Drop{"the row's strip", nullptr, {1000, 60}}}) {
        Frame(0);
        const Duv::Vec2f from = CentreOf(faces.FindFace(farm));
        const Duv::Vec2f to = drop.card ? CentreOf(faces.FindFace(drop.card)) : drop.at;
        DragFromTo(from.x, from.y, to.x, to.y);
        Step();
        Frames(4, 33);
        EXPECT_EQ(0, posted()) << drop.where;
        EXPECT_EQ(onFarm, faces.FindFace(farm)->GetYellowTokenCount()) << drop.where << ": the worker is back";
        EXPECT_EQ(workers, banks->GetWorkerCount()) << drop.where;
    }

    // Onto the worker pool: the farm is destroyed and its worker is free.
    Frame(0);
    const Duv::Vec2f from = CentreOf(faces.FindFace(farm)), pool = CentreOf(banks->GetWorkerPool());
    DragFromTo(from.x, from.y, pool.x, pool.y);
    Step();
    Frames(4, 33);
    EXPECT_EQ(1, posted());
    EXPECT_EQ(onFarm - 1, farm->GetYellowTokens());
    EXPECT_EQ(workers + 1, banks->GetWorkerCount()) << "the pool follows the model";
}

TEST_F(GameSceneViewsTest, ABlueTokenDraggedOntoTheWonderInProgressBuildsAStageAndElsewhereGoesBack)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Post(new Zov::EventEndTurn(Person()));
    ASSERT_TRUE(RunUntilPersonActs(answers));
    // The person takes a wonder from the row.
    bool taken = false;
    for (int i = 0; i < Zov::CardRowModel::kSlotCount && !taken; ++i) {
        const Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
        if (!card || !card->IsCivil() || !card->GetCivil()->IsWonder()) continue;
        if (!Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i)) continue;
        Post(new Zov::EventTakeCard(Person(), card->GetCivil(), i));
        taken = true;
    }
    ASSERT_TRUE(taken) << "a wonder the person may take";
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::CardInstance* wonder = Table().GetBoard(0).GetWonderInProgress();
    ASSERT_TRUE(wonder);
    ASSERT_TRUE(Person()->GetImage()->CanBuildWonderStages(1, false));
    Frame(0);
    Zov::TokenBanks* banks = nullptr;
    for (Duv::Component* c = scene->GetHand(Person(), false); c && !banks; c = c->GetParent())
        for (const auto& child : c->GetChildren())
            if ((banks = dynamic_cast<Zov::TokenBanks*>(child.Get()))) break;
    ASSERT_TRUE(banks && banks->GetBlueBank()) << "the person's token banks";
    auto& faces = static_cast<Zov::CardFaceViews&>(scene->GetCardViews());
    auto built = [&] {
        int count = 0;
        for (const auto& event : session->GetSaver().GetEvents())
            count += dynamic_cast<const Zov::EventBuildWonder*>(event.Get()) != nullptr;
        return count;
    };
    const int blue = banks->GetBlueTokenCount(), onWonder = wonder->GetBlueTokens();

    // Dropped beside the board: nothing is built, the token is back in the bank.
    Duv::Vec2f from = CentreOf(banks->GetBlueBank());
    DragFromTo(from.x, from.y, 1000, 60);
    Step();
    EXPECT_EQ(0, built());
    EXPECT_EQ(blue, banks->GetBlueTokenCount());

    // Dropped on the wonder: a stage.
    Frame(0);
    from = CentreOf(banks->GetBlueBank());
    const Duv::Vec2f to = CentreOf(faces.FindFace(wonder));
    DragFromTo(from.x, from.y, to.x, to.y);
    Step();
    Frames(4, 33);
    EXPECT_EQ(1, built());
    EXPECT_LT(onWonder, wonder->GetBlueTokens());
}

TEST_F(GameSceneViewsTest, APendingQuestionHasAReminderWhoseTapOpensTheQuestionsCard)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    const Zov::MilitaryCardDefinition* event = nullptr;
    for (const Zov::MilitaryCardDefinition* card : database.GetMilitaryCards())
        if (card && card->IsEvent()) event = card;
    ASSERT_TRUE(event);
    // A question waits for the person (set on his board model directly).
    Vesk::RefPtr<Zov::UnresolvedAction> question(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, event));
    Person()->GetImage()->questions.push_back(question);
    scene->RefreshHud();
    Frame(0);
    Zov::Reminder* reminder = dynamic_cast<Zov::Reminder*>(Find("reminder"));
    ASSERT_TRUE(reminder) << "the reminder on the person's strip";
    EXPECT_TRUE(reminder->IsKindOf(Zov::kReminderTypeName) && reminder->IsKindOf(Zov::kButtonTypeName));
    EXPECT_EQ(question.Get(), reminder->GetQuestion());
    EXPECT_FLOAT_EQ(95, reminder->GetWidth()) << "an event's picture";
    ClickOn(reminder);
    Frames(12, 33);
    ASSERT_TRUE(scene->GetDetailCard()) << "the question's card opened";
    EXPECT_EQ(event, scene->GetDetailCard()->GetMilitary());
    Person()->GetImage()->questions.clear();
    scene->RefreshHud();
    EXPECT_EQ(nullptr, Find("reminder")) << "answered: the reminder goes";
}

TEST_F(GameSceneViewsTest, AReminderBringsBackTheQuestionAskedOfThePersonAndOtherwiseOnlyExplains)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    std::vector<const Zov::MilitaryCardDefinition*> events;
    for (const Zov::MilitaryCardDefinition* card : database.GetMilitaryCards())
        if (card && card->IsEvent() && events.size() < 2) events.push_back(card);
    ASSERT_EQ(2u, events.size());
    // The question being asked of the person, with its answers, and one that waits behind it.
    Zov::PlayerImage& board = *Person()->GetImage();
    Vesk::RefPtr<Zov::UnresolvedAction> asked(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, events[0]));
    Vesk::RefPtr<Zov::UnresolvedAction> waiting(new Zov::UnresolvedAction(Zov::UnresolvedAction::Event, events[1]));
    Vesk::RefPtr<Zov::UnresolvedAction> gameEnd(new Zov::UnresolvedAction(Zov::UnresolvedAction::GameEnd, nullptr));
    board.questions = {asked, waiting, gameEnd};
    board.answers = {Zov::AnswerOption(0, 0, true, "Gain"), Zov::AnswerOption(0, 0, true, "Pass")};
    auto* recording = new sessiontest::RecordingState(session.Get());
    recording->SetPendingQuestion(asked.Get());
    int sent = -1;
    recording->onEvent = [&](Vesk::BaseEvent* event) {
        if (auto* answer = dynamic_cast<Zov::EventSendAnswer*>(event)) sent = answer->answer;
    };
    session->SetState(Vesk::RefPtr<Duv::State>(recording), 0);
    scene->ShowQuestionDialog(Zov::QuestionDialog::Choice, Person(), asked.Get());
    scene->RefreshHud();
    Frames(30, 33);
    auto* dialog = dynamic_cast<Zov::EventChoiceDialog*>(scene->GetDialogs().GetQuestionDialog());
    ASSERT_TRUE(dialog && dialog->IsShown());
    std::vector<Zov::Reminder*> reminders;
    std::function<void(Duv::Component&)> walk = [&](Duv::Component& c) {
        if (auto* r = dynamic_cast<Zov::Reminder*>(&c)) reminders.push_back(r);
        for (const auto& child : c.GetChildren()) walk(*child);
    };
    walk(*scene->GetRoot());
    ASSERT_EQ(3u, reminders.size());

    // Minimised, the dialog steps aside; its reminder brings it back, and an answer there goes once.
    EXPECT_FALSE(reminders[0]->HasEffect("pulsing")) << "its dialog is in view";
    ClickOn(dialog->GetMinimiseButton());
    Frames(20, 33);
    ASSERT_FALSE(dialog->IsShown());
    EXPECT_TRUE(reminders[0]->HasEffect("pulsing")) << "the question asked pulses on its reminder";
    EXPECT_FALSE(reminders[1]->HasEffect("pulsing"));
    ClickOn(reminders[0]);
    Frames(30, 33);
    EXPECT_TRUE(dialog->IsShown()) << "the question asked comes back in its dialog";
    EXPECT_FALSE(reminders[0]->HasEffect("pulsing"));
    EXPECT_EQ(nullptr, scene->GetReminderMenu());
    EXPECT_EQ(nullptr, scene->GetDetailCard());
    ASSERT_FALSE(dialog->GetAnswerButtons().empty());
    ClickOn(dialog->GetAnswerButtons()[1].Get());
    Step();
    EXPECT_EQ(std::vector<std::string>{"400022@0"}, recording->handled);
    EXPECT_EQ(1, sent) << "exactly the answer clicked";

    // The session takes the answer: the question and its dialog go.
    board.questions = {waiting, gameEnd};
    recording->SetPendingQuestion(nullptr);
    scene->CloseQuestionDialog();
    scene->RefreshHud();
    Frames(20, 33);
    reminders.clear();
    walk(*scene->GetRoot());
    ASSERT_EQ(2u, reminders.size());

    // The question behind it: its card in the detail with the reminder's menu, which only explains.
    const size_t handled = recording->handled.size();
    ClickOn(reminders[0]);
    Frames(12, 33);
    ASSERT_TRUE(scene->GetDetailCard());
    EXPECT_EQ(events[1], scene->GetDetailCard()->GetMilitary());
    Zov::ActionMenu* menu = scene->GetReminderMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu, Detail()->GetActionMenu()) << "beside the question's card";
    EXPECT_TRUE(menu->GetButtons().empty());
    EXPECT_EQ(0u, std::string(menu->GetDescription().CStr()).find("desc-reminder-event-immediate-you"));
    Click(20, 1500);
    Frames(12, 33);
    EXPECT_EQ(nullptr, scene->GetDetailCard()) << "closed by a tap beside it";
    EXPECT_EQ(nullptr, scene->GetReminderMenu());

    // A question without a card: the menu stands over the table and a tap anywhere closes it.
    ClickOn(reminders[1]);
    Frames(12, 33);
    menu = scene->GetReminderMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(nullptr, scene->GetDetailCard());
    EXPECT_EQ(0u, std::string(menu->GetDescription().CStr()).find("desc-reminder-generic"));
    Click(20, 1500);
    Frames(12, 33);
    EXPECT_EQ(nullptr, scene->GetReminderMenu());
    EXPECT_EQ(handled, recording->handled.size()) << "a closed reminder menu posts nothing";
    board.questions.clear();
    board.answers.clear();
}

// One game per case: the host allows editing or not.
class EditModeTest : public GameSceneViewsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EditModeTest, EditButtonsAreOfferedAndPostOnlyWhereEditingIsAllowed)
{
    const bool editing = GetParam();
    host.boardViews = true;
    host.editing = editing;
    StartGame();
    ASSERT_NO_FATAL_FAILURE(OpenFirstRowCard());
    Duv::Area* next = Detail()->GetEditButton(Zov::CardDetailArea::kNext);
    ASSERT_TRUE(next);
    EXPECT_EQ(editing, next->GetParent() == Detail()) << "offered";
    if (!editing) return;
    const int before = CountEditEvents();
    ClickOn(next);
    // The tapped button shows its pressed picture for 400 ms.
    auto* button = dynamic_cast<Zov::Button*>(next);
    ASSERT_TRUE(button);
    EXPECT_EQ(Zov::Button::Pressed, button->GetVisualState());
    EXPECT_EQ(Duv::LoadImage("common/rightBtnPushed.png"), next->GetTexture());
    Step();
    EXPECT_EQ(before + 1, CountEditEvents()) << "the tap posted the edit";
    Frames(15, 33);
    EXPECT_EQ(Zov::Button::Normal, button->GetVisualState());
    EXPECT_EQ(Duv::LoadImage("common/rightBtn.png"), next->GetTexture());
}

INSTANTIATE_TEST_SUITE_P(OrdinaryAndDebugging, EditModeTest, ::testing::Bool());

}  // namespace

namespace {

// An event's population changes, carried out by the session at once: the
// person's banks on the table follow, the log shows the lines, and the
// workers that could not be taken wait as reminders of the questions queued.
TEST_F(GameSceneViewsTest, PopulationChangesOfAnEventMoveTheBanksTokensWriteTheLogAndLeaveRemindersOfTheShortfall)
{
    Answers answers;
    Zov::TokenBanks* banks = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondTurn(answers, banks));
    const Zov::MilitaryCardDefinition* event = nullptr;
    for (const Zov::MilitaryCardDefinition* card : database.GetMilitaryCards())
        if (card && card->IsEvent()) event = card;
    ASSERT_TRUE(event);
    Frames(10, 33);
    const int yellow = banks->GetYellowTokenCount(), workers = banks->GetWorkerCount();
    ASSERT_GT(yellow, 0);
    auto lastLine = [&] {
        const auto& lines = session->GetGameLog().GetLines();
        return lines.empty() ? std::string() : std::string(lines.back().text.CStr());
    };
    const int logLines = scene->GetLog()->GetLineCount();

    session->GainPopulationFromEvent(Person(), event, true, nullptr);
    Frames(10, 33);
    EXPECT_EQ(yellow - 1, banks->GetYellowTokenCount()) << "a token left the yellow bank";
    EXPECT_EQ(workers + 1, banks->GetWorkerCount()) << "and became a free worker";
    EXPECT_EQ(0u, lastLine().find("log-event-gain-population"));
    EXPECT_EQ(logLines + 1, scene->GetLog()->GetLineCount()) << "the table's log shows the line";

    // More workers ordered away than are free: the free ones go back, the rest wait as questions.
    const int free = banks->GetWorkerCount();
    session->LosePopulationFromEvent(Person(), free + 2, event, true, nullptr);
    scene->RefreshHud();
    Frames(10, 33);
    EXPECT_EQ(0, banks->GetWorkerCount());
    EXPECT_EQ(yellow - 1 + free, banks->GetYellowTokenCount());
    int lossReminders = 0;
    std::function<void(Duv::Component&)> walk = [&](Duv::Component& c) {
        if (auto* r = dynamic_cast<Zov::Reminder*>(&c))
            lossReminders += r->GetQuestion() && r->GetQuestion()->type == Zov::UnresolvedAction::LosePopulation;
        for (const auto& child : c.GetChildren()) walk(*child);
    };
    walk(*scene->GetRoot());
    EXPECT_EQ(2, lossReminders) << "one reminder for each worker still owed";
    Person()->GetImage()->questions.clear();
}

}  // namespace
