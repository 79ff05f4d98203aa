/*
 * Checks text conversions and input validators against fixed expected values. Engine strings go
 * in, and S turns each returned string into a std::string so that gtest can compare and print it;
 * Bytes goes the other way for raw data. The conversion tests cover Base64, MD5, escaping and
 * UTF-8 slicing, while the validator tests run tables of accepted and rejected inputs. No state is
 * shared between tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Encodings.h"
#include "engine/core/Validators.h"

using Vesk::String;

namespace {

// Copies by length rather than up to a terminator, so embedded zero bytes survive the comparison.
std::string S(const String& s) { return std::string(s.CStr(), size_t(s.Length())); }
String Bytes(const std::string& b)
{
    String s;
    s.Assign(b.data(), int(b.size()));
    return s;
}

TEST(Encodings, Base64)
{
    EXPECT_EQ(S(Vesk::ToBase64(String("Ma"))), "TWE=");
    EXPECT_EQ(S(Vesk::ToBase64(String("M"))), "TQ==");
    EXPECT_EQ(S(Vesk::ToBase64(String("Man"))), "TWFu");
    EXPECT_EQ(S(Vesk::ToBase64(String(""))), "");
    EXPECT_EQ(S(Vesk::ToBase64(String())), "");
    EXPECT_EQ(S(Vesk::FromBase64(String("TWE"))), "Ma");
    // Decoding stops at the first character outside the alphabet, padding included. "TW Fu"
    // therefore supplies only 12 bits before the space, enough for the single byte "M", and a lone
    // "T" has 6 bits and gives nothing.
    EXPECT_EQ(S(Vesk::FromBase64(String("TQ==TWFu"))), "M");
    EXPECT_EQ(S(Vesk::FromBase64(String("TW Fu"))), "M");
    EXPECT_EQ(S(Vesk::FromBase64(String("T"))), "");

    // The explicit length 5 keeps the zero byte, at which a plain literal would be cut to "a".
    std::string binary("a\0b\xff\x80", 5);
    String decoded = Vesk::FromBase64(Vesk::ToBase64(Bytes(binary)));
    EXPECT_EQ(decoded.Length(), 5);
    EXPECT_EQ(S(decoded), binary);
}

TEST(Encodings, Md5Hex)
{
    EXPECT_EQ(S(Vesk::ToMD5Hex(String())), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(S(Vesk::ToMD5Hex(String("abc"))), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Encodings, UrlAndXmlEscaping)
{
    String url("a b-c_d/é");
    // The second argument lists punctuation to leave alone. Other bytes are escaped one by one in
    // lowercase hex, so the two UTF-8 bytes of é become %c3%a9.
    EXPECT_EQ(S(Vesk::UrlEncode(url, "-_")), "a%20b-c_d%2f%c3%a9");
    String empty("");
    EXPECT_EQ(S(Vesk::UrlEncode(empty, "-_")), "");

    EXPECT_EQ(S(Vesk::EscapedXml("a<b & c>d")), "a&lt;b &amp; c&gt;d");
    EXPECT_EQ(S(Vesk::EscapedXml("it's \"q\"")), "it&apos;s &quot;q&quot;");
    // Each '<' grows to the four characters of "&lt;", so 300 become 1200.
    std::string longText(300, '<');
    String escaped = Vesk::EscapedXml(longText.c_str());
    EXPECT_EQ(escaped.Length(), 1200);
}

TEST(Encodings, Utf8)
{
    String text("aé€😀");
    // Counts code points, not bytes: the four characters take 1 + 2 + 3 + 4 = 10 bytes. Start and
    // count below use the same unit.
    EXPECT_EQ(Vesk::Utf8Length(text), 4);
    EXPECT_EQ(S(Vesk::Utf8Substring(text, 1, 2)), "é€");
    EXPECT_EQ(S(Vesk::Utf8Substring(text, 3)), "😀");
    EXPECT_EQ(S(Vesk::Utf8Substring(text, 2, 99)), "€😀");
    EXPECT_EQ(S(Vesk::Utf8Substring(text, -1, -1)), "");
    EXPECT_EQ(Vesk::Utf8Length(String()), 0);
    // An unset string stays unset instead of turning into an empty one.
    EXPECT_FALSE(Vesk::Utf8Substring(String(), 0, 1).IsSet());
    // A sequence cut short by the end stops there.
    String cut = Bytes("a\xe2\x82");
    EXPECT_EQ(S(Vesk::Utf8Substring(cut, 1, 1)), "\xe2\x82");
}

TEST(Validators, LoginAndProfileNames)
{
    // Length limits are tested on both sides: 2 characters fail and 3 pass, 20 pass and 21 fail.
    struct { const char* text; bool login; } logins[] = {
        {"ab", false}, {"abc", true}, {"a.b-c_d", true}, {"abcdefghijklmnopqrstu", false}, {"ab c", false},
        {"abcdefghijklmnopqrst", true}};
    for (auto& c : logins) EXPECT_EQ(Vesk::IsValidLogin(String(c.text)), c.login) << c.text;

    struct { const char* text; bool valid; } names[] = {
        {"a b", false}, {"a<b", false}, {"a>b", false}, {"a/b", false}, {"a\\b", false},
        {"x", true}, {"Jöe", true}, {"abcdefghijklmnopqrstu", false}, {"", false}};
    for (auto& c : names) EXPECT_EQ(Vesk::IsValidProfileName(String(c.text)), c.valid) << c.text;
    EXPECT_FALSE(Vesk::IsValidLogin(String()));
}

TEST(Validators, Email)
{
    // Quoting or a backslash admits otherwise refused characters, but just before the @.
    struct { const char* text; bool valid; } cases[] = {
        {"a@b", true},
        {"a@b.c", true},
        {"user@my-domain.com", true},  // hyphens belong in domain names
        {"a@b\\c.d", false},           // backslashes do not
        {".a@b", false},
        {"a.@b", false},
        {"a..b@c", false},
        {"a@b..c", false},
        {"a@b_c.d", false},
        {"a@@b", false},
        {"\"a b\"@c", true},
        {"a\\@b@c", true},
        {"no-at-sign", false},
        {"@b", false},
        {"a@", false},
        {"first.last+tag@example.org", true},
    };
    for (auto& c : cases) EXPECT_EQ(Vesk::IsValidEmail(String(c.text)), c.valid) << c.text;
    // The part before the @ may hold 64 characters; 65 is one too many.
    EXPECT_FALSE(Vesk::IsValidEmail(String(std::string(65, 'a').append("@b").c_str())));
    EXPECT_TRUE(Vesk::IsValidEmail(String(std::string(64, 'a').append("@b").c_str())));
    EXPECT_FALSE(Vesk::IsValidEmail(String()));
}

TEST(Validators, RegexWrapper)
{
    EXPECT_TRUE(Vesk::Matches(String("abc"), "^a.c$", Vesk::kRegexExtended));
    EXPECT_FALSE(Vesk::Matches(String("abd"), "^a.c$", Vesk::kRegexExtended));
    EXPECT_FALSE(Vesk::Matches(String("abc"), "([", Vesk::kRegexExtended));  // does not compile: no match
    // ".*" would match empty text, so this shows that an unset string is refused whatever the
    // pattern.
    EXPECT_FALSE(Vesk::Matches(String(), ".*", Vesk::kRegexExtended));
}

}  // namespace
