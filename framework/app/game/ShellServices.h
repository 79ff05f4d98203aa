#pragma once
// What the framework's game object needs of the profiles, the achievements,
// the store client, the lobby model, the chat and the account
// service, and no more. Those services live elsewhere; the program installs
// one implementation on the game object (Duv::Game::SetShellServices) and
// tests install fakes. Every operation has a harmless default, so a partial
// implementation (or none) works: no profile, no lobby, nothing sent.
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
    virtual bool HasActiveProfile() { return false; }
    // "profiles/<name>/"; empty without an active profile.
    virtual Vesk::String GetActiveProfileDirectory() { return Vesk::String(); }
    virtual Vesk::OnlineAccount* GetActiveOnlineAccount() { return nullptr; }
    // The active profile is linked to an online account.
    virtual bool IsActiveProfileLinked() { return false; }
    virtual bool IsActiveProfileOffline() { return false; }
    virtual void SetActiveProfileOffline(bool offline) {}
    // The active profile takes the account, keeping the gender and colour of
    // the account it had before.
    virtual void AssignAccountToActiveProfile(Vesk::OnlineAccount* account) {}
    virtual void DropActiveProfileAccount() {}
    // A new profile named after the account's login, holding it, made active.
    virtual void AddProfileForAccount(Vesk::OnlineAccount* account) {}
    virtual void SaveProfiles() {}
    // The active profile's "chat_enabled" (0 or 1); -1 without one.
    virtual int GetActiveProfileChatSetting() = 0;

    // --- achievements ---
    // The achievements provider is pointed at the new active profile and
    // reloaded (and synchronised when the profile is linked).
    virtual void OnActivePlayerChanged() {}
    virtual void ReloadAchievements() {}
    virtual void OnMessageDelivered(int32_t messageNumber) {}


    // --- store client and platform social services ---
    // The store client's signed-in user, when there is one.
    virtual bool GetStoreUserId(uint64_t& userId) { return false; }
    // A signed-in "GameCenter" service's account id.
    virtual bool GetGameCenterAccount(Vesk::String& accountId) { return false; }

    // --- lobby model ---
    virtual bool HasLobby() { return false; }
    // The server sent a session configuration: the lobby drops its mark.
    virtual void ClearLobbyServerMark() {}
    // The lobby knows the session as a live one that is still open.
    virtual bool IsOpenLiveSession(int32_t sessionId) { return false; }
    virtual LobbyNotice DecodeLobbyEvent(Vesk::DataEvent* event) { return LobbyNotice(); }

    // --- chat ---
    // Posts the text to the named chat group; false when the group is unknown.
    virtual bool PostChatMessage(const Vesk::String& group, const Vesk::String& text, int32_t kind) { return false; }

    // --- account service ---
    // Posts the form to the account service's path; the reply (HTTP status,
    // body) comes back on the main thread. False when nothing was sent.
    using FormReply = std::function<void(int32_t status, const Vesk::String& body)>;
    virtual bool PostAccountForm(const char* path, const std::vector<std::pair<Vesk::String, Vesk::String>>& fields,
                                 FormReply reply)
    {
        return false;
    }
    // Drops a form post that has not been answered yet.
    virtual void CancelAccountForm() {}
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
