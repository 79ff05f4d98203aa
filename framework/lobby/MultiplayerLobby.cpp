/*
 * Runs the lobby screen: two session lists, a chat, a detail panel for the chosen session and the
 * dialog that creates a new one. Build makes the parts, registers this scene as their listener and
 * then as a listener of the lobby model. From there input arrives in OnUIEvent and becomes
 * requests to the model or an opened or closed detail, while the model's changes arrive in
 * OnDataEvent, which sends them through the Dispatch methods to handlers that refresh the lists.
 * The detail and the chat's session tab are opened and closed together. Build may run again on the
 * same scene and first drops what the previous run made.
 */
#include "framework/lobby/MultiplayerLobby.h"

#include <algorithm>

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/Gesture.h"
#include "engine/net/OnlineAccount.h"
#include "framework/app/game/Game.h"
#include "framework/lobby/LobbyData.h"

namespace Duv {

LobbyHintPresenter::~LobbyHintPresenter() = default;

MultiplayerLobbyV2::MultiplayerLobbyV2(LobbyData* lobby, LobbyScreenServices* services)
    : m_lobby(lobby), m_services(services)
{
}

MultiplayerLobbyV2::~MultiplayerLobbyV2()
{
    m_hints.reset();
    DropBuiltParts();
}

// Takes this scene off its parts as a listener before letting them go. The parts are reference
// counted, so one held elsewhere could otherwise still send events to a scene that is gone or
// rebuilt. On the first Build all of them are null, hence the checks.
void MultiplayerLobbyV2::DropBuiltParts()
{
    if (m_detail) {
        m_detail->RemoveListener(kUIWindowCloseEvent, this);
        m_detail->RemoveListener(kOnJoinEvent, this);
        m_detail->RemovePopups();
        m_detail.Reset();
    }
    if (m_createDialog) {
        m_createDialog->RemoveListener(kUIDialogSubmitEvent, this);
        m_createDialog.Reset();
    }
    for (LobbyList* list : {m_openList.Get(), m_runningList.Get()})
        if (list) {
            list->RemoveListener(kUIOnSelectEvent, this);
            list->RemoveListener(kUIOnSelectConfirmEvent, this);
        }
    if (m_back) m_back->RemoveListener(kUIButtonEvent, this);
    if (m_newGame) m_newGame->RemoveListener(kUIButtonEvent, this);
    // Notices are made on demand and kept. Dropping them here makes the next ShowNotice create
    // them on the new root.
    m_lockedNotice.Reset();
    m_outOfTimeNotice.Reset();
}

bool MultiplayerLobbyV2::IsKindOf(const char* typeName) const
{
    return typeName == kMultiplayerLobbyTypeName || Scene::IsKindOf(typeName);
}

// Gives -1 while there is no model or nobody is signed in, so callers need no check of their own.
int32_t MultiplayerLobbyV2::OwnUserId() const
{
    const Vesk::OnlineAccount* account = m_lobby ? m_lobby->GetAccount() : nullptr;
    return account ? account->userId : -1;
}

void MultiplayerLobbyV2::Build()
{
    // Shown again: everything is made anew on the new root.
    DropBuiltParts();
    // A model given to the constructor wins; the game's own is fetched only when none was passed,
    // and is then kept for later builds.
    if (!m_lobby)
        if (Game* game = Game::Get()) m_lobby = game->GetLobbyData();
    // Comes before the layout, which measures m_root and adds its areas to it.
    Scene::Build();
    m_root->SetKind(kBackgroundColor);
    m_root->SetAreaColor({150, 150, 0, 255});
    m_sideMargin = 0;
    m_lobbyWidth = m_root->GetWidth() - 2 * m_sideMargin;
    m_lobbyHeight = m_root->GetHeight();
    const float W = m_lobbyWidth, H = m_lobbyHeight;
    m_main = new Area(kBackgroundNone);
    m_main->SetSize(W, H);
    m_main->SetPosition(m_sideMargin, 0);
    m_root->AddChild(m_main);
    // The height check avoids a division by zero. A root of 1920 x 1080 has a ratio of about 1.78
    // and is wide; 1024 x 768 has 1.33 and is not.
    m_wide = H > 0 && W / H > 1.4f;
    m_portrait = W < H;
    // The width of the right-hand column with the buttons and the open list: 384 of 1920 in
    // landscape, 360 of 1080 in portrait.
    const float c = m_portrait ? W / 3 : W / 5;

    m_topBar = new Area(41, 80, 109, 255);
    m_topBar->SetPosition(W - c, 0);
    // The back button takes the last 150 of the column. At W 1920 the bar runs from 1536 to 1770,
    // where the button begins.
    m_topBar->SetSize(c - 150, 150);
    m_main->AddChild(m_topBar);

    // Made hidden and laid over the whole root. OnLobbyListRequested shows it and
    // OnLobbyListsReceived hides it again.
    m_overlay = CreateConnectionOverlay();
    m_overlay->SetDrawLayer(kLayerMax);
    m_overlay->SetAnimLayer(kLayerMax);
    m_overlay->SetSize(m_root->GetWidth(), m_root->GetHeight());
    m_overlay->SetVisible(false);
    m_root->AddChild(m_overlay);

    m_back = new UITextButton("X", 18, 54, 82, 255, UITextArea::kFitNone, nullptr);
    m_back->SetPosition(W - 150, 0);
    m_back->SetSize(150, 150);
    m_back->SetPadding(30, 30, 30, 30);
    if (BMLabel* label = m_back->GetLabel()) label->SetVAlign(BMLabel::kAlignMiddle);
    m_back->SetDrawLayer(kLayerMax);
    m_back->AddListener(kUIButtonEvent, this);
    m_back->Enable();
    m_main->AddChild(m_back);

    m_newGame = new UITextButton("New Game", 45, 136, 45, 255, UITextArea::kFitShrinkText, nullptr);
    // Placed right under the back button, from y 150 to 300. The open list starts at that lower
    // edge and takes the rest of the column, so a change of either height moves the list along.
    m_newGame->SetPosition(W - c, m_back->GetY() + m_back->GetHeight());
    m_newGame->SetSize(c, 150);
    m_newGame->AddListener(kUIButtonEvent, this);
    m_newGame->Enable();
    m_main->AddChild(m_newGame);

    const float listsLeft = m_portrait ? 0 : 0;
    m_runningList = CreateLobbyList(kListRunning);
    m_runningList->SetKind(kBackgroundColor);
    m_runningList->SetAreaColor({73, 109, 137, 255});
    m_runningList->SetPosition(listsLeft, 0);
    m_runningList->SetSize(W - c, 375);
    m_runningList->AddListener(kUIOnSelectEvent, this);
    m_runningList->AddListener(kUIOnSelectConfirmEvent, this);
    m_runningList->Enable();
    m_main->AddChild(m_runningList);
    m_runningAdapter = CreateRunningSessionAdapter();

    const float newGameBottom = m_newGame->GetY() + m_newGame->GetHeight();
    m_openList = CreateLobbyList(kListOpen);
    m_openList->SetKind(kBackgroundColor);
    m_openList->SetAreaColor({85, 170, 85, 255});
    m_openList->SetPosition(W - c, newGameBottom);
    m_openList->SetSize(c, H - newGameBottom);
    m_openList->AddListener(kUIOnSelectEvent, this);
    m_openList->Enable();
    m_main->AddChild(m_openList);
    m_openAdapter = CreateOpenSessionAdapter();

    // Example for 1920 x 1080: the running list ends at 375 and leftWidth is 1536, so the detail
    // gets x 0 to 768 and the chat 768 to 1536, both 705 high. For 1080 x 1920 leftWidth is 720;
    // the chat takes 720 x 772.5 from y 375 and the detail the same size from y 1147.5.
    const float runningBottom = m_runningList->GetY() + m_runningList->GetHeight();
    // Narrower than high: chat and detail share the full width left of the open list.
    const float leftWidth = W - c;
    m_chat = CreateChatHolder();
    m_chat->BuildControls();
    m_chat->SetPosition(m_portrait ? 0 : leftWidth / 2, runningBottom);
    m_chat->SetSize(m_portrait ? leftWidth : leftWidth / 2, m_portrait ? (H - runningBottom) / 2 : H - runningBottom);
    m_main->AddChild(m_chat);

    m_detailContainer = new Area(kBackgroundNone);
    m_detailContainer->SetPosition(0, m_portrait ? runningBottom + (H - runningBottom) / 2 : runningBottom);
    m_detailContainer->SetSize(m_chat->GetWidth(), m_chat->GetHeight());
    m_main->AddChild(m_detailContainer);

    // Must be found out before AddListener below, since afterwards this scene would be in the list
    // either way. The cast gives the pointer the type the list holds, so that the same address is
    // compared.
    const bool listening = m_lobby && std::find(m_lobby->GetListeners().begin(), m_lobby->GetListeners().end(),
                                                 static_cast<Vesk::DataListener*>(this)) != m_lobby->GetListeners().end();
    // A new listener hears where the lists stand; one shown again reads them itself.
    if (m_lobby) m_lobby->AddListener(this);
    // OnLobbyListsReceived uses both adapters without a null check, so they have to exist before
    // this call and before the scene is added as a listener.
    if (listening && m_lobby->AreListsReceived()) OnLobbyListsReceived();
    m_runningList->SetAdapter(m_runningAdapter);
    m_openList->SetAdapter(m_openAdapter);

    if (Game* game = Game::Get()) game->SendClientOnlineState(0);
    // Comes last, when the controls, the lists and their adapters are in place.
    m_hints = CreateHintPresenter();
    ShowEntryHints();
}

bool MultiplayerLobbyV2::Update(float dtMs)
{
    Game* game = Game::Get();
    // While the link is down this shows the overlay on each update. A restored link does not hide
    // it by itself; that waits until the lists have been received.
    Vesk::ServerLink* link = game ? game->GetLink() : nullptr;
    // Without a game object there is no client to wait for (tests, tools).
    if (link && !link->IsConnected()) OnLobbyListRequested();
    if (m_lobby && m_lobby->outOfTime) {
        // The flag is cleared first, so the notice comes up once per event. If the user left the
        // game on their own, userLeft is set as well and both flags are used up without a notice.
        m_lobby->outOfTime = false;
        if (m_lobby->userLeft) m_lobby->userLeft = false;
        else ShowOutOfTimeNotice();
    }
    return Scene::Update(dtMs);
}

void MultiplayerLobbyV2::OnRemoved() { Scene::OnRemoved(); }

// --- notices -----------------------------------------------------------------------------------------

void MultiplayerLobbyV2::ShowNotice(Vesk::RefPtr<TextNotif>& notice, bool sized, bool locked)
{
    // The window is created on first use and stored through the reference, so each caller's member
    // keeps its own notice for the next time.
    if (!notice) {
        notice = locked ? CreateLockedSessionNotice() : CreateOutOfTimeNotice();
        m_root->AddChild(notice);
        notice->SetDimBackground(0, 0, 0, 150, true);
        if (sized) notice->SetSize(m_lobbyWidth / 2, m_lobbyHeight / 2);
        notice->SetVisible(true);
    }
    // A kept notice may have been taken off the root since it was last shown, so it is put back
    // before it is shown.
    if (!notice->GetParent()) m_root->AddChild(notice);
    notice->Show(true);
}

// The locked notice has a long text and is sized to half the lobby; the out-of-time notice keeps
// the size it comes with.
void MultiplayerLobbyV2::ShowLockedSessionNotice() { ShowNotice(m_lockedNotice, true, true); }
void MultiplayerLobbyV2::ShowOutOfTimeNotice() { ShowNotice(m_outOfTimeNotice, false, false); }

int32_t MultiplayerLobbyV2::GetOpenSessionID() const
{
    // Tells which session the detail belongs to, not whether it can be seen; IsDetailShown answers
    // that. Callers combine the two.
    return m_detail && m_detail->GetSession() ? m_detail->GetSession()->sessionId : -1;
}

// --- factories ---------------------------------------------------------------------------------------

Vesk::RefPtr<ChatHolder> MultiplayerLobbyV2::CreateChatHolder()
{
    return Vesk::RefPtr<ChatHolder>(new ChatHolder(this, m_lobby, m_services));
}
Vesk::RefPtr<OpenSessionAdapter> MultiplayerLobbyV2::CreateOpenSessionAdapter()
{
    return Vesk::RefPtr<OpenSessionAdapter>(new OpenSessionAdapter);
}
Vesk::RefPtr<RunningSessionAdapter> MultiplayerLobbyV2::CreateRunningSessionAdapter()
{
    return Vesk::RefPtr<RunningSessionAdapter>(new RunningSessionAdapter);
}
Vesk::RefPtr<CreateSessionDialog> MultiplayerLobbyV2::CreateCreateSessionDialog()
{
    Vesk::RefPtr<CreateSessionDialog> dialog(new CreateSessionDialog(m_lobby, this, 4, m_services));
    // On the root just for the time of sizing and centring, then taken off again.
    // OpenCreateSessionDialog adds it for good once it is built. On a root of 1920 x 1080 the size
    // is 1440 x 810.
    m_root->AddChild(dialog);
    dialog->SetDimBackground(0, 0, 0, 120, true);
    dialog->SetCentreContent(true);
    dialog->SetSize(0.75f * m_root->GetWidth(), 0.75f * m_root->GetHeight());
    dialog->KeepCentered();
    dialog->RemoveFromParent();
    return dialog;
}
Vesk::RefPtr<SessionDetail> MultiplayerLobbyV2::CreateSessionDetail(MultiplayerSession* session)
{
    return Vesk::RefPtr<SessionDetail>(new SessionDetail(this, m_lobby, session));
}
Vesk::RefPtr<LobbyList> MultiplayerLobbyV2::CreateLobbyList(int32_t kind)
{
    return Vesk::RefPtr<LobbyList>(new LobbyList(kind));
}
Vesk::RefPtr<LobbyConnectionOverlay> MultiplayerLobbyV2::CreateConnectionOverlay()
{
    return Vesk::RefPtr<LobbyConnectionOverlay>(new LobbyConnectionOverlay("CONNECTING"));
}
Vesk::RefPtr<TextNotif> MultiplayerLobbyV2::CreateLockedSessionNotice()
{
    return Vesk::RefPtr<TextNotif>(new TextNotif(
        "We are sorry, this game was locked by developers, because you or some of your fellow players reported a "
        "bug. Our programmers are examining the problem.<br/>Once the game gets fixed, it will be launched again, "
        "and the timers will be reset."));
}
Vesk::RefPtr<TextNotif> MultiplayerLobbyV2::CreateOutOfTimeNotice()
{
    return Vesk::RefPtr<TextNotif>(new TextNotif("You have run out of time in the game you were playing!"));
}

// --- lists -------------------------------------------------------------------------------------------

void MultiplayerLobbyV2::RefreshList(LobbyList* list, SessionAdapter* adapter)
{
    if (!list || !adapter) return;
    // The selection is carried across the refresh as a row index, not as a session id, and is set
    // again once the adapter has announced its change.
    const int32_t selected = list->GetSelectedIndex();
    list->SetSelectedIndex(selected, true);
    adapter->NotifyDataSetChanged();
    list->SetSelectedIndex(selected, false);
}

void MultiplayerLobbyV2::RefreshBothLists()
{
    RefreshList(m_openList, m_openAdapter);
    RefreshList(m_runningList, m_runningAdapter);
}

// Refreshes just the list that shows the session. Finished sessions have no list of their own and
// appear among the running ones; a null session is ignored.
void MultiplayerLobbyV2::RefreshSessionList(MultiplayerSession* session)
{
    if (!session) return;
    if (session->listKind == kListOpen) RefreshList(m_openList, m_openAdapter);
    else if (session->listKind == kListRunning || session->listKind == kListFinished)
        RefreshList(m_runningList, m_runningAdapter);
}

void MultiplayerLobbyV2::OnLobbyListRequested()
{
    if (m_overlay) m_overlay->SetVisible(true);
}

void MultiplayerLobbyV2::OnLobbyListsReceived()
{
    if (m_overlay) m_overlay->SetVisible(false);
    if (!m_lobby) return;
    const int32_t own = OwnUserId();
    m_openAdapter->SetOwnUserId(own);
    m_runningAdapter->SetOwnUserId(own);
    // The adapters are given the address of the model's own lists, so the model has to stay alive
    // while they are in use. m_lobby holds it for this scene.
    m_openAdapter->SetSessions(&m_lobby->GetOpenSessions());
    m_runningAdapter->SetSessions(&m_lobby->GetRunningSessions());
    if (!IsDetailShown()) {
        CloseSessionDetail(-1);
        return;
    }
    // The detail was built on a record from before the lists were replaced. It is opened anew by
    // id, so that it shows the record the model holds now, or closed when the session is gone.
    const int32_t id = GetOpenSessionID();
    if (m_lobby->FindSession(id)) OpenSessionDetail(id);
    else CloseSessionDetail(-1);
}

void MultiplayerLobbyV2::OnSessionRemoved(MultiplayerSession* session) { RefreshSessionList(session); }

void MultiplayerLobbyV2::OnSessionAdded(MultiplayerSession* session)
{
    RefreshSessionList(session);
    // This finishes what the create dialog began: the request goes to the model, and once the new
    // session comes back as an event with this user as owner, its detail opens without a click.
    if (session && session->ownerId == OwnUserId()) OpenSessionDetail(session->sessionId);
}

// A session event of type kLobbySessionMoved ends up here. The session changes lists, so the one
// it left has to be redrawn as well as the one it entered.
void MultiplayerLobbyV2::OnSessionFinished(MultiplayerSession*) { RefreshBothLists(); }
void MultiplayerLobbyV2::OnSessionUpdated(MultiplayerSession* s) { RefreshSessionList(s); }
void MultiplayerLobbyV2::OnSessionTurnChanged(MultiplayerSession* s) { RefreshSessionList(s); }
void MultiplayerLobbyV2::OnSessionSpareA(MultiplayerSession* s) { RefreshSessionList(s); }
void MultiplayerLobbyV2::OnSessionSpareB(MultiplayerSession* s) { RefreshSessionList(s); }
void MultiplayerLobbyV2::OnSessionUserJoined(MultiplayerSession* s) { RefreshSessionList(s); }
void MultiplayerLobbyV2::OnSessionUserLeft(MultiplayerSession* s) { RefreshSessionList(s); }
void MultiplayerLobbyV2::OnSessionUserLeftGame(MultiplayerSession* s) { RefreshSessionList(s); }
void MultiplayerLobbyV2::OnSessionExpired(MultiplayerSession* s) { RefreshSessionList(s); }
void MultiplayerLobbyV2::OnSessionDecisionTime(MultiplayerSession* s) { RefreshSessionList(s); }
void MultiplayerLobbyV2::OnSessionUserChangedSlot(MultiplayerSession* s) { RefreshSessionList(s); }
void MultiplayerLobbyV2::OnSessionOwnerChanged(MultiplayerSession* s) { RefreshSessionList(s); }
void MultiplayerLobbyV2::OnSessionUnreadChat(MultiplayerSession* s) { RefreshSessionList(s); }

void MultiplayerLobbyV2::AddLobbyChatText(const Vesk::String& text)
{
    if (m_chat) m_chat->AddLobbyChatText(text);
}

void MultiplayerLobbyV2::AddSessionChatText(const Vesk::String& text)
{
    if (m_chat) m_chat->AddSessionChatText(text);
}

// --- detail ------------------------------------------------------------------------------------------

bool MultiplayerLobbyV2::IsDetailShown() const { return m_detail && m_detail->GetParent() && m_detail->IsVisible(); }

// Replaces whatever detail is open, also one of the same session, which is how
// OnLobbyListsReceived renews it. An unknown id changes nothing: all checks come before the first
// step that alters the screen.
void MultiplayerLobbyV2::OpenSessionDetail(int32_t sessionId)
{
    if (sessionId == -1 || !m_lobby) return;
    Vesk::RefPtr<MultiplayerSession> session = m_lobby->FindSession(sessionId);
    if (!session) return;
    // Clears the selection in the other list, so that the two lists never mark a session each
    // while a single detail is open.
    if (session->listKind == kListOpen) m_runningList->SetSelectedIndex(-1, false);
    else m_openList->SetSelectedIndex(-1, false);
    // The old detail is unhooked before m_detail is overwritten; afterwards there would be no
    // pointer left to remove the listeners and popups with.
    if (m_detail) {
        m_detail->RemoveListener(kUIWindowCloseEvent, this);
        m_detail->RemoveListener(kOnJoinEvent, this);
        m_detail->RemovePopups();
    }
    m_detail = CreateSessionDetail(session);
    m_detail->AddListener(kUIWindowCloseEvent, this);
    m_detail->AddListener(kOnJoinEvent, this);
    m_detailContainer->RemoveAllChildren();
    m_detailContainer->AddChild(m_detail);
    m_detail->Build();
    // The chat follows the detail: its session tab now belongs to this session until
    // CloseSessionDetail hides it.
    m_chat->ShowSessionTab(session);
    OnChatShown();
    if (Game* game = Game::Get()) game->SendUserIsInSession(game->GetGameId(), sessionId, OwnUserId());
    CheckMultiplayerMission();
}

// An id of -1 closes whichever detail is shown; any other id closes it only when it belongs to
// that session. With session 7 open, a call with 9 does nothing. This lets event handlers pass the
// id of the event without checking it first.
void MultiplayerLobbyV2::CloseSessionDetail(int32_t sessionId)
{
    if (!IsDetailShown()) return;
    if (sessionId != -1 && sessionId != GetOpenSessionID()) return;
    m_chat->HideSessionTab();
    OnChatHidden();
    // The local reference keeps the panel alive to the end of the method, since this can run in
    // answer to the panel's own close event. Listeners come off before it leaves its parent, so
    // nothing it sends on the way out arrives here.
    Vesk::RefPtr<SessionDetail> detail = m_detail;
    detail->RemoveListener(kUIWindowCloseEvent, this);
    detail->RemoveListener(kOnJoinEvent, this);
    detail->RemoveFromParent();
    detail->RemovePopups();
    m_detail.Reset();
}

// --- create dialog -----------------------------------------------------------------------------------

void MultiplayerLobbyV2::OpenCreateSessionDialog()
{
    // Each opening starts with a fresh dialog. The previous one loses its listener first, so that
    // closing it cannot be taken for a submit.
    if (m_createDialog) {
        m_createDialog->RemoveListener(kUIDialogSubmitEvent, this);
        m_createDialog->CloseOpenPopup();
        m_createDialog->Close(true);
        m_createDialog->RemoveFromParent();
        m_createDialog.Reset();
    }
    m_createDialog = CreateCreateSessionDialog();
    m_createDialog->Close(false);
    m_createDialog->AddListener(kUIDialogSubmitEvent, this);
    m_createDialog->Build();
    m_root->AddChild(m_createDialog);
    // The size is taken from the content area after Build, when the dialog has its parent back,
    // and so before Show makes it visible.
    m_createDialog->SetSize(m_createDialog->GetContentArea()->GetWidth(), m_createDialog->GetContentArea()->GetHeight());
    m_createDialog->Show(true);
    ShowNewGameHint();
}

// --- input -------------------------------------------------------------------------------------------

bool MultiplayerLobbyV2::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    return Scene::OnEvent(sender, event);
}

bool MultiplayerLobbyV2::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    // Leaving the lobby or another handler may drop the last reference to this scene; this one
    // keeps it alive until the method returns.
    Vesk::RefPtr<Vesk::BaseScene> keep(this);
    const char* type = event->GetTypeName();
    if (type == kUIButtonEvent && sender == m_back.Get()) {
        GoBack();
        return true;
    }
    if (type == kUIButtonEvent && sender == m_newGame.Get()) {
        OpenCreateSessionDialog();
        return true;
    }
    if (type == kUIDialogSubmitEvent && m_createDialog && sender == m_createDialog.Get()) {
        // Only sends the request. The lists and the detail change when the model reports the new
        // session through OnDataEvent.
        if (m_lobby && m_createDialog->GetSession()) m_lobby->RequestCreate(m_createDialog->GetSession());
        return true;
    }
    if (type == kUIOnSelectEvent && (sender == m_openList.Get() || sender == m_runningList.Get())) {
        LobbyList* list = static_cast<LobbyList*>(sender);
        SessionAdapter* adapter = list == m_openList.Get() ? static_cast<SessionAdapter*>(m_openAdapter.Get())
                                                           : static_cast<SessionAdapter*>(m_runningAdapter.Get());
        // The adapter must belong to the list that sent the event, because a row index means a
        // different session in each. A row without a session ends the event here.
        MultiplayerSession* session = adapter->GetSession(list->GetSelectedIndex());
        if (!session) return true;
        // Picking the session already shown works as a switch and closes it. With 7 open, a pick
        // of 7 closes the detail and a pick of 9 replaces it. The selection is cleared too, so
        // that no row stays marked without a detail.
        if (IsDetailShown() && GetOpenSessionID() == session->sessionId) {
            list->SetSelectedIndex(-1, false);
            CloseSessionDetail(session->sessionId);
        } else {
            OpenSessionDetail(session->sessionId);
        }
        return true;
    }
    if (type == kUIOnSelectConfirmEvent && sender == m_runningList.Get()) {
        MultiplayerSession* session = m_runningAdapter->GetSession(m_runningList->GetSelectedIndex());
        // A refused load is answered with the locked notice; without a session or a model nothing
        // happens.
        if (session && m_lobby && !m_lobby->RequestSessionLoad(session->sessionId)) ShowLockedSessionNotice();
        return true;
    }
    if (type == kUIWindowCloseEvent) {
        if (m_detail && sender == m_detail.Get()) CloseSessionDetail(-1);
        return true;
    }
    // Has no return on purpose of the flow: after the hints are updated, the base scene gets the
    // join event too.
    if (type == kOnJoinEvent) UpdateRunningSessionHints();
    return Scene::OnUIEvent(sender, event);
}

bool MultiplayerLobbyV2::OnBackPressed()
{
    // One press undoes one layer: first a popup of the create dialog, then the dialog, then
    // whatever the detail can close, and only when none of these took the press does the lobby
    // itself go back.
    if (m_createDialog && m_createDialog->IsShown()) {
        if (!m_createDialog->CloseOpenPopup()) m_createDialog->Close(true);
        return true;
    }
    if (m_detail && m_detail->Close()) return true;
    GoBack();
    return true;
}

// --- the model's events ------------------------------------------------------------------------------

void MultiplayerLobbyV2::DispatchSessionEvent(int32_t type, MultiplayerSession* session)
{
    switch (type) {
    case kLobbySessionAdded: OnSessionAdded(session); break;
    case kLobbySessionRemoved:
        OnSessionRemoved(session);
        // The list is refreshed first, then the detail goes if it showed this very session. The
        // null check is needed because the id is read here, whereas the list handlers accept null.
        if (session) CloseSessionDetail(session->sessionId);
        break;
    case kLobbySessionSettings: OnSessionUpdated(session); break;
    case kLobbySessionMoved: OnSessionFinished(session); break;
    case kLobbySessionTurns: OnSessionTurnChanged(session); break;
    case kLobbyUserJoined: OnSessionUserJoined(session); break;
    case kLobbyUserLeft: OnSessionUserLeft(session); break;
    case kLobbyUserLeftGame: OnSessionUserLeftGame(session); break;
    case kLobbyDecisionTime: OnSessionDecisionTime(session); break;
    case kLobbySessionExpired: OnSessionExpired(session); break;
    case kLobbyUserChangedSlot: OnSessionUserChangedSlot(session); break;
    case kLobbyOwnerChanged: OnSessionOwnerChanged(session); break;
    case kLobbyUnreadChat: OnSessionUnreadChat(session); break;
    default: break;
    }
}

void MultiplayerLobbyV2::DispatchUserEvent(int32_t type, int32_t userId)
{
    switch (type) {
    case kLobbyUserAvatar: OnUserAvatarChanged(userId); break;
    case kLobbyUserLogin: OnUserLoginChanged(userId); break;
    case kLobbyUserRank: OnUserRankChanged(userId); break;
    case kLobbyUserStatus: OnUserStatusChanged(userId); break;
    case kLobbyUserSex: OnUserSexChanged(userId); break;
    case kLobbyUserColor: OnUserColorChanged(userId); break;
    default: break;
    }
}

void MultiplayerLobbyV2::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*)
{
    if (!event) return;
    // A handler may lead to the scene being released while the event is still being worked on.
    Vesk::RefPtr<Vesk::BaseScene> keep(this);
    if (event->IsKindOf(kLobbySessionEventTypeName)) {
        auto* e = static_cast<LobbySessionEvent*>(event.Get());
        DispatchSessionEvent(e->type, e->session);
        // Checked after the dispatch, which may have opened or closed the detail. A removed
        // session's panel is gone by now and gets nothing, while the panel just opened for the
        // user's own new session still receives the event.
        if (IsDetailShown() && e->session && e->session->sessionId == GetOpenSessionID())
            m_detail->OnLobbySessionEvent(*e);
        return;
    }
    if (event->IsKindOf(kLobbyUserEventTypeName)) {
        auto* e = static_cast<LobbyUserEvent*>(event.Get());
        DispatchUserEvent(e->type, e->userId);
        // A user event names no session, and the user may appear in rows of either list, so both
        // are redrawn. The detail hears of it only when its session has that user.
        RefreshBothLists();
        if (IsDetailShown() && m_detail->GetSession() && m_detail->GetSession()->HasUser(e->userId))
            m_detail->OnLobbyUserEvent(*e);
        return;
    }
    // Live joins change nothing on this screen; DecodeLobbyNotice turns them into a notice for the
    // game object.
    if (event->IsKindOf(kLobbyLiveSessionJoinEventTypeName)) return;
    // Compares the exact type name instead of asking IsKindOf, so an event of a derived type does
    // not reach the switch.
    if (event->GetTypeName() == kLobbyEventTypeName) {
        switch (static_cast<LobbyEvent*>(event.Get())->type) {
        case kLobbyListRequested: OnLobbyListRequested(); break;
        case kLobbyListsReplaced: OnLobbyListsReceived(); break;
        case kLobbyCountersChanged: OnLobbyNumbersChanged(); break;
        case 4: OnLobbySpareEvent(); break;
        default: break;
        }
    }
}

}  // namespace Duv
