/*
 * The game object ties the engine's base game to the framework: it registers itself in global
 * service slots, drives a frame, hands events to the current session and answers the requests of
 * widgets, analytics and achievements. The constructor fills the slots and hooks up a server link
 * if there already is one; Init then builds what depends on configuration, and the destructor
 * gives the slots back. Update runs delegates, reconnecting, lobby, analytics and hotkeys before
 * the base game's own frame. Most session work goes through CurrentEventSession, whose null result
 * means there is nothing to act on. The nested side objects pass calls from widgets, achievements
 * and analytics back to this one.
 */
#include "framework/app/game/Game.h"

#include <algorithm>

#include "engine/app/debug/DebugInterface.h"
#include "engine/app/input/GestureRouter.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/sound/MusicPlayer.h"
#include "engine/core/File.h"
#include "engine/core/SupportReport.h"
#include "engine/session/EventManager.h"
#include "engine/core/FileUtils.h"
#include "framework/app/debug/DebugConsole.h"
#include "framework/app/debug/WidgetTree.h"
#include "framework/app/game/Reconnector.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/PopupScene.h"
#include "framework/app/scenes/ReconnectScene.h"
#include "framework/app/scenes/Scene.h"
#include "framework/services/social/StoreClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/ServiceAddresses.h"
#include "framework/session/EventFactory.h"
#include "framework/session/EventSession.h"
#include "framework/session/State.h"
#include "framework/session/SeatTimer.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/widgets/CountDownTimer.h"
#include "platform/s3eTimer.h"

namespace Duv {

namespace {
// Often enough for a driving test, rarely enough not to slow the frames.
constexpr uint64_t kWidgetTreeIntervalMs = 150;
}  // namespace

StringManager::StringManager() = default;
StringManager::~StringManager() = default;

ShellServices::~ShellServices() = default;
LobbyLineTarget::~LobbyLineTarget() = default;
FriendListView::~FriendListView() = default;

// Null when there is no game yet or when the running one is of another class, so callers have to
// test the result.
Game* Game::Get() { return dynamic_cast<Game*>(Vesk::GetGame()); }

Game::Game() : Vesk::SceneGestureDispatcher(this)
{
    // The timer calls back with a plain pointer to this object, which is why the destructor stops
    // it.
    m_gameStartTimer.callback = &Game::OnGameStartTimer;
    m_gameStartTimer.userData = this;
    m_reconnector = std::make_unique<Reconnector>(this);
    if (Vesk::GestureRouter* router = Vesk::GetGestureRouter()) router->AddDispatcher(this);
    // A second game object keeps the manager that exists.
    if (!GetHotkeyManager()) SetHotkeyManager(new HotkeyManager);
    // These slots and the account listener are taken over whatever they held, while the hotkey
    // manager, widget shell and seat timer factory are set only when empty. The destructor
    // therefore compares most slots with its own value before clearing them.
    SetSessionServices(this);
    SetSaverServices(this);
    Vesk::OnlineAccount::SetGameListener(this);
    if (!GetWidgetShell()) SetWidgetShell(&m_widgetSide);
    // Seats get timers their labels can show.
    if (!GetSeatTimerFactory()) SetSeatTimerFactory(&CountDownTimer::MakeForSeat);
    if (Vesk::NetworkService* network = GetNetwork()) AttachServerLink(network->GetServerLink());
}

Game::~Game()
{
    // The manager goes first; widgets and scenes that outlive it find none.
    if (HotkeyManager* hotkeys = GetHotkeyManager()) {
        // The slot is emptied before the delete, so code that runs during the manager's
        // destruction already gets null from GetHotkeyManager.
        SetHotkeyManager(nullptr);
        delete hotkeys;
    }
    BMLabel::DestroyFontSizeTable();
    if (Vesk::OnlineAccount::GetGameListener() == this) Vesk::OnlineAccount::SetGameListener(nullptr);
    if (Vesk::GestureRouter* router = Vesk::GetGestureRouter()) router->RemoveDispatcher(this);
    // A form still open would report to a game that is going away, so it is cancelled while the
    // services pointer can still be used.
    if (m_accountsRequestPending && m_services) m_services->CancelAccountForm();
    m_accountsRequestPending = false;
    // The completion is taken off before the sender is released, so a report still under way
    // cannot call into the destroyed game.
    if (m_reportSender) m_reportSender->SetCompletion(nullptr, nullptr);
    m_reportSender.reset();
    // The lobby data is reference counted and others may hold it longer than this object, so it
    // leaves the provider list and loses its host pointer here.
    if (m_lobbyData) {
        RemoveDataProvider(m_lobbyData.Get());
        m_lobbyData->SetHost(nullptr);
    }
    m_pendingSession.Reset();
    m_debugConsole.reset();
    m_onlineGamesInfo.Reset();
    m_popupScene.Reset();
    m_stringTables.clear();
    m_reconnector.reset();
    m_reconnectScene.Reset();
    m_gameStartTimer.running = false;
    m_pendingStartConfig.Reset();
    m_keptEvents.clear();
    m_frameDelegates.clear();
    if (GetWidgetShell() == &m_widgetSide) SetWidgetShell(nullptr);
    if (GetSeatTimerFactory() == &CountDownTimer::MakeForSeat) SetSeatTimerFactory(nullptr);
    if (GetSessionServices() == this) SetSessionServices(nullptr);
    if (GetSaverServices() == this) SetSaverServices(nullptr);
}

// Takes a new link, or null to detach. The link flag stays false until all listeners are
// registered, and with a null link it remains false.
void Game::AttachServerLink(Vesk::ServerLink* link)
{
    SetServerLink(link);
    m_linkRegistered = false;
    if (m_lobbyHost) m_lobbyHost->SetLink(link);
    if (!link) return;
    // The lobby data is registered here by itself; the loop below skips it so that it does not
    // register its messages twice.
    if (m_lobbyData) m_lobbyData->RegisterNetMessages(link);
    // The services registered before the link hear of its messages too.
    for (const auto& provider : GetDataProviders())
        if (provider.Get() != m_lobbyData.Get() && provider->IsKindOf(Vesk::kNetMessagesDataProviderTypeName))
            static_cast<Vesk::NetMessagesDataProvider*>(provider.Get())->RegisterNetMessages(link);
    RegisterNetMessageListener(kPuppetMasterMsgTypeName, this, 0);
    RegisterNetMessageListener(kDisconnectByOtherClientMsgTypeName, this, 0);
    RegisterNetMessageListener(Vesk::kNetMessageConfigTypeName, this, 0);
    // Sign-ins and logouts arrive as the client's data events.
    if (Vesk::DataProvider* client = link->GetDataProvider()) client->AddListener(this);
    m_linkRegistered = true;
    // Comes last, so the reconnector looks at the state with the listeners in place and the link
    // flag set.
    if (m_reconnector) m_reconnector->CheckState();
}

// --- frame ---------------------------------------------------------------------------------

bool Game::Init()
{
    BMLabel::CreateFontSizeTable();
    // When the base game fails, nothing below is built: no download list, report sender, console,
    // widget tree, analytics or lobby. The members stay null, and Update and the pause handlers
    // test for that where they use them.
    if (!BaseGame::Init()) return false;
    if (Vesk::Options* options = GetOptions()) {
        m_downloadList = std::make_unique<Vesk::OptionsDownloadList>(options);
        // Only a plain pointer is handed out; m_downloadList keeps the ownership, so it has to
        // live as long as the list is in use.
        SetDownloadList(m_downloadList.get());
    }
    if (Vesk::Config* config = GetConfig(); config && config->HasMapping("crashReport")) {
        const Vesk::Config* report = config->Get("crashReport");
        m_reportSender = std::make_unique<Vesk::SupportReport>();
        // A missing key leaves the sender's own default in place instead of overwriting it with an
        // empty text.
        if (report->Has("url")) m_reportSender->url = report->GetString("url", "");
        if (report->Has("gameID")) m_reportSender->gameId = report->GetString("gameID", "");
    }
    // The console and all it can change exist only where debugging is enabled.
    if (AreDebugKeysEnabled() && !m_debugConsole) m_debugConsole = std::make_unique<DebugConsole>(this);
    if (const std::string name = WidgetTreeFile::ConfiguredName(); !name.empty()) {
        std::string host;
        if (Vesk::HostPathForWriting(("ram://" + name).c_str(), host))
            m_widgetTree = std::make_unique<WidgetTreeFile>(host, kWidgetTreeIntervalMs);
    }
    m_analytics = std::make_unique<Analytics>(&m_analyticsTracker);
    // The flag tells a fresh start (false) from a return out of a pause (true, in OnResume).
    // OnPause and OnExit end the session with the same distinction.
    m_analytics->OnSessionStart(false);
    StartLobby();
    return true;
}

bool Game::Update(float dtMs)
{
    // A delegate may add or remove delegates while it runs.
    const std::vector<FrameDelegate> delegates = m_frameDelegates;
    // The loop walks a copy, but looks each entry up in the live list before calling it. If the
    // list is A, B and A removes B, the copy still holds B, yet B is not found and its object,
    // perhaps already deleted, is not touched. A delegate added during the loop first runs in the
    // next frame.
    for (const FrameDelegate& d : delegates) {
        const bool present = std::any_of(m_frameDelegates.begin(), m_frameDelegates.end(), [&](const FrameDelegate& e) {
            return e.object == d.object && e.function == d.function;
        });
        if (present) d.function(d.object, dtMs);
    }
    if (autoReconnect && m_reconnector) m_reconnector->Update();
    // The store library's pending results (nothing without one).
    JexStorePump();
    if (m_lobbyData) m_lobbyData->Update();
    ProcessPendingStart();
    m_analyticsTracker.Update(dtMs);
    if (HotkeyManager* hotkeys = GetHotkeyManager()) hotkeys->Update(dtMs);

    // Only the base game's update gets the scaled time; delegates, analytics and hotkeys above
    // have had the real one. With a speed factor of 2, a 16 ms frame counts as 32 ms for the base
    // game. Without an event session or a state the time stays as it is.
    float scaled = dtMs;
    if (EventSession* session = CurrentEventSession())
        if (State* state = session->GetCurrentState()) scaled = dtMs * state->speedFactor;
    const bool go = BaseGame::Update(scaled);
    // Done after the base update, so the text shows the result of this frame. The clock is the
    // real timer, not the scaled time, so the writing interval does not change with the game
    // speed. The extra lines are built each frame, before the writer decides whether it is due.
    if (m_widgetTree) m_widgetTree->Update(*this, s3eTimerGetMs(), DescribeForWidgetTree());
    return go;
}

void Game::Shutdown()
{
    if (m_debugConsole) m_debugConsole->SaveWindows();
    BaseGame::Shutdown();
}

void Game::OnPause()
{
    BaseGame::OnPause();
    // The marker goes at pause and exit and is written again on resume, so a process that ends
    // while paused leaves none behind, but one that dies after a resume does.
    Vesk::File::Delete(kCrashMarkerFile);
    m_analyticsTracker.OnSessionEnd(true);
    if (m_debugConsole) m_debugConsole->SaveWindows();
}

void Game::OnResume()
{
    BaseGame::OnResume();
    WriteCrashMarker();
    m_analyticsTracker.OnSessionStart(true);
}

void Game::OnExit()
{
    Vesk::File::Delete(kCrashMarkerFile);
    m_analyticsTracker.OnSessionEnd(false);
}

// The list keeps plain pointers: an object must remove its delegates before it is destroyed. A
// null function is dropped here, so Update can call entries without a test. Adding the same pair
// twice makes it run twice a frame.
void Game::AddFrameDelegate(void* object, FrameFunction function)
{
    if (function) m_frameDelegates.push_back({object, function});
}

// Takes out all entries with this object and function, so one call undoes repeated adds.
void Game::RemoveFrameDelegate(void* object, FrameFunction function)
{
    m_frameDelegates.erase(std::remove_if(m_frameDelegates.begin(), m_frameDelegates.end(),
                                          [&](const FrameDelegate& d) {
                                              return d.object == object && d.function == function;
                                          }),
                           m_frameDelegates.end());
}

// --- sessions ------------------------------------------------------------------------------

EventSession* Game::CurrentEventSession() const
{
    // The kind test is what makes the static cast valid. A session of another kind counts as none,
    // and the callers in this class then do nothing or return a default.
    Vesk::GameSession* session = BaseGame::GetCurrentSession();
    return session && session->IsKindOf(kEventSessionTypeName) ? static_cast<EventSession*>(session) : nullptr;
}

void Game::UpdateSession(float dtMs)
{
    // The engine ticks the current session itself, right after this.
}

void Game::DispatchEvent(Vesk::BaseEvent* event)
{
    // A live event from the network client: the session's own road for
    // events of the server.
    if (EventSession* session = CurrentEventSession(); session && event) session->ReceiveServerEvent(event);
}

// The argument type picks the road: a plain pointer goes through the session's ReceiveServerEvent,
// a RefPtr goes past it to the event manager. Changing a caller's pointer type therefore changes
// how its event is handled.
void Game::DispatchEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    // An event of a reloaded list, straight to the manager.
    EventSession* session = CurrentEventSession();
    if (!session || !event) return;
    if (Vesk::BaseEventManager* manager = session->GetEventManager()) manager->ReceiveEvent(event);
}

// Posts under the sender stored in the event itself, whereas PostToCurrentSession uses the sender
// its caller names and reports whether there was a session to post to.
void Game::RecordEvent(Vesk::BaseEvent* event)
{
    EventSession* session = CurrentEventSession();
    if (session && event) session->PostEvent(event, event->senderPlayerId);
}

bool Game::PostToCurrentSession(Vesk::BaseEvent* event, int32_t senderPlayerId)
{
    EventSession* session = CurrentEventSession();
    if (!session || !event) return false;
    session->PostEvent(event, senderPlayerId);
    return true;
}

void Game::CreateEventFactory()
{
    SetEventFactory(new EventFactory);
}

void Game::InstallPendingSession()
{
    if (!m_pendingSession) return;
    Vesk::RefPtr<EventSession> session = m_pendingSession;
    // The member is cleared before the session is installed, so a nested call during the
    // installation finds nothing pending. The local reference keeps the session alive meanwhile.
    m_pendingSession.Reset();
    SetEventSession(session, true);
}

void Game::SetRootScene(Vesk::BaseScene* scene)
{
    // A new screen starts at the low frame rate.
    RequestLowFrameRate();
    BaseGame::SetRootScene(scene);
    // Read after the base call, so the test uses the session that is current once the scene has
    // been set. During a fast replay the switch is made at once.
    EventSession* session = CurrentEventSession();
    if (session && session->GetReplayMode() == EventSession::kFastReplay) SwitchRootNow();
}

void Game::LoadSavedSession(const Vesk::String& fileName)
{
    Vesk::RefPtr<EventSession> session = CreateEventSessionFromFile(fileName);
    // A file that gives no session leaves the current one running. Otherwise the old session is
    // taken out first, the new one installed, and only then does its saver load the file, with the
    // session already current.
    if (!session) return;
    SetEventSession(nullptr, true);
    SetEventSession(session, true);
    session->GetSaver().Load(fileName);
}

bool Game::CanHideLoadingScene()
{
    EventSession* session = CurrentEventSession();
    // True as well when there is no event session; only a fast replay keeps the loading scene up.
    return !(session && session->GetReplayMode() == EventSession::kFastReplay);
}

void Game::ReleaseSceneInput()
{
    if (Vesk::BaseScene* scene = GetRootScene()) scene->ReleaseInput();
}

void Game::SetResourceReplayFlag(bool replaying)
{
    if (Vesk::ResourceManager* resources = Vesk::GetResourceManager()) resources->textSwitch = replaying;
}

void Game::PlayHeldBackMusic()
{
    if (auto* music = dynamic_cast<Vesk::MusicPlayer*>(GetMusic())) music->PlayPendingPlaylist();
}

// --- keys and text -----------------------------------------------------------------------

int32_t Game::OnKeyEvent(const Vesk::KeyEvent& event)
{
    // Hotkeys have the first say. Any result but kKeyNotHandled ends the matter, so the base game
    // does not see a key that a hotkey has used.
    if (HotkeyManager* hotkeys = GetHotkeyManager()) {
        const int32_t result = hotkeys->OnKeyEvent(event);
        if (result != Vesk::kKeyNotHandled) return result;
    }
    return BaseGame::OnKeyEvent(event);
}

void Game::OnTextInput(int32_t code, const char* text, int32_t length)
{
    if (HotkeyManager* hotkeys = GetHotkeyManager()) hotkeys->OnTextInput(code, text, length);
}

void Game::OnVirtualKeyboardHeight(float height)
{
    if (HotkeyManager* hotkeys = GetHotkeyManager()) hotkeys->OnVirtualKeyboardHeight(height);
}

void Game::RenderDebugUI()
{
    // The console exists only if Init found the debug keys enabled, so this draws nothing in other
    // runs.
    if (m_debugConsole && Vesk::IsDebugInterfaceReady()) DrawDebugWindows(*m_debugConsole);
}

void Game::DrawDebugWindows(DebugConsole& console)
{
    console.Draw();
    if (IGameSocialService* store = m_socialServices.Find(kJexTypeName)) store->DrawDebugWindow(console);
}

// --- string tables and the crash marker ------------------------------------------------------

Vesk::RefPtr<StringManager> Game::GetStringTable(const Vesk::String& tableName)
{
    // A table already kept is shared among its callers; only a name not found in the map goes to
    // LoadStringTable.
    auto it = m_stringTables.find(tableName);
    if (it != m_stringTables.end()) return it->second;
    return LoadStringTable(tableName);
}

void Game::CreateStringTable(const Vesk::String& tableName, const Vesk::String& pathPrefix,
                             const Vesk::String& languageCode, const Vesk::String& tableLanguage)
{
    // With the prefix "text/" and the code "DE" this tries "text/DE.yaml" and falls back to
    // "text/EN.yaml". The table's language is set from tableLanguage in both cases, not from the
    // file that was picked.
    Vesk::String path = pathPrefix + languageCode + ".yaml";
    if (!Vesk::File::Exists(path.CStr())) path = pathPrefix + "EN.yaml";
    Vesk::RefPtr<StringManager> table(new StringManager);
    table->SetLanguage(tableLanguage);
    table->LoadFile(path.CStr());
    // Replaces an earlier table of that name. Holders of a RefPtr keep the old one, but a plain
    // pointer from WidgetSide::GetStringTable does not keep it alive.
    m_stringTables[tableName] = table;
}

void Game::WriteCrashMarker()
{
    Vesk::RefPtr<Vesk::Config> marker(new Vesk::ConfigMapping);
    marker->Set("running", new Vesk::ConfigScalar(1));
    marker->SaveBinaryFile(kCrashMarkerFile, 1);
}

// --- small things -----------------------------------------------------------------------------

void Game::RegisterPushNotifications()
{
    if (!Vesk::File::Exists(kPushRegistrationFile)) Vesk::File::CreateEmpty(kPushRegistrationFile);
}

Vesk::OnlineAccount* Game::GetActiveOnlineAccount() const
{
    return m_services ? m_services->GetActiveOnlineAccount() : nullptr;
}

void Game::OnActivePlayerChanged() { ReloadAchievements(); }

// --- achievements ----------------------------------------------------------------------------

Achievements* Game::GetAchievements() const
{
    Vesk::RefPtr<Vesk::DataProvider> provider = FindDataProvider(kAchievementsTypeName);
    // The result carries no reference, because the local one ends with this call; use it at once
    // rather than storing it.
    return provider ? static_cast<Achievements*>(provider.Get()) : nullptr;
}

void Game::ReloadAchievements()
{
    Achievements* achievements = GetAchievements();
    if (!achievements) return;
    // The order matters: definitions come first, then the progress, and the services are
    // synchronised only with both loaded. Continued syncing is switched on only for a linked
    // profile.
    achievements->LoadDefinitions();
    achievements->LoadProgress(Vesk::String());
    achievements->SyncToServices();
    if (m_services && m_services->IsActiveProfileLinked()) achievements->EnableSync();
}

int32_t Game::GetReplayedAchievementCount()
{
    Achievements* achievements = GetAchievements();
    return achievements ? achievements->GetReplayedEvents() : 0;
}

void Game::SetReplayedAchievementCount(int32_t count)
{
    if (Achievements* achievements = GetAchievements()) achievements->SetReplayedEvents(count);
}

Vesk::String Game::AchievementsSide::GetActiveProfileDirectory()
{
    ShellServices* services = m_game.GetShellServices();
    return services && services->HasActiveProfile() ? services->GetActiveProfileDirectory() : Vesk::String();
}

bool Game::AchievementsSide::IsActiveProfileLinked()
{
    ShellServices* services = m_game.GetShellServices();
    return services && services->IsActiveProfileLinked();
}

bool Game::AchievementsSide::SendNetMessage(Vesk::NetMessageObject& message, int32_t* outNumber)
{
    Vesk::ServerLink* link = m_game.GetLink();
    if (!link) return false;
    // The message travels inside a generic config message: its type name goes under "messageID"
    // and its content under "data".
    Vesk::RefPtr<Vesk::NetMessageConfig> wrapper(new Vesk::NetMessageConfig(-1, 0));
    wrapper->GetBody()->SetString("messageID", message.GetTypeName());
    wrapper->GetBody()->Set("data", message.WriteToConfig().Get());
    int16_t number = -1;
    const bool sent = link->SendQuery(wrapper.Get(), nullptr, &number, 0);
    // The query number is widened as unsigned so that -1 can only mean a failed send. A number
    // that has wrapped to -2 comes out as 65534. Without a link the function has already returned
    // and outNumber is left alone.
    if (outNumber) *outNumber = sent ? int32_t(uint16_t(number)) : -1;
    return sent;
}

// On false the caller's directory is left unchanged.
bool Game::GetActiveProfileDirectory(Vesk::String& directory)
{
    if (!m_services || !m_services->HasActiveProfile()) return false;
    directory = m_services->GetActiveProfileDirectory();
    return true;
}

void Game::UpdateFriendScene()
{
    Vesk::BaseScene* scene = FindScene(kFriendSceneTypeName);
    // The cast goes to the view interface, so the game needs no knowledge of the scene's class. A
    // scene that is not open gives null and nothing happens.
    if (auto* view = dynamic_cast<FriendListView*>(scene)) view->RefreshFriendList();
}

bool Game::NotifyScenesDisconnected()
{
    bool any = false;
    for (uint32_t i = 0; i < GetSceneCount(); ++i) {
        Vesk::RefPtr<Vesk::BaseScene> scene = GetScene(i);
        // There is no early exit: a scene that answers true does not keep the later ones from
        // being told. The count is read again on each pass, and the reference keeps the scene
        // alive while its handler runs.
        if (scene && scene->OnDisconnected()) any = true;
    }
    return any;
}

// --- what the widgets reach -------------------------------------------------------------------

namespace {
Scene* CurrentFrameworkScene(Game& game)
{
    Vesk::BaseScene* scene = game.GetRootScene();
    // Null for no root scene or one of another kind; the drag calls below are then dropped
    // silently.
    return scene && scene->IsKindOf(kSceneTypeName) ? static_cast<Scene*>(scene) : nullptr;
}
}  // namespace

const char* Game::WidgetSide::GetDefaultFontName()
{
    HotkeyManager* hotkeys = GetHotkeyManager();
    return hotkeys ? hotkeys->GetDefaultFontName() : nullptr;
}

void Game::WidgetSide::RequestDrag(Component* component, float x, float y)
{
    if (Scene* scene = CurrentFrameworkScene(m_game)) scene->RequestDrag(component, x, y);
}

void Game::WidgetSide::EndDrag(Component* dropTarget)
{
    if (Scene* scene = CurrentFrameworkScene(m_game)) scene->EndDrag(dropTarget);
}

void Game::WidgetSide::BindHotkeyAction(UIComponent* widget, const char* hotkey, const char* action)
{
    if (HotkeyManager* hotkeys = GetHotkeyManager()) hotkeys->BindHotkeyAction(widget, hotkey, action);
}

Vesk::StringManager* Game::WidgetSide::GetStringTable(const char* name)
{
    // Only a table the game object keeps: the widget holds no reference.
    const Vesk::String key(name);
    // Called only for its effect of loading the table into the map; the returned reference is
    // dropped. If the map has no entry afterwards, the widget gets null.
    m_game.GetStringTable(key);
    auto it = m_game.m_stringTables.find(key);
    return it == m_game.m_stringTables.end() ? nullptr : it->second.Get();
}

bool Game::WidgetSide::AddFrameDelegate(FrameDelegate function, void* user)
{
    // False tells the widget that it was not registered. Removal has no such test, so widgets can
    // still sign off during shutdown. Note that the argument order is swapped on the way to the
    // game's own method.
    if (m_game.IsShuttingDown()) return false;
    m_game.AddFrameDelegate(user, function);
    return true;
}

void Game::WidgetSide::RemoveFrameDelegate(FrameDelegate function, void* user)
{
    m_game.RemoveFrameDelegate(user, function);
}

}  // namespace Duv

namespace Duv {

Vesk::HttpRequestManager* Game::AnalyticsSide::GetHttp() { return Vesk::HttpRequestManager::Get(); }

Vesk::String Game::AnalyticsSide::GetServiceAddress()
{
    return Vesk::GetServiceAddress(Vesk::kAccountServiceSetting);
}

Vesk::String Game::AnalyticsSide::GetServerName()
{
    Vesk::ServerLink* link = m_game.GetServerLink();
    // Without a link the name "production" stands in, so analytics has a server name even before a
    // connection exists.
    return link ? link->GetServerName() : Vesk::String("production");
}

}  // namespace Duv
