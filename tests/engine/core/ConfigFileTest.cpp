// Loading and saving data trees by name on private "rom://" and "ram://" drives.
#include "engine/core/Config.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"

using Vesk::Config;
using Vesk::RefPtr;

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_rom, m_ram));
    }
    void TearDown() override { m_drives.Stop(); }

    static RefPtr<Config> Sample()
    {
        RefPtr<Config> m(new Vesk::ConfigMapping);
        m->Set("name", new Vesk::ConfigScalar("profile"));
        m->Set("level", new Vesk::ConfigScalar(3));
        m->Set("on", new Vesk::ConfigScalar(true));
        return m;
    }

    civtest::TempDir m_rom, m_ram;
    civtest::QuietFileDrives m_drives;
};

TEST_F(ConfigFileTest, LoadChoosesTheFormByTheEndOfTheName)
{
    civtest::WriteFile(m_rom / "ui.YAML", "a: 1\n");
    civtest::WriteFile(m_rom / "data.json", "{\"b\": 2}");
    civtest::WriteFile(m_rom / "doc.xml", "<root c=\"3\"/>");
    RefPtr<Config> yaml = Config::Load("ui.YAML");
    ASSERT_TRUE(yaml);
    EXPECT_EQ(yaml->GetInt("a", 0), 1);
    RefPtr<Config> json = Config::Load("rom://data.json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->GetInt("b", 0), 2);
    RefPtr<Config> xml = Config::Load("doc.xml");
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->Get("root")->GetInt("c", 0), 3);

    // Any other name is binary with the given encoding (1: LZ4).
    Sample()->SaveBinaryFile("ram://tree.bin", 1);
    RefPtr<Config> bin = Config::Load("tree.bin");
    ASSERT_TRUE(bin);
    EXPECT_EQ(bin->Get("level")->GetKind(), Config::KIND_INT);

    EXPECT_FALSE(Config::Load("missing.yaml"));
    civtest::WriteFile(m_rom / "broken.yaml", "a: [1,\n");
    EXPECT_FALSE(Config::Load("broken.yaml"));
    civtest::WriteFile(m_rom / "broken.xml", "<a>");
    EXPECT_FALSE(Config::Load("broken.xml"));
}

TEST_F(ConfigFileTest, SaveWritesEachForm)
{
    RefPtr<Config> tree = Sample();
    tree->Save("ram://pretty.json", 0);
    tree->Save("ram://compact.json", 1);
    EXPECT_EQ(civtest::ReadFile(m_ram / "pretty.json"),
              "{\n    \"level\": 3,\n    \"name\": \"profile\",\n    \"on\": true\n}");
    EXPECT_EQ(civtest::ReadFile(m_ram / "compact.json"), "{\"level\":3,\"name\":\"profile\",\"on\":true}");

    tree->Save("ram://out.yaml");
    RefPtr<Config> yaml = Config::Load("ram://out.yaml");
    ASSERT_TRUE(yaml);
    EXPECT_EQ(yaml->GetInt("level", 0), 3);
    EXPECT_TRUE(yaml->GetBool("on", false));

    tree->Save("ram://save.dat", 3);
    std::string bytes = civtest::ReadFile(m_ram / "save.dat");
    Vesk::String expected;
    tree->ToBinary(expected, 3);
    EXPECT_EQ(bytes, std::string(expected.CStr(), size_t(expected.Length())));
}

TEST_F(ConfigFileTest, UserFilesPreferTheV2Form)
{
    EXPECT_FALSE(Config::FileExists("settings", "yaml"));
    civtest::WriteFile(m_rom / "settings.yaml", "k: text\n");
    EXPECT_TRUE(Config::FileExists("settings", "yaml"));
    EXPECT_FALSE(Config::LoadBinary("settings"));  // only the ".v2" name is tried

    Sample()->SaveBinary("profiles/p1/settings");
    EXPECT_TRUE(civtest::FileExists(m_ram / "profiles/p1/settings.v2"));
    EXPECT_TRUE(Config::FileExists("profiles/p1/settings", "yaml"));
    RefPtr<Config> back = Config::LoadBinary("profiles/p1/settings");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetInt("level", 0), 3);

    // A truncated user file never loads as a shorter tree.
    std::string full = civtest::ReadFile(m_ram / "profiles/p1/settings.v2");
    civtest::WriteFile(m_ram / "profiles/p1/settings.v2", full.substr(0, full.size() - 2));
    EXPECT_FALSE(Config::LoadBinary("profiles/p1/settings"));
}

}  // namespace

namespace {

TEST(ConfigCipherSettingsTest, PlatformSettingsDefaultToTheBuiltInPair)
{
    // Without ".icf" values the settings are the defaults every ".v2" file uses.
    Vesk::ConfigCipherSettings fromConfig = Vesk::ConfigCipherSettings::FromPlatformConfig();
    Vesk::ConfigCipherSettings defaults;
    EXPECT_EQ(fromConfig.keyHex, defaults.keyHex);
    EXPECT_EQ(fromConfig.ivHex, defaults.ivHex);
    EXPECT_EQ(defaults.keyHex.Length(), 64);
    EXPECT_EQ(defaults.ivHex.Length(), 32);
}

}  // namespace
