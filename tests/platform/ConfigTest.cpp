// The ".icf" grammar, the getters' number rules and the command line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/s3eConfig.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"

namespace {

// Checks how configuration text becomes settings, how the getters turn those into strings,
// integers and bools, and what the command line adds. The fixture restarts the store before each
// test, has assertions reported without a dialog and notes the report count, so a test can count
// the parser's complaints. Tests feed text through Read, which by default describes a WINDOWS
// desktop to the conditional sections, and then look settings up by group and name. A test that
// needs an empty store halfway through stops and starts the module itself.
s3eConfigDevice Desktop() { return {"WINDOWS", "", 2, "", "X86_64"}; }

class IcfTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the start below, because s3eConfigInit stores the arguments it was
        // given as settings.
        s3eConfigSetArgs(0, nullptr);
        s3eConfigTerminate();
        s3eConfigInit();
        // Assertions are reported without a dialog.
        s3eConfigSet("s3e", "SysAssertDontStop", "1", true);
        // The setting above only takes effect once the debug module reads it.
        s3eDebugReadSettings();
        IwAssertClearChannels();
        // Taken last, so that reports made during the set-up do not count against the test.
        m_reports = s3eDebugGetReportCount();
        // Reading an error also clears it, so none is left over for the test to find.
        s3eErrorGet(S3E_DEVICE_CONFIG);
    }

    // The size is passed along, so the text may contain zero bytes. A failed assertion here leaves
    // only this helper, not the test that called it.
    void Read(const std::string& text, const s3eConfigDevice& device = Desktop()) {
        ASSERT_EQ(S3E_RESULT_SUCCESS, s3eConfigReadText(text.data(), text.size(), device, "test.icf"));
    }
    // Keeps a missing setting (nullopt) apart from one stored with an empty text. The buffer has
    // the full size that the getter may fill.
    static std::optional<std::string> Get(const char* group, const char* name) {
        char out[S3E_CONFIG_STRING_MAX];
        if (s3eConfigGetString(group, name, out) != S3E_RESULT_SUCCESS) return std::nullopt;
        return std::string(out);
    }
    // Counts from the baseline of SetUp and adds up over several Read calls in one test.
    uint32_t Reports() const { return s3eDebugGetReportCount() - m_reports; }
    static std::string LastReport() { return s3eDebugGetLastReport(); }

    uint32_t m_reports = 0;
};

TEST_F(IcfTest, GroupNamesIgnoreCaseAndLaterLinesReplaceEarlierOnes) {
    Read("[S3E]\nWinWidth=1024\n[s3e]\nWinWidth=640\n");
    EXPECT_EQ("640", Get("s3e", "WinWidth"));
    EXPECT_EQ("640", Get("S3E", "winwidth"));
}

TEST_F(IcfTest, KeyIsTheHashOfGroupAndNameJoined) {
    Read("[ab]\nc=1\n");
    // "ab" with "c" and "a" with "bc" both join to "abc", so the two pairs name the same setting.
    EXPECT_EQ("1", Get("a", "bc"));
}

TEST_F(IcfTest, LineFormsCommentsQuotesAndEscapes) {
    Read("[s3e]\r\n"
         "   # a comment\n"
         "// another\n"
         "Key = 12 // note\n"
         "Hash = 5 # note\n"
         "Quoted = \"a // b # c\"\n"
         "Padded = \"x   \"\n"
         "Unclosed = \"open to the end\n"
         "Esc = a\\nb\\tc\\q\n"
         "Flag\n"
         "Spaces   =   two words  \n");
    EXPECT_EQ("12", Get("s3e", "Key"));
    // Outside quotes both // and # start a comment, even after a value.
    EXPECT_EQ("5", Get("s3e", "Hash"));
    EXPECT_EQ("a // b # c", Get("s3e", "Quoted"));
    // Quotes protect comment marks but not trailing spaces.
    EXPECT_EQ("x", Get("s3e", "Padded"));
    EXPECT_EQ("open to the end", Get("s3e", "Unclosed"));
    // \n and \t become control characters, while an unknown escape such as \q keeps its backslash.
    EXPECT_EQ("a\nb\tc\\q", Get("s3e", "Esc"));
    // A name without an equals sign is stored with an empty text, so it counts as present.
    EXPECT_EQ("", Get("s3e", "Flag"));
    EXPECT_EQ("two words", Get("s3e", "Spaces"));
    EXPECT_EQ(0u, Reports());
}

TEST_F(IcfTest, ArithmeticAssignments) {
    Read("[s3e]\nWinWidth=100\nBig=2147483647\n"
         "Height = [s3e] WinWidth * 3 + 1\n"
         "Plus = [S3E]WinWidth + 5\n"
         "Times = [s3e] WinWidth * 2\n"
         "Hex = [s3e] WinWidth * 0x10\n"
         "Lead = 7 + [s3e] WinWidth * 2\n"
         "LeadOnly = -7 + [s3e] WinWidth\n"
         "Wrap = [s3e] Big + 1\n"
         "NoOperator = [s3e] WinWidth\n");
    // WinWidth is 100, so this is 100 * 3 + 1.
    EXPECT_EQ("301", Get("s3e", "Height"));
    EXPECT_EQ("105", Get("s3e", "Plus"));
    EXPECT_EQ("200", Get("s3e", "Times"));
    EXPECT_EQ("1600", Get("s3e", "Hex"));
    // The leading number is added after the product: 7 + 100 * 2.
    EXPECT_EQ("207", Get("s3e", "Lead"));
    EXPECT_EQ("93", Get("s3e", "LeadOnly"));
    // 2147483647 + 1 wraps round to the lowest 32-bit value and is not reported.
    EXPECT_EQ("-2147483648", Get("s3e", "Wrap"));
    EXPECT_EQ("[s3e] WinWidth", Get("s3e", "NoOperator"));  // no arithmetic form: a plain value
    EXPECT_EQ(0u, Reports());
}

TEST_F(IcfTest, ArithmeticOnAMissingOrNonNumericSettingDropsTheLine) {
    Read("[s3e]\nWord=abc\nHeight = [s3e] WinWidth * 3 + 1\n");
    EXPECT_EQ(std::nullopt, Get("s3e", "Height"));
    EXPECT_EQ(1u, Reports());
    EXPECT_NE(std::string::npos, LastReport().find("Couldn't get value for [s3e]WinWidth in arithmetic expression"));
    // Lines are counted from zero: [s3e] is 0, Word is 1 and Height is 2.
    EXPECT_NE(std::string::npos, LastReport().find("In icf file: test.icf\nLine: 2"));

    // A setting that exists but holds no number drops the line just as a missing one does.
    Read("[s3e]\nH = [s3e] Word + 1\n");
    EXPECT_EQ(std::nullopt, Get("s3e", "H"));
    EXPECT_EQ(2u, Reports());
}

TEST_F(IcfTest, ArithmeticWithTrailingTextDropsTheLine) {
    Read("[s3e]\nW=4\nH = [s3e] W + 1 extra\n");
    // The sum 4 + 1 is valid by itself, but nothing of it is stored once other text follows.
    EXPECT_EQ(std::nullopt, Get("s3e", "H"));
    EXPECT_NE(std::string::npos, LastReport().find("Unexpected text after arithmetic assignment"));
}

TEST_F(IcfTest, AssignmentWithoutGroupIsNotStored) {
    // Neither an empty name nor one of 128 characters sets a group, so the assignments after them
    // are as homeless as the first.
    Read("Orphan=1\n[]\nAlso=2\n[" + std::string(128, 'g') + "]\nLong=3\n");
    EXPECT_EQ(3u, Reports());
    EXPECT_NE(std::string::npos, LastReport().find("Variable assignment with no group set reading config file"));
    EXPECT_EQ(std::nullopt, Get("", "Orphan"));
    EXPECT_EQ(std::nullopt, Get("", "Also"));
}

TEST_F(IcfTest, MalformedLinesAreReportedAndSkippedWhileTheFileGoesOn) {
    // Three bad lines with one report each: no name, a name of 200 characters and a value of 900.
    // The line after them must still be stored.
    Read("[s3e]\n"
         "= 5\n" +
         std::string(200, 'n') + "=1\n" +
         "Big=" + std::string(900, 'v') + "\n" +
         "After=ok\n");
    EXPECT_EQ(3u, Reports());
    EXPECT_EQ(std::nullopt, Get("s3e", std::string(200, 'n').c_str()));
    EXPECT_EQ(std::nullopt, Get("s3e", "Big"));
    EXPECT_EQ("ok", Get("s3e", "After"));
}

TEST_F(IcfTest, OverLongLineIsCutAfter1023BytesAndTheRestReadAsTheNextLine) {
    // 5 + 1018 bytes fill the first piece exactly, so the cut falls just before B=2. Without the
    // cut, B=2 would be part of the comment.
    std::string first = "A=1 #" + std::string(1018, 'x');  // 1023 bytes
    std::string second = "B=2" + std::string(474, ' ');   // 477 bytes
    ASSERT_EQ(1500u, (first + second).size());
    // The last line has no line break and must be read all the same.
    Read("[s3e]\n" + first + second + "\nC=3");
    EXPECT_EQ("1", Get("s3e", "A"));
    EXPECT_EQ("2", Get("s3e", "B"));
    EXPECT_EQ("3", Get("s3e", "C"));
}

TEST_F(IcfTest, ArbitraryBytesNeverCrashTheParser) {
    // Texts made of the grammar's own characters, so that every line form and
    // its error paths are reached.
    const std::string alphabet = "[]{}=+*#/\"\\ \t\n\r-0x19aZ!<>,:OSIDCLA";
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // Lengths run from 1 to 3000, enough to pass the 1023-byte line limit at times.
        size_t length = 1 + (state % 3000);
        for (size_t i = 0; i < length; ++i) {
            // A linear congruential step that relies on unsigned wrap-around. The character is
            // picked from the upper bits, as the low bits of such a generator repeat after short
            // periods.
            state = state * 1103515245u + 12345u;
            text += alphabet[(state >> 16) % alphabet.size()];
        }
        // Even rounds put a zero byte before the tail. Read sees the text beyond it, while the
        // command line parser gets a C string that ends there.
        text += round % 2 ? "\n[s3e]\nAfter=1\n" : std::string(1, '\0') + "\n[s3e]\nAfter=1\n";
        Read(text);
        s3eConfigParseCommandLine(text.c_str());
    }
    // The parser is left in order: a clean text afterwards reads as always.
    Read("[s3e]\nAfterTheNoise=7\n");
    EXPECT_EQ("7", Get("s3e", "AfterTheNoise"));
}

// A condition line and whether its section applies to Desktop() with Mode=fast and Level=0x4
// already set.
struct ConditionCase {
    const char* line;
    bool holds;
};

// Builds on IcfTest, so each condition starts with a freshly started store.
class IcfConditionTest : public IcfTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(IcfConditionTest, SelectsTheLinesOfItsSection) {
    const ConditionCase& c = GetParam();
    // {} ends the section, so Outside must be stored whether or not the condition holds.
    Read(std::string("[s3e]\nMode=fast\nLevel=0x4\n") + c.line + "\nInside=1\n{}\nOutside=2\n");
    EXPECT_EQ(c.holds, Get("s3e", "Inside").has_value()) << c.line;
    EXPECT_EQ("2", Get("s3e", "Outside"));
}

// Some cases are easy to misread. The space in {OS=WINDOWS } belongs to the value, so it does not
// match. {ID=WINDOWS 1-3} holds because the device number is 2, and one match in a list such as 7,
// 2 is enough. Level is compared as a number, so 0x4 satisfies both >=4 and <=0x10. Mode>1 fails
// because fast is no number, and a single = is not a comparison in a value test.
INSTANTIATE_TEST_SUITE_P(
    Conditions, IcfConditionTest,
    ::testing::Values(ConditionCase{"{OS=WINDOWS}", true}, ConditionCase{"{ os = windows}", true},
                      ConditionCase{"{OS=OSX}", false}, ConditionCase{"{OS=WINDOWS }", false},
                      ConditionCase{"{OS=ANY}", true}, ConditionCase{"{OS=WINDOWS >= 0.0}", true},
                      ConditionCase{"{OS=WINDOWS >= 9999.0}", false}, ConditionCase{"{OS=OSX >= 0.0}", false},
                      ConditionCase{"{ARCH=X86_64}", true}, ConditionCase{"{ARCH=ARM}", false},
                      ConditionCase{"{CLASS=ANY}", true}, ConditionCase{"{CLASS=WINDOWS_GENERIC}", false},
                      ConditionCase{"{RUNTIME=ANY}", true}, ConditionCase{"{RUNTIME=ART}", false},
                      ConditionCase{"{ID=ANY}", true}, ConditionCase{"{ID=WINDOWS 1-3}", true},
                      ConditionCase{"{ID=WINDOWS 5-9}", false}, ConditionCase{"{ID=OSX 1-3}", false},
                      ConditionCase{"{ID=WINDOWS 7, 2}", true}, ConditionCase{"{ID=WINDOWS \"windows desktop\"}", true},
                      ConditionCase{"{ID=WINDOWS \"Other\", 5}", false}, ConditionCase{"{ID=WINDOWS x}", false},
                      ConditionCase{"{SCREENSIZE=ANY}", true}, ConditionCase{"{[s3e]Mode==FAST}", true},
                      ConditionCase{"{[s3e]Mode!=fast}", false}, ConditionCase{"{[s3e]Mode==\"fast\"}", true},
                      ConditionCase{"{[s3e]Level>=4}", true}, ConditionCase{"{[s3e]Level<4}", false},
                      ConditionCase{"{[s3e]Level<=0x10}", true}, ConditionCase{"{[s3e]Level=4}", false},
                      ConditionCase{"{[s3e]Missing==x}", false}, ConditionCase{"{[s3e]Mode>1}", false},
                      ConditionCase{"{COLOUR=RED}", false}, ConditionCase{"{nothing}", false}));

TEST_F(IcfTest, ConditionsDoNotNestAndGroupLinesKeepThem) {
    // Each condition replaces the one before, so A is stored although {OS=OSX} was never closed.
    // [other] changes the group but does not lift the condition: B is skipped, and C lands in
    // other after {}.
    Read("[s3e]\n{OS=OSX}\n{OS=WINDOWS}\nA=1\n{OS=OSX}\n[other]\nB=2\n{}\nC=3\n");
    EXPECT_EQ("1", Get("s3e", "A"));
    EXPECT_EQ(std::nullopt, Get("other", "B"));
    EXPECT_EQ("3", Get("other", "C"));
}

TEST_F(IcfTest, OsSectionsFollowTheComparisonTexts) {
    Read("[s3e]\n{OS=WINDOWS}\nWinFullScreen=1\n{}\nWinBpp=16\n");
    EXPECT_EQ("1", Get("s3e", "WinFullScreen"));
    EXPECT_EQ("16", Get("s3e", "WinBpp"));
    // Without the restart, WinFullScreen from the first text would still be there and hide a
    // wrongly read section.
    s3eConfigTerminate();
    s3eConfigInit();
    Read("[s3e]\n{OS=OSX}\nWinFullScreen=1\n{}\nWinBpp=16\n");
    EXPECT_EQ(std::nullopt, Get("s3e", "WinFullScreen"));
    EXPECT_EQ("16", Get("s3e", "WinBpp"));
}

TEST_F(IcfTest, UnknownConditionKeyIsReported) {
    Read("[s3e]\n{COLOUR=RED}\n");
    EXPECT_NE(std::string::npos, LastReport().find("Error parsing line {COLOUR=RED}"));
    // A value test without its closing bracket fits neither form either.
    Read("[s3e]\n{[s3e Mode==fast}\nInside=1\n");
    EXPECT_EQ(2u, Reports());
    EXPECT_NE(std::string::npos, LastReport().find("Error parsing line {[s3e Mode==fast}"));
    // A condition that cannot be parsed counts as not met, so its lines are skipped.
    EXPECT_EQ(std::nullopt, Get("s3e", "Inside"));
}

TEST_F(IcfTest, ReadingWithoutAFileFails) {
    EXPECT_EQ(S3E_RESULT_ERROR, s3eConfigReadFile(0, "WINDOWS", "", 2, "", "X86_64", "none.icf"));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_CONFIG));
}

TEST_F(IcfTest, ReadingStoresTheScreenSizes) {
    // Even an empty text stores these settings: they come from the act of reading, not from the
    // text.
    Read("");
    EXPECT_TRUE(Get("S3E", "SCREENSIZE").has_value());
    EXPECT_TRUE(Get("S3E", "DispAreaQ").has_value());
    EXPECT_TRUE(Get("S3E", "SCREENSIZE_NQ").has_value());
    EXPECT_TRUE(Get("S3E", "DispArea").has_value());
}

// A text, whether it reads as an integer, and the result; value is not looked at when ok is false.
struct NumberCase {
    const char* text;
    bool ok;
    int32_t value;
};

TEST_F(IcfTest, IntegerReadsFollowTheNumberRules) {
    // A leading 0x means hexadecimal and a leading 0 octal, so 010 gives 8. Digits followed by
    // other text count up to that text, so 12abc gives 12.
    const NumberCase cases[] = {
        {"on", true, 1},     {"TRUE", true, 1},  {"Off", true, 0},  {"false", true, 0}, {"0x10", true, 16},
        {"010", true, 8},    {"-5", true, -5},   {"  42", true, 42}, {"+7", true, 7},   {"12abc", true, 12},
        {"abc", false, 0},   {"", false, 0},
    };
    for (const NumberCase& c : cases) {
        s3eConfigSet("t", "n", c.text, true);
        // No case expects -99, so finding it afterwards proves that a failed read left the
        // variable alone.
        int32_t v = -99;
        s3eResult r = s3eConfigGetInt("t", "n", &v);
        EXPECT_EQ(c.ok ? S3E_RESULT_SUCCESS : S3E_RESULT_ERROR, r) << c.text;
        EXPECT_EQ(c.ok ? c.value : -99, v) << c.text;
        EXPECT_EQ(c.ok ? 0 : (int32_t)S3E_ERR_NOT_A_NUMBER, s3eErrorGet(S3E_DEVICE_CONFIG)) << c.text;
    }
}

TEST_F(IcfTest, GettersLeaveTheDefaultOnFailure) {
    int32_t v = 7;
    EXPECT_EQ(S3E_RESULT_ERROR, s3eConfigGetInt("s3e", "Missing", &v));
    EXPECT_EQ(7, v);
    EXPECT_EQ(S3E_ERR_NOT_FOUND, s3eErrorGet(S3E_DEVICE_CONFIG));
    // A null output pointer gives a different error from a missing setting.
    EXPECT_EQ(S3E_RESULT_ERROR, s3eConfigGetInt("s3e", "Missing", nullptr));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_CONFIG));
    EXPECT_EQ(33, s3eConfigGetSettingInt("Missing", 33));
    EXPECT_TRUE(s3eConfigGetSettingBool("Missing", true));
    // A bool is the lowest byte of the integer.
    s3eConfigSet("s3e", "Flag", "256", true);
    // 256 is 0x100, whose lowest byte is 0. The default is true, so false can only come from the
    // stored value.
    EXPECT_FALSE(s3eConfigGetSettingBool("Flag", true));
}

TEST_F(IcfTest, LongValuesAreCutToTheGetterBuffer) {
    s3eConfigSet("s3e", "Long", std::string(3000, 'x').c_str(), true);
    // Larger than the getter's limit and filled with a marker, so that a write past the limit
    // would show.
    char out[S3E_CONFIG_STRING_MAX + 16];
    std::fill(out, out + sizeof out, '#');
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eConfigGetString("s3e", "Long", out));
    // One byte of the limit goes to the terminating zero.
    EXPECT_EQ(S3E_CONFIG_STRING_MAX - 1, (int)std::string(out).size());
    EXPECT_EQ('#', out[S3E_CONFIG_STRING_MAX]);
}

TEST_F(IcfTest, SetWithoutOverwriteKeepsTheValue) {
    s3eConfigSet("g", "k", "first", true);
    // The last argument decides whether an existing value is replaced.
    s3eConfigSet("g", "k", "second", false);
    EXPECT_EQ("first", Get("g", "k"));
}

// Uses no fixture, since SetUp would start the module that must be stopped here.
TEST(IcfStoreTest, GettersAnswerNotFoundBeforeTheModuleStartsWithoutRecordingAnError) {
    s3eConfigTerminate();
    s3eErrorGet(S3E_DEVICE_CONFIG);
    int32_t v = 5;
    EXPECT_EQ(S3E_RESULT_ERROR, s3eConfigGetInt("s3e", "Anything", &v));
    EXPECT_EQ(5, v);
    EXPECT_EQ(0, s3eErrorGet(S3E_DEVICE_CONFIG));
    // Leaves the module running for the tests that follow.
    s3eConfigInit();
}

// ---- Command line ---------------------------------------------------------------

struct CommandLineCase {
    const char* line;
    const char* group;
    const char* name;
    const char* value;
};

TEST_F(IcfTest, CommandLineForms) {
    // An option with a group goes to that group, one without goes to commandline. Other arguments
    // are numbered from 1, so c in "a b c" is argv[3]. Quotes may enclose just the value or the
    // whole option.
    const CommandLineCase cases[] = {
        {"--s3e:WinWidth=1024", "s3e", "WinWidth", "1024"},
        {"--QuitAfterFrames=5", "commandline", "QuitAfterFrames", "5"},
        {"--title=\"two words\"", "commandline", "title", "two words"},
        {"\"--s3e:Title=My Game\"", "s3e", "Title", "My Game"},
        {"\" --name=spaced value \"", "commandline", "name", "spaced value"},
        {"file.txt", "commandline", "argv[1]", "file.txt"},
        {"a b c", "commandline", "argv[3]", "c"},
        {"-x:5", "commandline", "argv[1]", "-x:5"},  // too short to be an option
        {"first -opt:val", "commandline", "opt", "val"},
        {"first -opt: spaced", "commandline", "opt", "spaced"},
        {"first \"-opt:a b\"", "commandline", "opt", "a b"},
        {"--a=b", "commandline", "argv[1]", "--a=b"},
    };
    for (const CommandLineCase& c : cases) {
        // Several cases store the same argv[1], so each one needs an empty store to prove its own
        // result.
        s3eConfigTerminate();
        s3eConfigInit();
        s3eConfigParseCommandLine(c.line);
        EXPECT_EQ(std::optional<std::string>(c.value), Get(c.group, c.name)) << c.line;
    }
}

TEST_F(IcfTest, CommandLineOverridesTheFiles) {
    Read("[s3e]\nWinWidth=640\nWinHeight=480\n");
    // Parsed after the text, so 1024 replaces 640, while WinHeight, which is not named here, keeps
    // its 480.
    s3eConfigParseCommandLine("--s3e:WinWidth=1024 game.events");
    EXPECT_EQ(1024, s3eConfigGetSettingInt("WinWidth", 0));
    EXPECT_EQ(480, s3eConfigGetSettingInt("WinHeight", 0));
    EXPECT_EQ("game.events", Get("commandline", "argv[1]"));
}

TEST_F(IcfTest, InitStoresEveryArgument) {
    char a0[] = "civcards", a1[] = "--s3e:X=1";
    char* argv[] = {a0, a1};
    // The arguments have to be handed over before the start, which is when they are stored.
    s3eConfigSetArgs(2, argv);
    s3eConfigTerminate();
    s3eConfigInit();
    EXPECT_EQ("civcards", Get("commandline", "argv[0]"));
    // The start stores the option as it was typed, under its position in argv.
    EXPECT_EQ("--s3e:X=1", Get("commandline", "argv[1]"));
    // The arrays above are local, so they must not stay set for a later start to read.
    s3eConfigSetArgs(0, nullptr);
}

}  // namespace
