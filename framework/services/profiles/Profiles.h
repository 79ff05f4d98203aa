#pragma once
// Local profiles: everyone who plays on this machine has one, with a name,
// a picture, a gender, a favourite colour and a folder of their own for
// saved games. The store keeps them by name, knows the active one and
// writes them all into one index on the writable drive.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/net/OnlineAccount.h"

namespace Duv {

// Result codes of the store.
enum ProfileResult : int32_t {
    kProfileOk = 0,
    kProfileNameTaken = 1,
    kProfileUnknown = 2,
    kProfileMissing = 3,
    kProfileNameEmpty = 4,
};

inline constexpr char kProfilesIndex[] = "profiles/profiles_config";
// The older index's bytes, kept once it was converted.
inline constexpr char kProfilesIndexBackup[] = "profiles/profiles_config_2";

class Profile : public Vesk::RefCount {
public:
    Profile() = default;
    explicit Profile(const Vesk::String& name) : m_name(name) {}
    virtual ~Profile();

    virtual void Load(const Vesk::Config* record);
    virtual Vesk::RefPtr<Vesk::Config> Save() const;

    // "profiles/" + the escaped name + "/": letters, digits, "-" and "_"
    // stay, every other byte becomes "%" and two lower-case hex digits, so
    // no name can reach outside the profiles folder.
    Vesk::String GetDirectory() const;
    static Vesk::String EscapeName(const Vesk::String& name);

    const Vesk::String& GetName() const { return m_name; }
    void SetName(const Vesk::String& name) { m_name = name; }
    const Vesk::String& GetAvatar() const { return m_avatar; }
    void SetAvatar(const Vesk::String& avatar) { m_avatar = avatar; }
    int32_t GetGender() const { return m_gender; }
    void SetGender(int32_t gender) { m_gender = gender; }
    int32_t GetFavouriteColour() const { return m_colour; }
    void SetFavouriteColour(int32_t colour) { m_colour = colour; }
    bool IsRightHanded() const { return m_rightHanded; }
    void SetRightHanded(bool right) { m_rightHanded = right; }
    bool IsChatEnabled() const { return m_chat; }
    void SetChatEnabled(bool on) { m_chat = on; }
    bool IsOfflineMode() const { return m_offline; }
    // Going offline also marks the account offline.
    void SetOfflineMode(bool offline);
    // The online account, kept in its storage form (never its password
    // digests); the linked, link-attempt and offline flags go with it.
    Vesk::OnlineAccount* GetOnlineAccount() const { return m_account.Get(); }
    void SetOnlineAccount(Vesk::OnlineAccount* account) { m_account = account; }
    bool IsLinked() const { return m_linked; }
    void SetLinked(bool linked) { m_linked = linked; }
    bool IsLinkAttempted() const { return m_linkAttempt; }
    void SetLinkAttempted(bool attempted) { m_linkAttempt = attempted; }
    int64_t GetUseTime() const { return m_useTime; }
    void SetUseTime(int64_t time) { m_useTime = time; }
    Vesk::Config* GetCustomData() const { return m_custom.Get(); }
    void SetCustomData(Vesk::Config* data) { m_custom = data; }
    // The custom data's value of that key, or null.
    const Vesk::Config* GetCustomValue(const char* key) const;

private:
    Vesk::String m_name;
    int32_t m_gender = 0;
    Vesk::String m_avatar;
    int32_t m_colour = 3;
    bool m_rightHanded = true;
    bool m_chat = true;
    bool m_offline = false;
    bool m_linked = false;
    bool m_linkAttempt = false;
    Vesk::RefPtr<Vesk::OnlineAccount> m_account;
    Vesk::RefPtr<Vesk::Config> m_custom;
    int64_t m_useTime = 0;
};

class Profiles : public Vesk::RefCount {
public:
    // Told when another profile becomes the active one.
    using ActiveChanged = void (*)(void* user);

    Profiles() = default;
    virtual ~Profiles();

    // Reads the index (converting the older extension-less form first); an
    // absent or unreadable one leaves the store as it is.
    virtual bool Load();
    // The older index, when there is one, saved in the current form; its
    // bytes are kept as kProfilesIndexBackup. True when converted.
    static bool ConvertOlderIndex();
    // Writes the index whole; false when it could not be written.
    bool Save() const;
    virtual Vesk::RefPtr<Profile> CreateProfile(const Vesk::String& name) const;

    virtual int32_t AddProfile(Profile* profile);
    virtual int32_t SetActiveProfile(Profile* profile);
    virtual int32_t SetActiveProfileByName(const Vesk::String& name);
    virtual int32_t SetActiveProfileAt(int index);
    int32_t RemoveProfile(const Vesk::String& name);
    // The profile takes the place of the stored one of exactly its name
    // (added when there is none), becomes active and the index is saved;
    // the folder is left to the caller.
    int32_t ReplaceProfile(Profile* profile);

    Profile* GetActiveProfile() const { return m_active.Get(); }
    Profile* GetProfile(const Vesk::String& name) const;
    // In name order.
    Profile* GetProfileAt(int index) const;
    // Most recently used first; equal times in name order.
    std::vector<Profile*> GetProfilesByUseTime() const;
    int GetProfileCount() const { return int(m_profiles.size()); }
    void SetActiveChanged(ActiveChanged callback, void* user)
    {
        m_activeChanged = callback;
        m_activeChangedUser = user;
    }

private:
    std::map<Vesk::String, Vesk::RefPtr<Profile>> m_profiles;
    Vesk::RefPtr<Profile> m_active;
    ActiveChanged m_activeChanged = nullptr;
    void* m_activeChangedUser = nullptr;
};

}  // namespace Duv
