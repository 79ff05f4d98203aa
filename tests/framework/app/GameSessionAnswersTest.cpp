// What the framework's game object answers its online session: events the
// network client received take the session's road for the server's events,
// a lost connection takes the puppet-master mark, the chat follows the
// active profile's setting, and an account that takes a seat is the seat's.
#include "engine/app/app/EngineServices.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/sound/MusicPlayer.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyMessages.h"
#include "tests/framework/app/ShellFixture.h"
#include "tests/framework/lobby/LobbyFixture.h"

namespace shelltest {
namespace {

class GameSessionAnswersTest : public ShellTest {
protected:
    // The game object has its music player, as the program's has.
    void BeforeGame() override
    {
        Vesk::GetEngineServiceFactories().music = []() -> Vesk::MusicService* { return new Vesk::MusicPlayer; };
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        Vesk::GetEngineServiceFactories().music = nullptr;
    }
    // An online session with two seats, ann (this client's) and bob.
    RefPtr<ShellSession> StartOnline()
    {
        RefPtr<ShellSession> session = StartSession(12);
        session->SetOnline(true);
        session->CreateEventManager();  // the multiplayer one
        ann = session->AddSeat(0, 7, "ann");
        bob = session->AddSeat(1, 8, "bob");
        bob->m_localControl = 0;
        session->SetLocalPlayer(ann);
        return session;
    }
    // A frame of the game's loop: the game's update (the session's too),
    // then the delivery of the session's queued events, as the game does.
    void Play(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Frame(16);
            if (Duv::EventSession* session = game->GetPendingSession() ? nullptr : CurrentSession())
                session->DrainEvents(16);
        }
    }
    Duv::EventSession* CurrentSession()
    {
        Vesk::GameSession* session = game->GetCurrentSession();
        return session && session->IsKindOf(Duv::kEventSessionTypeName) ? static_cast<Duv::EventSession*>(session)
                                                                       : nullptr;
    }
    civtest::FakePlayer* ann = nullptr;
    civtest::FakePlayer* bob = nullptr;
};

// While the session replays the server's list, an event that arrives goes
// behind that list, is kept with it and is applied last, after which the
// session is live. Live, an event of a seat is applied when its sender is
// the seat's user; a forged one is dropped.
TEST_F(GameSessionAnswersTest, EventsFromTheClientTakeTheRoadOfTheServersEvents)
{
    RefPtr<ShellSession> session = StartOnline();
    // The game's factory reads the test's moves in the server's lists.
    game->GetEventFactory()->RegisterCreator(civtest::kMoveEventType,
                                             &Vesk::BaseEventFactory::Create<civtest::MoveEvent>);
    link.lastMessage = 0;
    session->CatchUpFromConfig(civtest::ServerList(1, {civtest::Move(1, 1, 8).Get(), civtest::Move(2, 0, 7).Get()}));
    ASSERT_TRUE(session->IsReplaying());
    Frame(16);  // the list goes to the queue
    game->DispatchEvent(civtest::Move(3, 1, 8).Get());
    EXPECT_EQ(3u, session->GetSaver().GetEvents().size()) << "kept with the replayed list";
    EXPECT_EQ(0, session->GetEventCounter());
    Play(2);
    EXPECT_FALSE(session->IsReplaying());
    EXPECT_EQ(3, session->GetEventCounter());

    game->DispatchEvent(civtest::Move(4, 1, 8).Get());
    game->DispatchEvent(civtest::Move(5, 1, 99).Get());
    Play(4);
    EXPECT_EQ(4, session->GetEventCounter()) << "the forged move is dropped";
}

// A saved list replays fast: while it does, the labels' replay mark is set
// and a playlist asked for waits; both come back when the list is in.
TEST_F(GameSessionAnswersTest, AReplayHoldsThePlaylistBackAndMarksTheLabels)
{
    struct Resources : Vesk::ResourceManager {
        Resources() { Vesk::SetResourceManager(this); }
        ~Resources() override { Vesk::SetResourceManager(nullptr); }
    } resources;
    auto* music = dynamic_cast<Vesk::MusicPlayer*>(game->GetMusic());
    ASSERT_TRUE(music);
    music->AddPlaylist("table", 0, {"Music/none.ogg"});
    RefPtr<ShellSession> session = StartSession(12);
    session->CreateEventManager();
    for (int value : {1, 2}) session->GetSaver().AddEvent(civtest::Move(value));
    session->GetSaver().StartReplay();
    Frame(16);  // the list goes to the queue
    ASSERT_TRUE(session->IsReplaying());
    EXPECT_TRUE(resources.textSwitch);
    music->PlayPlaylist("table");
    EXPECT_EQ(nullptr, music->GetCurrentPlaylist()) << "held back during the replay";
    Play(1);
    EXPECT_FALSE(session->IsReplaying());
    EXPECT_FALSE(resources.textSwitch);
    ASSERT_TRUE(music->GetCurrentPlaylist());
    EXPECT_TRUE(music->GetPendingPlaylist().IsEmpty());
}

// Whether this client runs the computer players of users who left is the
// server's to say again after a reconnection: until then it takes no seat.
TEST_F(GameSessionAnswersTest, ALostConnectionTakesThePuppetMastersMark)
{
    RefPtr<ShellSession> session = StartOnline();
    ann->m_puppetMaster = 1;
    bob->m_markedForAIReplacement = 1;
    bob->m_replacementAILevel = 2;
    Play(1);
    ASSERT_TRUE(bob->HasAI()) << "the puppet master replaces the marked seat";
    game->OnDisconnected();
    EXPECT_EQ(0, ann->m_puppetMaster);
    EXPECT_FALSE(bob->HasAI());
    Play(3);
    EXPECT_FALSE(bob->HasAI()) << "not replaced again";
    EXPECT_EQ(1, sessionLog.Count("ReplacePlayerByAI 8 2"));
}

TEST_F(GameSessionAnswersTest, ChatFollowsTheActiveProfilesSettingEachTimeItIsAsked)
{
    RefPtr<ShellSession> session = StartOnline();
    session->SetChatSetting(2);
    const struct {
        bool profile;
        int chat;
        bool enabled;
    } cases[] = {{true, 1, true}, {true, 0, false}, {false, 0, true}};
    for (const auto& c : cases) {
        services.hasProfile = c.profile;
        services.chat = c.chat;
        EXPECT_EQ(c.enabled, session->IsChatEnabled()) << "profile " << c.profile << " chat " << c.chat;
    }
}

// A user who joins the live game takes the free seat: its user id, name and
// avatar, as the lobby tells the game object.
TEST_F(GameSessionAnswersTest, AnAccountThatTakesASeatIsTheSeats)
{
    RefPtr<ShellSession> session = StartOnline();
    civtest::FakePlayer* free = session->AddSeat(2, 0, "");
    EXPECT_EQ(-1, free->GetUserId()) << "no account yet";
    Duv::LobbyData* lobby = game->GetLobbyData();
    ASSERT_TRUE(lobby);
    lobby->OnLogin(link.account.Get());
    lobby->OnNetMessage(lobbytest::Read<Duv::LobbyGetListResponse>(
                            "{timestamp: \"5\", session_list: {running_sessions: [" +
                            lobbytest::SessionYaml(12, 7, {7, 8}) + "]}}")
                            .Get());
    lobby->OnNetMessage(lobbytest::Read<Duv::LobbyUserJoinUpdate>(
                            "{sessionID: 12, userID: 31, slotID: 2, lobby_user: {userID: 31, login: cid, avatar: a3}}")
                            .Get());
    EXPECT_EQ(31, free->m_userId);
    EXPECT_EQ(31, free->GetUserId());
    EXPECT_EQ(Vesk::String("cid"), free->GetName());
    EXPECT_EQ(Vesk::String("a3"), free->avatar);
}

}  // namespace
}  // namespace shelltest
