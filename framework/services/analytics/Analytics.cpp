#include "framework/services/analytics/Analytics.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NameTables.h"
#include "engine/net/HttpRequest.h"
#include "platform/s3eFile.h"
#include "platform/s3eTimer.h"

namespace Duv {

namespace {

constexpr char kFolder[] = "ram://analytics/";
constexpr char kEventsFolder[] = "ram://analytics/events/";
constexpr char kTimeFile[] = "ram://analytics/a_time.yaml";
constexpr char kDisabledMarker[] = "ram://analytics/dis_n";
constexpr char kDisableRequest[] = "ram://analytics/dis";
constexpr char kConsentMarker[] = "ram://analytics/consent";
constexpr char kInstallIdFile[] = "ram://analytics/install_id";
constexpr char kUploadPath[] = "/aevent.php";
// The reply is not read: only its status counts.
constexpr uint32_t kReplyBytes = 4096;

Vesk::String EventPath(int number) { return Vesk::String::Format("%s%d", kEventsFolder, number); }

// The leading decimal digits of a file name; 0 without any.
int NumberOf(const Vesk::String& name)
{
    long long value = 0;
    for (const char* c = name.CStr(); *c >= '0' && *c <= '9' && value < 1000000000; ++c) value = value * 10 + (*c - '0');
    return int(value);
}

bool ReadWhole(const char* path, std::string& out)
{
    s3eFileHandle file = s3eFileOpen(path, "rb");
    if (!file) return false;
    char buffer[4096];
    uint32_t n;
    while ((n = s3eFileRead(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
    s3eFileClose(file);
    return true;
}

void WriteWhole(const char* path, const Vesk::String& text)
{
    if (s3eFileHandle file = s3eFileOpen(path, "wb")) {
        if (text.Length() > 0) s3eFileWrite(text.CStr(), 1, uint32_t(text.Length()), file);
        s3eFileClose(file);
    }
}

Vesk::RefPtr<Vesk::Config> ParamsTree(const AnalyticsParams& params)
{
    Vesk::RefPtr<Vesk::Config> tree(new Vesk::ConfigMapping());
    for (const auto& [key, value] : params) tree->Set(key.CStr(), new Vesk::ConfigScalar(value));
    return tree;
}

}  // namespace

AnalyticsTracker::AnalyticsTracker(AnalyticsSource* source) : m_source(source) { CheckMarkers(); }

AnalyticsTracker::~AnalyticsTracker()
{
    CancelUpload();
    m_baseParams.clear();
    m_queue.clear();
}

bool AnalyticsTracker::HasConsent() const { return Vesk::File::Exists(kConsentMarker); }

Vesk::String AnalyticsTracker::GetInstallId() const
{
    std::string text;
    if (!HasConsent() || !ReadWhole(kInstallIdFile, text)) return Vesk::String();
    return Vesk::String(text.c_str());
}

void AnalyticsTracker::SetConsent(bool given)
{
    if (given == HasConsent()) return;
    if (!given) {
        CancelUpload();
        DeleteQueue();
        Vesk::File::Delete(kTimeFile);
        Vesk::File::Delete(kInstallIdFile);
        Vesk::File::Delete(kConsentMarker);
        m_started = false;
        m_lastNumber = 0;
        m_baseParams.clear();
        return;
    }
    Vesk::CreateRamDirectories(kEventsFolder);
    // A new random id for each consent: nothing ties it to the machine or
    // to an earlier consent.
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    WriteWhole(kInstallIdFile, Vesk::String(hex));
    Vesk::File::CreateEmpty(kConsentMarker);
    CheckMarkers();
    // Consent in the middle of a run: the service starts as a run does.
    if (m_running) OnSessionStart(false);
}

void AnalyticsTracker::CheckMarkers()
{
    if (!HasConsent()) return;
    m_disabled = Vesk::File::Exists(kDisabledMarker);
    if (!m_disabled && Vesk::File::Exists(kDisableRequest)) {
        // Numbered after the stored events, so that none is replaced.
        for (const Vesk::String& name : Vesk::ListDirectory(kEventsFolder)) m_lastNumber = std::max(m_lastNumber, NumberOf(name));
        LogEvent("EDIS");
        Vesk::File::Delete(kDisableRequest);
    }
}

void AnalyticsTracker::Disable()
{
    m_disabled = true;
    Vesk::File::CreateEmpty(kDisabledMarker);
}

void AnalyticsTracker::Start()
{
    if (m_disabled) return;
    m_started = true;
    m_queue.clear();
    Vesk::CreateRamDirectories(kEventsFolder);
    if (!ReadStoredEvents()) return;
    m_queue.sort([](const Event& a, const Event& b) { return a.number < b.number; });
    SupplyMissingSessionEnd();
    BuildBaseParams();
}

bool AnalyticsTracker::ReadStoredEvents()
{
    for (const Vesk::String& name : Vesk::ListDirectory(kEventsFolder)) {
        Event event;
        event.number = NumberOf(name);
        std::string bytes;
        if (ReadWhole((Vesk::String(kEventsFolder) + name).CStr(), bytes)) {
            Vesk::String data;
            data.Assign(bytes.data(), int(bytes.size()));
            Vesk::ReadBudget budget{1u << 20, 4096};
            if (Vesk::RefPtr<Vesk::Config> tree = Vesk::FromBinary(data, 1, &budget); tree && tree->IsMapping()) {
                event.name = tree->GetString("name", "");
                event.timestamp = tree->GetInt64("timestamp", 0);
                if (tree->HasMapping("params")) event.params = tree->GetRef("params");
            }
        }
        m_lastNumber = std::max(m_lastNumber, event.number);
        m_queue.push_back(std::move(event));
        if (int(m_queue.size()) > kQueueLimit) {
            Disable();
            return false;
        }
    }
    return true;
}

void AnalyticsTracker::SupplyMissingSessionEnd()
{
    if (!m_queue.empty() && m_queue.back().name == Vesk::String("sessionEnd")) return;
    std::string text;
    if (!ReadWhole(kTimeFile, text)) return;
    char* end = nullptr;
    long long time = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) time = 0;
    if (!m_queue.empty() && time < m_queue.back().timestamp) time = m_queue.back().timestamp + 1;
    Add("sessionEnd", new Vesk::ConfigMapping(), time);
}

void AnalyticsTracker::BuildBaseParams()
{
    m_baseParams.clear();
    m_baseParams["deviceType"] = Vesk::GetOSName();
    m_baseParams["deviceModel"] = Vesk::GetDeviceIdentity();
    m_baseParams["deviceLanguage"] = Vesk::GetDeviceLanguageName();
    m_baseParams["osVersion"] = Vesk::GetOsVersionText();
    m_baseParams["deviceLocale"] = Vesk::GetDeviceLocale();
    m_baseParams["timezone"] = Vesk::GetTimeZoneName();
    m_baseParams["serverVersion"] = Vesk::String::Format("%d", m_source ? m_source->GetServerVersion() : 0);
    m_baseParams["appVersion"] = Vesk::GetAppVersion();
    // The store's user id names the person: it is not sent.
}

void AnalyticsTracker::OnSessionStart(bool resume)
{
    m_running = true;
    if (m_disabled || !HasConsent()) return;
    if (!m_started) Start();
    if (m_disabled) return;
    AnalyticsParams params;
    if (resume) params["resume"] = "true";
    LogEventWithParams("sessionStart", params);
    if (!resume) LogEventWithParams("baseParams", m_baseParams);
}

void AnalyticsTracker::OnSessionEnd(bool pause)
{
    if (m_disabled || !HasConsent()) return;
    AnalyticsParams params;
    if (pause) params["pause"] = "true";
    LogEventWithParams("sessionEnd", params);
}

void AnalyticsTracker::LogEvent(const Vesk::String& name) { LogEventWithParams(name, AnalyticsParams()); }

void AnalyticsTracker::LogEventWithParams(const Vesk::String& name, const AnalyticsParams& params)
{
    if (m_disabled || !HasConsent()) return;
    Add(name, ParamsTree(params), s3eTimerGetUTC());
}

void AnalyticsTracker::Add(const Vesk::String& name, Vesk::RefPtr<Vesk::Config> params, int64_t timestamp)
{
    Event event;
    event.name = name;
    event.params = std::move(params);
    event.timestamp = timestamp;
    event.number = ++m_lastNumber;
    Vesk::CreateRamDirectories(kEventsFolder);
    ToTree(event)->SaveBinaryFile(EventPath(event.number).CStr(), 1);
    m_queue.push_back(std::move(event));
}

Vesk::RefPtr<Vesk::Config> AnalyticsTracker::ToTree(const Event& event)
{
    Vesk::RefPtr<Vesk::Config> tree(new Vesk::ConfigMapping());
    tree->Set("name", new Vesk::ConfigScalar(event.name));
    tree->Set("timestamp", new Vesk::ConfigScalar(static_cast<long long>(event.timestamp)));
    if (event.params) tree->Set("params", event.params.Get());
    return tree;
}

void AnalyticsTracker::Update(float elapsedMs)
{
    if (m_disabled || !m_started || !HasConsent()) return;
    m_elapsed += elapsedMs;
    if (m_retryWaitMs > 0.0f) m_retryWaitMs = std::max(0.0f, m_retryWaitMs - elapsedMs);
    if (m_elapsed <= m_interval) return;
    m_elapsed = 0.0f;
    WriteWhole(kTimeFile, Vesk::String::Format("%lld", static_cast<long long>(s3eTimerGetUTC())));
    if (m_retryWaitMs <= 0.0f) SendBatch();
}

void AnalyticsTracker::SendBatch()
{
    if (m_queue.empty() || m_queue.front().inFlight || m_request) return;
    Vesk::HttpRequestManager* http = m_source ? m_source->GetHttp() : nullptr;
    const Vesk::String address = m_source ? m_source->GetServiceAddress() : Vesk::String();
    // Only to a configured address, only over verified HTTPS.
    if (!http || address.IsEmpty() || !Vesk::File::IsHttpsUrl(address)) return;
    const Vesk::String deviceId = GetInstallId();
    if (deviceId.IsEmpty()) return;

    auto* request = new Vesk::HttpRequest();
    Vesk::String batch("[");
    int taken = 0;
    for (Event& event : m_queue) {
        if (taken == m_batchSize) break;
        event.inFlight = true;
        event.request = request;
        Vesk::String json;
        ToTree(event)->ToJson(json, false);
        if (taken++ > 0) batch += ",";
        batch += json;
    }
    batch += "]";
    request->method = Vesk::HttpRequest::kPost;
    request->url = address + kUploadPath;
    request->timeoutMs = m_timeoutMs;
    request->maxReplyBytes = kReplyBytes;
    request->AddFormField("events", batch);
    request->AddFormField("gameID", Vesk::String::Format("%d", m_source->GetGameId()));
    request->AddFormField("deviceID", deviceId);
    const Vesk::String server = m_source->GetServerName();
    if (server != Vesk::String("production")) request->AddFormField("server", server);
    request->callback = &AnalyticsTracker::OnReply;
    request->userData = this;
    m_request = request;
    http->Add(request);
}

void AnalyticsTracker::OnReply(Vesk::HttpRequest* request, void* self)
{
    static_cast<AnalyticsTracker*>(self)->HandleReply(request);
}

void AnalyticsTracker::HandleReply(Vesk::HttpRequest* request)
{
    const bool accepted = request->error == 0 && request->status == 200;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (!it->inFlight || it->request != request) {
            ++it;
            continue;
        }
        if (accepted) {
            Vesk::File::Delete(EventPath(it->number).CStr());
            it = m_queue.erase(it);
        } else {
            it->inFlight = false;
            it->request = nullptr;
            ++it;
        }
    }
    // Any answer but 200 (a transport error, an error status, or none at
    // all) is a failure: the batch is sent again after a growing wait.
    if (accepted) {
        m_failures = 0;
        m_retryWaitMs = 0.0f;
    } else {
        m_retryWaitMs = std::min(kLongestRetryMs, kFirstRetryMs * float(1 << std::min(m_failures, 16)));
        ++m_failures;
    }
    if (Vesk::HttpRequestManager* http = m_source ? m_source->GetHttp() : nullptr) http->Remove(request);
    if (m_request == request) m_request = nullptr;
    delete request;
}

void AnalyticsTracker::CancelUpload()
{
    if (!m_request) return;
    if (Vesk::HttpRequestManager* http = m_source ? m_source->GetHttp() : nullptr) http->Remove(m_request);
    for (Event& event : m_queue) {
        if (event.request != m_request) continue;
        event.inFlight = false;
        event.request = nullptr;
    }
    delete m_request;
    m_request = nullptr;
}

void AnalyticsTracker::DeleteQueue()
{
    m_queue.clear();
    for (const Vesk::String& name : Vesk::ListDirectory(kEventsFolder))
        Vesk::File::Delete((Vesk::String(kEventsFolder) + name).CStr());
}

}  // namespace Duv
