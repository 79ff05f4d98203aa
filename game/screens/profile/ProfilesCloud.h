#pragma once
// The game's cloud copy of a profile: what travels is the challenge
// progress of the three card sets, as YAML text; an account has one copy,
// named by its login, which is that of the current profile. On each list
// from the server the copy and the local progress are compared by their
// stamps: a copy that differs is downloaded and merged (and the merged
// progress uploaded again); without a copy the progress is uploaded.
#include <cstdint>

#include "framework/services/profiles/ProfilesCloudData.h"

namespace Zov {

class ProfilesCloudData : public Duv::ProfilesCloudData {
public:
    explicit ProfilesCloudData(std::function<Duv::Profiles*()> profiles);
    ~ProfilesCloudData() override;

    // Asks for the list when the current profile is linked to its account.
    void OnLogin(Vesk::OnlineAccount* account) override;
    void RequestProfilesList();
    void OnProfilesList(const Duv::ServerProfilesListMsg& message) override;
    // The signed-in login, whatever the local name.
    Vesk::String GetCloudProfileName(const Vesk::String& localName) const override;
    // The current profile's name, whatever the cloud name.
    Vesk::String GetLocalProfileName(const Vesk::String& cloudName) const override;
    void MergeDownloadedData(const Vesk::String& profileFolder, const Vesk::String& mergeFolder) override;
    // The three state files as YAML text.
    std::vector<Vesk::String> GetSyncedFiles() const override;
    // Each state file written as YAML beside its binary form.
    void PrepareSyncedFiles(const Vesk::String& profileFolder) override;
    void OnProfileReplaced(Duv::Profile* profile) override;
    // Uploads the current profile with the set's stamp (stamped now when it
    // had none) when the set has a state file.
    void UploadChallengeSet(uint8_t set);

private:
    Duv::Profile* CurrentProfile() const;
};

}  // namespace Zov
