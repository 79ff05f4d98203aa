#pragma once
// What the framework's game object needs of the profiles, the store
// client, the chat and the account service, and no more. Those services live
// elsewhere; the program installs its implementation on the game object
// (Duv::Game::SetShellServices), which answers every profile call; until then
// the game object uses the null one: no profile, nothing sent.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {
class DataEvent;
class OnlineAccount;
}  // namespace Vesk

namespace Duv {

// What a lobby event says, for the kinds the game object follows.
struct LobbyNotice {
    enum Kind { kOther, kUserStatus, kLiveSessionJoin, kSessionUpdate };
    Kind kind = kOther;
    // User status: the user, the status and the value that goes with status 1.
    int32_t userId = 0;
    int32_t status = 0;
    int32_t statusValue = 0;
    bool aboutLocalUser = false;
    // Live session join and session update: the session as the lobby has it.
    int32_t updateKind = 0;  // the session event's kind (8: a session starts)
    int32_t sessionId = 0;
    Vesk::String sessionName;
    int32_t sessionState = 0;  // 0 open, 1 running
    int32_t dataState = 0;     // the "state" of the event's data
    bool live = false;
    bool ownedByLocalUser = false;
    bool localUserIsMember = false;
    bool hasFreePlaces = false;
    Vesk::String joiningLogin;
};

class ShellServices {
public:
    virtual ~ShellServices();

    // --- profiles ---
    virtual bool HasActiveProfile() = 0;
    // "profiles/<name>/"; empty without an active profile.
    virtual Vesk::String GetActiveProfileDirectory() = 0;
    virtual Vesk::OnlineAccount* GetActiveOnlineAccount() = 0;
    // The active profile is linked to an online account.
    virtual bool IsActiveProfileLinked() = 0;
    virtual bool IsActiveProfileOffline() = 0;
    virtual void SetActiveProfileOffline(bool offline) = 0;
    // The active profile takes the account, keeping the gender and colour of
    // the account it had before.
    virtual void AssignAccountToActiveProfile(Vesk::OnlineAccount* account) = 0;
    virtual void DropActiveProfileAccount() = 0;
    // A new profile named after the account's login, holding it, made active.
    virtual void AddProfileForAccount(Vesk::OnlineAccount* account) = 0;
    virtual void SaveProfiles() = 0;
    // The active profile's "chat_enabled" (0 or 1); -1 without one.
    virtual int GetActiveProfileChatSetting() = 0;

    // --- store client and platform social services ---
    // The store client's signed-in user, when there is one.
    virtual bool GetStoreUserId(uint64_t& userId) = 0;
    // A signed-in "GameCenter" service's account id: no platform this
    // program is built for has that service, so the default is right.
    virtual bool GetGameCenterAccount(Vesk::String& accountId) { return false; }

    // --- account service ---
    // Posts the form to the account service's path; the reply (HTTP status,
    // body) comes back on the main thread. False when nothing was sent.
    // A transfer that failed answers status 0.
    using FormReply = std::function<void(int32_t status, const Vesk::String& body)>;
    virtual bool PostAccountForm(const char* path, const std::vector<std::pair<Vesk::String, Vesk::String>>& fields,
                                 FormReply reply) = 0;
    // Drops a form post that has not been answered yet (its reply never comes).
    virtual void CancelAccountForm() = 0;
};

// The shell of a game object with no profiles (a run without the game's
// services, tests of the framework alone): no profile, no account, nothing
// saved.
class NullShellServices : public ShellServices {
public:
    bool HasActiveProfile() override { return false; }
    Vesk::String GetActiveProfileDirectory() override { return Vesk::String(); }
    Vesk::OnlineAccount* GetActiveOnlineAccount() override { return nullptr; }
    bool IsActiveProfileLinked() override { return false; }
    bool IsActiveProfileOffline() override { return false; }
    void SetActiveProfileOffline(bool) override {}
    void AssignAccountToActiveProfile(Vesk::OnlineAccount*) override {}
    void DropActiveProfileAccount() override {}
    void AddProfileForAccount(Vesk::OnlineAccount*) override {}
    void SaveProfiles() override {}
    int GetActiveProfileChatSetting() override { return -1; }
    bool GetStoreUserId(uint64_t&) override { return false; }
    bool PostAccountForm(const char*, const std::vector<std::pair<Vesk::String, Vesk::String>>&, FormReply) override
    {
        return false;
    }
    void CancelAccountForm() override {}
};

// Scenes of other parts of the program that the game object hands lines to.
class LobbyLineTarget {
public:
    virtual ~LobbyLineTarget();
    virtual void ShowChatTab(const Vesk::String& line) = 0;
};
class FriendListView {
public:
    virtual ~FriendListView();
    virtual void RefreshFriendList() = 0;
};

}  // namespace Duv
