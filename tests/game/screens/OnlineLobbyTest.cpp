// From the main menu into the game's online lobby against the loopback
// server, by pointer input through the gesture router, with two programs:
// this one (ann) and a second one started as a process of its own (bob),
// each with its own game object, window-less screens and network client.
// Ann makes a session with changed settings (a closed seat, a range of
// ranks, the speed, started by hand), bob joins it from his open rows,
// both see its detail with their seats, chat in the lobby and in the
// session, ann starts it and both load it onto the table; back in the
// lobby both see their running rows follow the game: whose turn, bidding,
// the final results and the end, and the detail's leaders and colours.
//
// The two programs wait for each other through marker files in a folder
// they share; the server runs in this one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/text/Text.h"
#include "framework/lobby/LinkLobbyHost.h"
#include "framework/lobby/MultiplayerLobby.h"
#include "framework/ui/lists/UIDropdown.h"
#include "game/rules/player/Player.h"
#include "game/screens/lobby/CreateZovSessionDialog.h"
#include "game/screens/lobby/LobbyRows.h"
#include "game/screens/lobby/OnlineLobbyScene.h"
#include "game/screens/lobby/ZovLobbyChat.h"
#include "game/screens/lobby/ZovSessionDetail.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/panels/Avatar.h"
#include "tests/game/screens/OnlinePeople.h"
#include "tests/support/LoopbackSessionChat.h"


namespace {

using Vesk::RefPtr;

constexpr char kLobbyPeerVariable[] = "CIV_LOBBY_PEER";
constexpr char kSessionName[] = "Ann's <i>table</i>";

// One person's program in the lobby.
class LobbyPerson : public online::OnlinePerson {
protected:
    // The shown row of a session in the list, once it is there.
    Duv::Component* RowOf(int32_t sessionId, bool open)
    {
        Zov::MultiplayerLobbyV2* lobby = Lobby();
        if (!lobby) return nullptr;
        Duv::SessionAdapter* adapter = open ? static_cast<Duv::SessionAdapter*>(lobby->GetOpenAdapter())
                                            : static_cast<Duv::SessionAdapter*>(lobby->GetRunningAdapter());
        const int32_t index = adapter->GetSessionIndexById(sessionId);
        Duv::LobbyList* list = open ? lobby->GetOpenList() : lobby->GetRunningList();
        return index < 0 ? nullptr : list->GetActiveView(index);
    }
    Zov::RunningZovSessionArea* RunningRow(int32_t sessionId)
    {
        return dynamic_cast<Zov::RunningZovSessionArea*>(RowOf(sessionId, false));
    }
    // The detail of the session, opened by a tap on its row.
    Zov::ZovSessionDetail* OpenDetail(int32_t sessionId, bool open)
    {
        Duv::Component* row = nullptr;
        if (!Pump([&] { return (row = RowOf(sessionId, open)) != nullptr; })) return nullptr;
        Settle();
        row = RowOf(sessionId, open);
        if (!Click(row)) return nullptr;
        Settle();
        auto* detail = dynamic_cast<Zov::ZovSessionDetail*>(Lobby()->GetSessionDetail());
        return detail && detail->GetSession()->sessionId == sessionId ? detail : nullptr;
    }
    // Types a line into the chat and sends it with "Send"; in a session's
    // tab once the server has told its chat group (as a person reads first).
    void Say(const char* text)
    {
        Duv::ChatHolder* chat = Lobby()->GetChatHolder();
        if (chat->GetCurrentTab() == 1) {
            const int32_t session = Lobby()->GetOpenSessionID();
            ASSERT_TRUE(Pump([&] { return game->GetLobbyScreenServices()->GetGroupOfSession(session) > 0; }))
                << "the session's chat group";
        }
        ASSERT_TRUE(Click(chat->GetInputBox()));
        Type(text);
        ASSERT_TRUE(Click(chat->GetSendButton()));
    }
    // A chat tab holds a line with the text.
    bool Heard(int32_t tab, const char* text)
    {
        Zov::MultiplayerLobbyV2* lobby = Lobby();
        Duv::ChatWidget* widget = lobby ? lobby->GetChatHolder()->GetTab(tab) : nullptr;
        if (!widget) return false;
        for (const Vesk::String& line : widget->GetAdapter()->GetTexts())
            if (std::string(line.CStr()).find(text) != std::string::npos) return true;
        return false;
    }
    // The open session's "Load Game", by pointer; true once its table is shown.
    bool LoadOntoTheTable(int32_t sessionId)
    {
        Zov::ZovSessionDetail* detail = nullptr;
        if (!Pump([&] {
                detail = Lobby() ? dynamic_cast<Zov::ZovSessionDetail*>(Lobby()->GetSessionDetail()) : nullptr;
                return detail && detail->GetLoadButton()->IsVisible();
            }))
            return false;
        Settle();
        if (!Click(detail->GetLoadButton())) return false;
        return Pump([&] {
            Vesk::BaseScene* root = game->GetRootScene();
            return game->GetSession() && game->GetSession()->GetSessionId() == sessionId && root &&
                   root->IsKindOf(Zov::kGameSceneTypeName);
        });
    }
    // From the table back to the lobby through the pause menu.
    void BackToTheLobby()
    {
        auto* table = dynamic_cast<Zov::GameScene*>(game->GetRootScene());
        ASSERT_TRUE(table);
        Zov::PauseScene* menu = table->GetPauseScene();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(Click(menu->GetMenuButton()));
        ASSERT_TRUE(Pump([&] { return menu->IsMenuOpen(); }, 100));
        Settle();
        ASSERT_TRUE(Click(menu->GetMenuOrLobbyButton().area));
        ASSERT_TRUE(Pump([&] { return Lobby() != nullptr; }, 200));
        Settle();
    }
    // The running game's detail, once it shows ann's leader.
    Zov::ZovSessionDetail* DetailWithAnnsLeader(int32_t sessionId)
    {
        Zov::ZovSessionDetail* detail = OpenDetail(sessionId, false);
        if (!detail) return nullptr;
        const bool shown = Pump([&] {
            auto* ann = dynamic_cast<Zov::Avatar*>(detail->GetRowAvatar(0));
            return ann && ann->GetPictureName() == Zov::Avatar::GetPicturePath("YORL_DRAVOK");
        });
        return shown ? detail : nullptr;
    }
    // A running row says the key, in the colour.
    bool RowSays(int32_t sessionId, const std::string& keyPrefix, Duv::Color4 colour)
    {
        Zov::RunningZovSessionArea* row = RunningRow(sessionId);
        if (!row || std::string(row->GetStatusKey().CStr()).rfind(keyPrefix, 0) != 0) return false;
        const Duv::Color4 shown = Duv::Color4::Unpack(row->GetStatusLabel()->GetTextObject().GetColour());
        return shown.r == colour.r && shown.g == colour.g && shown.b == colour.b;
    }
};

// The rows' status colours (darkened to read on the rows' paper).
constexpr Duv::Color4 kBlue{38, 92, 140, 255}, kBlack{0, 0, 0, 255}, kGreen{0, 100, 0, 255}, kGrey{50, 50, 50, 255};

// --- ann's program, with the server --------------------------------------------------------------

class OnlineLobbyTest : public LobbyPerson {
protected:
    void SetUp() override
    {
        LobbyPerson::SetUp();
        ASSERT_TRUE(m_host.Start({"ann", "bob"}, {m_chat}));
        Connect(m_host.ServiceUrl(), m_host.CertificatePem());
    }
    void ServiceOthers() override { m_host.Service(); }
    // Bob's program: this test program again, running the peer's test.
    void StartPeer() { ASSERT_TRUE(m_host.StartPeer("bob", "OnlineLobbyPeer.*", kLobbyPeerVariable, ram.Path())); }
    // Serves until bob's program marked the step (it tells why it did not).
    ::testing::AssertionResult Await(const char* marker)
    {
        return LobbyPerson::Await(m_host, "bob", marker);
    }
    int32_t FindSession(const char* name) const
    {
        for (int32_t id = 100; id < 120; ++id)
            if (const auto* s = m_server.FindLobbySession(id); s && s->name == name) return id;
        return -1;
    }
    // Ann's new session through the dialog, every change by pointer.
    void CreateTheSession()
    {
        ASSERT_TRUE(Click(Lobby()->GetNewGameButton()));
        Settle();
        auto* dialog = dynamic_cast<Zov::CreateZovSessionDialog*>(Lobby()->GetCreateDialog());
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->IsShown());
        auto pick = [&](Duv::UIDropdown* dropdown, int32_t row) {
            ASSERT_TRUE(Click(dropdown));
            ASSERT_TRUE(dropdown->IsOpen());
            Settle();
            ASSERT_TRUE(Click(dropdown->GetList()->GetActiveView(row)));
            Settle();
            EXPECT_EQ(row, dropdown->GetList()->GetSelectedIndex());
        };
        pick(dialog->GetSlotDropdown(3), 3);   // the fourth seat closed
        pick(dialog->GetSpeedDropdown(), 3);   // "asyncFaster" for a rank below 10
        pick(dialog->GetStartDropdown(), 1);   // started by its owner
        ASSERT_TRUE(Click(dialog->GetRankButton()));
        Settle();
        Zov::RangeSelectionDialog* ranks = dialog->GetRankRangeDialog();
        ASSERT_TRUE(ranks && ranks->IsShown());
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click(ranks->GetUpperPicker()->GetMinusButton()));
        EXPECT_EQ(47, ranks->GetUpper());
        ASSERT_TRUE(Click(ranks->GetSubmitButton()));
        Settle();
        ASSERT_TRUE(Click(dialog->GetNameBox()));
        Type(kSessionName);
        ASSERT_TRUE(Click(dialog->GetSubmitButton()));
    }

    std::shared_ptr<civtest::LoopbackSessionChat> m_chat = std::make_shared<civtest::LoopbackSessionChat>();
    // Destroyed before the person's program ends: the server first.
    online::ServerHost m_host;
    civtest::LoopbackGameServer& m_server = m_host.GetServer();
};

TEST_F(OnlineLobbyTest, WithoutASignedInAccountTheOnlineEntryOpensTheProfilesInstead)
{
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    Duv::UITextButton* online = menu->GetButton("online_game");
    ASSERT_TRUE(online);
    EXPECT_TRUE(online->IsEnabled());
    ASSERT_TRUE(Click(online));
    Frame();
    EXPECT_EQ(menu, game->GetRootScene());
    EXPECT_TRUE(game->FindScene(Zov::kProfileSceneTypeName)) << "the profiles, where the account is chosen";
}

TEST_F(OnlineLobbyTest, TheLobbysCloseButtonReturnsToTheMainMenu)
{
    ASSERT_NO_FATAL_FAILURE(SignIn("ann"));
    ASSERT_NO_FATAL_FAILURE(OpenLobbyFromTheMenu());
    ASSERT_TRUE(Click(Lobby()->GetBackButton()));
    ASSERT_TRUE(Pump([&] { return game->GetRootScene()->IsKindOf(Zov::kMenuSceneTypeName); }, 20));
}

TEST_F(OnlineLobbyTest, TwoPeopleMakeJoinChatStartAndFollowAGameFromTheirLobbies)
{
    ASSERT_NO_FATAL_FAILURE(StartPeer());
    ASSERT_NO_FATAL_FAILURE(SignIn("ann"));
    ASSERT_NO_FATAL_FAILURE(OpenLobbyFromTheMenu());
    ASSERT_NO_FATAL_FAILURE(CreateTheSession());
    int32_t id = -1;
    ASSERT_TRUE(Pump([&] { return (id = FindSession(kSessionName)) > 0; }));
    const civtest::LoopbackGameServer::LobbySession* made = m_server.FindLobbySession(id);
    EXPECT_EQ(3, made->maxPlayers) << "the fourth seat is closed";
    EXPECT_EQ(47, made->maxRank);
    EXPECT_FALSE(made->autostart);
    ASSERT_TRUE(made->settings);
    EXPECT_EQ(Vesk::String("asyncFaster"), made->settings->GetString("speed", ""));
    EXPECT_FALSE(made->settings->Has("user_4"));
    m_host.GetMeeting().Write("session", std::to_string(id));
    m_host.GetMeeting().Mark("a-created");

    // Ann's own session opens its detail; bob joins from his open rows.
    ASSERT_TRUE(Pump([&] { return Lobby()->GetOpenSessionID() == id; }));
    ASSERT_TRUE(Await("b-lobby-chat"));
    EXPECT_TRUE(Pump([&] { return Heard(0, "hello from bob"); })) << "the lobby's line reaches ann";
    ASSERT_TRUE(Await("b-joined"));
    Zov::ZovSessionDetail* detail = nullptr;
    ASSERT_TRUE(Pump([&] {
        detail = dynamic_cast<Zov::ZovSessionDetail*>(Lobby()->GetSessionDetail());
        if (!detail || detail->GetRowCount() < 2) return false;
        auto* second = dynamic_cast<Zov::Avatar*>(detail->GetRowAvatar(1));
        return second && second->GetNameText() == Vesk::String("bob");
    })) << "ann sees bob in the second seat";
    EXPECT_EQ(3, detail->GetRowCount()) << "two seats taken and one optional";
    EXPECT_EQ(Vesk::String("ann"), dynamic_cast<Zov::Avatar*>(detail->GetRowAvatar(0))->GetNameText());

    // The session's chat: bob's line, then ann's answer.
    ASSERT_TRUE(Pump([&] { return Heard(1, "ready when you are"); })) << "bob's session line";
    ASSERT_NO_FATAL_FAILURE(Say("let's start"));
    ASSERT_TRUE(Await("b-session-chat"));
    EXPECT_EQ(0u, m_chat->GetRefused());

    // Ann starts it; both load it onto their tables.
    ASSERT_TRUE(Pump([&] { return detail->GetStartButton()->IsVisible(); }));
    Settle();
    ASSERT_TRUE(Click(detail->GetStartButton()));
    ASSERT_TRUE(LoadOntoTheTable(id)) << "ann's table";
    RefPtr<Zov::GameSession> session = game->GetSession();
    EXPECT_TRUE(session->IsOnline());
    ASSERT_EQ(2u, session->GetSeatedPlayers().size());
    EXPECT_EQ(1, session->GetLocalGamePlayer()->m_userId) << "ann's seat is played here";
    ASSERT_TRUE(Await("b-at-table"));

    // Back in the lobby: ann's turn, timed, in blue with her timer.
    ASSERT_NO_FATAL_FAILURE(BackToTheLobby());
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-you-", kBlue); })) << "ann's own turn";
    EXPECT_TRUE(RunningRow(id)->GetTimerLabel()->IsVisible());
    EXPECT_TRUE(RunningRow(id)->GetTimer()->running);
    m_host.GetMeeting().Mark("a-own-turn");

    // The detail of the running game: each seat in its colour, ann's leader.
    m_server.SetLobbySetting(id, "leaders", "{\"1\":\"YORL_DRAVOK\",\"2\":\"\"}");
    Zov::ZovSessionDetail* running = DetailWithAnnsLeader(id);
    ASSERT_TRUE(running) << "ann's leader";
    EXPECT_NE(0, running->GetSeatColour(1));
    EXPECT_NE(0, running->GetSeatColour(2));
    EXPECT_NE(running->GetSeatColour(1), running->GetSeatColour(2));
    m_host.GetMeeting().Mark("a-leaders");
    ASSERT_TRUE(Await("b-detail"));

    // Bob bids: ann sees another's bid in black.
    m_server.SetLobbyTurn(id, {2});
    m_server.SetLobbySetting(id, "situation", "2");
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-bid", kBlack); })) << "bob bids";
    EXPECT_NE(std::string::npos, std::string(RunningRow(id)->GetStatusLabel()->GetText().CStr()).find("bob"));
    EXPECT_FALSE(RunningRow(id)->GetTimerLabel()->IsVisible()) << "no timer on another's turn";
    m_host.GetMeeting().Mark("a-bid");
    ASSERT_TRUE(Await("b-bid"));

    // The final results, then the end of the game.
    m_server.SetLobbySetting(id, "situation", "8");
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-final-results", kGreen); }));
    m_host.GetMeeting().Mark("a-final");
    ASSERT_TRUE(Await("b-final"));
    m_server.FinishLobbySession(id);
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-game-over", kGrey); }));
    m_host.GetMeeting().Mark("a-over");
    ASSERT_TRUE(Await("b-done"));
    EXPECT_TRUE(AwaitEnd(m_host, "bob"));
}

// --- bob's program -------------------------------------------------------------------------------

class OnlineLobbyPeer : public LobbyPerson {
protected:
    void SetUp() override
    {
        if (!m_side.IsStarted()) GTEST_SKIP() << "the second program of OnlineLobbyTest, started by it";
        LobbyPerson::SetUp();
        Connect(m_side.meeting.Read("service"), m_side.meeting.Read("cacert.pem"));
    }
    // Plays on until ann's program marked the step.
    bool Await(const char* marker) { return LobbyPerson::Await(m_side.meeting, marker); }

    online::PeerSide m_side{kLobbyPeerVariable};
    const online::Meeting& m_meeting = m_side.meeting;
};

TEST_F(OnlineLobbyPeer, BobJoinsFromTheOpenRowsChatsAndFollowsTheGame)
{
    ASSERT_NO_FATAL_FAILURE(SignIn("bob"));
    ASSERT_NO_FATAL_FAILURE(OpenLobbyFromTheMenu());
    ASSERT_TRUE(Await("a-created"));
    const int32_t id = std::stoi(m_meeting.Read("session"));
    ASSERT_NO_FATAL_FAILURE(Say("hello from bob"));
    m_meeting.Mark("b-lobby-chat");

    // The open row shows ann's session, its name as text.
    Zov::ZovSessionDetail* detail = OpenDetail(id, true);
    ASSERT_TRUE(detail) << "bob opens ann's session from his open rows";
    auto* row = dynamic_cast<Zov::OpenZovSessionArea*>(RowOf(id, true));
    ASSERT_TRUE(row);
    EXPECT_NE(std::string::npos, std::string(row->GetNameLabel()->GetText().CStr()).find("&lt;i&gt;"));
    EXPECT_TRUE(row->GetStartIcon()->IsVisible()) << "started by its owner";
    EXPECT_FALSE(row->GetSlotBox(3)->IsVisible()) << "three seats";
    ASSERT_TRUE(detail->GetJoinButton()->IsVisible());
    ASSERT_TRUE(Click(detail->GetJoinButton()));
    ASSERT_TRUE(Pump([&] {
        Duv::MultiplayerSession* s = game->GetLobbyData()->FindSession(id);
        if (!s || !s->HasUser(2) || !Lobby()->GetSessionDetail()) return false;
        auto* panel = dynamic_cast<Zov::ZovSessionDetail*>(Lobby()->GetSessionDetail());
        if (!panel || panel->GetRowCount() < 2) return false;
        auto* second = dynamic_cast<Zov::Avatar*>(panel->GetRowAvatar(1));
        return second && second->GetNameText() == Vesk::String("bob");
    })) << "bob sees himself seated";
    m_meeting.Mark("b-joined");
    ASSERT_NO_FATAL_FAILURE(Say("ready when you are"));
    // A player's line reaches the mark-up escaped.
    ASSERT_TRUE(Pump([&] { return Heard(1, "let&apos;s start"); }, 20000)) << "ann's answer in the session's chat";
    m_meeting.Mark("b-session-chat");

    // Ann starts the game: bob loads it too.
    ASSERT_TRUE(LoadOntoTheTable(id));
    Zov::Player* me = game->GetSession()->GetLocalGamePlayer();
    ASSERT_TRUE(me);
    EXPECT_EQ(2, me->m_userId) << "bob's seat is played here";
    m_meeting.Mark("b-at-table");
    ASSERT_TRUE(Await("a-own-turn"));
    ASSERT_NO_FATAL_FAILURE(BackToTheLobby());
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-", kBlack); })) << "ann's turn, in black";
    EXPECT_NE(std::string::npos, std::string(RunningRow(id)->GetStatusLabel()->GetText().CStr()).find("ann"));
    EXPECT_FALSE(RunningRow(id)->GetTimerLabel()->IsVisible());

    ASSERT_TRUE(Await("a-leaders"));
    Zov::ZovSessionDetail* running = DetailWithAnnsLeader(id);
    ASSERT_TRUE(running) << "ann's leader for bob too";
    EXPECT_NE(running->GetSeatColour(1), running->GetSeatColour(2));
    m_meeting.Mark("b-detail");

    ASSERT_TRUE(Await("a-bid"));
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-you-bid", kBlue); })) << "bob's own bid";
    EXPECT_TRUE(RunningRow(id)->GetTimerLabel()->IsVisible()) << "his own timed turn";
    m_meeting.Mark("b-bid");
    ASSERT_TRUE(Await("a-final"));
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-final-results", kGreen); }));
    m_meeting.Mark("b-final");
    ASSERT_TRUE(Await("a-over"));
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-game-over", kGrey); }));
    m_meeting.Mark("b-done");
}

}  // namespace
