// YAML, JSON and XML forms of the data tree.
#include "engine/core/Config.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/ConfigTestSupport.h"

namespace {

// The length is passed along with the pointer, so a std::string with zero bytes inside reaches the
// parser whole. A plain literal given to these helpers is cut at its first zero byte when the
// string is made.
RefPtr<Config> Yaml(const std::string& text) { return Vesk::ParseYaml(text.data(), int(text.size())); }
RefPtr<Config> Xml(const std::string& text) { return Vesk::ParseXml(text.data(), int(text.size())); }
std::string Json(const Config& c, bool pretty)
{
    Vesk::String out;
    c.ToJson(out, pretty);
    return S(out);
}
// A failed write shows up as an empty string, which the last test of this file relies on.
std::string ToYaml(const Config& c)
{
    Vesk::String out;
    c.ToYaml(out);
    return S(out);
}

TEST(ConfigYamlTest, ReadsEveryScalarAsString)
{
    // The key c has no value but is still present, as an empty scalar, so its default isn't used
    // below. GetInt converts the text "1" when asked; the node itself stays a string.
    RefPtr<Config> root = Yaml("a: 1\nb: [x, 2]\nc:\nd: 'quoted'\n");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Get("a")->GetKind(), Config::KIND_STRING);
    EXPECT_EQ(root->GetInt("a", 0), 1);
    const auto& b = root->GetItemsOf("b");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(S(b[0]->AsString()), "x");
    EXPECT_EQ(b[1]->GetKind(), Config::KIND_STRING);
    EXPECT_EQ(S(root->GetString("c", "dflt")), "");
    EXPECT_EQ(S(root->GetString("d", "")), "quoted");

    // JSON text goes through the YAML reader too, and null gets no special treatment: it becomes
    // the four-letter string "null".
    RefPtr<Config> json = Yaml("{\"k\": true, \"n\": null, \"v\": 5}");
    ASSERT_TRUE(json);
    EXPECT_TRUE(json->GetBool("k", false));
    EXPECT_EQ(S(json->GetString("n", "")), "null");
}

TEST(ConfigYamlTest, DocumentsAnchorsAndDuplicateKeys)
{
    // Each document replaces the one before, so only the keys of the last one remain.
    RefPtr<Config> two = Yaml("--- {a: 1}\n--- {b: 2}\n");
    ASSERT_TRUE(two);
    EXPECT_FALSE(two->Has("a"));
    EXPECT_TRUE(two->Has("b"));

    RefPtr<Config> anchored = Yaml("base: &b {x: 1}\nuse: *B\n");
    ASSERT_TRUE(anchored);
    EXPECT_EQ(anchored->Get("base"), anchored->Get("use"));  // shared, found regardless of case

    // A repeated key isn't an error; the later value wins.
    RefPtr<Config> dup = Yaml("k: 1\nk: 2\n");
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup->GetInt("k", 0), 2);

    // The anchored node was replaced under its key; the alias still finds it alive.
    RefPtr<Config> replaced = Yaml("a: &x old\na: new\nb: *x\n");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(S(replaced->GetString("b", "")), "old");

    // An alias without an anchor drops only its own entry, and reading goes on with the next key.
    RefPtr<Config> unknown = Yaml("a: *nowhere\nb: 1\n");
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->Has("a"));
}

TEST(ConfigYamlTest, MalformedInputGivesNoTree)
{
    const char* bad[] = {
        "a: [1, 2\n",  // unclosed flow sequence
        "{\"a\": [}",  // broken JSON
        "a:\n  - b\n c: d\n",
        "",
        "# only a comment\n",
        "\xff\xfe\x00",
    };
    // Each text becomes a std::string here and ends at its first zero byte, so the last case
    // reaches the parser as just the two bytes ff fe.
    for (const char* text : bad) EXPECT_FALSE(Yaml(text)) << text;
    // An error after a complete root keeps the root; one in a later document
    // loses it, since each document replaces the last.
    RefPtr<Config> kept = Yaml("{\"a\": 1}}");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetInt("a", 0), 1);
    // The first document is complete, but the broken second one has already taken its place when
    // the error comes, so nothing is returned.
    EXPECT_FALSE(Yaml("--- {a: 1}\n--- [\n"));
}

TEST(ConfigYamlTest, NestingBeyondTheLimitIsRefused)
{
    // The brackets are balanced, so depth alone is the reason for refusal. The 50 levels below
    // show that ordinary nesting still passes.
    std::string deep(Vesk::kConfigMaxDepth + 10, '[');
    deep += std::string(Vesk::kConfigMaxDepth + 10, ']');
    EXPECT_FALSE(Yaml(deep));
    std::string fine(50, '[');
    fine += std::string(50, ']');
    EXPECT_TRUE(Yaml(fine));
}

// Documents from outside are read within a budget of bytes and nodes: a
// reply of a few megabytes would otherwise make a tree of hundreds.
TEST(ConfigReadBudgetTest, DocumentsThatWouldOverdrawTheBudgetGiveNoTree)
{
    using Vesk::ReadBudget;
    // "[0" is 2 bytes, 999 times ",0" adds 1998 and "]" one more, which makes 2001. The nodes are
    // 1000 scalars and the sequence that holds them.
    std::string list = "[0";
    for (int i = 1; i < 1000; ++i) list += ",0";
    list += "]";  // 1001 nodes in 2001 bytes
    RefPtr<Config> tree(new ConfigMapping);
    // This tree has the opposite shape to the list: only two nodes, the mapping and its scalar,
    // but 100000 bytes of text.
    tree->Set("blob", new ConfigScalar(std::string(100000, 'b').c_str()));
    Vesk::String packed;
    tree->ToBinary(packed, 2);
    struct Case {
        const char* what;
        std::function<RefPtr<Config>(ReadBudget*)> read;
        size_t bytes, nodes;  // what the document takes
    };
    const std::vector<Case> cases = {
        {"yaml", [&](ReadBudget* b) { return Vesk::ParseYaml(list.data(), int(list.size()), b); }, list.size(), 1001},
        {"json", [&](ReadBudget* b) { return Vesk::ParseJson(list.data(), int(list.size()), b); }, list.size(), 1001},
        {"binary", [&](ReadBudget* b) { return Vesk::FromBinary(packed, 2, b); }, 100000 + 64, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading counts the budget down in place. The node count is exact, so it must end at 0,
        // while the bytes are doubled because only their rough size is being checked.
        ReadBudget enough{c.bytes * 2, c.nodes};
        EXPECT_TRUE(c.read(&enough));
        EXPECT_EQ(enough.nodes, 0u) << "every node taken";
        // One node too few is enough to refuse the whole document; no partial tree comes back. The
        // next budget has nodes enough but half the bytes, for example 1000 for the list of 2001.
        ReadBudget fewNodes{c.bytes * 2, c.nodes - 1};
        EXPECT_FALSE(c.read(&fewNodes));
        ReadBudget fewBytes{c.bytes / 2, c.nodes};
        EXPECT_FALSE(c.read(&fewBytes));
    }
    // The number is a limit on nodes, not bytes: the list takes 1001 nodes, so 1000 fails and 1001
    // passes although the text is 2001 bytes long.
    EXPECT_FALSE(Vesk::ParseBoundedYaml(list.c_str(), 1000));
    EXPECT_TRUE(Vesk::ParseBoundedYaml(list.c_str(), 1001));
}

TEST(ConfigYamlTest, WriterUsesKeyOrderAndMarkers)
{
    RefPtr<Config> m(new ConfigMapping);
    m->Set("b", new ConfigScalar(true));
    m->Set("aa", new ConfigScalar(1.5f));
    m->Set("e", new ConfigMapping);
    // Written bare, "a: b" would read back as a mapping, so the writer has to quote it. The round
    // trip below checks that it does.
    m->Set("q", new ConfigScalar("a: b"));
    std::string text = ToYaml(*m);
    EXPECT_EQ(text.rfind("---", 0), 0u) << text;
    EXPECT_NE(text.find("...\n"), std::string::npos) << text;
    // Longer keys come first, so aa precedes b even though b was set earlier. A bool is written as
    // y, and a float with six decimals.
    EXPECT_LT(text.find("aa:"), text.find("b:"));
    EXPECT_NE(text.find("b: y"), std::string::npos) << text;
    EXPECT_NE(text.find("aa: 1.500000"), std::string::npos) << text;
    RefPtr<Config> back = Yaml(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->GetBool("b", false));
    EXPECT_EQ(S(back->GetString("q", "")), "a: b");
    EXPECT_TRUE(back->HasMapping("e"));
}

TEST(ConfigJsonTest, CompactAndPrettyOutputIsExact)
{
    RefPtr<Config> m(new ConfigMapping);
    m->Set("n", new ConfigScalar(5));
    m->Set("s", new ConfigScalar("5"));
    // The float is widened to double before printing, so 0.1f shows its nearest value,
    // 0.10000000149011612. The whole number 2.0f keeps its ".0" and so stays apart from an int.
    m->Set("f", new ConfigScalar(0.1f));
    m->Set("g", new ConfigScalar(2.0f));
    m->Set("b", new ConfigScalar(false));
    m->Set("ll", new ConfigScalar(-3000000000LL));
    // Tab, quote, backslash and the control byte 01 are escaped, while the slash and the two UTF-8
    // bytes of the accented letter pass through unchanged.
    m->Set("esc", new ConfigScalar("\t\"\\/\x01\xc3\xa9"));
    RefPtr<Config> list(new ConfigSequence);
    list->Append(new ConfigScalar(1));
    list->Append(new ConfigMapping);
    m->Set("list", list.Get());
    EXPECT_EQ(Json(*m, false),
              "{\"list\":[1,{}],\"esc\":\"\\t\\\"\\\\/\\u0001\xc3\xa9\",\"ll\":-3000000000,"
              "\"b\":false,\"f\":0.10000000149011612,\"g\":2.0,\"n\":5,\"s\":\"5\"}");

    RefPtr<Config> small(new ConfigMapping);
    small->Set("a", new ConfigScalar(1));
    RefPtr<Config> inner(new ConfigSequence);
    inner->Append(new ConfigScalar("x"));
    small->Set("b", inner.Get());
    // An empty container stays on one line as [] even in the indented layout, and no newline
    // follows the last brace.
    small->Set("c", new ConfigSequence);
    EXPECT_EQ(Json(*small, true), "{\n    \"a\": 1,\n    \"b\": [\n        \"x\"\n    ],\n    \"c\": []\n}");
}

TEST(ConfigJsonTest, TextTreesWriteStringsAndReadBack)
{
    // The YAML reader makes every scalar a string, so the numbers come out quoted. After that
    // first pass the text is stable: reading and writing it again gives the same bytes.
    RefPtr<Config> root = Yaml("{\"v\": 5, \"list\": [1, \"two\"], \"m\": {\"k\": \"x\"}}");
    ASSERT_TRUE(root);
    std::string json = Json(*root, false);
    EXPECT_EQ(json, "{\"list\":[\"1\",\"two\"],\"m\":{\"k\":\"x\"},\"v\":\"5\"}");
    RefPtr<Config> back = Yaml(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(Json(*back, false), json);
}

TEST(ConfigJsonTest, TextsThatAreNotJsonAreRefusedAndKeysStayWhole)
{
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    // A byte-order mark may stand in front once and only as all three bytes. Texts with a zero
    // byte give their length, as the literal would otherwise end there. An escaped NUL is refused
    // in a key but allowed in a value.
    const Case cases[] = {
        {"number", "123", true},
        {"number then NUL", std::string("123\0", 4), false},
        {"object then NUL", std::string("{}\0", 3), false},
        {"whole byte-order mark", "\xEF\xBB\xBF{}", true},
        {"cut byte-order mark", "\xEF\xBB{}", false},
        {"first mark byte only", "\xEF{}", false},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{}", false},
        {"key with an escaped NUL", "{\"foo\\u0000bar\": 1}", false},
        {"value with an escaped NUL", "{\"k\": \"a\\u0000b\"}", true},
    };
    for (const Case& c : cases) {
        RefPtr<Config> tree = Vesk::ParseJson(c.text.data(), int(c.text.size()));
        EXPECT_EQ(bool(tree), c.valid) << c.name;
    }
    // The length is 3 bytes of mark plus 8 of JSON.
    RefPtr<Config> kept = Vesk::ParseJson("\xEF\xBB\xBF{\"k\": 7}", 11);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetInt("k", 0), 7);
}

TEST(ConfigXmlTest, ElementsAttributesAndRepeats)
{
    // Attributes and child elements become keys of the same mapping, so x and b are both looked up
    // on a.
    RefPtr<Config> doc = Xml("<a x=\"1\"><b y=\"2\"/></a>");
    ASSERT_TRUE(doc);
    Config* a = doc->Get("a");
    ASSERT_TRUE(doc->HasMapping("a"));
    EXPECT_EQ(a->GetInt("x", 0), 1);
    EXPECT_EQ(a->Get("b")->GetInt("y", 0), 2);

    // Repeated elements of one name are gathered into a sequence under that name.
    RefPtr<Config> three = Xml("<a><b/><b/><b/></a>");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->Get("a")->GetItemsOf("b").size(), 3u);

    // Text inside an element isn't kept, so the element ends up as an empty node.
    RefPtr<Config> text = Xml("<a>just text</a>");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Get("a")->GetSize(), 0);

    // An attribute and a child element of the same name share one key, and the two become a
    // sequence with the attribute first.
    RefPtr<Config> mixed = Xml("<a b=\"1\"><b/></a>");
    ASSERT_TRUE(mixed);
    const auto& items = mixed->Get("a")->GetItemsOf("b");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(S(items[0]->AsString()), "1");
    EXPECT_TRUE(items[1]->IsMapping());
}

TEST(ConfigXmlTest, MalformedOrDeepInputGivesNoTree)
{
    for (const char* bad : {"<a><b></a>", "", "<a", "not xml at all <"})
        EXPECT_FALSE(Xml(bad)) << bad;
    std::string deep;
    // Every element is closed properly, so this input fails for its depth and not for its form.
    for (int i = 0; i < Vesk::kConfigMaxDepth + 5; ++i) deep += "<e>";
    for (int i = 0; i < Vesk::kConfigMaxDepth + 5; ++i) deep += "</e>";
    EXPECT_FALSE(Xml(deep));
}

}  // namespace

namespace {

TEST(ConfigYamlTest, TextThatYamlCannotHoldGivesNoOutput)
{
    RefPtr<Config> m(new ConfigMapping);
    m->Set("ok", new ConfigScalar("fine"));
    // The bytes ff fe aren't valid UTF-8. One such value empties the whole output, the good entry
    // included, so a caller never gets half a document.
    m->Set("bad", new ConfigScalar("\xff\xfe broken"));
    EXPECT_EQ(ToYaml(*m), "");
}

}  // namespace
