#pragma once
// One user's place in one lobby session: the shared online account plus the
// turn clocks, the computer-player and left-game flags and the slot the user
// sits in. Clock values are seconds; "now" is the UTC clock in seconds.
// The comparators put the lobby's open and running lists in the order shown
// to the signed-in user.
#include <cstddef>
#include <cstdint>
#include <map>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/net/OnlineAccount.h"

namespace Duv {

class MultiplayerSession;

extern const char kLobbyOnlineAccountTypeName[];  // "LobbyOnlineAccount"

// One account object per user id for the program's life, so a change of
// login, avatar or status shows in every session that holds the user. The
// lobby model and the social services share one (Duv::UsersData).
class LobbyUsersDirectory : public Vesk::RefCount {
public:
    virtual ~LobbyUsersDirectory();
    // The account registered for the data's "userID", refreshed from the
    // data, or a new one; null when the data has no "userID".
    Vesk::RefPtr<Vesk::OnlineAccount> GetOrCreateAccount(const Vesk::Config* data);
    Vesk::OnlineAccount* Find(int32_t userId) const;
    // The account of the data's "userID" (0 when it has none), made only
    // when none is registered: a registered one is not refreshed.
    Vesk::RefPtr<Vesk::OnlineAccount> AddIfMissing(const Vesk::Config* data);
    void Clear() { m_accounts.clear(); }
    size_t GetCount() const { return m_accounts.size(); }

private:
    std::map<int32_t, Vesk::RefPtr<Vesk::OnlineAccount>> m_accounts;
};

// Seconds since 1970 as the lobby clocks read them (tests may replace it).
int64_t LobbyNowSeconds();
void SetLobbyClockForTests(int64_t (*clock)());

class LobbyOnlineAccount : public Vesk::RefCount {
public:
    virtual bool IsKindOf(const char* typeName) const { return typeName == kLobbyOnlineAccountTypeName; }
    virtual const char* GetTypeName() const { return kLobbyOnlineAccountTypeName; }
    virtual ~LobbyOnlineAccount();

    LobbyOnlineAccount() = default;
    // From one element of a session's "users" or a join update's user data.
    // Without a directory every user gets an account of its own.
    explicit LobbyOnlineAccount(const Vesk::Config* data, LobbyUsersDirectory* users = nullptr);

    // Empty for a user without an account.
    Vesk::String GetLogin() const;
    int32_t GetUserId() const { return account ? account->userId : -1; }

    void SetDecisionTime(int64_t seconds);
    // The reserve starts running only after the decision time is used up.
    void SetTimeReserve(int64_t seconds);
    int64_t GetRemainingDecisionTime() const;
    int64_t GetRemainingTimeReserve() const;
    // Keeps the remaining values; the clocks stop.
    void FreezeClocks();

    Vesk::RefPtr<Vesk::OnlineAccount> account;
    int64_t decisionTime = 0;
    int64_t decisionStamp = -1;
    int64_t timeReserve = 0;
    int64_t reserveStamp = -1;
    bool computerPlayer = false;
    bool leftGame = false;
    int32_t replacementFor = -1;
    bool onTurn = false;
    int64_t joinTime = 0;
    bool hasSlot = false;
};

// Who the lists are sorted for: the active online account's user id.
class LobbyViewer {
public:
    virtual ~LobbyViewer() = default;
    // False without an active online account.
    virtual bool GetViewerId(int32_t& userId) const = 0;
};

class LobbyOpenedSessionsComparator {
public:
    LobbyOpenedSessionsComparator(const LobbyViewer* viewer, int32_t bonus) : liveBonus(bonus), m_viewer(viewer) {}
    virtual ~LobbyOpenedSessionsComparator() = default;
    // True when a comes first.
    virtual bool Compare(const MultiplayerSession* a, const MultiplayerSession* b) const;
    int32_t Score(const MultiplayerSession* session, int32_t viewer) const;

    int32_t liveBonus = 0;

protected:
    const LobbyViewer* m_viewer;
};

class LobbyRunningSessionsComparator {
public:
    explicit LobbyRunningSessionsComparator(const LobbyViewer* viewer) : m_viewer(viewer) {}
    virtual ~LobbyRunningSessionsComparator() = default;
    virtual bool Compare(const MultiplayerSession* a, const MultiplayerSession* b) const;
    static int32_t Category(const MultiplayerSession* session, int32_t viewer);

protected:
    const LobbyViewer* m_viewer;
};

}  // namespace Duv
