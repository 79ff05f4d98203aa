/*
 * Keeps the local player profiles in memory by name and writes them all to one index file.
 * Profiles::Load rebuilds the map from the index, making each object through the virtual
 * CreateProfile and filling it with Profile::Load; Profiles::Save goes the other way through
 * Profile::Save. Adding, replacing, removing or activating a profile saves the index at once,
 * while the setters of a Profile change memory only until the next save. The map owns the
 * profiles, and SetActiveProfile accepts only an object found there under its present name, so a
 * profile has to be stored before it can be activated.
 */
#include "framework/services/profiles/Profiles.h"

#include <algorithm>

#include "engine/app/app/BaseGame.h"
#include "engine/core/Encodings.h"
#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "platform/s3eTimer.h"

namespace Duv {

namespace {

// Used to compare profile names and to recognise the "NONE" marker of the custom data: "Anna" and
// "ANNA" count as the same.
bool SameIgnoringAsciiCase(const Vesk::String& a, const Vesk::String& b)
{
    if (a.Length() != b.Length()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can give
    // for bytes above 127.
    for (int i = 0; i < a.Length(); ++i)
        if (std::tolower(static_cast<unsigned char>(a.CharAt(i))) !=
            std::tolower(static_cast<unsigned char>(b.CharAt(i))))
            return false;
    return true;
}

// The saved games' folder below a profile's folder when the game's
// configuration names one ("savePath"), with its closing separator; "" when
// it names none.
Vesk::String SavedGamesFolder(const Vesk::String& profileFolder)
{
    Vesk::BaseGame* game = Vesk::GetGame();
    const Vesk::String saves = game ? game->GetSavePathSetting() : Vesk::String();
    // Leaving early also protects the look at the last character below. For the profile folder
    // "profiles/Anna/", both "saves" and "saves/" give "profiles/Anna/saves/".
    if (saves.IsEmpty()) return saves;
    const char last = saves.CharAt(saves.Length() - 1);
    return profileFolder + saves + (last == '/' || last == '\\' ? "" : "/");
}

}  // namespace

Profile::~Profile() = default;

// Only going offline touches the account; switching the mode off leaves its online status as it
// was.
void Profile::SetOfflineMode(bool offline)
{
    m_offline = offline;
    if (offline && m_account) m_account->onlineStatus = Vesk::kOnlineOffline;
}

Vesk::String Profile::EscapeName(const Vesk::String& name)
{
    Vesk::String escaped(name);
    return Vesk::UrlEncode(escaped, "-_");
}

// The name "Anna B" gives "profiles/Anna%20B/". An empty name would give "profiles//", the parent
// of all the profiles' folders, which is one reason the store takes no profile without a name.
Vesk::String Profile::GetDirectory() const { return Vesk::String("profiles/") + EscapeName(m_name) + "/"; }

const Vesk::Config* Profile::GetCustomValue(const char* key) const
{
    return m_custom && m_custom->IsMapping() && m_custom->Has(key) ? m_custom->Get(key) : nullptr;
}

void Profile::Load(const Vesk::Config* record)
{
    // A null or malformed record changes nothing. Profiles::Load then sees the empty name it
    // created the profile with and drops it.
    if (!record || !record->IsMapping()) return;
    m_name = record->GetString("name", "");
    m_avatar = record->GetString("avatar", "");
    m_gender = record->GetInt("gender", 0);
    m_colour = record->GetInt("favourite_color", 0);
    m_rightHanded = record->GetBool("is_right_handed", true);
    m_chat = record->GetBool("chat_enabled", true);
    // Without the key the present time stays, which is 0 for a new profile and sorts it behind
    // those already used.
    if (record->Has("useTime")) m_useTime = record->GetInt64("useTime", m_useTime);
    // The account's flags are read only together with the account.
    if (record->HasMapping("online_account")) {
        m_account = new Vesk::OnlineAccount();
        m_account->ReadStorageConfig(record->Get("online_account"));
        m_linked = record->GetBool("linked", false);
        m_linkAttempt = record->GetBool("linkAttempt", false);
        m_offline = record->GetBool("offlineMode", false);
    }
    // Old custom data goes first, so a record without the key, or with the "NONE" that Save
    // writes, leaves none. The node is shared with the loaded tree, not cloned; the const_cast
    // below is needed because the member holds a pointer to non-const.
    m_custom.Reset();
    // The tree answers a missing key with the node itself: ask first.
    if (const Vesk::Config* custom = record->Has("custom_data") ? record->Get("custom_data") : nullptr) {
        if (custom->IsMapping() || custom->IsSequence())
            m_custom = const_cast<Vesk::Config*>(custom);
        else if (!SameIgnoringAsciiCase(custom->AsString(), "NONE"))
            m_custom = const_cast<Vesk::Config*>(custom);
    }
}

Vesk::RefPtr<Vesk::Config> Profile::Save() const
{
    Vesk::RefPtr<Vesk::Config> record(new Vesk::ConfigMapping());
    record->Set("name", new Vesk::ConfigScalar(m_name));
    record->Set("avatar", new Vesk::ConfigScalar(m_avatar));
    record->Set("gender", new Vesk::ConfigScalar(int(m_gender)));
    record->Set("favourite_color", new Vesk::ConfigScalar(int(m_colour)));
    record->Set("is_right_handed", new Vesk::ConfigScalar(m_rightHanded ? "true" : "false"));
    record->Set("chat_enabled", new Vesk::ConfigScalar(m_chat ? "true" : "false"));
    record->Set("linked", new Vesk::ConfigScalar(m_linked));
    record->Set("linkAttempt", new Vesk::ConfigScalar(m_linkAttempt));
    record->Set("offlineMode", new Vesk::ConfigScalar(m_offline));
    record->Set("useTime", new Vesk::ConfigScalar(static_cast<long long>(m_useTime)));
    if (m_account) record->Set("online_account", m_account->WriteStorageConfig().Get());
    // Having no custom data is written out as the scalar "NONE", which Load turns back into a null
    // pointer.
    if (m_custom)
        record->Set("custom_data", m_custom.Get());
    else
        record->Set("custom_data", new Vesk::ConfigScalar("NONE"));
    return record;
}

Profiles::~Profiles() = default;

// Virtual, so that a derived store can supply its own profile type; Load calls it for each record
// in the index.
Vesk::RefPtr<Profile> Profiles::CreateProfile(const Vesk::String& name) const { return new Profile(name); }

bool Profiles::ConvertOlderIndex()
{
    // The older index: the same tree, plain binary, in the file without extension.
    if (!Vesk::File::Exists(kProfilesIndex)) return false;
    Vesk::RefPtr<Vesk::Config> older = Vesk::Config::LoadBinaryFile(kProfilesIndex, 0);
    // An older index that can't be read is left where it is, and nothing is written.
    if (!older) return false;
    // Its bytes stay beside the new index in case the conversion is ever doubted.
    Vesk::CopyFile(kProfilesIndex, kProfilesIndexBackup);
    // With the older file gone, the next Load finds nothing to convert and goes straight to the
    // current index.
    Vesk::File::Delete(kProfilesIndex);
    return older->SaveBinary(kProfilesIndex);
}

bool Profiles::Load()
{
    // The result isn't needed: whether or not something was converted, the current form is read
    // next.
    ConvertOlderIndex();
    Vesk::RefPtr<Vesk::Config> index = Vesk::Config::LoadBinary(kProfilesIndex);
    // The check comes before the clearing, so a failed load keeps the profiles already in memory.
    if (!index || !index->IsMapping()) return false;
    m_profiles.clear();
    m_active.Reset();
    // A missing "profiles" key gives back the index itself, which is a mapping, so the test for a
    // sequence rejects it.
    if (const Vesk::Config* list = index->Get("profiles"); list && list->IsSequence()) {
        for (int i = 0; i < list->GetSize(); ++i) {
            Vesk::RefPtr<Profile> profile = CreateProfile(Vesk::String());
            profile->Load(list->GetItem(i));
            // Nameless records are skipped, and of two records with exactly the same name the
            // later one wins.
            if (!profile->GetName().IsEmpty()) m_profiles[profile->GetName()] = profile;
        }
    }
    if (m_profiles.empty()) return true;
    // Without a recorded choice the first profile in name order is activated in full, with a new
    // use time, a save and the callback. If the recorded name isn't in the store, no profile is
    // active after loading.
    if (!index->Has("activeProfile")) {
        SetActiveProfile(m_profiles.begin()->second.Get());
    } else if (Profile* named = GetProfile(index->GetString("activeProfile", ""))) {
        // Loading is not a change of the active profile: its use time stays.
        m_active = named;
    }
    return true;
}

bool Profiles::Save() const
{
    Vesk::RefPtr<Vesk::Config> index(new Vesk::ConfigMapping());
    // The key is left out when no profile is active, and Load reads its absence as a request to
    // pick the first.
    if (m_active) index->Set("activeProfile", new Vesk::ConfigScalar(m_active->GetName()));
    Vesk::RefPtr<Vesk::Config> list(new Vesk::ConfigSequence());
    for (const auto& [name, profile] : m_profiles) list->Append(profile->Save().Get());
    index->Set("profiles", list.Get());
    return index->SaveBinary(kProfilesIndex);
}

Profile* Profiles::GetProfile(const Vesk::String& name) const
{
    auto it = m_profiles.find(name);
    return it == m_profiles.end() ? nullptr : it->second.Get();
}

Profile* Profiles::GetProfileAt(int index) const
{
    if (index < 0 || index >= int(m_profiles.size())) return nullptr;
    auto it = m_profiles.begin();
    std::advance(it, index);
    return it->second.Get();
}

// The pointers stay owned by the store and last only as long as their profiles do. The map is
// walked in name order and the sort is stable, so equal times keep that order.
std::vector<Profile*> Profiles::GetProfilesByUseTime() const
{
    std::vector<Profile*> list;
    for (const auto& [name, profile] : m_profiles) list.push_back(profile.Get());
    std::stable_sort(list.begin(), list.end(),
                     [](const Profile* a, const Profile* b) { return a->GetUseTime() > b->GetUseTime(); });
    return list;
}

int32_t Profiles::AddProfile(Profile* profile)
{
    if (!profile) return kProfileMissing;
    if (profile->GetName().IsEmpty()) return kProfileNameEmpty;
    // The map's own lookup is exact and would take "ANNA" beside "Anna". Every stored name is
    // compared instead, as their folders would be one and the same on a file system that ignores
    // case.
    for (const auto& [name, existing] : m_profiles)
        if (SameIgnoringAsciiCase(name, profile->GetName())) return kProfileNameTaken;
    m_profiles[profile->GetName()] = profile;
    // This must follow the insertion, since a profile the map doesn't hold is refused. The change
    // callback runs inside this call, before the folders below are created.
    SetActiveProfile(profile);
    Save();
    // The profile's folder, and its saved games' folder where the game
    // configures one; the user's data is the user's alone.
    const Vesk::String folder = profile->GetDirectory();
    Vesk::CreatePrivateDirectories(folder.CStr());
    if (const Vesk::String saves = SavedGamesFolder(folder); !saves.IsEmpty())
        Vesk::CreatePrivateDirectories(saves.CStr());
    return kProfileOk;
}

int32_t Profiles::SetActiveProfile(Profile* profile)
{
    if (!profile) return kProfileMissing;
    // The object itself is compared, not just its name: another object of the same name is
    // refused, and so is a stored one whose name was changed after it was added, because its map
    // key stays the old name.
    if (GetProfile(profile->GetName()) != profile) return kProfileUnknown;
    if (m_active.Get() == profile) return kProfileOk;
    m_active = profile;
    profile->SetUseTime(s3eTimerGetUTC());
    // Saved before the callback, so the listener finds the new choice and its use time already in
    // the index.
    Save();
    if (m_activeChanged) m_activeChanged(m_activeChangedUser);
    return kProfileOk;
}

int32_t Profiles::SetActiveProfileByName(const Vesk::String& name)
{
    Profile* profile = GetProfile(name);
    return profile ? SetActiveProfile(profile) : kProfileUnknown;
}

int32_t Profiles::SetActiveProfileAt(int index)
{
    Profile* profile = GetProfileAt(index);
    return profile ? SetActiveProfile(profile) : kProfileMissing;
}

int32_t Profiles::ReplaceProfile(Profile* profile)
{
    if (!profile) return kProfileMissing;
    if (profile->GetName().IsEmpty()) return kProfileNameEmpty;
    // The counted pointer keeps the old profile alive after its map entry is overwritten, for the
    // comparison below. A name differing only in case isn't found here and goes to AddProfile,
    // which answers kProfileNameTaken.
    Vesk::RefPtr<Profile> old = GetProfile(profile->GetName());
    if (!old) return AddProfile(profile);
    m_profiles[profile->GetName()] = profile;
    // Clearing the active profile makes SetActiveProfile treat this as a real change even if the
    // same object is passed in again; otherwise it would return early, without a new use time or
    // callback.
    if (m_active == old) m_active.Reset();
    SetActiveProfile(profile);
    Save();
    return kProfileOk;
}

int32_t Profiles::RemoveProfile(const Vesk::String& name)
{
    // Holding a reference keeps the profile alive past the erase, for the comparison with the
    // active one.
    Vesk::RefPtr<Profile> profile = GetProfile(name);
    if (!profile) return kProfileUnknown;
    std::string host;
    // Only the escaped folder below "profiles/" is removed.
    if (Vesk::HostPathForWriting(profile->GetDirectory().CStr(), host)) Vesk::RemoveDirectoryTree(host.c_str());
    m_profiles.erase(name);
    if (m_active == profile) {
        m_active.Reset();
        // The first remaining profile in name order takes over, and the callback is told. After
        // the last one is removed there is no active profile.
        if (!m_profiles.empty()) SetActiveProfile(m_profiles.begin()->second.Get());
    }
    Save();
    return kProfileOk;
}

}  // namespace Duv
