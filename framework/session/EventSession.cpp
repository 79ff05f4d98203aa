#include "framework/session/EventSession.h"

#include <cstdio>

#include <utility>

namespace Duv {

const char kEventSessionTypeName[] = "EventSession";

namespace {

bool IsAlwaysDelivered(const Vesk::BaseEvent* event)
{
    return event && (event->typeId == Vesk::kEventTypeChatMessage || event->typeId == kEventTypeAchievement);
}

}  // namespace

// --- descriptor ---------------------------------------------------------------

SessionDescriptor::SessionDescriptor(const Vesk::Config* data)
{
    if (!data || !data->Has("seed")) return;
    seed = data->GetInt("seed", 0);
    if (data->Has("version")) version = data->GetInt("version", 0);
    if (data->Has("sessionID")) sessionId = data->GetInt("sessionID", 0);
    if (data->Has("state")) state = data->GetInt("state", 0);
    sessionName = data->GetString("sessionName", "Multiplayer Session");
    userEventsSeen = data->GetInt("user_events_seen", -1);
    finishedSessionSeen = data->GetBool("finished_session_seen", false);
    if (!data->HasSequence("users")) return;
    users = data->GetRef("users");
    if (data->HasSequence("slots")) slots = data->GetRef("slots");
    // Plain lookups: without the key they answer the whole data, from whose
    // top level the game then reads its settings.
    Vesk::Config* whole = const_cast<Vesk::Config*>(data);
    settings = whole->Get("settings");
    serverData = whole->Get("server_data");
    puppetMaster = data->GetBool("puppetMaster", false);
}

// --- object -------------------------------------------------------------------

EventSession::EventSession()
{
    if (SessionServices* services = GetSessionServices()) {
        if (Vesk::ServerLink* link = services->GetNetworkClient())
            link->RegisterListener(kPuppetMasterMsgTypeName, &m_clientListener, 0);
        if (SessionLobby* lobby = services->GetLobby())
            if (Vesk::DataProvider* provider = lobby->GetProvider()) provider->AddListener(this);
    }
}

EventSession::~EventSession()
{
    m_eventManager.Reset();
    m_removedPlayers.clear();
    m_inactivePlayers.clear();
    m_fromServer.clear();
    m_storedAhead.clear();
    while (!m_suspended.empty()) m_suspended.pop_back();
    m_previousState.Reset();
    m_currentState.Reset();
    // The lobby provider is left by the DataListener part, the network client
    // by the client listener.
}

Vesk::RefPtr<EventSession> EventSession::GetCurrent()
{
    SessionServices* services = GetSessionServices();
    Vesk::GameSession* session = services ? services->GetCurrentSession() : nullptr;
    if (!session || !session->IsKindOf(kEventSessionTypeName)) return nullptr;
    return static_cast<EventSession*>(session);
}

bool EventSession::IsKindOf(const char* typeName) const
{
    return typeName == kEventSessionTypeName || Vesk::GameSession::IsKindOf(typeName);
}

void EventSession::Prepare()
{
    if (!m_eventManager) CreateEventManager();
}

void EventSession::CreateEventManager()
{
    m_eventManager.Reset();
}

void EventSession::SetSessionInfo(const SessionDescriptor& descriptor)
{
    m_sessionId = descriptor.sessionId;
    m_sessionName = descriptor.sessionName;
    m_version = descriptor.version;
    m_seed = descriptor.seed;
    m_userEventsSeen = descriptor.userEventsSeen;
    CreateEventManager();
}

// --- state stack --------------------------------------------------------------

void EventSession::SetState(Vesk::RefPtr<State> state, int reason)
{
    m_previousState = std::move(m_currentState);
    m_currentState = state;
    if (!state) return;
    state->OnEnter();
    OnStateChanged(reason);
}

void EventSession::ReplaceState(Vesk::RefPtr<State> state, int reason)
{
    while (!m_suspended.empty()) m_suspended.pop_back();
    SetState(std::move(state), reason);
}

void EventSession::PushState(Vesk::RefPtr<State> state, int reason)
{
    // A push while no state is current leaves nothing to resume.
    if (m_currentState) m_suspended.push_back(m_currentState);
    m_currentState = state;
    if (!state) return;
    state->OnEnter();
    OnStateChanged(reason);
}

void EventSession::PopState(int reason)
{
    if (m_suspended.empty()) return;
    m_previousState = std::move(m_currentState);
    m_currentState = std::move(m_suspended.back());
    m_suspended.pop_back();
    if (!m_currentState) return;
    // Held so that a resume that changes the stack again stays safe.
    Vesk::RefPtr<State> resumed = m_currentState;
    resumed->OnResume();
    OnStateChanged(reason);
}

void EventSession::OnStateChanged(int reason)
{
    if (IsReplaying()) return;
    if (SessionServices* services = GetSessionServices()) services->ReleaseSceneInput();
    if (m_currentState) m_currentState->RefreshView(reason);
}

void EventSession::RunStates(float dt)
{
    for (;;) {
        if (!m_currentState || m_paused) return;
        // Held for the call: the state may replace itself and the one that
        // replaces it may change the stack again before the call returns.
        Vesk::RefPtr<State> state = m_currentState;
        const uint32_t steps = state->GetStepsTaken();
        state->Update(dt);
        if (!m_currentState || m_currentState->IsWaiting() || m_currentState->AcceptsEvents()) return;
        // A state whose computer players are still acting did not step: it
        // goes on in the next frame rather than spinning in this one.
        if (m_currentState.Get() == state.Get() && state->GetStepsTaken() == steps) return;
        m_previousState.Reset();
    }
}

bool EventSession::Update(float dt)
{
    SessionServices* services = GetSessionServices();
    if (m_saver.RemainingToReplay() > 0) {
        const bool starting = !IsReplaying();
        if (starting && services) services->SetResourceReplayFlag(true);
        m_replayMode = kFastReplay;
        if (starting) OnFastReplayStarted();
        m_postingList = true;
        while (m_saver.RemainingToReplay() > 0) m_saver.ReplayNext();
        m_postingList = false;
        // A list that put nothing in the queue (every event kept apart, or no
        // manager to take them) has nothing left to apply: the replay is over.
        if (!QueueHoldsLastReplayed()) EndReplay();
        return true;
    }
    Vesk::RefPtr<Vesk::Player> local = GetLocalPlayer();
    if (local && local->m_puppetMaster && m_eventManager && m_eventManager->IsEmpty()) ReplaceMarkedPlayersByAI();
    RunStates(dt);
    return true;
}

// --- posting ------------------------------------------------------------------

bool EventSession::IsServerOnlyEvent(int32_t typeId)
{
    return typeId >= Vesk::kEventTypeUserInSessionDidSomething && typeId <= Vesk::kEventTypePlayerReplaced &&
           typeId != Vesk::kEventTypeChatMessage;
}

bool EventSession::CanSubmitEvent(Vesk::BaseEvent* event, int32_t playerId)
{
    if (!m_online) {
        Vesk::RefPtr<Vesk::Player> player = FindPlayer(playerId);
        if (!player || player.Get() != m_localPlayer.Get()) return false;
    }
    if (m_currentState) return m_currentState->IsEventAllowed(event);
    return true;
}

void EventSession::PostEvent(Vesk::RefPtr<Vesk::BaseEvent> event, int32_t senderPlayerId)
{
    if (!event) return;
    // Player-level engine events come from the game server only; a client
    // never makes them (a list being replayed holds the server's own).
    if (!m_postingList && !IsFromServer(event) && IsServerOnlyEvent(event->typeId)) return;
    event->SetSenderPlayerId(senderPlayerId);
    // A server event keeps the user it carries: it is checked against the
    // seat when it is applied.
    if (!IsFromServer(event))
        if (Vesk::RefPtr<Vesk::Player> player = FindPlayer(senderPlayerId)) event->senderUserId = player->m_userId;
    HandEventToManager(event);
    if (!IsReplaying()) {
        if (m_online)
            if (SessionServices* services = GetSessionServices()) services->ShowReconnectScene();
        if (event->IsKindOf(Vesk::kBaseEventTypeName) && event->applyAtOnce) ApplyEvent(event);
    }
}

void EventSession::HandEventToManager(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!m_eventManager) return;
    SessionServices* services = GetSessionServices();
    const bool reloading = services && services->IsServerReloading();
    if (IsReplaying() && !reloading)
        m_eventManager->QueueEvent(std::move(event));
    else
        m_eventManager->PostEvent(std::move(event));
}

void EventSession::ApplyEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!event) return;
    if (event->typeId == Vesk::kEventTypeChatMessage) ShowChatWithSeatName(event);
    event->Apply(this);
    SessionServices* services = GetSessionServices();
    if (services && services->HasAchievementService() && event->typeId != kEventTypeAchievement)
        services->SetReplayedAchievementCount(0);
    if (event->IncrementsEventCount()) ++m_eventCounter;
    if (IsReplaying()) return;
    // An event that arrived during a replay is in the saver's list already.
    if (m_storedAhead.erase(event.Get()) != 0) return;
    if (m_saver.RecordEvent(event) && !SaveSessionInfo(m_saver.GetName()))
        std::fprintf(stderr, "Session: the set-up record of \"%s\" was not saved\n", m_saver.GetName().CStr());
}

bool EventSession::SaveGameAs(const Vesk::String& name)
{
    const bool info = SaveSessionInfo(name);
    if (!info) std::fprintf(stderr, "Session: the set-up record of \"%s\" was not saved\n", name.CStr());
    const bool events = m_saver.SaveAs(name);
    if (!events) std::fprintf(stderr, "Session: the events of \"%s\" were not saved\n", name.CStr());
    return info && events;
}

void EventSession::HandToCurrentState(Vesk::BaseEvent* event)
{
    // Held: the handler may change the stack.
    Vesk::RefPtr<State> state = m_currentState;
    if (state && state->AcceptsEvents()) state->HandleEvent(event);
}

void EventSession::OnAchievementApplied(AchievementEvent* event)
{
    if (!event || !IsReplaying() || !IsLocalPlayerId(event->playerId)) return;
    SessionServices* services = GetSessionServices();
    if (services && services->HasAchievementService())
        services->SetReplayedAchievementCount(services->GetReplayedAchievementCount() + 1);
}

bool EventSession::IsLocalPlayerId(int32_t playerId) const
{
    return m_localPlayer && m_localPlayer->GetId() == playerId;
}

int EventSession::GetRecordedEventCount() const
{
    return static_cast<int>(m_saver.GetEvents().size() + m_saver.GetFlaggedEvents().size());
}

// --- delivery -----------------------------------------------------------------

void EventSession::DrainEvents(float dt)
{
    if (m_replayMode == kCatchUp && m_catchUpPace > 0.0f)
        m_catchUpPace -= dt;
    else
        m_catchUpPace = 0.0f;
    if (m_eventManager && !m_eventManager->IsEmpty() && m_catchUpPace <= 0.0f) {
        m_catchUpPace = m_eventManager->Front()->catchUpPauseMs;
        ProcessEventQueue();
    }
}

bool EventSession::QueueFrontIsAlwaysDelivered() const
{
    return m_eventManager && !m_eventManager->IsEmpty() && IsAlwaysDelivered(m_eventManager->Front().Get());
}

void EventSession::ProcessEventQueue()
{
    if (!m_eventManager) return;
    if (!m_currentState) {
        while (m_eventManager && !m_eventManager->IsEmpty()) ApplyNextEvent();
        return;
    }
    if (m_replayMode == kFastReplay) {
        // A state that never comes to accept events would hold the frame
        // for ever; the rest of the queue then waits for the next frame.
        constexpr int kMaxIdleUpdates = 100000;
        int idle = 0;
        Vesk::RefPtr<State> state = m_currentState;
        while (m_eventManager && !m_eventManager->IsEmpty()) {
            if (!state) {
                ApplyNextEvent();
            } else if (QueueFrontIsAlwaysDelivered() || state->AcceptsEvents()) {
                ApplyNextEvent();
                idle = 0;
            } else {
                if (m_paused || ++idle > kMaxIdleUpdates) return;
                state->SetDelay(0.0f);
                state->Update(0.0f);
            }
            if (m_replayMode != kFastReplay) return;
            state = m_currentState;
        }
        return;
    }
    if (m_currentState->AcceptsEvents() && !m_currentState->IsHoldingEvents())
        ApplyNextEvent();
    else if (QueueFrontIsAlwaysDelivered())
        ApplyNextEvent();
}

void EventSession::ApplyNextEvent()
{
    if (!m_eventManager || m_eventManager->IsEmpty()) return;
    Vesk::RefPtr<Vesk::BaseEvent> event = m_eventManager->PopFront();
    bool apply = true;
    if (!IsReplaying() && event->IsKindOf(Vesk::kBaseEventTypeName) && event->applyAtOnce) {
        Vesk::RefPtr<Vesk::Player> sender = FindPlayer(event->senderPlayerId);
        // Applied here when it was posted.
        if (sender && sender->m_localControl == 1) apply = false;
    }
    const bool fromServer = TakeFromServerMark(event);
    if (apply && fromServer && !SenderMatchesSeat(event)) apply = false;
    if (apply) {
        if (ControlsAllPlayers() && IsReplaying() && m_userEventsSeen >= 0) {
            --m_userEventsSeen;
            // The user has seen the events so far: the rest play at their own pace.
            if (m_userEventsSeen < 0) SetCatchUpMode(true);
        }
        ApplyEvent(event);
    } else {
        m_storedAhead.erase(event.Get());
    }
    FinishReplay(event);
}

void EventSession::FinishReplay(Vesk::BaseEvent* event)
{
    if (!event || !event->isLastReplayed) return;
    event->isLastReplayed = false;
    EndReplay();
}

void EventSession::EndReplay()
{
    const bool wasReplaying = IsReplaying();
    const int32_t mode = m_replayMode;
    m_replayMode = kLive;
    SessionServices* services = GetSessionServices();
    if (wasReplaying) {
        if (mode == kCatchUp)
            RebuildAfterCatchUp();
        else
            RebuildAfterLoad();
        if (Vesk::RefPtr<State> state = m_currentState) state->NotifyChanged();
        if (services) services->UpdateFriendScene();
    }
    if (services) {
        services->SetResourceReplayFlag(false);
        services->HideLoadingScene();
        services->PlayHeldBackMusic();
    }
}

bool EventSession::QueueHoldsLastReplayed() const
{
    if (!m_eventManager) return false;
    for (const auto& e : m_eventManager->CopyQueue())
        if (e->isLastReplayed) return true;
    return false;
}

void EventSession::SetCatchUpMode(bool on)
{
    if (on) {
        if (m_replayMode == kCatchUp) return;
        m_replayMode = kCatchUp;
        if (SessionServices* services = GetSessionServices()) services->HideLoadingScene();
        OnCatchUpStarted();
    } else {
        m_replayMode = kFastReplay;
    }
}

// --- checks of events from the server ----------------------------------------

void EventSession::MarkFromServer(Vesk::BaseEvent* event)
{
    if (event) m_fromServer[event] = event;
}

bool EventSession::TakeFromServerMark(Vesk::BaseEvent* event)
{
    return m_fromServer.erase(event) != 0;
}

bool EventSession::IsFromServer(Vesk::BaseEvent* event) const
{
    return m_fromServer.count(event) != 0;
}

bool EventSession::SenderMatchesSeat(Vesk::BaseEvent* event)
{
    Vesk::RefPtr<Vesk::Player> seat = FindPlayer(event->senderPlayerId);
    if (!seat) return true;
    // Streams older than the sender's user id do not carry one.
    if (event->senderUserId == -1) {
        event->senderUserId = seat->m_userId;
        return true;
    }
    return event->senderUserId == seat->m_userId;
}

void EventSession::ShowChatWithSeatName(Vesk::BaseEvent* event)
{
    auto* chat = dynamic_cast<Vesk::EventChatMessage*>(event);
    if (!chat) return;
    Vesk::RefPtr<Vesk::Player> seat = FindPlayer(chat->senderPlayerId);
    if (!seat) {
        // A user who resigned or gave up the seat may still write.
        const int32_t user = chat->senderUserId != -1 ? chat->senderUserId : chat->chatSenderUserId;
        Vesk::RefPtr<Vesk::Player> former = FindPlayerByUserId(user);
        if (former && former->GetId() == chat->senderPlayerId) seat = former;
    }
    if (seat) chat->chatSenderUserId = seat->m_userId;
    // The line shows who sits at the seat, never a name the message brings.
    Vesk::Player* named = chat->kind == Vesk::EventChatMessage::kUserNotice ? nullptr : seat.Get();
    chat->senderName = named ? named->Vesk::Player::GetName() : Vesk::String("");
}

}  // namespace Duv
