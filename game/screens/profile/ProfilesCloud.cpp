/*
 * Keeps the signed-in account's cloud copy and the local challenge progress in step. Login leads
 * to a request for the server's list, and the answer in OnProfilesList decides between a download
 * with merge, an upload, or nothing when the stamps agree. A finished download comes back through
 * MergeDownloadedData, which stamps the result and uploads it. The stamps in the state files are
 * the shared state that these decisions rest on.
 */
#include "game/screens/profile/ProfilesCloud.h"

#include <algorithm>

#include "engine/core/Config.h"
#include "framework/app/game/Game.h"
#include "framework/services/achievements/Achievements.h"
#include "game/challenges/ChallengesStore.h"

namespace Zov {

namespace {

const uint8_t kSets[] = {kChallengesOriginal, kChallengesExpansion, kChallengesMix};
// Names without extension: PrepareSyncedFiles loads them as they are, GetSyncedFiles adds ".yaml".
// The array is not indexed together with kSets, but a set added there needs its file here to
// travel.
const char* const kStateFiles[] = {"saves/challenges_state", "saves/challenges_exp_state",
                                   "saves/challenges_mix_state"};

}  // namespace

ProfilesCloudData::ProfilesCloudData(std::function<Duv::Profiles*()> profiles)
    : Duv::ProfilesCloudData(std::move(profiles), {})
{
}

ProfilesCloudData::~ProfilesCloudData() = default;

Duv::Profile* ProfilesCloudData::CurrentProfile() const
{
    Duv::Profiles* profiles = GetProfiles();
    return profiles ? profiles->GetActiveProfile() : nullptr;
}

void ProfilesCloudData::OnLogin(Vesk::OnlineAccount* account)
{
    Duv::ProfilesCloudData::OnLogin(account);
    RequestProfilesList();
}

void ProfilesCloudData::RequestProfilesList()
{
    Duv::Profile* profile = CurrentProfile();
    if (profile && profile->IsLinked()) Send(Duv::AskProfilesList());
}

Vesk::String ProfilesCloudData::GetCloudProfileName(const Vesk::String&) const
{
    return GetAccount() ? GetAccount()->login : Vesk::String();
}

Vesk::String ProfilesCloudData::GetLocalProfileName(const Vesk::String&) const
{
    Duv::Profile* profile = CurrentProfile();
    return profile ? profile->GetName() : Vesk::String();
}

void ProfilesCloudData::OnProfilesList(const Duv::ServerProfilesListMsg& message)
{
    Duv::ProfilesCloudData::OnProfilesList(message);
    const Vesk::String login = GetCloudProfileName(Vesk::String());
    if (login.IsEmpty()) return;
    for (const Duv::CloudProfileEntry& entry : GetList()) {
        if (!(entry.name == login)) continue;
        int64_t local = 0;
        // The newest set stands for the whole profile: stamps 100, 250 and 0 give 250.
        for (uint8_t set : kSets) local = std::max(local, ReadChallengesStateTimestamp(set));
        // Either side newer: the two are merged, then uploaded.
        if (local != entry.time) RequestDownload(entry.name, Duv::kCloudMerge);
        return;
    }
    for (uint8_t set : kSets) UploadChallengeSet(set);
}

void ProfilesCloudData::UploadChallengeSet(uint8_t set)
{
    Duv::Profile* profile = CurrentProfile();
    const Vesk::String path = GetChallengesStatePath(set);
    if (!profile || path.IsEmpty() || !Vesk::Config::FileExists(path.CStr(), "yaml")) return;
    int64_t stamp = ReadChallengesStateTimestamp(set);
    if (stamp == 0) {
        // The new stamp is written locally as well as uploaded; otherwise the set would still read
        // 0 at the next comparison.
        stamp = ChallengesNow();
        StampChallengesState(stamp, set);
    }
    UploadProfile(profile->GetName(), stamp);
}

void ProfilesCloudData::MergeDownloadedData(const Vesk::String& profileFolder, const Vesk::String& mergeFolder)
{
    // One clock reading serves the sets and the upload. Separate readings could leave the local
    // maximum different from the uploaded stamp, which OnProfilesList takes as a reason to
    // download again.
    const int64_t now = ChallengesNow();
    MergeChallengesStates(profileFolder, mergeFolder);
    for (uint8_t set : kSets) StampChallengesState(now, set);
    if (Duv::Profile* profile = CurrentProfile()) UploadProfile(profile->GetName(), now);
    Raise(new Duv::ProfilesMergeCompletedEvent);
}

std::vector<Vesk::String> ProfilesCloudData::GetSyncedFiles() const
{
    std::vector<Vesk::String> files;
    for (const char* name : kStateFiles) files.push_back(Vesk::String(name) + ".yaml");
    return files;
}

void ProfilesCloudData::PrepareSyncedFiles(const Vesk::String& profileFolder)
{
    for (const char* name : kStateFiles) {
        const Vesk::String path = profileFolder + name;
        Vesk::RefPtr<Vesk::Config> tree = Vesk::Config::LoadBinary(path.CStr());
        if (tree) tree->SaveYaml((Vesk::String("ram://") + path + ".yaml").CStr());
    }
}

void ProfilesCloudData::OnProfileReplaced(Duv::Profile*)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Vesk::DataProvider> found = game ? game->FindDataProvider(Duv::kAchievementsTypeName) : nullptr;
    if (auto* achievements = dynamic_cast<Duv::Achievements*>(found.Get())) achievements->ResetSynchronization();
}

}  // namespace Zov
