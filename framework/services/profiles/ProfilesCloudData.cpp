/*
 * Moves profiles between the local store and their copies on the server, one download and one
 * upload at a time. A request sets its pending flag once the message is sent; the answer arrives
 * through OnNetMessage, which clears the flag and raises a status event, and OnDisconnected does
 * the same with a failure. A download is checked entry by entry before anything is unpacked, then
 * either swapped in for the local folder or passed to MergeDownloadedData. An upload zips the
 * synchronised files, sends them with the profile's record and enters the copy in the list only
 * when the server acknowledges it.
 */
#include "framework/services/profiles/ProfilesCloudData.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Encodings.h"
#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "platform/s3eFile.h"

namespace Duv {

// The event classes take these arrays as template arguments, which requires external linkage. The
// extern declarations in the header provide it; a const array would otherwise be local to this
// file.
const char kProfilesCloudDataTypeName[] = "ProfilesCloudData";
const char kServerProfiledListEventName[] = "ServerProfiledListEvent";
const char kServerProfileDownloadStatusEventName[] = "ServerProfileDownloadStatusEvent";
const char kServerProfileUploadStatusEventName[] = "ServerProfileUploadStatusEvent";
const char kProfilesMergeCompletedEventName[] = "ProfilesMergeCompletedEvent";
const char kCloudUploadZip[] = "tmpupload.zip";
const char kCloudMergeFolder[] = "tmp_merge/";

namespace {

// Beside the profiles' folders: no escaped name starts with a full stop.
const char kIncomingFolder[] = "profiles/.cloud_new/";
// Holds the replaced folder until the new one is in place, so it can be moved back. Both working
// folders lie beside the profiles' own, which lets a plain rename swap them.
const char kOutgoingFolder[] = "profiles/.cloud_old/";

// Unpacks a checked archive into a fresh folder, its owner's alone as the
// profile's folder it becomes; false (and the folder gone) when it was
// refused.
bool UnpackInto(const Vesk::String& archive, const Vesk::String& folder)
{
    // Files left by an earlier, interrupted run would otherwise mix with the new ones.
    Vesk::RemoveRamFolder(folder);
    Vesk::CreatePrivateDirectories(folder.CStr());
    const Vesk::UnzipReport report =
        Vesk::UnzipToFolder(archive.CStr(), archive.Length(), folder.CStr(), Vesk::UnzipLimits{});
    // One refused entry or an early stop fails the whole archive, so a partly unpacked profile is
    // never used.
    if (report.opened && report.refused == 0 && !report.stoppedOnError) return true;
    Vesk::RemoveRamFolder(folder);
    return false;
}

}  // namespace

// The store is passed as a function and asked for at each use. It may answer null, so every user
// of GetProfiles checks for that.
ProfilesCloudData::ProfilesCloudData(std::function<Profiles*()> profiles, std::vector<Vesk::String> syncedFiles)
    : m_profiles(std::move(profiles)), m_syncedFiles(std::move(syncedFiles))
{
}

ProfilesCloudData::~ProfilesCloudData() = default;

// Comparing the pointers first settles the usual case, where the caller passes the shared
// constant; the text comparison covers an equal name stored elsewhere.
bool ProfilesCloudData::IsKindOf(const char* typeName) const
{
    return typeName == kProfilesCloudDataTypeName ||
           (typeName && std::strcmp(typeName, kProfilesCloudDataTypeName) == 0) || SocialService::IsKindOf(typeName);
}

std::vector<std::pair<const char*, int>> ProfilesCloudData::ListenedMessages() const
{
    return {{kDownloadProfileMsgTypeName, 0}, {kServerProfilesListMsgTypeName, 0}, {kUploadProfileAckTypeName, 0}};
}

void ProfilesCloudData::OnListenerAdded(Vesk::DataListener*)
{
    // A listener that arrives after the server's list would otherwise have missed it.
    if (m_listReceived) Raise(new ServerProfiledListEvent(m_list));
}

void ProfilesCloudData::OnLogin(Vesk::OnlineAccount* account)
{
    KeepAccount(account);
    // The kept list belongs to the previous login, so it isn't offered to new listeners until the
    // server sends a fresh one.
    m_listReceived = false;
}

void ProfilesCloudData::OnDisconnected()
{
    // No answer can be expected any more, and a flag left set would block every later request. It
    // is cleared before the event, so a listener may already ask again from its handler.
    if (m_downloadPending) {
        m_downloadPending = false;
        Raise(new ServerProfileDownloadStatusEvent(kCloudNotApplied));
    }
    if (m_uploadPending) {
        m_uploadPending = false;
        Raise(new ServerProfileUploadStatusEvent(kCloudNotApplied, m_list));
    }
}

bool ProfilesCloudData::OnNetMessage(Vesk::NetMessage* message)
{
    if (!message) return false;
    if (message->IsKindOf(kDownloadProfileMsgTypeName)) {
        // The cast relies on the kind checked just before.
        OnDownloadProfile(*static_cast<DownloadProfileMsg*>(message));
        return true;
    }
    if (message->IsKindOf(kServerProfilesListMsgTypeName)) {
        OnProfilesList(*static_cast<ServerProfilesListMsg*>(message));
        return true;
    }
    if (message->IsKindOf(kUploadProfileAckTypeName)) {
        OnUploadAck();
        return true;
    }
    return false;
}

void ProfilesCloudData::OnProfilesList(const ServerProfilesListMsg& message)
{
    m_listReceived = true;
    // The event refers to this member instead of holding a copy, so a listener that wants to keep
    // the list has to copy it.
    m_list = message.entries;
    Raise(new ServerProfiledListEvent(m_list));
}

// --- download ---------------------------------------------------------------------------------

void ProfilesCloudData::RequestDownload(const Vesk::String& cloudName, int32_t mode)
{
    if (m_downloadPending) return;
    AskDownloadProfileMsg ask;
    ask.name = cloudName;
    // A request that couldn't be sent leaves nothing pending and raises no event.
    if (!Send(ask)) return;
    m_downloadPending = true;
    m_downloadMode = mode;
    m_requestedName = cloudName;
}

bool ProfilesCloudData::IsSyncedEntry(const Vesk::String& name) const
{
    const std::vector<Vesk::String> synced = GetSyncedFiles();
    // With no files named the whole folder travels, so any entry with an acceptable archive path
    // will do.
    if (synced.empty()) return Vesk::IsSafeArchiveEntryName(name.CStr());
    const std::string entry = name.CStr();
    // With "saves/" in the list, "saves/slot1" is accepted and "saves2/slot1" is not, because the
    // closing slash is part of the comparison.
    for (const Vesk::String& item : synced) {
        const std::string file = item.CStr();
        if (file.empty()) continue;
        if (entry == file) return true;
        // Below a synchronised folder, or a folder on the way to a file.
        if (file.back() == '/' && entry.compare(0, file.size(), file) == 0) return true;
        // Archives can list folders as entries of their own. For the file "saves/slot1.dat" the
        // entry "saves/" is accepted, but "saves/slot2.dat" is not.
        if (entry.back() == '/' && file.compare(0, entry.size(), entry) == 0) return true;
    }
    return false;
}

void ProfilesCloudData::OnDownloadProfile(const DownloadProfileMsg& message)
{
    // Only the copy that was asked for is taken.
    if (!m_downloadPending || !(message.name == m_requestedName)) {
        std::fprintf(stderr, "Cloud: a profile copy nobody asked for was dropped\n");
        return;
    }
    // The request ends here whatever follows, so a refused copy doesn't block the next download.
    m_downloadPending = false;
    const Vesk::String localName = GetLocalProfileName(message.name);
    const Vesk::String archive = Vesk::FromBase64(message.file);
    std::vector<Vesk::String> entries;
    // Only the names are read at this point. An empty local name, an unreadable archive or a
    // single entry outside the synchronised files rejects the copy before anything is written.
    bool valid = !localName.IsEmpty() && Vesk::ListArchiveEntries(archive.CStr(), archive.Length(), Vesk::UnzipLimits{}, entries);
    for (const Vesk::String& entry : entries) valid = valid && IsSyncedEntry(entry);
    const bool applied = valid && (m_downloadMode == kCloudMerge ? Merge(localName, archive)
                                                                 : Replace(localName, archive, message.configuration.Get()));
    Raise(new ServerProfileDownloadStatusEvent(applied ? kCloudApplied : kCloudNotApplied));
    if (!applied || m_downloadMode == kCloudMerge) return;
    Profiles* profiles = GetProfiles();
    // The store now holds a new object under this name, so it is looked up again. Whether it is
    // linked comes from the downloaded record.
    Profile* replaced = profiles ? profiles->GetProfile(localName) : nullptr;
    if (replaced && replaced->IsLinked()) OnProfileReplaced(replaced);
}

bool ProfilesCloudData::Replace(const Vesk::String& localName, const Vesk::String& archive, const Vesk::Config* record)
{
    Profiles* profiles = GetProfiles();
    // Unpacking comes first, so a bad archive fails while the local profile is still untouched.
    if (!profiles || !UnpackInto(archive, kIncomingFolder)) return false;
    Vesk::RefPtr<Profile> profile = profiles->CreateProfile(localName);
    profile->Load(record);
    // The record brings its own name, which may be the cloud one. The local name has to win, as
    // both the folder and the key in the store are derived from it.
    profile->SetName(localName);
    // The new folder takes the old one's place; the old goes only after.
    const std::string folder = Vesk::RamFolderHostPath(profile->GetDirectory());
    const std::string incoming = Vesk::RamFolderHostPath(kIncomingFolder);
    const std::string outgoing = Vesk::RamFolderHostPath(kOutgoingFolder);
    // A leftover from an earlier run has to go, since a folder can't be renamed onto one that
    // still has files in it.
    Vesk::RemoveRamFolder(kOutgoingFolder);
    if (folder.empty() || incoming.empty() || outgoing.empty()) {
        Vesk::RemoveRamFolder(kIncomingFolder);
        return false;
    }
    // This fails when the profile has no folder here yet, as on a first download; then there is
    // nothing to put back later.
    const bool moved = std::rename(folder.c_str(), outgoing.c_str()) == 0;
    if (std::rename(incoming.c_str(), folder.c_str()) != 0) {
        if (moved) std::rename(outgoing.c_str(), folder.c_str());
        Vesk::RemoveRamFolder(kIncomingFolder);
        return false;
    }
    // The store can still refuse: with "Anna" stored, a copy named "ANNA" isn't found and is then
    // turned down as taken. The new folder is removed first to free the path, and the old one is
    // moved back. On success the profile also becomes the active one.
    if (profiles->ReplaceProfile(profile.Get()) != kProfileOk) {
        Vesk::RemoveRamFolder(profile->GetDirectory());
        if (moved) std::rename(outgoing.c_str(), folder.c_str());
        return false;
    }
    Vesk::RemoveRamFolder(kOutgoingFolder);
    return true;
}

bool ProfilesCloudData::Merge(const Vesk::String& localName, const Vesk::String& archive)
{
    // A temporary profile serves only to work out the folder; the store isn't asked.
    const Vesk::String folder = Profile(localName).GetDirectory();
    const Vesk::String mergeFolder = folder + kCloudMergeFolder;
    if (!UnpackInto(archive, mergeFolder)) return false;
    // The override does the actual merging. True means only that the files were handed over, and
    // the merge folder stays until the next merge clears it.
    MergeDownloadedData(folder, mergeFolder);
    return true;
}

// --- upload -----------------------------------------------------------------------------------

bool ProfilesCloudData::CollectProfileFiles(const Vesk::String& localName)
{
    Profiles* profiles = GetProfiles();
    Profile* profile = profiles ? profiles->GetProfile(localName) : nullptr;
    if (!profile) return false;
    const Vesk::String folder = profile->GetDirectory();
    // Has to come before the files are gathered, because it may write some of them.
    PrepareSyncedFiles(folder);
    Vesk::FileList files(folder);
    const std::vector<Vesk::String> synced = GetSyncedFiles();
    if (synced.empty()) files.AddDirectory("", true);
    for (const Vesk::String& name : synced) {
        // A listed file that doesn't exist yet is passed over, so a new profile can still be
        // uploaded.
        if (name.IsEmpty() || !Vesk::File::Exists((folder + name).CStr())) continue;
        if (name.CharAt(name.Length() - 1) == '/')
            files.AddDirectory(name, true);
        else
            files.AddFile(name);
    }
    files.WriteZip((Vesk::String("ram://") + kCloudUploadZip).CStr());
    // True says that the profile exists; UploadProfile finds out whether there is a zip by reading
    // it.
    return true;
}

void ProfilesCloudData::UploadProfile(const Vesk::String& localName, int64_t timeStamp)
{
    if (m_uploadPending) return;
    Profiles* profiles = GetProfiles();
    Profile* profile = profiles ? profiles->GetProfile(localName) : nullptr;
    if (!profile || !CollectProfileFiles(localName)) return;
    const Vesk::String zipPath = Vesk::String("ram://") + kCloudUploadZip;
    std::string bytes;
    const bool read = Vesk::ReadFileBytes(zipPath.CStr(), bytes);
    // Deleted whether or not the read worked, so no old archive is left for the next upload to
    // pick up.
    s3eFileDelete(zipPath.CStr());
    if (!read) return;
    UploadProfileMsg upload;
    upload.file = Vesk::ToBase64(bytes.data(), int(bytes.size()));
    upload.name = GetCloudProfileName(localName);
    upload.device = "";
    upload.timeStamp = timeStamp;
    // The record as the index keeps it: the account without its digests.
    upload.configuration = profile->Save();
    // If sending fails, nothing is pending and the list stays as it was.
    if (!Send(upload)) return;
    m_uploadPending = true;
    // Kept aside until the acknowledgement, which is handled without any name of its own; this
    // entry tells which upload it was.
    m_pendingEntry = CloudProfileEntry{upload.name, timeStamp, upload.device};
}

void ProfilesCloudData::UploadActiveProfile(int64_t timeStamp)
{
    Profiles* profiles = GetProfiles();
    Profile* profile = profiles ? profiles->GetActiveProfile() : nullptr;
    if (profile && profile->IsLinked()) UploadProfile(profile->GetName(), timeStamp);
}

void ProfilesCloudData::OnUploadAck()
{
    // An acknowledgement without an upload under way would add an outdated entry.
    if (!m_uploadPending) return;
    // The older entry of the same name is replaced. With Anna at 10 and Ben at 5, an upload of
    // Anna at 20 leaves Ben at 5, then Anna at 20.
    for (auto it = m_list.begin(); it != m_list.end();)
        it = it->name == m_pendingEntry.name ? m_list.erase(it) : it + 1;
    m_list.push_back(m_pendingEntry);
    m_uploadPending = false;
    Raise(new ServerProfileUploadStatusEvent(kCloudApplied, m_list));
}

}  // namespace Duv
