/*
 * Holds the client's copy of the server's game sessions, split into open, running and finished,
 * and tells its listeners about each change. A login triggers a list request; the answer fills the
 * lists, and later updates change single sessions or users. Each group is kept twice, as an index
 * by id and as an ordered list, and a session's listKind names the pair it is in, so the three
 * must change together. Handlers change the data first, then send the event, and often renumber
 * the lists last. Requests leave through the host, and most of them change nothing here until the
 * server answers.
 */
#include "framework/lobby/LobbyData.h"

#include <algorithm>

#include "framework/services/chat/ChatData.h"

namespace Duv {

// LobbyData::IsKindOf compares the pointer and not the characters, so callers have to pass this
// very array; an equal string stored elsewhere need not match.
const char kLobbyDataTypeName[] = "LobbyData";
const char kLobbyEventTypeName[] = "LobbyEvent";
const char kLobbySessionEventTypeName[] = "LobbySessionEvent";
const char kLobbyUserEventTypeName[] = "LobbyUserEvent";
const char kLobbyLiveSessionJoinEventTypeName[] = "LobbyLiveSessionJoinEvent";

// Accounts with these logins get a longer history in RequestList. The entries must be lower case,
// because the login is lowered before it is compared.
const char* const LobbyData::kLongHistoryLogins[2] = {"lobbyarchive", "lobbyhistory"};

using Vesk::Config;
using Vesk::RefPtr;

LobbyHost::~LobbyHost() = default;

LobbyData::LobbyData(LobbyHost* host, bool keepFinished, bool liveBonus,
                     std::unique_ptr<LobbyOpenedSessionsComparator> openComparator)
    : m_host(host), m_keepFinished(keepFinished),
      m_runningComparator(new LobbyRunningSessionsComparator(this)),
      m_openComparator(std::move(openComparator))
{
    // A comparator handed in is used as it is, and liveBonus then has no effect. The default one
    // gets -10 or 0.
    if (!m_openComparator) m_openComparator.reset(new LobbyOpenedSessionsComparator(this, liveBonus ? -10 : 0));
    ListenToChat();
}

// Leaving the chat data is the data listener's own part.
LobbyData::~LobbyData() = default;

namespace {

// A session's view of its group in the chat data.
class SessionChatGroup : public LobbyChatGroup {
public:
    // Holds a counted reference, so the group stays valid for the session for as long as this view
    // exists.
    explicit SessionChatGroup(ChatGroup* group) : m_group(group) {}
    int32_t GetUnreadCount() const override { return m_group->GetUnreadCount(); }
    const ChatGroup* Get() const { return m_group.Get(); }

private:
    RefPtr<ChatGroup> m_group;
};

}  // namespace

// Does nothing without a host or chat data, or when the provider is the one already joined, so it
// may be called again at any time.
void LobbyData::ListenToChat()
{
    // The chat data may be made after the model: it is looked for again
    // before every groups request.
    Vesk::DataProvider* chat = m_host ? m_host->GetChatData() : nullptr;
    if (!chat || chat == m_chat) return;
    m_chat = chat;
    m_chat->AddListener(this);
}

// Returns true when at least one session has a real group, even if nothing new was attached; the
// caller then renumbers the list.
bool LobbyData::AttachChatGroups(List& list, ChatCommunicationData* chat)
{
    bool attached = false;
    for (const RefPtr<MultiplayerSession>& session : list) {
        // The shared empty group answers a session without one.
        ChatGroup* group = chat->FindGroupBySession(session->sessionId);
        if (!group || group->groupId < 1 || group->sessionId != session->sessionId) continue;
        const auto* held = dynamic_cast<const SessionChatGroup*>(session->GetChatGroup());
        // A new view is made only when the group object differs from the one held, so repeated
        // group answers do not replace views that are still right.
        if (!held || held->Get() != group) session->SetChatGroup(new SessionChatGroup(group));
        attached = true;
        if (group->GetUnreadCount() > 0) SendSessionEvent(kLobbyUnreadChat, session.Get());
    }
    return attached;
}

bool LobbyData::IsKindOf(const char* typeName) const
{
    return typeName == kLobbyDataTypeName || Vesk::NetMessagesDataProvider::IsKindOf(typeName);
}

// Leaves userId untouched when it returns false. The id comes from the host's active account,
// which need not be m_account, the account given at login.
bool LobbyData::GetViewerId(int32_t& userId) const
{
    Vesk::OnlineAccount* account = m_host ? m_host->GetActiveAccount() : nullptr;
    if (!account) return false;
    userId = account->userId;
    return true;
}

// --- provider ---------------------------------------------------------------------------

void LobbyData::Update()
{
    // Asks once per cleared state: a pending request or received lists stop it. This is also how
    // the lists arrive when the account was still offline at login, since RequestList sends
    // nothing then.
    if (m_requestPending || m_listsReceived) return;
    if (!m_account || m_account->onlineStatus == Vesk::kOnlineOffline) return;
    Clear();
    RequestList();
}

// A listener that joins late has missed the earlier events, so it is told the present state by
// itself. Received lists win over a pending request, and with neither it hears nothing.
void LobbyData::OnListenerAdded(Vesk::DataListener* listener)
{
    int32_t type = 0;
    if (m_listsReceived)
        type = kLobbyListsReplaced;
    else if (m_requestPending)
        type = kLobbyListRequested;
    if (type == 0 || !listener) return;
    listener->OnDataEvent(RefPtr<Vesk::DataEvent>(new LobbyEvent(type)), this);
}

// The link delivers only registered names, so a new update type needs an entry here as well as a
// branch in OnNetMessage or the functions it calls.
const std::vector<const char*>& LobbyData::GetListenedNames()
{
    static const std::vector<const char*> names = {
        kLobbyGetListResponseTypeName,    kLobbySettingsUpdateTypeName,      kLobbyChatUpdateTypeName,
        kLobbyStatusUpdateTypeName,       kLobbyNewSessionUpdateTypeName,    kLobbyStartUpdateTypeName,
        kLobbyStartTurnUpdateTypeName,    kLobbyEndTurnUpdateTypeName,       kLobbyRemoveSessionUpdateTypeName,
        kLobbyChangeOwnerTypeName,        kLobbyUserStatusUpdateTypeName,    kLobbyUserRankUpdateTypeName,
        kLobbyUserAvatarUpdateTypeName,   kLobbyUserColorUpdateTypeName,     kLobbyUserLoginUpdateTypeName,
        kLobbyUserSexUpdateTypeName,      kLobbyUserJoinUpdateTypeName,      kLobbyUserLeftUpdateTypeName,
        kLobbyUserLeftGameUpdateTypeName, kLobbyUserChangeSlotUpdateTypeName, kLobbyDecisionUpdateTypeName,
        kLobbySessionExpiredUpdateTypeName, kLobbyNumbersUpdateTypeName,
    };
    return names;
}

void LobbyData::SetUsersDirectory(LobbyUsersDirectory* users)
{
    // A null directory is ignored and the present one stays. Sessions take the directory when they
    // are built, so it should be set before the first lists arrive.
    if (users) m_users = users;
}

void LobbyData::RegisterNetMessages(Vesk::ServerLink* link)
{
    if (!link) return;
    for (const char* name : GetListenedNames()) link->RegisterListener(name, this, 0);
}

void LobbyData::OnLogin(Vesk::OnlineAccount* account)
{
    // The account has to be set before RequestList, which reads it. Clearing in between removes
    // the previous user's sessions before the new request; a null account only clears.
    m_account = RefPtr<Vesk::OnlineAccount>(account);
    Clear();
    if (account) RequestList();
}

void LobbyData::OnLogout(Vesk::OnlineAccount*) { Clear(); }

void LobbyData::OnDataEvent(RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider)
{
    if (!event || !provider || !provider->IsKindOf(kChatCommunicationDataTypeName)) return;
    auto* chat = static_cast<ChatCommunicationData*>(provider);
    // Group information may arrive after the sessions do, so all three lists are matched against
    // it again.
    if (event->IsKindOf(kChatGroupsInfoAvailableTypeName)) {
        for (List* list : {&m_openList, &m_runningList, &m_finishedList})
            if (AttachChatGroups(*list, chat)) Renumber(*list);
        return;
    }
    // An unread count concerns one session, and the search ends at the first match. A finished
    // session that is also kept in the running list is therefore reported once.
    if (!event->IsKindOf(kChatGroupUnreadMsgsCountTypeName)) return;
    const ChatGroup* group = static_cast<ChatGroupUnreadMsgsCount*>(event.Get())->group.Get();
    if (!group || group->groupId < 1) return;
    for (List* list : {&m_openList, &m_runningList, &m_finishedList})
        for (const RefPtr<MultiplayerSession>& session : *list)
            if (session->sessionId == group->sessionId) {
                SendSessionEvent(kLobbyUnreadChat, session.Get());
                Renumber(*list);
                return;
            }
}

// Takes over a newly made event: the reference made here owns it, so callers pass the result of
// new and do not keep the pointer.
void LobbyData::SendEvent(Vesk::DataEvent* event) { Notify(RefPtr<Vesk::DataEvent>(event)); }

void LobbyData::SendSessionEvent(int32_t type, MultiplayerSession* session)
{
    SendEvent(new LobbySessionEvent(type, session));
}

// --- lists -------------------------------------------------------------------------------

LobbyData::Index& LobbyData::IndexOf(int32_t kind)
{
    switch (kind) {
    case kListOpen: return m_openIndex;
    case kListRunning: return m_runningIndex;
    case kListFinished: return m_finishedIndex;
    // An unknown kind gets an emptied spare container, so the caller still has a valid reference
    // and the real lists stay untouched.
    default: m_noIndex.clear(); return m_noIndex;
    }
}

LobbyData::List& LobbyData::ListOf(int32_t kind)
{
    switch (kind) {
    case kListOpen: return m_openList;
    case kListRunning: return m_runningList;
    case kListFinished: return m_finishedList;
    default: m_noList.clear(); return m_noList;
    }
}

// Looks at the index alone, without the list, and answers false for an unknown kind.
bool LobbyData::HoldsInIndex(int32_t kind, int32_t sessionId) const
{
    const Index* index = kind == kListOpen ? &m_openIndex : kind == kListRunning ? &m_runningIndex
                         : kind == kListFinished                               ? &m_finishedIndex
                                                                                : nullptr;
    return index && index->count(sessionId) > 0;
}

// Writes each session's place into listPosition. Callers often run it before a sort, so that the
// sessions carry their old places while being compared, and once more after the event to store the
// new order.
void LobbyData::Renumber(List& list)
{
    for (size_t i = 0; i < list.size(); ++i) list[i]->listPosition = int32_t(i);
}

void LobbyData::RenumberOpenAndRunning()
{
    Renumber(m_openList);
    Renumber(m_runningList);
}

// The sort is stable, so sessions that the comparator treats as equal keep their order. The
// comparator has to be a strict ordering, as the standard sort requires.
void LobbyData::SortOpenSessions()
{
    LobbyOpenedSessionsComparator* comparator = m_openComparator.get();
    std::stable_sort(m_openList.begin(), m_openList.end(),
                     [comparator](const auto& a, const auto& b) { return comparator->Compare(a.Get(), b.Get()); });
}

void LobbyData::SortRunningSessions()
{
    if (!m_runningComparator) return;
    LobbyRunningSessionsComparator* comparator = m_runningComparator.get();
    std::stable_sort(m_runningList.begin(), m_runningList.end(),
                     [comparator](const auto& a, const auto& b) { return comparator->Compare(a.Get(), b.Get()); });
}

// Searches open, running and finished in that order. The result is a counted reference, so callers
// can remove the session and still use it for the event.
RefPtr<MultiplayerSession> LobbyData::FindSession(int32_t sessionId) const
{
    for (const Index* index : {&m_openIndex, &m_runningIndex, &m_finishedIndex}) {
        auto found = index->find(sessionId);
        if (found != index->end()) return found->second;
    }
    return nullptr;
}

int32_t LobbyData::CountSessionsOnTurn(int32_t skipped) const
{
    if (!m_account) return 0;
    const int32_t me = m_account->userId;
    int32_t count = 0;
    for (const auto& [id, session] : m_runningIndex) {
        // A finished session may remain in the running index when m_keepFinished is set, which is
        // why listKind is tested too. If sessions 3, 5 and 8 are on turn and 5 is skipped, the
        // result is 2.
        if (id == skipped || session->IsLocked() || session->listKind == kListFinished) continue;
        if (session->IsOnTurn(me)) ++count;
    }
    return count;
}

// A running live session that is still waiting does not count, while an open live session counts
// as soon as the user has a place in it.
bool LobbyData::IsInLiveSession() const
{
    if (!m_account) return false;
    const int32_t me = m_account->userId;
    for (const auto& [id, session] : m_runningIndex)
        if (session->live && session->HasUser(me) && session->GetState() != kSessionWaiting) return true;
    for (const auto& [id, session] : m_openIndex)
        if (session->live && session->HasUser(me)) return true;
    return false;
}

// Resetting m_listsReceived lets Update ask again. A pending request stays pending and the time of
// the last answer is kept, so this does not by itself start a second request.
void LobbyData::Clear()
{
    m_runningIndex.clear();
    m_runningList.clear();
    m_finishedIndex.clear();
    m_finishedList.clear();
    m_openIndex.clear();
    m_openList.clear();
    m_listsReceived = false;
    SendEvent(new LobbyEvent(kLobbyListsReplaced));
}

// Removes the session from the pair its listKind names, so listKind may be changed only after this
// call. It neither renumbers nor sends an event; both are left to the caller.
void LobbyData::RemoveSession(MultiplayerSession* session)
{
    if (!session) return;
    // The containers may hold the last references, and the session is still read after the index
    // has let it go.
    RefPtr<MultiplayerSession> keep(session);
    auto drop = [&](Index& index, List& list) {
        auto entry = index.find(session->sessionId);
        // Erases the entry only if it is this very object, so a newer record under the same id is
        // left alone.
        if (entry != index.end() && entry->second.Get() == session) index.erase(entry);
        auto at = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.Get() == session; });
        if (at != list.end()) list.erase(at);
    };
    switch (session->listKind) {
    case kListOpen: drop(m_openIndex, m_openList); break;
    case kListRunning: drop(m_runningIndex, m_runningList); break;
    case kListFinished:
        drop(m_finishedIndex, m_finishedList);
        // A finished session kept in the running list leaves its index too,
        // or a later lookup would find a session the lobby no longer shows.
        if (m_keepFinished) drop(m_runningIndex, m_runningList);
        break;
    default: break;
    }
}

void LobbyData::RemoveSessionById(int32_t sessionId)
{
    if (RefPtr<MultiplayerSession> session = FindSession(sessionId)) RemoveSession(session.Get());
}

// Only sessions in the running index can be finished; other ids are ignored. The session goes to
// the front of the finished list, and with m_keepFinished it stays in the running list and index
// as well.
void LobbyData::MarkSessionFinished(int32_t sessionId)
{
    auto found = m_runningIndex.find(sessionId);
    if (found == m_runningIndex.end()) return;
    // The reference is copied before the erase below, which makes the iterator invalid and may
    // drop the index's hold on the session.
    RefPtr<MultiplayerSession> session = found->second;
    session->listKind = kListFinished;
    if (!m_keepFinished) {
        m_runningIndex.erase(found);
        auto at = std::find(m_runningList.begin(), m_runningList.end(), session);
        if (at != m_runningList.end()) m_runningList.erase(at);
    } else {
        Renumber(m_runningList);
        SortRunningSessions();
    }
    m_finishedIndex[sessionId] = session;
    m_finishedList.insert(m_finishedList.begin(), session);
    SendSessionEvent(kLobbySessionMoved, session.Get());
}

// Replaces the whole pair. Missing data or data that is not a sequence leaves it empty.
void LobbyData::RebuildList(Index& index, List& list, const Config* data, int32_t kind)
{
    index.clear();
    list.clear();
    if (!data || !data->IsSequence()) return;
    for (const Config* element : data->GetItems()) {
        RefPtr<MultiplayerSession> session(new MultiplayerSession(element, kind, m_users.Get()));
        // One record per id: a list naming a session twice keeps the last.
        auto old = index.find(session->sessionId);
        // For the ids 5, 7, 5 the first record of 5 leaves the list when the second arrives, and
        // the result is 7, 5. Index and list are filled together, so the old record is found in
        // the list.
        if (old != index.end()) list.erase(std::find(list.begin(), list.end(), old->second));
        index[session->sessionId] = session;
        list.push_back(session);
    }
}

// A part that the answer leaves out keeps its present index and list; only the parts that are
// there are rebuilt.
void LobbyData::ApplyList(LobbyGetListResponse* response)
{
    if (response->openSessions) {
        RebuildList(m_openIndex, m_openList, response->openSessions.Get(), kListOpen);
        SortOpenSessions();
        Renumber(m_openList);
    }
    if (response->finishedSessions)
        RebuildList(m_finishedIndex, m_finishedList, response->finishedSessions.Get(), kListFinished);
    if (response->runningSessions)
        RebuildList(m_runningIndex, m_runningList, response->runningSessions.Get(), kListRunning);
    // These sessions join the running list but not the running index, so lookups by id find them
    // through the finished index.
    if (m_keepFinished)
        for (const auto& session : m_finishedList) m_runningList.push_back(session);
    if (!m_runningIndex.empty()) {
        SortRunningSessions();
        Renumber(m_runningList);
    }
    // Sent back with the next list request.
    m_lastUpdate = response->timestamp;
}

// Returns false for kinds other than open and running, and the caller then skips the renumbering.
bool LobbyData::AddNewSession(LobbyNewSessionUpdate* update)
{
    const int32_t kind = update->sessionType;
    if (kind != kListOpen && kind != kListRunning) return false;
    // A second announcement of a session replaces the first record; keeping
    // both would show the session twice.
    if (RefPtr<MultiplayerSession> old = FindSession(update->sessionId)) RemoveSession(old.Get());
    RefPtr<MultiplayerSession> session(new MultiplayerSession(update->sessionConfig.Get(), kind, m_users.Get()));
    // The index is keyed by the update's id, while RemoveSession looks the session up by its own
    // id, so the two must agree.
    IndexOf(kind)[update->sessionId] = session;
    List& list = ListOf(kind);
    // Numbering comes before the insertion, so during the sort the known sessions carry their old
    // places and the new one still has the position it was built with.
    Renumber(list);
    list.push_back(session);
    if (kind == kListOpen)
        SortOpenSessions();
    else
        SortRunningSessions();
    SendSessionEvent(kLobbySessionAdded, session.Get());
    return true;
}

// Moves the session to the list its new state belongs to. A state equal to the present one is
// ignored, so a repeated status sends no event.
void LobbyData::ApplyStatus(MultiplayerSession* session, int32_t state)
{
    if (state == session->GetState()) return;
    RefPtr<MultiplayerSession> keep(session);
    int32_t event = kLobbySessionMoved;
    switch (state) {
    case kSessionOpen:
        // Removal comes first because it relies on the old listKind; with the new value it would
        // look in the wrong list.
        RemoveSession(session);
        session->listKind = kListOpen;
        m_openIndex[session->sessionId] = keep;
        Renumber(m_openList);
        m_openList.push_back(keep);
        SortOpenSessions();
        break;
    case kSessionRunning:
        RemoveSession(session);
        // A started session stays only for its own players. If user 7 is logged in and has no
        // place in it, the session leaves the open list, enters no other and is reported as
        // removed.
        if (m_account && session->HasUser(m_account->userId)) {
            session->listKind = kListRunning;
            m_runningIndex[session->sessionId] = keep;
            Renumber(m_runningList);
            // Marks the session as new to this list during the sort, as the others have just been
            // numbered from 0; the final renumbering replaces the value.
            session->listPosition = -1;
            m_runningList.push_back(keep);
            SortRunningSessions();
        } else {
            event = kLobbySessionRemoved;
        }
        break;
    case kSessionGone:
    case kSessionGoneToo:
        RemoveSession(session);
        event = kLobbySessionRemoved;
        break;
    // Other states leave the session in its list, and only the running order is worked out again.
    default:
        Renumber(m_runningList);
        SortRunningSessions();
        break;
    }
    // Set before the event, so that listeners read the new state. The local reference keeps the
    // session alive even when it has left all the lists.
    session->SetState(state);
    SendSessionEvent(event, session);
    RenumberOpenAndRunning();
}

// The three arrays run in parallel, and missing times count as 0: with users 4 and 9 and the
// single timeout 60, user 4 gets 60 and user 9 gets 0. An id joins onTurn even if the session has
// no such user.
void LobbyData::ApplyStartTurn(MultiplayerSession* session, LobbyStartTurnUpdate* update)
{
    for (size_t i = 0; i < update->users.size(); ++i) {
        const int32_t id = update->users[i];
        if (RefPtr<LobbyOnlineAccount> user = session->FindUser(id)) {
            user->onTurn = true;
            user->SetDecisionTime(i < update->timeouts.size() ? update->timeouts[i] : 0);
            user->SetTimeReserve(i < update->reserves.size() ? update->reserves[i] : 0);
        }
        session->onTurn.insert(id);
    }
}

// Takes the ids off the turn set again. A user's clocks are frozen before the turn flag is
// cleared.
void LobbyData::ApplyEndTurn(MultiplayerSession* session, LobbyEndTurnUpdate* update)
{
    for (int32_t id : update->users) {
        session->onTurn.erase(id);
        if (RefPtr<LobbyOnlineAccount> user = session->FindUser(id)) {
            user->FreezeClocks();
            user->onTurn = false;
        }
    }
}

// --- updates -------------------------------------------------------------------------------

bool LobbyData::OnNetMessage(Vesk::NetMessage* message)
{
    if (!message || !message->IsKindOf(kLobbyMsgTypeName)) return false;
    RefPtr<Vesk::NetMessage> keep(message);
    if (message->IsKindOf(kLobbyGetListResponseTypeName)) {
        // Both flags change before the event goes out, so a listener added from then on is told
        // that the lists are there.
        m_requestPending = false;
        m_listsReceived = true;
        ApplyList(static_cast<LobbyGetListResponse*>(message));
        SendEvent(new LobbyEvent(kLobbyListsReplaced));
        // The chat data is joined before its groups are asked for, so that this model hears the
        // answer; the sessions to attach them to have been built just above.
        ListenToChat();
        if (m_host) m_host->RequestChatGroupsInfo();
        return false;
    }
    if (message->IsKindOf(kLobbyNumbersUpdateTypeName)) {
        auto* numbers = static_cast<LobbyNumbersUpdate*>(message);
        m_usersOnline = numbers->usersOnline;
        m_runningSessions = numbers->runningSessions;
        SendEvent(new LobbyEvent(kLobbyCountersChanged));
        return false;
    }
    if (message->IsKindOf(kLobbySessionUpdateTypeName)) {
        ApplySessionUpdate(static_cast<LobbySessionUpdate*>(message));
        return false;
    }
    if (message->IsKindOf(kLobbyUserUpdateTypeName)) ApplyUserUpdate(static_cast<LobbyUserUpdate*>(message));
    return false;
}

namespace {

// Records the update on the session before it is applied, for those kinds too that have no further
// effect, such as the chat update.
void Stamp(MultiplayerSession* session, LobbyMsg* update)
{
    session->updateTime = update->timestamp;
    session->AppendUpdate(update);
}

}  // namespace

bool LobbyData::ApplySessionUpdate(LobbySessionUpdate* update)
{
    RefPtr<MultiplayerSession> session = FindSession(update->sessionId);
    if (session) Stamp(session.Get(), update);
    // Handled before the null test below, because a new session normally has no record yet. If one
    // exists, AddNewSession replaces it.
    if (update->IsKindOf(kLobbyNewSessionUpdateTypeName)) {
        if (AddNewSession(static_cast<LobbyNewSessionUpdate*>(update))) RenumberOpenAndRunning();
        return true;
    }
    if (!session) return false;
    MultiplayerSession* s = session.Get();
    if (update->IsKindOf(kLobbySettingsUpdateTypeName)) {
        s->SetSettings(static_cast<LobbySettingsUpdate*>(update)->settings.Get());
        SendSessionEvent(kLobbySessionSettings, s);
    } else if (update->IsKindOf(kLobbyStatusUpdateTypeName)) {
        ApplyStatus(s, static_cast<LobbyStatusUpdate*>(update)->status);
    } else if (update->IsKindOf(kLobbyChatUpdateTypeName)) {
    } else if (update->IsKindOf(kLobbyStartTurnUpdateTypeName) || update->IsKindOf(kLobbyEndTurnUpdateTypeName)) {
        if (update->IsKindOf(kLobbyStartTurnUpdateTypeName))
            ApplyStartTurn(s, static_cast<LobbyStartTurnUpdate*>(update));
        else
            ApplyEndTurn(s, static_cast<LobbyEndTurnUpdate*>(update));
        // The old places are written first, then the running list is sorted by the changed turns.
        // Listeners are told while listPosition still holds the old place, and the new places
        // follow.
        Renumber(m_runningList);
        SortRunningSessions();
        SendSessionEvent(kLobbySessionTurns, s);
        RenumberOpenAndRunning();
    } else if (update->IsKindOf(kLobbyRemoveSessionUpdateTypeName)) {
        // The session reference taken at the top keeps the removed session valid for the event.
        RemoveSession(s);
        SendSessionEvent(kLobbySessionRemoved, s);
        RenumberOpenAndRunning();
    } else if (update->IsKindOf(kLobbyDecisionUpdateTypeName)) {
        s->decisionTime = static_cast<LobbyDecisionUpdate*>(update)->decisionTime;
        s->decisionTimeSet = true;
        SendSessionEvent(kLobbyDecisionTime, s);
        RenumberOpenAndRunning();
    } else if (update->IsKindOf(kLobbyStartUpdateTypeName)) {
        s->SetSlots(static_cast<LobbyStartUpdate*>(update)->slots.Get());
        SendSessionEvent(kLobbySessionSettings, s);
        RenumberOpenAndRunning();
    } else if (update->IsKindOf(kLobbyChangeOwnerTypeName)) {
        s->ownerId = static_cast<LobbyChangeOwner*>(update)->ownerId;
        SendSessionEvent(kLobbyOwnerChanged, s);
    }
    return true;
}

// Applies the change to the user's entry in each indexed session, skipping entries without an
// account. A finished session kept as running is in two indexes and is visited twice, so the
// change must give the same result when repeated: it should assign values and not add to them.
template <class Change>
void LobbyData::ForEachUser(int32_t userId, Change change)
{
    for (const Index* index : {&m_openIndex, &m_runningIndex, &m_finishedIndex})
        for (const auto& [id, session] : *index)
            if (RefPtr<LobbyOnlineAccount> user = session->FindUser(userId))
                if (user->account) change(*user);
}

// Accounts are changed before the event is sent, so listeners find the new values in the sessions.
// The event carries them too, for users who are in none of the listed sessions.
bool LobbyData::ApplyUserUpdate(LobbyUserUpdate* update)
{
    const int32_t id = update->userId;
    if (update->IsKindOf(kLobbyUserStatusUpdateTypeName)) {
        auto* status = static_cast<LobbyUserStatusUpdate*>(update);
        ForEachUser(id, [&](LobbyOnlineAccount& user) {
            user.account->onlineStatus = status->state;
            user.account->gameId = status->gameId;
            user.account->onlineSessionId = status->onlineSessionId;
        });
        // Held in a reference here, unlike the other events, because the host still needs it after
        // the listeners have been notified.
        RefPtr<LobbyUserEvent> event(new LobbyUserEvent(kLobbyUserStatus, id));
        event->onlineState = uint8_t(status->state);
        event->gameId = status->gameId;
        event->onlineSessionId = status->onlineSessionId;
        Notify(RefPtr<Vesk::DataEvent>(event.Get()));
        if (m_host) m_host->OnUserStatusEvent(event.Get());
        RenumberOpenAndRunning();
        return true;
    }
    if (update->IsKindOf(kLobbyUserAvatarUpdateTypeName)) {
        const Vesk::String avatar = static_cast<LobbyUserAvatarUpdate*>(update)->avatar;
        ForEachUser(id, [&](LobbyOnlineAccount& user) {
            user.account->avatar = avatar;
            user.account->NotifyChanged();
        });
        auto* event = new LobbyUserEvent(kLobbyUserAvatar, id);
        event->avatar = avatar;
        SendEvent(event);
        return true;
    }
    if (update->IsKindOf(kLobbyUserSexUpdateTypeName)) {
        const Vesk::String sex = static_cast<LobbyUserSexUpdate*>(update)->sex;
        ForEachUser(id, [&](LobbyOnlineAccount& user) {
            user.account->SetGender(sex.CStr());
            user.account->NotifyChanged();
        });
        auto* event = new LobbyUserEvent(kLobbyUserSex, id);
        event->sex = sex;
        SendEvent(event);
        return true;
    }
    if (update->IsKindOf(kLobbyUserColorUpdateTypeName)) {
        const int32_t color = static_cast<LobbyUserColorUpdate*>(update)->color;
        ForEachUser(id, [&](LobbyOnlineAccount& user) { user.account->SetColor(color); });
        auto* event = new LobbyUserEvent(kLobbyUserColor, id);
        event->color = color;
        SendEvent(event);
        return true;
    }
    if (update->IsKindOf(kLobbyUserLoginUpdateTypeName)) {
        const Vesk::String login = static_cast<LobbyUserLoginUpdate*>(update)->login;
        ForEachUser(id, [&](LobbyOnlineAccount& user) { user.account->SetLogin(login); });
        auto* event = new LobbyUserEvent(kLobbyUserLogin, id);
        event->login = login;
        SendEvent(event);
        return true;
    }
    if (update->IsKindOf(kLobbyUserRankUpdateTypeName)) {
        auto* rank = static_cast<LobbyUserRankUpdate*>(update);
        // The logged-in account is updated separately, since the user may have a place in none of
        // the sessions.
        if (m_account && m_account->userId == id) {
            m_account->SetRank(rank->rank);
            m_account->NotifyChanged();
            m_account->SetRankScore(rank->rankScore);
            m_account->SetScoreToNextRank(rank->scoreToNextRank);
        }
        ForEachUser(id, [&](LobbyOnlineAccount& user) {
            user.account->SetRank(rank->rank);
            user.account->SetRankScore(rank->rankScore);
            user.account->SetScoreToNextRank(rank->scoreToNextRank);
        });
        auto* event = new LobbyUserEvent(kLobbyUserRank, id);
        event->rank = rank->rank;
        event->rankScore = rank->rankScore;
        SendEvent(event);
        return true;
    }
    // What remains are updates about a user within one session; without that session there is
    // nothing to change.
    if (!update->IsKindOf(kLobbyUserSessionUpdateTypeName)) return false;
    auto* sessionUpdate = static_cast<LobbyUserSessionUpdate*>(update);
    RefPtr<MultiplayerSession> session = FindSession(sessionUpdate->sessionId);
    if (!session) return false;
    MultiplayerSession* s = session.Get();
    Stamp(s, update);
    if (update->IsKindOf(kLobbyUserJoinUpdateTypeName)) {
        auto* join = static_cast<LobbyUserJoinUpdate*>(update);
        // The user's record names the user; the update's id stands in when
        // the record leaves it out.
        RefPtr<Config> data(new Vesk::ConfigMapping);
        if (join->lobbyUser && join->lobbyUser->IsMapping())
            for (const auto& [key, value] : join->lobbyUser->GetMap()) data->Set(key.CStr(), value.Get());
        if (!data->Has("userID")) data->Set("userID", new Vesk::ConfigScalar(int(id)));
        RefPtr<LobbyOnlineAccount> user(new LobbyOnlineAccount(data.Get(), m_users.Get()));
        s->AddUser(user.Get(), join->slotId);
        // The host is told before the listeners, so a running game can seat the user first. It
        // ignores joins to sessions other than its own.
        if (m_host) m_host->OnUserJoinedCurrentSession(s->sessionId, user.Get());
        Renumber(m_openList);
        SortOpenSessions();
        SendSessionEvent(kLobbyUserJoined, s);
        // A live session sends a second event that names the joining user; the first one names
        // only the session.
        if (s->live) SendEvent(new LobbyLiveSessionJoinEvent(s, user.Get()));
        RenumberOpenAndRunning();
    } else if (update->IsKindOf(kLobbyUserLeftUpdateTypeName)) {
        s->RemoveUser(id);
        Renumber(m_openList);
        SortOpenSessions();
        SendSessionEvent(kLobbyUserLeft, s);
        RenumberOpenAndRunning();
    } else if (update->IsKindOf(kLobbyUserLeftGameUpdateTypeName)) {
        // When the logged-in user leaves the game, the session disappears from the lobby. When
        // another user leaves, it stays and that user is only marked as having left.
        if (m_account && m_account->userId == id) {
            RemoveSessionById(s->sessionId);
            SendSessionEvent(kLobbySessionRemoved, s);
        } else {
            if (RefPtr<LobbyOnlineAccount> user = s->FindUser(id)) user->leftGame = true;
            s->MarkLeftGame(id);
            SendSessionEvent(kLobbyUserLeftGame, s);
        }
        RenumberOpenAndRunning();
    } else if (update->IsKindOf(kLobbySessionExpiredUpdateTypeName)) {
        // Expiry is only reported here; the session stays in its list until another update moves
        // or removes it.
        SendSessionEvent(kLobbySessionExpired, s);
        RenumberOpenAndRunning();
    } else if (update->IsKindOf(kLobbyUserChangeSlotUpdateTypeName)) {
        const int32_t slot = static_cast<LobbyUserChangeSlotUpdate*>(update)->slotId;
        // A slot of -1 means that the user has none.
        if (RefPtr<LobbyOnlineAccount> user = s->FindUser(id)) user->hasSlot = slot != -1;
        s->MoveUserToSlot(id, slot);
        SendSessionEvent(kLobbyUserChangedSlot, s);
    }
    return true;
}

// --- requests ------------------------------------------------------------------------------

void LobbyData::RequestList()
{
    if (!m_account || m_account->onlineStatus == Vesk::kOnlineOffline) return;
    RefPtr<LobbyGetListRequest> request(new LobbyGetListRequest);
    request->timestamp = m_lastUpdate;
    // Finished sessions are asked for over 7 days, or over 120 for the listed logins. As the login
    // is lowered first, "LobbyArchive" matches too.
    request->finishedDayLimit = 7;
    Vesk::String login = m_account->login;
    login.ToLower();
    for (const char* name : kLongHistoryLogins)
        if (login == Vesk::String(name)) request->finishedDayLimit = 120;
    if (m_host) m_host->SendLobbyMessage(request.Get());
    // Stops Update from asking again until the answer resets it.
    m_requestPending = true;
    SendEvent(new LobbyEvent(kLobbyListRequested));
}

// Copies the draft session into a request and adds nothing to the lists; the session appears when
// the server announces it. Slots, invites and reservations are left unset when there is nothing to
// send.
void LobbyData::RequestCreate(MultiplayerSession* session)
{
    if (!session) return;
    RefPtr<LobbyCreateSessionRequest> request(new LobbyCreateSessionRequest);
    request->maxPlayers = session->maxPlayers;
    request->name = session->GetName();
    request->isLive = session->live;
    request->settings = session->GetSettings();
    request->autostart = session->autoStart;
    request->firstTurnTime = session->firstTurnTime;
    request->timeReserve = session->timeReserve;
    const bool named = std::any_of(session->slots.begin(), session->slots.end(),
                                   [](const LobbySlot& slot) { return slot.name.Length() > 0; });
    if (named) {
        RefPtr<Config> slots(new Vesk::ConfigSequence);
        for (const LobbySlot& slot : session->slots) {
            // Slots without a name are left out: the names "Red", "" and "Blue" give two entries.
            // Settings and user are added only where the slot has them.
            if (slot.name.Length() == 0) continue;
            RefPtr<Config> entry(new Vesk::ConfigMapping);
            entry->Set("name", new Vesk::ConfigScalar(slot.name));
            if (slot.settings) entry->Set("settings", slot.settings.Get());
            if (slot.user) entry->Set("userID", new Vesk::ConfigScalar(int(slot.user->GetUserId())));
            slots->Append(entry.Get());
        }
        request->slots = slots;
    }
    if (!session->invites.empty()) {
        RefPtr<Config> invites(new Vesk::ConfigSequence);
        for (const LobbyInvite& invite : session->invites) invites->Append(new Vesk::ConfigScalar(int(invite.userId)));
        request->invites = invites;
    }
    if (!session->reservations.empty()) {
        RefPtr<Config> reservations(new Vesk::ConfigSequence);
        for (const auto& [userId, reservation] : session->reservations) {
            // A reservation without a slot is sent as the bare user id, and one with a slot as a
            // mapping. User 12 with slot -1 becomes 12, while user 15 with slot 2 becomes userID
            // 15 and slotID 2.
            if (reservation.slotId == -1) {
                reservations->Append(new Vesk::ConfigScalar(int(userId)));
                continue;
            }
            RefPtr<Config> entry(new Vesk::ConfigMapping);
            entry->Set("userID", new Vesk::ConfigScalar(int(userId)));
            entry->Set("slotID", new Vesk::ConfigScalar(int(reservation.slotId)));
            reservations->Append(entry.Get());
        }
        request->reservations = reservations;
    }
    request->minRank = session->lowestRank;
    request->maxRank = session->highestRank;
    request->minRep = session->lowestReputation;
    request->maxRep = session->highestReputation;
    if (m_host) m_host->SendLobbyMessage(request.Get());
}

// Changes nothing here. The seat shows once the server's join update comes back through
// ApplyUserUpdate.
void LobbyData::RequestJoin(int32_t sessionId, int32_t slotId)
{
    RefPtr<LobbyJoinSessionRequest> request(new LobbyJoinSessionRequest);
    request->sessionId = sessionId;
    request->slotId = slotId;
    if (m_host) m_host->SendLobbyMessage(request.Get());
}

void LobbyData::RequestLeave(int32_t sessionId)
{
    RefPtr<LobbyLeaveSessionRequest> request(new LobbyLeaveSessionRequest);
    request->sessionId = sessionId;
    if (m_host) m_host->SendLobbyMessage(request.Get());
}

void LobbyData::RequestStart(int32_t sessionId)
{
    RefPtr<LobbyStartSessionRequest> request(new LobbyStartSessionRequest);
    request->sessionId = sessionId;
    if (m_host) m_host->SendLobbyMessage(request.Get());
}

// The user is removed from the local session at once, without waiting for the server. The request
// goes out even when the session is not known here.
void LobbyData::RequestKick(int32_t sessionId, int32_t userId)
{
    if (RefPtr<MultiplayerSession> session = FindSession(sessionId)) {
        session->RemoveUser(userId);
        SendSessionEvent(kLobbyUserLeft, session.Get());
    }
    RefPtr<LobbyKickUserRequest> request(new LobbyKickUserRequest);
    request->sessionId = sessionId;
    request->kickedUser = userId;
    if (m_host) m_host->SendLobbyMessage(request.Get());
}

void LobbyData::RequestCancel(int32_t sessionId)
{
    // The reference outlives the removal, so the event can still name the session. As with a kick,
    // the local change comes before the server's answer.
    if (RefPtr<MultiplayerSession> session = FindSession(sessionId)) {
        Renumber(m_openList);
        RemoveSessionById(sessionId);
        SortOpenSessions();
        SendSessionEvent(kLobbySessionRemoved, session.Get());
    }
    RefPtr<LobbyCancelSessionRequest> request(new LobbyCancelSessionRequest);
    request->sessionId = sessionId;
    if (m_host) m_host->SendLobbyMessage(request.Get());
}

// In debug mode any id may be loaded; otherwise the session has to be known and not locked. True
// means that the host was asked, not that the load succeeded, as its result is not read.
bool LobbyData::RequestSessionLoad(int32_t sessionId)
{
    if (!m_host) return false;
    if (!m_host->IsDebugMode()) {
        RefPtr<MultiplayerSession> session = FindSession(sessionId);
        if (!session || session->IsLocked()) return false;
    }
    m_host->LoadSession(sessionId);
    return true;
}

void LobbyData::UpdateSessionSettings(int32_t sessionId, const Vesk::String& key, const Vesk::String& value)
{
    RefPtr<MultiplayerSession> session = FindSession(sessionId);
    if (!session) return;
    RefPtr<Config> settings = session->GetSettings();
    // A session without settings gets an empty mapping first, so that the new value has a place to
    // go.
    if (!settings) {
        settings = RefPtr<Config>(new Vesk::ConfigMapping);
        session->SetSettings(settings.Get());
    }
    settings->Set(key.CStr(), new Vesk::ConfigScalar(value));
    // Only the changed key is sent, as text, in a message built by hand that travels under its
    // query name. The local copy has been changed already, and no event is sent from here.
    RefPtr<Vesk::NetMessageConfig> message(new Vesk::NetMessageConfig(-1, 0));
    RefPtr<Config> data(new Vesk::ConfigMapping);
    data->Set("sessionID", new Vesk::ConfigScalar(int(sessionId)));
    data->Set("keyToUpdate", new Vesk::ConfigScalar(key));
    data->Set("newValue", new Vesk::ConfigScalar(value));
    message->GetBody()->Set("data", data.Get());
    if (m_host) m_host->SendLobbyQuery(message.Get(), "update_session_settings");
}

}  // namespace Duv
