#pragma once
// The signed-in account's relations with other users: friends, ignored
// users, friend requests both ways and requests it declined. It asks for the
// relation list after a login, sends the relation requests, applies the
// server's notices and tells its listeners through data events; it also
// follows the presence of related users (the lobby's user updates refresh
// their shared accounts).
#include <cstdint>
#include <map>

#include "framework/lobby/SocialMessages.h"
#include "framework/services/social/NamedDataEvent.h"
#include "framework/services/social/SocialService.h"
#include "framework/session/SessionServices.h"

namespace Duv {

extern const char kUserRelationsTypeName[];         // "UserRelations"
extern const char kRelationsMapDETypeName[];        // "RelationsMapDE"
extern const char kNewRequestForMeDETypeName[];     // "NewRequestForMeDE"
extern const char kMyRequestAcceptedDETypeName[];   // "MyRequestAcceptedDE"
extern const char kMyRequestDeclinedDETypeName[];   // "MyRequestDeclinedDE"
extern const char kRequestAnswerACKDETypeName[];    // "RequestAnswerACKDE"
extern const char kFriendshipRemovedDETypeName[];   // "FriendshipRemovedDE"
extern const char kRelationStatusChangeDETypeName[];// "RelationStatusChangeDE"

enum RelationType : int32_t {
    RelationUnknown = -13,
    RelationDeclined = -2,
    RelationIgnored = -1,
    RelationNone = 0,
    RelationFriend = 1,
    RelationRequestSent = 2,
    RelationRequestReceived = 3,
};

// Relation type -> user id -> relation.
using RelationsMap = std::map<int32_t, std::map<int32_t, Vesk::RefPtr<UserRelation>>>;

class RelationsMapDE : public NamedDataEvent<kRelationsMapDETypeName> {
public:
    explicit RelationsMapDE(const RelationsMap& relations) : map(relations) {}
    const RelationsMap& map;
};

template <const char* Name>
class RelationDE : public NamedDataEvent<Name> {
public:
    explicit RelationDE(UserRelation* r) : relation(r) {}
    Vesk::RefPtr<UserRelation> relation;
};
using NewRequestForMeDE = RelationDE<kNewRequestForMeDETypeName>;
using MyRequestAcceptedDE = RelationDE<kMyRequestAcceptedDETypeName>;
using MyRequestDeclinedDE = RelationDE<kMyRequestDeclinedDETypeName>;
using FriendshipRemovedDE = RelationDE<kFriendshipRemovedDETypeName>;
using RelationStatusChangeDE = RelationDE<kRelationStatusChangeDETypeName>;

class RequestAnswerACKDE : public RelationDE<kRequestAnswerACKDETypeName> {
public:
    RequestAnswerACKDE(UserRelation* r, bool wasAccepted) : RelationDE(r), accepted(wasAccepted) {}
    bool accepted;
};

class UserRelations : public SocialService {
public:
    UserRelations();
    ~UserRelations() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUserRelationsTypeName; }
    // A new listener hears the map at once when it is not empty.
    void OnListenerAdded(Vesk::DataListener* listener) override;
    // The map empties (the list reply fills it again) and the list is asked for.
    void OnLogin(Vesk::OnlineAccount* account) override;
    // Another account's logout empties the map and says so.
    void OnLogout(Vesk::OnlineAccount* account) override;
    bool OnNetMessage(Vesk::NetMessage* message) override;
    virtual void RaiseRelationsChanged();
    void RaiseRelationStatusChange(UserRelation* relation);

    // --- queries ---
    // Under any type, the lowest type first; null when none.
    UserRelation* FindRelation(int32_t userId) const;
    // The users of the type (an empty map is made when missing).
    std::map<int32_t, Vesk::RefPtr<UserRelation>>& GetRelationsOfType(int32_t type);
    const RelationsMap& GetRelations() const { return m_relations; }
    bool IsFriend(int32_t userId) const { return Is(userId, RelationFriend); }
    bool IsIgnored(int32_t userId) const { return Is(userId, RelationIgnored); }
    bool HasRequestToMe(int32_t userId) const { return Is(userId, RelationRequestReceived); }
    bool HasMyRequest(int32_t userId) const { return Is(userId, RelationRequestSent); }

    // --- requests (no event: callers refresh their own views) ---
    // Sent only to a user who is none of asking, ignored, friend or asked;
    // false when nothing was sent (also when the link refused it).
    bool SendFriendRequest(int32_t userId);
    void AcceptFriendRequest(int32_t userId);
    void DeclineFriendRequest(int32_t userId);
    void RemoveFriend(int32_t userId);
    void IgnoreUser(int32_t userId);
    void UnignoreUser(int32_t userId);
    void SetRelationsSeen();

protected:
    std::vector<std::pair<const char*, int>> ListenedMessages() const override;

private:
    bool Is(int32_t userId, int32_t type) const;
    // The record leaves its current type and stands under the new one.
    void Move(UserRelation* relation, int32_t type);
    void Raise(Vesk::DataEvent* event);
    void OnRelationsList(RelationsListMsg* message);
    void OnIncomingFriendRequest(IncomingFriendRequestMsg* message);
    void OnFriendRequestAnswered(FriendRequestResponseConfirmMsg* message);
    void OnFriendRemoved(FriendRemoveResponse* message);
    void OnUserUpdate(Vesk::NetMessage* message);

    RelationsMap m_relations;
};

// A relation as an online game's session sees it (its record of the
// friends list's game tab), holding the relation itself.
class SessionRelationEntry : public RelationEntry {
public:
    explicit SessionRelationEntry(UserRelation* relation);
    Vesk::RefPtr<UserRelation> relation;
};

// The relation a session's record stands for: the one it holds, or one made
// from its fields, with the users' shared account when one is known (else
// an account of its own, playing the game of that id).
Vesk::RefPtr<UserRelation> RelationOfEntry(const RelationEntry& entry, int32_t gameId);

}  // namespace Duv
