#pragma once
// Usage analytics: named events with text parameters, each kept in a file of
// its own under "analytics/events/" until the account service has accepted
// it, posted in small batches in the background.
//
// Nothing is kept or sent before the player has consented (the marker
// "analytics/consent"); withdrawing consent deletes the queue. The device is
// named by an opaque random id made for this install, never by the machine.
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "engine/core/Config.h"
#include "engine/core/String.h"

namespace Vesk {
class HttpRequest;
class HttpRequestManager;
}  // namespace Vesk

namespace Duv {

using AnalyticsParams = std::map<Vesk::String, Vesk::String>;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // A run begins (false) or goes on after a pause (true).
    virtual void OnSessionStart(bool resume) = 0;
    // The program pauses (true) or exits (false).
    virtual void OnSessionEnd(bool pause) = 0;
    virtual void LogEvent(const char* name) = 0;
    virtual void LogEventWithParams(const char* name, const AnalyticsParams& params) = 0;
};

// What the tracker asks of the program around it.
class AnalyticsSource {
public:
    virtual ~AnalyticsSource() = default;
    // The manager the uploads go through; null: nothing is sent.
    virtual Vesk::HttpRequestManager* GetHttp() = 0;
    // The account service's address ("https://host[/path]"); empty: nothing is sent.
    virtual Vesk::String GetServiceAddress() = 0;
    // "gameID" and "version" of the game's configuration.
    virtual int GetGameId() = 0;
    virtual int GetServerVersion() = 0;
    // The game server's name the sign-in form carries.
    virtual Vesk::String GetServerName() = 0;
};

class AnalyticsTracker {
public:
    struct Event {
        Vesk::String name;
        Vesk::RefPtr<Vesk::Config> params;
        int64_t timestamp = 0;
        int number = 0;
        bool inFlight = false;
        Vesk::HttpRequest* request = nullptr;
    };

    static constexpr float kIntervalMs = 3000.0f;
    static constexpr int kBatchSize = 10;
    static constexpr int kQueueLimit = 10000;
    // After a failed upload the next waits this long, doubled with every
    // further failure up to the longest wait.
    static constexpr float kFirstRetryMs = 3000.0f;
    static constexpr float kLongestRetryMs = 5.0f * 60.0f * 1000.0f;

    explicit AnalyticsTracker(AnalyticsSource* source);
    ~AnalyticsTracker();
    AnalyticsTracker(const AnalyticsTracker&) = delete;
    AnalyticsTracker& operator=(const AnalyticsTracker&) = delete;

    // --- consent ---
    bool HasConsent() const;
    // Given: the marker is written and, when the run has begun, the service
    // starts as a run does. Withdrawn: the upload stops, the queue and its
    // files, the time file and the install's id are deleted.
    void SetConsent(bool given);

    void Update(float elapsedMs);
    void OnSessionStart(bool resume);
    void OnSessionEnd(bool pause);
    void LogEvent(const Vesk::String& name);
    void LogEventWithParams(const Vesk::String& name, const AnalyticsParams& params);

    bool IsDisabled() const { return m_disabled; }
    bool IsStarted() const { return m_started; }
    const std::list<Event>& GetQueue() const { return m_queue; }
    const AnalyticsParams& GetBaseParams() const { return m_baseParams; }
    // The install's random id ("deviceID" of the uploads); empty without consent.
    Vesk::String GetInstallId() const;
    // Tests shorten the upload's time limit (a server that never answers).
    void SetRequestTimeoutMs(uint32_t ms) { m_timeoutMs = ms; }

private:
    std::string Path(const char* name) const;
    std::string EventPath(int number) const;
    void CheckMarkers();
    void Disable();
    void Start();
    bool ReadStoredEvents();
    void SupplyMissingSessionEnd();
    void BuildBaseParams();
    void Add(const Vesk::String& name, Vesk::RefPtr<Vesk::Config> params, int64_t timestamp);
    void SendBatch();
    static void OnReply(Vesk::HttpRequest* request, void* self);
    void HandleReply(Vesk::HttpRequest* request);
    void CancelUpload();
    void DeleteQueue();
    static Vesk::RefPtr<Vesk::Config> ToTree(const Event& event);

    AnalyticsSource* m_source;
    // The host path of "ram://analytics"; empty: nothing is kept.
    std::string m_folder;
    bool m_consent = false;
    std::list<Event> m_queue;
    int m_lastNumber = 0;
    AnalyticsParams m_baseParams;
    bool m_started = false;
    bool m_disabled = false;
    bool m_running = false;  // OnSessionStart has run in this process
    float m_interval = kIntervalMs;
    float m_elapsed = 0.0f;
    int m_batchSize = kBatchSize;
    int m_failures = 0;
    float m_retryWaitMs = 0.0f;
    uint32_t m_timeoutMs = 20000;
    Vesk::HttpRequest* m_request = nullptr;
};

// The interface over the tracker (not owned).
class Analytics : public IAnalytics {
public:
    explicit Analytics(AnalyticsTracker* tracker) : m_tracker(tracker) {}
    void OnSessionStart(bool resume) override { m_tracker->OnSessionStart(resume); }
    void OnSessionEnd(bool pause) override { m_tracker->OnSessionEnd(pause); }
    void LogEvent(const char* name) override { m_tracker->LogEvent(Vesk::String(name)); }
    void LogEventWithParams(const char* name, const AnalyticsParams& params) override
    {
        m_tracker->LogEventWithParams(Vesk::String(name), params);
    }

private:
    AnalyticsTracker* m_tracker;
};

}  // namespace Duv
