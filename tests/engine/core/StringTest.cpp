/*
 * Pins down the edge cases of the engine's string class: unset against empty text, buffer growth,
 * searching with a cursor, replacing, splitting, conversion, ordering and hashing. Many checks fix
 * exact capacities and return values, so a change to the allocation or search rules shows here
 * even when the text still comes out right. A String without storage is a state of its own, and
 * several methods answer differently for it than for an empty text.
 */
#include "engine/core/String.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using Vesk::String;

namespace {

// Built from the length rather than up to the first zero byte, so that embedded zeros take part in
// the comparison.
std::string Std(const String& s) { return std::string(s.CStr(), size_t(s.Length())); }

TEST(StringTest, UnsetAndEmptyAreToldApartOnlyByEquality)
{
    String unset;
    String empty("");
    EXPECT_FALSE(unset.IsSet());
    EXPECT_STREQ(unset.CStr(), "");
    // Even an empty text gets a buffer, which is what sets it apart from an unset String.
    EXPECT_EQ(empty.Capacity(), 16);
    // Equality depends on the side: an unset String on the left does not equal an empty one, but
    // the same pair the other way round does.
    EXPECT_FALSE(unset == empty);
    EXPECT_TRUE(empty == unset);
    EXPECT_TRUE(unset == "");
    EXPECT_TRUE(empty == "");
    EXPECT_TRUE(unset == static_cast<const char*>(nullptr));
    // Copies of an unset String have storage.
    String copy(unset);
    EXPECT_TRUE(copy.IsSet());
    String assigned;
    assigned = unset;
    EXPECT_TRUE(assigned.IsSet());
    // Appending any String, even an unset one, gives storage.
    String appended;
    appended += String();
    EXPECT_TRUE(appended.IsSet());
    EXPECT_TRUE(appended == empty);
}

TEST(StringTest, NumberAndCharConstructors)
{
    EXPECT_EQ(Std(String(false)), "false");
    // The constructor keeps a zero character as one byte of text, unlike += with a zero character,
    // which adds nothing.
    EXPECT_EQ(String('\0').Length(), 1);
    // Above the range of a signed 32-bit int, so a narrowing conversion would print a negative
    // number.
    EXPECT_EQ(Std(String(3000000000LL)), "3000000000");
    EXPECT_EQ(Std(String(-5)), "-5");
    EXPECT_EQ(Std(String(7u)), "7");
    EXPECT_EQ(Std(String(1.5f)), "1.500000");
    EXPECT_EQ(Std(String(0.25)), "0.250000");
    // Start and count, not start and end: three bytes from index 2.
    EXPECT_EQ(Std(String("abcdef", 2, 3)), "cde");
    // Large values print whole, however many digits "%f" gives them.
    EXPECT_EQ(Std(String(1e100)), std::to_string(1e100));
    // std::to_string prints a double with "%f" too, so it gives the full 39 digits before the
    // point without spelling them out here.
    EXPECT_EQ(Std(String(-3.0e38f)), std::to_string(double(-3.0e38f)));
    String appended("v=");
    appended += 3.0e38f;
    EXPECT_EQ(Std(appended), "v=" + std::to_string(double(3.0e38f)));
}

TEST(StringTest, AppendingAndGrowth)
{
    String s;
    s += 'x';
    EXPECT_EQ(Std(s), "x");
    // The buffer must stay zero-terminated after a single character is added.
    EXPECT_EQ(s.CStr()[1], '\0');
    s += '\0';
    EXPECT_EQ(s.Length(), 1);
    s += 12;
    s += "ab";
    s += String("cd");
    EXPECT_EQ(Std(s), "x12abcd");
    // Seven bytes and the terminator fit the first 16-byte buffer, so none of these appends had to
    // grow it.
    EXPECT_EQ(s.Capacity(), 16);
    String big;
    // 19 characters and the terminator make 20, more than the usual 16.
    big.Append("0123456789abcdefXYZ");
    EXPECT_EQ(big.Capacity(), 20);  // exact fit
    // Appending a piece of itself survives the reallocation.
    big.Append(big.CStr(), big.Length());
    EXPECT_EQ(Std(big), "0123456789abcdefXYZ0123456789abcdefXYZ");
    // Zero bytes are copied by length-based appends.
    String raw;
    // The explicit length is what carries the bytes behind the zero; without it the text would end
    // after "a".
    raw.Append("a\0b", 3);
    EXPECT_EQ(raw.Length(), 3);
    EXPECT_EQ(Std(String("p") + raw), std::string("pa\0b", 4));
}

TEST(StringTest, FindMovesTheCursor)
{
    String s("hello");
    // Find returns the match but leaves the cursor at 0, so the FindNext calls that follow search
    // from the start of the text.
    EXPECT_EQ(s.Find("lo"), 3);
    EXPECT_EQ(s.Cursor(), 0);
    EXPECT_EQ(s.FindNext("l"), 2);
    EXPECT_EQ(s.FindNext("l"), 3);
    EXPECT_EQ(s.FindNext("l"), -1);
    String w("hello world");
    EXPECT_EQ(w.Find("WORLD", false), 6);
    EXPECT_EQ(w.Find("WORLD", true), -1);
    // An empty search text counts as not found, not as a match at 0.
    EXPECT_EQ(w.Find(""), -1);
    String a("aaaa");
    // Each search resumes one byte after the start of the last match, not after its end, so
    // overlapping matches at 0, 1 and 2 are found.
    EXPECT_EQ(a.FindNext("aa"), 0);
    EXPECT_EQ(a.FindNext("aa"), 1);
    EXPECT_EQ(a.FindNext("aa"), 2);
    EXPECT_EQ(a.FindNext("aa"), -1);
    String c("abcb");
    EXPECT_EQ(c.FindCharNext('b'), 1);
    EXPECT_EQ(c.FindCharNext('b'), 1);  // the cursor stays on the match
    EXPECT_EQ(c.IndexOf('b'), 1);
    EXPECT_EQ(c.LastIndexOf('b'), 3);
    EXPECT_EQ(String().IndexOf('b'), -1);
    // Positions outside the text, here one before it and one equal to its length, read as 0.
    EXPECT_EQ(c.CharAt(-1), 0);
    EXPECT_EQ(c.CharAt(4), 0);
}

TEST(StringTest, ReplaceAllHandlesAdjacentAndGrowingMatches)
{
    // Each row is a text, what to look for, what to put there and the outcome. The row of
    // backslashes holds four in the text and two in the search, so two adjacent matches are
    // removed.
    struct Case {
        const char* text;
        const char* what;
        const char* with;
        const char* expected;
    } cases[] = {
        {"aaa", "a", "b", "bbb"},
        {"a-a", "a", "b", "b-b"},
        {"\\\\\\\\", "\\\\", "", ""},
        {"aaa", "a", "aa", "aaaaaa"},  // inserted text is never rescanned
        {"xyx", "x", "", "y"},
        {"abc", "z", "q", "abc"},
        {"AbaB", "ab", "-", "--"},
    };
    for (const auto& c : cases) {
        String s(c.text);
        // The "AbaB" row alone ignores case: both "Ab" and "aB" match "ab" and become a dash each.
        s.ReplaceAll(c.what, c.with, std::string(c.text) != "AbaB");
        EXPECT_EQ(Std(s), c.expected) << c.text << " " << c.what << " -> " << c.with;
    }
}

TEST(StringTest, ReplaceFirstAtAndChar)
{
    String s("axb");
    EXPECT_EQ(s.ReplaceFirst("x", "yy"), 1);
    EXPECT_EQ(Std(s), "ayyb");
    // Index 2 is the second "y", still inside the inserted text and not behind it.
    EXPECT_EQ(s.Cursor(), 2);
    // A longer replacement takes a fresh array grown by the difference plus one.
    EXPECT_EQ(s.Capacity(), 16 + 1 + 1);
    EXPECT_EQ(s.ReplaceFirst("q", "z"), -1);
    String t("aA");
    // Ignoring case applies to the character looked for, so "a" is replaced along with "A".
    t.ReplaceChar('A', 'x', false);
    EXPECT_EQ(Std(t), "xx");
    String u("0123456789abcde");  // 15 bytes in 16
    // The arguments are the new text, the number of bytes to drop and the position: the single
    // byte "5" at index 5 gives way to "XYZ".
    u.ReplaceAt("XYZ", 1, 5);
    EXPECT_EQ(Std(u), "01234XYZ6789abcde");
    // Two bytes of growth and one more, on top of the old 16, make 19.
    EXPECT_EQ(u.Capacity(), 16 + 2 + 1);
    u.ReplaceAt("", 3, 5);
    EXPECT_EQ(Std(u), "012346789abcde");
    EXPECT_EQ(u.Capacity(), 19);  // shrinking replacements keep the array
    u.ReplaceAt("Q", 1, 0);
    EXPECT_EQ(Std(u), "Q12346789abcde");
    EXPECT_EQ(u.Capacity(), 19);
}

TEST(StringTest, SubstringAndSplit)
{
    String abc("abc");
    // A start beyond the end gives an empty text that has storage, whereas a count of 0 gives an
    // unset String.
    String past = abc.Substring(5);
    EXPECT_TRUE(past.IsSet());
    EXPECT_EQ(past.Length(), 0);
    EXPECT_FALSE(abc.Substring(1, 0).IsSet());
    // A count that runs past the end is cut to what is left.
    EXPECT_EQ(Std(abc.Substring(1, 10)), "bc");
    EXPECT_EQ(Std(abc.Substring(1)), "bc");

    // Empty parts at the start or in the middle are kept, but a separator at the very end adds no
    // part: "a,,b," gives three, not four.
    auto parts = String("a,,b,").Split(',');
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(Std(parts[0]), "a");
    EXPECT_EQ(Std(parts[1]), "");
    EXPECT_EQ(Std(parts[2]), "b");
    EXPECT_TRUE(String("").Split(',').empty());
    EXPECT_TRUE(String().Split(',').empty());
    EXPECT_EQ(String(",x").Split(',').size(), 2u);
}

TEST(StringTest, CaseAndTrim)
{
    String s("aBc1");
    EXPECT_EQ(Std(s.ToUpper()), "ABC1");
    EXPECT_EQ(Std(s.ToLower()), "abc1");
    EXPECT_EQ(Std(String("abc").UpperFirst()), "Abc");
    EXPECT_EQ(Std(String("ABC").LowerFirst()), "aBC");
    // There is no first letter to change, and the result is an unset String rather than an empty
    // one.
    EXPECT_FALSE(String("").UpperFirst().IsSet());
    EXPECT_TRUE(String::IsUpperCase('Q'));
    EXPECT_FALSE(String::IsUpperCase('q'));

    String ws(" \t\r\n");
    // Trimming away the whole text leaves an empty String with its storage; only one that was
    // unset before stays unset.
    ws.TrimRight();
    EXPECT_TRUE(ws.IsSet());
    EXPECT_EQ(ws.Length(), 0);
    String left("  x ");
    left.TrimLeft();
    EXPECT_EQ(Std(left), "x ");
    left.TrimRight();
    EXPECT_EQ(Std(left), "x");
    String unset;
    unset.TrimLeft();
    EXPECT_FALSE(unset.IsSet());
}

TEST(StringTest, Conversions)
{
    for (const char* t : {"YES", "J", "true", "1", "a", "Y"}) EXPECT_TRUE(String(t).ToBool()) << t;
    // The whole text has to match, so "yess" is false although it begins with an accepted word.
    for (const char* t : {"no", "2", "", "yess"}) EXPECT_FALSE(String(t).ToBool()) << t;
    EXPECT_FALSE(String().ToBool());
    // Leading spaces and a sign are accepted, and reading stops at the first character that is no
    // digit.
    EXPECT_EQ(String(" -12abc").ToInt(), -12);
    // Values out of range stop at the limits of a 32-bit int instead of wrapping round.
    EXPECT_EQ(String("99999999999").ToInt(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    EXPECT_EQ(String("-99999999999").ToInt(), -2147483647 - 1);
    EXPECT_EQ(String("x").ToInt(), 0);
    EXPECT_EQ(String().ToInt(), 0);
    // An empty text holds no character that fails the test, so it passes; an unset one does not.
    EXPECT_TRUE(String("").IsDigits());
    EXPECT_TRUE(String("0123").IsDigits());
    EXPECT_FALSE(String("12a").IsDigits());
    EXPECT_FALSE(String().IsDigits());

    std::string longText(2000, 'z');
    String f = String::Format("%s", longText.c_str());
    // Formatted text is cut at 1023 bytes, however long the arguments are.
    EXPECT_EQ(f.Length(), 1023);
    EXPECT_EQ(Std(String::Format("%d-%s", 4, "x")), "4-x");
}

TEST(StringTest, MapsIterateLongestKeysFirst)
{
    // std::map sorts by the String's own operator<: longer texts first, then byte order among
    // equal lengths, which puts "B" before "b". The empty key comes last and shows as the second
    // of the two closing bars.
    std::map<String, int> m;
    for (const char* k : {"b", "aa", "ab", "c", "Zeta", "alpha", "B", ""}) m[String(k)] = 1;
    std::string order;
    for (const auto& [k, v] : m) order += Std(k) + "|";
    EXPECT_EQ(order, "alpha|Zeta|aa|ab|B|b|c||");
    EXPECT_FALSE(String() < String("a"));
    EXPECT_TRUE(String("ab") < String());
}

TEST(StringTest, HashTextFoldsAsciiCase)
{
    EXPECT_EQ(String::HashText("ABC", 5381), String::HashText("abc", 5381));
    EXPECT_EQ(String::HashText("", 5381), 5381u);
    // One step multiplies the running value by 33 and adds the byte: 5381 * 33 + 97 = 177670.
    EXPECT_EQ(String::HashText("a", 5381), 5381u * 33u + 'a');
    // A null text gives 0 whatever the start value, so it differs from the hash of an empty text.
    EXPECT_EQ(String::HashText(nullptr, 5381), 0u);
    EXPECT_FALSE(String("Key").HashDiffers(String::HashText("key", 5381)));
    // An unset String differs even from 5381, the hash an empty text would have.
    EXPECT_TRUE(String().HashDiffers(5381));
}

TEST(StringTest, CopyMoveAndAssign)
{
    String a("payload");
    String b(std::move(a));
    EXPECT_EQ(Std(b), "payload");
    String c;
    c = std::move(b);
    EXPECT_EQ(Std(c), "payload");
    c = "x";
    EXPECT_EQ(Std(c), "x");
    // Assigning a null pointer with = keeps the old text, while Assign(nullptr) below drops it and
    // leaves the String unset.
    c = static_cast<const char*>(nullptr);
    EXPECT_EQ(Std(c), "x");
    c = 42;
    EXPECT_EQ(Std(c), "42");
    c.Assign(nullptr);
    EXPECT_FALSE(c.IsSet());
    c.AssignBytes("abcdef", 1, 3);
    EXPECT_EQ(Std(c), "bcd");
    // Room for 40 characters and the terminator gives 41, and the text held before is gone.
    c.ReserveEmpty(40);
    EXPECT_EQ(c.Capacity(), 41);
    EXPECT_EQ(c.Length(), 0);
}

}  // namespace
