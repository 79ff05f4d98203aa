/*
 * Keeps the signed-in user's relations with others (friends, requests, ignored users) in step with
 * the server. m_relations files shared records by relation type and then by user id, so a change
 * of type has to move the record and update its type field together. Requests go out through Send;
 * notices come in through OnNetMessage, which passes them to a handler that edits the map or an
 * account and raises a data event. Signing in empties the map and asks for the full list. The
 * functions at the end convert between these records and the flat entries of a session.
 */
#include "framework/services/social/UserRelations.h"

#include "framework/lobby/LobbyMessages.h"
#include "framework/services/social/UsersData.h"

namespace Duv {

const char kUserRelationsTypeName[] = "UserRelations";
const char kRelationsMapDETypeName[] = "RelationsMapDE";
const char kNewRequestForMeDETypeName[] = "NewRequestForMeDE";
const char kMyRequestAcceptedDETypeName[] = "MyRequestAcceptedDE";
const char kMyRequestDeclinedDETypeName[] = "MyRequestDeclinedDE";
const char kRequestAnswerACKDETypeName[] = "RequestAnswerACKDE";
const char kFriendshipRemovedDETypeName[] = "FriendshipRemovedDE";
const char kRelationStatusChangeDETypeName[] = "RelationStatusChangeDE";

UserRelations::UserRelations() = default;
UserRelations::~UserRelations() = default;

bool UserRelations::IsKindOf(const char* typeName) const
{
    return typeName == kUserRelationsTypeName || SocialService::IsKindOf(typeName);
}

std::vector<std::pair<const char*, int>> UserRelations::ListenedMessages() const
{
    // The lobby updates are registered by their concrete names, although OnNetMessage recognises
    // them by their shared base type; a new kind of update must be added here to be heard.
    return {{kRelationsListMsgTypeName, 1},          {kIncomingFriendRequestMsgTypeName, 1},
            {kFriendRequestResponseConfirmMsgTypeName, 1}, {kFriendRemoveResponseTypeName, 1},
            {kLobbyUserStatusUpdateTypeName, 1},     {kLobbyUserRankUpdateTypeName, 1},
            {kLobbyUserAvatarUpdateTypeName, 1},     {kLobbyUserLoginUpdateTypeName, 1},
            {kLobbyUserColorUpdateTypeName, 1},      {kLobbyUserSexUpdateTypeName, 1}};
}

// Takes over a freshly created event: the reference made here frees it after Notify unless someone
// kept another.
void UserRelations::Raise(Vesk::DataEvent* event) { Notify(Vesk::RefPtr<Vesk::DataEvent>(event)); }

void UserRelations::RaiseRelationsChanged() { Raise(new RelationsMapDE(m_relations)); }

void UserRelations::RaiseRelationStatusChange(UserRelation* relation) { Raise(new RelationStatusChangeDE(relation)); }

void UserRelations::OnListenerAdded(Vesk::DataListener*)
{
    if (!m_relations.empty()) RaiseRelationsChanged();
}

void UserRelations::OnLogin(Vesk::OnlineAccount* account)
{
    KeepAccount(account);
    // The previous records go at once and no event is raised; listeners hear of the new ones when
    // the reply reaches OnRelationsList.
    m_relations.clear();
    if (account) Send(AskRelationListMsg());
}

void UserRelations::OnLogout(Vesk::OnlineAccount* account)
{
    if (account == GetAccount()) return;
    m_relations.clear();
    RaiseRelationsChanged();
}

// --- queries ------------------------------------------------------------------------------------

UserRelation* UserRelations::FindRelation(int32_t userId) const
{
    // Types are searched in ascending order and the first match wins, so a user filed under two
    // types would show only the lower one.
    for (const auto& [type, users] : m_relations) {
        auto found = users.find(userId);
        if (found != users.end()) return found->second.Get();
    }
    return nullptr;
}

std::map<int32_t, Vesk::RefPtr<UserRelation>>& UserRelations::GetRelationsOfType(int32_t type)
{
    // Creates an empty map for a type not held yet. The reference is to the live map, so changes
    // made through it bypass Move and raise no event.
    return m_relations[type];
}

bool UserRelations::Is(int32_t userId, int32_t type) const
{
    const UserRelation* relation = FindRelation(userId);
    return relation && relation->type == type;
}

// Refiles a record under a new type. The old type finds the old slot, so it is overwritten only
// after the erase, and the extra reference keeps the record alive when the map held the last one.
// A new record has no old slot and is just added. When friend 42 goes to RelationNone, the entry
// leaves m_relations[RelationFriend][42] and lands in m_relations[RelationNone][42], replacing any
// record already there.
void UserRelations::Move(UserRelation* relation, int32_t type)
{
    Vesk::RefPtr<UserRelation> hold(relation);
    auto from = m_relations.find(relation->type);
    if (from != m_relations.end()) {
        auto at = from->second.find(relation->targetId);
        if (at != from->second.end() && at->second.Get() == relation) from->second.erase(at);
    }
    relation->type = type;
    m_relations[type][relation->targetId] = hold;
}

// --- requests -----------------------------------------------------------------------------------

bool UserRelations::SendFriendRequest(int32_t userId)
{
    // A user with no record, or with one of another type such as RelationDeclined or RelationNone,
    // may be asked; the four types below refuse before anything is sent.
    UserRelation* relation = FindRelation(userId);
    if (relation && (relation->type == RelationRequestReceived || relation->type == RelationIgnored ||
                     relation->type == RelationFriend || relation->type == RelationRequestSent))
        return false;
    FriendRequestMsg request;
    request.targetUserId = userId;
    // Without a connection nothing went: nothing changes and the caller says so.
    if (!Send(request)) return false;
    Vesk::RefPtr<UserRelation> record(relation);
    if (!record) {
        record = new UserRelation;
        record->targetId = userId;
        if (UsersData* users = UsersData::GetShared()) record->account = users->FindUser(userId);
    }
    // Filed as sent before the server answers; OnFriendRequestAnswered later looks for it there.
    Move(record.Get(), RelationRequestSent);
    return true;
}

// Only sends the answer. The request stays filed as received until the server's confirmation
// reaches OnFriendRequestAnswered, which moves it.
void UserRelations::AcceptFriendRequest(int32_t userId)
{
    FriendRequestResponseMsg answer;
    answer.requesterUserId = userId;
    answer.accept = true;
    Send(answer);
}

void UserRelations::DeclineFriendRequest(int32_t userId)
{
    FriendRequestResponseMsg answer;
    answer.requesterUserId = userId;
    answer.accept = false;
    Send(answer);
}

// The friend stays in the map until the server's reply reaches OnFriendRemoved.
void UserRelations::RemoveFriend(int32_t userId)
{
    FriendRemoveMsg request;
    request.toRemoveUserId = userId;
    Send(request);
}

void UserRelations::IgnoreUser(int32_t userId)
{
    IgnoreUserMsg request;
    request.toIgnoreUserId = userId;
    Send(request);
    // No reply is awaited: the record moves here, out of friends or requests if it was there. An
    // unknown user gets a new record, whose account stays null when UsersData does not know the
    // user.
    Vesk::RefPtr<UserRelation> record(FindRelation(userId));
    if (!record) {
        record = new UserRelation;
        record->targetId = userId;
        if (UsersData* users = UsersData::GetShared()) record->account = users->FindUser(userId);
    }
    record->seen = true;
    Move(record.Get(), RelationIgnored);
}

void UserRelations::UnignoreUser(int32_t userId)
{
    UnignoreUserMsg request;
    request.toUnignoreUserId = userId;
    Send(request);
    // The record is kept under RelationNone, not deleted, so FindRelation still finds the user and
    // SendFriendRequest accepts them again.
    if (UserRelation* relation = FindRelation(userId); relation && relation->type == RelationIgnored)
        Move(relation, RelationNone);
}

void UserRelations::SetRelationsSeen() { Send(SetRelationsSeenMsg()); }

// --- notices ------------------------------------------------------------------------------------

bool UserRelations::OnNetMessage(Vesk::NetMessage* message)
{
    if (!message) return false;
    if (message->IsKindOf(kRelationsListMsgTypeName))
        OnRelationsList(static_cast<RelationsListMsg*>(message));
    else if (message->IsKindOf(kIncomingFriendRequestMsgTypeName))
        OnIncomingFriendRequest(static_cast<IncomingFriendRequestMsg*>(message));
    else if (message->IsKindOf(kFriendRequestResponseConfirmMsgTypeName))
        OnFriendRequestAnswered(static_cast<FriendRequestResponseConfirmMsg*>(message));
    else if (message->IsKindOf(kFriendRemoveResponseTypeName))
        OnFriendRemoved(static_cast<FriendRemoveResponse*>(message));
    else if (message->IsKindOf(kLobbyUserUpdateTypeName))
        OnUserUpdate(message);
    return false;
}

void UserRelations::OnRelationsList(RelationsListMsg* message)
{
    // The list replaces the map, so users it leaves out are dropped.
    m_relations = message->relations;
    // The server files each record under its type; the record says so too.
    for (auto& [type, users] : m_relations)
        for (auto& [id, relation] : users)
            if (relation) relation->type = type;
    RaiseRelationsChanged();
}

void UserRelations::OnIncomingFriendRequest(IncomingFriendRequestMsg* message)
{
    Vesk::RefPtr<UserRelation> relation = message->relation;
    if (!relation) return;
    // targetId is the key, and OnFriendRequestAnswered later looks received requests up by the
    // sender's id, so it must name the user who asked.
    m_relations[relation->type][relation->targetId] = relation;
    Raise(new NewRequestForMeDE(relation.Get()));
}

void UserRelations::OnFriendRequestAnswered(FriendRequestResponseConfirmMsg* message)
{
    if (message->senderUserId == GetUserId()) {
        // The target answered my request.
        const int32_t target = message->targetUserId;
        auto& sent = m_relations[RelationRequestSent];
        Vesk::RefPtr<UserRelation> record;
        auto held = sent.find(target);
        if (held != sent.end()) {
            record = held->second;
            // The held record may have been made without an account, so one in the reply is taken
            // over.
            if (message->relation && message->relation->account) record->account = message->relation->account;
            if (message->accept) sent.erase(held);
        } else {
            // Nothing is filed as sent to this user: use the server's record, or make one that has
            // only the id.
            record = message->relation;
            if (!record) {
                record = new UserRelation;
                record->targetId = target;
            }
            if (!message->accept) sent[target] = record;
        }
        if (message->accept) {
            record->type = RelationFriend;
            m_relations[RelationFriend][target] = record;
            Raise(new MyRequestAcceptedDE(record.Get()));
        } else {
            record->type = RelationRequestSent;
            Raise(new MyRequestDeclinedDE(record.Get()));
        }
        return;
    }
    // The server confirms my answer to the sender's request.
    auto& received = m_relations[RelationRequestReceived];
    auto held = received.find(message->senderUserId);
    // A confirmation for a request not held is ignored, with no event.
    if (held == received.end()) return;
    Vesk::RefPtr<UserRelation> record = held->second;
    received.erase(held);
    record->type = message->accept ? RelationFriend : RelationDeclined;
    m_relations[record->type][record->targetId] = record;
    Raise(new RequestAnswerACKDE(record.Get(), message->accept));
}

void UserRelations::OnFriendRemoved(FriendRemoveResponse* message)
{
    auto& friends = m_relations[RelationFriend];
    auto held = friends.find(message->removedUserId);
    if (held == friends.end()) return;
    Vesk::RefPtr<UserRelation> record = held->second;
    Move(record.Get(), RelationNone);
    Raise(new FriendshipRemovedDE(record.Get()));
}

void UserRelations::OnUserUpdate(Vesk::NetMessage* message)
{
    auto* update = static_cast<LobbyUserUpdate*>(message);
    UserRelation* relation = FindRelation(update->userId);
    if (!relation) return;
    // Without an account there is nothing to update, but the status event below is still raised.
    if (Vesk::OnlineAccount* account = relation->account.Get()) {
        if (message->IsKindOf(kLobbyUserStatusUpdateTypeName)) {
            auto* status = static_cast<LobbyUserStatusUpdate*>(message);
            account->onlineStatus = status->state;
            account->gameId = status->gameId;
            account->onlineSessionId = status->onlineSessionId;
        } else if (message->IsKindOf(kLobbyUserRankUpdateTypeName)) {
            account->SetRank(static_cast<LobbyUserRankUpdate*>(message)->rank);
            account->NotifyChanged();
        } else if (message->IsKindOf(kLobbyUserAvatarUpdateTypeName)) {
            account->SetAvatar(static_cast<LobbyUserAvatarUpdate*>(message)->avatar);
            account->NotifyChanged();
        } else if (message->IsKindOf(kLobbyUserColorUpdateTypeName)) {
            account->SetColor(static_cast<LobbyUserColorUpdate*>(message)->color);
        } else if (message->IsKindOf(kLobbyUserSexUpdateTypeName)) {
            account->SetGender(static_cast<LobbyUserSexUpdate*>(message)->sex.CStr());
        } else if (message->IsKindOf(kLobbyUserLoginUpdateTypeName)) {
            account->SetLogin(static_cast<LobbyUserLoginUpdate*>(message)->login);
        }
    }
    RaiseRelationStatusChange(relation);
}

// --- the session's records -------------------------------------------------------------------

SessionRelationEntry::SessionRelationEntry(UserRelation* held) : relation(held)
{
    // held must not be null. The entry copies flat values and also keeps the record, so
    // RelationOfEntry can give back the same object. Without an account, the entry's account
    // fields are left as they were initialised.
    relationKind = held->type;
    userId = held->targetId;
    createdMs = held->lastUpdate;
    flag = held->seen;
    if (const Vesk::OnlineAccount* a = held->account.Get()) {
        account.userId = a->userId;
        account.onlineState = uint8_t(a->onlineStatus);
        account.currentSessionId = a->onlineSessionId;
        account.login = a->login;
        account.avatar = a->avatar;
    }
}

// Turns a session entry back into a relation: the record the entry holds, else a new one with the
// account UsersData knows, else a new one with an account built from the entry. gameId is used
// only in that last case. A new record is not filed in UserRelations.
Vesk::RefPtr<UserRelation> RelationOfEntry(const RelationEntry& entry, int32_t gameId)
{
    if (auto* held = dynamic_cast<const SessionRelationEntry*>(&entry); held && held->relation) return held->relation;
    Vesk::RefPtr<UserRelation> made(new UserRelation);
    made->targetId = entry.userId;
    made->type = entry.relationKind;
    made->lastUpdate = entry.createdMs;
    made->seen = entry.flag;
    if (UsersData* users = UsersData::GetShared()) made->account = users->FindUser(entry.account.userId);
    if (!made->account) {
        made->account = new Vesk::OnlineAccount;
        made->account->userId = entry.account.userId;
        made->account->login = entry.account.login;
        made->account->avatar = entry.account.avatar;
        made->account->onlineStatus = entry.account.onlineState;
        made->account->onlineSessionId = entry.account.currentSessionId;
        made->account->gameId = gameId;
    }
    return made;
}

}  // namespace Duv
