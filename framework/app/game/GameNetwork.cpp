// The network side of the framework's game object: logins, lost
// connections, sessions the server sends, server queries, lobby events and
// push notifications.
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/app/text/TextMarkup.h"
#include "engine/core/Config.h"
#include "engine/net/OnlineAccount.h"
#include "framework/app/game/Game.h"
#include "framework/app/game/Reconnector.h"
#include "framework/app/scenes/PopupScene.h"
#include "framework/app/scenes/ReconnectScene.h"
#include "framework/session/EventSession.h"

namespace Duv {

using Vesk::text::EscapeMarkup;

namespace {

// A push notification names a session; the linked-accounts reply lists a
// few accounts.
constexpr size_t kNotificationNodes = 64;
constexpr size_t kAccountsReplyNodes = 4096;

// Compares the exact type name, so a message derived from that type does not match; OnNetMessage
// uses IsKindOf where derived types count too. A null message gives false.
bool IsType(const Vesk::NetMessage* message, const char* typeName)
{
    return message && std::strcmp(message->GetTypeName(), typeName) == 0;
}

// A name the server may give a file: one plain name, no folders.
bool IsPlainFileName(const Vesk::String& name)
{
    // Both separators are refused whatever the platform: "map.yaml" passes, while "maps/map.yaml",
    // "maps\map.yaml" and an empty name do not.
    const char* text = name.CStr();
    return !name.IsEmpty() && !std::strchr(text, '/') && !std::strchr(text, '\\');
}

// The received-files list without the entries whose names would make folders.
Vesk::RefPtr<Vesk::Config> PlainFileEntries(const Vesk::Config* files)
{
    // Builds a new list and leaves the given one as it was; kept entries are shared, not copied.
    // The caller must pass a sequence that is not null. An entry that is null, no mapping or
    // without a "fileName" counts as an empty name and is refused like a bad one.
    Vesk::RefPtr<Vesk::Config> kept(new Vesk::ConfigSequence);
    for (const Vesk::RefPtr<Vesk::Config>& entry : files->GetItems()) {
        const Vesk::String name = entry && entry->IsMapping() ? entry->GetString("fileName", "") : Vesk::String();
        if (IsPlainFileName(name)) {
            kept->Append(entry);
            continue;
        }
        std::fprintf(stderr, "Server files: refused \"%s\", which names a folder\n", name.CStr());
    }
    return kept;
}

}  // namespace

// --- connection ----------------------------------------------------------------------------

void Game::ReconnectNow()
{
    // A sign-in held back (another device took the account) runs once.
    if (autoReconnect && m_reconnector && m_reconnector->IsHeld()) {
        // This path goes through the reconnector and skips the checks below. With autoReconnect
        // off, a held sign-in falls through to the plain Login instead.
        m_reconnector->SetHeld(false);
        m_reconnector->AttemptNow();
        return;
    }
    // Connected or a sign-in under way: asking again would only start it anew.
    Vesk::ServerLink* link = GetLink();
    if (!link || link->GetState() != Vesk::kNetOffline) return;
    // Without an account a sign-in would only be told as refused.
    if (!m_services || m_services->IsActiveProfileOffline() || !m_services->GetActiveOnlineAccount()) return;
    // Null lets Login pick the active profile's account, which the check above has just found to
    // exist.
    Login(nullptr);
}

// An unlinked profile loses its account, and that is saved before the connection is dropped; a
// linked profile keeps its account for the next sign-in. Without a profile only the connection
// goes.
void Game::LogOut()
{
    if (m_services && m_services->HasActiveProfile() && !m_services->IsActiveProfileLinked()) {
        m_services->DropActiveProfileAccount();
        m_services->SaveProfiles();
    }
    if (Vesk::ServerLink* link = GetLink()) link->Disconnect();
}

// Signs in with the given account or, for null, with the active profile's unless that profile is
// offline. If neither yields an account, the link is still asked, with null. While a session is
// awaited the call does nothing, so whoever wants a fresh sign-in must clear m_waitingForSession
// first, as ResetConnection does.
void Game::Login(Vesk::OnlineAccount* account)
{
    if (m_waitingForSession) return;
    if (!account && m_services && !m_services->IsActiveProfileOffline()) account = m_services->GetActiveOnlineAccount();
    if (Vesk::ServerLink* link = GetLink()) link->Login(account);
    if (m_loadingFromServer && m_reconnector) m_reconnector->SetHeld(false);
}

// The order matters: the waits are cleared first because Login returns at once while
// m_waitingForSession is set. OnDisconnected is called directly and also drops a requested
// session, so the sign-in that follows can ask again only for the online session still current.
void Game::ResetConnection()
{
    m_waitingForSession = false;
    m_loadingFromServer = false;
    if (Vesk::ServerLink* link = GetLink()) link->Disconnect();
    OnDisconnected();
    Login(nullptr);
}

// Brings the game to its offline state. The hook for a lost request must run before
// m_sessionRequested is cleared, since that flag tells whether OpenOnlineSession was still
// waiting. The current session is kept, so OnLoggedIn can ask for it again.
bool Game::OnDisconnected()
{
    if (m_sessionRequested) OnSessionConnectionLost();
    m_waitingForSession = false;
    m_sessionRequested = false;
    ForgetAskedFiles();
    // A local session is left alone: its AI players do not depend on the connection.
    if (Vesk::RefPtr<EventSession> session = CurrentEventSession(); session && session->IsOnline()) {
        // Whether this client runs the stand-ins is the server's to say again.
        session->ClearPuppetMasterFlags();
        session->RemoveAllAI();
        for (int i = 0; i < session->GetPlayerCount(); ++i)
            if (Vesk::RefPtr<Vesk::Player> player = session->GetPlayer(i))
                session->UpdatePlayerLobbyStatus(player, 0, 0, 0);
    }
    // The local reference keeps the overlay alive through the call even if the call makes the game
    // let go of m_reconnectScene. OnLoggedIn does the same.
    if (Vesk::RefPtr<ReconnectScene> overlay = m_reconnectScene) overlay->OnConnectionLost();
    return ServerQueries::OnDisconnected();
}

// Handles the answer to a sign-in. On success the account goes into the profile, then the session
// to load is chosen: the one requested by OpenOnlineSession first, else the online session already
// running, else -1 for none. With 57 requested while online session 12 runs, 57 is loaded. On
// failure the overlay is told, and the result decides whether the client counts as outdated or the
// profile goes offline.
void Game::OnLoggedIn(int32_t result, int32_t* outSessionToLoad)
{
    ServerQueries::OnLoggedIn(result, outSessionToLoad);
    if (result != 0 && result != 4) {
        if (Vesk::RefPtr<ReconnectScene> overlay = m_reconnectScene) overlay->OnConnectionLost();
        if (result == 3) m_clientOutdated = true;
        // Once the linked profile is offline, ReconnectNow stops early and Login(nullptr) no
        // longer takes its account, so the same refused sign-in is not repeated from there.
        if ((result == 2 || result == 5 || result == 6) && m_services && m_services->IsActiveProfileLinked())
            m_services->SetActiveProfileOffline(true);
    } else {
        Vesk::ServerLink* link = GetLink();
        Vesk::OnlineAccount* account = link ? link->GetCurrentAccount() : nullptr;
        // A sign-in without an active profile makes one for the account; otherwise the active
        // profile takes the account over.
        if (m_services) {
            if (m_services->HasActiveProfile()) m_services->AssignAccountToActiveProfile(account);
            else m_services->AddProfileForAccount(account);
            m_services->SaveProfiles();
        }
        // Has to follow the assignment above, because it reads the account back from the active
        // profile.
        ConnectGameCenterAccount();
        if (Vesk::BaseScene* scene = GetRootScene(); scene && scene->IsKindOf(kMultiplayerLobbyTypeName))
            SendClientOnlineState(0);
        if (m_services && m_services->IsActiveProfileLinked()) m_services->SetActiveProfileOffline(false);
        // -1 means that there is nothing to load, and is also what the caller receives through
        // outSessionToLoad.
        int32_t toLoad = -1;
        if (m_sessionRequested) toLoad = m_requestedSessionId;
        else if (EventSession* session = CurrentEventSession(); session && session->IsOnline())
            toLoad = session->GetSessionId();
        if (outSessionToLoad) *outSessionToLoad = toLoad;
        // Sets m_waitingForSession, without which ResumeCurrentSession would turn away the
        // configuration the server sends. m_sessionRequested stays set until ProcessPendingStart
        // takes that configuration.
        if (toLoad != -1) OnSessionLoadRequested(toLoad);
    }
    // Saves for both branches: the offline flag may have changed on failure, and on success after
    // the save above.
    if (m_services) m_services->SaveProfiles();
}

void Game::OnLoggedIn(const Vesk::LoginResponse&, int32_t result, int32_t* outSessionToLoad)
{
    OnLoggedIn(result, outSessionToLoad);
}

// The response itself is not read: the account comes from the link, and is null without one.
void Game::OnAccountCreated(const Vesk::LoginResponse&, int32_t result)
{
    Vesk::ServerLink* link = GetLink();
    OnAccountCreated(result, link ? link->GetCurrentAccount() : nullptr);
}

bool Game::IsCurrentSession(int32_t sessionId) const
{
    EventSession* session = CurrentEventSession();
    return session && session->GetSessionId() == sessionId;
}

// The cast selects the const overload; without it this function would call itself without end.
bool Game::IsCurrentSession(int32_t sessionId) { return std::as_const(*this).IsCurrentSession(sessionId); }

void Game::OnAccountReplaced(Vesk::OnlineAccount* previous) { NotifyLogout(previous); }

void Game::SaveProfiles()
{
    if (m_services) m_services->SaveProfiles();
}

// Puts the game into the wait for a session's configuration: the overlay goes up holding input,
// and the current session is marked as about to be reloaded. ProcessPendingStart ends the wait
// when the configuration is there, OnDisconnected when the connection goes.
void Game::OnSessionLoadRequested(int32_t sessionId)
{
    ShowReconnectScene(true, true);
    if (EventSession* session = CurrentEventSession()) session->SetReloadPending(true);
    m_waitingForSession = true;
}

// Closes an overlay that was waiting for the server to confirm messages, once the last one is
// delivered. While a session is awaited the overlay stays, since that wait ends with the
// configuration. Without a link nothing can be outstanding, so it closes too.
void Game::OnMessageDelivered(int32_t messageNumber)
{
    if (!m_waitingForSession && m_reconnectScene && m_reconnectScene->IsDialogOnLoss()) {
        Vesk::ServerLink* link = GetLink();
        if (!link || !link->HasUndeliveredMessages()) CloseReconnectScene();
    }
    if (Achievements* achievements = GetAchievements()) achievements->OnMessageDelivered(messageNumber);
}

void Game::OnWrongClientVersion() { ShowInfoNotice("Wrong client version.\nPlease update!", 2000, 72, nullptr); }

// Without an active profile the answer is ignored. A success code with no account is treated like
// a failure, and the profile's account is dropped.
void Game::OnAccountCreated(int32_t result, Vesk::OnlineAccount* account)
{
    if (!m_services || !m_services->HasActiveProfile()) return;
    if ((result == 0 || result == 4) && account) {
        // Set before the profile takes the account and is saved, so that both see the game's id.
        account->gameId = GetGameId();
        m_services->AssignAccountToActiveProfile(account);
        m_services->SaveProfiles();
    } else {
        m_services->DropActiveProfileAccount();
    }
}

// --- messages --------------------------------------------------------------------------------

bool Game::OnNetMessage(Vesk::NetMessage* message)
{
    // The result tells whether the message was handled here or by the base class; false leaves it
    // unhandled.
    if (!message) return false;
    if (IsType(message, kDisconnectByOtherClientMsgTypeName)) {
        // Held before the connection is dropped, so the reconnector is already on hold when the
        // loss arrives. Otherwise the two clients could keep throwing each other out. ReconnectNow
        // or Login may lift the hold.
        if (m_reconnector) m_reconnector->SetHeld(true);
        if (Vesk::ServerLink* link = GetLink()) link->Disconnect();
        OnDisconnectedByOtherClient();
        return true;
    }
    if (IsType(message, kPuppetMasterMsgTypeName)) {
        // With no start configuration pending, the message goes to the running session. With one
        // pending, the session it describes does not exist yet, so the role is noted in the
        // configuration for StartSessionFromConfig to read. If the configuration names session 12,
        // a message for 12 is noted and one for 13 is left unhandled.
        if (!m_pendingStartConfig) {
            EventSession* session = CurrentEventSession();
            if (!session) return false;
            session->OnPuppetMasterMessage(message->sessionId);
            return true;
        }
        if (m_pendingStartConfig->GetInt("sessionID", -1) != message->sessionId) return false;
        m_pendingStartConfig->Set("puppetMaster", new Vesk::ConfigScalar(true));
        return true;
    }
    // This check is what makes the static_cast below valid.
    if (!message->IsKindOf(Vesk::kNetMessageConfigTypeName)) return false;
    auto* query = static_cast<Vesk::NetMessageConfig*>(message);
    Vesk::Config* body = query->GetBody();
    // The list is replaced inside the message, so the base class, which handles it next, sees only
    // the entries that were kept.
    if (body && body->GetString("query", "") == "receive_files") {
        // Files from the server land as plain names in their one folder.
        if (Vesk::Config* files = GetQueryData(query); files && files->IsSequence())
            body->Set("data", PlainFileEntries(files));
    }
    return ServerQueries::OnNetMessage(message);
}

bool Game::OnServerConfig(Vesk::Config* message)
{
    // A game the server starts or resumes is under way: an out-of-time
    // notice kept for the lobby is stale.
    if (m_lobbyData) m_lobbyData->outOfTime = false;
    // Only stored here; ProcessPendingStart acts on it later. A newer configuration replaces one
    // not yet processed, and a message without a "data" mapping leaves the pending one in place.
    if (message && message->HasMapping("data")) m_pendingStartConfig = message->Get("data");
    return true;
}

// --- sessions from the server ---------------------------------------------------------------

void Game::ProcessPendingStart()
{
    // Takes up the configuration stored by OnServerConfig. If it names the current event session,
    // that session is resumed in place, and rebuilt when it refuses the load; any other id starts
    // a new session. A configuration without "sessionID" is not processed and stays pending.
    if (!m_pendingStartConfig || !m_pendingStartConfig->Has("sessionID")) return;
    // A reference of its own, since the calls below can reach code that replaces or clears
    // m_pendingStartConfig.
    Vesk::RefPtr<Vesk::Config> config = m_pendingStartConfig;
    m_sessionRequested = false;
    // Held by reference because a rebuild removes this session from the game while it is still in
    // use here.
    Vesk::RefPtr<EventSession> session = CurrentEventSession();
    if (session) session->SetReloadPending(false);
    Vesk::ServerLink* link = GetLink();

    if (session && session->GetSessionId() == config->GetInt("sessionID", -1)) {
        // The game events held over the reconnect go on (the session's
        // reload sends them behind the server's list) only into the session
        // they were made in.
        const int answer = ResumeCurrentSession(session, config);
        if (answer != EventSession::kLoadApplied && link) link->ClearKeptMessages();
        // Nobody was waiting for this configuration, so the states of client and server do not
        // match. The connection is dropped and handled as a loss, and the next sign-in asks for
        // the session again.
        if (answer == 2) {
            if (link) link->Disconnect();
            OnDisconnected();
        }
        if (answer == EventSession::kLoadRefused) RebuildSessionFromConfig(session, config);
    } else {
        // Messages held for the session being left must not reach the new one, so they go before
        // it is started.
        if (link) link->ClearHeldMessages();
        StartSessionFromConfig(config);
        OnSessionConfigApplied();
    }
    // Cleared only now, because a session being built can read these events through GetKeptEvents.
    // They belong to this one start and must not leak into a later one.
    m_keptEvents.clear();
    m_pendingStartConfig.Reset();
}

// Loads the configuration into the running session. The wait flag is used up by the first
// configuration, so a second one without a new request gets 2. On an error the game's hook is
// called and the overlay is left as it is.
int Game::ResumeCurrentSession(EventSession* session, Vesk::Config* config)
{
    if (!m_waitingForSession) return 2;
    m_waitingForSession = false;
    if (config->Has("error")) {
        OnSessionLoadError(config->Get("error"));
        return 1;
    }
    CloseReconnectScene();
    SendClientOnlineState(1);
    // Set just for the length of the load; the session sees it through IsServerReloading.
    m_loadingFromServer = true;
    const int answer = session->LoadFromServer(config, true);
    m_loadingFromServer = false;
    return answer;
}

// Replaces a session that refused the configuration with a new one made from it, without losing
// its events. Everything must be collected first, because StartSessionFromConfig removes the old
// session from the game.
void Game::RebuildSessionFromConfig(EventSession* session, Vesk::Config* config)
{
    // The events the session already has go on into the session built anew.
    m_keptEvents = session->GetSaver().GetEvents();
    Vesk::ServerLink* link = GetLink();
    // Decoding goes on behind the last message received: after number 41 it starts at 42. Without
    // a link it starts at 0. The decoded events are put behind the session's own, which keeps
    // their order.
    const int32_t last = link ? link->GetLastMessageNumber() : -1;
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> decoded;
    session->DecodeEvents(config, last + 1, decoded);
    m_keptEvents.insert(m_keptEvents.end(), decoded.begin(), decoded.end());
    // Must come after the number was read above. The new session starts counting from -1, as if
    // nothing had been received.
    if (link) link->SetLastMessageNumber(-1);
    StartSessionFromConfig(config);
    OnSessionConfigApplied();
}

// Builds a session from the configuration and leaves it as the pending one. The old session goes
// first, so after an error, an intercepted configuration or a failed creation the game has no
// event session. A null configuration changes nothing.
void Game::StartSessionFromConfig(Vesk::Config* config)
{
    if (!config) return;
    // Keeps the configuration alive while hooks and the session run, even if its owner lets go of
    // it.
    Vesk::RefPtr<Vesk::Config> hold(config);
    m_loadingFromServer = false;
    m_waitingForSession = false;
    SetEventSession(nullptr, true);
    SendClientOnlineState(1);
    CloseReconnectScene();
    if (config->Has("error")) {
        OnSessionLoadError(config->Get("error"));
        return;
    }
    if (InterceptSessionConfig(config)) return;
    const SessionDescriptor descriptor(config);
    Vesk::RefPtr<EventSession> session = CreateEventSessionFromConfig(descriptor);
    // The framework's own creation function returns null, so only a game that overrides it gets
    // past this line.
    if (!session) return;
    // Descriptor, online flag and role are in place before the hook and the catch-up, which
    // therefore find a fully described session.
    session->SetSessionInfo(descriptor);
    session->SetOnline(true);
    // The role is stored on the local player; if this client has none in the session, the game's
    // hook is called instead.
    if (config->GetBool("puppetMaster", false)) {
        if (Vesk::RefPtr<Vesk::Player> local = session->GetLocalPlayer()) local->m_puppetMaster = 1;
        else OnPuppetMasterSession();
    }
    OnEventSessionCreated(session);
    // The moves played so far replay behind the loading picture, those the
    // user has not seen yet in view.
    session->CatchUpFromConfig(config);
    // Not current yet: the scene built for it takes it over with InstallPendingSession.
    m_pendingSession = session;
}

// Asks for a session by id, one at a time: a request is ignored while another is open or a
// configuration is awaited, and also when the session is already current or there is no active
// account.
void Game::OpenOnlineSession(int32_t sessionId)
{
    if (m_waitingForSession || m_sessionRequested || IsCurrentSession(sessionId)) return;
    if (!GetActiveOnlineAccount()) return;
    m_requestedSessionId = sessionId;
    m_sessionRequested = true;
    // When offline, nothing is sent now. The request stays noted, and OnLoggedIn loads the session
    // after the next successful sign-in. The loading scene is shown either way.
    if (Vesk::ServerLink* link = GetLink(); link && link->IsConnected()) link->LoadSession(sessionId);
    ShowLoadingScene(sessionId);
}

void Game::OnPushNotification(const Vesk::String& payload)
{
    if (!pushNotificationsEnabled || payload.IsEmpty()) return;
    // The payload is nested: the outer mapping holds under "u" a text that is itself YAML. An
    // outer "u" with the text "{sessionID: 57}" opens session 57. Both levels are parsed with the
    // node limit, and anything of another shape is dropped without a message.
    Vesk::RefPtr<Vesk::Config> outer = Vesk::ParseBoundedYaml(payload, kNotificationNodes);
    if (!outer || !outer->IsMapping() || !outer->Has("u")) return;
    Vesk::RefPtr<Vesk::Config> inner = Vesk::ParseBoundedYaml(outer->GetString("u", ""), kNotificationNodes);
    if (!inner || !inner->IsMapping() || !inner->Has("sessionID")) return;
    OpenOnlineSession(inner->GetInt("sessionID", 0));
}

// --- lobby events ----------------------------------------------------------------------------

void Game::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider)
{
    ServerQueries::OnDataEvent(event, provider);
    if (!event) return;
    if (event->IsKindOf(kPopupTapedEventTypeName)) {
        OnPopupTapped(static_cast<PopupTapedEvent*>(event.Get())->data);
        return;
    }
    // Comparing the provider matters: the decoder expects events of this lobby model, while other
    // providers report here as well.
    if (m_lobbyData && provider == m_lobbyData.Get()) OnLobbyNotice(DecodeLobbyNotice(*m_lobbyData, event.Get()));
}

// Acts on a decoded lobby event: the user's own status is copied to the account, a join is
// announced to the session's owner, and the start of a live session to its other members.
void Game::OnLobbyNotice(const LobbyNotice& notice)
{
    switch (notice.kind) {
        case LobbyNotice::kUserStatus: {
            Vesk::ServerLink* link = GetLink();
            Vesk::OnlineAccount* account = link ? link->GetCurrentAccount() : nullptr;
            if (!notice.aboutLocalUser || !account) return;
            account->onlineStatus = notice.status;
            // The value is taken over only with status 1; with any other status the account keeps
            // its previous one.
            if (notice.status == 1) account->statusValue = notice.statusValue;
            return;
        }
        case LobbyNotice::kLiveSessionJoin:
            // Joins matter only to the owner, and only while the session is in state 0. With free
            // places left, the other text is shown.
            if (notice.sessionState != 0 || !notice.ownedByLocalUser) return;
            if (notice.hasFreePlaces) ShowUserJoinedLiveGame(notice.joiningLogin, notice.sessionName);
            else ShowUserJoinedFullLiveGame(notice.joiningLogin, notice.sessionName);
            return;
        case LobbyNotice::kSessionUpdate:
            if (notice.updateKind != 8 || notice.sessionState != 1 || notice.dataState == 2) return;
            // The owner is not told of the start. While the timer runs for one session, the start
            // of another is neither announced nor opened.
            if (!notice.localUserIsMember || notice.ownedByLocalUser || m_gameStartTimer.running) return;
            if (!notice.live) return;
            ShowGameStartingSoon(notice.sessionName);
            if (autoOpenLiveSessions) {
                // Until the timer fires, this id also keeps OnUserOnlineGamesInfo from announcing
                // a turn in the same session.
                m_liveSessionToOpen = notice.sessionId;
                m_gameStartTimer.Start(5000.0f, false);
            }
            return;
        default: return;
    }
}

// Timer callback; the pointer is the game object. The session is requested only if it has not
// become current in the meantime. No wait flag is needed, since ProcessPendingStart starts a
// session other than the current one without it.
void Game::OnGameStartTimer(void* object)
{
    Game* game = static_cast<Game*>(object);
    const int32_t sessionId = game->m_liveSessionToOpen;
    if (!game->IsCurrentSession(sessionId))
        if (Vesk::ServerLink* link = game->GetLink()) link->LoadSession(sessionId);
    game->m_liveSessionToOpen = 0;
}

void Game::OnLobbyInfo(Vesk::NetMessageConfig* message, bool batch)
{
    // The lines belong to the lobby's chat tab, so they are dropped unless the lobby is the scene
    // shown.
    Vesk::BaseScene* scene = GetRootScene();
    if (!scene || !scene->IsKindOf(kMultiplayerLobbyTypeName)) return;
    Vesk::Config* data = GetQueryData(message);
    if (!data || !data->HasSequence("messages")) return;
    auto* target = dynamic_cast<LobbyLineTarget*>(scene);
    // Keeps the scene, and with it target, alive while the entries are worked through.
    Vesk::RefPtr<Vesk::BaseScene> hold(scene);
    for (const Vesk::RefPtr<Vesk::Config>& entry : data->Get("messages")->GetItems()) {
        if (!entry || !entry->IsMapping()) continue;
        const Vesk::String id = entry->GetString("identifier", "undefined");
        // Stays empty for an unknown identifier, and an empty line is not shown, so new kinds of
        // message are skipped.
        Vesk::String line;
        if (id == "user_rank_update") {
            line = ShowUserRankUpdate(entry->GetString("user_login", ""), entry->GetString("user_rank", ""));
        } else if (id == "session_started") {
            line = ShowSessionStarted(entry);
        } else if (id == "session_finished") {
            line = ShowSessionFinished(entry);
        } else if (id == "quick_duel_searching") {
            line = ShowQuickMatchSearchStarted(entry->GetString("user_login", ""), entry->GetString("rank_low", ""),
                                               entry->GetString("rank_high", ""));
        } else if (id == "user_in_lobby") {
            line = ShowUserInLobby(entry->GetString("user_login", ""));
        } else if (id == "lobby_chat") {
            line = FormatChatLine(entry->GetString("login", ""), entry->GetString("msg", ""));
        }
        if (!line.IsEmpty() && target) target->ShowChatTab(line);
    }
}

// Arguments are passed raw and escaped here, whereas the fallback is returned as it is and must
// come escaped already. The fallback serves only when the table is missing. Arguments beyond the
// third are ignored.
Vesk::String Game::LobbyLine(const char* key, const std::vector<Vesk::String>& args, const Vesk::String& fallback)
{
    Vesk::RefPtr<StringManager> table = GetStringTable("lobbyStrings");
    if (!table) return fallback;
    // The texts fill "[s]", "[s1]", "[s2]" in order.
    Vesk::String e[3];
    for (size_t i = 0; i < args.size() && i < 3; ++i) e[i] = EscapeMarkup(args[i]);
    switch (args.size()) {
        case 0: return table->GetString(key);
        case 1: return table->GetString(key, e[0]);
        case 2: return table->GetString(key, e[0], e[1]);
        default: return table->GetString(key, e[0], e[1], e[2]);
    }
}

Vesk::String Game::ShowSessionStarted(Vesk::Config* info)
{
    const Vesk::String name = info ? info->GetString("session_name", "") : Vesk::String();
    return LobbyLine("info_SessionStarted", {name}, "Session " + EscapeMarkup(name) + " started");
}

Vesk::String Game::ShowSessionFinished(Vesk::Config* info)
{
    const Vesk::String name = info ? info->GetString("session_name", "") : Vesk::String();
    const Vesk::String winner = info ? info->GetString("winner_login", "") : Vesk::String();
    return LobbyLine("info_SessionFinished", {name, winner}, EscapeMarkup(winner) + " won session " + EscapeMarkup(name));
}

Vesk::String Game::ShowUserRankUpdate(const Vesk::String& login, const Vesk::String& rank)
{
    // The order of the arguments fixes the placeholders in the table: "[s]" is the rank and "[s1]"
    // the login, although the fallback names the login first.
    return LobbyLine("info_UserRankUpdate", {rank, login}, EscapeMarkup(login) + " reached rank " + EscapeMarkup(rank));
}

Vesk::String Game::ShowQuickMatchSearchStarted(const Vesk::String& login, const Vesk::String& rankLow,
                                               const Vesk::String& rankHigh)
{
    // Here "[s]" and "[s1]" are the lower and upper rank and "[s2]" is the login.
    return LobbyLine("info_QuickMatchSearchStarted", {rankLow, rankHigh, login},
                     EscapeMarkup(login) + " is looking for quickDuel opponent between ranks " + EscapeMarkup(rankLow) +
                         " and " + EscapeMarkup(rankHigh));
}

Vesk::String Game::ShowUserInLobby(const Vesk::String& login)
{
    return LobbyLine("info_UserInLobby", {login}, EscapeMarkup(login) + " is in lobby");
}

Vesk::String Game::FormatChatLine(const Vesk::String& login, const Vesk::String& text)
{
    // Only the div around the name is meant as mark-up; both texts are escaped, so tags typed by a
    // user are not read as such.
    return "<div color='ff8000'>" + EscapeMarkup(login) + "</div>: " + EscapeMarkup(text);
}

// --- server data -----------------------------------------------------------------------------

void Game::OnUserOnlineGamesInfo(Vesk::NetMessageConfig* message)
{
    Vesk::Config* data = GetQueryData(message);
    if (!data || !data->IsMapping()) return;
    // Kept even when no notice follows, for GetOnlineGamesInfo.
    m_onlineGamesInfo = data;
    const int32_t sessionId = data->GetInt("on_turn_sessionID", 0);
    const Vesk::String name = data->GetString("on_turn_session_name", "");
    // A missing id reads as 0 and means that no session waits for the user. No notice is needed
    // for the session already open.
    if (sessionId <= 0 || IsCurrentSession(sessionId)) return;
    // A live session that is open, or about to be opened by the start timer, needs no turn notice
    // either.
    if (m_lobbyData && (IsOpenLiveSession(*m_lobbyData, sessionId) || sessionId == m_liveSessionToOpen)) return;
    ShowYourTurnStarted(name);
}

void Game::OnNewsData(Vesk::NetMessageConfig* message)
{
    // Data that is no mapping is ignored, and the file saved before stays.
    if (Vesk::Config* data = GetQueryData(message); data && data->IsMapping()) data->SaveBinaryFile(kNewsDataFile, 1);
}

// --- linked accounts ---------------------------------------------------------------------------

void Game::ConnectGameCenterAccount()
{
    // Reports the store user to the game server as linked to the active account. Nothing is sent
    // for an offline profile, without an account or without a store user.
    if (!m_services || m_services->IsActiveProfileOffline()) return;
    Vesk::OnlineAccount* account = m_services->GetActiveOnlineAccount();
    uint64_t storeUser = 0;
    if (!account || !m_services->GetStoreUserId(storeUser)) return;
    // Sent as decimal text, because the id uses 64 bits; the cast matches the format on every
    // platform.
    const Vesk::String id = Vesk::String::Format("%llu", static_cast<unsigned long long>(storeUser));
    Vesk::RefPtr<Vesk::Config> data(new Vesk::ConfigMapping);
    data->Set("service", new Vesk::ConfigScalar("jex"));
    data->Set("account", new Vesk::ConfigScalar(id));
    data->Set("display", new Vesk::ConfigScalar(""));
    data->Set("userID", new Vesk::ConfigScalar(account->userId));
    SendServerRequest(data, "connect_gamecenter");
    // Noted on the account at once, without waiting for the server's answer.
    account->SetLinkedService(Vesk::kServiceJex, id, "");
}

// Posts the platform accounts known here to the account service as one JSON list and hands the
// reply to OnConnectedAccountsReply. Only one such request runs at a time.
void Game::UploadConnectedAccounts()
{
    if (m_accountsRequestPending || !m_services) return;
    Vesk::RefPtr<Vesk::Config> accounts(new Vesk::ConfigSequence);
    auto add = [&](const char* service, const Vesk::String& account) {
        Vesk::RefPtr<Vesk::Config> entry(new Vesk::ConfigMapping);
        entry->Set("service", new Vesk::ConfigScalar(service));
        entry->Set("account", new Vesk::ConfigScalar(account));
        accounts->Append(entry);
    };
    Vesk::String gameCenter;
    if (m_services->GetGameCenterAccount(gameCenter)) add("game_center", gameCenter);
    uint64_t storeUser = 0;
    if (m_services->GetStoreUserId(storeUser))
        add("jex", Vesk::String::Format("%llu", static_cast<unsigned long long>(storeUser)));
    if (accounts->GetSize() == 0) return;

    Vesk::String json;
    accounts->ToJson(json, false);
    std::vector<std::pair<Vesk::String, Vesk::String>> fields{{"accounts", json}};
    Vesk::ServerLink* link = GetLink();
    const Vesk::String server = link ? link->GetServerName() : Vesk::String("production");
    // The field is added only for another server: for "production", or without a link, the form
    // holds just the accounts.
    if (server != "production") fields.push_back({"server", server});
    // Takes the result of the post, so a request that could not be started leaves the flag false
    // and a later call may try again. The callback uses this, so the game object must outlive the
    // request.
    m_accountsRequestPending = m_services->PostAccountForm("/connected_accounts.php", fields,
                                                           [this](int32_t status, const Vesk::String& body) {
                                                               if (!m_accountsRequestPending) return;
                                                               // Cleared before the answer is checked, so a failed
                                                               // or empty reply does not block the next upload.
                                                               m_accountsRequestPending = false;
                                                               if (status != 200 || body.IsEmpty()) return;
                                                               Vesk::RefPtr<Vesk::Config> reply =
                                                                   Vesk::ParseBoundedYaml(body, kAccountsReplyNodes);
                                                               if (reply && reply->IsSequence())
                                                                   OnConnectedAccountsReply(reply);
                                                           });
}

}  // namespace Duv
