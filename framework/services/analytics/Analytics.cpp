/*
 * Records named events once consent is given and uploads them in batches. An event is kept both in
 * m_queue and as a numbered file until the server answers 200, so undelivered events can be loaded
 * again in a later run. OnSessionStart calls Start on first use to read the stored events; logging
 * goes through Add, and Update periodically saves the time and calls SendBatch, whose outcome
 * comes back in HandleReply. One request at most is out at a time, held in m_request. Withdrawing
 * consent cancels it and deletes the events and the install id.
 */
#include "framework/services/analytics/Analytics.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NameTables.h"
#include "engine/net/HttpRequest.h"
#include "platform/s3eTimer.h"

namespace Duv {

namespace {

// The files' names in the folder "ram://analytics/". They are read and
// written through the host's own calls, on the folder's host path found
// once: the saved game's writer thread uses the file module meanwhile.
constexpr char kFolder[] = "ram://analytics";
// A subfolder with one file for each event, named by the event's number.
constexpr char kEvents[] = "events";
// Holds the time of the last periodic save as plain decimal digits, despite its extension.
constexpr char kTimeFile[] = "a_time.yaml";
// Markers count by existing; their contents are not read.
constexpr char kDisabledMarker[] = "dis_n";
constexpr char kDisableRequest[] = "dis";
constexpr char kConsentMarker[] = "consent";
constexpr char kInstallIdFile[] = "install_id";
constexpr char kUploadPath[] = "/aevent.php";
// The reply is not read: only its status counts.
constexpr uint32_t kReplyBytes = 4096;

namespace fs = std::filesystem;

// The leading decimal digits of a file name; 0 without any.
int NumberOf(const std::string& name)
{
    long long value = 0;
    for (const char* c = name.c_str(); *c >= '0' && *c <= '9' && value < 1000000000; ++c) value = value * 10 + (*c - '0');
    return int(value);
}

// False means the file could not be opened, and then the output is left untouched. An empty file
// gives true and an empty string.
bool ReadWhole(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

// Readable and writable by the owner only, as all user data.
void WriteWhole(const fs::path& path, const char* data, size_t size)
{
    // The mode applies when the file is created. A size of zero skips the loop and leaves an empty
    // file, which is how the markers are made.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // A single write may take only part of the data, so the loop goes on from where it stopped. An
    // error ends it without telling the caller.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) break;
        data += n;
        size -= size_t(n);
    }
    ::close(fd);
}

void WriteWhole(const fs::path& path, const Vesk::String& text) { WriteWhole(path, text.CStr(), size_t(text.Length())); }

// The names are collected before the caller acts on them, so DeleteQueue does not remove files
// from a folder it is still walking. A missing folder gives an empty list.
std::vector<std::string> ListEvents(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    return names;
}

Vesk::RefPtr<Vesk::Config> ParamsTree(const AnalyticsParams& params)
{
    Vesk::RefPtr<Vesk::Config> tree(new Vesk::ConfigMapping());
    for (const auto& [key, value] : params) tree->Set(key.CStr(), new Vesk::ConfigScalar(value));
    return tree;
}

}  // namespace

AnalyticsTracker::AnalyticsTracker(AnalyticsSource* source) : m_source(source)
{
    std::string host;
    if (Vesk::HostPathForWriting(kFolder, host)) m_folder = host;
    // Without a host folder there is no consent, and that in turn keeps the logging and upload
    // methods from using an empty path.
    m_consent = !m_folder.empty() && fs::exists(Path(kConsentMarker));
    CheckMarkers();
}

std::string AnalyticsTracker::Path(const char* name) const { return (fs::path(m_folder) / name).string(); }

std::string AnalyticsTracker::EventPath(int number) const
{
    return (fs::path(m_folder) / kEvents / std::to_string(number)).string();
}

AnalyticsTracker::~AnalyticsTracker()
{
    // The request carries a pointer to this tracker, so it must be withdrawn before the tracker is
    // gone.
    CancelUpload();
    m_baseParams.clear();
    m_queue.clear();
}

bool AnalyticsTracker::HasConsent() const { return m_consent; }

Vesk::String AnalyticsTracker::GetInstallId() const
{
    std::string text;
    if (!HasConsent() || !ReadWhole(Path(kInstallIdFile), text)) return Vesk::String();
    return Vesk::String(text.c_str());
}

void AnalyticsTracker::SetConsent(bool given)
{
    // Repeating the present choice does nothing, so a second yes keeps the existing install id.
    if (given == HasConsent()) return;
    if (!given) {
        CancelUpload();
        DeleteQueue();
        std::error_code error;
        // The two disabling markers are not removed, so a later consent finds them again in
        // CheckMarkers.
        for (const char* name : {kTimeFile, kInstallIdFile, kConsentMarker}) fs::remove(Path(name), error);
        m_consent = false;
        m_started = false;
        m_lastNumber = 0;
        m_baseParams.clear();
        return;
    }
    if (m_folder.empty()) return;
    std::error_code error;
    fs::create_directories(fs::path(m_folder) / kEvents, error);
    // A new random id for each consent: nothing ties it to the machine or
    // to an earlier consent.
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // 16 bytes become 32 hex digits plus the terminating zero, 33 characters in all.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    WriteWhole(Path(kInstallIdFile), Vesk::String(hex));
    // Written after the id: if the run stops between the two, the next one finds no consent and
    // GetInstallId does not hand out the leftover id.
    WriteWhole(Path(kConsentMarker), Vesk::String());
    m_consent = true;
    // m_consent must already be true here, because CheckMarkers returns at once without it.
    CheckMarkers();
    // Consent in the middle of a run: the service starts as a run does.
    if (m_running) OnSessionStart(false);
}

void AnalyticsTracker::CheckMarkers()
{
    if (!HasConsent()) return;
    m_disabled = fs::exists(Path(kDisabledMarker));
    if (!m_disabled && fs::exists(Path(kDisableRequest))) {
        // Numbered after the stored events, so that none is replaced.
        for (const std::string& name : ListEvents(fs::path(m_folder) / kEvents))
            m_lastNumber = std::max(m_lastNumber, NumberOf(name));
        // The event is written to disk by Add, so Start can clear the queue later and still read
        // it back. Removing the request file afterwards keeps it from being logged again at the
        // next check.
        LogEvent("EDIS");
        std::error_code error;
        fs::remove(Path(kDisableRequest), error);
    }
}

// The flag stops logging and uploading in this run; the marker file makes CheckMarkers set it
// again in later ones.
void AnalyticsTracker::Disable()
{
    m_disabled = true;
    WriteWhole(Path(kDisabledMarker), Vesk::String());
}

void AnalyticsTracker::Start()
{
    if (m_disabled) return;
    m_started = true;
    m_queue.clear();
    std::error_code error;
    fs::create_directories(fs::path(m_folder) / kEvents, error);
    if (!ReadStoredEvents()) return;
    // The folder is listed in no particular order. SendBatch takes events from the front as the
    // oldest, and SupplyMissingSessionEnd looks at the back as the newest, so the sort must come
    // before both.
    m_queue.sort([](const Event& a, const Event& b) { return a.number < b.number; });
    SupplyMissingSessionEnd();
    BuildBaseParams();
}

bool AnalyticsTracker::ReadStoredEvents()
{
    for (const std::string& name : ListEvents(fs::path(m_folder) / kEvents)) {
        Event event;
        event.number = NumberOf(name);
        std::string bytes;
        // A file that cannot be read or parsed still joins the queue under its number, without the
        // stored name or parameters.
        if (ReadWhole(fs::path(m_folder) / kEvents / name, bytes)) {
            Vesk::String data;
            data.Assign(bytes.data(), int(bytes.size()));
            Vesk::ReadBudget budget{1u << 20, 4096};
            if (Vesk::RefPtr<Vesk::Config> tree = Vesk::FromBinary(data, 1, &budget); tree && tree->IsMapping()) {
                event.name = tree->GetString("name", "");
                event.timestamp = tree->GetInt64("timestamp", 0);
                if (tree->HasMapping("params")) event.params = tree->GetRef("params");
            }
        }
        // Tracks the highest number in use, so that Add continues after it and does not overwrite
        // a stored event.
        m_lastNumber = std::max(m_lastNumber, event.number);
        m_queue.push_back(std::move(event));
        // Exactly kQueueLimit stored events are accepted; one more disables the service and makes
        // Start stop early.
        if (int(m_queue.size()) > kQueueLimit) {
            Disable();
            return false;
        }
    }
    return true;
}

// Closes a previous run that stopped without logging its end, using the last time Update saved.
// Without a time file there is nothing to go by and no event is added.
void AnalyticsTracker::SupplyMissingSessionEnd()
{
    if (!m_queue.empty() && m_queue.back().name == Vesk::String("sessionEnd")) return;
    std::string text;
    if (!ReadWhole(Path(kTimeFile), text)) return;
    char* end = nullptr;
    long long time = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) time = 0;
    // Keeps the end from preceding the last stored event: with that event at 5000 and a saved time
    // of 4200, the end is put at 5001. A saved time of 6000 is used as it is.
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
    // Noted even without consent, so that SetConsent can tell a run is in progress and start the
    // service in the middle of it.
    m_running = true;
    if (m_disabled || !HasConsent()) return;
    if (!m_started) Start();
    // Checked again because Start disables the service when too many events are stored.
    if (m_disabled) return;
    AnalyticsParams params;
    if (resume) params["resume"] = "true";
    LogEventWithParams("sessionStart", params);
    // The device data goes out with a fresh session only, not with each resume.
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

// Makes no check of consent or of the disabled state; that is left to its callers.
// SupplyMissingSessionEnd comes here directly because it needs a timestamp other than the present.
void AnalyticsTracker::Add(const Vesk::String& name, Vesk::RefPtr<Vesk::Config> params, int64_t timestamp)
{
    Event event;
    event.name = name;
    event.params = std::move(params);
    event.timestamp = timestamp;
    event.number = ++m_lastNumber;
    Vesk::String bytes;
    ToTree(event)->ToBinary(bytes, 1);
    WriteWhole(EventPath(event.number), bytes.CStr(), size_t(bytes.Length()));
    m_queue.push_back(std::move(event));
}

// The same tree is stored as binary and uploaded as JSON, so a renamed key must be changed in
// ReadStoredEvents too. The number is not in it: the file name carries that.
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
    // The wait runs down on every update, but sending is tried only when an interval ends. A wait
    // that expires in the middle of an interval therefore lasts until its end.
    if (m_retryWaitMs > 0.0f) m_retryWaitMs = std::max(0.0f, m_retryWaitMs - elapsedMs);
    if (m_elapsed <= m_interval) return;
    m_elapsed = 0.0f;
    WriteWhole(Path(kTimeFile), Vesk::String::Format("%lld", static_cast<long long>(s3eTimerGetUTC())));
    if (m_retryWaitMs <= 0.0f) SendBatch();
}

void AnalyticsTracker::SendBatch()
{
    // All the conditions are tested before any event is marked, so an early return leaves none in
    // flight.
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
        // Marks the event as part of this request, so HandleReply can tell it from events logged
        // while the upload is under way.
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
    // Set before Add, so that m_request is already in place however soon the reply comes.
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
            std::error_code error;
            // The file goes together with the queue entry, or the next Start would load and send
            // the event again.
            fs::remove(EventPath(it->number), error);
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
        // The wait doubles with each failure in a row: 1, 2, 4 times kFirstRetryMs, up to
        // kLongestRetryMs. m_failures is raised afterwards, so the first failure waits the single
        // time, and the bound of 16 keeps the shift within an int.
        m_retryWaitMs = std::min(kLongestRetryMs, kFirstRetryMs * float(1 << std::min(m_failures, 16)));
        ++m_failures;
    }
    if (Vesk::HttpRequestManager* http = m_source ? m_source->GetHttp() : nullptr) http->Remove(request);
    if (m_request == request) m_request = nullptr;
    delete request;
}

// Withdraws the request without counting a failure. Its events stay queued and can go into a later
// batch. m_source is used here, also from the destructor, so it must outlive the tracker.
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
    std::error_code error;
    // The files are found by listing the folder, not through m_queue, so events stored by an
    // earlier run are deleted even if Start has not loaded them.
    for (const std::string& name : ListEvents(fs::path(m_folder) / kEvents)) fs::remove(fs::path(m_folder) / kEvents / name, error);
}

}  // namespace Duv
