/*
 * Tests drive an EventSession through overridden hooks and read back what happened from one shared
 * SessionLog. The session and the scripted states hold that log by reference and append text lines
 * to it, so the order of calls across objects can be compared; moves handled by states also leave
 * their values there. FakeServices installs itself globally and passes dispatched or posted events
 * to the session it points at. SessionTest ties these together: SetUp creates the session and
 * hands it to the services, a frame updates and then drains events, and TearDown clears the
 * pointer before releasing the session.
 */
#pragma once
// A small fake game over the event session: a session that makes the
// managers and records its hooks, scriptable states, two game events, and a
// host and services made of fakes. It is the seam the game's own session and
// states fill.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/session/EventManager.h"
#include "engine/session/EventRecord.h"
#include "engine/session/GameHost.h"
#include "framework/session/EventFactory.h"
#include "framework/session/EventSaver.h"
#include "framework/session/EventSession.h"
#include "framework/session/SessionPlayers.h"
#include "framework/session/SessionServices.h"
#include "framework/session/State.h"
#include "tests/framework/session/FakeHostSupport.h"
#include "tests/support/ServerEventList.h"

namespace civtest {

// The two types must differ, because the factory picks the class to create by this number.
constexpr int32_t kMoveEventType = 400001;
constexpr int32_t kSlowMoveEventType = 400002;
// Catch-up waits this long after a slow move.
constexpr float kSlowMovePauseMs = 500.0f;

// A player's move: one number, so a test can tell moves apart.
class MoveEvent : public Duv::BaseGameEvent {
public:
    MoveEvent() : Duv::BaseGameEvent(kMoveEventType) {}
    explicit MoveEvent(int32_t v) : MoveEvent() { value = v; }
    int Serialize(Vesk::SerializationContext& context) override
    {
        // The base fields go first and the value after them, so the order here is the data format.
        // A base error skips the value and is returned unchanged.
        int error = Duv::BaseGameEvent::Serialize(context);
        if (error == 0) error = Vesk::Serialize(context, value);
        return error;
    }
    int32_t value = 0;

protected:
    // Lets a derived move carry its own type number while sharing the value and its serialization.
    explicit MoveEvent(int32_t type, int32_t v) : Duv::BaseGameEvent(type) { value = v; }
};

// A move whose animation the catch-up waits for.
class SlowMoveEvent : public MoveEvent {
public:
    SlowMoveEvent() : MoveEvent(kSlowMoveEventType, 0) { catchUpPauseMs = kSlowMovePauseMs; }
    // The delegated constructor sets the type and the pause with value 0; the value is filled in
    // afterwards.
    explicit SlowMoveEvent(int32_t v) : SlowMoveEvent() { value = v; }
};

// Adds the two test moves to the creators of the framework's factory, so that moves read back from
// data become these classes again.
class FakeFactory : public Duv::EventFactory {
public:
    void RegisterCreators() override
    {
        // The framework's own creators are registered first; the test types are added to them and
        // do not replace the set.
        Duv::EventFactory::RegisterCreators();
        RegisterCreator(kMoveEventType, &Create<MoveEvent>);
        RegisterCreator(kSlowMoveEventType, &Create<SlowMoveEvent>);
    }
};

// Gives -1 for null and for an event that is not a move, so tests use other numbers as move
// values. ScriptState relies on this to log any event without checking its type first.
inline int32_t ValueOf(Vesk::BaseEvent* event)
{
    auto* move = dynamic_cast<MoveEvent*>(event);
    return move ? move->value : -1;
}

// A seat that a computer opponent may play.
class FakePlayer : public Duv::Player {
public:
    FakePlayer(Vesk::GameSession* session, int32_t id, int32_t userId, const char* name) : Duv::Player(session)
    {
        SetId(id);
        m_userId = userId;
        SetName(name);
    }
    bool HasAI() const override { return ai; }
    void RemoveAI() override
    {
        // The base class runs while HasAI still answers true; the flag falls only afterwards.
        Duv::Player::RemoveAI();
        ai = false;
    }
    bool ai = false;
};

// Everything a test wants to see of the session's hooks.
struct SessionLog {
    std::vector<std::string> calls;
    std::vector<int32_t> applied;  // values of moves handled by states
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> chat;
    // What the set-up record's save answers.
    bool infoSaves = true;
    // Compares whole lines: "A:step1" does not count "A:step10" or "B:step1".
    int Count(const std::string& what) const
    {
        int n = 0;
        for (const auto& c : calls) n += c == what ? 1 : 0;
        return n;
    }
};

// Logs most hooks as text instead of acting on them, so a test can check which were called and in
// which order. The log is held by reference and has to outlive the session.
class FakeSession : public Duv::EventSession {
public:
    explicit FakeSession(SessionLog& log) : m_log(log) {}
    void CreateEventManager() override
    {
        // The base class goes first, then the manager is set according to IsOnline, so the manager
        // chosen here is the one that stays.
        Duv::EventSession::CreateEventManager();
        if (IsOnline())
            SetEventManager(new Vesk::MultiPlayerEventManager());
        else
            SetEventManager(new Vesk::SinglePlayerEventManager());
    }
    void OnChatMessage(Vesk::RefPtr<Vesk::BaseEvent> event) override { m_log.chat.push_back(event); }
    void OnCatchUpStarted() override { m_log.calls.push_back("OnCatchUpStarted"); }
    void RebuildAfterLoad() override { m_log.calls.push_back("RebuildAfterLoad"); }
    void RebuildAfterCatchUp() override { m_log.calls.push_back("RebuildAfterCatchUp"); }
    void OnLocalPlayerLeft() override { m_log.calls.push_back("OnLocalPlayerLeft"); }
    bool SaveSessionInfo(const Vesk::String& path) override
    {
        // The path is part of the logged line, and the answer comes from the log, so a test can
        // make the save fail by clearing infoSaves.
        m_log.calls.push_back(std::string("SaveSessionInfo ") + path.CStr());
        return m_log.infoSaves;
    }
    void ReplacePlayerByAI(int32_t userId, int32_t level) override
    {
        m_log.calls.push_back("ReplacePlayerByAI " + std::to_string(userId) + " " + std::to_string(level));
        // The call is logged even when no seat has this user; the cast then gives null and no flag
        // changes.
        if (auto* p = dynamic_cast<FakePlayer*>(FindPlayerByUserId(userId).Get())) p->ai = true;
    }
    void UpdatePlayerLobbyStatus(Vesk::Player* player, uint8_t online, int32_t sessionId, uint8_t replaced) override
    {
        m_log.calls.push_back("LobbyStatus " + std::to_string(player->GetId()) + " " + std::to_string(online) + " " +
                              std::to_string(sessionId) + " " + std::to_string(replaced));
    }
    bool controlsAll = false;
    // The flag can only widen the answer: true forces it, false leaves the decision to the base
    // class.
    bool ControlsAllPlayers() override { return controlsAll || Duv::EventSession::ControlsAllPlayers(); }

    // The local reference ends on return, so the raw pointer is usable only as long as the session
    // keeps the seat. Seats are added before the state is made when the state should have a timer
    // for them.
    FakePlayer* AddSeat(int32_t id, int32_t userId, const char* name)
    {
        Vesk::RefPtr<FakePlayer> p = new FakePlayer(this, id, userId, name);
        AddPlayer(p.Get());
        return p.Get();
    }

private:
    SessionLog& m_log;
};

// A state whose behaviour a test scripts; it logs what the session does to it.
class ScriptState : public Duv::State {
public:
    // The name becomes the prefix of every line this state logs, so states in one test need
    // different names to be told apart.
    ScriptState(Duv::EventSession* session, std::string name, SessionLog& log)
        : Duv::State(session), m_name(std::move(name)), m_log(log)
    {
    }
    void OnEnter() override
    {
        // The line is written before the script runs, so "enter" stands ahead of anything that
        // onEnter causes.
        Duv::State::OnEnter();
        Note("enter");
        if (onEnter) onEnter(*this);
    }
    bool AcceptsEvents() override { return accepts; }
    void Step(float dt) override
    {
        // The number is logged before NextStep advances the counter, and the script gets that same
        // number. By the time onStep runs the counter is already one ahead: a script that pushes
        // another state in step 2 leaves GetStep at 3, and the state goes on with step 3 when it
        // is resumed.
        Note("step" + std::to_string(GetStep()));
        const int step = NextStep();
        if (onStep) onStep(*this, step);
    }
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override
    {
        Note("event" + std::to_string(ValueOf(event)));
        // The value is recorded before the script runs, so applied keeps the order of delivery
        // even when onEvent changes the current state. An event that is not a move is recorded as
        // -1.
        m_log.applied.push_back(ValueOf(event));
        if (onEvent) onEvent(*this, event.Get());
    }
    void OnResume() override { Note("resume"); }
    void RefreshView(int reason) override { Note("refresh" + std::to_string(reason)); }
    void NotifyChanged() override { Note("changed"); }
    int UpdateAIPlayer(Vesk::Player* player) override
    {
        Note("ai" + std::to_string(player->GetId()));
        // Answers are used up from the front, one a call, and an exhausted script answers 0, which
        // means the computer player is done. The call is logged in either case.
        if (aiAnswers.empty()) return 0;
        const int ms = aiAnswers.front();
        aiAnswers.erase(aiAnswers.begin());
        return ms;
    }
    bool UpdatesAIWhileReplaying() override { return aiWhileReplaying; }
    // Shows when the last reference to the state went, which is how tests check who keeps a state
    // alive. The log must still exist at that moment.
    ~ScriptState() override { Note("destroyed"); }

    // Builds lines such as "A:step0", the exact text that tests pass to Count and Find.
    void Note(const std::string& what) { m_log.calls.push_back(m_name + ":" + what); }

    bool accepts = false;
    bool aiWhileReplaying = false;
    std::vector<int> aiAnswers;
    // An unset script is skipped. A script that captures a counted reference to another state
    // keeps that state alive as long as this one.
    std::function<void(ScriptState&)> onEnter;
    std::function<void(ScriptState&, int)> onStep;
    std::function<void(ScriptState&, Vesk::BaseEvent*)> onEvent;

private:
    std::string m_name;
    SessionLog& m_log;
};

using FakeHost = FakeHostOf<FakeFactory>;

// A lobby that answers from plain fields a test fills in. Apart from HasSession it ignores the
// session number, so one list of users serves every session.
class FakeLobby : public Duv::SessionLobby {
public:
    Vesk::DataProvider* GetProvider() override { return nullptr; }
    void UpdateSessionSetting(int32_t sessionId, const char* key, const Vesk::String& value) override
    {
        // Updates are appended, not merged: setting one key twice leaves two entries in call
        // order.
        settings.push_back({key, value.CStr()});
    }
    bool HasSession(int32_t sessionId) override { return sessionId == knownSession; }
    bool FindUser(int32_t sessionId, int32_t userId, Duv::LobbyUserEntry& out) override
    {
        // The first entry with this user number wins. Where none matches, out is left untouched.
        for (const auto& u : users)
            if (u.account.userId == userId) {
                out = u;
                return true;
            }
        return false;
    }
    std::vector<Duv::LobbyUserEntry> GetUsers(int32_t) override { return users; }
    bool IsUserOnTurn(int32_t, int32_t userId) override
    {
        for (int32_t id : onTurn)
            if (id == userId) return true;
        return false;
    }
    void SetShowOutOfTimeNotice() override { outOfTimeNotice = true; }
    // The event itself is not read: the answer is whatever the test put in next.
    Duv::LobbyEventInfo Decode(Vesk::DataEvent*) override { return next; }

    int32_t knownSession = 0;
    std::vector<Duv::LobbyUserEntry> users;
    std::vector<int32_t> onTurn;
    bool outOfTimeNotice = false;
    Duv::LobbyEventInfo next;
    std::vector<std::pair<std::string, std::string>> settings;
};

// The game object, its network client and its lobby, as the session sees them.
class FakeServices : public Duv::NullSessionServices, public Duv::SaverServices {
public:
    FakeServices()
    {
        // One object takes both global roles, so a test needs no second fake for the saver. The
        // destructor clears both, whichever object was installed before.
        Duv::SetSessionServices(this);
        Duv::SetSaverServices(this);
    }
    ~FakeServices() override
    {
        Duv::SetSessionServices(nullptr);
        Duv::SetSaverServices(nullptr);
    }

    Vesk::GameSession* GetCurrentSession() override { return session; }
    void ReleaseSceneInput() override { ++sceneInputReleased; }
    void HideLoadingScene() override { ++loadingHidden; }
    void UpdateFriendScene() override { ++friendSceneUpdates; }
    void SetResourceReplayFlag(bool replaying) override { resourceReplayFlag = replaying; }
    bool HasAchievementService() override { return achievements; }
    int32_t GetReplayedAchievementCount() override { return replayedAchievements; }
    void SetReplayedAchievementCount(int32_t count) override { replayedAchievements = count; }
    bool IsServerReloading() override { return serverReloading; }
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> GetKeptEvents() override { return kept; }
    void ClearUpdateFlag() override { updateFlag = false; }
    void DispatchEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override
    {
        // The event is recorded even where there is no session or no event manager to receive it.
        // With both, it goes straight to the manager and not through PostEvent.
        dispatched.push_back(event);
        if (session && session->GetEventManager()) session->GetEventManager()->ReceiveEvent(event);
    }
    int GetProfileChatSetting() override { return profileChat; }
    bool SendQuery(int32_t sessionId, Vesk::RefPtr<Vesk::Config> message, const char* queryName) override
    {
        // Message and name are stored at the same index, and sending always succeeds.
        queries.push_back(message);
        queryNames.push_back(queryName);
        return true;
    }
    // A fixed clock, so times derived from it are the same in every run.
    int64_t NowUtcMs() override { return 1000; }
    int32_t GetLastReceivedEventId() override { return lastReceived; }
    void SetLastReceivedEventId(int32_t id) override { lastReceived = id; }
    bool HasUnsentOwnEvents() override { return unsentOwn > 0; }
    // Only counts the call. unsentOwn stays as it is, so HasUnsentOwnEvents keeps its answer until
    // the test changes the number.
    void FlushUnsentOwnEvents() override { ++flushes; }
    int32_t GetPendingOutgoingCount() override { return pendingOutgoing; }
    void SendTurnMessage(const Duv::TurnMessage& message, int32_t eventCount) override
    {
        // The message and its event count share one index in the two lists.
        turnMessages.push_back(message);
        turnEventCounts.push_back(eventCount);
    }
    Duv::SessionLobby* GetLobby() override { return lobby; }

    // The saver's replay posts to the current session.
    bool GetActiveProfileDirectory(Vesk::String&) override { return false; }
    bool PostToCurrentSession(Vesk::BaseEvent* event, int32_t senderPlayerId) override
    {
        // Without a session the post is refused and the event is recorded nowhere.
        if (!session) return false;
        session->PostEvent(event, senderPlayerId);
        return true;
    }

    // A plain pointer that owns nothing: whoever replaces or releases the session has to update
    // it.
    Duv::EventSession* session = nullptr;
    Duv::SessionLobby* lobby = nullptr;
    int sceneInputReleased = 0;
    int loadingHidden = 0;
    int friendSceneUpdates = 0;
    bool resourceReplayFlag = false;
    bool achievements = false;
    int32_t replayedAchievements = 0;
    bool serverReloading = false;
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> kept;
    // Starts true so that a test can see ClearUpdateFlag take effect.
    bool updateFlag = true;
    int profileChat = -1;
    std::vector<Vesk::RefPtr<Vesk::Config>> queries;
    std::vector<std::string> queryNames;
    int32_t lastReceived = 0;
    int unsentOwn = 0;
    int flushes = 0;
    int32_t pendingOutgoing = 0;
    std::vector<Duv::TurnMessage> turnMessages;
    std::vector<int32_t> turnEventCounts;
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> dispatched;
};

// Server data with "firstEventId" and one blob per event (null: an entry
// that cannot be read).
inline Vesk::RefPtr<Vesk::Config> ServerList(int32_t firstEventId, const std::vector<Vesk::BaseEvent*>& events)
{
    // Entries keep the order of the events passed in. A null still takes a place in the list, so
    // the entries after an unreadable one keep their positions.
    Vesk::RefPtr<Vesk::Config> data = new Vesk::ConfigMapping();
    data->Set("firstEventId", new Vesk::ConfigScalar(static_cast<int>(firstEventId)));
    Vesk::RefPtr<Vesk::Config> list = new Vesk::ConfigSequence();
    for (Vesk::BaseEvent* e : events) {
        if (e)
            list->Append(new Vesk::ConfigScalar(ServerBlob(e)));
        else
            list->Append(new Vesk::ConfigScalar("\x01garbage"));
    }
    data->Set("events", list);
    return data;
}

// A move sent by a seat of an online game.
inline Vesk::RefPtr<Vesk::BaseEvent> Move(int32_t value, int32_t seat = 0, int32_t user = -1)
{
    // By default the move comes from seat 0 with user -1. The timestamp is not set here.
    Vesk::RefPtr<MoveEvent> e = new MoveEvent(value);
    e->senderPlayerId = seat;
    e->senderUserId = user;
    return e;
}

// The fake game with a host and services installed.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session is made here and not as a member initializer, so host, services and log are
        // all in place before its constructor runs.
        session = new FakeSession(log);
        services.session = session.Get();
    }
    void TearDown() override
    {
        // The pointer is cleared first, so services asked for the current session while it is
        // being destroyed answer null. Releasing it here, with the log still alive, lets dying
        // states write their last lines.
        services.session = nullptr;
        session.Reset();
    }
    // One frame of the game loop: the session's update, then delivery.
    void Frame(float dt = 16.0f)
    {
        // Update comes first, so a state that starts accepting events, or whose hold runs out, in
        // this update can receive an event in the same frame.
        session->Update(dt);
        session->DrainEvents(dt);
    }
    Vesk::RefPtr<ScriptState> MakeState(const std::string& name)
    {
        // The state keeps a pointer to the session that is current now; after a test replaces the
        // session it has to make new states.
        return new ScriptState(session.Get(), name, log);
    }

    // Destroyed in reverse order: the session goes before the log it writes to and the services it
    // calls.
    FakeHost host;
    FakeServices services;
    SessionLog log;
    Vesk::RefPtr<FakeSession> session;
};

}  // namespace civtest
