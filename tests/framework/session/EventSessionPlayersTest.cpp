// Players of an online session, turn messages, time parameters and chat.
#include "engine/core/Config.h"
#include "tests/framework/session/SessionFixture.h"

namespace civtest {
namespace {

using Duv::EventSession;

// Checks how an online session treats its players, using three seats: Ann is this client's player,
// while Bob and Cid are played elsewhere. Tests feed the session events, lobby entries or direct
// calls, then read the outcome from the players, from the log and from what the fake services
// recorded. Seats, users and the session are told apart by different numbers (seat 1, user 200,
// session 55), so a mixed-up id shows as a failed check. Later steps in a test often build on the
// state left by earlier ones, so their order matters. The timer and seat replacement tests stand
// apart from the shared fixture.
constexpr int32_t kSessionId = 55;

class OnlinePlayersTest : public SessionTest {
protected:
    void SetUp() override
    {
        // The base setup has to run first, because the next line already uses the session.
        SessionTest::SetUp();
        session->SetOnline(true);
        // The id in this text must stay equal to kSessionId. If they differed, events stamped with
        // kSessionId would count as belonging to another session and be ignored.
        session->SetSessionInfo(Duv::SessionDescriptor(Vesk::ParseYaml(Vesk::String("seed: 1\nsessionID: 55\n"))));
        ann = session->AddSeat(0, 100, "Ann");
        session->SetLocalPlayer(ann);
        bob = session->AddSeat(1, 200, "Bob");
        cid = session->AddSeat(2, 300, "Cid");
        // Clearing local control makes Bob and Cid seats that are played on other machines; Ann's
        // flag is left as AddSeat set it.
        bob->m_localControl = 0;
        cid->m_localControl = 0;
        table = MakeState("Table");
        table->accepts = true;
        session->ReplaceState(table, 0);
    }
    // Applies the event directly instead of queueing it, so its effect can be checked as soon as
    // this returns. The seat is picked by user id, not by seat number.
    void ApplyReplacedByAI(int32_t sessionId, int32_t userId, int32_t level)
    {
        Vesk::RefPtr<Vesk::EventPlayerReplacedByAI> e = new Vesk::EventPlayerReplacedByAI();
        e->sessionId = sessionId;
        e->senderUserId = userId;
        e->aiLevel = level;
        session->ApplyEvent(e);
    }

    // The tests keep using these pointers after ResignPlayer: cid->m_removed is read and a chat
    // line is posted for bob once they have lost their seats.
    FakePlayer* ann = nullptr;
    FakePlayer* bob = nullptr;
    FakePlayer* cid = nullptr;
    Vesk::RefPtr<ScriptState> table;
};

// The same event has four outcomes: ignored for another session, a mark on the seat while this
// client is not puppet master, an immediate replacement once it is, and the loss of the local
// player when it names this client's own user.
TEST_F(OnlinePlayersTest, ReplacedByComputerEvents)
{
    ApplyReplacedByAI(kSessionId + 1, 200, 2);  // another session
    EXPECT_EQ(0, bob->m_markedForAIReplacement);

    ApplyReplacedByAI(kSessionId, 200, 2);  // not the puppet master: marked only
    EXPECT_EQ(1, bob->m_markedForAIReplacement);
    EXPECT_EQ(2, bob->m_replacementAILevel);
    EXPECT_EQ(0, log.Count("ReplacePlayerByAI 200 2"));

    // Becoming puppet master hands the marked seat over on the next update
    // with an empty queue.
    session->GetEventManager()->ReceiveEvent(Move(1, 1, 200));
    session->OnPuppetMasterMessage(kSessionId);
    EXPECT_EQ(1, ann->m_puppetMaster);
    EXPECT_EQ(0, log.Count("ReplacePlayerByAI 200 2"));  // the queue was not empty
    // Two frames are needed: one to get the queued move applied, and another whose update finds
    // the queue empty. The count of exactly one also shows that the handover is not repeated.
    Frame();
    Frame();
    EXPECT_EQ(1, log.Count("ReplacePlayerByAI 200 2"));
    EXPECT_TRUE(bob->HasAI());

    ApplyReplacedByAI(kSessionId, 300, 1);  // on the puppet master: at once
    EXPECT_EQ(1, log.Count("ReplacePlayerByAI 300 1"));

    FakeLobby lobby;
    services.lobby = &lobby;
    ApplyReplacedByAI(kSessionId, 100, 1);  // this client's own user
    // Ann is puppet master by now, yet her own seat is neither marked nor handed to a computer.
    // The own-user case wins over the puppet master case, and the session is left without a local
    // player.
    EXPECT_EQ(nullptr, session->GetLocalPlayer().Get());
    EXPECT_EQ(1, log.Count("OnLocalPlayerLeft"));
    EXPECT_EQ(0, ann->m_markedForAIReplacement);
    EXPECT_TRUE(lobby.outOfTimeNotice);
    EXPECT_GE(log.Count("Table:refresh1"), 1);
}

// With no local player there is nobody to carry the role, so the request is remembered as pending.
// Once Ann is set, a second call takes effect at once because the queue is empty.
TEST_F(OnlinePlayersTest, PuppetMasterBeforeALocalPlayerIsPending)
{
    session->SetLocalPlayer(nullptr);
    session->BecomePuppetMaster();
    EXPECT_TRUE(session->IsPuppetMasterPending());
    session->SetLocalPlayer(ann);
    bob->m_markedForAIReplacement = 1;
    session->BecomePuppetMaster();
    // The level is 0 because the test sets the mark by hand and leaves the replacement level
    // alone.
    EXPECT_EQ(1, log.Count("ReplacePlayerByAI 200 0"));
    session->ClearPuppetMasterFlags();
    EXPECT_EQ(0, ann->m_puppetMaster);
}

TEST_F(OnlinePlayersTest, InactiveResignedAndReplacedPlayers)
{
    // Seat number 9 is free, but user 300 is Cid's. The refusal below therefore comes from the
    // user id and not from the seat.
    Vesk::RefPtr<FakePlayer> stranger = new FakePlayer(session.Get(), 9, 300, "Cid again");
    EXPECT_FALSE(session->AddInactivePlayer(stranger.Get()));  // user 300 is seated
    session->ResignPlayer(cid);
    // Resigning takes Cid out of the seated players but keeps him on record, which is why the same
    // stranger is refused again two lines further down.
    EXPECT_EQ(2, session->GetPlayerCount());
    EXPECT_EQ(1, cid->m_removed);
    EXPECT_FALSE(session->AddInactivePlayer(stranger.Get()));  // now among the removed
    Vesk::RefPtr<FakePlayer> newcomer = new FakePlayer(session.Get(), 9, 400, "Dan");
    EXPECT_TRUE(session->AddInactivePlayer(newcomer.Get()));
    EXPECT_EQ(1, newcomer->m_inactive);
    // Lookup by user id also covers inactive players, although they do not add to the player
    // count.
    EXPECT_EQ(newcomer.Get(), session->FindPlayerByUserId(400).Get());

    Vesk::RefPtr<Vesk::EventPlayerLeftSession> left = new Vesk::EventPlayerLeftSession();
    left->senderUserId = 300;
    session->ApplyEvent(left);
    // The event is matched to Cid even though he has already been removed from the seats.
    EXPECT_EQ(1, cid->m_leftSession);

    // Bob gives his seat to Eve; the framework makes no new player object.
    Vesk::RefPtr<Vesk::PlayerReplacedEvent> replaced = new Vesk::PlayerReplacedEvent();
    // This field holds a user id despite its name: 200 is Bob's user, while his seat is 1.
    replaced->replacedPlayerId = 200;
    replaced->newUserId = 500;
    replaced->newUserName = "Eve";
    session->ApplyEvent(replaced);
    // The count went from 3 to 2 with Cid's resignation and now to 1, since Bob's seat closes when
    // no new player object is supplied. Dan, being inactive, is not counted.
    EXPECT_EQ(1, session->GetPlayerCount());
    EXPECT_EQ(bob, session->FindPlayerByUserId(200).Get());  // kept among the inactive
}

class ReplacingSession : public FakeSession {
public:
    using FakeSession::FakeSession;
    // Supplies the blank object that lets a replacement keep the seat open. Seat, user and name
    // are placeholders; the test checks that the session fills them in from the event and the old
    // player.
    Vesk::RefPtr<Vesk::Player> CreateReplacementPlayer(Vesk::Player*) override
    {
        return new FakePlayer(this, -1, 0, "");
    }
};

// Uses its own session type, so it builds the surroundings by hand. The session is declared after
// the log it refers to and is therefore released before the log goes away.
TEST(OnlinePlayersReplacementTest, ReplacementTakesTheSeatAtTheOldPosition)
{
    FakeHost host;
    FakeServices services;
    SessionLog log;
    Vesk::RefPtr<ReplacingSession> session = new ReplacingSession(log);
    session->AddSeat(0, 100, "Ann");
    session->AddSeat(1, 200, "Bob");
    session->AddSeat(2, 300, "Cid");
    Vesk::RefPtr<Vesk::PlayerReplacedEvent> replaced = new Vesk::PlayerReplacedEvent();
    replaced->replacedPlayerId = 200;
    replaced->newUserId = 500;
    replaced->newUserName = "Eve";
    session->ApplyEvent(replaced);
    ASSERT_EQ(3, session->GetPlayerCount());
    Vesk::RefPtr<Vesk::Player> eve = session->GetPlayer(1);
    EXPECT_EQ(500, eve->m_userId);
    EXPECT_EQ(1, eve->GetId());
    // The newcomer remembers whose place was taken, and Bob moves to the inactive list rather than
    // being dropped.
    EXPECT_EQ(200, eve->m_replacedUserId);
    EXPECT_STREQ("Eve", eve->GetName().CStr());
    EXPECT_EQ(1u, session->GetInactivePlayers().size());
    // Applying the event twice must not change the seats again. User 500 already has one, so the
    // second pass leaves the count at 3.
    session->ApplyEvent(replaced);  // Eve is seated already: nothing more
    EXPECT_EQ(3, session->GetPlayerCount());
}

TEST_F(OnlinePlayersTest, RemoveAllAIAndFreeSeats)
{
    bob->ai = true;
    // Set to 1 beforehand so that the drop to 0 below is a visible result of RemoveAllAI. The seat
    // also keeps a mark that a computer once played it.
    bob->m_localControl = 1;
    session->RemoveAllAI();
    EXPECT_FALSE(bob->HasAI());
    EXPECT_EQ(1, bob->m_aiRemoved);
    EXPECT_EQ(0, bob->m_localControl);

    Duv::LobbyAccount account;
    account.userId = 700;
    account.login = "Gus";
    account.avatar = "owl";
    // Users 100, 200 and 300 hold the three seats, so there is no room and the answer is null.
    EXPECT_EQ(nullptr, session->AssignAccountToFreePlayer(account).Get());
    // A user id of 0 is what makes a seat free. The existing player object is then reused and
    // takes over the account's id, login and avatar.
    cid->m_userId = 0;
    EXPECT_EQ(cid, session->AssignAccountToFreePlayer(account).Get());
    EXPECT_EQ(700, cid->m_userId);
    EXPECT_STREQ("Gus", cid->GetName().CStr());
    EXPECT_STREQ("owl", cid->avatar.CStr());
}

TEST_F(OnlinePlayersTest, TurnTimersFromTheLobby)
{
    FakeLobby lobby;
    lobby.knownSession = kSessionId;
    services.lobby = &lobby;
    Duv::LobbyUserEntry entry;
    entry.account.userId = 200;
    entry.remainingReserve = 90;

    entry.remainingDecisionTime = 30;
    session->UpdatePlayerTimer(bob, entry, true);
    EXPECT_TRUE(bob->GetTimer().running);
    EXPECT_EQ(30, bob->GetTimer().GetRemaining());
    EXPECT_FALSE(bob->GetTimer().IsWarning());
    EXPECT_EQ(90, bob->GetTimer().GetReserve());

    // With no decision time left the clock shows the reserve instead, 90 here, and switches to the
    // warning state.
    entry.remainingDecisionTime = 0;
    session->UpdatePlayerTimer(bob, entry, true);
    EXPECT_EQ(90, bob->GetTimer().GetRemaining());
    EXPECT_TRUE(bob->GetTimer().IsWarning());

    entry.replacedByAI = 1;
    session->UpdatePlayerTimer(bob, entry, true);
    EXPECT_EQ(1, bob->GetTimer().mark);

    // Off turn, the clock stops, loses its mark and no longer shows the entry's times, but it
    // stays visible.
    session->UpdatePlayerTimer(bob, entry, false);
    EXPECT_FALSE(bob->GetTimer().running);
    EXPECT_EQ(0, bob->GetTimer().mark);
    EXPECT_EQ(1234567890, bob->GetTimer().GetRemaining());
    EXPECT_TRUE(bob->GetTimer().IsVisible());

    // A session refresh reaches every seat the lobby lists.
    Duv::LobbyUserEntry bobEntry = entry;
    bobEntry.replacedByAI = 0;
    bobEntry.account.onlineState = 1;
    bobEntry.account.currentSessionId = kSessionId;
    bobEntry.remainingDecisionTime = 45;
    lobby.users = {bobEntry};
    // Being on turn is decided by this list of user ids, not by the entry itself. It makes the
    // refresh start Bob's clock with the 45 from his entry.
    lobby.onTurn = {200};
    session->RefreshLobbyStatus();
    // The logged numbers begin with the seat, the online state and the current session, here 1, 1
    // and 55.
    EXPECT_EQ(1, log.Count("LobbyStatus 1 1 55 0"));
    EXPECT_EQ(45, bob->GetTimer().GetRemaining());
    EXPECT_TRUE(bob->GetTimer().running);

    lobby.next.kind = Duv::LobbyEventInfo::kUserStatus;
    lobby.next.userId = 200;
    session->OnDataEvent(nullptr, nullptr);  // no event: nothing
    EXPECT_EQ(1, log.Count("LobbyStatus 1 1 55 0"));
    Vesk::RefPtr<Vesk::DataEvent> lobbyEvent = new Vesk::DataEvent();
    session->OnDataEvent(lobbyEvent, lobby.GetProvider());
    EXPECT_EQ(2, log.Count("LobbyStatus 1 1 55 0"));
    lobby.next.kind = Duv::LobbyEventInfo::kSessionUpdate;
    session->OnDataEvent(lobbyEvent, lobby.GetProvider());  // Bob's entry is not on turn
    EXPECT_FALSE(bob->GetTimer().running);
    session->SetOnline(false);
    // Started by hand, so that a lobby update wrongly followed while offline would show as a
    // stopped clock.
    bob->GetTimer().running = true;
    session->OnDataEvent(lobbyEvent, lobby.GetProvider());  // only online sessions follow the lobby
    EXPECT_TRUE(bob->GetTimer().running);
    session->SetOnline(true);

    Duv::LobbyEventInfo status;
    status.kind = Duv::LobbyEventInfo::kUserStatus;
    status.userId = 300;
    status.onlineState = 0;
    status.currentSessionId = 12;
    session->OnLobbyUserStatus(status);
    EXPECT_EQ(1, log.Count("LobbyStatus 2 0 12 0"));
}

TEST(SeatCountDownTimer, CountsWholeSecondsThenRunsOnTheReserve)
{
    Vesk::RefPtr<Duv::SeatTimer> timer(new Duv::SeatTimer);
    timer->SetReserve(3);
    timer->SetRemaining(2);
    timer->running = false;
    // The idle 5000 ms must not be saved up either: after the restart, 999 ms still leave the full
    // 2 seconds.
    timer->Tick(5000);  // not running: nothing moves
    EXPECT_EQ(2, timer->GetRemaining());
    timer->running = true;
    timer->Tick(999);
    EXPECT_EQ(2, timer->GetRemaining());
    // 999 + 2 makes 1001 ms, so one whole second has passed and the display drops from 2 to 1.
    // Small ticks have to add up for this to work.
    timer->Tick(2);
    EXPECT_EQ(1, timer->GetRemaining());
    // Two more seconds take the display from 1 to below zero, where it is reloaded with the
    // reserve of 3. A further 2000 ms leave 1, while the stored reserve itself stays 3.
    timer->Tick(2001);  // below zero: the reserve takes over in the warning colour
    EXPECT_TRUE(timer->IsWarning());
    EXPECT_EQ(3, timer->GetRemaining());
    timer->Tick(2000);
    EXPECT_EQ(1, timer->GetRemaining());
    EXPECT_EQ(3, timer->GetReserve()) << "kept for the next run-out";
}

TEST_F(OnlinePlayersTest, FriendsListEntriesForPeopleAndStandIns)
{
    FakeLobby lobby;
    services.lobby = &lobby;
    EXPECT_TRUE(session->CollectPlayerStatus().empty());  // the lobby does not know the session
    lobby.knownSession = kSessionId;
    Duv::LobbyUserEntry a, b;
    a.account.userId = 100;
    b.account.userId = 200;
    lobby.users = {a, b};
    // Bob's user is listed by the lobby, but a computer holds his seat without a replaced user, so
    // he gets no row. Cid gets one through his m_replacedUserId, although user 300 is not listed
    // at all.
    bob->ai = true;  // a computer that stands in for nobody
    cid->ai = true;
    cid->m_inactive = 1;
    cid->m_replacedUserId = 200;  // stands in for Bob's user
    ann->colourIndex = 3;
    const std::vector<Duv::PlayerStatusEntry> rows = session->CollectPlayerStatus();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(ann, rows[0].player);
    EXPECT_EQ(Duv::PlayerStatusEntry::kPerson, rows[0].kind);
    EXPECT_EQ(3, rows[0].colourIndex);
    ASSERT_TRUE(rows[0].relation);
    EXPECT_EQ(1000, rows[0].relation->createdMs);
    EXPECT_EQ(cid, rows[1].player);
    EXPECT_EQ(Duv::PlayerStatusEntry::kStandIn, rows[1].kind);
}

// --- turn messages, time parameters, chat --------------------------------------

TEST_F(OnlinePlayersTest, LiveTurnMessagesCarryTheEventCount)
{
    // This move is posted but not applied, so it does not count. The one applied directly below
    // gives the 1 that accompanies both turn messages.
    session->PostEvent(new MoveEvent(1), 0);
    Vesk::RefPtr<Vesk::BaseEvent> move = Move(1, 0, 100);
    session->ApplyEvent(move);
    Vesk::RefPtr<Vesk::Config> custom = new Vesk::ConfigMapping();
    // The argument 2 selects a time limit rather than giving a time: it becomes 1200 in the
    // message, as in the table of limits further down.
    session->SendStartTurn(4, {100, 200}, 2, custom, 1);
    session->SendEndTurn(5, {100}, nullptr);
    ASSERT_EQ(2u, services.turnMessages.size());
    const Duv::TurnMessage& start = services.turnMessages[0];
    EXPECT_EQ(Duv::TurnMessage::kStartTurn, start.kind);
    EXPECT_EQ(kSessionId, start.sessionId);
    EXPECT_EQ(4, start.inGameState);
    EXPECT_EQ(1200, start.time);
    EXPECT_EQ((std::vector<int32_t>{100, 200}), start.userIds);
    EXPECT_EQ(custom.Get(), start.customData.Get());
    EXPECT_EQ(1, start.resetReserve);
    EXPECT_EQ(Duv::TurnMessage::kEndTurn, services.turnMessages[1].kind);
    EXPECT_EQ((std::vector<int32_t>{1, 1}), services.turnEventCounts);
}

TEST_F(OnlinePlayersTest, TurnMessagesDuringAReplayWaitForItsEnd)
{
    // A 20-event list replayed one event at a time: a message goes out only
    // once fewer than 5 remain, and never while the queue's front is not
    // the last event of the replay.
    for (int i = 0; i < 20; ++i) session->GetSaver().AddEvent(Move(i, 1, 200));
    session->GetSaver().StartReplay();
    session->SetCatchUpMode(false);
    // Collects the rounds whose first message got through. Before round i, 20 - i events remain:
    // at i = 15 there are 5 and the message is held, at i = 16 there are 4 and it goes out.
    std::vector<int> sentAt;
    for (int i = 0; i < 20; ++i) {
        const size_t before = services.turnMessages.size();
        session->SendEndTurn(1, {200}, nullptr);
        if (services.turnMessages.size() != before) sentAt.push_back(i);
        session->GetSaver().ReplayNext();
        // The last round skips the drain, which leaves the final event in the queue for the check
        // after the loop.
        if (i < 19) {
            session->SendEndTurn(1, {200}, nullptr);  // front is not the last: held
            session->DrainEvents(0);
        }
    }
    EXPECT_EQ((std::vector<int>{16, 17, 18, 19}), sentAt);
    ASSERT_EQ(1, session->GetEventManager()->GetQueuedCount());  // the last one
    const size_t before = services.turnMessages.size();
    session->SendEndTurn(1, {200}, nullptr);  // its front is the last of the replay
    EXPECT_EQ(before + 1, services.turnMessages.size());
}

TEST_F(OnlinePlayersTest, TimeParametersAndTurnConfigs)
{
    session->SendTimeParameters();
    session->SendTimeParameters();
    ASSERT_EQ(2u, services.queries.size());
    EXPECT_EQ("session_time_parameters", services.queryNames[0]);
    // Messages are numbered from 1 and the number grows with each call, so two calls in a row can
    // be told apart.
    EXPECT_EQ(1, services.queries[0]->GetInt("message_number", 0));
    EXPECT_EQ(2, services.queries[1]->GetInt("message_number", 0));
    const Vesk::Config* data = services.queries[0]->Get("data");
    EXPECT_EQ(300, data->GetInt("time_reserve", 0));
    EXPECT_EQ(300, data->GetInt("time_for_poll", 0));
    EXPECT_EQ(kSessionId, data->GetInt("sessionID", 0));

    // Pairs of a time setting and the limit expected for it. The settings 3 and 9 get the same 300
    // as setting 0.
    const int32_t limits[][2] = {{0, 300}, {1, 600}, {2, 1200}, {3, 300}, {9, 300}};
    for (const auto& l : limits) EXPECT_EQ(l[1], session->GetTimeLimit(l[0])) << l[0];

    Vesk::RefPtr<Vesk::Config> start = session->MakeStartTurnConfig(6, {100, 300}, 2);
    EXPECT_EQ(1200, start->GetInt("time", 0));
    EXPECT_EQ(6, start->GetInt("in_game_state", 0));
    EXPECT_EQ(kSessionId, start->GetInt("sessionID", 0));
    ASSERT_TRUE(start->HasSequence("users"));
    EXPECT_EQ(300, start->GetItemsOf("users")[1]->AsInt());
    Vesk::RefPtr<Vesk::Config> end = session->MakeEndTurnConfig(6, {100});
    // An end-of-turn config names the users and the state but carries no time.
    EXPECT_FALSE(end->Has("time"));
    EXPECT_EQ(1, end->GetItemsOf("users").size());
}

TEST_F(OnlinePlayersTest, ChatLinesArePostedAndShownOnce)
{
    // Played locally (a session whose manager queues what it posts).
    session->SetOnline(false);
    // Called after going offline, because the chat checks below need a manager that queues what is
    // posted.
    session->CreateEventManager();
    session->PostChatMessage("", ann);
    // Empty text produces no event at all, so neither the counter nor the chat log moves.
    EXPECT_EQ(0, session->GetEventCounter());
    EXPECT_TRUE(log.chat.empty());

    session->PostChatMessage("hi", ann);
    ASSERT_EQ(1u, log.chat.size());  // shown at once
    auto* chat = static_cast<Vesk::EventChatMessage*>(log.chat[0].Get());
    EXPECT_EQ(Vesk::EventChatMessage::kMessage, chat->kind);
    EXPECT_STREQ("hi", chat->text.CStr());
    EXPECT_STREQ("Ann", chat->senderName.CStr());
    EXPECT_EQ(100, chat->chatSenderUserId);
    EXPECT_EQ(kSessionId, chat->chatSessionId);
    EXPECT_EQ(0, chat->senderPlayerId);
    EXPECT_TRUE(chat->applyAtOnce);
    // The line was shown when posted and now returns through the queue. It is counted as an event
    // there but must not appear a second time.
    Frame();
    EXPECT_EQ(1u, log.chat.size());  // skipped when it comes back
    EXPECT_EQ(1, session->GetEventCounter());

    session->PostChatNotice("took a card", bob);
    session->PostUserChatNotice("joined", cid);
    ASSERT_EQ(3u, log.chat.size());
    session->ResignPlayer(bob);
    session->PostChatMessage("gg", bob);  // resigned, still named
    ASSERT_EQ(4u, log.chat.size());
    EXPECT_STREQ("Bob", static_cast<Vesk::EventChatMessage*>(log.chat[3].Get())->senderName.CStr());
    auto* notice = static_cast<Vesk::EventChatMessage*>(log.chat[1].Get());
    EXPECT_EQ(Vesk::EventChatMessage::kNotice, notice->kind);
    EXPECT_STREQ("took a card", notice->noticeText.CStr());
    EXPECT_STREQ("Bob", notice->senderName.CStr());
    auto* user = static_cast<Vesk::EventChatMessage*>(log.chat[2].Get());
    EXPECT_EQ(Vesk::EventChatMessage::kUserNotice, user->kind);
    // A user notice carries no name and is tied to its player by the seat number alone, unlike the
    // ordinary notice above it.
    EXPECT_TRUE(user->senderName.IsEmpty());
    EXPECT_EQ(2, user->senderPlayerId);
}

TEST_F(OnlinePlayersTest, ChatEnabledFollowsTheSettingOrTheProfile)
{
    struct Case {
        int32_t setting;
        int profile;
        bool enabled;
    };
    // Settings 0 and 1 are paired with the opposite profile value to show that the profile is
    // ignored. Setting 2 follows the profile, where 0 disables chat while 1 and -1 leave it on.
    const Case cases[] = {{0, 1, false}, {1, 0, true}, {2, 1, true}, {2, 0, false}, {2, -1, true}};
    for (const Case& c : cases) {
        session->SetChatSetting(c.setting);
        services.profileChat = c.profile;
        EXPECT_EQ(c.enabled, session->IsChatEnabled()) << c.setting << " " << c.profile;
    }
}

}  // namespace
}  // namespace civtest
