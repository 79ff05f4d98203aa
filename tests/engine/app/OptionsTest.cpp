// Persisted options: defaults, the ".v2" form written and read back, the
// YAML form read only when no binary file exists, the downloaded-files list;
// and the game's configuration and options files.
#include "engine/app/options/Options.h"

#include <gtest/gtest.h>

#include "engine/app/app/BaseGame.h"
#include "engine/core/Config.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"

namespace {

using Vesk::Options;
using Vesk::RefPtr;
using Vesk::String;

// GoogleTest builds a fresh fixture for each test, so a file left by one test is never seen by the
// next. The tests write and look up files through the directory paths, while the options and the
// game reach the same places through the drives.
class OptionsTest : public ::testing::Test {
protected:
    // A fatal failure inside Start ends SetUp here, and GoogleTest then skips the test body, so no
    // test runs on drives that did not start.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_rom, m_ram)); }
    void TearDown() override { m_drives.Stop(); }

    // Members are destroyed in reverse order, so the drives object goes before the two directories
    // it was started on.
    civtest::TempDir m_rom, m_ram;
    civtest::QuietFileDrives m_drives;
};

TEST_F(OptionsTest, WithoutAFileEveryGetterGivesItsDefault)
{
    RefPtr<Options> options(new Options("options"));
    EXPECT_FALSE(options->Load("options"));
    EXPECT_EQ(String("EN"), options->GetLanguage());
    EXPECT_FLOAT_EQ(0.5f, options->GetMusicVolume());
    EXPECT_FLOAT_EQ(0.5f, options->GetSoundVolume());
    EXPECT_TRUE(options->IsRightHanded());
    EXPECT_TRUE(options->GetDownloadedFiles().empty());
    EXPECT_TRUE(options->GetBool("fullscreen", true));
    EXPECT_EQ(1024, options->GetInt("w_wide", 1024));
    EXPECT_EQ(1536318765LL, options->GetInt64("profile_win_timestamp", 1536318765LL));
    // A failed load still leaves a settings object behind, which is what lets later code use it
    // without a null check.
    ASSERT_TRUE(options->GetSettings());
}

TEST_F(OptionsTest, SettingsWrittenToTheBinaryFormReadBackWithTheirTypes)
{
    {
        // The inner block drops this object before the second one is made, so the values checked
        // below can come only from the file. The name given here is the one that Save without an
        // argument writes under.
        RefPtr<Options> options(new Options("options"));
        // With false as the last argument the change stays in memory; the Save at the end of the
        // block writes everything together.
        options->SetLanguage("DE", false);
        options->SetMusicVolume(0.25f, false);
        options->SetSoundVolume(0.75f, false);
        options->SetString("hand", "left");
        options->SetBool("fullscreen", false);
        options->SetInt("w_wide", 1600);
        // This value does not fit in 32 bits, so a store or read that narrowed it would fail the
        // check below.
        options->SetInt64("profile_win_timestamp", 1700000000123LL);
        options->SetFloat("uiScale", 1.25f);
        options->SetDownloadedFiles({"b.zip", "a.zip"}, false);
        options->Save();
    }
    EXPECT_TRUE(civtest::FileExists(m_ram / "options.v2"));
    EXPECT_FALSE(civtest::FileExists(m_ram / "options.yaml"));

    // No Load call follows: giving the name to the constructor is enough to have the saved values
    // read.
    RefPtr<Options> back(new Options("options"));
    EXPECT_EQ(String("DE"), back->GetLanguage());
    EXPECT_FLOAT_EQ(0.25f, back->GetMusicVolume());
    EXPECT_FLOAT_EQ(0.75f, back->GetSoundVolume());
    EXPECT_FALSE(back->IsRightHanded());
    EXPECT_FALSE(back->GetBool("fullscreen", true));
    EXPECT_EQ(1600, back->GetInt("w_wide", 1024));
    EXPECT_EQ(1700000000123LL, back->GetInt64("profile_win_timestamp", 0));
    EXPECT_FLOAT_EQ(1.25f, back->GetFloat("uiScale", 1.0f));
    EXPECT_EQ((std::set<String>{"a.zip", "b.zip"}), back->GetDownloadedFiles());
    // The volume must come back as a float and not as text that merely converts to 0.25.
    EXPECT_EQ(Vesk::Config::KIND_FLOAT, back->GetSettings()->Get("music")->GetKind());
}

TEST_F(OptionsTest, TheYamlFormIsReadOnlyWhenNoBinaryFileExists)
{
    civtest::WriteFile(m_ram / "options.yaml", "language: FR\nmusic: 0.1\nhand: right\n");
    RefPtr<Options> options(new Options);
    EXPECT_TRUE(options->Load("options"));
    EXPECT_EQ(String("FR"), options->GetLanguage());
    EXPECT_FLOAT_EQ(0.1f, options->GetMusicVolume());

    // Saving writes the binary form; from then on the YAML file is ignored.
    options->SetLanguage("IT", true);
    // The object was built without a name, so it was Load that told the save where to go. The YAML
    // now says ES; a reader that still consulted it would report ES and not the saved IT.
    civtest::WriteFile(m_ram / "options.yaml", "language: ES\n");
    RefPtr<Options> back(new Options("options"));
    EXPECT_EQ(String("IT"), back->GetLanguage());
}

TEST_F(OptionsTest, AFileThatHoldsNoMappingLeavesEmptySettings)
{
    // This is valid YAML, but its top level is a sequence, and only a mapping can serve as
    // settings, so Load reports false and the getters use their defaults.
    civtest::WriteFile(m_ram / "options.yaml", "- a\n- b\n");
    RefPtr<Options> options(new Options);
    EXPECT_FALSE(options->Load("options"));
    EXPECT_EQ(String("EN"), options->GetLanguage());
    // The YAML list is still on disk, so neither file can supply a mapping, and the settings end
    // with no entries.
    civtest::WriteFile(m_ram / "options.v2", "not a data tree");
    EXPECT_FALSE(options->Load("options"));
    EXPECT_EQ(0, options->GetSettings()->GetSize());
}

TEST_F(OptionsTest, HandednessIsRightOnlyForTheWordRight)
{
    // The comparison is exact: a capital letter or an empty string counts as not right-handed.
    // That differs from a key that is absent, for which the default is right-handed.
    const struct {
        const char* hand;
        bool right;
    } cases[] = {{"right", true}, {"left", false}, {"Right", false}, {"", false}};
    RefPtr<Options> options(new Options);
    for (const auto& c : cases) {
        options->SetString("hand", c.hand);
        EXPECT_EQ(c.right, options->IsRightHanded()) << c.hand;
    }
}

TEST_F(OptionsTest, DownloadedFilesMergeOrReplaceAndRemoveOneByOne)
{
    RefPtr<Options> options(new Options);
    // The flag chooses between replacing (false) and merging (true). The set goes {a,b}, then
    // {a,b,c}, then {d}, then {d,e,f}, and removing "e" leaves {d,f}; removing a name that is not
    // in the list changes nothing.
    options->SetDownloadedFiles({"a", "b"}, false);
    options->SetDownloadedFiles({"c"}, true);
    EXPECT_EQ((std::set<String>{"a", "b", "c"}), options->GetDownloadedFiles());
    options->SetDownloadedFiles({"d"}, false);
    EXPECT_EQ((std::set<String>{"d"}), options->GetDownloadedFiles());
    options->SetDownloadedFiles({"e", "f"}, true);
    options->RemoveDownloadedFile("e");
    options->RemoveDownloadedFile("missing");
    EXPECT_EQ((std::set<String>{"d", "f"}), options->GetDownloadedFiles());
}

TEST_F(OptionsTest, SettersReplaceTheTypeOfWhatTheKeyHeld)
{
    RefPtr<Options> options(new Options);
    // The volume lives under the plain key "music", so the generic setter can put a string there;
    // the volume setter must then replace the entry, not keep its old kind.
    options->SetString("music", "loud");
    options->SetMusicVolume(0.3f, false);
    EXPECT_EQ(Vesk::Config::KIND_FLOAT, options->GetSettings()->Get("music")->GetKind());
    options->SetDownloadedFiles({"x"}, false);
    options->SetBool("dow_files", true);  // a sequence becomes a scalar
    EXPECT_TRUE(options->GetBool("dow_files", false));
    // When the key holds something other than a sequence, the list getter answers with an empty
    // set.
    EXPECT_TRUE(options->GetDownloadedFiles().empty());
}

TEST_F(OptionsTest, SaveWithoutANameWritesNothing)
{
    RefPtr<Options> options(new Options);
    options->SetInt("w_wide", 800);
    options->Save();
    options->Save("");
    // An empty name with the suffix added would give a file called just ".v2", so its absence
    // shows that both nameless saves were dropped.
    EXPECT_FALSE(civtest::FileExists(m_ram / ".v2"));
    options->Save("copy");
    EXPECT_TRUE(civtest::FileExists(m_ram / "copy.v2"));
}

TEST_F(OptionsTest, TheGameReadsItsConfigAndSavesItsOptionsAtShutdown)
{
    civtest::WriteFile(m_rom / "config.yaml", "version: 7\ngameID: 42\nsavePath: saves/\n");
    RefPtr<Vesk::BaseGame> game(new Vesk::NullGame);
    game->LoadConfig("config");
    EXPECT_EQ(7, game->GetVersion());
    EXPECT_EQ(42, game->GetGameId());
    // The file has no separate entry for the event format, and the answer matches the version, 7.
    EXPECT_EQ(7, game->GetEventFormatVersion());
    EXPECT_EQ(String("saves/"), game->GetSavePathSetting());

    // The binary form wins when present.
    RefPtr<Vesk::Config> binary(new Vesk::ConfigMapping);
    binary->Set("version", new Vesk::ConfigScalar(9));
    binary->SaveBinary("config");
    game->LoadConfig("config");
    EXPECT_EQ(9, game->GetVersion());
    // The YAML file still holds gameID 42, but the two forms are not merged: the binary file has
    // no such key, so the default -1 comes back.
    EXPECT_EQ(-1, game->GetGameId());

    // A missing file replaces the earlier configuration with an empty mapping, so version 9 does
    // not linger and the defaults 0 and -1 apply.
    game->LoadConfig("missing");
    ASSERT_TRUE(game->GetConfig());
    EXPECT_TRUE(game->GetConfig()->IsMapping());
    EXPECT_EQ(0, game->GetVersion());
    EXPECT_EQ(-1, game->GetGameId());

    game->LoadOptions("options");
    // Passing false leaves the change unsaved, so "PL" can reach the disk only through Shutdown,
    // which has to save the options before it lets go of them.
    game->GetOptions()->SetLanguage("PL", false);
    game->Shutdown();
    EXPECT_FALSE(game->GetOptions());
    EXPECT_FALSE(game->GetConfig());
    RefPtr<Options> back(new Options("options"));
    EXPECT_EQ(String("PL"), back->GetLanguage());
}

}  // namespace
