// A two-person hot-seat game on the game object, played by taps through the
// gesture router: at every end of a turn the table is handed over behind the
// cover, which names the next person and takes his tap on its button. With
// the reload type the game is saved and loaded again at each hand-over, and
// a continued saved game starts behind the cover too.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "framework/app/debug/WidgetTree.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/table/dialogs/ConfirmEndTurnDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/input/ControlArea.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/LoadingScene.h"
#include "game/table/widgets/NextPlayerScene.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/PoliticsAndActions.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/game/app/GameObjectFixture.h"
#include "tests/support/PointerPlayer.h"

namespace {

class HotSeatTableTest : public gametest::GameObjectTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{1024, 768, 1024, 768}; });
        router.Init();
        router.SetClock(&civtest::PointerPlayer::Now);
        Vesk::SetGestureRouter(&router);
        device.SetSurfaceSize(1024, 768);
        device.SetDeviceSize(1024, 768);
        Vesk::SetRenderDevice(&device);
        ASSERT_NO_FATAL_FAILURE(StartGameObject());
        game->StartServices();
        hand = std::make_unique<civtest::PointerPlayer>(*game, 5, [this](float ms) { Frame(ms); });
    }
    void TearDown() override
    {
        hand.reset();
        EndGame();
        Vesk::SetRenderDevice(nullptr);
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        GameObjectTest::TearDown();
    }

    Zov::SessionConfigRef TwoPeople(int hotSeatType) const
    {
        Zov::SessionConfigRef config(new Zov::SessionConfig());
        config->gameType = Zov::kGameTypeHotSeat;
        config->hotSeatType = uint8_t(hotSeatType);
        config->seed = 17;
        config->agesToPlay = 1;
        for (int seat = 0; seat < 2; ++seat)
            config->AddPlayer(Vesk::String::Format("Person %d", seat + 1), false, seat, Vesk::String(""), 0, false,
                              false, false, false, false, seat, nullptr);
        config->AssignDefaultColours(0);
        return config;
    }
    Zov::NextPlayerScene* Cover() const
    {
        return dynamic_cast<Zov::NextPlayerScene*>(game->FindScene(Zov::kNextPlayerSceneTypeName));
    }
    Zov::GameScene* Table() const
    {
        for (uint32_t n = game->GetSceneCount(); n-- > 0;)
            if (auto* scene = dynamic_cast<Zov::GameScene*>(game->GetScene(n))) return scene;
        return nullptr;
    }
    // Frames until the cover names a person and its button answers.
    ::testing::AssertionResult CoverFor(const std::string& person)
    {
        for (int frame = 0; frame < 3000; ++frame) {
            Zov::NextPlayerScene* cover = Cover();
            if (cover && cover->IsShown() && !cover->IsWaiting()) {
                const std::string text = Duv::PlainWidgetText(cover->GetLabel()->GetText().CStr());
                if (text.find(person) == std::string::npos)
                    return ::testing::AssertionFailure() << "the cover names someone else: " << text;
                return ::testing::AssertionSuccess();
            }
            Frame(33);
        }
        return ::testing::AssertionFailure() << "no cover for " << person;
    }
    // The person at the machine ends his turn once it is his (what he did
    // not see yet is shown first): the politics are passed, the turn ended
    // and the warnings before it answered with "end anyway".
    ::testing::AssertionResult EndsTurn(int* continues = nullptr, int* discards = nullptr)
    {
        if (continues) *continues = 0;
        Vesk::RefPtr<Zov::GameSession> before = game->GetSession();
        Zov::Player* person = before ? before->GetLocalGamePlayer() : nullptr;
        bool onTurn = false;
        for (int frame = 0; frame < 3000; ++frame) {
            Vesk::RefPtr<Zov::GameSession> now = game->GetSession();
            if (now != before || (Cover() && Cover()->IsShown())) return ::testing::AssertionSuccess();
            if (now->GetTurnPlayer() == person)
                onTurn = true;
            else if (onTurn)
                return ::testing::AssertionSuccess();
            Zov::GameScene* table = Table();
            Zov::InGameControlArea* controls = table ? table->GetControlArea() : nullptr;
            if (Zov::ConfirmEndTurnDialog* warning = table ? table->GetDialogs().GetEndTurnDialog() : nullptr;
                warning && warning->IsVisible() && hand->Tap(warning->GetEndTurnButton()))
                continue;
            if (controls && controls->IsButtonEnabled(Zov::InGameControlArea::Confirm) &&
                hand->Tap(controls->GetButton(Zov::InGameControlArea::Confirm)))
                continue;
            // Too many military cards at the end of the turn: marked one by one.
            if (table && table->IsChoosingDiscards()) {
                if (TapUnmarked(table->GetRoot())) {
                    if (discards) ++*discards;
                    continue;
                }
            }
            if (controls && controls->IsButtonEnabled(Zov::InGameControlArea::Continue) &&
                hand->Tap(controls->GetButton(Zov::InGameControlArea::Continue))) {
                if (continues) ++*continues;
                // The next person is at the machine: nothing of this one's
                // table shows while the game is loaded again for him.
                for (int wait = 0; wait < 300 && game->GetSession() == before; ++wait) {
                    Frame(33);
                    Zov::GameScene* old = Table();
                    // Once the next person decides, this one's military cards lie face down.
                    Zov::Player* acting = before->GetActingPlayer();
                    if (old && acting && acting != person && !(Cover() && Cover()->IsShown()) &&
                        old->GetHand(person, true)->GetFacing() != Duv::kFacingDown)
                        return ::testing::AssertionFailure() << "the last person's military cards show while "
                                                             << acting->GetName().CStr() << " decides";
                    if (game->FindScene(Zov::kLoadingSceneTypeName) && old && &old->GetSession() == before.Get() &&
                        !(old->GetHandOverScene() && old->GetHandOverScene()->IsShown()))
                        return ::testing::AssertionFailure() << "the game is loaded again over the uncovered table";
                }
                continue;
            }
            if (controls && controls->IsButtonEnabled(Zov::InGameControlArea::PassPolitics) &&
                hand->Tap(controls->GetButton(Zov::InGameControlArea::PassPolitics)))
                continue;
            if (controls && controls->IsButtonEnabled(Zov::InGameControlArea::EndTurn) &&
                hand->Tap(controls->GetButton(Zov::InGameControlArea::EndTurn)))
                continue;
            Frame(33);
        }
        return ::testing::AssertionFailure() << "the turn never ended\n" << hand->DescribeShownWidgets();
    }
    // A tap on the first military card's mark button not pressed yet.
    bool TapUnmarked(Duv::Component* under)
    {
        auto* mark = dynamic_cast<Zov::Button*>(under);
        if (mark && under->GetName() == Vesk::String("discardMark") && mark->GetVisualState() != Zov::Button::Pressed &&
            hand->Tap(under))
            return true;
        for (const auto& child : under->GetChildren())
            if (child->IsVisible() && TapUnmarked(child.Get())) return true;
        return false;
    }
    // The scenes from the bottom: the table, the cover, the pause scene
    // with its menu button above the cover.
    std::string Stack() const
    {
        std::string names;
        for (uint32_t n = 0; n < game->GetSceneCount(); ++n)
            if (Vesk::BaseScene* scene = game->GetScene(n);
                scene->IsKindOf(Zov::kGameSceneTypeName) || scene->IsKindOf(Zov::kNextPlayerSceneTypeName) ||
                scene->IsKindOf(Zov::kPauseSceneTypeName))
                names += std::string(names.empty() ? "" : " ") + scene->GetTypeName();
        return names;
    }
    // The person named takes the machine: his tap on the cover's button.
    void TakesTheMachine(const std::string& person)
    {
        ASSERT_TRUE(CoverFor(person));
        EXPECT_EQ("GameScene NextPlayerScene PauseScene", Stack()) << "the pause menu stays at hand over the cover";
        ASSERT_TRUE(hand->Tap(Cover()->GetButton())) << "the cover's button takes no click";
        for (int frame = 0; frame < 30 && Cover()->IsShown(); ++frame) Frame(33);
        EXPECT_FALSE(Cover()->IsShown());
        Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
        ASSERT_TRUE(session);
        EXPECT_FALSE(session->IsPaused());
        ASSERT_TRUE(session->GetLocalGamePlayer());
        EXPECT_EQ(person, Duv::PlainWidgetText(session->GetLocalGamePlayer()->GetName().CStr()));
    }

    Vesk::GestureRouter router;
    Vesk::RecordingRenderDevice device;
    std::unique_ptr<civtest::PointerPlayer> hand;
};

TEST_P(HotSeatTableTest, FourHandOversEachBehindTheCoverOfThePersonWhoseTurnItIs)
{
    game->StartGame(TwoPeople(GetParam()).Get());
    const char* people[] = {"Person 1", "Person 2"};
    // The game begins behind the cover of the first person.
    ASSERT_NO_FATAL_FAILURE(TakesTheMachine(people[0]));
    for (int handOver = 1; handOver <= 4; ++handOver) {
        SCOPED_TRACE(handOver);
        // From the second round on, the one who ends his turn taps
        // "continue" once when the next is at the screen, and only he.
        int continues = 0;
        ASSERT_TRUE(EndsTurn(&continues));
        EXPECT_EQ(handOver <= 2 ? 0 : 1, continues);
        ASSERT_NO_FATAL_FAILURE(TakesTheMachine(people[handOver % 2]));
    }
}

// The turn's phase name waits under the cover and shows once the person
// whose turn it is has taken the machine.
TEST_F(HotSeatTableTest, ThePhaseNameHeldUnderTheCoverShowsOnceTheCoverGoes)
{
    game->StartGame(TwoPeople(0).Get());
    ASSERT_TRUE(CoverFor("Person 1"));
    Zov::GameScene* table = Table();
    ASSERT_TRUE(table && table->GetRoot());
    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    ASSERT_TRUE(session);
    const auto named = [&] { return uitest::FindByName(*table->GetRoot(), "FirstTurn"); };
    for (int frame = 0; frame < 30; ++frame) {
        Frame(33);
        session->RefreshTable();
        ASSERT_EQ(nullptr, named()) << "not under the cover, frame " << frame;
    }
    Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
    ASSERT_TRUE(turn);
    EXPECT_TRUE(turn->ShowsPhaseName()) << "held for later";
    ASSERT_TRUE(hand->Tap(Cover()->GetButton()));
    bool shown = false;
    for (int frame = 0; frame < 60 && !shown; ++frame) {
        Frame(33);
        shown = named() != nullptr;
    }
    EXPECT_TRUE(shown) << "the name once the cover went";
    EXPECT_FALSE(turn->ShowsPhaseName()) << "shown once";
}

INSTANTIATE_TEST_SUITE_P(InPlaceAndByReload, HotSeatTableTest, ::testing::Values(0, 1));

// A turn that ends with military cards discarded leaves the next person more
// than one event to catch up on after the reload: the cover stands over that
// catch-up, and its button still takes his tap.
TEST_F(HotSeatTableTest, TheCoverAfterADiscardTakesItsClickWhileTheEventsWait)
{
    game->StartGame(TwoPeople(1).Get());
    const char* people[] = {"Person 1", "Person 2"};
    ASSERT_NO_FATAL_FAILURE(TakesTheMachine(people[0]));
    int discards = 0;
    for (int handOver = 1; handOver <= 8 && discards == 0; ++handOver) {
        SCOPED_TRACE(handOver);
        ASSERT_TRUE(EndsTurn(nullptr, &discards));
        ASSERT_NO_FATAL_FAILURE(TakesTheMachine(people[handOver % 2]));
    }
    EXPECT_GT(discards, 0) << "no turn ended with a discard";
}

// The window turned 16:9 while the cover waits for the next person: the game
// stays behind it (nothing of the held turn is lost or shown), the cover
// still lies over the whole table, and the hand-overs go on by taps.
TEST_F(HotSeatTableTest, AResizeBehindTheCoverKeepsItOverTheWholeTableAndTheGameGoesOn)
{
    static Vesk::ScreenSize window;
    window = {1024, 768, 1024, 768};
    Vesk::VirtualScreen::SetSizeSource([] { return window; });
    game->StartGame(TwoPeople(1).Get());
    ASSERT_NO_FATAL_FAILURE(TakesTheMachine("Person 1"));
    ASSERT_TRUE(EndsTurn());
    ASSERT_TRUE(CoverFor("Person 2"));
    Zov::GameScene* table = Table();
    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    window = {1024, 576, 1024, 576};
    for (int frame = 0; frame < 10; ++frame) Frame(33);
    ASSERT_EQ(table, Table()) << "the table stays";
    ASSERT_EQ(session, game->GetSession());
    ASSERT_TRUE(Cover() && Cover()->IsShown());
    const auto corners = [this](Duv::Component* c) {
        return std::pair{gametest::OnWindow(*game, c, 0, 0), gametest::OnWindow(*game, c, c->GetWidth(), c->GetHeight())};
    };
    const auto [coverFrom, coverTo] = corners(Cover()->GetRoot());
    const auto [tableFrom, tableTo] = corners(table->GetRoot());
    EXPECT_LE(coverFrom.x, tableFrom.x + 0.5f);
    EXPECT_LE(coverFrom.y, tableFrom.y + 0.5f);
    EXPECT_GE(coverTo.x, tableTo.x - 0.5f);
    EXPECT_GE(coverTo.y, tableTo.y - 0.5f);
    EXPECT_NEAR(4.0f / 3, (tableTo.x - tableFrom.x) / (tableTo.y - tableFrom.y), 0.01f) << "the table keeps its shape";
    ASSERT_NO_FATAL_FAILURE(TakesTheMachine("Person 2"));
    ASSERT_TRUE(EndsTurn());
    ASSERT_NO_FATAL_FAILURE(TakesTheMachine("Person 1"));
}

TEST_F(HotSeatTableTest, AContinuedGameStartsBehindTheCoverWhoseButtonTakesAClick)
{
    game->StartGame(TwoPeople(1).Get());
    ASSERT_NO_FATAL_FAILURE(TakesTheMachine("Person 1"));
    ASSERT_TRUE(EndsTurn());
    ASSERT_NO_FATAL_FAILURE(TakesTheMachine("Person 2"));
    // The program is left and started again: the saved game continued.
    game->FlushSaves();
    game->ReleaseSession();
    Frame(33);
    ASSERT_TRUE(game->ContinueSavedGame("autosavehotseat"));
    ASSERT_NO_FATAL_FAILURE(TakesTheMachine("Person 2"));
    ASSERT_TRUE(EndsTurn());
    ASSERT_NO_FATAL_FAILURE(TakesTheMachine("Person 1"));
}

}  // namespace
