// What the game waits for, as others see it: the acting player (the others'
// undo history, the server's waited players, the table turned to him), the
// lobby's situation code of an online game, and the hot-seat hand-over.
#include "game/session/states/ColonisationState.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

class TurningPresenter : public RecordingPresenter {
public:
    void SwitchToPlayer(Player* player, bool force) override { shown.push_back("switch " + std::to_string(player->GetId())); }
    void HandOverTo(Player* player) override { shown.push_back("hand-over " + std::to_string(player->GetId())); }
    void ShowLobbyStatus(Player* player, bool visible, int code) override
    {
        shown.push_back("status " + std::to_string(player->GetId()) + (visible ? " " + std::to_string(code) : " hidden"));
    }
    void ShowLobbyTimer(Player* first, bool visible, bool localWaited) override
    {
        shown.push_back("timer " + (first ? std::to_string(first->GetId()) : std::string("-")) +
                        (visible ? " shown" : " hidden") + (localWaited ? " local" : ""));
    }
};

class GameSessionWaitingTest : public SessionTest {
protected:
    void SetUp() override
    {
        LoadMilitaryCards("- {id: NEW_LANDS, age: 1, type: N, statId: 301, count: 1}\n");
        SetUpGame(3);
        session->SetPresenter(&turns);
        session->SetTurnPlayer(&P(0));
    }
    void GoOnline()
    {
        session->SetOnline(true);
        session->SetSessionId(77);
        lobby.knownSession = 77;
        services.lobby = &lobby;
    }
    // The situations sent to the lobby, in order.
    std::vector<std::string> Sent() const { return lobby.sent; }
    // A record on the player's undo list.
    void ActFor(int seat) { P(seat).ApplyTransaction(TransactionRef(new Transaction()).Get()); }

    // The lobby's record of the session, keeping every setting written to it.
    class RecordingLobby : public civtest::FakeLobby {
    public:
        void UpdateSessionSetting(int32_t sessionId, const char* key, const Vesk::String& value) override
        {
            EXPECT_EQ(sessionId, 77);
            sent.push_back(std::string(key) + "=" + value.CStr());
        }
        std::vector<std::string> sent;
    };
    RecordingLobby lobby;
    TurningPresenter turns;
};

TEST_F(GameSessionWaitingTest, TheSituationForTheTurnPlayerAndForOthers)
{
    const CardDefinition* quendras = cards.Civil("{id: VAUDREL_QUENDRAS, age: 1, type: P, statId: 501}");
    struct Case {
        const char* name;
        int situation;
        int seat;  // -1: none
        bool extraPolitics;
        bool eventsBeforeTurn;
        const char* sent;
    };
    const Case cases[] = {
        {"another player answers", 3, 1, false, false, "3"},
        {"the turn player answers", 3, 0, false, false, "1"},
        {"the turn player's pact", 6, 0, false, false, "1"},
        {"the turn player's politics with a second action", 1, 0, true, false, "0"},
        {"... resolving the events before the turn", 1, 0, true, true, "1"},
        {"the turn player's politics", 1, 0, false, false, "1"},
        {"the turn player's end of game", 7, 0, false, false, "0"},
        {"no player", 2, -1, false, false, "2"},
    };
    GoOnline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lobby.sent.clear();
        session->SetLastSituation(GameSession::kNoSituation);
        session->SetEventsResolvedBeforeTurn(c.eventsBeforeTurn);
        P(0).GetImage()->leader = c.extraPolitics ? quendras : nullptr;
        session->UpdateLobbySituation(c.situation, c.seat < 0 ? nullptr : &P(c.seat));
        EXPECT_EQ(Sent(), (std::vector<std::string>{std::string("situation=") + c.sent}));
        EXPECT_EQ(session->GetLastSituation(), std::stoi(c.sent));
    }
}

TEST_F(GameSessionWaitingTest, TheSituationIsSentOnlyWhenItChangesAndOnlyOnline)
{
    session->UpdateLobbySituation(3, &P(1));
    EXPECT_TRUE(Sent().empty());
    GoOnline();
    session->UpdateLobbySituation(3, &P(1));
    session->UpdateLobbySituation(3, &P(2));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"situation=3"}));
    // A player who has acted in this decision already changes nothing.
    ActFor(1);
    session->UpdateLobbySituation(4, &P(1));
    EXPECT_EQ(Sent().size(), 1u);
    // A lobby that does not know the session is not told.
    lobby.knownSession = 5;
    session->UpdateLobbySituation(4, &P(2));
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(GameSessionWaitingTest, TheAuctionAndTheSacrificeReportWhatTheyWaitFor)
{
    GoOnline();
    for (int seat = 0; seat < 3; ++seat) Place(seat, "{id: WARRIORS, age: 0, type: inf, effect: {x: 1}}", 3);
    Flow::BeginPlayerTurn(*session);
    CardInstanceRef territory = Instance("NEW_LANDS");
    Flow::StartColonisation(*session, territory.Get());
    ASSERT_EQ(CurrentKind(), kColonisationStateTypeName);
    EXPECT_EQ(Sent().back(), "situation=2");
    // The winner (not the turn player) chooses his colonists.
    session->SetGameState(new GameSession::ColonisationUnitSacrificingState(session.Get(), &P(2), territory.Get(), 2));
    EXPECT_EQ(Sent().back(), "situation=3");
    EXPECT_TRUE(session->IsWaitedFor(&P(2)));
    EXPECT_FALSE(session->IsWaitedFor(&P(0)));
    // The players' waiting marks follow what the server was told.
    EXPECT_TRUE(P(2).IsWaitingMarkSet());
    EXPECT_FALSE(P(0).IsWaitingMarkSet());
    session->SetWaitedPlayers({&P(0)});
    EXPECT_FALSE(P(2).IsWaitingMarkSet());
    EXPECT_TRUE(P(0).IsWaitingMarkSet());
}

TEST_F(GameSessionWaitingTest, TheActingPlayer)
{
    ActFor(0);
    ActFor(1);
    session->SetActingPlayer(&P(1));
    EXPECT_TRUE(P(1).m_active);
    EXPECT_FALSE(P(0).m_active);
    EXPECT_FALSE(P(2).m_active);
    // What the others did can no longer be taken back; his own can.
    EXPECT_FALSE(P(0).CanUndo());
    EXPECT_TRUE(P(1).CanUndo());
    // The table shows the local player: it is not turned to another.
    EXPECT_EQ(turns.Count("switch"), 0);
    session->SetActingPlayer(&P(0));
    EXPECT_EQ(turns.Count("switch 0"), 1);
    // While it shows someone else, it is turned to the acting player once.
    session->SetViewedPlayer(&P(2));
    session->SetActingPlayer(&P(1));
    session->SetActingPlayer(&P(1));
    EXPECT_EQ(turns.Count("switch 1"), 1);
    EXPECT_TRUE(session->IsTableTurned());
}

TEST_F(GameSessionWaitingTest, TheHotSeatTableGoesToTheNextPlayerWhoDecides)
{
    config->gameType = kGameTypeHotSeat;
    session->SetConfig(config.Get());
    Flow::BeginPlayerTurn(*session);
    session->SetActingPlayer(&P(0));
    session->HandOverHotSeat();
    EXPECT_EQ(turns.Count("hand-over"), 0);
    session->SetActingPlayer(&P(2));
    session->HandOverHotSeat();
    EXPECT_EQ(turns.Count("hand-over 2"), 1);
    // Not in other games.
    config->gameType = kGameTypeSinglePlayer;
    session->SetConfig(config.Get());
    session->HandOverHotSeat();
    EXPECT_EQ(turns.Count("hand-over"), 1);
}

TEST_F(GameSessionWaitingTest, TheTurnHandsTheHotSeatScreenToTheDecidingPlayer)
{
    config->gameType = kGameTypeHotSeat;
    session->SetConfig(config.Get());
    Flow::BeginPlayerTurn(*session);
    GameSession::PoliticsAndActions* actions = session->FindPoliticsAndActions();
    ASSERT_TRUE(actions);
    actions->SetDecidingPlayer(&P(1));
    session->SetActingPlayer(&P(1));
    Frame();
    EXPECT_EQ(turns.Count("hand-over 1"), 1);
    // The human's timer ends with the hand-over.
    Frame();
    EXPECT_EQ(turns.Count("hand-over"), 1);
}

TEST_F(GameSessionWaitingTest, TheAvatarShowsWhereItsUserIsInTheLobby)
{
    GoOnline();
    struct Case {
        uint8_t state;
        int32_t where;
        uint8_t hide;
        const char* shown;
    };
    const Case cases[] = {
        {1, 77, 0, "status 1 0"},       // in this game
        {1, 12, 0, "status 1 2"},       // in another one
        {3, -1, 0, "status 1 3"},       // offline
        {0, -1, 0, "status 1 2"},       // in the lobby
        {1, 77, 1, "status 1 hidden"},  // a computer plays for him
    };
    for (const Case& c : cases) {
        turns.shown.clear();
        session->UpdatePlayerLobbyStatus(&P(1), c.state, c.where, c.hide);
        ASSERT_EQ(turns.shown.size(), 1u);
        EXPECT_EQ(turns.shown[0], std::string(c.shown).replace(7, 1, std::to_string(P(1).GetId())));
    }
}

TEST_F(GameSessionWaitingTest, TheLobbysTurnChangesShowWhomItWaitsForOnTheTablesTimer)
{
    GoOnline();
    session->SetSpeed(2);
    for (int seat = 0; seat < 3; ++seat) P(seat).m_userId = 100 + seat;
    session->SetLocalPlayer(&P(0));
    auto lobbyEvent = [&](int32_t sessionId) {
        lobby.next.kind = Duv::LobbyEventInfo::kSessionUpdate;
        lobby.next.sessionId = sessionId;
        turns.shown.clear();
        session->OnDataEvent(Vesk::RefPtr<Vesk::DataEvent>(new Vesk::DataEvent()), nullptr);
        return turns.shown;
    };
    struct Case {
        std::vector<int32_t> waited;
        int32_t sessionId;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{102, 101}, 77, {"timer 1 shown"}},  // the first waited in seat order, another's time: faint
        {{100}, 77, {"timer 0 shown local"}},
        {{}, 77, {"timer - hidden"}},
        {{101}, 5, {}},  // another session's turn, once data was seen
    };
    for (const Case& c : cases) {
        lobby.onTurn = c.waited;
        EXPECT_EQ(lobbyEvent(c.sessionId), c.shown);
    }
    lobby.onTurn = {101};
    lobbyEvent(77);
    EXPECT_TRUE(P(1).GetTimer().IsVisible());
    EXPECT_FALSE(P(2).GetTimer().IsVisible()) << "the labels hear who is not waited for";
    // An endless game shows no timer.
    session->SetSpeed(GameSession::kSpeedEndless);
    EXPECT_TRUE(lobbyEvent(77).empty());
}

TEST_F(GameSessionWaitingTest, ARebuiltTableShowsTheTurnPlayerUnlessThePlayerSaysNo)
{
    session->SetTurnPlayer(&P(2));
    session->RebuildAfterLoad();
    EXPECT_EQ(turns.Count("switch " + std::to_string(P(2).GetId())), 1);
    turns.settings.push_back({"switchPlayerOption", 0});
    turns.shown.clear();
    session->RebuildAfterLoad();
    EXPECT_EQ(turns.Count("switch " + std::to_string(P(2).GetId())), 0);
}

TEST_F(GameSessionWaitingTest, ANewAgeReachesTheLobbyOfAnOnlineGame)
{
    session->SendAgeToLobby();
    EXPECT_TRUE(Sent().empty());
    GoOnline();
    session->SendAgeToLobby();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], "age=" + std::to_string(session->GetAge()));
}

}  // namespace
}  // namespace sessiontest
