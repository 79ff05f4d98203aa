#pragma once
// The framework's game object among fakes: a network client that records
// what it is asked and reports losses back, profile and lobby services with
// one scriptable profile, a game whose hooks write into one log, a session
// whose server loads answer as scripted, a widget that can take the focus
// and text, and a fixture that starts the platform modules and the file
// drives on private folders. Gestures go through the game's own dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/app/input/Gesture.h"
#include "engine/net/NetMessage.h"
#include "engine/net/NetMessages.h"
#include "engine/net/OnlineAccount.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/UIComponent.h"
#include "platform/s3eConfig.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/framework/session/SessionFixture.h"
#include "tests/support/FileDrives.h"

namespace shelltest {

using Vesk::RefPtr;
using Log = std::vector<std::string>;

inline int Count(const Log& log, const std::string& entry)
{
    int n = 0;
    for (const std::string& e : log) n += e == entry ? 1 : 0;
    return n;
}

// The network client: records what the game asks, and reports a loss back
// to the game the way the client does.
class FakeLink : public Vesk::ServerLink {
public:
    struct Client : Vesk::DataProvider {
        void OnListenerAdded(Vesk::DataListener*) override {}
    };

    Vesk::DataProvider* GetDataProvider() override { return client.Get(); }
    Vesk::OnlineAccount* GetCurrentAccount() override { return account.Get(); }
    bool SendQuery(Vesk::NetMessageConfig* message, const char* query, int16_t*, int) override
    {
        if (!connected) return false;
        // Typed messages go without a query name.
        queries.push_back(query ? query : "");
        sent.push_back(RefPtr<Vesk::NetMessageConfig>(message));
        return true;
    }
    void RegisterListener(const char* typeName, Vesk::NetMessageListener*, int priority) override
    {
        listeners.push_back(std::string(typeName) + ":" + std::to_string(priority));
    }
    int32_t GetState() const override { return state; }
    bool IsConnected() const override { return connected && state == Vesk::kNetConnected; }
    Vesk::String GetServerName() const override { return serverName; }
    void Login(Vesk::OnlineAccount* who) override
    {
        log.push_back(std::string("login ") + (who ? who->login.CStr() : "none"));
        state = Vesk::kNetLoggingIn;
    }
    void Disconnect() override
    {
        log.push_back("disconnect");
        connected = false;
        state = Vesk::kNetOffline;
        if (game) game->OnDisconnected();
    }
    void LoadSession(int32_t sessionId) override { log.push_back("load " + std::to_string(sessionId)); }
    bool HasUndeliveredMessages() const override { return undelivered; }
    void ClearKeptMessages() override { log.push_back("clear kept"); }
    void ReleaseHeldMessages() override
    {
        log.push_back("release held");
        held = false;
    }
    void ClearHeldMessages() override
    {
        log.push_back("clear held");
        held = false;
    }
    bool HasHeldMessages() const override { return held; }
    bool SendInfoMessage(Vesk::InfoMessage* message, int32_t eventId, int32_t*, bool copy) override
    {
        if (!connected) return false;
        infoMessages.push_back(RefPtr<Vesk::InfoMessage>(message));
        infoEventIds.push_back(eventId);
        infoCopied.push_back(copy);
        return true;
    }
    int32_t GetLastMessageNumber() const override { return lastMessage; }
    void SetLastMessageNumber(int32_t number) override { lastMessage = number; }

    // The data of the last query of that name, or null.
    Vesk::Config* LastQuery(const char* name) const
    {
        for (size_t i = queries.size(); i-- > 0;)
            if (queries[i] == name) return sent[i]->GetBody()->Get("data");
        return nullptr;
    }
    void Connect()
    {
        connected = true;
        state = Vesk::kNetConnected;
    }

    Duv::Game* game = nullptr;
    RefPtr<Client> client{new Client};
    RefPtr<Vesk::OnlineAccount> account;
    int32_t state = Vesk::kNetConnected;
    bool connected = true;
    Vesk::String serverName = "production";
    bool undelivered = false;
    bool held = false;
    int32_t lastMessage = -1;
    std::vector<RefPtr<Vesk::InfoMessage>> infoMessages;
    std::vector<int32_t> infoEventIds;
    std::vector<bool> infoCopied;
    Log log;
    std::vector<std::string> queries;
    std::vector<RefPtr<Vesk::NetMessageConfig>> sent;
    std::vector<std::string> listeners;
};

// One local profile and its account, as scriptable values.
class FakeShellServices : public Duv::ShellServices {
public:
    bool HasActiveProfile() override { return hasProfile; }
    Vesk::String GetActiveProfileDirectory() override { return hasProfile ? profileDir : Vesk::String(""); }
    Vesk::OnlineAccount* GetActiveOnlineAccount() override { return hasProfile ? account.Get() : nullptr; }
    bool IsActiveProfileLinked() override { return hasProfile && linked; }
    bool IsActiveProfileOffline() override { return offline; }
    void SetActiveProfileOffline(bool value) override
    {
        offline = value;
        log.push_back(value ? "offline on" : "offline off");
    }
    void AssignAccountToActiveProfile(Vesk::OnlineAccount* a) override
    {
        account = a;
        log.push_back("assign");
    }
    void DropActiveProfileAccount() override
    {
        account.Reset();
        log.push_back("drop account");
    }
    void AddProfileForAccount(Vesk::OnlineAccount* a) override
    {
        hasProfile = true;
        account = a;
        log.push_back("new profile");
    }
    void SaveProfiles() override { log.push_back("save"); }
    int GetActiveProfileChatSetting() override { return hasProfile ? chat : -1; }
    bool GetStoreUserId(uint64_t& id) override
    {
        id = storeUser;
        return storeUser != 0;
    }
    bool PostAccountForm(const char* path, const std::vector<std::pair<Vesk::String, Vesk::String>>& fields,
                         FormReply answer) override
    {
        log.push_back(std::string("post ") + path);
        formFields = fields;
        reply = answer;
        return true;
    }
    void CancelAccountForm() override { log.push_back("cancel post"); }

    bool hasProfile = true;
    int chat = 1;
    Vesk::String profileDir = "profiles/Ann/";
    bool linked = true;
    std::vector<std::pair<Vesk::String, Vesk::String>> formFields;
    FormReply reply;
    bool offline = false;
    RefPtr<Vesk::OnlineAccount> account;
    uint64_t storeUser = 0;
    Log log;
};

// A session whose server loads answer as a test says.
class ShellSession : public civtest::FakeSession {
public:
    explicit ShellSession(civtest::SessionLog& log, int32_t id) : civtest::FakeSession(log) { SetSessionId(id); }
    // This answer lets the framework's own reload run.
    static constexpr int kFrameworkLoad = -1;
    int LoadFromServer(const Vesk::Config* data, bool resume) override
    {
        loads.push_back(resume);
        return loadAnswer == kFrameworkLoad ? Duv::EventSession::LoadFromServer(data, resume) : loadAnswer;
    }
    void SetReplayMode(int32_t mode) { m_replayMode = mode; }
    std::vector<bool> loads;
    int loadAnswer = 0;
};

// The game's own object as far as the framework calls it: hooks logged.
class TestGame : public Duv::Game {
public:
    explicit TestGame(Log& log) : m_log(log) {}
    RefPtr<Duv::EventSession> CreateEventSessionFromConfig(const Duv::SessionDescriptor& d) override
    {
        m_log.push_back("create session " + std::to_string(d.sessionId));
        RefPtr<ShellSession> session(new ShellSession(sessionLog, d.sessionId));
        return session;
    }
    RefPtr<Duv::EventSession> CreateEventSessionFromFile(const Vesk::String& name) override
    {
        m_log.push_back(std::string("session from file ") + name.CStr());
        return nullptr;
    }
    void OnSessionLoadError(Vesk::Config*) override { m_log.push_back("load error"); }
    void OnSessionConfigApplied() override { m_log.push_back("config applied"); }
    void OnSessionConnectionLost() override { m_log.push_back("connection lost"); }
    void OnDisconnectedByOtherClient() override { m_log.push_back("taken over"); }
    void OnPuppetMasterSession() override { m_log.push_back("puppet master session"); }
    void ShowLoadingScene(int32_t id) override { m_log.push_back("loading scene " + std::to_string(id)); }
    void OnPopupTapped(Vesk::Config* data) override
    {
        m_log.push_back(std::string("popup tapped ") + (data ? data->GetString("name", "").CStr() : "none"));
    }
    void OnConnectedAccountsReply(Vesk::Config* accounts) override
    {
        m_log.push_back("accounts reply " + std::to_string(accounts->GetSize()));
    }
    using Duv::Game::ShowInfoNotice;

    civtest::SessionLog sessionLog;

private:
    Log& m_log;
};

// A widget that can take the focus (and text, when asked), and records
// its hotkeys and typed text.
class TestWidget : public Duv::UIComponent {
public:
    explicit TestWidget(const char* name, bool focusable = true, bool text = false) : m_focusable(focusable)
    {
        SetName(name);
        SetSize(100, 50);
        SetUsesTextInput(text);
    }
    bool IsFocusable() const override { return m_focusable; }
    void UpdateEnabledState() override {}
    void OnHotkey(const Duv::HotkeyBinding& binding) override { hotkeys.push_back(binding.action.CStr()); }
    void OnKeyInput(int32_t key, const char* text, int32_t length) override
    {
        typed += std::string(text, size_t(length));
    }
    bool OnUIEvent(Duv::Component*, Vesk::GestureEvent* event) override
    {
        gestures.push_back(event->GetTypeName());
        return true;
    }
    std::vector<std::string> hotkeys;
    std::vector<std::string> gestures;
    std::string typed;

private:
    bool m_focusable;
};

// A framework scene that writes down the commands its buttons send.
class TestScene : public Duv::Scene {
public:
    int32_t HandleCommand(int32_t code) override
    {
        commands.push_back(code);
        return 1;
    }
    bool Update(float dtMs) override
    {
        updates.push_back(dtMs);
        return Duv::Scene::Update(dtMs);
    }
    bool OnDisconnected() override
    {
        ++disconnects;
        return false;
    }
    std::vector<int32_t> commands;
    std::vector<float> updates;
    int disconnects = 0;
};

// A session state that writes down the input it is given.
class InputState : public Duv::State {
public:
    InputState(Duv::EventSession* session, Log& log) : Duv::State(session), m_log(log) {}
    // Waits for the player: the session does not step it again in a frame.
    bool AcceptsEvents() override { return true; }
    bool HandleComponentInput(Duv::Component* component, const Vesk::GestureEvent& event) override
    {
        m_log.push_back(std::string("component input ") + event.GetTypeName());
        return takeComponentInput;
    }
    bool HandleInput(Duv::Component* component, const Vesk::GestureEvent& event) override
    {
        m_log.push_back(std::string("input ") + event.GetTypeName());
        return true;
    }
    bool takeComponentInput = false;

private:
    Log& m_log;
};

// Platform modules, file drives on private folders, and the game object
// with its fake client and services.
class ShellTest : public apptest::PlatformTest {
protected:
    void SetUp() override
    {
        apptest::PlatformTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
        BeforeGame();
        game = new TestGame(log);
        link.game = game;
        link.account = new Vesk::OnlineAccount;
        link.account->login = "ann";
        services.account = link.account;
        game->AttachServerLink(&link);
        game->SetShellServices(&services);
        game->LoadConfig("config");
        ASSERT_TRUE(game->Init());
    }
    void TearDown() override
    {
        state.Reset();
        game->SetShuttingDown();
        game->ReleaseAll();
        game.Reset();
        drives.Stop();
        apptest::PlatformTest::TearDown();
    }
    // Files a test wants in place before the game object reads them.
    virtual void BeforeGame() {}

    void Frame(float ms = 33) { game->Update(ms); }
    void Frames(int count, float ms)
    {
        for (int i = 0; i < count; ++i) Frame(ms);
    }
    // A scene made root and built.
    template <class T = TestScene>
    RefPtr<T> ShowScene(T* scene = nullptr)
    {
        RefPtr<T> made(scene);
        if constexpr (std::is_default_constructible_v<T>)
            if (!made) made = new T;
        game->SetRootScene(made);
        Frame(0);
        return made;
    }
    // A starting gesture of that family at the design point, found and
    // delivered by the game's own dispatch; false when nothing took it.
    bool Gesture(Vesk::GestureEvent* event, float x, float y)
    {
        RefPtr<Vesk::GestureEvent> hold(event);
        Vesk::GestureAccepter* target = game->FindGestureTarget(x, y, event->GetFamily());
        return target && game->DispatchGestureEvent(target, event);
    }
    bool Tap(float x, float y)
    {
        auto* tap = new Vesk::TapGestureEvent;
        tap->x = x;
        tap->y = y;
        return Gesture(tap, x, y);
    }
    Duv::HotkeyManager& Hotkeys() { return *Duv::GetHotkeyManager(); }
    // An event session made current, with a state that logs its input.
    RefPtr<ShellSession> StartSession(int32_t id, float speedFactor = 1.0f)
    {
        RefPtr<ShellSession> session(new ShellSession(sessionLog, id));
        game->SetEventSession(session, true);
        state = new InputState(session, log);
        state->speedFactor = speedFactor;
        session->SetState(state, 0);
        return session;
    }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    Log log;
    FakeLink link;
    FakeShellServices services;
    RefPtr<TestGame> game;
    civtest::SessionLog sessionLog;
    RefPtr<InputState> state;
};

// The same with a framework scene made root and built.
class ShownSceneTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        scene = ShowScene();
    }
    void TearDown() override
    {
        scene.Reset();
        ShellTest::TearDown();
    }

    RefPtr<TestScene> scene;
};

}  // namespace shelltest
