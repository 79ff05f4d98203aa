// The profiles store: the result codes of adding and choosing profiles,
// folder names that no profile name can lead outside "profiles/", and the
// index written whole and read back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/core/File.h"
#include "framework/services/profiles/Profiles.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"

namespace {

using Duv::Profile;
using Duv::Profiles;
using Vesk::RefPtr;

// Every test gets a new fixture with two empty temporary directories behind the rom and ram
// drives. What the store writes under "profiles/" is therefore looked up on disk as ram /
// "profiles/...", and no index passes from one test to the next.
class ProfilesTest : public ::testing::Test {
protected:
    // A fatal failure inside a helper only returns from that helper; the macro makes it end SetUp
    // too, and GoogleTest then skips the test body.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram)); }
    void TearDown() override { drives.Stop(); }

    // Declared before the drives, so both directories are destroyed after them.
    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
};

TEST_F(ProfilesTest, AddingAndChoosingAnswerTheirCodes)
{
    RefPtr<Profiles> store(new Profiles());
    // The "á" is the two UTF-8 bytes c3 a1, and each byte is escaped by itself; the dot becomes
    // %2e, which gives Nov%c3%a1k%2eJ.
    RefPtr<Profile> first(new Profile("Novák.J"));
    {
        // The block limits the umask object to the call that makes the folder, whose mode is
        // checked below.
        civtest::CommonUmask umask;
        EXPECT_EQ(Duv::kProfileOk, store->AddProfile(first));
    }
    EXPECT_EQ(Vesk::String("profiles/Nov%c3%a1k%2eJ/"), first->GetDirectory());
    // Its folder is made at once, the user's alone; no game configures a
    // folder of saved games here.
    EXPECT_EQ(0700, civtest::PermissionsOf(ram / "profiles/Nov%c3%a1k%2eJ"));
    EXPECT_FALSE(civtest::FileExists(ram / "profiles/Nov%c3%a1k%2eJ/saves"));
    // Nobody has chosen a profile yet: adding the first one is enough to make it active.
    EXPECT_EQ(first.Get(), store->GetActiveProfile());

    struct Case {
        const char* name;
        int32_t result;
    };
    // The cases run in order against the store that already holds "Novák.J". "novák.j" differs in
    // ASCII case only and counts as the same name; "NOVÁK.J" also has Á (c3 81) for á (c3 a1) and
    // is accepted, so names are compared without regard to case for ASCII letters alone.
    for (const Case& c : {Case{"novák.j", Duv::kProfileNameTaken}, Case{"NOVÁK.J", Duv::kProfileOk},
                          Case{"", Duv::kProfileNameEmpty}}) {
        // Held here: a refused profile is not the store's (it leaked).
        RefPtr<Profile> candidate(new Profile(c.name));
        EXPECT_EQ(c.result, store->AddProfile(candidate)) << c.name;
    }
    // A null profile and an index out of range both answer kProfileMissing, while a profile or a
    // name that the store does not hold answers kProfileUnknown.
    EXPECT_EQ(Duv::kProfileMissing, store->AddProfile(nullptr));
    RefPtr<Profile> stranger(new Profile("stranger"));
    EXPECT_EQ(Duv::kProfileUnknown, store->SetActiveProfile(stranger));
    EXPECT_EQ(Duv::kProfileUnknown, store->SetActiveProfileByName("nobody"));
    // Two profiles were accepted above, so index 5 lies past the end.
    EXPECT_EQ(Duv::kProfileMissing, store->SetActiveProfileAt(5));

    // Choosing the active profile again changes nothing, not even its use time.
    ASSERT_EQ(Duv::kProfileOk, store->SetActiveProfileByName("Novák.J"));
    Profile* active = store->GetActiveProfile();
    // An arbitrary old time: had the next call stamped the profile with the current time, 1234
    // would be gone.
    active->SetUseTime(1234);
    EXPECT_EQ(Duv::kProfileOk, store->SetActiveProfile(active));
    EXPECT_EQ(1234, active->GetUseTime());
}

TEST_F(ProfilesTest, NoNameLeadsOutsideTheProfilesFolder)
{
    struct Case {
        const char* name;
        const char* folder;
    };
    // Letters, digits, "-" and "_" stay; each other byte here becomes "%" and two lower-case hex
    // digits. "../x" gives 2e, 2e, 2f and so %2e%2e%2fx, which leaves no slash or dot of the name
    // to act as a path. The tab shows that small values are padded to two digits.
    for (const Case& c : {Case{"../x", "profiles/%2e%2e%2fx/"}, Case{"a/b\\c", "profiles/a%2fb%5cc/"},
                          Case{"ram://x", "profiles/ram%3a%2f%2fx/"}, Case{"Ann Lee-2_b", "profiles/Ann%20Lee-2_b/"},
                          Case{"\t", "profiles/%09/"}})
        EXPECT_EQ(Vesk::String(c.folder), Profile(c.name).GetDirectory()) << c.name;
}

TEST_F(ProfilesTest, TheIndexIsReadBackWithItsActiveProfile)
{
    {
        // The first store lives in this block only, so the second one can know the profiles from
        // the disk alone.
        RefPtr<Profiles> store(new Profiles());
        RefPtr<Profile> ann(new Profile("Ann"));
        ann->SetGender(1);
        ann->SetFavouriteColour(2);
        ann->SetAvatar("avatars/common/08.png");
        ASSERT_EQ(Duv::kProfileOk, store->AddProfile(ann));
        ASSERT_EQ(Duv::kProfileOk, store->AddProfile(new Profile("Bob")));
        // Save was never called: AddProfile itself has written the index, and no temporary file
        // may be left beside it.
        EXPECT_TRUE(civtest::FileExists(ram / "profiles/profiles_config.v2"));
        EXPECT_FALSE(civtest::FileExists(ram / "profiles/profiles_config.v2.tmp"));
    }
    RefPtr<Profiles> again(new Profiles());
    ASSERT_TRUE(again->Load());
    ASSERT_EQ(2, again->GetProfileCount());
    ASSERT_TRUE(again->GetActiveProfile());
    // Neither profile was chosen explicitly; Bob, added last, is the active one.
    EXPECT_EQ(Vesk::String("Bob"), again->GetActiveProfile()->GetName());
    Profile* ann = again->GetProfile("Ann");
    ASSERT_TRUE(ann);
    EXPECT_EQ(1, ann->GetGender());
    EXPECT_EQ(2, ann->GetFavouriteColour());
    EXPECT_EQ(Vesk::String("avatars/common/08.png"), ann->GetAvatar());
    EXPECT_GT(ann->GetUseTime(), 0);

    EXPECT_EQ(Duv::kProfileOk, again->RemoveProfile("Bob"));
    // Removing the active profile passes the role to the one that remains.
    EXPECT_EQ(ann, again->GetActiveProfile());
    EXPECT_EQ(Duv::kProfileUnknown, again->RemoveProfile("Bob"));
}

TEST_F(ProfilesTest, TheOnlineAccountIsKeptWithItsFlagsButNeverItsPassword)
{
    RefPtr<Profile> ann(new Profile("Ann"));
    RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount());
    account->SetLogin("ann");
    // Both values must be non-empty, because a search for an empty string succeeds at position 0
    // and would fail the checks below.
    account->password = "1e877091092d5fb529c30b7c95c1a264";
    account->password2 = "5eb65d433a752f20d1da4eb86c784c8a";
    // The account is attached before the flags are set, since they belong to it; the offline mode
    // set on the profile shows up in this same account object.
    ann->SetOnlineAccount(account);
    ann->SetLinked(true);
    ann->SetLinkAttempted(true);
    ann->SetOfflineMode(true);
    EXPECT_EQ(Vesk::kOnlineOffline, account->onlineStatus);
    const RefPtr<Vesk::Config> record = ann->Save();
    Vesk::String yaml;
    record->ToYaml(yaml);
    const std::string text = yaml.CStr();
    // The whole text is searched instead of one key, so a password stored under any name would be
    // found.
    EXPECT_EQ(std::string::npos, text.find(account->password.CStr()));
    EXPECT_EQ(std::string::npos, text.find(account->password2.CStr()));

    RefPtr<Profile> back(new Profile());
    back->Load(record);
    ASSERT_TRUE(back->GetOnlineAccount());
    EXPECT_EQ(Vesk::String("ann"), back->GetOnlineAccount()->login);
    EXPECT_TRUE(back->GetOnlineAccount()->password.IsEmpty());
    EXPECT_TRUE(back->IsLinked());
    EXPECT_TRUE(back->IsLinkAttempted());
    EXPECT_TRUE(back->IsOfflineMode());

    // The flags belong to the account: without one they are not read.
    RefPtr<Vesk::Config> withoutAccount(new Vesk::ConfigMapping());
    // Everything but the account is copied, the flags' own keys included. The false answers below
    // thus come from the missing account and not from missing flags.
    for (const auto& [key, value] : record->GetMap())
        if (key != Vesk::String("online_account")) withoutAccount->Set(key.CStr(), value);
    RefPtr<Profile> bare(new Profile());
    bare->Load(withoutAccount);
    EXPECT_FALSE(bare->GetOnlineAccount());
    EXPECT_FALSE(bare->IsLinked());
    EXPECT_FALSE(bare->IsOfflineMode());
}

// The index holds each profile's sign-in tokens: no other user of the
// machine may read it.
TEST_F(ProfilesTest, TheIndexWithTheTokensIsReadableByItsOwnerOnly)
{
    RefPtr<Profiles> store(new Profiles());
    RefPtr<Profile> ann(new Profile("Ann"));
    RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount());
    account->SetLogin("ann");
    account->tokenClient = "tc-1";
    account->tokenOnetime = "to-1";
    ann->SetOnlineAccount(account);
    ASSERT_EQ(Duv::kProfileOk, store->AddProfile(ann));
    // AddProfile has already written the index, so this second write checks the mode of a file
    // that is replaced as well.
    ASSERT_TRUE(store->Save());
    struct stat info {};
    ASSERT_EQ(::stat((ram / "profiles/profiles_config.v2").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
    // owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ProfilesTest, ARecordWithoutCustomDataHasNoneAndMissingValuesAreNotFound)
{
    RefPtr<Vesk::Config> record(new Vesk::ConfigMapping());
    record->SetString("name", "Ann");
    RefPtr<Profile> ann(new Profile());
    ann->Load(record);
    EXPECT_FALSE(ann->GetCustomData());
    RefPtr<Vesk::Config> custom(new Vesk::ConfigMapping());
    custom->SetString("has_rated", "true");
    ann->SetCustomData(custom);
    EXPECT_TRUE(ann->GetCustomValue("has_rated"));
    // The custom data exists by now, but this key does not: the lookup finds nothing and makes no
    // default.
    EXPECT_FALSE(ann->GetCustomValue("do_not_want_rate"));
}

// An index written in the older form (plain binary, no extension) is read
// once, kept byte for byte as "profiles_config_2" and saved in the current form.
TEST_F(ProfilesTest, TheOlderIndexIsConvertedOnceAndItsBytesKept)
{
    {
        RefPtr<Profiles> store(new Profiles());
        ASSERT_EQ(Duv::kProfileOk, store->AddProfile(new Profile("Ann")));
        // The name is given without extension although only the ".v2" file is on the disk; the
        // next step writes the same tree under the plain name.
        RefPtr<Vesk::Config> index = Vesk::Config::LoadBinary(Duv::kProfilesIndex);
        ASSERT_TRUE(index);
        ASSERT_TRUE(index->SaveBinaryFile(Duv::kProfilesIndex, 0));
        // With the current form deleted, the older file is the only index that Load can find.
        Vesk::File::Delete((std::string(Duv::kProfilesIndex) + ".v2").c_str());
        ASSERT_FALSE(civtest::FileExists(ram / "profiles/profiles_config.v2"));
    }
    // Read before Load, which moves the file away.
    const std::string older = civtest::ReadFile(ram / "profiles/profiles_config");
    ASSERT_FALSE(older.empty());

    RefPtr<Profiles> again(new Profiles());
    ASSERT_TRUE(again->Load());
    ASSERT_TRUE(again->GetProfile("Ann"));
    EXPECT_FALSE(civtest::FileExists(ram / "profiles/profiles_config"));
    EXPECT_EQ(older, civtest::ReadFile(ram / "profiles/profiles_config_2"));
    EXPECT_TRUE(civtest::FileExists(ram / "profiles/profiles_config.v2"));
    // Converted once: the next start reads the current form alone.
    EXPECT_FALSE(Profiles::ConvertOlderIndex());
    RefPtr<Profiles> third(new Profiles());
    ASSERT_TRUE(third->Load());
    EXPECT_TRUE(third->GetProfile("Ann"));
}

TEST_F(ProfilesTest, TheAccountFlagsAreStoredAsBooleans)
{
    RefPtr<Profile> ann(new Profile("Ann"));
    ann->SetOnlineAccount(new Vesk::OnlineAccount());
    ann->SetLinked(true);
    const RefPtr<Vesk::Config> record = ann->Save();
    // Only "linked" was set; the other two must still be written, and as booleans.
    for (const char* key : {"linked", "linkAttempt", "offlineMode"}) {
        const Vesk::Config* flag = record->Get(key);
        ASSERT_TRUE(flag) << key;
        EXPECT_EQ(Vesk::Config::KIND_BOOL, flag->GetKind()) << key;
    }
    // Each default is the opposite of the expected value, so a missing key cannot pass for a
    // stored one.
    EXPECT_TRUE(record->GetBool("linked", false));
    EXPECT_FALSE(record->GetBool("offlineMode", true));
}

}  // namespace
