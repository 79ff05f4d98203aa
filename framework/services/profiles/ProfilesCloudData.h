#pragma once
// Cloud copies of local profiles on the game server: the list of an
// account's copies, the upload of a profile (its record and a zip of the
// synchronised files of its folder) and the download of one copy, which
// either replaces the local profile or is handed to the game to merge.
//
// A download is taken only while one is pending and only for the name that
// was asked for; its archive must hold nothing but synchronised files and
// stay within the size caps. A replaced profile is kept, record and folder,
// until the new one is complete: the copy is unpacked beside it and swapped
// in at the end. The archive travels as base64 text, so that every byte
// survives the text forms of the messages. The record never carries the
// account's password digests.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/lobby/SocialMessages.h"
#include "framework/services/profiles/Profiles.h"
#include "framework/services/social/NamedDataEvent.h"
#include "framework/services/social/SocialService.h"

namespace Duv {

extern const char kProfilesCloudDataTypeName[];                 // "ProfilesCloudData"
extern const char kServerProfiledListEventName[];               // "ServerProfiledListEvent"
extern const char kServerProfileDownloadStatusEventName[];      // "ServerProfileDownloadStatusEvent"
extern const char kServerProfileUploadStatusEventName[];        // "ServerProfileUploadStatusEvent"
extern const char kProfilesMergeCompletedEventName[];           // "ProfilesMergeCompletedEvent"
extern const char kCloudUploadZip[];                            // "tmpupload.zip"
extern const char kCloudMergeFolder[];                          // "tmp_merge/"

// Outcomes of a transfer.
enum CloudStatus : int32_t {
    kCloudApplied = 0,
    // Not applied: the connection was lost first, or the copy was refused.
    kCloudNotApplied = 1,
};
enum CloudMode : int32_t { kCloudReplace = 0, kCloudMerge = 1 };

using CloudProfileList = std::vector<CloudProfileEntry>;

class ServerProfiledListEvent : public NamedDataEvent<kServerProfiledListEventName> {
public:
    explicit ServerProfiledListEvent(const CloudProfileList& entries) : list(entries) {}
    const CloudProfileList& list;
};
class ServerProfileDownloadStatusEvent : public NamedDataEvent<kServerProfileDownloadStatusEventName> {
public:
    explicit ServerProfileDownloadStatusEvent(int32_t value) : status(value) {}
    int32_t status;
};
class ServerProfileUploadStatusEvent : public NamedDataEvent<kServerProfileUploadStatusEventName> {
public:
    ServerProfileUploadStatusEvent(int32_t value, const CloudProfileList& entries) : status(value), list(entries) {}
    int32_t status;
    const CloudProfileList& list;
};
class ProfilesMergeCompletedEvent : public NamedDataEvent<kProfilesMergeCompletedEventName> {};

class ProfilesCloudData : public SocialService {
public:
    // The store the profiles are in, and the files of a profile's folder
    // that travel ("name" a file, "name/" a folder; none: the whole folder).
    ProfilesCloudData(std::function<Profiles*()> profiles, std::vector<Vesk::String> syncedFiles);
    ~ProfilesCloudData() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kProfilesCloudDataTypeName; }
    void OnListenerAdded(Vesk::DataListener* listener) override;
    void OnLogin(Vesk::OnlineAccount* account) override;
    void OnDisconnected() override;
    bool OnNetMessage(Vesk::NetMessage* message) override;

    virtual void OnProfilesList(const ServerProfilesListMsg& message);
    virtual Vesk::String GetCloudProfileName(const Vesk::String& localName) const { return localName; }
    virtual Vesk::String GetLocalProfileName(const Vesk::String& cloudName) const { return cloudName; }
    virtual void MergeDownloadedData(const Vesk::String& profileFolder, const Vesk::String& mergeFolder) {}
    virtual std::vector<Vesk::String> GetSyncedFiles() const { return m_syncedFiles; }
    // Writes what the synchronised files are made from, before an upload.
    virtual void PrepareSyncedFiles(const Vesk::String& profileFolder) {}
    // A replaced profile linked to its account (the achievements synchronise again).
    virtual void OnProfileReplaced(Profile* profile) {}

    void RequestDownload(const Vesk::String& cloudName, int32_t mode);
    void UploadProfile(const Vesk::String& localName, int64_t timeStamp);
    // The active profile, when it is linked to its account.
    void UploadActiveProfile(int64_t timeStamp);
    // The archive of the profile's synchronised files; false without the profile.
    bool CollectProfileFiles(const Vesk::String& localName);

    bool IsDownloadPending() const { return m_downloadPending; }
    bool IsUploadPending() const { return m_uploadPending; }
    bool HasList() const { return m_listReceived; }
    const CloudProfileList& GetList() const { return m_list; }
    // True when an archive entry is one of the synchronised files.
    bool IsSyncedEntry(const Vesk::String& name) const;

protected:
    std::vector<std::pair<const char*, int>> ListenedMessages() const override;
    Profiles* GetProfiles() const { return m_profiles ? m_profiles() : nullptr; }
    void Raise(Vesk::DataEvent* event) { Notify(Vesk::RefPtr<Vesk::DataEvent>(event)); }

private:
    void OnDownloadProfile(const DownloadProfileMsg& message);
    void OnUploadAck();
    // False when nothing changed.
    bool Replace(const Vesk::String& localName, const Vesk::String& archive, const Vesk::Config* record);
    bool Merge(const Vesk::String& localName, const Vesk::String& archive);

    std::function<Profiles*()> m_profiles;
    std::vector<Vesk::String> m_syncedFiles;
    bool m_downloadPending = false;
    int32_t m_downloadMode = kCloudReplace;
    Vesk::String m_requestedName;
    bool m_uploadPending = false;
    CloudProfileEntry m_pendingEntry;
    CloudProfileList m_list;
    bool m_listReceived = false;
};

}  // namespace Duv
