/*
 * Declares a profile record that converts itself to and from Config, and the types that carry or
 * hold it. UserProfileDetailsResponse holds a record of its own, while the provider keeps one for
 * each user id in its cache and OnlineProfileDetailEvent only points to one. The provider also
 * owns its pending requests, and its server name, layout stamp and clock can be replaced from
 * outside.
 */
#pragma once
// Another player's public online profile: the record, the two messages that
// can carry it, and the provider that fetches it from the account service
// over HTTPS and keeps it for a minute.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/DataProvider.h"
#include "engine/net/NetMessages.h"

namespace Vesk {

// Declared by name only, which keeps the HTTP header out of this one but puts a demand on the
// provider's destructor.
class HttpRequest;
class HttpRequestManager;

extern const char kAskUserProfileDetailsTypeName[];
extern const char kUserProfileDetailsResponseTypeName[];
extern const char kOnlineProfileDetailsDataTypeName[];   // "OnlineProfileDetailsData"
extern const char kOnlineProfileDetailEventTypeName[];   // "OnlineProfileDetailEvent"
extern const char kUserInfoPath[];                       // "/api/userinfo/"

struct ProfileBadge {
    String name;
    String description;
    String image;
};

// The record holds no user id, so whoever carries it keeps the id beside it, as the response, the
// event and the cache's key do.
struct UserProfileDetail {
    int32_t friendsCount = 0;
    String accountUrl;
    std::set<int32_t> gamesList;
    int32_t gameId = 0;
    int32_t achievementsTotalCount = 0;
    int32_t completedAchievementsCount = 0;
    String lastCompletedAchievement;
    // This and currentlyPlaying start at -1, so a reported 0 differs from the starting value.
    int32_t finishedOnlineGames = -1;
    int32_t currentlyPlaying = -1;
    std::vector<String> favoriteSpeeds;
    std::vector<int32_t> favoritePlayersCount;
    int32_t onlineRank = 0;
    int32_t gender = 0;
    int32_t favoriteColor = 0;
    String avatarFile;
    std::vector<ProfileBadge> badges;
    std::vector<ProfileBadge> superbadges;

    RefPtr<Config> ToConfig() const;
    void FromConfig(const Config* mapping);
};

class AskUserProfileDetails : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kAskUserProfileDetailsTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    int32_t targetUserId = 0;
};

class UserProfileDetailsResponse : public NetMessageObject {
public:
    VESK_MESSAGE_TYPE(kUserProfileDetailsResponseTypeName, NetMessageObject)
    void ReadFromConfig(const Config* mapping) override;
    RefPtr<Config> WriteToConfig() const override;
    int32_t targetUserId = 0;
    UserProfileDetail detail;
};

void RegisterProfileDetailMessages(MessageFactory& factory);

class OnlineProfileDetailEvent : public DataEvent {
public:
    // Stores the pointer without owning the record: a listener that needs it later should copy it.
    OnlineProfileDetailEvent(const UserProfileDetail* d, int32_t user) : detail(d), userId(user) {}
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kOnlineProfileDetailEventTypeName || DataEvent::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kOnlineProfileDetailEventTypeName; }
    // The provider's cached record.
    const UserProfileDetail* detail;
    int32_t userId;
};

class OnlineProfileDetailsData : public DataProvider {
public:
    static constexpr int64_t kFreshForMs = 60000;
    // The starting value of m_layoutTimestamp, in use until SetLayoutTimestamp gives another.
    static constexpr long long kDefaultLayoutTimestamp = 1536318765;

    // accountService is the base address ("https://..."); without a manager
    // the application's one is used.
    OnlineProfileDetailsData(HttpRequestManager* http, const String& accountService, int32_t gameId);
    // Must be defined where HttpRequest is a complete type, since destroying m_pending deletes the
    // requests; a default body here would see only the forward declaration.
    ~OnlineProfileDetailsData() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kOnlineProfileDetailsDataTypeName || DataProvider::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kOnlineProfileDetailsDataTypeName; }
    // Adding a listener fetches nothing, as the call names no user to fetch.
    void OnListenerAdded(DataListener*) override {}

    void RequestDetails(int32_t userId);
    bool IsFresh(int32_t userId) const;
    void FetchDetails(int32_t userId);
    void StoreDetails(const Config* tree);

    // "production" sends no server name. With a source, its answer at each
    // fetch (the net client's server name) stands instead.
    void SetServerName(const String& name) { m_serverName = name; }
    std::function<String()> serverNameSource;
    void SetLayoutTimestamp(long long stamp) { m_layoutTimestamp = stamp; }
    void SetClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }
    long long GetLayoutTimestamp() const { return m_layoutTimestamp; }

    size_t GetPendingCount() const { return m_pending.size(); }
    const UserProfileDetail* GetCached(int32_t userId) const;

private:
    struct Entry {
        UserProfileDetail detail;
        int64_t fetchedAt = 0;
    };
    // Static, so it can serve as a plain function pointer; self stands in for the missing object
    // pointer.
    static void OnReply(HttpRequest* request, void* self);
    void HandleReply(HttpRequest* request);
    HttpRequestManager* Http() const;
    int64_t Now() const;

    HttpRequestManager* m_http;
    String m_accountService;
    int32_t m_gameId;
    String m_serverName = "production";
    long long m_layoutTimestamp = kDefaultLayoutTimestamp;
    // Empty until SetClock is called. Calling an empty std::function throws, so it must be tested
    // first.
    std::function<int64_t()> m_clock;
    // A map does not move its entries when others are added, so a pointer to a record holds until
    // that entry is erased. Overwriting the entry changes the record under the pointer.
    std::map<int32_t, Entry> m_cache;
    // Owns the requests: erasing one destroys it, so a reply handler must not touch its request
    // afterwards.
    std::vector<std::unique_ptr<HttpRequest>> m_pending;
};

}  // namespace Vesk
