// The session's enumerations against their words and string-table keys,
// which the server, the lobby, saved-game names and the string tables share.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Config.h"
#include "game/session/session/SessionEnums.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Zov;

// Compares the conversions between numbers, words and string-table keys with tables written out
// here. The words are exchanged with other programs, so a renumbered or respelled entry must fail.
// Numbers outside a table and unknown words are tried as well, since both can arrive from outside.
// One test also reads the shipped English table, to see that the keys really have texts.
TEST(SessionEnumsTest, WordsAndKeysMatchTheTables)
{
    struct Kind {
        int32_t value;
        const char* name;
    };
    // The values 6 and -1 lie just past either end of the table, so the lookup has to check both
    // bounds.
    for (const Kind& k : {Kind{0, "hotseat"}, Kind{1, "singleplayer"}, Kind{2, "multiplayer"}, Kind{3, "tutorial"},
                          Kind{4, "campaign"}, Kind{5, "unknown"}, Kind{6, ""}, Kind{-1, ""}})
        EXPECT_STREQ(k.name, GetGameKindName(k.value)) << k.value;

    struct Speed {
        const char* word;
        uint8_t value;
        const char* key;
        bool live;
    };
    // Values 0 to 3 are the live speeds and 4 to 8 the others, so the live check must change
    // between liveRelaxed and asyncFaster.
    for (const Speed& s : {Speed{"superBlitz", 0, "speed_live_superblitz", true},
                           Speed{"liveBlitz", 1, "speed_live_blitz", true},
                           Speed{"liveStandard", 2, "speed_live_standard", true},
                           Speed{"liveRelaxed", 3, "speed_live_relaxed", true},
                           Speed{"asyncFaster", 4, "speed_async_faster", false},
                           Speed{"asyncMedium", 5, "speed_async_medium", false},
                           Speed{"asyncStandard", 6, "speed_async_standard", false},
                           Speed{"asyncLong", 7, "speed_async_long", false},
                           Speed{"unlimited", 8, "speed_endless", false}}) {
        EXPECT_EQ(s.value, ParseSpeed(s.word)) << s.word;
        EXPECT_STREQ(s.key, GetSpeedNameKey(s.value)) << s.word;
        EXPECT_EQ(s.live, IsLiveSpeed(s.value)) << s.word;
    }
    // A second word for value 1. It is only read: going back from 1 gives the key of liveBlitz.
    EXPECT_EQ(1, ParseSpeed("debugFast"));
    // Any number past the last speed takes the key of the unlimited one, up to the largest a byte
    // can hold.
    EXPECT_STREQ("speed_endless", GetSpeedNameKey(9));
    EXPECT_STREQ("speed_endless", GetSpeedNameKey(255));

    struct Set {
        const char* word;
        uint8_t value;
    };
    for (const Set& s : {Set{"original", 0}, Set{"rebalanced", 1}, Set{"expansion", 2}, Set{"mix", 3}}) {
        EXPECT_EQ(s.value, ParseCardSet(s.word)) << s.word;
        EXPECT_STREQ(s.word, GetCardSetName(s.value)) << s.word;
    }
    // Out of range on either side falls back to the name of set 0, the same set that unknown words
    // are read as.
    EXPECT_STREQ("original", GetCardSetName(4));
    EXPECT_STREQ("original", GetCardSetName(-1));
}

TEST(SessionEnumsTest, UnknownWordsFallBackCaseSensitively)
{
    // Several entries differ from a real word only by a capital or a trailing space, so the
    // comparison has to be exact. The word unlimited gives the same value as the fallback.
    for (const char* word : {"", "unlimited", "SuperBlitz", "liveblitz", "asyncLong ", "fast"})
        EXPECT_EQ(kSpeedUnlimited, ParseSpeed(word)) << '"' << word << '"';
    for (const char* word : {"", "Mix", "ORIGINAL", "expansion2"}) EXPECT_EQ(0, ParseCardSet(word)) << word;
    // A word followed by a NUL is not the word.
    Vesk::String withNul;
    // The length is given because the text contains a NUL: 9 letters, the NUL and one more
    // character make 11. A comparison that stopped at the NUL would wrongly find liveBlitz.
    withNul.Assign("liveBlitz\0x", 11);
    EXPECT_EQ(kSpeedUnlimited, ParseSpeed(withNul));
}

TEST(SessionEnumsTest, ShippedCommonTableHasEverySpeedAndSeatColourText)
{
    const std::string text = civtest::ReadFile(civtest::DataDir() + "/Localization_strings/common_strings_EN.yaml");
    Vesk::RefPtr<Vesk::Config> table = Vesk::ParseYaml(text.data(), int(text.size()));
    // Without a parsed mapping the lookups below would go through a null or unsuitable object, so
    // the test stops here.
    ASSERT_TRUE(table && table->IsMapping());
    // The bound is inclusive because the unlimited speed is itself the last entry and needs a text
    // too.
    for (uint8_t speed = 0; speed <= kSpeedUnlimited; ++speed)
        EXPECT_TRUE(table->Has(GetSpeedNameKey(speed))) << GetSpeedNameKey(speed);
    for (const char* key : {"red_ai", "blue_ai", "green_ai", "yellow_ai", "red", "blue", "green", "yellow"})
        EXPECT_TRUE(table->Has(key)) << key;
}

TEST(SessionEnumsTest, PhaseNames)
{
    struct Case {
        int32_t subPhase;
        int32_t round;
        bool eventsBeforeTurn;
        const char* name;  // null: nothing is shown
    };
    // Two sub-phases depend on more than their number: 9 has a name only when events are resolved
    // before the turn, and 11 is FirstTurn in round 1 but Actions in round 2.
    for (const Case& c : {Case{5, 1, false, "Politics"}, Case{9, 2, true, "EventsEvaluation"}, Case{9, 2, false, nullptr},
                          Case{10, 3, false, "Discard"}, Case{11, 1, false, "FirstTurn"}, Case{11, 2, false, "Actions"},
                          Case{0, 1, true, nullptr}, Case{12, 4, true, nullptr}}) {
        // A null result means that no phase is shown, so it is checked as a pointer and not
        // compared as text.
        const char* name = GetPhaseName(c.subPhase, c.round, c.eventsBeforeTurn);
        if (c.name)
            EXPECT_STREQ(c.name, name) << c.subPhase;
        else
            EXPECT_EQ(nullptr, name) << c.subPhase;
    }
}

}  // namespace
