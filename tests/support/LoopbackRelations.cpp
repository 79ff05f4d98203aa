/*
 * Keeps one directed record per pair of users, so that A's view of B and B's view of A can differ,
 * and turns client messages into changes of these records. The game server offers a message to
 * Handle, which reads the other user's id from the data and works for the signed-in sender; Set
 * writes the records, apart from the seen mark that Handle sets itself. Messages back to users are
 * queued with SendToUser after the records have changed, because RelationOf reads the current
 * state.
 */
#include "tests/support/LoopbackRelations.h"

#include <string>

namespace civtest {

namespace {

void PutInt(Vesk::Config* m, const char* key, int32_t value) { m->Set(key, new Vesk::ConfigScalar(int(value))); }
void PutBool(Vesk::Config* m, const char* key, bool value) { m->Set(key, new Vesk::ConfigScalar(value)); }
Vesk::RefPtr<Vesk::Config> Mapping() { return Vesk::RefPtr<Vesk::Config>(new Vesk::ConfigMapping); }
// Null data and an absent key both give 0, so the handlers need no checks of their own before
// looking the user up.
int32_t Field(const Vesk::Config* data, const char* key) { return data ? data->GetInt(key, 0) : 0; }

}  // namespace

// Creates the view on first use. Only type 3, a request waiting for the owner, starts unseen; any
// other change marks the view seen, even one the other user caused.
void LoopbackRelations::Set(int32_t owner, int32_t target, int32_t type)
{
    View& view = m_views[{owner, target}];
    view.type = type;
    view.lastUpdate = NowMs() / 1000;
    if (type != 3) view.seen = true;
    else view.seen = false;
}

void LoopbackRelations::Befriend(int32_t a, int32_t b)
{
    Set(a, b, 1);
    Set(b, a, 1);
}

int32_t LoopbackRelations::TypeOf(int32_t owner, int32_t target) const
{
    auto found = m_views.find({owner, target});
    return found == m_views.end() ? -13 : found->second.type;
}

bool LoopbackRelations::IsSeen(int32_t owner, int32_t target) const
{
    auto found = m_views.find({owner, target});
    return found != m_views.end() && found->second.seen;
}

Vesk::RefPtr<Vesk::Config> LoopbackRelations::RelationOf(int32_t owner, int32_t target) const
{
    Vesk::RefPtr<Vesk::Config> relation = Mapping();
    auto found = m_views.find({owner, target});
    // With no record the default View is used, so the reply still has all its fields, with type
    // -13 and time 0.
    const View view = found == m_views.end() ? View() : found->second;
    PutInt(relation.Get(), "targetID", target);
    PutInt(relation.Get(), "type", view.type);
    PutInt(relation.Get(), "lastUpdate", int32_t(view.lastUpdate));
    PutBool(relation.Get(), "seen", view.seen);
    relation->Set("onlineAccount", m_accounts->PublicForm(target).Get());
    return relation;
}

void LoopbackRelations::SendList(LoopbackGameServer& server, int32_t owner)
{
    Vesk::RefPtr<Vesk::Config> list = Mapping();
    for (const auto& [key, view] : m_views) {
        // Types 0 and -13 mean no relation and are left out. The rest is nested by type, then by
        // user: a request from user 8 ends up under "3", then "8".
        if (key.first != owner || view.type == 0 || view.type == -13) continue;
        const std::string type = std::to_string(view.type);
        Vesk::RefPtr<Vesk::Config> byUser = list->GetRef(type.c_str());
        if (!byUser) {
            byUser = Mapping();
            list->Set(type.c_str(), byUser.Get());
        }
        byUser->Set(std::to_string(key.second).c_str(), RelationOf(owner, key.second).Get());
    }
    server.SendToUser(owner, "DUV_RelationsListMsg", "", list);
}

void LoopbackRelations::Ask(LoopbackGameServer& server, int32_t asker, int32_t target)
{
    const int32_t mine = TypeOf(asker, target);
    if (target == asker || !m_accounts->Find(target) || mine == 1 || mine == 2 || mine == -1) return;
    // Asked by him already: the request answers his.
    if (mine == 3) {
        // Two crossing requests make a friendship: the second asker accepts the first, and both
        // get the usual confirmation.
        Answer(server, asker, target, true);
        return;
    }
    // Set before the ignore check, so the asker sees his request as sent whether or not the target
    // ignores him.
    Set(asker, target, 2);
    // An ignoring user hears nothing of it.
    if (TypeOf(target, asker) == -1) return;
    Set(target, asker, 3);
    server.SendToUser(target, "DUV_IncomingFriendRequestMsg", "", RelationOf(target, asker));
}

void LoopbackRelations::Answer(LoopbackGameServer& server, int32_t answerer, int32_t requester, bool accept)
{
    // Only a waiting request can be answered; a repeated or unasked answer changes nothing and
    // sends nothing.
    if (TypeOf(answerer, requester) != 3) return;
    if (accept) {
        Befriend(answerer, requester);
    } else {
        // A decline is written to the answerer's view alone. The requester's view stays 2, so Ask
        // returns early if he asks again.
        Set(answerer, requester, -2);
    }
    // One confirmation to both: each reads it from his side.
    for (int32_t to : {answerer, requester}) {
        Vesk::RefPtr<Vesk::Config> confirm = Mapping();
        PutInt(confirm.Get(), "_senderUserID", requester);
        PutInt(confirm.Get(), "_targetUserID", answerer);
        PutBool(confirm.Get(), "_accept", accept);
        confirm->Set("_relation", RelationOf(to, to == answerer ? requester : answerer).Get());
        server.SendToUser(to, "DUV_FriendRequestResponseConfirmMsg", "", confirm);
    }
}

bool LoopbackRelations::Handle(LoopbackGameServer& server, const User& from, const std::string& messageId,
                               const std::string&, const Vesk::Config* data)
{
    if (messageId == "DUV_AskRelationListMsg") {
        SendList(server, from.id);
        return true;
    }
    if (messageId == "DUV_FriendRequestMsg") {
        Ask(server, from.id, Field(data, "_targetUserID"));
        return true;
    }
    if (messageId == "DUV_FriendRequestResponseMsg") {
        Answer(server, from.id, Field(data, "_requesterUserID"), data && data->GetBool("_accept", false));
        return true;
    }
    if (messageId == "DUV_FriendRemoveMsg") {
        const int32_t other = Field(data, "_toRemoveUserID");
        // True means the message was taken, not that something changed; the game server then
        // offers it to no other service.
        if (TypeOf(from.id, other) != 1) return true;
        Set(from.id, other, 0);
        Set(other, from.id, 0);
        // The pairs are crossed: each user is sent the id of the other one.
        for (const auto& [to, removed] : {std::pair<int32_t, int32_t>{from.id, other}, {other, from.id}}) {
            Vesk::RefPtr<Vesk::Config> reply = Mapping();
            PutInt(reply.Get(), "_removedUserID", removed);
            server.SendToUser(to, "DUV_FriendRemoveResponse", "", reply);
        }
        return true;
    }
    if (messageId == "DUV_IgnoreUserMsg") {
        const int32_t other = Field(data, "_toIgnoreUserID");
        // Ignoring is one-sided: the other user's view is left as it was and he is told nothing.
        if (other != from.id && m_accounts->Find(other)) Set(from.id, other, -1);
        return true;
    }
    if (messageId == "DUV_UnignoreUserMsg") {
        const int32_t other = Field(data, "_toUnignoreUserID");
        // The check keeps an unignore from wiping a friendship or a request.
        if (TypeOf(from.id, other) == -1) Set(from.id, other, 0);
        return true;
    }
    if (messageId == "DUV_SetRelationsSeenMsg") {
        for (auto& [key, view] : m_views)
            if (key.first == from.id) view.seen = true;
        return true;
    }
    return false;
}

}  // namespace civtest
