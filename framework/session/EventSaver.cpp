/*
 * Turns applied events into the bytes of a saved game and back, and steps through their replay.
 * RecordEvent grows one in-memory image, m_record, by the new event's record, and WriteRecord then
 * either gives the writer thread that new tail or has WriteFile replace the whole file. SaveAs
 * builds a separate image from m_events and shares only WriteFile with that path. Load refills the
 * list and starts the replay, which the session drives through RemainingToReplay and ReplayNext.
 * Load, SaveAs and Finish call Flush first, so they do not run ahead of writes still queued.
 */
#include "framework/session/EventSaver.h"

#include "framework/session/SavePair.h"
#include "framework/session/SaveWriter.h"

#include <algorithm>
#include <sstream>
#include <cstdio>
#include <string>

#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/session/EventRecord.h"
#include "engine/session/GameHost.h"
#include "platform/s3eFile.h"

namespace Duv {

namespace {

// Not owned: SetSaverServices only stores the pointer, so the object must outlive its use here or
// be replaced by null. Null is a valid state, and each use in this file checks for it.
SaverServices* g_services = nullptr;
// Copied into m_background by the constructor, so a later change leaves existing savers as they
// are.
bool g_backgroundDefault = false;

bool Exists(const Vesk::String& path)
{
    return Vesk::File::Exists(path.CStr());
}

// The path up to the first "." of its file name (a dot in a folder name
// is not an extension).
Vesk::String WithoutExtension(const Vesk::String& path)
{
    // The last separator decides where the file name starts. For "a.b/autosave.info" nameStart
    // becomes 4, the dot at index 1 is passed over, and the result is "a.b/autosave".
    const char* text = path.CStr();
    int nameStart = 0;
    for (int i = 0; text[i]; ++i)
        if (text[i] == '/' || text[i] == '\\') nameStart = i + 1;
    for (int i = nameStart; text[i]; ++i)
        if (text[i] == '.') return Vesk::String(text, 0, i);
    return path;
}

// The bytes of one framed record, or false (nothing) when it cannot be
// written, so a file never holds half a record.
bool RecordBytes(std::stringstream& stream, Vesk::SerializationContext& context, Vesk::BaseEvent* event,
                 std::string& bytes)
{
    // The stream must be the one the context's formatter writes to. It is emptied first, so that
    // str() afterwards holds this record alone; clear() drops error flags a failed record may have
    // left. On failure bytes keeps its old value, so callers append it only after true.
    stream.str(std::string());
    stream.clear();
    if (Vesk::WriteEventRecord(context, event) != 0) return false;
    bytes = stream.str();
    return true;
}

// Appends one framed record; on failure the stream is put back as it was.
bool AppendRecord(std::stringstream& stream, Vesk::SerializationContext& context, Vesk::BaseEvent* event)
{
    // The put position marks where this record starts, so a partial record can be cut off there.
    const std::streamoff before = stream.tellp();
    if (Vesk::WriteEventRecord(context, event) == 0) return true;
    std::string kept = stream.str();
    // str() with new text puts the write position back at the start, so without the seekp to the
    // end the next record would overwrite the first ones. clear() must come before it, as a failed
    // stream does not seek.
    kept.resize(size_t(before));
    stream.str(kept);
    stream.clear();
    stream.seekp(0, std::ios::end);
    return false;
}

// The header stores the seed signed and Load casts it back to unsigned, so the bits survive:
// 0xFFFFFFFF is written as -1 and read as 0xFFFFFFFF.
int32_t GameSeed(Vesk::GameHost* host)
{
    return host ? static_cast<int32_t>(host->GetRandom(0).GetSeed()) : 0;
}

int32_t FormatVersion(Vesk::GameHost* host)
{
    return host ? host->GetEventFormatVersion() : 0;
}

void LogSaver(const char* what, const Vesk::String& path)
{
    std::fprintf(stderr, "Saver: %s: %s\n", what, path.CStr());
}

// Binary mode keeps the bytes exactly as stored, which the checksum comparison in Load depends on.
std::string ReadWhole(const Vesk::String& path)
{
    std::stringstream stream;
    Vesk::ReadFileToStream(stream, path.CStr(), "rb");
    return stream.str();
}

}  // namespace

SaverServices* GetSaverServices()
{
    return g_services;
}

void SetSaverServices(SaverServices* services)
{
    g_services = services;
}

// The formatter wraps m_stream and the context points at the formatter. Members are built in the
// order the class declares them, so these three must stay declared as stream, formatter, context.
EventSaver::EventSaver()
    : m_name("autosave"), m_formatter(m_stream), m_context(&m_formatter, true), m_background(g_backgroundDefault)
{
}

// The writer's destructor writes what is still queued.
EventSaver::~EventSaver() = default;

void EventSaver::SetBackgroundWritingDefault(bool on) { g_backgroundDefault = on; }

bool EventSaver::GetBackgroundWritingDefault() { return g_backgroundDefault; }

void EventSaver::SetBackgroundWriting(bool on)
{
    // Queued writes finish before direct writing takes over, so the two do not work on the same
    // file at once.
    if (!on) Flush();
    m_background = on;
}

bool EventSaver::Flush()
{
    // The writer is flushed even when a direct write has already failed. The failure mark is
    // cleared whatever the answer, so one failed direct write is reported by one Flush only.
    bool ok = m_writer ? m_writer->Flush() : true;
    ok = ok && !m_failedSinceFlush;
    m_failedSinceFlush = false;
    return ok;
}

void EventSaver::AddEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!event) return;
    if (event->applyAtOnce && m_separateFlagged)
        m_flaggedEvents.push_back(event);
    else
        m_events.push_back(event);
}

// Events are listed even while saving is off, so the file started after saving is enabled also
// gets the earlier ones in m_events. The result tells the session to store its set-up record too;
// it says that the file was started, not that the write succeeded.
bool EventSaver::RecordEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!event || !event->IncrementsEventCount()) return false;
    event->ReservedHook();
    AddEvent(event);
    if (!m_saveEnabled) return false;

    Vesk::GameHost* host = Vesk::GetGameHost();
    bool started = false;
    std::string bytes;
    if (!m_fileStarted) {
        Vesk::String profileDir;
        if (g_services && g_services->GetActiveProfileDirectory(profileDir)) {
            const Vesk::String folder = GetSavePath();
            if (!Exists(folder)) Vesk::CreateRamDirectories(folder.CStr());
        }
        // Set before the write and kept if that fails: the image in m_record is complete by then,
        // and a retry needs no second header.
        m_fileStarted = true;
        m_stream.str(std::string());
        m_stream.clear();
        m_context.streamVersion = 0;
        // The header carries the count-to-end marker instead of a number, so it stays unchanged
        // while records are appended behind it.
        Vesk::WriteEventsHeader(m_context, FormatVersion(host), Vesk::kEventsCountToEnd, GameSeed(host));
        // Taken out of the stream now because RecordBytes empties the stream for each record. The
        // loop below skips the new event, which AddEvent has already listed and which is appended
        // further down.
        m_record = m_stream.str();
        // A resumed game first writes every event it loaded.
        for (const auto& e : m_events)
            if (e.Get() != event.Get() && RecordBytes(m_stream, m_context, e, bytes)) m_record += bytes;
        // With no posted host, WriteRecord hands over the whole image rather than a tail the
        // writer has no beginning for.
        m_postedHost.clear();
        started = true;
    }
    // Only the new record is serialised; the file's earlier bytes are kept.
    const size_t before = m_record.size();
    // If the image held 50 bytes and this record has 12, before is 50 and the writer gets the 12
    // bytes from there. A record that cannot be serialised adds nothing, and the image stays
    // readable.
    if (RecordBytes(m_stream, m_context, event, bytes)) m_record += bytes;
    // A failed write is retried with the whole record at the next event.
    if (!WriteRecord(before)) LogSaver("not saved, retried at the next event", EventsPathFor(m_name));
    return started;
}

bool EventSaver::WriteRecord(size_t newFrom)
{
    // The path is worked out anew each time, since the name or the active profile may have
    // changed; a host path that differs from m_postedHost then forces a whole write. A damaged
    // file at this path does so too, because only WriteFile moves it aside.
    const Vesk::String path = EventsPathFor(m_name);
    std::string host;
    const bool keepsDamaged = !m_damagedPath.IsEmpty() && SameText(m_damagedPath, path);
    if (m_background && m_writer && !m_postedHost.empty() && !keepsDamaged &&
        Vesk::HostPathForWriting(path.CStr(), host) && host == m_postedHost) {
        // The writer holds the record up to newFrom: it is handed the rest.
        m_writer->AppendToSavePair(host, m_record.substr(newFrom));
        // True means handed over, not yet on the disk. Later failures show through Flush and
        // IsFailing.
        return true;
    }
    // Cleared first, as WriteFile sets it again only when it posts to the writer. After a direct
    // write, failed or not, it stays empty and the next call passes the whole image.
    m_postedHost.clear();
    return WriteFile(m_record, path, &m_postedHost);
}

bool EventSaver::SaveAs(const Vesk::String& baseName)
{
    // Also clears the mark of earlier failed direct writes, so they do not count against this save
    // in the closing Flush.
    Flush();
    Vesk::GameHost* host = Vesk::GetGameHost();
    const int32_t version = FormatVersion(host);

    // The records are built before the header because the header needs the number that really
    // serialised. With 5 events of which one fails, the header says 4 and the save still succeeds,
    // with a log line. The body has its own context, so its version is set by hand.
    std::stringstream body;
    Vesk::BinFormatter<std::stringstream> bodyFormatter(body);
    Vesk::SerializationContext bodyContext(&bodyFormatter, true);
    bodyContext.streamVersion = version;
    int32_t count = 0;
    for (const auto& e : m_events)
        if (AppendRecord(body, bodyContext, e)) ++count;

    std::stringstream file;
    Vesk::BinFormatter<std::stringstream> fileFormatter(file);
    Vesk::SerializationContext fileContext(&fileFormatter, true);
    Vesk::WriteEventsHeader(fileContext, version, count, GameSeed(host));
    if (!WriteFile(file.str() + body.str(), EventsPathFor(baseName))) {
        LogSaver("not saved (the previous file is kept)", EventsPathFor(baseName));
        return false;
    }
    // An event that cannot be written at all (no type) is left out, as the
    // running save leaves it out; said, not failed.
    if (count != int32_t(m_events.size())) LogSaver("saved without an event that has no stored form", EventsPathFor(baseName));
    // An explicit save is complete when it answers.
    return Flush();
}

EventSaver::LoadResult EventSaver::Load(const Vesk::String& baseName)
{
    Flush();
    m_events.clear();
    m_loadStop = Vesk::EventsReadStop();
    const Vesk::String path = EventsPathFor(baseName);
    LoadResult result = LoadResult::Missing;
    if (Exists(path)) {
        Vesk::GameHost* host = Vesk::GetGameHost();
        const std::string bytes = ReadWhole(path);
        // Older saves have no checksum: they are read as they are.
        const Vesk::String sumPath = SumPathFor(path);
        // Compares the same bytes that are parsed below, so the check and the events cannot come
        // from two states of the file.
        const bool sumMatches = !Exists(sumPath) || SumNames(ReadWhole(sumPath), bytes);
        std::stringstream stream(bytes);
        Vesk::EventsFileHeader header;
        // Events reach the list through AddEvent as they are read, so those before a bad record
        // remain.
        const Vesk::EventsReadStatus status = Vesk::ReadEventsFile(
            stream,
            [host](Vesk::SerializationContext& context) -> Vesk::RefPtr<Vesk::BaseEvent> {
                return host ? host->ReadEvent(context) : nullptr;
            },
            header, [this](Vesk::RefPtr<Vesk::BaseEvent> e) { AddEvent(e); }, &m_loadStop);
        // Without a whole header no seed came from the file: keep the old one.
        if (status != Vesk::EventsReadStatus::ShortHeader && host)
            host->GetRandom(0).SetSeed(static_cast<uint32_t>(header.seed));
        switch (status) {
        case Vesk::EventsReadStatus::Ok:
            result = LoadResult::Ok;
            break;
        case Vesk::EventsReadStatus::ShortHeader:
            result = LoadResult::ShortHeader;
            break;
        case Vesk::EventsReadStatus::BadRecord:
            result = LoadResult::BadRecord;
            break;
        case Vesk::EventsReadStatus::TrailingBytes:
            result = LoadResult::TrailingBytes;
            break;
        }
        // The checksum counts only when the structure read well; otherwise the more exact damage
        // is reported. On a mismatch the events and the seed are already in place and stay.
        if (result == LoadResult::Ok && !sumMatches) result = LoadResult::ChecksumMismatch;
        if (result != LoadResult::Ok) {
            m_damagedPath = path;
            LogSaver((std::string("damaged saved game (") + LoadResultText(result) +
                      "), kept as .damaged at the next save")
                         .c_str(),
                     path);
        }
    }
    // Runs whatever the result, so a damaged game replays the events that were read. With both
    // lists empty, the first RemainingToReplay ends the replay again.
    StartReplay();
    return result;
}

const char* EventSaver::LoadResultText(LoadResult result)
{
    switch (result) {
    case LoadResult::Ok:
        return "ok";
    case LoadResult::Missing:
        return "no saved game";
    case LoadResult::ShortHeader:
        return Vesk::EventsReadStatusText(Vesk::EventsReadStatus::ShortHeader);
    case LoadResult::BadRecord:
        return Vesk::EventsReadStatusText(Vesk::EventsReadStatus::BadRecord);
    case LoadResult::TrailingBytes:
        return Vesk::EventsReadStatusText(Vesk::EventsReadStatus::TrailingBytes);
    case LoadResult::ChecksumMismatch:
        return "the file does not match its checksum";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}

// Only these two results use a position, and m_loadStop belongs to the latest Load, so ask before
// loading another file.
std::string EventSaver::DescribeLoad(LoadResult result) const
{
    switch (result) {
    case LoadResult::BadRecord:
        return Vesk::DescribeEventsRead(Vesk::EventsReadStatus::BadRecord, m_loadStop);
    case LoadResult::TrailingBytes:
        return Vesk::DescribeEventsRead(Vesk::EventsReadStatus::TrailingBytes, m_loadStop);
    default:
        return LoadResultText(result);
    }
}

void EventSaver::Finish()
{
    if (!m_saveEnabled) return;
    Flush();
    const Vesk::String finished = m_name + Vesk::String("_finished");

    const Vesk::String source = EventsPathFor(m_name);
    const Vesk::String target = EventsPathFor(finished);
    // The checksum moves with its file, or the finished game would be loaded without a check:
    // "autosave.events.sum" becomes "autosave_finished.events.sum". An older target is deleted
    // first to free the name.
    for (const auto& [from, to] : {std::pair(source, target), std::pair(SumPathFor(source), SumPathFor(target))}) {
        if (!Exists(from)) continue;
        if (Exists(to)) s3eFileDelete(to.CStr());
        s3eFileRename(from.CStr(), to.CStr());
        // Reading the s3e error also clears it, so a failed delete or rename does not show up at a
        // later, unrelated check.
        s3eFileGetError();
    }

    // The descriptor keeps its own extension: the newest form first.
    const Vesk::String base = WithoutExtension(InfoPathFor(m_name));
    const Vesk::String finishedBase = WithoutExtension(InfoPathFor(finished));
    for (const char* extension : {".v2", ".info2", ".info"}) {
        const Vesk::String from = base + Vesk::String(extension);
        if (!Exists(from)) continue;
        const Vesk::String to = finishedBase + Vesk::String(extension);
        if (Exists(to)) s3eFileDelete(to.CStr());
        s3eFileRename(from.CStr(), to.CStr());
        s3eFileGetError();
        // Only the first form found is renamed: with both "autosave.v2" and "autosave.info"
        // present, the ".info" file keeps its name.
        break;
    }
}

void EventSaver::StartReplay()
{
    m_replaying = true;
    m_replayIndex = 0;
}

// Not a plain query: it ends the replay once nothing is left. The count includes flagged events,
// though ReplayNext walks only m_events. With 3 events and 1 flagged it starts at 4, and after
// three steps ReplayNext has ended the replay, so the answer is 0.
int32_t EventSaver::RemainingToReplay()
{
    if (!m_replaying) return 0;
    const int32_t r = static_cast<int32_t>(m_events.size() + m_flaggedEvents.size()) - m_replayIndex;
    if (r <= 0) m_replaying = false;
    return r;
}

void EventSaver::ReplayNext()
{
    const int32_t count = static_cast<int32_t>(m_events.size());
    // Needed when only flagged events exist: RemainingToReplay is then positive with nothing to
    // post, and the session's loop ends through this branch.
    if (m_replayIndex >= count) {
        m_replaying = false;
        m_replayIndex = 0;
        return;
    }
    // Held by its own reference, because posting runs other code that might change the list; the
    // size is read again afterwards for the same reason.
    Vesk::RefPtr<Vesk::BaseEvent> event = m_events[size_t(m_replayIndex)];
    // Marked before posting, since the session ends its replay when it meets this mark on an event
    // it takes from the queue.
    if (m_replayIndex == count - 1) event->isLastReplayed = true;
    if (g_services) g_services->PostToCurrentSession(event, event->senderPlayerId);
    ++m_replayIndex;
    if (m_replayIndex >= static_cast<int32_t>(m_events.size())) {
        m_replaying = false;
        m_replayIndex = 0;
    }
}

// The parts are joined without adding a separator, so each folder part must bring its own:
// "profiles/x/" and "saves/" give "profiles/x/saves/", and EventsPathFor("autosave") adds
// "autosave.events".
Vesk::String EventSaver::GetSavePath() const
{
    Vesk::GameHost* host = Vesk::GetGameHost();
    const Vesk::String savePath = host ? host->GetSavePathSetting() : Vesk::String("");
    Vesk::String profileDir;
    if (g_services && g_services->GetActiveProfileDirectory(profileDir)) return profileDir + savePath;
    return Vesk::String(savePath.CStr());
}

Vesk::String EventSaver::EventsPathFor(const Vesk::String& baseName) const
{
    return GetSavePath() + baseName + Vesk::String(".events");
}

Vesk::String EventSaver::InfoPathFor(const Vesk::String& baseName) const
{
    return GetSavePath() + baseName + Vesk::String(".info");
}

Vesk::String EventSaver::PathFor(const Vesk::String& baseName) const
{
    return GetSavePath() + baseName;
}

// Called for direct writes only; saves posted to the writer thread do not pass through this
// override point.
bool EventSaver::CommitFile(const Vesk::String& tempPath, const Vesk::String& path)
{
    // Both on the writable drive: a saved game found only on the read-only
    // data drive is never renamed into it
    return Vesk::ReplaceFile(tempPath.CStr(), path.CStr());
}

void EventSaver::KeepDamagedFile(const Vesk::String& path)
{
    const Vesk::String writable = Vesk::WritablePath(path.CStr());
    const Vesk::String aside = writable + Vesk::String(".damaged");
    // One damaged copy is kept per file: a newer one replaces the older.
    if (Exists(aside)) s3eFileDelete(aside.CStr());
    if (Exists(writable)) {
        s3eFileRename(writable.CStr(), aside.CStr());
    } else {
        // Found only on a read-only drive, where it stays; the copy is kept
        Vesk::CopyFile(path.CStr(), aside.CStr());
    }
    s3eFileGetError();
}

bool EventSaver::WriteFile(const std::string& bytes, const Vesk::String& path, std::string* postedHost)
{
    // A file that failed to load is kept for inspection, not overwritten.
    if (!m_damagedPath.IsEmpty() && SameText(m_damagedPath, path) && Exists(path)) {
        KeepDamagedFile(path);
        m_damagedPath = "";
    }
    // Written whole to a temporary file beside the saved game, synced, and
    // moved over it only once complete, together with its checksum: a crash or
    // a full disk leaves the last good pair.
    std::string host;
    std::string sumHost;
    // The writer is given only the saved file's host path, so the checksum must map to that path
    // plus ".sum". If either mapping fails or they differ, the direct write below is used.
    if (m_background && Vesk::HostPathForWriting(path.CStr(), host) &&
        Vesk::HostPathForWriting(SumPathFor(path).CStr(), sumHost) && sumHost == host + ".sum") {
        // Created at the first background write, so a saver that makes none has no writer.
        if (!m_writer) m_writer = std::make_unique<SaveWriter>();
        m_writer->PostSavePair(host, bytes);
        if (postedHost) *postedHost = host;
        return true;
    }
    const Vesk::String tempPath = path + Vesk::String(".tmp");
    const Vesk::String sumPath = SumPathFor(path);
    // The callbacks refer to the local paths, which are declared before them and outlive the call
    // that uses them.
    SavePairFiles files;
    files.readSums = [&sumPath] { return Exists(sumPath) ? ReadWhole(sumPath) : std::string(); };
    files.writeTemp = [&tempPath](const std::string& b) {
        return Vesk::WriteFileSynced(tempPath.CStr(), b.data(), b.size());
    };
    files.commitTemp = [this, &tempPath, &path] { return CommitFile(tempPath, path); };
    files.dropTemp = [&tempPath] {
        s3eFileDelete(Vesk::WritablePath(tempPath.CStr()).CStr());
        s3eFileGetError();
    };
    files.writeSums = [&sumPath](const std::string& t) {
        return Vesk::SaveFileAtomically(sumPath.CStr(), t.data(), t.size());
    };
    files.removeSums = [&sumPath] {
        s3eFileDelete(Vesk::WritablePath(sumPath.CStr()).CStr());
        s3eFileGetError();
    };
    // The two flags differ: after a failed write followed by a good one, m_lastWriteFailed is
    // false again, but m_failedSinceFlush stays set until Flush has reported it.
    m_lastWriteFailed = !ReplaceSavePair(bytes, files);
    if (m_lastWriteFailed) m_failedSinceFlush = true;
    return !m_lastWriteFailed;
}

bool EventSaver::IsFailing() const
{
    // Posted writes do not touch m_lastWriteFailed, so the writer itself has to be asked.
    if (m_background && m_writer) return m_writer->IsFailing();
    return m_lastWriteFailed;
}

Vesk::String EventSaver::SumPathFor(const Vesk::String& path) { return path + Vesk::String(".sum"); }

// The Duv:: prefix is needed: the bare name would find this member and call itself without end.
std::string EventSaver::MakeSumText(const std::string& bytes) { return Duv::MakeSumText(bytes); }

}  // namespace Duv
