#pragma once
// The statistics of one profile: a record per local game started from the
// set-up (kept in "stats/custom/conf" below the profile's folder), and the
// results of finished games queued as files in "stats/stored/" for upload
// to the account service, followed by the records not yet uploaded.
//
// The profile's folder is fixed when the store is made: the game object
// makes a new store when the active profile changes, and an old store never
// writes into another profile's folder. Files in the folder may come from
// elsewhere (the profiles are synchronised), so what is read from them is
// checked before it is used, and a damaged queued file is discarded.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/statistics/StatisticsRecord.h"

namespace Vesk {
class HttpRequest;
class HttpRequestManager;
class OnlineAccount;
}  // namespace Vesk

namespace Zov {

class GameSession;
class Player;

// What the upload needs of the program.
class StatisticsUplink {
public:
    virtual ~StatisticsUplink() = default;
    // The store's profile's signed-in account; null when there is none.
    virtual Vesk::OnlineAccount* GetAccount() = 0;
    virtual bool IsConnected() = 0;
    // "production" for the live servers.
    virtual Vesk::String GetServerName() = 0;
    virtual int32_t GetGameId() = 0;
    virtual Vesk::HttpRequestManager* GetHttp() = 0;
};

// The account service's path that takes finished games.
inline constexpr char kStatisticsUploadPath[] = "/game_statistics2.php";

class StatisticsStore : public Vesk::RefCount {
public:
    struct PendingUpload {
        int number = 0;
        // The record id read from a single-player file ("0" until then).
        Vesk::String recordIdText = "0";
        bool inFlight = false;
        std::unique_ptr<Vesk::HttpRequest> request;
    };

    // profileFolder ends with "/" ("profiles/Ann/"); without an uplink
    // nothing is uploaded.
    StatisticsStore(const Vesk::String& profileFolder, StatisticsUplink* uplink);
    // Requests still running are withdrawn: no answer reaches a store that is gone.
    ~StatisticsStore();

    const Vesk::String& GetProfileFolder() const { return m_folder; }

    // --- records ---
    const std::vector<StatisticsRecordRef>& GetRecords();
    StatisticsRecord* FindRecord(int id);
    // The first record in file order that is finished (or resigned) and not uploaded.
    StatisticsRecord* FindRecordToUpload();
    StatisticsRecord* GetCurrentRecord() { return m_current.Get(); }
    // A local game was set up: a new running record for it (the one
    // running before counts as unfinished).
    void BeginGameRecord(GameSession& session);
    // The results of the session's game go to its record: the one that
    // carries its seed, else (records of older files) the current record.
    // The record id, or -1 when the game has no record.
    int RecordResults(GameSession& session, const std::vector<Player*>& players);
    // The user abandoned the session's game.
    void ResignCurrent(GameSession& session);
    void SaveRecords();
    void LoadRecords();

    // --- upload ---
    // At the end of a counted game (single-player or online): the result
    // file joins the queue.
    void StoreFinishedGame(GameSession& session, const std::vector<Player*>& players, const Vesk::String& trace);
    // Every frame: at most one new request a second while work waits.
    void Update(float elapsedMs);
    // No request of the store is running.
    bool IsIdle() const;
    void LoadPendingUploads();
    void UploadNext();
    const std::vector<PendingUpload>& GetQueue() const { return m_queue; }
    int GetHighestFileNumber() const { return m_highestFile; }
    bool IsRecordUploadInFlight() const { return m_recordRequest != nullptr; }

    Vesk::String GetStoredPath(const Vesk::String& name) const;
    Vesk::String GetSinglePath(const Vesk::String& name) const;
    Vesk::String GetRecordsPath() const;

    // A result file's content: the header for the session id (and for 0 the
    // record id text), then the trace as one zlib stream.
    static std::string EncodeResultFile(long long sessionId, const Vesk::String& recordId, const Vesk::String& trace);
    // Reads a result file's header; false for a file that is short, names a
    // record id that is not a small decimal number, or has no payload.
    static bool DecodeResultFile(const std::string& bytes, long long& sessionId, Vesk::String& recordId,
                                 std::string& payload);

private:
    static void OnUploadFinished(Vesk::HttpRequest* request, void* store);
    void Finish(Vesk::HttpRequest* request);
    StatisticsRecord* FindGameRecord(GameSession& session);
    std::unique_ptr<Vesk::HttpRequest> MakeRequest(const Vesk::String& sessionField, const Vesk::String& record);
    bool CanSend();
    void DiscardHead();

    Vesk::String m_folder;
    StatisticsUplink* m_uplink = nullptr;
    bool m_loaded = false;
    std::vector<StatisticsRecordRef> m_records;
    StatisticsRecordRef m_current;
    Vesk::RefPtr<Vesk::Config> m_tree;
    int m_highestId = 0;

    std::vector<PendingUpload> m_queue;
    int m_highestFile = 0;
    float m_interval = 1000.0f;
    float m_elapsed = 0.0f;
    std::unique_ptr<Vesk::HttpRequest> m_recordRequest;
    int m_uploadingRecordId = 0;
};

using StatisticsStoreRef = Vesk::RefPtr<StatisticsStore>;

}  // namespace Zov
