// The "gameStrings" table is merged by the build from one readable part per
// topic; the merged file must hold every text of every part, each key once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/StringManager.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

namespace {

namespace fs = std::filesystem;

// The merged table and each part are loaded through StringManager, while the part's raw lines are
// scanned for their keys. The raw scan is what brings a repeated key to light, and partOfKey
// remembers the part in which a key was first met.
TEST(GameStrings, MergedEnglishTableHoldsEveryPartOnce)
{
    civtest::BeginOwnFileModule();
    s3eFileSetDrivePath("rom://", civtest::DataDir().c_str());
    Vesk::StringManager merged;
    ASSERT_TRUE(merged.LoadFile("rom://Localization_strings/game_strings_EN.yaml"));

    const fs::path partsDir = fs::path(civtest::DataDir()) / "strings-src" / "game_strings";
    // A key starts in the first column and runs up to the first colon, so the line end_turn: "End"
    // yields end_turn. Indented lines, empty lines and lines starting with # give no match.
    const std::regex keyLine(R"(^([^#\s][^:]*):)");
    std::map<std::string, std::string> partOfKey;
    int parts = 0;
    for (const auto& entry : fs::directory_iterator(partsDir)) {
        const std::string name = entry.path().filename().string();
        // The length test has to come first. For a name of five characters, size() - 8 wraps round
        // to a huge unsigned number and substr throws std::out_of_range.
        if (name.size() < 8 || name.substr(name.size() - 8) != "_EN.yaml") continue;
        ++parts;
        Vesk::StringManager part;
        ASSERT_TRUE(part.LoadFile(("rom://strings-src/game_strings/" + name).c_str())) << name;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, keyLine)) continue;
            const std::string key = m[1];
            // emplace leaves an existing entry alone, so on a duplicate it->second still names the
            // part that had the key first, and the message can show both places.
            const auto [it, fresh] = partOfKey.emplace(key, name);
            EXPECT_TRUE(fresh) << key << " in " << name << " and " << it->second;
            const Vesk::String text = part.Lookup(Vesk::String(key.c_str()));
            // This check can't be left to the comparison below: if both tables lacked the key,
            // both lookups could return the same message and compare as equal.
            EXPECT_EQ(std::string(text.CStr()).find("There is no string"), std::string::npos) << key;
            EXPECT_STREQ(merged.Lookup(Vesk::String(key.c_str())).CStr(), text.CStr()) << key << " of " << name;
        }
    }
    // The floors keep the test from passing on nothing. With a wrong folder content or name filter
    // the loop would check no key and report no failure.
    EXPECT_GE(parts, 6);
    EXPECT_GT(partOfKey.size(), 450u);
    civtest::EndOwnFileModule();
}

// The game is played with a mouse: no text a player reads asks for a touch
// gesture, and the game at one machine has one name everywhere.
TEST(GameStrings, EveryEnglishTextUsesTheWordsOfTheDesktop)
{
    // A text fails when said is found in it; instead only goes into the failure message, as the
    // wording to use.
    struct Word {
        std::regex said;
        const char* instead;
    };
    const auto icase = std::regex::ECMAScript | std::regex::icase;
    // The word boundaries keep longer words out: "Tapped" and "double-tap" match the first
    // pattern, "tape" does not. The last one finds "hotseat", "hot seat" and "hot-seat".
    const Word words[] = {
        {std::regex(R"(\b(double[- ])?tap(s|ped|ping)?\b)", icase), "click, double-click"},
        {std::regex(R"(\b(touch|swipe)\b)", icase), "click, drag"},
        {std::regex(R"(\bhot[- ]?seat\b)", icase), "pass and play"},
    };
    // The whole line must be a key and a double-quoted value, and the group captures what stands
    // between the quotes. The backslash before the closing quote is needed by C++, not by the
    // regex: a bracket directly followed by a quote would end the raw string there.
    const std::regex valueLine(R"(^[^#\s][^:]*:\s*"(.*)\"\s*$)");
    int tables = 0, texts = 0;
    const fs::path data(civtest::DataDir());
    for (const char* folder : {"Localization_strings", "strings-src"}) {
        // The walk includes subfolders, so a text from a game_strings part is checked in the part
        // and again in the merged table.
        for (const auto& entry : fs::recursive_directory_iterator(data / folder)) {
            const std::string name = entry.path().filename().string();
            if (name.size() < 8 || name.substr(name.size() - 8) != "_EN.yaml") continue;
            ++tables;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_match(line, m, valueLine)) continue;
                ++texts;
                const std::string text = m[1];
                for (const Word& word : words)
                    EXPECT_FALSE(std::regex_search(text, word.said))
                        << name << ": \"" << text << "\" (say " << word.instead << ")";
            }
        }
    }
    EXPECT_GE(tables, 15);
    EXPECT_GT(texts, 1000);
}

// Texts the table shows on every game: its control buttons and the hints of
// the start and of each turn's upkeep. A missing one shows its bare key.
TEST(GameStrings, TheTableControlsAndTurnHintsHaveTheirTexts)
{
    s3eFileInit();
    s3eFileSetDrivePath("rom://", civtest::DataDir().c_str());
    Vesk::StringManager merged;
    ASSERT_TRUE(merged.LoadFile("rom://Localization_strings/game_strings_EN.yaml"));
    for (const char* key :
         {"end_turn", "but-confirm", "but-skip-politics", "but-cancel", "hint-setup", "hint-upkeep-you",
          "hint-upkeep-you-prefix", "hint-upkeep-others", "hint-upkeep-others-prefix", "hint-upkeep-corruption",
          "hint-upkeep-food", "hint-upkeep-food+cons", "hint-upkeep-resources", "hint-upkeep-science+culture",
          "hint-upkeep-military-cards", "hint-hotseat-continue"}) {
        const std::string text = merged.Lookup(Vesk::String(key)).CStr();
        // A text can be absent in three ways, each with its own check: the lookup message, the
        // bare key, or an entry with nothing in it.
        EXPECT_EQ(text.find("There is no string"), std::string::npos) << key;
        EXPECT_NE(text, key);
        EXPECT_FALSE(text.empty()) << key;
    }
    // The player whose upkeep it is goes into the others' hints.
    EXPECT_NE(std::string(merged.Lookup(Vesk::String("hint-upkeep-others")).CStr()).find("[p]"), std::string::npos);
    s3eFileTerminate();
}

// Counts read right whatever they are: a single one without the plural,
// and a negative amount (what corruption takes) with its sign.
TEST(GameStrings, CountsTakeTheirPluralAndSignForms)
{
    s3eFileInit();
    s3eFileSetDrivePath("rom://", civtest::DataDir().c_str());
    Vesk::StringManager merged;
    ASSERT_TRUE(merged.LoadFile("rom://Localization_strings/game_strings_EN.yaml"));
    // The numbers in n go into TextArgs by position, and text is the full sentence expected after
    // expansion.
    struct Case {
        const char* key;
        std::vector<int> n;
        const char* text;
    };
    // The same key with 1 and then 2 shows both forms, "action" and "actions". The entry with {1,
    // 1} sets n[0] and n[1], one for the civil and one for the military count.
    const Case cases[] = {
        {"hint-first-round", {1}, "Take cards from the row: 1 civil action left."},
        {"hint-first-round", {2}, "Take cards from the row: 2 civil actions left."},
        {"hint-round-actions-nothing", {1, 1}, "1 civil action and 1 military action left, but nothing can be done with them. End your turn."},
        {"hint-discard", {1}, "Your military hand is over its limit: mark 1 card to discard and confirm."},
        {"desc-decision-tovarik", {1}, "You have 1 civil action left."},
        {"ab-wonder-n", {1}, "Build 1 stage"},
        {"warning-civil", {1}, "You still have 1 civil action left."},
        {"warning-corruption-res", {-4}, "Corruption will change your resources by -4."},
        {"warning-details-corruption-small1", {1}, "1 more blue token in the bank would end it."},
    };
    for (const Case& c : cases) {
        Vesk::TextArgs args;
        for (size_t i = 0; i < c.n.size(); ++i) args.n[i] = c.n[i];
        // Lookup fetches the template and Expand fills in the numbers, so a wrong template and a
        // wrong plural rule both show up here.
        EXPECT_STREQ(c.text, merged.Expand(merged.Lookup(Vesk::String(c.key)), args).CStr()) << c.key;
    }
    s3eFileTerminate();
}

}  // namespace
