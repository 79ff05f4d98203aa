// Saved games: their names, the autosave worth continuing, starting a game
// from a set-up record, and loading a saved game to continue it.
#include <sstream>

#include "engine/core/Config.h"
#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NameTables.h"
#include "engine/session/EventsFile.h"
#include "engine/session/GameHost.h"
#include "framework/session/EventSaver.h"
#include "framework/session/SavePair.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/OnlineStart.h"
#include "game/session/session/SessionEnums.h"
#include "game/app/Game.h"
#include "platform/s3eFile.h"
#include "platform/s3eTimer.h"

namespace Zov {

namespace {

bool Exists(const Vesk::String& path) { return Vesk::File::Exists(path.CStr()); }

Vesk::String KindName(int kind)
{
    const char* name = GetGameKindName(kind);
    return Vesk::String(name ? name : "");
}

// Every file of a saved game: the events, their checksum, each descriptor form.
void DeleteSavedGame(const Vesk::String& base)
{
    for (const char* extension : {".events", ".events.sum", ".v2", ".info2", ".info"})
        Vesk::File::Delete((base + extension).CStr());
}

Vesk::String NewestEvents(const Vesk::String& folder, bool localOnly)
{
    Vesk::String newest;
    int64_t newestTime = 0;
    // Saved games are on the writable drive.
    const Vesk::String place = Vesk::WritablePath(folder.CStr());
    // Whole names: the listed name is the file.
    for (const Vesk::String& entry : Vesk::ListDirectory(place.CStr())) {
        if (!(Vesk::GetExtension(entry) == Vesk::String("events"))) continue;
        if (localOnly && (entry == Vesk::String("autosavemultiplayer.events") ||
                          entry == Vesk::String("autosavetutorial.events")))
            continue;
        const int64_t time = s3eFileGetFileInt((place + entry).CStr(), S3E_FILE_MODIFIED_DATE);
        if (time > newestTime) {
            newestTime = time;
            newest = entry;
        }
    }
    return newest;
}

}  // namespace

Vesk::String FindNewestEventsFile(const Vesk::String& folder) { return NewestEvents(folder, false); }

Vesk::String FindNewestLocalEventsFile(const Vesk::String& folder) { return NewestEvents(folder, true); }

Vesk::String StripExtension(const Vesk::String& name)
{
    const int dot = name.LastIndexOf('.');
    return dot < 0 ? name : name.Substring(0, dot);
}

Vesk::String Game::GetSaveFolder() const
{
    Duv::EventSaver saver;
    return saver.GetSavePath();
}

Vesk::String Game::GetSaveFileName(int gameKind, bool eventsFile) const
{
    // Where profiles are kept, a game is saved only for the current one.
    if (Duv::ShellServices* services = GetShellServices(); services && !services->HasActiveProfile())
        return Vesk::String();
    const Vesk::String base = GetSaveFolder() + "autosave" + KindName(gameKind);
    if (eventsFile) return base + ".events";
    if (Exists(base + ".v2")) return base + ".v2";
    if (Exists(base + ".info2")) return base + ".info2";
    return base + ".info";
}

Vesk::String Game::GetHotseatReloadPath() const { return GetSaveFolder() + "pap_reload.config"; }

Vesk::String Game::GetTutorialChapterName(int chapter) { return GetTutorialChapterSaveName(chapter); }

namespace {

// The descriptor of a saved game: ".v2", else ".info2", else ".info".
const char* const kDescriptorExtensions[] = {".v2", ".info2", ".info"};

// Reads a whole file; false when it cannot be read.
bool ReadWhole(const Vesk::String& path, std::string& bytes)
{
    if (!Exists(path)) return false;
    std::stringstream stream;
    Vesk::ReadFileToStream(stream, path.CStr(), "rb");
    bytes = stream.str();
    return true;
}

}  // namespace

Vesk::RefPtr<GameSession> Game::StartNewTutorial()
{
    Duv::Profile* profile = GetCurrentProfile();
    SessionConfigRef config(new SessionConfig());
    config->gameType = kGameTypeTutorial;
    config->isTutorial = true;
    // Today's rules (the script's strengths are counted by them) and all
    // three ages: the script's last rounds are played in age II, which must
    // not be the game's final round.
    config->version = kNewestRulesVersion;
    config->rulesRevision = kNewestRulesRevision;
    config->agesToPlay = 3;
    // The script's table is the same for everyone: a fixed seed.
    config->seed = 0;
    const int colour = profile && profile->GetFavouriteColour() >= 1 && profile->GetFavouriteColour() <= 4
                           ? profile->GetFavouriteColour()
                           : 1;
    // Without a profile the person is named by his colour.
    const Vesk::String name =
        profile ? profile->GetName() : CommonText((Vesk::GetColorName(colour) + "_ai").CStr());
    config->AddPlayer(name, !profile, profile ? profile->GetGender() : 0,
                      profile ? profile->GetAvatar() : Vesk::String(""), colour, true, false, false, false, false, 0,
                      nullptr);
    return StartGame(config.Get());
}

bool Game::StartTutorialChapter(int chapter)
{
    const Vesk::String folder = GetSaveFolder();
    const Vesk::String autosave = folder + kTutorialAutosaveName;
    const Vesk::String chapterSave = folder + GetTutorialChapterSaveName(chapter);
    if (chapter <= 1 || !Exists(chapterSave + ".events")) {
        DeleteSavedGame(autosave);
        return StartNewTutorial() != nullptr;
    }
    // The chapter's files are read whole and written over the autosave's
    // only when every one of them could be: a failed copy leaves the
    // autosave as it was and loads nothing.
    std::string events, sum, descriptor;
    const char* descriptorExtension = nullptr;
    for (const char* extension : kDescriptorExtensions)
        if (!descriptorExtension && ReadWhole(chapterSave + extension, descriptor)) descriptorExtension = extension;
    const bool hasSum = ReadWhole(chapterSave + ".events.sum", sum);
    bool copied = ReadWhole(chapterSave + ".events", events) && descriptorExtension;
    std::vector<std::pair<Vesk::String, Vesk::String>> written;  // temporary file, its final name
    auto stage = [&](const char* extension, const std::string& bytes) {
        const Vesk::String path = Vesk::WritablePath((autosave + extension).CStr());
        const Vesk::String temp = path + ".copy";
        if (!copied || !Vesk::WriteFileSynced(temp.CStr(), bytes.data(), bytes.size())) {
            copied = false;
            return;
        }
        written.emplace_back(temp, path);
    };
    stage(".events", events);
    if (descriptorExtension) stage(descriptorExtension, descriptor);
    if (hasSum) stage(".events.sum", sum);
    for (const auto& [temp, path] : written)
        if (copied && !Vesk::ReplaceFile(temp.CStr(), path.CStr())) copied = false;
    if (!copied) {
        for (const auto& [temp, path] : written) Vesk::File::Delete(temp.CStr());
        ShowLoadError(CommonText("load_game_failed"));
        return false;
    }
    // The autosave's other descriptors and an old checksum would speak of another game.
    for (const char* extension : kDescriptorExtensions)
        if (extension != descriptorExtension) Vesk::File::Delete((autosave + extension).CStr());
    if (!hasSum) Vesk::File::Delete((autosave + ".events.sum").CStr());
    // The copy is continued: the chapter's own save stays as the chapter began.
    return ContinueSavedGame(Vesk::String(kTutorialAutosaveName));
}

void Game::DiscardAutosave(GameSession& session)
{
    // Written to the end first, then nothing more: no later write brings it back.
    Duv::EventSaver& saver = session.GetSaver();
    saver.Flush();
    saver.SetSaveEnabled(false);
    DeleteSavedGame(GetSaveFolder() + "autosave" + KindName(session.GetGameKind()));
}

std::vector<TutorialChapterEntry> Game::GetTutorialChapters() const
{
    std::vector<TutorialChapterEntry> chapters;
    const Vesk::String folder = GetSaveFolder();
    for (int chapter = 1; chapter <= 10; ++chapter) {
        const bool open = chapter == 1 || Exists(folder + GetTutorialChapterSaveName(chapter) + ".events");
        chapters.push_back({chapter, open, const_cast<Game*>(this)->CommonText(Vesk::String::Format("tut_chap%d", chapter).CStr())});
    }
    return chapters;
}

bool Game::IsAutosaveAdvanced(int gameKind)
{
    const Vesk::String name = Vesk::String("autosave") + KindName(gameKind);
    SessionConfigRef config = ReadSessionConfig(GetSaveFolder() + name);
    const size_t players = config ? config->players.size() : 0;
    if (players == 0) return false;
    // Counted from the file: loading it into a saver would reseed the game's generator.
    const Vesk::String path = GetSaveFolder() + name + ".events";
    if (!Exists(path)) return false;
    std::stringstream bytes;
    Vesk::ReadFileToStream(bytes, path.CStr(), "rb");
    Vesk::EventsFileHeader header;
    size_t events = 0;
    Vesk::GameHost* host = this;
    Vesk::ReadEventsFile(
        bytes, [host](Vesk::SerializationContext& in) { return host->ReadEvent(in); }, header,
        [&events](Vesk::RefPtr<Vesk::BaseEvent> event) { events += event && event->IncrementsEventCount() ? 1 : 0; });
    return float(events) / float(players) > 50.0f;
}

Vesk::RefPtr<GameSession> Game::StartGame(SessionConfig* config)
{
    Vesk::RefPtr<GameSession> session(new GameSession());
    if (config) session->SetGameKind(config->gameType);
    ReleaseSession();
    SetEventSession(session, true);
    session->GetSaver().SetSaveEnabled(true);
    AttachTable(*session);
    session->StartFromConfig(config);
    // A new pass-and-play or custom game of the local setup.
    const int kind = session->GetGameKind();
    if (config && config->scenario.IsEmpty() && (kind == GameSession::kHotSeat || kind == GameSession::kSinglePlayer))
        m_analyticsReporter.LogLocalGameStart(*session);
    return session;
}

void Game::StartLocalGame()
{
    Vesk::RefPtr<GameSession> running = GetSession();
    SessionConfigRef config = running ? SessionConfigRef(running->GetSessionConfig()) : SessionConfigRef();
    if (!config) return;
    StartGame(config.Get());
}

Vesk::RefPtr<Duv::EventSession> Game::CreateEventSessionFromFile(const Vesk::String& fileName)
{
    Vesk::RefPtr<GameSession> session(new GameSession());
    SessionConfigRef config(new SessionConfig());
    config->LoadFromFile(GetSaveFolder() + fileName, false);
    session->SetGameKind(config->gameType);
    session->GetSaver().SetSaveEnabled(true);
    AttachTable(*session);
    session->StartFromConfig(config.Get());
    return session;
}

Vesk::RefPtr<Duv::EventSession> Game::CreateEventSessionFromConfig(const Duv::SessionDescriptor& descriptor)
{
    Vesk::RefPtr<GameSession> session(new GameSession());
    StartOnlineSession(*session, descriptor, [this](GameSession& started) { AttachTable(started); });
    return session;
}

void Game::LoadSavedSession(const Vesk::String& fileName) { ContinueSavedGame(fileName); }

bool Game::ContinueSavedGame(const Vesk::String& fileName)
{
    m_lastLoadError = "";
    // The running game's autosave may be the one asked for: all of it is
    // written before it is read.
    FlushSaves();
    const Vesk::String folder = GetSaveFolder();
    if (!IsSafeFileName(fileName)) {
        ShowLoadError(CommonText("load_game_failed"));
        return false;
    }
    // Everything is read and checked before the running game is touched.
    SessionConfigRef config = ReadSavedSessionConfig(folder + fileName);
    // A set-up record that is there but unreadable, or names no players, is damaged.
    if (!config || config->players.empty()) {
        const bool there = HasSavedSessionRecord(folder + fileName);
        ShowLoadError(CommonText(there ? "load_game_damaged" : "load_game_missing"));
        return false;
    }
    // Played by a newer build's rules code: this one would not replay it as it
    // was played, so it is not continued.
    if (config->rulesRevision > kNewestRulesRevision) {
        ShowLoadError(CommonText("load_game_newer"));
        return false;
    }
    const Vesk::String eventsPath = folder + fileName + ".events";
    if (!Exists(eventsPath)) {
        ShowLoadError(CommonText("load_game_missing"));
        return false;
    }
    std::stringstream bytes;
    Vesk::ReadFileToStream(bytes, eventsPath.CStr(), "rb");
    // A save written with its checksum must still match it. One without (copied
    // alone, or saved before checksums) cannot be checked: the player is told.
    const Vesk::String sumPath = Duv::EventSaver::SumPathFor(eventsPath);
    const bool checked = Exists(sumPath);
    if (checked) {
        std::stringstream sum;
        Vesk::ReadFileToStream(sum, sumPath.CStr(), "rb");
        if (!Duv::SumNames(sum.str(), bytes.str())) {
            ShowLoadError(CommonText("load_game_damaged"));
            return false;
        }
    }
    Vesk::EventsFileHeader header;
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> events;
    Vesk::GameHost* host = this;
    const Vesk::EventsReadStatus status = Vesk::ReadEventsFile(
        bytes, [host](Vesk::SerializationContext& in) { return host->ReadEvent(in); }, header,
        [&events](Vesk::RefPtr<Vesk::BaseEvent> event) { events.push_back(event); });
    if (status != Vesk::EventsReadStatus::Ok) {
        ShowLoadError(CommonText("load_game_damaged") + " (" + Vesk::EventsReadStatusText(status) + ")");
        return false;
    }

    if (!checked) ShowMessage(CommonText("load_game_unchecked"), kLongMessageMs);

    // The saved events go in before the set-up deals, as a replay needs.
    Vesk::RefPtr<GameSession> session(new GameSession());
    session->SetGameKind(config->gameType);
    Duv::EventSaver& saver = session->GetSaver();
    saver.SetName(fileName);
    saver.SetSeparateFlagged(true);
    for (const auto& event : events) saver.AddEvent(event);
    saver.SetSaveEnabled(true);
    saver.StartReplay();
    ReleaseSession();
    SetEventSession(session, true);
    AttachTable(*session);
    session->StartFromConfig(config.Get());
    return true;
}

void Game::OnSessionLoadError(Vesk::Config* error)
{
    Vesk::RefPtr<GameSession> session = GetSession();
    m_navigation = session && session->IsOnline() ? kNavigateOnlineLobby : kNavigateMainMenu;
}

void Game::ShowLoadError(const Vesk::String& text)
{
    m_lastLoadError = text;
    ShowMessage(text, kMessageMs);
}

void Game::FlushSaves()
{
    if (Vesk::RefPtr<GameSession> session = GetSession()) session->GetSaver().Flush();
}

void Game::TellSaveFailure(GameSession& session)
{
    // Told once while the saves keep failing; a good save ends the spell.
    if (!session.GetSaver().IsFailing()) {
        m_saveFailureTold = false;
        return;
    }
    if (m_saveFailureTold) return;
    m_saveFailureTold = true;
    ShowMessage(CommonText("save_game_failed"), kLongMessageMs);
}

}  // namespace Zov
