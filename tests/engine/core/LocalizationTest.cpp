/*
 * Checks how string table names map to files and that the shipped English table covers the colour
 * words. The first test works on names alone. The second loads the real YAML file through the rom
 * drive, so it starts its own file module, points the drive at the data folder and ends the module
 * when done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Localization.h"
#include "engine/core/NameTables.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"
#include "tests/support/TestSupport.h"

using Vesk::RefPtr;
using Vesk::String;
using Vesk::StringManager;

namespace {

TEST(StringTableNames, EachTableHasItsFilesAndOtherNamesNone)
{
    EXPECT_STREQ(Vesk::GetStringTableBasePath("civNames"), "Localization_strings/CivilCards_card_names_");
    EXPECT_STREQ(Vesk::GetStringTableBasePath("challengeStringsExp"), "Localization_strings/challenges_strings_exp_");
    // Unknown and null names both give null, so a caller has to test the result before building a
    // path.
    EXPECT_EQ(Vesk::GetStringTableBasePath("nothing"), nullptr);
    EXPECT_EQ(Vesk::GetStringTableBasePath(nullptr), nullptr);
    const std::vector<String> files = Vesk::GetStringTableFiles(String("DE"));
    ASSERT_EQ(13u, files.size());
    // The language code goes in just before ".yaml", and the order of the list is fixed from first
    // to last.
    EXPECT_STREQ("Localization_strings/common_strings_DE.yaml", files.front().CStr());
    EXPECT_STREQ("Localization_strings/tooltips_DE.yaml", files.back().CStr());
}

TEST(ShippedStrings, EveryColourWordHasAnEnglishText)
{
    RefPtr<StringManager> table = new StringManager;
    civtest::BeginOwnFileModule();
    ASSERT_EQ(0, s3eFileSetDrivePath("rom://", civtest::DataDir().c_str()));
    s3eFileSetKeepCase(true);
    ASSERT_TRUE(table->LoadFile("rom://Localization_strings/common_strings_EN.yaml"));
    for (int colour = 0; colour <= 11; ++colour) {
        // Each colour name is both the lookup key and the expected English text, from 0, "none",
        // to 11, "cyan".
        String word = Vesk::GetColorName(colour);
        EXPECT_STREQ(table->Lookup(word).CStr(), word.CStr());
    }
    civtest::EndOwnFileModule();
}

}  // namespace
