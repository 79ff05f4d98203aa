/*
 * Checks how StringManager turns bracket expressions such as "[n]" into text, by comparing whole
 * outputs. A test sets up a TextArgs through a small function, and Expand passes it, with a
 * language code and a text, to a new StringManager, so no table carries over between calls. Single
 * expressions are rows of one table; separate tests cover the platform override, arguments that
 * contain brackets, output size, malformed input and bytes allocated. The platform override
 * outlives a table, so the test that changes it must end by setting -1, or the desktop rows of the
 * table would depend on test order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "engine/core/StringManager.h"

// The bytes this test program allocates while counting is on (a test that
// measures how much an operation copies).
namespace {
// Both counters are constant-initialised, so operator new can read them even while other globals
// are still being constructed. They are atomic because an allocation may come from another thread.
std::atomic<bool> g_counting{false};
// A running sum of requested sizes. The deletes subtract nothing, so it shows how much was copied
// in total, not the peak in use.
std::atomic<size_t> g_allocated{0};
}  // namespace

// Every form that the replaced deletes free is replaced too: memory from a
// form left to the library (nothrow, arrays) would reach free() from an
// allocator of its own, which the address checker reports.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    if (g_counting) g_allocated += size;
    // malloc(0) may return null, which the throwing form would take for a failure, so a request
    // for zero bytes asks for one.
    return std::malloc(size ? size : 1);
}
void* operator new(size_t size)
{
    // The request is counted once, inside the nothrow form. This form may not return null, so a
    // null becomes bad_alloc.
    if (void* p = operator new(size, std::nothrow)) return p;
    throw std::bad_alloc();
}
// The array forms forward to the single-object forms and add nothing to the count themselves.
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using Vesk::RefPtr;
using Vesk::String;
using Vesk::StringManager;
using Vesk::TextArgs;
using Vesk::TextPlayer;

namespace {

// One row of the table. The function in args runs on a default TextArgs before the expansion. The
// three pointers are not owned, so they must point at literals or at a string that outlives the
// row, such as kCoin.
struct Case {
    const char* language;
    const char* text;
    std::function<void(TextArgs&)> args;
    const char* expected;
};

void None(TextArgs&) {}
// Captures n by value, because the returned function runs after this call has ended.
auto N(int n) { return [n](TextArgs& a) { a.n[0] = n; }; }
auto Named(const char* name, int gender = 0) { return [=](TextArgs& a) { a.p[0] = TextPlayer(String(name), gender); }; }
auto Female() { return Named("Ann", 1); }
auto Male() { return Named("Bob", 0); }

// The result is copied into a std::string while the expanded String is still alive. Reading it
// through CStr() means that the copy ends at the first zero byte.
std::string Expand(const char* language, const char* text, const std::function<void(TextArgs&)>& setup)
{
    RefPtr<StringManager> table = new StringManager;
    table->SetLanguage(String(language));
    TextArgs args;
    setup(args);
    return table->Expand(String(text), args).CStr();
}

// Must stay above kCases: the rows keep its c_str(), and globals in one file are initialised in
// the order they are written.
const std::string kCoin = "<img src='coin' height='f' />";

const Case kCases[] = {
    // scanning
    {"EN", "plain text", None, "plain text"},
    {"EN", "a] [n]", N(3), "a] [n]"},
    {"EN", "[n] and ] then [n]", N(3), "3 and ] then [n]"},
    {"EN", "[[n]]", N(3), ""},
    {"EN", "[x] gone", None, " gone"},
    {"EN", "[NUM]", N(3), ""},
    {"EN", "broken [n(1:a|2:b", N(1), "broken [n(1:a|2:b"},          // no "]" at all: left as is
    {"EN", "open [b(x|y)] [b(z", None, "open y [b(z"},                // later unbalanced group stays
    {"EN", "x [n(1:[n]|2:y", N(1), "x 1"},                              // unbalanced: takes the rest
    // players
    {"EN", "[p] wins", Named("alpha"), "alpha wins"},
    {"EN", "[P] wins", Named("alpha"), "Alpha wins"},
    {"EN", "[P]", Named("éclair"), "éclair"},
    {"EN", "[p]", None, "???"},
    {"EN", "[a]", Female(), "a"},
    {"EN", "[a]", Male(), ""},
    {"EN", "[a1]", None, "???"},
    // numbers
    {"EN", "[n]", None, "???"},
    {"EN", "[n]", N(0), "0"},
    {"EN", "[n]", N(-12), "-12"},
    {"EN", "[n4e]", None, "???"},
    {"EN", "[+n]", N(3), "+3"},
    {"EN", "[+n]", N(-3), "-3"},
    {"EN", "[+n]", N(0), "0"},
    {"EN", "[sgn(n)]", N(3), "+"},
    {"EN", "[sgn(n)]", N(-3), "-"},
    {"EN", "[sgn(n)]", N(0), ""},
    {"EN", "[sgn(n)]", None, "???"},
    {"EN", "[sgn(q)]", N(3), ""},
    {"EN", "card[ns]", N(0), "cards"},
    {"EN", "card[ns]", N(1), "card"},
    {"EN", "card[ns]", N(2), "cards"},
    {"EN", "card[ns]", N(-1), "card"},
    {"EN", "[ne]", N(1), ""},
    {"EN", "[ne]", N(2), "e"},
    {"EN", "[ner]", N(2), "er"},
    {"EN", "[nn]|[nen]", N(2), "n|en"},
    {"EN", "[nn]|[nen]", N(1), "|"},
    {"EN", "[n2s]", [](TextArgs& a) { a.n[2] = 5; }, "s"},
    {"EN", "[f]", [](TextArgs& a) { a.f[0] = 1.5f; }, "1.500000"},
    {"EN", "[+f]", [](TextArgs& a) { a.f[0] = 1.5f; }, "+1.500000"},
    {"EN", "[+f]", [](TextArgs& a) { a.f[0] = -1.5f; }, "-1.500000"},
    {"EN", "[+f]", [](TextArgs& a) { a.f[0] = 0.0f; }, "0.000000"},
    {"EN", "[f1]", None, "???"},
    {"EN", "[sgn(f2)]", [](TextArgs& a) { a.f[2] = -0.5f; }, "-"},
    // number words and ordinals
    {"EN", "[num]", N(0), "no"},
    {"EN", "[Num] cards", N(3), "Three cards"},
    {"EN", "[num]", N(21), "???"},
    {"EN", "[num]", N(-1), "???"},
    {"EN", "[rnum]", N(20), "twenty"},
    {"EN", "[numth]", N(30), "thirtieth"},
    {"EN", "[numth]", N(31), "???"},
    {"EN", "[numthfrm]", N(1), "???"},
    {"DE", "[num]", N(0), "keine"},
    {"DE", "[num]", N(20), "zwanzig"},
    {"DE", "[numth]", N(13), "dreizehnte"},
    {"DE", "[numth]", N(23), "dreiundzwanzigste"},
    {"FR", "[numth]|[numthfrm]|[numthfrf]", N(21), "vingt et unième|vingt-et-unième|vingt-et-unième"},
    {"FR", "[numth]|[numthfrm]|[numthfrf]", N(1), "premier|premier|première"},
    {"FR", "[Numthfrf]", N(0), "Aucune"},
    {"ZH", "[numth]", N(30), "第三十"},
    {"de", "[num]", N(2), "two"},
    // pronouns and gender
    {"EN", "[He] left", Female(), "She left"},
    {"EN", "[his]", Female(), "her"},
    {"EN", "[him]|[his]|[he]", Male(), "him|his|he"},
    {"EN", "[he]", Named("x", 2), "it"},
    {"EN", "[he]", Named("x", 3), "???"},
    {"EN", "[he1]", None, "???"},
    {"FR", "[his]", Female(), "sa"},
    {"DE", "[him]", Male(), "ihn"},
    {"DE", "[He] baut", Female(), "Sie baut"},
    {"DE", "[p] hat [g(seinen|ihren|sein)] Zug beendet", Female(), "Ann hat ihren Zug beendet"},
    {"DE", "[p] hat [g(seinen|ihren|sein)] Zug beendet", Male(), "Bob hat seinen Zug beendet"},
    {"DE", "Der Spieler[g(|in)] [p]", Female(), "Der Spielerin Ann"},
    {"EN", "[g(M|F|N)]", Female(), "F"},
    {"EN", "[G(m|f|n)]", Named("x", 2), "N"},
    {"EN", "[g(M|F)]", Named("x", 2), ""},
    {"EN", "[g(M|F|N)]", Named("x", 3), "???"},
    {"EN", "[g(M|F|N)]", None, "???"},
    {"EN", "[g1(M|F|N)]", [](TextArgs& a) { a.p[1] = TextPlayer(String("y"), 1); }, "F"},
    // flags
    {"EN", "[b(T|F)]", [](TextArgs& a) { a.b[0] = true; }, "T"},
    {"EN", "[b(T|F)]", None, "F"},
    {"EN", "[b(T)]", None, ""},
    {"EN", "[B(yes|no)]", None, "No"},
    {"EN", "[b2(x|y)]", [](TextArgs& a) { a.b[2] = true; }, "x"},
    // thresholds
    {"EN", "[n(0:A|1:B|2:[n] C)]", N(0), "A"},
    {"EN", "[n(0:A|1:B|2:[n] C)]", N(1), "B"},
    {"EN", "[n(0:A|1:B|2:[n] C)]", N(7), "7 C"},
    {"EN", "[n(0:A|1:B|2:[n] C)]", N(-1), ""},
    {"EN", "[n(2:X)]", N(1), ""},
    {"EN", "[n(1:X|5:Y)]", N(4), "X"},
    {"EN", "[n(1:X|5:Y)]", None, "???"},
    {"EN", "[N(1:one card|2:[n] cards)]", N(1), "One card"},
    {"EN", "[n(1:a|1:b)]", N(1), "b"},
    {"EN", "[n( -1:neg|0:zero)]", N(-1), "neg"},
    {"EN", "[n1(1:x|3:y)]", [](TextArgs& a) { a.n[1] = 9; }, "y"},
    // keyed lists
    {"EN", "[s(win:W|lose:L)]", [](TextArgs& a) { a.s[0] = "lose"; }, "L"},
    {"EN", "[s(a:x|b:y)]", [](TextArgs& a) { a.s[0] = "b"; }, "y"},
    {"EN", "[s(a:x|b:y)]", [](TextArgs& a) { a.s[0] = "c"; }, "--wrong Key in code--"},
    {"EN", "[s(a:x|b:)]", [](TextArgs& a) { a.s[0] = "b"; }, "--wrong Key in code--"},
    {"EN", "[s(a:x|b:y)]", None, ""},
    {"EN", "[s(a:x|b:[n(1:x|2:y)])]", [](TextArgs& a) { a.s[0] = "b"; a.n[0] = 2; }, "y"},
    {"EN", "[S(a:xy|b:z)]", [](TextArgs& a) { a.s[0] = "a"; }, "Xy"},
    {"EN", "[s1(A:x| A:y)]", [](TextArgs& a) { a.s[1] = " A"; }, "y"},
    // text arguments
    {"EN", "[s]!", [](TextArgs& a) { a.s[0] = "hi"; }, "hi!"},
    {"EN", "[S]!", [](TextArgs& a) { a.s[0] = "hi"; }, "Hi!"},
    {"EN", "[s]", None, "???"},
    {"EN", "[s4]", [](TextArgs& a) { a.s[0] = "x"; }, ""},
    {"EN", "[s3]", [](TextArgs& a) { a.s[3] = "q"; }, "q"},
    // joined lists
    {"EN", "[vecP(, | and )]",
     [](TextArgs& a) { a.vecP = {TextPlayer(String("A"), 0), TextPlayer(String("B"), 1), TextPlayer(String("C"), 0)}; },
     "A, B and C"},
    {"EN", "[vecP(, | and )]", [](TextArgs& a) { a.vecP = {TextPlayer(String("A"), 0)}; }, "A"},
    {"EN", "[vecP(, | and )]", [](TextArgs& a) { a.vecP = {TextPlayer(String("A"), 0), TextPlayer(String("B"), 0)}; }, "A and B"},
    {"EN", "[vecP(, | and )]", None, "???"},
    {"EN", "[vecS(, )]", [](TextArgs& a) { a.vecS = {"x", "y", "z"}; }, "x, y, z"},
    {"EN", "[vecS(, )]", None, "???"},
    {"EN", "[vecS(/|[n] )]", [](TextArgs& a) { a.vecS = {"x", "y", "z"}; a.n[0] = 4; }, "x/y4 z"},
    // a written last separator stands even when its brackets fill to nothing
    {"EN", "[vecS(, |[b( and )])]", [](TextArgs& a) { a.vecS = {"x", "y", "z"}; }, "x, yz"},
    {"EN", "[vecPn(0:nobody|1:one|2:many)]", None, "nobody"},
    {"EN", "[VecSn(1:one|2:many)]", [](TextArgs& a) { a.vecS = {"x", "y", "z"}; }, "Many"},
    {"DE", "[vecP(, | und )] haben gewonnen",
     [](TextArgs& a) { a.vecP = {TextPlayer(String("Ann"), 1), TextPlayer(String("Bob"), 0), TextPlayer(String("Cy"), 0)}; },
     "Ann, Bob und Cy haben gewonnen"},
    // platform (this system is the desktop platform)
    {"EN", "[v(M|D)]", None, "D"},
    {"EN", "[v(M|D|X)]", None, "D"},
    {"EN", "[vplatform(ios:M|else:D)]", None, "D"},
    {"EN", "[vplatform(win:W|else:D)]", None, "W"},
    {"EN", "[vplatform(ios:M)]", None, "???"},
    // images
    {"EN", "[img(coin)*n]", N(0), ""},
    {"EN", "[img(coin)*n]", None, kCoin.c_str()},
    {"EN", "[img(coin)*n]", N(-2), kCoin.c_str()},
    {"EN", "[img(coin)]", None, kCoin.c_str()},
    {"EN", "[i(coin)]", None, kCoin.c_str()},
    {"EN", "[it]", None, "<img src='' height='f' />"},
    {"EN", "[Img(coin)]", None, kCoin.c_str()},
};

TEST(BracketExpr, TableOfCases)
{
    for (const Case& c : kCases) {
        // The rows share this one check, so the message carries the language and text to identify
        // the row. EXPECT rather than ASSERT lets the later rows run after a failure.
        EXPECT_EQ(Expand(c.language, c.text, c.args), c.expected) << c.language << " " << c.text;
    }
}

TEST(BracketExpr, ImagesRepeatByNamedNumber)
{
    // Slots 0 and 2 hold different counts, so the number of images shows which slot was read: "*n"
    // takes slot 0 and gives three, "*n2" takes slot 2 and gives two.
    auto three = [](TextArgs& a) { a.n[0] = 3; a.n[2] = 2; };
    EXPECT_EQ(Expand("EN", "[img(coin)*n]", three), kCoin + kCoin + kCoin);
    EXPECT_EQ(Expand("EN", "[img(coin)*n2]", three), kCoin + kCoin);
    EXPECT_EQ(Expand("EN", "[i(coin)*n2] x", three), kCoin + kCoin + " x");
}

TEST(BracketExpr, PlatformChoicesFollowTheDeviceClass)
{
    // Set on the process, not on a table: the tables that Expand creates afterwards pick it up.
    Vesk::SetTextPlatformOsOverride(14);  // iOS: mobile
    EXPECT_EQ(Expand("EN", "[v(M|D)]", None), "M");
    EXPECT_EQ(Expand("EN", "[vplatform(ios:M|else:D)]", None), "M");
    Vesk::SetTextPlatformOsOverride(13);  // macOS: "osx", else "mac"
    EXPECT_EQ(Expand("EN", "[vplatform(mac:A|else:D)]", None), "A");
    EXPECT_EQ(Expand("EN", "[vplatform(osx:O|mac:A)]", None), "O");
    Vesk::SetTextPlatformOsOverride(99);  // neither desktop nor mobile
    EXPECT_EQ(Expand("EN", "[v(M|D)]", None), "???");
    EXPECT_EQ(Expand("EN", "[vplatform(else:D)]", None), "???");
    // Puts back the real system. The table rows expect "D" and "W", and tests may run in another
    // order.
    Vesk::SetTextPlatformOsOverride(-1);
    EXPECT_EQ(Expand("EN", "[v(M|D)]", None), "D");
}

// Text that comes from outside (names, text arguments) is shown as typed and
// never expands further, so no argument can make expansion run forever.
TEST(BracketExpr, SubstitutedTextIsNotScannedAgain)
{
    EXPECT_EQ(Expand("EN", "[p]", Named("[p]")), "[p]");
    // The name holds a "]" and a "[" that do not pair up. If they counted as template text, the
    // scan would stop there and "[n]" would stay; the 2 shows that scanning goes on behind the
    // inserted name.
    EXPECT_EQ(Expand("EN", "[p] says [n]", [](TextArgs& a) { a.p[0] = TextPlayer(String("x]["), 0); a.n[0] = 2; }),
              "x][ says 2");
    EXPECT_EQ(Expand("EN", "[s]", [](TextArgs& a) { a.s[0] = "[s]"; }), "[s]");
    // The same characters appear twice: "[n]" from the argument stays as typed, while "[n]" from
    // the template becomes 5.
    EXPECT_EQ(Expand("EN", "[s] [n]", [](TextArgs& a) { a.s[0] = "[n]"; a.n[0] = 5; }), "[n] 5");
    EXPECT_EQ(Expand("EN", "[s]", [](TextArgs& a) { a.s[0] = "<img src='x' />"; }), "<img src='x' />");
    EXPECT_EQ(Expand("EN", "[vecS(, )]", [](TextArgs& a) { a.vecS = {"[vecS(, )]", "[p]"}; }), "[vecS(, )], [p]");
    EXPECT_EQ(Expand("EN", "[vecP( & )]", [](TextArgs& a) { a.vecP = {TextPlayer(String("[vecP( & )]"), 0)}; }),
              "[vecP( & )]");
}

TEST(BracketExpr, NestedListsAndRepeatedImagesStayBounded)
{
    // Each list's separator is itself a list: the text doubles per level.
    auto three = [](TextArgs& a) {
        a.vecP = {TextPlayer(String("A"), 0), TextPlayer(String("B"), 0), TextPlayer(String("C"), 0)};
        // For the image case below: two billion copies of a 29-byte tag would be about 58 GB, and
        // that product does not fit in 32 bits either.
        a.n[0] = 2000000000;
    };
    std::string nested = "-";
    // Wraps the text so far as the separator of a new list. Three names need two separators, so 60
    // levels would ask for more than 2^60 characters if nothing cut the output.
    for (int level = 0; level < 60; ++level) nested = "[vecP(" + nested + ")]";
    // The inner list gives "A-B-C", and the outer one puts it between its names: A, A-B-C, B,
    // A-B-C, C.
    EXPECT_EQ(Expand("EN", "[vecP([vecP(-)])]", three), "AA-B-CBA-B-CC");
    const std::string big = Expand("EN", nested.c_str(), three);
    ASSERT_FALSE(big.empty());
    EXPECT_EQ('A', big[0]) << "the text is cut, not dropped";
    // 8u << 20 is 8388608 bytes. The repeated image below is held to the same bound.
    EXPECT_LE(big.size(), 8u << 20);
    EXPECT_LE(Expand("EN", "[img(coin)*n]", three).size(), 8u << 20);
}

TEST(BracketExpr, DeeplyNestedAndMalformedTemplatesTerminate)
{
    std::string nested;
    for (int i = 0; i < 200; ++i) nested += "[b(";
    nested += "x";
    for (int i = 0; i < 200; ++i) nested += ")]";
    // b[0] is true, so at each of the 200 levels the first choice is taken, and it is the next
    // level down; the x at the bottom comes out unchanged.
    EXPECT_EQ(Expand("EN", nested.c_str(), [](TextArgs& a) { a.b[0] = true; }), "x");

    std::string junk;
    // Repeats "[", "|:(" and "]". The parentheses are not closed, and since 499 % 3 is 1 the text
    // ends inside an open bracket.
    for (int i = 0; i < 500; ++i) junk += (i % 3 == 0) ? "[" : (i % 3 == 1) ? "|:(" : "]";
    Expand("EN", junk.c_str(), N(1));  // must simply return
    // Random templates over the bracket syntax always come back.
    unsigned seed = 12345;
    // Both brackets are listed twice to make them more frequent. The array has a terminating zero,
    // hence the "- 1" below: 21 characters can be drawn.
    const char alphabet[] = "[[]]|:()nspbgvSN0123 ";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int i = 0; i < 24; ++i) {
            // Unsigned arithmetic wraps by definition, and the start value is fixed, so a failing
            // round comes back on the next run.
            seed = seed * 1103515245u + 12345u;
            // Uses the upper bits, because the low bits of such a generator repeat after a short
            // period.
            text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        // The text argument and the name are themselves valid expressions, so scanning them again
        // would show up as endless or oversized output.
        std::string out = Expand("EN", text.c_str(), [](TextArgs& a) {
            a.n[0] = 2;
            a.s[0] = "[s]";
            a.p[0] = TextPlayer(String("[p]"), 1);
        });
        // A template has 24 characters, so the output may have at most 192 bytes.
        EXPECT_LE(out.size(), text.size() * 8) << text;
    }
    EXPECT_EQ(Expand("EN", "[", None), "[");
    EXPECT_EQ(Expand("EN", "]", None), "]");
    // Unlike a lone bracket, "[]" is a complete expression; its empty name gives nothing.
    EXPECT_EQ(Expand("EN", "[]", None), "");
}

// Language packs are downloadable, so a text may be long: expanding it
// copies each byte a few times, never the rest of the text per expression.
TEST(BracketExpr, ALongTextIsExpandedWithoutCopyingItsRestAgainAndAgain)
{
    std::string text, expected;
    // Adds 42-byte sentences up to 256 KB, 6242 of them with three expressions apiece. Copying the
    // rest of the text for each expression would come to more than 2 GB. The expected text grows
    // in step.
    while (text.size() < (256u << 10)) {
        text += "The [p] takes [n] cards [b(and|or)] more. ";
        expected += "The Ann takes 3 cards and more. ";
    }
    // Long keyed and threshold lists whose entries have no colon.
    std::string keyed = "[s(", threshold = "[n(";
    for (int i = 0; i < 20000; ++i) {
        // 20000 entries that cannot match stand ahead of the one that does: "win:W" for s[0] =
        // "win", and "2:T" for n[0] = 3.
        keyed += "a|";
        threshold += "x|";
    }
    text += keyed + "win:W)]" + threshold + "2:T)]";
    expected += "WT";

    RefPtr<StringManager> table = new StringManager;
    table->SetLanguage(String("EN"));
    TextArgs args;
    args.p[0] = TextPlayer(String("Ann"), 1);
    args.n[0] = 3;
    args.b[0] = true;
    args.s[0] = "win";
    // The String is built before counting starts, as are the table and the arguments, so the total
    // covers the expansion alone.
    const String input(text.c_str());
    g_allocated = 0;
    // Switched on only after the total is cleared, and off again before the checks, because gtest
    // allocates memory too.
    g_counting = true;
    const String out = table->Expand(input, args);
    g_counting = false;
    EXPECT_EQ(expected, out.CStr());
    // The text is about 342 KB, so the limit is near 5.5 million bytes, far below what copying the
    // rest each time would need.
    EXPECT_LE(g_allocated.load(), 16 * text.size());
}

}  // namespace
