// Binary form of the data tree: byte-exact documents, every encoding, and
// damaged input.
#include "engine/core/Config.h"
#include "engine/core/Compression.h"
#include "engine/core/Serialization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/engine/core/ConfigTestSupport.h"

namespace {

// Passes the length along, because binary documents contain zero bytes and a conversion from a C
// string would end at the first one.
Vesk::String V(const std::string& s)
{
    Vesk::String out;
    out.Assign(s.data(), int(s.size()));
    return out;
}
std::string Bin(const Config& c, int encoding)
{
    Vesk::String out;
    c.ToBinary(out, encoding);
    return S(out);
}
// Takes ints so that bytes such as 0xff can stand in a braced list, where narrowing to char would
// not compile.
std::string B(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes) s.push_back(char(b));
    return s;
}
// Joins two text forms of a tree, so that one string comparison covers both and a failure prints
// something readable.
std::string Dump(const Config& c)
{
    Vesk::String out;
    c.ToJson(out, false);
    return S(out) + "|" + S(c.ToDebugString());
}

// Builds a tree with the cases that are easily lost on the way: a negative number, one beyond 32
// bits, a float with no exact binary form, a double, UTF-8 text, an empty key, and a mapping
// inside a sequence.
RefPtr<Config> SampleTree()
{
    RefPtr<Config> m(new ConfigMapping);
    m->Set("int", new ConfigScalar(-42));
    m->Set("ll", new ConfigScalar(1LL << 40));
    m->Set("f", new ConfigScalar(0.1f));
    m->Set("t", new ConfigScalar(true));
    m->Set("text", new ConfigScalar("h\xc3\xa9llo"));
    // c_str() ends at the embedded zero, so the stored text is just "a", which the round-trip test
    // expects.
    m->Set("zero", new ConfigScalar(std::string("a\0b", 3).c_str()));
    m->Set("d", ConfigScalar::MakeDouble(3.25));
    m->Set("", new ConfigScalar("empty key"));
    RefPtr<Config> seq(new ConfigSequence);
    for (int i = 0; i < 5; ++i) seq->Append(new ConfigScalar(i));
    RefPtr<Config> inner(new ConfigMapping);
    inner->Set("deep", new ConfigScalar("x"));
    seq->Append(inner.Get());
    m->Set("seq", seq.Get());
    return m;
}

TEST(ConfigBinaryTest, SmallTreesAreByteExact)
{
    RefPtr<Config> empty(new ConfigMapping);
    // Numbers take four bytes, lowest byte first: version 1, kind 3 for a mapping, then 0 entries.
    EXPECT_EQ(Bin(*empty, 0), B({1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));

    RefPtr<Config> one(new ConfigMapping);
    one->Set("a", new ConfigScalar(5));
    // After the count of 1 come the key length 1 and the key 0x61. The first 5 is the kind of the
    // value, the second the value itself.
    EXPECT_EQ(Bin(*one, 0), B({1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x61, 5, 0, 0, 0, 5, 0, 0, 0}));

    // Kind 9 stores a bool in a single byte, not four.
    EXPECT_EQ(Bin(*RefPtr<Config>(new ConfigScalar(true)), 0), B({1, 0, 0, 0, 9, 0, 0, 0, 1}));
    // 1.0f has the bits 0x3f800000, written lowest byte first after kind 7.
    EXPECT_EQ(Bin(*RefPtr<Config>(new ConfigScalar(1.0f)), 0), B({1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0x80, 0x3f}));
    EXPECT_EQ(Bin(*RefPtr<Config>(new ConfigScalar(-1LL)), 0),
              B({1, 0, 0, 0, 6, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}));

    // Keys in tree order, longest first; a YAML tree writes kind 4 texts.
    RefPtr<Config> yaml = Vesk::ParseYaml(Vesk::String("b: x\naa: y\n"));
    ASSERT_TRUE(yaml);
    EXPECT_EQ(Bin(*yaml, 0), B({1, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,                    //
                                2, 0, 0, 0, 'a', 'a', 4, 0, 0, 0, 1, 0, 0, 0, 'y',     //
                                1, 0, 0, 0, 'b', 4, 0, 0, 0, 1, 0, 0, 0, 'x'}));
    // Encoding 7 stores the plain document and reads it back.
    EXPECT_EQ(Bin(*one, 7), Bin(*one, 0));
    EXPECT_EQ(Vesk::FromBinary(V(Bin(*one, 0)), 7)->GetInt("a", 0), 5);
}

TEST(ConfigBinaryTest, EveryEncodingRoundTripsKindsAndOrder)
{
    RefPtr<Config> tree = SampleTree();
    for (int encoding : {0, 1, 2, 3}) {
        SCOPED_TRACE(encoding);
        // The encoding is handed to the reader separately, so both sides must agree on it.
        RefPtr<Config> back = Vesk::FromBinary(V(Bin(*tree, encoding)), encoding);
        ASSERT_TRUE(back);
        EXPECT_EQ(Dump(*back), Dump(*tree));
        // The text forms compared above need not tell a double from a float, so the kind is
        // checked directly.
        EXPECT_EQ(back->Get("d")->GetKind(), Config::KIND_DOUBLE);
        EXPECT_EQ(back->Get("ll")->AsInt64(), 1LL << 40);
        EXPECT_EQ(S(back->GetString("zero", "")), "a");
    }
    // Encodings differ on the wire; decoding with the wrong one fails cleanly.
    EXPECT_NE(Bin(*tree, 2), Bin(*tree, 3));
    // Reading under another encoding must give no tree, rather than one built from misread bytes.
    EXPECT_FALSE(Vesk::FromBinary(V(Bin(*tree, 3)), 2));
    EXPECT_FALSE(Vesk::FromBinary(V(Bin(*tree, 2)), 3));
    EXPECT_FALSE(Vesk::FromBinary(V(Bin(*tree, 0)), 1));
}

TEST(ConfigBinaryTest, TextFormsRoundTripThroughEveryEncoding)
{
    // Mixes a number, a plain text, a fraction and an empty text, with keys of different length,
    // so that a change of kind or order shows up in the dump.
    const std::string yaml = "name: Settings\nlist: [1, two, 3.5]\nnested: {b: y, aa: ''}\n";
    RefPtr<Config> fromYaml = Vesk::ParseYaml(V(yaml));
    ASSERT_TRUE(fromYaml);
    Vesk::String json;
    fromYaml->ToJson(json, true);
    // JSON goes back in through the YAML parser. From here the tree passes through binary and YAML
    // again, and each stage is compared with the first tree, so that errors cannot add up
    // unnoticed.
    RefPtr<Config> fromJson = Vesk::ParseYaml(json);
    ASSERT_TRUE(fromJson);
    EXPECT_EQ(Dump(*fromJson), Dump(*fromYaml));
    for (int encoding : {0, 1, 2, 3}) {
        RefPtr<Config> back = Vesk::FromBinary(V(Bin(*fromJson, encoding)), encoding);
        ASSERT_TRUE(back) << encoding;
        EXPECT_EQ(Dump(*back), Dump(*fromYaml));
        Vesk::String yamlAgain;
        back->ToYaml(yamlAgain);
        RefPtr<Config> again = Vesk::ParseYaml(yamlAgain);
        ASSERT_TRUE(again);
        EXPECT_EQ(Dump(*again), Dump(*fromYaml));
    }
}

TEST(ConfigBinaryTest, Lz4ReadsBackTreesThatCompressBeyondTenToOne)
{
    RefPtr<Config> m(new ConfigMapping);
    m->Set("blob", new ConfigScalar(std::string(200000, 'z').c_str()));
    std::string packed = Bin(*m, 1);
    // The packed form is under 20000 bytes, so an output buffer of ten times the input would be
    // too small for this tree.
    ASSERT_LT(packed.size() * 10, 200000u);
    RefPtr<Config> back = Vesk::FromBinary(V(packed), 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetString("blob", "").Length(), 200000);

    // The zlib output limit bounds LZ4 too: a tree that unpacks beyond it is
    // refused rather than allowed to take memory without end.
    const int limit = Vesk::GetZlibOutputLimit();
    // Half the length of the text, so the tree that was just read must now be refused.
    Vesk::SetZlibOutputLimit(100000);
    EXPECT_FALSE(Vesk::FromBinary(V(packed), 1));
    // The limit holds for the whole process; putting it back lets the same bytes be read again and
    // keeps later tests unaffected.
    Vesk::SetZlibOutputLimit(limit);
    EXPECT_TRUE(Vesk::FromBinary(V(packed), 1));
}

TEST(ConfigBinaryTest, DamagedDocumentsGiveNoTree)
{
    RefPtr<Config> tree = SampleTree();
    const std::string plain = Bin(*tree, 0);
    // Every truncation of every encoding fails rather than giving a partial tree.
    for (int encoding : {0, 1, 2, 3}) {
        const std::string full = Bin(*tree, encoding);
        // The plain form is cut at each length, the packed ones at every third to save time. The
        // full length is left out, since that document is valid.
        for (size_t n = 0; n < full.size(); n += (encoding == 0 ? 1 : 3)) {
            EXPECT_FALSE(Vesk::FromBinary(V(full.substr(0, n)), encoding)) << encoding << " cut at " << n;
        }
    }
    // Root kinds outside 1..9.
    EXPECT_FALSE(Vesk::FromBinary(V(B({1, 0, 0, 0, 0, 0, 0, 0})), 0));
    EXPECT_FALSE(Vesk::FromBinary(V(B({1, 0, 0, 0, 10, 0, 0, 0})), 0));
    // Huge counts and lengths are bounded by the bytes left.
    EXPECT_FALSE(Vesk::FromBinary(V(B({1, 0, 0, 0, 2, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 5, 0, 0, 0, 1, 0, 0, 0})), 0));
    // The length reads as 2147483647 with a single byte behind it, so it has to be checked against
    // the input before it is used.
    EXPECT_FALSE(Vesk::FromBinary(V(B({1, 0, 0, 0, 4, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 'a'})), 0));
    // A negative count is an empty sequence; a negative length the empty text.
    RefPtr<Config> neg = Vesk::FromBinary(V(B({1, 0, 0, 0, 2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff})), 0);
    // The count 0xffffffff is read as the signed number -1.
    ASSERT_TRUE(neg);
    EXPECT_EQ(neg->GetSize(), 0);
    // Kind 1 reads as kind 4; a child of unknown kind is dropped.
    RefPtr<Config> kinds = Vesk::FromBinary(
        V(B({9, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'q', 12, 0, 0, 0})), 0);
    ASSERT_TRUE(kinds);
    // The sequence announces two children: the text "q" and a kind 12 with no content. Only the
    // first is kept, so the size is 1 and not the stored count. The document's version number 9
    // does not stop it from being read.
    ASSERT_EQ(kinds->GetSize(), 1);
    EXPECT_EQ(kinds->GetItem(0)->GetKind(), Config::KIND_STRING);
    // Nesting beyond the limit is refused.
    std::string deep = B({1, 0, 0, 0});
    // Adds one sequence with a single child per round, five more than the limit.
    for (int i = 0; i < Vesk::kConfigMaxDepth + 5; ++i) deep += B({2, 0, 0, 0, 1, 0, 0, 0});
    // Ends the chain with a proper number, so the document is complete and its depth is the reason
    // for the refusal.
    deep += B({5, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_FALSE(Vesk::FromBinary(V(deep), 0));
    // Corrupt ciphertext.
    std::string enc = Bin(*tree, 3);
    // Changes one byte and keeps the length, so this failure differs from the truncations above.
    enc[enc.size() / 2] ^= 0x5a;
    EXPECT_FALSE(Vesk::FromBinary(V(enc), 3));
}

TEST(ConfigBinaryTest, NodeEncodingThroughTheFormatterMatchesTheDocument)
{
    RefPtr<Config> tree = SampleTree();
    std::stringstream stream;
    Vesk::BinFormatter<std::stringstream> fmt(stream);
    Vesk::SerializationContext out(&fmt, true);
    // The version has to go first, because a document starts with it and WriteNode writes the node
    // alone.
    Vesk::SerializeVersion(out, 1);
    tree->WriteNode(out);
    EXPECT_EQ(stream.str(), Bin(*tree, 0));

    Vesk::SerializationContext in(&fmt, false);
    // The same formatter wrote the document, so reading has to be moved back to the start.
    fmt.RewindRead();
    // When reading, the 0 passed here does not count: the version is taken from the stream, as the
    // next check shows.
    Vesk::SerializeVersion(in, 0);
    EXPECT_EQ(in.streamVersion, 1);
    RefPtr<Config> back = Vesk::ReadNode(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(Dump(*back), Dump(*tree));

    // The version is still intact and the damage is at the very end, so the reader has most of the
    // tree when it fails and must still return none.
    std::stringstream cut(stream.str().substr(0, stream.str().size() - 3));
    Vesk::BinFormatter<std::stringstream> cutFmt(cut);
    Vesk::SerializationContext cutIn(&cutFmt, false);
    Vesk::SerializeVersion(cutIn, 0);
    EXPECT_FALSE(Vesk::ReadNode(cutIn));
}

TEST(ConfigBinaryTest, CipherSettingsAreNamedAndChangeTheBytes)
{
    RefPtr<Config> tree = SampleTree();
    const std::string withDefault = Bin(*tree, 3);
    Vesk::ConfigCipherSettings other;
    // 64 hex digits make a key of 32 bytes.
    other.keyHex = Vesk::String(std::string(64, '1').c_str());
    ASSERT_TRUE(Vesk::InitConfigCipher(other));
    EXPECT_NE(Bin(*tree, 3), withDefault);
    // ToBinary and FromBinary take no key of their own, so the new settings apply to both, and
    // bytes written under the earlier ones no longer read.
    EXPECT_FALSE(Vesk::FromBinary(V(withDefault), 3));
    Vesk::ConfigCipherSettings malformed;
    // These characters are not hex digits, so the settings are refused.
    malformed.ivHex = "xyz";
    EXPECT_FALSE(Vesk::InitConfigCipher(malformed));
    // Without arguments the default settings return, which other tests of encoding 3 rely on. The
    // bytes then match the first ones exactly, so equal trees and settings give equal output.
    ASSERT_TRUE(Vesk::InitConfigCipher());
    EXPECT_EQ(Bin(*tree, 3), withDefault);
}

}  // namespace
