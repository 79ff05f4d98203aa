// The upload half of the statistics store: result files of finished games,
// their queue and the requests to the account service.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Compression.h"
#include "engine/core/Encodings.h"
#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/OnlineAccount.h"
#include "engine/net/ServiceAddresses.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/session/GameSession.h"
#include "game/statistics/StatisticsStore.h"
#include "platform/s3eFile.h"

namespace Zov {

namespace {

// A record id is a small decimal number; anything longer is no file of ours.
constexpr int32_t kMaxRecordIdLength = 10;
// A finished game's trace compresses to some kilobytes.
constexpr int32_t kMaxResultFileBytes = 16 << 20;
// The service answers a word or two.
constexpr uint32_t kUploadReplyBytes = 4u << 10;

// Reads a file in one go and closes it on success and failure alike. A file above 16 MiB is
// refused before memory is set aside for it, and a short read counts as a failure. An empty file
// succeeds here and is turned down later by DecodeResultFile.
bool ReadWhole(const Vesk::String& path, std::string& bytes)
{
    s3eFileHandle file = s3eFileOpen(path.CStr(), "rb");
    if (!file) return false;
    const int32_t size = s3eFileGetSize(file);
    bool ok = size >= 0 && size <= kMaxResultFileBytes;
    if (ok) {
        bytes.assign(size_t(size), '\0');
        ok = size == 0 || s3eFileRead(bytes.data(), 1, uint32_t(size), file) == uint32_t(size);
    }
    s3eFileClose(file);
    return ok;
}

// Writes the lowest byte first whatever the machine's own byte order: 258 in 4 bytes becomes 2, 1,
// 0, 0.
void PutLittleEndian(std::string& out, unsigned long long value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

// Reverses PutLittleEndian. The caller must have checked that the bytes exist, as there is no
// range check here.
unsigned long long GetLittleEndian(const std::string& in, size_t at, int bytes)
{
    unsigned long long value = 0;
    // Without the step through unsigned char, a byte of 0x80 or more could widen to a negative
    // number and set all the higher bits.
    for (int i = 0; i < bytes; ++i) value |= (unsigned long long)(unsigned char)in[at + size_t(i)] << (8 * i);
    return value;
}

}  // namespace

StatisticsStore::StatisticsStore(const Vesk::String& profileFolder, StatisticsUplink* uplink)
    : m_folder(profileFolder), m_uplink(uplink)
{
    LoadPendingUploads();
}

// Running requests carry a pointer to this store and are owned by it, so the manager must let go
// of them before the members are destroyed.
StatisticsStore::~StatisticsStore()
{
    Vesk::HttpRequestManager* http = m_uplink ? m_uplink->GetHttp() : nullptr;
    if (!http) return;
    for (PendingUpload& entry : m_queue)
        if (entry.request) http->Remove(entry.request.get());
    if (m_recordRequest) http->Remove(m_recordRequest.get());
}

Vesk::String StatisticsStore::GetStoredPath(const Vesk::String& name) const
{
    return Vesk::WritablePath((m_folder + "stats/stored/" + name).CStr());
}

Vesk::String StatisticsStore::GetSinglePath(const Vesk::String& name) const
{
    return Vesk::WritablePath((m_folder + "stats/single/" + name).CStr());
}

void StatisticsStore::LoadPendingUploads()
{
    m_queue.clear();
    Vesk::CreateRamDirectories((m_folder + "stats/stored/").CStr());
    Vesk::CreateRamDirectories((m_folder + "stats/single/").CStr());
    for (const Vesk::String& name : Vesk::ListDirectory(GetStoredPath("").CStr())) {
        // The file name is the queue number. A name that does not start with a positive number is
        // left alone.
        const int number = std::atoi(name.CStr());
        if (number <= 0) continue;
        PendingUpload entry;
        entry.number = number;
        m_queue.push_back(std::move(entry));
        // New files are numbered from this maximum, so they do not overwrite one that still waits.
        m_highestFile = std::max(m_highestFile, number);
    }
    // Sorted by number, so the oldest file is sent first and 9 comes before 10, which a sort by
    // name would reverse.
    std::stable_sort(m_queue.begin(), m_queue.end(),
                     [](const PendingUpload& a, const PendingUpload& b) { return a.number < b.number; });
}

// The layout is 8 bytes of session id, then for session 0 a 4-byte length and the record id's
// digits, then the compressed trace. Record "12" gives 8 zero bytes, 2, 0, 0, 0, the two digits,
// and the trace from offset 14. DecodeResultFile must be changed along with it. An empty string
// means the compression failed.
std::string StatisticsStore::EncodeResultFile(long long sessionId, const Vesk::String& recordId,
                                              const Vesk::String& trace)
{
    std::string bytes;
    PutLittleEndian(bytes, (unsigned long long)sessionId, 8);
    if (sessionId == 0) {
        PutLittleEndian(bytes, (unsigned long long)recordId.Length(), 4);
        bytes.append(recordId.CStr(), size_t(recordId.Length()));
    }
    unsigned char* packed = nullptr;
    int packedLength = 0;
    const bool ok = Vesk::ZlibCompress(trace.CStr(), trace.Length(), packed, packedLength);
    if (ok) bytes.append(reinterpret_cast<const char*>(packed), size_t(packedLength));
    // Reached on failure too; freeing a null pointer does nothing.
    std::free(packed);
    return ok ? bytes : std::string();
}

bool StatisticsStore::DecodeResultFile(const std::string& bytes, long long& sessionId, Vesk::String& recordId,
                                       std::string& payload)
{
    if (bytes.size() < 8) return false;
    sessionId = (long long)GetLittleEndian(bytes, 0, 8);
    size_t at = 8;
    recordId = "";
    if (sessionId == 0) {
        if (bytes.size() < 12) return false;
        const int32_t length = int32_t(GetLittleEndian(bytes, 8, 4));
        // A stored length with the top bit set turns negative and fails the first test. The order
        // also means the sum is formed only for lengths from 1 to 10.
        if (length < 1 || length > kMaxRecordIdLength || bytes.size() < 12 + size_t(length)) return false;
        const std::string id = bytes.substr(12, size_t(length));
        if (!std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
        recordId = Vesk::String(id.c_str());
        at = 12 + size_t(length);
    }
    payload = bytes.substr(at);
    // Only the presence of a payload is checked; it is not unpacked here.
    return !payload.empty();
}

void StatisticsStore::StoreFinishedGame(GameSession& session, const std::vector<Player*>& players,
                                        const Vesk::String& trace)
{
    long long sessionId = 0;
    Vesk::String recordId;
    if (session.GetGameKind() == GameSession::kSinglePlayer) {
        // The results go into the record before the file is made, so they are kept even if the
        // file cannot be written. A single-player game without a record is not queued.
        const int id = RecordResults(session, players);
        if (id < 0) return;
        recordId = Vesk::String(id);
    } else {
        const SessionConfig* config = session.GetSessionConfig();
        // The cast through uint32_t keeps an id with the top bit set positive: -1 becomes
        // 4294967295 and not a negative 64-bit number. The configuration's id goes before the
        // session's own when it is not 0.
        sessionId = (long long)(uint32_t)(config && config->sessionId ? config->sessionId : session.GetSessionId());
    }
    // The number is used up even if encoding or saving fails; gaps in the numbering do no harm.
    const int number = ++m_highestFile;
    const std::string bytes = EncodeResultFile(sessionId, recordId, trace);
    if (bytes.empty()) return;
    Vesk::CreateRamDirectories((m_folder + "stats/stored/").CStr());
    // The entry joins the queue only once its file is written. The highest number so far goes to
    // the back, which keeps the queue sorted.
    if (!Vesk::SaveFileAtomically(GetStoredPath(Vesk::String(number)).CStr(), bytes.data(), bytes.size())) return;
    PendingUpload entry;
    entry.number = number;
    m_queue.push_back(std::move(entry));
}

// UploadNext and MakeRequest use the uplink, its HTTP manager and the account without further null
// checks, so this must pass before either runs.
bool StatisticsStore::CanSend()
{
    if (!m_uplink || !m_uplink->GetHttp() || !m_uplink->IsConnected()) return false;
    // The credential travels only over https to a configured service.
    if (!Vesk::File::IsHttpsUrl(Vesk::GetServiceAddress(Vesk::kAccountServiceSetting))) return false;
    const Vesk::OnlineAccount* account = m_uplink->GetAccount();
    return account && account->userId > 0 && !account->tokenClient.IsEmpty();
}

void StatisticsStore::Update(float elapsedMs)
{
    if (!m_uplink || !m_uplink->GetAccount()) return;
    // Without waiting work the timer stands still, so the wait begins when something is there to
    // send.
    if (m_queue.empty() && !FindRecordToUpload()) return;
    m_elapsed += elapsedMs;
    // The limit must be exceeded, not just reached. Frames of 16 ms pass it at the 63rd, with 1008
    // ms. The surplus is dropped when the timer restarts.
    if (m_elapsed <= m_interval) return;
    m_elapsed = 0;
    UploadNext();
}

bool StatisticsStore::IsIdle() const
{
    // Looking at the front is enough, because UploadNext sends only the head and new entries join
    // at the back.
    if (!m_queue.empty() && m_queue.front().inFlight) return false;
    return !m_recordRequest;
}

// Fills in what both kinds of upload share. UploadNext adds the trace and the server name and
// hands the request to the manager; the caller owns it until Finish.
std::unique_ptr<Vesk::HttpRequest> StatisticsStore::MakeRequest(const Vesk::String& sessionField,
                                                                const Vesk::String& record)
{
    const Vesk::OnlineAccount* account = m_uplink->GetAccount();
    auto request = std::make_unique<Vesk::HttpRequest>();
    request->url = Vesk::GetServiceAddress(Vesk::kAccountServiceSetting) + kStatisticsUploadPath;
    request->method = Vesk::HttpRequest::kPost;
    request->maxReplyBytes = kUploadReplyBytes;
    request->AddFormField("userID", Vesk::String(int(account->userId)));
    // The service takes the user's word only with the signed-in session's token.
    request->AddFormField("token", account->tokenClient);
    request->AddFormField("gameID", Vesk::String(int(m_uplink->GetGameId())));
    request->AddFormField("sessionID", sessionField);
    // Only single-player uploads have a record to describe the game; for an online game the
    // session id stands alone.
    if (!record.IsEmpty()) request->AddFormField("singleConfig", record);
    request->callback = &StatisticsStore::OnUploadFinished;
    request->userData = this;
    return request;
}

// Needs a queue that is not empty and a head that is not in flight. The file goes first, since its
// name comes from the entry. References to the head are invalid afterwards.
void StatisticsStore::DiscardHead()
{
    s3eFileDelete(GetStoredPath(Vesk::String(m_queue.front().number)).CStr());
    m_queue.erase(m_queue.begin());
}

// Starts at most one request per call. Files go first, one at a time in number order, and records
// are considered only when the queue is empty. The entry or record stays in place until Finish
// sees the answer.
void StatisticsStore::UploadNext()
{
    if (!CanSend()) return;
    const Vesk::String server = m_uplink->GetServerName();
    // A damaged head file is dropped at once, so the queue behind it moves on.
    while (!m_queue.empty()) {
        PendingUpload& head = m_queue.front();
        if (head.inFlight) return;
        const Vesk::String path = GetStoredPath(Vesk::String(head.number));
        std::string bytes;
        long long sessionId = 0;
        Vesk::String recordId;
        std::string payload;
        if (!s3eFileCheckExists(path.CStr())) {
            // The file is already gone, so only the entry is removed.
            m_queue.erase(m_queue.begin());
            continue;
        }
        if (!ReadWhole(path, bytes) || !DecodeResultFile(bytes, sessionId, recordId, payload)) {
            DiscardHead();
            continue;
        }
        Vesk::String recordText;
        if (sessionId == 0) {
            // A file naming a record this profile does not have came from elsewhere.
            StatisticsRecord* record = FindRecord(std::atoi(recordId.CStr()));
            if (!record || !record->node) {
                DiscardHead();
                continue;
            }
            // The record is turned into JSON when the file is sent, not when it was queued, so it
            // shows the record's present state.
            recordText = record->ToJson();
            // Kept for Finish, which deletes the file of this name in "stats/single/" once the
            // upload is accepted.
            head.recordIdText = recordId;
        }
        head.request = MakeRequest(sessionId == 0 ? Vesk::String("singleplayer") : Vesk::String(sessionId),
                                   recordText);
        head.request->AddFormField("data", Vesk::ToBase64(payload.data(), int(payload.size())));
        if (server != "production") head.request->AddFormField("server", server);
        head.inFlight = true;
        // The manager gets the address of the request itself, which stays the same when the queue
        // moves its entries.
        m_uplink->GetHttp()->Add(head.request.get());
        return;
    }
    if (m_recordRequest) return;
    StatisticsRecord* record = FindRecordToUpload();
    if (!record || !record->node) return;
    // The id is kept rather than the pointer, because loading the records again would replace the
    // objects. Finish looks the record up once more.
    m_uploadingRecordId = record->id;
    m_recordRequest = MakeRequest("singleplayer", record->ToJson());
    if (server != "production") m_recordRequest->AddFormField("server", server);
    m_uplink->GetHttp()->Add(m_recordRequest.get());
}

void StatisticsStore::OnUploadFinished(Vesk::HttpRequest* request, void* store)
{
    if (store) static_cast<StatisticsStore*>(store)->Finish(request);
}

// Tells by the request's address whether a record or a queued file was sent. A file is deleted and
// a record marked only on status 200 without a transport error.
void StatisticsStore::Finish(Vesk::HttpRequest* request)
{
    const bool accepted = request->error == 0 && request->status == 200;
    // Takes over the request, so its slot is free for the next upload while the object itself
    // lives until the manager has removed it at the end.
    std::unique_ptr<Vesk::HttpRequest> done;
    if (request == m_recordRequest.get()) {
        done = std::move(m_recordRequest);
        if (accepted)
            if (StatisticsRecord* record = FindRecord(m_uploadingRecordId)) {
                record->MarkUploaded();
                // Saved at once, so the record is not sent again after a restart.
                SaveRecords();
            }
    } else {
        auto entry = std::find_if(m_queue.begin(), m_queue.end(),
                                  [request](const PendingUpload& e) { return e.request.get() == request; });
        // No entry owns this request, so there is nothing to update or release.
        if (entry == m_queue.end()) return;
        done = std::move(entry->request);
        // Cleared for failures too; otherwise UploadNext would stop at this entry for good and
        // hold up the queue behind it.
        entry->inFlight = false;
        if (accepted) {
            s3eFileDelete(GetSinglePath(entry->recordIdText).CStr());
            s3eFileDelete(GetStoredPath(Vesk::String(entry->number)).CStr());
            m_queue.erase(entry);
        }
    }
    // Any other outcome (status 0 included) leaves the file or record for the next tick.
    if (Vesk::HttpRequestManager* http = m_uplink ? m_uplink->GetHttp() : nullptr) http->Remove(done.get());
}

}  // namespace Zov
