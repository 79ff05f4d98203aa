#pragma once
// What the client knows of other users: one shared online account per user
// id (the directory the lobby model uses too), filled from the lobby's list
// replies and from the accounts inside relation records, so the friends
// panel, chat lines, relations and the profile window show one login,
// picture and presence of a user. It also makes a user's status line ("in
// the lobby", "playing <game>", "last online 3 hours ago").
#include <cstdint>

#include "engine/core/Config.h"
#include "engine/core/StringManager.h"
#include "framework/lobby/LobbyOnlineAccount.h"
#include "framework/services/social/SocialService.h"

namespace Duv {

class LobbyGetListResponse;

extern const char kUsersDataTypeName[];  // "UsersData"

class UsersData : public SocialService {
public:
    // users: the shared directory (a new one when null); gameId: this game's id.
    UsersData(LobbyUsersDirectory* users, int32_t gameId);
    ~UsersData() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kUsersDataTypeName; }
    void OnListenerAdded(Vesk::DataListener*) override {}
    void OnLogin(Vesk::OnlineAccount* account) override { KeepAccount(account); }
    void OnLogout(Vesk::OnlineAccount*) override { KeepAccount(nullptr); }
    bool OnNetMessage(Vesk::NetMessage* message) override;

    // The cached account of the user, or null.
    Vesk::RefPtr<Vesk::OnlineAccount> FindUser(int32_t userId) const;
    // The account of the mapping's "userID", refreshed from the mapping, or
    // a new one; null when the mapping has no "userID".
    Vesk::RefPtr<Vesk::OnlineAccount> AddOrUpdateUser(const Vesk::Config* mapping);
    // The users of every session mapping that are not cached yet (a user
    // without "userID" is kept under 0); cached users are not refreshed.
    void AddUsersFromSessions(const Vesk::Config* sessions);
    // The users of the open, running and finished lists of a lobby reply.
    void OnLobbyGetListResponse(const LobbyGetListResponse& lists);

    // The status line of a cached user ("" for one not cached).
    Vesk::String GetStatusText(int32_t userId, const Vesk::StringManager* table) const;
    int32_t GetGameId() const { return m_gameId; }
    LobbyUsersDirectory* GetDirectory() const { return m_users.Get(); }

    // Relation records read their users' accounts through the instance
    // made last (one per program); null leaves them without.
    static UsersData* GetShared();

protected:
    std::vector<std::pair<const char*, int>> ListenedMessages() const override;

private:
    Vesk::RefPtr<LobbyUsersDirectory> m_users;
    int32_t m_gameId;
};

// The status line of an account: offline, the last login as time ago; in
// this game its place (lobby, session, menus); in another of the maker's
// games "now playing" and that game's name.
Vesk::String DescribeUserStatus(const Vesk::OnlineAccount& account, int32_t gameId, const Vesk::StringManager* table);

// How long ago the time (milliseconds since 1970, UTC) was, as of now (the
// same clock): "less than a minute", minutes, hours, days, more than a month,
// or from a month to a year the date (" 5. Mar", with the year when it is
// another year). A time in the future is "at an unknown time".
Vesk::String FormatTimeAgo(int64_t timeMs, const Vesk::StringManager* table, int64_t nowMs);
// The same as of the lobby clock (LobbyNowSeconds).
Vesk::String FormatTimeAgo(int64_t timeMs, const Vesk::StringManager* table);

// The name key of one of the maker's games by its id ("" for an unknown id).
const char* GetMakerGameNameKey(int32_t gameId);

}  // namespace Duv
