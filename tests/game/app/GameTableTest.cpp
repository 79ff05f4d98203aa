// A game the game object starts gets the table with the board views, and is
// played on it with the pointer: injected presses, moves and releases go
// through the gesture router and the scene dispatcher as the program's own.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "engine/app/options/Options.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/ui/cards/CardSlot.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/input/ControlArea.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/scene/TableButtons.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameScene.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/row/CardRow.h"
#include "game/table/widgets/Label.h"
#include "tests/framework/ui/UITestSupport.h"
#include "game/screens/profile/GameProfile.h"
#include "game/session/session/ColonisationDialogs.h"
#include "game/screens/settings/SettingsScene.h"
#include "game/context/DebugTools.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/dialogs/PauseWindows.h"
#include "game/screens/lobby/ZovSessionDetail.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/SessionRows.h"
#include "tests/framework/lobby/LobbyFixture.h"
#include "tests/game/screens/RecordingLink.h"
#include "game/table/scene/BaseScene.h"
#include "game/table/views/detail/CardDetailArea.h"
#include "game/table/dialogs/ConfirmEndTurnDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "framework/app/scenes/Scene.h"
#include "framework/app/scenes/SceneNames.h"
#include "framework/ui/widgets/WidgetNames.h"
#include "game/app/Game.h"
#include "game/app/ResolutionChangedDialog.h"
#include "game/screens/menu/MenuScene.h"
#include "tests/game/app/GameObjectFixture.h"
#include "tests/game/table/menus/MenuButtonFinder.h"

namespace {

class GameTableTest : public gametest::GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        // The window shows the design screen one to one.
        Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{2048, 1536, 2048, 1536}; });
        ASSERT_NO_FATAL_FAILURE(StartGameObject());
        game->StartServices();
        s_now = 1000;
        router.Init();
        router.SetClock([] { return s_now; });
        Vesk::SetGestureRouter(&router);
        dispatcher = std::make_unique<Vesk::SceneGestureDispatcher>(game.Get());
        router.AddDispatcher(dispatcher.get());
    }
    void TearDown() override
    {
        session.Reset();
        EndGame();
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        dispatcher.reset();
        GameObjectTest::TearDown();
    }

    // The person in seat 0 against two computer players.
    void StartSeededGame(int32_t seed)
    {
        Zov::SessionConfigRef config(new Zov::SessionConfig());
        config->gameType = Zov::kGameTypeSinglePlayer;
        config->seed = seed;
        config->agesToPlay = 3;
        config->AddPlayer("Ann", false, 1, Vesk::String(""), 0, true, false, false, false, false, 0, nullptr);
        for (int seat = 1; seat < 3; ++seat)
            config->AddPlayer(Vesk::String::Format("Computer %d", seat), false, 0, Vesk::String(""), 0, false,
                              false, true, false, false, seat, nullptr);
        config->AssignDefaultColours(0);
        session = game->StartGame(config.Get());
        ASSERT_TRUE(session);
        scene = dynamic_cast<Zov::GameScene*>(&session->GetPresenter());
        ASSERT_TRUE(scene) << "the game object attached the table";
    }
    void Step(float ms = 33)
    {
        game->Update(ms);
        game->Render(false);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    Zov::Player* Person() const { return session->GetPlayerAt(0); }
    Zov::TableModel& Table() const { return *session->GetTable(); }
    bool PersonToAct() const
    {
        Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
        return turn && session->GetCurrentState() == turn && session->GetTurnPlayer() == Person() &&
               turn->IsInActions() && !scene->GetShownDialogView();
    }
    // Frames until the person acts; shown dialogs are closed with their OK button.
    bool RunUntilPersonActs()
    {
        return RunUntil([&] {
            if (PersonToAct()) return true;
            if (Duv::Area* dialog = scene->GetShownDialogView()) ClickOn(dialog->GetChildren().back().Get());
            return false;
        });
    }
    static Duv::Vec2f CentreOf(Duv::Component* c)
    {
        return c->DisplayedLocalToWorld(c->GetWidth() / 2, c->GetHeight() / 2);
    }
    Vesk::ScreenPoint OnWindow(Duv::Component* c, float x, float y) const { return gametest::OnWindow(*game, c, x, y); }
    void Click(float x, float y)
    {
        game->ApplyScreenTransform();
        router.HandleButton(0, true, int32_t(x), int32_t(y));
        s_now += 50;
        router.HandleButton(0, false, int32_t(x), int32_t(y));
        s_now += 400;
    }
    void ClickOn(Duv::Component* c)
    {
        Step(0);
        const Vesk::ScreenPoint p = OnWindow(c, c->GetWidth() / 2, c->GetHeight() / 2);
        Click(p.x, p.y);
    }
    void DoubleClick(float x, float y)
    {
        game->ApplyScreenTransform();
        for (int i = 0; i < 2; ++i) {
            router.HandleButton(0, true, int32_t(x), int32_t(y));
            s_now += 40;
            router.HandleButton(0, false, int32_t(x), int32_t(y));
            s_now += 60;
        }
        s_now += 600;
    }
    void DragFromTo(float x0, float y0, float x1, float y1)
    {
        game->ApplyScreenTransform();
        router.HandleButton(0, true, int32_t(x0), int32_t(y0));
        for (int i = 1; i <= 8; ++i) {
            s_now += 30;
            router.HandleMotion(int32_t(x0 + (x1 - x0) * float(i) / 8), int32_t(y0 + (y1 - y0) * float(i) / 8));
            Step(0);
        }
        s_now += 30;
        router.HandleButton(0, false, int32_t(x1), int32_t(y1));
        s_now += 600;
    }
    int FirstTakeable() const
    {
        for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
            Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
            if (card && Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i)) return i;
        }
        return -1;
    }
    Duv::Card* RowView(int position) const { return scene->GetRowSlot(position)->GetCard(); }

    static inline uint64_t s_now = 0;
    Vesk::GestureRouter router;
    std::unique_ptr<Vesk::SceneGestureDispatcher> dispatcher;
    Vesk::RefPtr<Zov::GameSession> session;
    Zov::GameScene* scene = nullptr;
};

TEST_F(GameTableTest, AStartedGameIsPlayedOnTheBoardViewsWithThePointer)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    // The board views, not the stand-ins: the row of thirteen positions and the card faces.
    ASSERT_TRUE(dynamic_cast<Zov::CardRow*>(scene->GetCardRow()));
    ASSERT_TRUE(RunUntilPersonActs());
    Step(0);
    for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
        const Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
        ASSERT_EQ(card != nullptr, RowView(i) != nullptr) << "position " << i;
        if (card) { EXPECT_TRUE(dynamic_cast<Zov::MyCard*>(RowView(i))) << "a card face at position " << i; }
    }
    Duv::PlayerHand* civilHand = scene->GetHand(Person(), false);
    ASSERT_TRUE(civilHand);
    const size_t hand = Table().GetHand(0).GetCivilCards().size();

    // A click opens the card in the detail view and takes nothing.
    int position = FirstTakeable();
    ASSERT_GE(position, 0);
    Zov::CardInstance* card = Table().GetCardRow().GetCardAt(position);
    ClickOn(RowView(position));
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_EQ(card, scene->GetDetailCard());
    EXPECT_EQ(hand, Table().GetHand(0).GetCivilCards().size());
    ClickOn(RowView(position));
    for (int i = 0; i < 12; ++i) Step();
    EXPECT_EQ(nullptr, scene->GetDetailCard());

    // A double click takes it into the hand the table shows.
    Step(0);
    Duv::Vec2f p = CentreOf(RowView(position));
    DoubleClick(p.x, p.y);
    Step();
    ASSERT_EQ(hand + 1, Table().GetHand(0).GetCivilCards().size()) << "the double click took the card";
    EXPECT_EQ(-1, Table().GetCardRow().IndexOfCard(card));
    Step(0);
    EXPECT_EQ(int(hand + 1), civilHand->GetCardCount()) << "the hand's fan shows it";

    // The first round gives one action: the end-turn button ends the turn;
    // the computer players move and the person's next turn comes.
    const size_t events = session->GetSaver().GetEvents().size();
    Zov::InGameControlArea& controls = *scene->GetControlArea();
    ASSERT_TRUE(RunUntil([&] { return controls.IsButtonShown(Zov::InGameControlArea::EndTurn); }, 50));
    ClickOn(controls.GetButton(Zov::InGameControlArea::EndTurn));
    ASSERT_TRUE(RunUntil([&] { return session->GetTurnPlayer() != Person(); })) << "the turn ended";
    ASSERT_TRUE(RunUntilPersonActs()) << "the computer players moved and it is the person's turn again";
    EXPECT_GT(session->GetSaver().GetEvents().size(), events + 2) << "the computer players' moves";

    // A drag off the row onto the board takes a card.
    const size_t civil = Table().GetHand(0).GetCivilCards().size();
    position = FirstTakeable();
    ASSERT_GE(position, 0);
    card = Table().GetCardRow().GetCardAt(position);
    p = CentreOf(RowView(position));
    DragFromTo(p.x, p.y, 1000, 900);
    Step();
    EXPECT_EQ(civil + 1, Table().GetHand(0).GetCivilCards().size()) << "the drag took the card";
    EXPECT_EQ(-1, Table().GetCardRow().IndexOfCard(card));
}

using menutest::FindMenuButton;

TEST_F(GameTableTest, TheProfilesReplaySpeedSetsTheWaitBetweenTheComputerPlayersSteps)
{
    auto* profile = dynamic_cast<Zov::Profile*>(game->GetCurrentProfile());
    ASSERT_TRUE(profile);
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(5));
    struct Case {
        int32_t speed;
        int delay;
    };
    for (const Case& c : {Case{Zov::kReplayInstant, 0}, Case{Zov::kReplayFast, 1000}, Case{Zov::kReplayMedium, 2500},
                          Case{Zov::kReplayMediumInfo, 2000}, Case{Zov::kReplayOnTap, 0}}) {
        SCOPED_TRACE(c.speed);
        profile->SetTurnReplayAI(c.speed);
        EXPECT_EQ(c.speed, session->GetOpponentStepsSetting());
        EXPECT_EQ(c.delay, session->GetOpponentStepDelay());
    }
}

// The rules a player last bid or passed under in a colonisation auction are
// his profile's (the auction's help opens by itself when he meets the others).
TEST_F(GameTableTest, TheColonisationRulesLastBidUnderAreKeptInTheProfile)
{
    auto* profile = dynamic_cast<Zov::Profile*>(game->GetCurrentProfile());
    ASSERT_TRUE(profile);
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(5));
    Zov::SessionPresenter& table = session->GetPresenter();
    for (int digital : {1, 0, 1}) {
        SCOPED_TRACE(digital);
        table.SetUserSetting(Zov::kLastColonisationDigitalSetting, digital);
        EXPECT_EQ(digital != 0, profile->GetLastColonisationDigital());
        EXPECT_EQ(digital, table.GetUserSetting(Zov::kLastColonisationDigitalSetting, -1));
    }
}

// The computer players' steps wait the chosen replay speed's delays in time:
// a slow frame rate (software drawing, a loaded machine) makes their turns
// no longer, and the instant speed makes them much shorter.
TEST_F(GameTableTest, TheComputerPlayersTurnsTakeTheirDelaysInTimeWhateverTheFrameRate)
{
    auto* profile = dynamic_cast<Zov::Profile*>(game->GetCurrentProfile());
    ASSERT_TRUE(profile);
    // Milliseconds of game time the computer players hold the table in
    // rounds 1 and 2, the person taking a card and ending each turn.
    const auto computersTime = [&](int32_t speed, float frameMs) -> float {
        profile->SetTurnReplayAI(speed);
        StartSeededGame(11);
        if (!session) return -1;
        Zov::InGameControlArea& controls = *scene->GetControlArea();
        float waited = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if (!RunUntilPersonActs()) return -1;
            Step(0);
            if (const int position = FirstTakeable(); position >= 0) {
                const Duv::Vec2f p = CentreOf(RowView(position));
                DoubleClick(p.x, p.y);
            }
            for (int frame = 0; session->GetTurnPlayer() == Person(); ++frame) {
                if (frame > 500) return -1;
                Zov::ConfirmEndTurnDialog* warning = scene->GetDialogs().GetEndTurnDialog();
                if (warning && warning->IsVisible())
                    ClickOn(warning->GetEndTurnButton());
                else if (controls.IsButtonShown(Zov::InGameControlArea::EndTurn) && frame % 10 == 0)
                    ClickOn(controls.GetButton(Zov::InGameControlArea::EndTurn));
                Step();
            }
            for (int frame = 0; session->GetTurnPlayer() != Person(); ++frame) {
                if (frame > 5000) return -1;
                if (Duv::Area* dialog = scene->GetShownDialogView()) ClickOn(dialog->GetChildren().back().Get());
                Step(frameMs);
                waited += frameMs;
            }
        }
        return waited;
    };
    std::map<std::pair<int32_t, float>, float> took;
    for (int32_t speed : {Zov::kReplayInstant, Zov::kReplayMediumInfo})
        for (float frameMs : {33.0f, 200.0f}) {
            SCOPED_TRACE(testing::Message() << "speed " << speed << ", frames of " << frameMs << " ms");
            const float ms = computersTime(speed, frameMs);
            ASSERT_GT(ms, 0) << "the game went on to the person's third turn";
            took[std::make_pair(speed, frameMs)] = ms;
        }
    const auto at = [&](int32_t speed, float frameMs) { return took[std::make_pair(speed, frameMs)]; };
    for (int32_t speed : {Zov::kReplayInstant, Zov::kReplayMediumInfo}) {
        // A frame ends each step, so slow frames add a little to every one.
        EXPECT_LT(at(speed, 200.0f), at(speed, 33.0f) * 1.5f) << "speed " << speed;
        EXPECT_GT(at(speed, 200.0f), at(speed, 33.0f) * 0.8f) << "speed " << speed;
    }
    EXPECT_LT(at(Zov::kReplayInstant, 33.0f) * 1.5f, at(Zov::kReplayMediumInfo, 33.0f));
}

TEST_F(GameTableTest, ARowCardIsTakenWithTheButtonOfItsActionMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    Step(0);
    const int position = FirstTakeable();
    ASSERT_GE(position, 0);
    Zov::CardInstance* card = Table().GetCardRow().GetCardAt(position);
    const size_t hand = Table().GetHand(0).GetCivilCards().size();
    const size_t events = session->GetSaver().GetEvents().size();
    ClickOn(RowView(position));
    for (int i = 0; i < 30; ++i) Step();
    ASSERT_EQ(card, scene->GetDetailCard());
    Zov::ActionButton* take = FindMenuButton(scene->GetRoot(), "take_civil");
    ASSERT_TRUE(take) << "the detail shows the card's menu with its take button";
    ASSERT_FALSE(take->IsDisabled());
    ClickOn(take);
    Step();
    EXPECT_EQ(hand + 1, Table().GetHand(0).GetCivilCards().size()) << "the menu's button took the card";
    EXPECT_EQ(-1, Table().GetCardRow().IndexOfCard(card));
    EXPECT_EQ(events + 1, session->GetSaver().GetEvents().size()) << "exactly one event";
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(nullptr, scene->GetDetailCard()) << "the detail closed with its menu";
}

}  // namespace

namespace {

// A take the person cannot afford: its disabled button says why beside
// itself and posts nothing.
TEST_F(GameTableTest, ADisabledMenuButtonSaysWhyAndPostsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    Step(0);
    int position = -1;
    for (int i = Zov::CardRowModel::kSlotCount - 1; i >= 0 && position < 0; --i) {
        Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
        if (card && !Person()->GetImage()->CanTakeCardAt(card->GetCivil(), i)) position = i;
    }
    ASSERT_GE(position, 0) << "the first round's single civil action cannot pay the far end of the row";
    const size_t events = session->GetSaver().GetEvents().size();
    ClickOn(RowView(position));
    for (int i = 0; i < 30; ++i) Step();
    Zov::ActionButton* take = FindMenuButton(scene->GetRoot(), "take_civil");
    ASSERT_TRUE(take);
    ASSERT_TRUE(take->IsDisabled());
    ASSERT_FALSE(take->GetDisabledText().IsEmpty());
    ClickOn(take);
    Step();
    EXPECT_EQ(events, session->GetSaver().GetEvents().size()) << "nothing posted";
    Zov::ActionMenu* menu = Zov::ActionMenu::FindEnclosing(take);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->GetDisabledTextArea()) << "the reasons are shown beside the button";
    EXPECT_TRUE(menu->GetDisabledTextArea()->GetParent());
    EXPECT_NE(nullptr, scene->GetDetailCard()) << "the card's detail stays open";
}

// A game the game object starts speaks the loaded string tables: hints and
// the game log show texts, not their keys.
TEST_F(GameTableTest, AStartedGameReadsItsTextsFromTheLoadedTables)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(session->GetGameStrings());
    EXPECT_EQ(game->GetGameStrings().Get(), session->GetGameStrings());
    session->Activate();
    const std::string hint = Zov::FormatGameText("hint-setup").CStr();
    EXPECT_NE("hint-setup", hint);
    EXPECT_EQ(std::string::npos, hint.find("There is no string")) << hint;
}

TEST_F(GameTableTest, ThePauseMenusWayToTheMainMenuIsTheGameObjectsDeferredSwitch)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    Zov::PauseScene* menu = scene->GetPauseScene();
    ASSERT_NE(nullptr, menu) << "the table pushed its menu above itself";
    ClickOn(menu->GetMenuButton());
    for (int i = 0; i < 20; ++i) Step();
    ASSERT_TRUE(menu->IsMenuOpen());
    EXPECT_EQ(Zov::kNavigateNone, game->GetPendingNavigation());
    ClickOn(menu->GetMenuOrLobbyButton().area);
    EXPECT_EQ(Zov::kNavigateMainMenu, game->GetPendingNavigation()) << "carried out on the next update";
    EXPECT_FALSE(menu->IsMenuOpen());
}

// A game left for the main menu leaves nothing of its table behind: the
// table, its boards and log go with their scenes (the launcher kept the last
// table, the whole of it, until the next game was made).
TEST_F(GameTableTest, AGameLeftForTheMainMenuLeavesNothingOfItsTableBehind)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    Vesk::SoftRef<Zov::GameScene> table(scene);
    scene = nullptr;
    session.Reset();
    game->RequestMainMenu();
    for (int i = 0; i < 30 && !game->FindScene(Zov::kMenuSceneTypeName); ++i) Step();
    ASSERT_TRUE(game->FindScene(Zov::kMenuSceneTypeName));
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(nullptr, table.Get());
}

// An account's other running game, opened from the pause menu, shows in the
// game's own session panel, made by the game object's table host.
class PauseLobbyTest : public GameTableTest {
protected:
    void TearDown() override
    {
        if (game) game->AttachServerLink(nullptr);
        GameTableTest::TearDown();
    }
    screentest::RecordingLink link;
};

TEST_F(PauseLobbyTest, ThePauseMenusRunningGameOpensInTheGamesOwnSessionPanel)
{
    Vesk::RefPtr<Vesk::OnlineAccount> account = lobbytest::Account(1, "ann");
    ASSERT_TRUE(game->GetCurrentProfile());
    game->GetCurrentProfile()->SetOnlineAccount(account.Get());
    // The lobby model over a link, as a started program has it.
    link.account = account;
    link.state = Vesk::kNetConnected;
    game->AttachServerLink(&link);
    game->StartLobby();
    Duv::LobbyData* lobby = game->GetLobbyData();
    ASSERT_TRUE(lobby);
    lobby->OnLogin(account.Get());
    lobby->OnNetMessage(lobbytest::Read<Duv::LobbyGetListResponse>(
                            "{timestamp: \"777\", session_list: {running_sessions: [" +
                            lobbytest::SessionYaml(9, 2, {1, 2}) + "]}}")
                            .Get());
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    Zov::PauseScene* menu = scene->GetPauseScene();
    ASSERT_TRUE(menu);
    ClickOn(menu->GetMenuButton());
    for (int i = 0; i < 20; ++i) Step();
    Duv::RunningSessionAdapter* adapter = menu->GetRunningSessionsAdapter();
    ASSERT_TRUE(adapter && menu->GetRunningSessionsList());
    ASSERT_EQ(1, adapter->GetCount());
    ClickOn(menu->GetRunningSessionsList()->GetActiveView(0));
    for (int i = 0; i < 20; ++i) Step();
    ASSERT_TRUE(menu->GetSessionDialog());
    auto* detail = dynamic_cast<Zov::ZovSessionDetail*>(menu->GetSessionDialog()->GetDetail());
    ASSERT_TRUE(detail) << "the game's panel, not the framework's";
    EXPECT_EQ(9, detail->GetSession()->sessionId);
    game->GetCurrentProfile()->SetOnlineAccount(nullptr);
}

// The window resized in the middle of a game: the game goes on at the table
// it has (a table built anew would lose what the session holds back), the
// table and the scenes over it keep their proportions, whole in the window,
// and a click still takes what is drawn under it. The next screen is built
// for the window's shape.
TEST_F(GameTableTest, AResizedWindowKeepsTheGameWhereItIsAndTheTableInProportion)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    static Vesk::ScreenSize window;
    Vesk::VirtualScreen::SetSizeSource([] { return window; });
    const size_t events = session->GetSaver().GetEvents().size();
    Duv::Area* table = scene->GetRoot();
    Duv::Area* pauseButton = scene->GetPauseScene()->GetMenuButton();
    const float buttonShape = pauseButton->GetWidth() / pauseButton->GetHeight();
    struct Case {
        const char* name;
        int32_t width, height;
        float left, top, scale;  // where the 2048 x 1536 table lies on the window
    };
    for (const Case& c : {Case{"21:9, bars at the sides", 2560, 1080, 560, 0, 0.703125f},
                          Case{"taller than 4:3, bars above and below", 1600, 1536, 0, 168, 0.78125f},
                          Case{"16:9", 2048, 1152, 256, 0, 0.75f}}) {
        SCOPED_TRACE(c.name);
        window = {c.width, c.height, c.width, c.height};
        for (int i = 0; i < 5; ++i) Step();
        ASSERT_EQ(scene, game->GetRootScene()) << "the game stays";
        ASSERT_EQ(session.Get(), game->GetSession().Get());
        EXPECT_TRUE(PersonToAct());
        EXPECT_EQ(c.width, game->GetVirtualScreen()->GetDeviceWidth());

        const Vesk::ScreenPoint topLeft = OnWindow(table, 0, 0);
        const Vesk::ScreenPoint bottomRight = OnWindow(table, table->GetWidth(), table->GetHeight());
        EXPECT_NEAR(c.left, topLeft.x, 1);
        EXPECT_NEAR(c.top, topLeft.y, 1);
        EXPECT_NEAR(2048 * c.scale, bottomRight.x - topLeft.x, 1);
        EXPECT_NEAR(1536 * c.scale, bottomRight.y - topLeft.y, 1);
        const Vesk::ScreenPoint a = OnWindow(pauseButton, 0, 0);
        const Vesk::ScreenPoint b = OnWindow(pauseButton, pauseButton->GetWidth(), pauseButton->GetHeight());
        EXPECT_NEAR(buttonShape, (b.x - a.x) / (b.y - a.y), 0.02) << "the pause menu's button keeps its shape";

        // A click on a row card shows it in the detail; a second one closes it.
        const int position = FirstTakeable();
        ASSERT_GE(position, 0);
        ClickOn(RowView(position));
        for (int i = 0; i < 12; ++i) Step();
        EXPECT_EQ(Table().GetCardRow().GetCardAt(position), scene->GetDetailCard()) << "the click took the card";
        ClickOn(RowView(position));
        for (int i = 0; i < 12; ++i) Step();
        EXPECT_EQ(nullptr, scene->GetDetailCard());
    }
    EXPECT_EQ(events, session->GetSaver().GetEvents().size()) << "nothing taken back or added";

    // The menu after the game is built for the window as it is now.
    game->RequestMainMenu();
    for (int i = 0; i < 5; ++i) Step();
    ASSERT_STREQ(Zov::kMenuSceneTypeName, game->GetRootScene()->GetTypeName());
    EXPECT_EQ(1152, game->GetVirtualScreen()->GetDesignHeight());
    EXPECT_EQ(1152, static_cast<Duv::Scene*>(game->GetRootScene())->GetRoot()->GetHeight());
    EXPECT_NEAR(0.75f, game->GetScreenRatio(), 1e-4);
}

// The keep-or-revert question: a newer one closes the older without an
// answer; the revert button counts the seconds down, and unanswered the
// window kept before comes back.
TEST_F(GameTableTest, TheKeepOrRevertQuestionCountsDownAndUnansweredGoesBack)
{
    Vesk::Options& options = *game->GetOptions();
    options.SetBool("fullscreen", false);
    options.SetBool("old_fullscreen", false);
    options.SetInt("old_w_wide", 1024);
    options.SetInt("old_w_height", 768);
    options.SetInt("w_wide", 1280);
    options.SetInt("w_height", 720);
    for (int i = 0; i < 5; ++i) Step();  // the main menu in place
    game->ShowResolutionChangedDialog();
    Vesk::RefPtr<Zov::ResolutionChangedDialog> older(game->GetResolutionDialog());
    game->ShowResolutionChangedDialog();
    Zov::ResolutionChangedDialog* question = game->GetResolutionDialog();
    ASSERT_TRUE(older && question && older.Get() != question);
    for (int i = 0; i < 5; ++i) Step(0);
    EXPECT_TRUE(older->IsAnswered());
    EXPECT_FALSE(game->IsSkippingNextResolutionCheck()) << "the older question closed without a revert";
    EXPECT_EQ(1280, options.GetInt("w_wide", 0));
    int questions = 0;
    for (uint32_t i = 0; i < game->GetSceneCount(); ++i)
        questions += game->GetScene(i)->IsKindOf(Duv::kUIWindowSceneTypeName) ? 1 : 0;
    EXPECT_EQ(1, questions);

    EXPECT_EQ("The display setting has changed. Keep it? Without an answer the previous setting comes back.",
              std::string(question->GetTextArea()->GetText().CStr()));
    EXPECT_EQ("Keep", std::string(question->GetKeepButton()->GetText().CStr()));
    struct Tick {
        float ms;
        const char* caption;
        bool reverted;
    };
    EXPECT_EQ("Revert (12)", std::string(question->GetRevertButton()->GetText().CStr()));
    for (const Tick& t : {Tick{2, "Revert (11)", false}, Tick{11000, "Revert (0)", false},
                          Tick{999, "Revert (0)", false}, Tick{1, "Revert (0)", true}}) {
        question->Update(t.ms);
        EXPECT_EQ(t.caption, std::string(question->GetRevertButton()->GetText().CStr())) << t.ms;
        EXPECT_EQ(t.reverted, game->IsSkippingNextResolutionCheck()) << t.ms;
    }
    EXPECT_EQ(1024, options.GetInt("w_wide", 0));
    EXPECT_EQ(768, options.GetInt("w_height", 0));
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_FALSE(game->FindScene(Duv::kUIWindowSceneTypeName)) << "the question went";
}

// A window changed in the settings during a game: the question's keep leaves
// the game where it is (no way back to the main menu) and makes the window
// the one a later revert comes back to.
TEST_F(GameTableTest, KeepingANewWindowInAGameLeavesTheGameWhereItIsAndARevertReturnsToIt)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    static Vesk::ScreenSize window;
    window = {2048, 1536, 2048, 1536};
    Vesk::VirtualScreen::SetSizeSource([] { return window; });
    Vesk::Options& options = *game->GetOptions();
    options.SetBool("fullscreen", false);
    const auto changeInTheSettings = [&](int32_t width, int32_t height) {
        game->SetUserResolutionChange(true);
        window = {width, height, width, height};
        for (int i = 0; i < 3; ++i) Step();
    };
    changeInTheSettings(2048, 1152);
    Zov::ResolutionChangedDialog* question = game->GetResolutionDialog();
    ASSERT_TRUE(question);
    ClickOn(question->GetKeepButton());
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_TRUE(question->IsAnswered());
    EXPECT_EQ(Zov::kNavigateNone, game->GetPendingNavigation());
    EXPECT_EQ(scene, game->GetRootScene()) << "the game stays";
    EXPECT_TRUE(PersonToAct());
    EXPECT_FALSE(game->FindScene(Duv::kUIWindowSceneTypeName)) << "the question went";
    EXPECT_FALSE(options.GetBool("old_fullscreen", true));
    EXPECT_EQ(2048, options.GetInt("old_w_wide", 0));
    EXPECT_EQ(1152, options.GetInt("old_w_height", 0));

    changeInTheSettings(2560, 1080);
    question = game->GetResolutionDialog();
    ASSERT_TRUE(question);
    ClickOn(question->GetRevertButton());
    EXPECT_TRUE(game->IsSkippingNextResolutionCheck());
    EXPECT_EQ(2048, options.GetInt("w_wide", 0));
    EXPECT_EQ(1152, options.GetInt("w_height", 0));
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(scene, game->GetRootScene());
}

TEST_F(GameTableTest, ThePauseMenusOptionsOpenAboveItAndAgainAfterTheyLeftTheStack)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    Zov::PauseScene* menu = scene->GetPauseScene();
    ASSERT_NE(nullptr, menu);
    int shown = 0;
    game->SetUsageSink([&shown](const char* code, const Zov::ScreenHost::UsageParams&) {
        if (std::string(code) == "OP") ++shown;
    });
    for (int round = 0; round < 3; ++round) {
        ClickOn(menu->GetMenuButton());
        for (int i = 0; i < 20; ++i) Step();
        ASSERT_TRUE(menu->IsMenuOpen());
        ClickOn(menu->GetOptionsButton().area);
        auto* options = dynamic_cast<Zov::SettingsScene*>(game->FindScene(Zov::kSettingsSceneTypeName));
        ASSERT_NE(nullptr, options) << "round " << round;
        EXPECT_EQ(round + 1, shown) << "one showing, one report";
        EXPECT_TRUE(options->IsShown());
        EXPECT_GT(game->GetSceneIndex(options), game->GetSceneIndex(menu)) << "above the menu";
        EXPECT_TRUE(menu->IsSuspended()) << "the pause screen sleeps under them";
        if (round == 0) {
            // Hidden, they stay for the next time, and the pause screen wakes.
            EXPECT_TRUE(options->OnBackPressed());
            EXPECT_FALSE(options->IsShown());
            EXPECT_FALSE(menu->IsSuspended());
            EXPECT_EQ(options, game->FindScene(Zov::kSettingsSceneTypeName));
        } else {
            game->RemoveScene(options);
        }
        for (int i = 0; i < 5; ++i) Step();
    }
    game->SetUsageSink(nullptr);
}

}  // namespace

namespace {

// A run with debugging enabled, in debug mode.
class ValueEditingTest : public GameTableTest {
protected:
    void SetUp() override
    {
        debugging = true;
        GameTableTest::SetUp();
        if (game) game->SetDebugFlag(true);
    }
    void SwitchInThePauseMenu()
    {
        Zov::PauseScene* menu = scene->GetPauseScene();
        ASSERT_TRUE(menu && menu->GetEditToggle()) << "debug mode's toggle";
        ClickOn(menu->GetMenuButton());
        for (int i = 0; i < 20; ++i) Step();
        ASSERT_TRUE(menu->IsMenuOpen());
        ClickOn(menu->GetEditToggle());
        EXPECT_EQ(game->IsValueEditingEnabled() ? Zov::Button::Pressed : Zov::Button::Normal,
                  menu->GetEditToggle()->GetVisualState());
        ClickOn(menu->GetResumeButton().area);
        for (int i = 0; i < 20; ++i) Step();
        ASSERT_FALSE(menu->IsMenuOpen());
    }
    bool EditorShown() const
    {
        auto* editor = dynamic_cast<Zov::BaseScene*>(session->GetEditValuesScene());
        return editor && editor->IsOverlayShown();
    }
};

// In a run with debugging enabled, a click on the nation ratings opens the
// value editor only while value editing is switched on in the pause menu.
TEST_F(ValueEditingTest, TheNationRatingsOpenTheEditorOnlyWhileThePauseMenusSwitchIsOn)
{
    if constexpr (!Zov::kDebugTools) GTEST_SKIP() << "a build without the developer tools has no editor";
    ASSERT_TRUE(game->GetDebugConsole());
    EXPECT_FALSE(game->IsValueEditingEnabled()) << "off at start";
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    const auto clickCulture = [&] {
        ClickOn(scene->GetRatingPart('c'));
        for (int i = 0; i < 10; ++i) Step();
    };

    clickCulture();
    EXPECT_FALSE(EditorShown()) << "off";
    ASSERT_TRUE(scene->GetViewDetail());
    EXPECT_FALSE(scene->GetViewDetail()->IsEditMode());

    ASSERT_NO_FATAL_FAILURE(SwitchInThePauseMenu());
    EXPECT_TRUE(game->IsValueEditingEnabled());
    EXPECT_TRUE(scene->GetViewDetail()->IsEditMode()) << "the card detail's edits follow the switch";
    clickCulture();
    ASSERT_TRUE(EditorShown()) << "on";
    static_cast<Zov::BaseScene*>(session->GetEditValuesScene())->ShowOverlayWindow(false);
    for (int i = 0; i < 10; ++i) Step();

    ASSERT_NO_FATAL_FAILURE(SwitchInThePauseMenu());
    EXPECT_FALSE(game->IsValueEditingEnabled());
    clickCulture();
    EXPECT_FALSE(EditorShown()) << "off again";
    EXPECT_FALSE(scene->GetViewDetail()->IsEditMode());
}

}  // namespace

namespace {

Duv::Component* FindNamed(Duv::Component* c, const char* name)
{
    if (!c) return nullptr;
    if (c->GetName() == Vesk::String(name)) return c;
    for (const auto& child : c->GetChildren())
        if (Duv::Component* found = FindNamed(child.Get(), name)) return found;
    return nullptr;
}

// The faces of a started game show their names and texts in the game's
// styles, the row's small faces in type large enough for their size.
TEST_F(GameTableTest, CardFacesShowTheirNamesAndTextsInTheGamesStyles)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    Step(0);
    int titled = 0;
    for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
        auto* face = dynamic_cast<Zov::MyCard*>(RowView(i));
        if (!face) continue;
        SCOPED_TRACE(face->GetName().CStr());
        Duv::Component* named = FindNamed(face, "title");
        if (!named) continue;
        auto* title = dynamic_cast<Zov::Label*>(named);
        ASSERT_TRUE(title) << "a label of the game's styles";
        EXPECT_FALSE(std::string(title->GetText().CStr()).empty()) << "the name from the game's tables";
        EXPECT_EQ(Zov::kStyleCardTitle, title->GetStyle());
        // A row face is drawn at well under half its size: its name must stay large.
        EXPECT_GE(title->GetFontSize() * face->GetWorldScaleX(), 20) << "design units";
        ++titled;
    }
    EXPECT_GT(titled, 5);
}

}  // namespace

namespace {

// After a failed consistency check the table offers a bug report: its window
// opens over the table by the report button and its close button puts the
// table back under the pointer.
TEST_F(GameTableTest, TheBugReportWindowOpensByItsButtonAndClosesByItsCloseButton)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    scene->ShowConsistencyReport(Vesk::String("a check failed"));
    Step();
    Duv::Component* report = FindNamed(scene->GetRoot(), "reportButton");
    ASSERT_TRUE(report && report->IsVisible());
    ClickOn(report);
    for (int i = 0; i < 20; ++i) Step();
    auto* window = dynamic_cast<Duv::Scene*>(game->FindScene(Duv::kUIWindowSceneTypeName));
    ASSERT_TRUE(window) << "the report's window over the table";
    Duv::Component* close = FindNamed(window->GetRoot(), "closeButton");
    ASSERT_TRUE(close && close->IsVisible());
    ClickOn(close);
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(nullptr, game->FindScene(Duv::kUIWindowSceneTypeName)) << "closed";
}

}  // namespace

namespace {

// A new age takes up to two yellow tokens from every player: on the table
// they leave the person's yellow bank and fly into the table's supply, whose
// count is the model's.
TEST_F(GameTableTest, TheYellowTokensANewAgeTakesFlyFromTheBankIntoTheTablesSupply)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    auto* banks = dynamic_cast<Zov::TokenBanks*>(FindNamed(scene->GetRoot(), "_tokenBanks"));
    ASSERT_TRUE(banks) << "the person's banks are shown";
    Duv::TokenBank* supply = scene->GetYellowSupplyBank();
    ASSERT_TRUE(supply);
    EXPECT_EQ(Table().GetSupply(Zov::BankYellow), supply->GetTokenCount()) << "the supply follows the model";
    const int before = banks->GetYellowTokenCount();
    ASSERT_GE(before, 2);
    const int supplyBefore = supply->GetTokenCount();

    session->StartAge(2);
    EXPECT_EQ(before - 2, banks->GetYellowTokenCount()) << "two tokens left the person's bank";
    EXPECT_EQ(Table().GetSupply(Zov::BankYellow), supply->GetTokenCount());
    EXPECT_GE(supply->GetTokenCount(), supplyBefore + 2);
    int flying = 0;
    for (const auto& token : supply->GetTokens()) flying += token->IsAnimating() ? 1 : 0;
    EXPECT_GE(flying, 2) << "they fly into the supply";
    for (int i = 0; i < 45; ++i) Step();
    for (const auto& token : supply->GetTokens()) EXPECT_FALSE(token->IsAnimating()) << "and land within a second";
}

// The war theme plays while the person has a war to face and leaves with it.
TEST_F(GameTableTest, TheWarThemePlaysWhileThePersonHasAWarWaiting)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    session->UpdateMusic();
    EXPECT_EQ(2 + session->GetAge(), game->GetCurrentMusicTrack()) << "the age's music";
    Zov::UnresolvedActionRef war(new Zov::UnresolvedAction(nullptr, 0, 0));
    Person()->GetImage()->wars.push_back(war);
    session->UpdateMusic();
    EXPECT_EQ(7, game->GetCurrentMusicTrack());
    Person()->GetImage()->wars.clear();
    session->UpdateMusic();
    EXPECT_EQ(2 + session->GetAge(), game->GetCurrentMusicTrack()) << "back to the age's music";
}

// A tutorial table brings the banks in one by one: a bank slides in from the
// left edge; the free workers make room only while shown.
TEST_F(GameTableTest, TheBanksOfATutorialTableComeInStepByStep)
{
    ASSERT_NO_FATAL_FAILURE(StartSeededGame(11));
    ASSERT_TRUE(RunUntilPersonActs());
    Zov::TokenBanks* banks = dynamic_cast<Zov::TokenBanks*>(FindNamed(scene->GetRoot(), "_tokenBanks"));
    ASSERT_TRUE(banks);
    Duv::Component* pool = banks->GetWorkerPool();
    scene->SetBlueBankShown(false, false);
    scene->SetYellowBankShown(false, false);
    scene->SetWorkerPoolShown(false, false);
    EXPECT_FALSE(banks->GetBlueBank()->IsVisible());
    EXPECT_EQ(-banks->GetBlueBank()->GetWidth(), banks->GetBlueBank()->GetX());
    EXPECT_FALSE(pool->IsVisible());

    scene->SetBlueBankShown(true, false);
    EXPECT_TRUE(banks->GetBlueBank()->IsVisible());
    EXPECT_EQ(Zov::TokenBanks::kBlueHomeX, banks->GetBlueBank()->GetX());
    EXPECT_FALSE(pool->IsVisible()) << "a hidden pool stays hidden";

    scene->SetWorkerPoolShown(true, false);
    EXPECT_TRUE(pool->IsVisible());
    EXPECT_EQ(Zov::TokenBanks::kPoolHomeX, pool->GetX()) << "beside a shown bank, at home";
    scene->SetBlueBankShown(false, true);
    EXPECT_EQ(225, pool->GetX()) << "alone it moves left";
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_FALSE(banks->GetBlueBank()->IsVisible());
}

}  // namespace
