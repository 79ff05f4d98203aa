/*
 * Pins the rules of the data tree in memory: how scalars convert, what a lookup returns when the
 * key is absent, the order of keys, how nodes are shared, and the debug text. Each test builds its
 * own tree by handing new nodes to Set or Append and holds the root in a RefPtr, so the tests
 * share no state. Defaults apply only where no scalar is found; a scalar that is present but
 * unreadable still counts. The conversions and the key order matter beyond these tests, since the
 * text forms are written from the same nodes.
 */
#include "engine/core/Config.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/ConfigTestSupport.h"

namespace {

// A bar follows every key, so an empty key still shows, as a bar with nothing before it.
std::string Keys(const Config& c)
{
    std::string out;
    for (const auto& [k, v] : c.GetMap()) out += S(k) + "|";
    return out;
}

TEST(ConfigTest, TypedGettersConvertAndFallBackToDefaults)
{
    RefPtr<Config> m(new ConfigMapping);
    // Numbers are read from the start of the text as far as they go: "12abc" gives 12 and "abc"
    // gives 0. A value too large for int stops at 2147483647, while GetInt64 reads it in full.
    m->Set("n", new ConfigScalar("12abc"));
    m->Set("bad", new ConfigScalar("abc"));
    m->Set("neg", new ConfigScalar(" -7"));
    m->Set("big", new ConfigScalar("99999999999"));
    m->Set("f", new ConfigScalar("2.5"));
    m->Set("map", new ConfigMapping);
    EXPECT_EQ(m->GetInt("n", 7), 12);
    EXPECT_EQ(m->GetInt("bad", 7), 0);  // a present scalar wins over the default
    EXPECT_EQ(m->GetInt("missing", 7), 7);
    EXPECT_EQ(m->GetInt("map", 7), 7);
    EXPECT_EQ(m->GetInt("neg", 0), -7);
    EXPECT_EQ(m->GetInt("big", 0), 2147483647);
    EXPECT_EQ(m->GetInt64("big", 0), 99999999999LL);
    EXPECT_FLOAT_EQ(m->GetFloat("f", 0), 2.5f);
    EXPECT_EQ(S(m->GetString("missing", "dflt")), "dflt");
    EXPECT_EQ(S(m->GetString("n", "dflt")), "12abc");

    for (const char* t : {"Yes", "J", "a", "TRUE"}) {
        // On the first pass b doesn't exist yet, so this also checks that SetString by key creates
        // a missing entry.
        m->SetString("b", Vesk::String(t));
        EXPECT_TRUE(m->GetBool("b", false)) << t;
    }
    // The default is true here, so a false result shows that the present text was used, even when
    // it is empty.
    for (const char* t : {"no", "2", ""}) {
        m->SetString("b", Vesk::String(t));
        EXPECT_FALSE(m->GetBool("b", true)) << t;
    }
    EXPECT_TRUE(m->GetBool("missing", true));
}

TEST(ConfigTest, ScalarKindConversions)
{
    // Floats lose their fraction towards zero, so -3.9 gives -3. A float counts as true somewhere
    // between 1e-7 and 2e-7, well before its text shows a digit other than 0. Unlike text, a
    // 64-bit scalar isn't clamped by AsInt but keeps its low 32 bits: 0x100000005 gives 5.
    struct Case {
        RefPtr<Config> node;
        bool b;
        int i;
        long long ll;
        const char* text;
    } cases[] = {
        {new ConfigScalar(1e-7f), false, 0, 0, "0.000000"},
        {new ConfigScalar(2e-7f), true, 0, 0, "0.000000"},
        {new ConfigScalar(-3.9f), true, -3, -3, "-3.900000"},
        {new ConfigScalar(1.5f), true, 1, 1, "1.500000"},
        {new ConfigScalar(-4), true, -4, -4, "-4"},
        {new ConfigScalar(0x100000005LL), true, 5, 0x100000005LL, "4294967301"},
        {new ConfigScalar(true), true, 1, 1, "y"},
        {new ConfigScalar(false), false, 0, 0, "n"},
        {ConfigScalar::MakeDouble(0.5), true, 0, 0, "0.500000"},
        {ConfigScalar::MakeDouble(1e-17), false, 0, 0, "0.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.node->AsBool(), c.b);
        EXPECT_EQ(c.node->AsInt(), c.i);
        EXPECT_EQ(c.node->AsInt64(), c.ll);
        EXPECT_EQ(S(c.node->AsString()), c.text);
        EXPECT_EQ(c.node->GetSize(), 1);
    }
    // A container has no value of its own, so it converts to empty text, 0 and false.
    RefPtr<Config> m(new ConfigMapping);
    EXPECT_EQ(S(m->AsString()), "");
    EXPECT_EQ(m->AsInt(), 0);
    EXPECT_FALSE(m->AsBool());
}

TEST(ConfigTest, KeysIterateLongestFirstThenByBytes)
{
    RefPtr<Config> m(new ConfigMapping);
    // Length decides first, then the byte values: Zeta comes before aa because it is longer, and B
    // (0x42) before a (0x61). The empty key is last.
    for (const char* k : {"b", "aa", "c", "ab", "Zeta", "alpha", "B", "a", ""}) m->Set(k, new ConfigScalar(k));
    EXPECT_EQ(Keys(*m), "alpha|Zeta|aa|ab|B|a|b|c||");
}

TEST(ConfigTest, GetFallsBackToTheNodeItself)
{
    RefPtr<Config> m(new ConfigMapping);
    m->Set("x", new ConfigScalar(3));
    // A missing key gives back the node that was asked, not null, so chained calls work without
    // checks. It also means that a mistyped key can find values one level too high; use Has or
    // GetRef to tell whether a key exists.
    EXPECT_EQ(m->Get("missing"), m.Get());
    EXPECT_EQ(m->Get("missing")->GetInt("x", 0), 3);
    Config* x = m->Get("x");
    EXPECT_EQ(x->Get("anything"), x);
    EXPECT_EQ(x->GetItem(0), x);
    EXPECT_TRUE(m->HasScalar("x"));
    EXPECT_FALSE(m->HasMapping("x"));
    EXPECT_FALSE(m->Has("y"));
    EXPECT_EQ(m->GetRef("y").Get(), nullptr);
    EXPECT_TRUE(x->GetMap().empty());
    // Asking a scalar for a container view still gives a usable object of that kind, so the result
    // can be used without a null check.
    EXPECT_TRUE(x->AsMapping()->IsMapping());
    EXPECT_TRUE(x->AsSequence()->IsSequence());
    EXPECT_TRUE(m->GetItemsOf("x").empty());
}

TEST(ConfigTest, SetRemoveAndSharing)
{
    RefPtr<Config> m(new ConfigMapping);
    RefPtr<Config> shared(new ConfigScalar(1));
    m->Set("k", shared.Get());
    // Setting null neither removes nor replaces the entry; Remove is the way to take one out.
    m->Set("k", nullptr);
    EXPECT_EQ(m->Get("k"), shared.Get());
    m->Set("k2", shared.Get());
    EXPECT_EQ(shared->GetRefCount(), 3);  // our handle + two entries
    RefPtr<Config> removed = m->Remove("k");
    EXPECT_EQ(removed.Get(), shared.Get());
    EXPECT_EQ(m->Remove("k").Get(), nullptr);
    // The count stays at 3 because the reference that k held has passed to removed; the others are
    // shared and k2.
    EXPECT_EQ(shared->GetRefCount(), 3);

    // The mapping copy shares its children.
    RefPtr<Config> copy(new ConfigMapping(*m));
    // The copy has its own entries but points to the same nodes, so a change made through it is
    // seen in the original.
    copy->Get("k2")->SetInt(9);
    EXPECT_EQ(m->GetInt("k2", 0), 9);

    // Setting a value on a mapping is ignored, while the scalar below takes on the kind of its new
    // value.
    m->SetInt(5);
    EXPECT_TRUE(m->IsMapping());
    RefPtr<Config> s(new ConfigScalar(4));
    s->SetString("x");
    EXPECT_EQ(s->GetKind(), Config::KIND_STRING);
    EXPECT_EQ(S(s->AsString()), "x");
    // SetString by key leaves a container child alone.
    m->Set("sub", new ConfigMapping);
    m->SetString("sub", "text");
    EXPECT_TRUE(m->HasMapping("sub"));
}

TEST(ConfigTest, SequenceAccess)
{
    RefPtr<Config> seq(new ConfigSequence);
    seq->Append(new ConfigScalar("a"));
    // Null is skipped and takes no slot, so b lands at index 1 and the size is 2.
    seq->Append(nullptr);
    seq->Append(new ConfigScalar("b"));
    EXPECT_EQ(seq->GetSize(), 2);
    EXPECT_FALSE(seq->IsValidIndex(-1));
    EXPECT_FALSE(seq->IsValidIndex(2));
    EXPECT_EQ(S(seq->GetItem(1)->AsString()), "b");
    RefPtr<Config> m(new ConfigMapping);
    m->Set("list", seq.Get());
    EXPECT_EQ(m->GetItemsOf("list").size(), 2u);
    seq->ClearItems();
    EXPECT_EQ(seq->GetSize(), 0);
}

TEST(ConfigTest, DebugString)
{
    RefPtr<Config> m(new ConfigMapping);
    m->Set("b", new ConfigScalar(1));
    RefPtr<Config> list(new ConfigSequence);
    list->Append(new ConfigScalar("x"));
    // The list is set second but printed first, since the debug text follows the same
    // longest-first order of keys.
    m->Set("list", list.Get());
    EXPECT_EQ(S(m->ToDebugString()),
              "(type=mapping) BEGINMAP\nlist: (type=sequence) BEGINSEQ\n0: (type=string) x\nENDSEQ\nb: (type=int) 1\nENDMAP");
    EXPECT_EQ(S(RefPtr<Config>(new ConfigScalar(true))->ToDebugString()), "(type=bool) y");
    EXPECT_EQ(S(RefPtr<Config>(new ConfigScalar(5LL))->ToDebugString()), "(type=long long int) 5");
}

}  // namespace
