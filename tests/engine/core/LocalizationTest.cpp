#include <gtest/gtest.h>

#include <string>

#include "engine/core/Localization.h"
#include "engine/core/NameTables.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

using Vesk::RefPtr;
using Vesk::String;
using Vesk::StringManager;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        civtest::BeginOwnFileModule();
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", rom.Path().c_str()));
        s3eFileSetKeepCase(true);
        civtest::WriteFile(rom / "Localization_strings/common_strings_EN.yaml", "hello: Hello\nonly_en: English\n");
        civtest::WriteFile(rom / "Localization_strings/common_strings_DE.yaml", "hello: Hallo\n");
    }
    void TearDown() override { civtest::EndOwnFileModule(); }
    civtest::TempDir rom;
};

TEST_F(LocalizationTest, TablesComeFromTheirLanguageFileOrEnglish)
{
    EXPECT_STREQ(Vesk::GetStringTableBasePath("civNames"), "Localization_strings/CivilCards_card_names_");
    EXPECT_EQ(Vesk::GetStringTableBasePath("nothing"), nullptr);

    RefPtr<StringManager> de = Vesk::CreateStringTable("Localization_strings/common_strings_", String("DE"), String("DE"));
    EXPECT_STREQ(de->Lookup("hello").CStr(), "Hallo");
    EXPECT_STREQ(de->Lookup("only_en").CStr(), "There is no string with key: only_en");

    // No French file: the English one is loaded, with French word lists.
    RefPtr<StringManager> fr = Vesk::CreateStringTable("Localization_strings/common_strings_", String("FR"), String("FR"));
    EXPECT_STREQ(fr->Lookup("hello").CStr(), "Hello");
    EXPECT_STREQ(fr->language.CStr(), "FR");
    EXPECT_EQ(fr->frenchFeminineOrdinals.size(), 31u);
}

TEST_F(LocalizationTest, CacheKeepsTablesUntilTheLanguageChanges)
{
    Vesk::StringTableCache cache;
    RefPtr<StringManager> first = cache.Get("common");
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.Get("common").Get(), first.Get());
    EXPECT_FALSE(cache.Get("unknownTable"));
    EXPECT_EQ(cache.CachedCount(), 1u);

    cache.ChangeLanguage(String("EN"));  // same language, tables cached: nothing happens
    EXPECT_EQ(cache.Get("common").Get(), first.Get());

    cache.ChangeLanguage(String("DE"));
    EXPECT_EQ(cache.CachedCount(), 0u);
    RefPtr<StringManager> german = cache.Get("common");
    EXPECT_NE(german.Get(), first.Get());
    EXPECT_STREQ(german->Lookup("hello").CStr(), "Hallo");
    EXPECT_STREQ(first->Lookup("hello").CStr(), "Hello");  // a holder keeps its old table
}

TEST(ShippedStrings, EveryColourWordHasAnEnglishText)
{
    RefPtr<StringManager> table = new StringManager;
    civtest::BeginOwnFileModule();
    ASSERT_EQ(0, s3eFileSetDrivePath("rom://", civtest::DataDir().c_str()));
    s3eFileSetKeepCase(true);
    ASSERT_TRUE(table->LoadFile("rom://Localization_strings/common_strings_EN.yaml"));
    for (int colour = 0; colour <= 11; ++colour) {
        String word = Vesk::GetColorName(colour);
        EXPECT_STREQ(table->Lookup(word).CStr(), word.CStr());
    }
    civtest::EndOwnFileModule();
}

}  // namespace
