// Loading and saving data trees by name on private "rom://" and "ram://" drives.
#include "engine/core/Config.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <functional>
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
        // A fatal assertion inside a helper returns only from that helper. The wrapper makes SetUp
        // return as well, and gtest then skips the test body, so no test runs without its drives.
        ASSERT_NO_FATAL_FAILURE(m_drives.Start(m_rom, m_ram));
    }
    void TearDown() override { m_drives.Stop(); }

    // Each call builds a new tree with one string, one int and one bool. The level of 3 differs
    // from the 1 that tests write by hand on the data drive, so a loaded level tells which file
    // was read.
    static RefPtr<Config> Sample()
    {
        RefPtr<Config> m(new Vesk::ConfigMapping);
        m->Set("name", new Vesk::ConfigScalar("profile"));
        m->Set("level", new Vesk::ConfigScalar(3));
        m->Set("on", new Vesk::ConfigScalar(true));
        return m;
    }

    // Members are destroyed in reverse order, so both folders outlive m_drives, which was started
    // on them.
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
    // The root element is itself a key of the returned tree, so "root" is fetched before its
    // attribute.
    EXPECT_EQ(xml->Get("root")->GetInt("c", 0), 3);

    // Any other name is binary with the given encoding (1: LZ4).
    Sample()->SaveBinaryFile("ram://tree.bin", 1);
    RefPtr<Config> bin = Config::Load("tree.bin");
    ASSERT_TRUE(bin);
    // Binary keeps the kind of a scalar, so level is still an int here. A YAML file would have
    // given back a string.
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
    // For a ".json" name the second argument picks the layout: 0 is indented, 1 is compact. Keys
    // come out longest first, hence level (5 letters), name (4), on (2).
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

    // For a name with no text ending the same argument is the binary encoding, so the file must
    // equal what ToBinary gives for 3. The comparison goes by length because binary data may hold
    // zero bytes.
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
    // Only the last two bytes are cut, so nearly all of the data is intact and the load must still
    // be refused.
    civtest::WriteFile(m_ram / "profiles/p1/settings.v2", full.substr(0, full.size() - 2));
    EXPECT_FALSE(Config::LoadBinary("profiles/p1/settings"));
}

// A tree whose every form is some kilobytes long
RefPtr<Config> Large()
{
    RefPtr<Config> m(new Vesk::ConfigMapping);
    // Keys run from key000 to key199: 1200 characters of keys and 1690 of values before any
    // markup.
    for (int i = 0; i < 200; ++i) {
        m->Set(Vesk::String::Format("key%03d", i).CStr(), new Vesk::ConfigScalar(Vesk::String::Format("value %d", i)));
    }
    return m;
}

// Every way of saving goes through the same steps: a small tree is saved, a large one fails for
// lack of room, and the large one is saved once there is room. A new save method belongs in this
// table, with the exact file name it produces.
TEST_F(ConfigFileTest, AFailedSaveKeepsThePreviousFileWholeAndSaysSo)
{
    struct Case {
        const char* name;
        std::string file;  // on "ram://"
        std::function<bool(const Config&)> save;
    } cases[] = {
        {"Save yaml", "a.yaml", [](const Config& c) { return c.Save("ram://a.yaml"); }},
        {"Save json", "a.json", [](const Config& c) { return c.Save("ram://a.json", 0); }},
        {"Save binary", "a.dat", [](const Config& c) { return c.Save("ram://a.dat", 2); }},
        {"SaveJson", "b.json", [](const Config& c) { return c.SaveJson("ram://b.json", false); }},
        {"SaveYaml", "b.yaml", [](const Config& c) { return c.SaveYaml("ram://b.yaml"); }},
        {"SaveBinaryFile", "b.bin", [](const Config& c) { return c.SaveBinaryFile("ram://b.bin", 0); }},
        {"SaveBinary", "p/settings.v2", [](const Config& c) { return c.SaveBinary("p/settings"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.save(*Sample()));
        const std::string good = civtest::ReadFile(m_ram / c.file);
        ASSERT_FALSE(good.empty());
        {
            // The limit is 16 bytes above the size of the file in place, so the large tree can't
            // fit. The inner block ends the limit before the file is read back and saved again.
            civtest::FullDisk full(good.size() + 16);
            EXPECT_FALSE(c.save(*Large()));
        }
        // The old bytes must be unchanged and no ".tmp" file may stay behind, so a caller that
        // sees false still has its previous file.
        EXPECT_EQ(civtest::ReadFile(m_ram / c.file), good);
        EXPECT_FALSE(civtest::FileExists(m_ram / (c.file + ".tmp")));
        // With room again the new tree replaces the old one
        EXPECT_TRUE(c.save(*Large()));
        EXPECT_GT(civtest::ReadFile(m_ram / c.file).size(), good.size());
    }
}

TEST_F(ConfigFileTest, ABareNameIsSavedOnTheWritableDriveOnly)
{
    // The file exists only on the read-only data drive: it is read from
    // there, but saving never writes into that folder
    civtest::WriteFile(m_rom / "options.yaml", "level: 1\n");
    civtest::WriteFile(m_rom / "options.json", "{\"level\": 1}");
    EXPECT_TRUE(Sample()->Save("options.yaml"));
    EXPECT_TRUE(Sample()->SaveJson("options.json", true));
    EXPECT_EQ(civtest::ReadFile(m_rom / "options.yaml"), "level: 1\n");
    EXPECT_EQ(civtest::ReadFile(m_rom / "options.json"), "{\"level\": 1}");
    RefPtr<Config> back = Config::Load("ram://options.yaml");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetInt("level", 0), 3);
    EXPECT_TRUE(civtest::FileExists(m_ram / "options.json"));
    EXPECT_FALSE(civtest::FileExists(m_rom / "options.yaml.tmp"));

    // A folder that only the data drive has is made on the writable drive
    civtest::WriteFile(m_rom / "profiles/Ann/setup.yaml", "level: 1\n");
    EXPECT_TRUE(Sample()->SaveYaml("profiles/Ann/setup.yaml"));
    EXPECT_EQ(civtest::ReadFile(m_rom / "profiles/Ann/setup.yaml"), "level: 1\n");
    EXPECT_TRUE(civtest::FileExists(m_ram / "profiles/Ann/setup.yaml"));
    // A folder that no drive has is not made by a plain save
    EXPECT_FALSE(Sample()->SaveYaml("nowhere/setup.yaml"));
    // A host path is written where it names
    const std::string host = m_ram / "host.yaml";
    EXPECT_TRUE(Sample()->SaveYaml(("raw://" + host).c_str()));
    EXPECT_TRUE(civtest::FileExists(host));
    EXPECT_FALSE(civtest::FileExists(host + ".tmp"));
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
    // Two hex digits make one byte, so these lengths stand for a key of 32 bytes and an iv of 16.
    EXPECT_EQ(defaults.keyHex.Length(), 64);
    EXPECT_EQ(defaults.ivHex.Length(), 32);
}

}  // namespace
