#pragma once
// The achievements of the active profile: the definitions the game ships
// ("achievements/achi"), the profile's progress towards each
// ("achSave/achievements" in the profile folder), what happens when progress
// is made (the file is rewritten, listeners hear of it, the game server is
// told), and the synchronisation with the game server for a profile linked
// to its online account.
//
// Game rules report progress through the achievement's operations (count one
// more, count a parameter once, report a reached value) or collect it during
// a game and apply it at its end. Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/net/NetMessage.h"
#include "engine/core/Config.h"
#include "engine/core/DataProvider.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/net/NetMessages.h"
#include "framework/lobby/SocialMessages.h"

namespace Duv {

class Achievements;

extern const char kAchievementsTypeName[];       // "Achievements"
extern const char kAchievEventTypeName[];        // "AchievEvent"
extern const char kAchievsUpdateEventTypeName[]; // "AchievsUpdateEvent"
// Inside the active profile's folder; ".v2" (binary) or ".save" (YAML) appended.
extern const char kAchievementsProgressFile[];   // "achSave/achievements"
extern const char kAchievementsDefinitionsFile[];  // "achievements/achi"

class Achievement : public Vesk::RefCount {
public:
    explicit Achievement(Achievements* owner, const Vesk::String& name);
    virtual ~Achievement();

    // --- progress operations ---
    // The one routine through which progress changes (see the .cpp).
    void SetProgress(int32_t value);
    virtual void Increment();
    void AdvanceTimes(int32_t count);
    // Counts the parameter once (stored, so also across loads).
    virtual void AdvanceOnce(const Vesk::String& parameter);
    virtual void AdvanceOnceBy(const Vesk::String& parameter, int32_t count);
    // A reached value of a threshold achievement: below the goal only the
    // best result rises.
    void ReportValue(int32_t value);
    void RaiseProgressTo(int32_t value);
    void AddParamsOf(const Achievement& other);
    void SetNew(bool isNew);

    // --- synchronisation ---
    virtual Vesk::RefPtr<Vesk::Config> CreateSyncPayload();
    // A record of a server list: the larger values win, nothing goes down.
    virtual void MergeProgress(const AchievementProgressData& record, int64_t time);
    // A single record from the server.
    virtual void AdoptProgress(const AchievementProgressData& record, int64_t time);
    // The game's achievements keep no data of their own in the payload, so
    // the default only lets it go.
    virtual void ApplySyncPayload(Vesk::RefPtr<Vesk::Config> payload) {}
    AchievementProgressData MakeRecord() const;

    // --- the progress record of the profile's file ---
    virtual void Save(Vesk::Config& record) const;
    // Damaged values are skipped (the caller reports them).
    virtual bool Load(const Vesk::Config& record);
    virtual void NormalizeProgress() {}
    virtual void LoadDefinitionExtras(const Vesk::Config& definition) {}

    // --- reading ---
    bool IsComplete() const { return progress >= objectivesCount; }
    const Vesk::String& GetName() const { return name; }
    const Vesk::String& GetCategory() const { return category; }
    const Vesk::String& GetPicture() const { return IsComplete() ? postImage : preImage; }
    const Vesk::String& GetDescription() const { return IsComplete() ? postDesc : preDesc; }
    int32_t GetProgress() const { return progress; }
    int32_t GetBestProgress() const { return bestProgress; }
    int32_t GetObjectivesCount() const { return objectivesCount; }
    int32_t GetPoints() const { return points; }
    int32_t GetOrder() const { return order; }
    bool IsInvisible() const { return invisible; }
    bool IsHidden() const { return hidden; }
    bool IsNew() const { return isNew; }
    int64_t GetLastChange() const { return lastChange; }
    const std::set<Vesk::String>& GetParams() const { return params; }
    float GetProgressPercent() const;
    float GetBestPercent() const;
    float GetShownProgress() const { return float(progress > bestProgress ? progress : bestProgress); }
    Achievements* GetOwner() const { return owner; }

    // Fields, in the order of the definition and the progress record.
    Achievements* owner = nullptr;
    bool invisible = false;
    int32_t order = 0;
    Vesk::String name;
    Vesk::String preDesc;
    Vesk::String postDesc;
    int32_t points = 0;
    int32_t progress = 0;
    int32_t objectivesCount = 0;
    int32_t bestProgress = 0;
    std::set<Vesk::String> params;
    bool hidden = false;
    bool repeatable = false;
    Vesk::String preImage = "pach.png";
    Vesk::String postImage = "ach.png";
    Vesk::String category;
    bool isNew = true;
    int64_t lastChange = 0;

protected:
    // Posts the progress as a session event of the local player.
    void PostProgressEvent();
};

using AchievementRef = Vesk::RefPtr<Achievement>;

// An achievement's progress changed (the achievement), or, as the update
// event, a whole list from the server was merged (no achievement).
class AchievEvent : public Vesk::DataEvent {
public:
    explicit AchievEvent(Achievement* achievement) : m_achievement(achievement) {}
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kAchievEventTypeName; }
    Achievement* GetAchievement() const { return m_achievement.Get(); }

private:
    AchievementRef m_achievement;
};

class AchievsUpdateEvent : public AchievEvent {
public:
    AchievsUpdateEvent() : AchievEvent(nullptr) {}
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kAchievsUpdateEventTypeName; }
};

// What the service needs of the program: the active profile, the game
// server and the version. The framework's game object supplies one.
class AchievementsHost {
public:
    virtual ~AchievementsHost();
    // The active profile's folder ("" without one).
    virtual Vesk::String GetActiveProfileDirectory() = 0;
    virtual bool IsActiveProfileLinked() = 0;
    // Sends a typed message to the game server; the message number goes to
    // outNumber when given. False when the client refused it.
    virtual bool SendNetMessage(Vesk::NetMessageObject& message, int32_t* outNumber) = 0;
    virtual void RegisterNetListener(const char* typeName, Vesk::NetMessageListener* listener) {}
    virtual int32_t GetAppVersion() { return 0; }
    // Completed achievements the platform's social services hear of.
    virtual void OnAchievementProgress(Achievement& achievement, int32_t delta) {}
    virtual void SyncAchievementsToServices(const std::map<Vesk::String, AchievementRef>& all) {}
};

class Achievements : public Vesk::NetMessagesDataProvider, public Vesk::NetMessageListener {
public:
    explicit Achievements(AchievementsHost* host);
    ~Achievements() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kAchievementsTypeName; }
    void OnListenerAdded(Vesk::DataListener*) override {}
    void RegisterNetMessages(Vesk::ServerLink* link) override;
    void OnLogin(Vesk::OnlineAccount* account) override;
    void OnLogout(Vesk::OnlineAccount* account) override;

    virtual bool RecordsProgressAsEvents() const { return true; }
    virtual AchievementRef CreateAchievement(const Vesk::String& name);
    virtual void OnLoaded() {}
    virtual void OnAchievementCompleted(Achievement& achievement) {}
    virtual void OnProgress(Achievement& achievement, int32_t delta);

    // --- definitions and the profile's file ---
    void LoadDefinitions();
    // folder "" is the active profile's.
    void LoadProgress(const Vesk::String& folder);
    void SaveProgress();
    AchievementRef GetAchievement(const Vesk::String& name) const;
    int32_t CountNewCompleted() const;
    const std::vector<AchievementRef>& GetInOrder() const { return m_inOrder; }
    const std::map<Vesk::String, AchievementRef>& GetByName() const { return m_byName; }
    int32_t GetTotalPoints() const { return m_totalPoints; }

    // --- progress collected during a game ---
    void AddPendingProgress(const Vesk::String& name, const Vesk::String& parameter, int32_t count);
    void RemovePendingProgress(const Vesk::String& name, const Vesk::String& parameter, int32_t count);
    void ApplyPendingProgress();
    void ClearPendingProgress() { m_pendingProgress.clear(); }
    const std::map<Vesk::String, std::map<Vesk::String, int32_t>>& GetPendingProgress() const
    {
        return m_pendingProgress;
    }

    // --- social services and replays ---
    void SyncToServices();
    void ConsumeReplayedEvent();
    int32_t GetReplayedEvents() const { return m_replayedEvents; }
    void SetReplayedEvents(int32_t count) { m_replayedEvents = count; }

    // --- synchronisation with the game server ---
    void EnableSync();
    bool IsSyncEnabled() const { return m_syncEnabled; }
    void RequestChangedProgress();
    void SendProgress(Achievement& achievement);
    void SendChangedProgress();
    void OnMessageDelivered(int32_t messageNumber);
    void ResetSynchronization();
    bool OnNetMessage(Vesk::NetMessage* message) override;
    int64_t GetSynchronization() const { return m_synchronization; }
    bool IsApplyingServerData() const { return m_applyingServerData; }
    size_t GetPendingDeliveryCount() const { return m_pendingDeliveries.size(); }
    // The account the service signed in with is online.
    bool HasOnlineAccount() const;

    AchievementsHost* GetHost() const { return m_host; }
    void SetHost(AchievementsHost* host) { m_host = host; }

protected:
    AchievementsHost* m_host = nullptr;
    Vesk::RefPtr<Vesk::OnlineAccount> m_account;
    bool m_applyingServerData = false;
    bool m_syncEnabled = false;
    bool m_sendAll = false;
    std::map<uint16_t, AchievementRef> m_pendingDeliveries;
    std::map<Vesk::String, std::map<Vesk::String, int32_t>> m_pendingProgress;
    std::map<Vesk::String, AchievementRef> m_byName;
    std::vector<AchievementRef> m_inOrder;
    int32_t m_totalPoints = 0;
    int32_t m_replayedEvents = 0;
    int64_t m_synchronization = 0;

private:
    Vesk::String ProgressPath(const Vesk::String& folder) const;
};

}  // namespace Duv
