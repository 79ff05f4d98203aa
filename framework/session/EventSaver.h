#pragma once
// Keeps the events a session applied and writes them to the saved game's
// ".events" file after every event, so the game can be rebuilt by replaying
// them from the same seed. Also reads a saved file back and hands its events
// to the current session one at a time.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/session/Event.h"
#include "engine/session/EventsFile.h"
#include "engine/core/Serialization.h"

namespace Duv {

// What the saver needs of the framework's game object beyond the engine's
// (Vesk::GameHost). The game object installs it; tests install fakes.
class SaverServices {
public:
    virtual ~SaverServices() = default;
    // The active profile's folder ("profiles/<name>/"); false when no
    // profile is active.
    virtual bool GetActiveProfileDirectory(Vesk::String& directory) = 0;
    // Posts the event to the current event session as sent by that seat;
    // false when there is no current event session.
    virtual bool PostToCurrentSession(Vesk::BaseEvent* event, int32_t senderPlayerId) = 0;
};

SaverServices* GetSaverServices();
void SetSaverServices(SaverServices* services);

class SaveWriter;

class EventSaver : public Vesk::RefCount {
public:
    enum class LoadResult {
        Ok,
        Missing,      // no file: nothing to replay
        ShortHeader,  // damaged: no events, the generator untouched
        BadRecord,    // damaged: the events before the bad record are kept
        TrailingBytes,  // damaged: the counted events are kept, more bytes follow
        ChecksumMismatch,  // damaged: the file is not the one its checksum names
    };

    EventSaver();
    virtual ~EventSaver();
    // Apply-at-once events go to the flagged list while separateFlagged is set.
    virtual void AddEvent(Vesk::RefPtr<Vesk::BaseEvent> event);

    // Records an applied event and rewrites the ".events" file; true only
    // when this call started the file. With background writing the frame
    // serialises only this event; the writer thread keeps the whole file.
    bool RecordEvent(Vesk::RefPtr<Vesk::BaseEvent> event);
    // Writes every recorded event as a complete file under that base name;
    // false when it could not be written (the old file is then untouched).
    bool SaveAs(const Vesk::String& baseName);
    // Reads a saved file into the event list and starts the replay. A file
    // with a checksum beside it ("<file>.sum", written with every save) must
    // match it; a damaged file is kept as "<file>.damaged" at the next save.
    LoadResult Load(const Vesk::String& baseName);
    static const char* LoadResultText(LoadResult result);
    // After a damaged load: the bad record's number and byte offset.
    const Vesk::EventsReadStop& GetLoadStop() const { return m_loadStop; }
    // The last load's result, with the bad record's number and offset.
    std::string DescribeLoad(LoadResult result) const;
    // Renames the game's files to their "_finished" names.
    void Finish();

    // With background writing the rewrite after each event is handed to a
    // writer thread (the newest state wins while it writes), so the frame
    // never waits for the disk; Flush waits until the file is complete.
    // Savers take the default current at their construction.
    static void SetBackgroundWritingDefault(bool on);
    static bool GetBackgroundWritingDefault();
    void SetBackgroundWriting(bool on);
    bool IsBackgroundWriting() const { return m_background; }
    // False when a write failed since the last flush.
    bool Flush();
    // Whether the newest write that ended failed (the saved game on the disk
    // is then an older one); never waits for the disk.
    bool IsFailing() const;
    SaveWriter* GetWriter() const { return m_writer.get(); }

    void StartReplay();
    int32_t RemainingToReplay();
    void ReplayNext();

    Vesk::String GetName() const { return m_name; }
    void SetName(const Vesk::String& name) { m_name = name; }
    Vesk::String GetSavePath() const;
    Vesk::String EventsPathFor(const Vesk::String& baseName) const;
    Vesk::String InfoPathFor(const Vesk::String& baseName) const;
    Vesk::String PathFor(const Vesk::String& baseName) const;
    // The checksum file beside a saved file; it names the file's bytes on
    // one of its lines (SavePair.h).
    static Vesk::String SumPathFor(const Vesk::String& path);
    // The checksum line of these bytes.
    static std::string MakeSumText(const std::string& bytes);

    bool IsSaveEnabled() const { return m_saveEnabled; }
    void SetSaveEnabled(bool enabled) { m_saveEnabled = enabled; }
    bool IsSeparateFlagged() const { return m_separateFlagged; }
    void SetSeparateFlagged(bool separate) { m_separateFlagged = separate; }
    bool IsFileStarted() const { return m_fileStarted; }
    bool IsReplaying() const { return m_replaying; }
    int32_t GetReplayIndex() const { return m_replayIndex; }
    const std::vector<Vesk::RefPtr<Vesk::BaseEvent>>& GetEvents() const { return m_events; }
    const std::vector<Vesk::RefPtr<Vesk::BaseEvent>>& GetFlaggedEvents() const { return m_flaggedEvents; }

protected:
    // Moves the finished temporary file over the saved game in one step.
    // False leaves the saved game as it was.
    virtual bool CommitFile(const Vesk::String& tempPath, const Vesk::String& path);

private:
    // Writes the record after an event whose bytes start at newFrom.
    bool WriteRecord(size_t newFrom);
    // Writes the bytes as the saved record at path (on the writer thread with
    // background writing: postedHost then names the host file it was given).
    bool WriteFile(const std::string& bytes, const Vesk::String& path, std::string* postedHost = nullptr);
    void KeepDamagedFile(const Vesk::String& path);

    bool m_saveEnabled = false;
    Vesk::String m_name;
    bool m_fileStarted = false;
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> m_events;
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> m_flaggedEvents;
    bool m_separateFlagged = false;
    // The ".events" file's bytes as far as written; each event serialises its
    // own record through the stream and appends it here.
    std::string m_record;
    std::stringstream m_stream;
    Vesk::BinFormatter<std::stringstream> m_formatter;
    Vesk::SerializationContext m_context;
    // The host file whose record the writer thread holds up to m_record's
    // end; empty when the next write must hand over the whole record.
    std::string m_postedHost;
    bool m_replaying = false;
    int32_t m_replayIndex = 0;
    // A file that loaded with damage; it is moved aside, never overwritten.
    Vesk::String m_damagedPath;
    bool m_background = false;
    bool m_lastWriteFailed = false;
    bool m_failedSinceFlush = false;
    std::unique_ptr<SaveWriter> m_writer;
    Vesk::EventsReadStop m_loadStop;
};

}  // namespace Duv
