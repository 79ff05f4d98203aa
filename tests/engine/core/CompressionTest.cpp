/*
 * Checks zlib packing and its output limit, MD5 digests, reading from memory, and small float and
 * matrix helpers, using round trips and numbers worked out by hand. Packed and unpacked blocks
 * come back through a pointer and a length, which a Buffer receives and frees. The output limit
 * set by SetZlibOutputLimit belongs to the process and also governs FromBinary, so a test that
 * lowers it must restore it with 0 before later reads.
 */
#include "engine/core/Compression.h"
#include "engine/core/Config.h"
#include "engine/core/Hash.h"
#include "engine/core/NumericHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Owns one block filled in by a zlib call. Starting at null makes the free harmless if the call
// leaves it unset. Do not copy a Buffer: both copies would free the same block.
struct Buffer {
    unsigned char* data = nullptr;
    int length = 0;
    ~Buffer() { std::free(data); }
    std::string Str() const { return std::string(reinterpret_cast<const char*>(data), size_t(length)); }
};

std::string Hex(const unsigned char* d, int n)
{
    static const char* k = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; ++i) {
        // High half first, so 0x90 gives "90". The bytes are unsigned, which keeps both indexes
        // within 0 to 15.
        s += k[d[i] >> 4];
        s += k[d[i] & 15];
    }
    return s;
}

TEST(ZlibTest, RoundTripsAcrossChunkSizes)
{
    // Covers empty input, a single byte, both sides of 1024, and sizes that span many blocks of
    // that length.
    for (size_t n : {size_t(0), size_t(1), size_t(1023), size_t(1024), size_t(5000), size_t(300000)}) {
        std::string input;
        for (size_t i = 0; i < n; ++i) input.push_back(char((i * 7919) >> 3));
        Buffer packed, unpacked;
        ASSERT_TRUE(Vesk::ZlibCompress(input.data(), int(n), packed.data, packed.length)) << n;
        // Even empty input makes a full stream: a 2-byte header, a 2-byte empty block and a 4-byte
        // checksum.
        if (n == 0) {
            EXPECT_EQ(packed.length, 8);
        }
        ASSERT_TRUE(Vesk::ZlibUncompress(packed.data, packed.length, unpacked.data, unpacked.length)) << n;
        EXPECT_EQ(unpacked.Str(), input);
    }
}

TEST(ZlibTest, TruncatedOrCorruptStreamsFail)
{
    std::string input(10000, 'q');
    for (int i = 0; i < 10000; i += 7) input[size_t(i)] = char(i);
    Buffer packed;
    ASSERT_TRUE(Vesk::ZlibCompress(input.data(), int(input.size()), packed.data, packed.length));
    // The cuts leave nothing, half the header, the header alone, half the stream, everything but
    // the 4-byte checksum, and everything but its last byte. The last two may already have
    // produced the whole text and must still fail.
    for (int cut : {0, 1, 2, packed.length / 2, packed.length - 4, packed.length - 1}) {
        Buffer out;
        EXPECT_FALSE(Vesk::ZlibUncompress(packed.data, cut, out.data, out.length)) << "cut at " << cut;
    }
    std::string corrupt = packed.Str();
    corrupt[corrupt.size() / 2] ^= 0xff;
    corrupt[corrupt.size() - 2] ^= 0x01;  // the checksum as well
    Buffer out;
    EXPECT_FALSE(Vesk::ZlibUncompress(corrupt.data(), int(corrupt.size()), out.data, out.length));
}

TEST(ZlibTest, OutputBeyondTheLimitIsRefused)
{
    // A tiny stream of zeros inflates a thousandfold: what a crafted server
    // message would carry
    const std::string zeros(200000, '\0');
    Buffer packed;
    ASSERT_TRUE(Vesk::ZlibCompress(zeros.data(), int(zeros.size()), packed.data, packed.length));
    // Makes sure the stream is small, so that a refusal below can come only from the size of the
    // output.
    ASSERT_LT(packed.length, 1000);
    // The limit is inclusive: 200000 bytes pass at 200000 and fail at 199999. Here 0 means no
    // output at all, whereas SetZlibOutputLimit(0) brings back the default.
    const struct {
        int limit;
        bool ok;
    } rows[] = {{200000, true}, {199999, false}, {1024, false}, {0, false}};
    for (const auto& row : rows) {
        Buffer out;
        EXPECT_EQ(Vesk::ZlibUncompress(packed.data, packed.length, out.data, out.length, row.limit), row.ok) << row.limit;
        // Nothing beyond the limit is ever held
        EXPECT_LE(out.length, row.limit) << row.limit;
        if (row.ok) {
            EXPECT_EQ(out.Str(), zeros);
        }
    }
    EXPECT_GE(Vesk::GetZlibOutputLimit(), 16 * 1024 * 1024);
}

TEST(ZlibTest, ADataTreeThatInflatesBeyondTheLimitIsNotRead)
{
    // Encodings 2 and 3 (zlib, and zlib with the cipher) as servers send them
    Vesk::RefPtr<Vesk::Config> tree(new Vesk::ConfigMapping);
    tree->Set("blob", new Vesk::ConfigScalar(Vesk::String(std::string(300000, 'a').c_str())));
    for (int encoding : {2, 3}) {
        Vesk::String bytes;
        tree->ToBinary(bytes, encoding);
        ASSERT_LT(bytes.Length(), 10000) << encoding;
        // Below the 300000 bytes of the blob. The same bytes are read again under the default,
        // which shows that the limit alone caused the refusal.
        Vesk::SetZlibOutputLimit(100000);
        EXPECT_FALSE(Vesk::FromBinary(bytes, encoding)) << encoding;
        Vesk::SetZlibOutputLimit(0);  // back to the default
        EXPECT_EQ(Vesk::GetZlibOutputLimit(), Vesk::kZlibDefaultOutputLimit);
        Vesk::RefPtr<Vesk::Config> back = Vesk::FromBinary(bytes, encoding);
        ASSERT_TRUE(back) << encoding;
        EXPECT_EQ(back->GetString("blob", "").Length(), 300000);
    }
}

TEST(Md5Test, KnownDigests)
{
    unsigned char d[16];
    Vesk::Md5("abc", 3, d);
    EXPECT_EQ(Hex(d, 16), "900150983cd24fb0d6963f7d28e17f72");
    Vesk::Md5("", 0, d);
    EXPECT_EQ(Hex(d, 16), "d41d8cd98f00b204e9800998ecf8427e");
    // Feeding "a" and then "bc" must give the same digest as "abc" in one call. The order is Init,
    // any number of Updates, then Final.
    Vesk::Md5Context ctx;
    Vesk::Md5Init(ctx);
    Vesk::Md5Update(ctx, "a", 1);
    Vesk::Md5Update(ctx, "bc", 2);
    Vesk::Md5Final(ctx, d);
    EXPECT_EQ(Hex(d, 16), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(NumericHelpersTest, MemorySourceSeeksAndReads)
{
    const char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Vesk::MemorySource src;
    src.Init(bytes, 10);
    // With origin 2, an offset of -1 leads to position 9, while 3 leads to position 3.
    EXPECT_EQ(src.Seek(-1, 2), 0);
    EXPECT_EQ(src.Tell(), 9);
    EXPECT_EQ(src.Seek(3, 2), 0);
    EXPECT_EQ(src.Tell(), 3);
    EXPECT_EQ(src.Seek(11, 0), -1);
    EXPECT_EQ(src.Seek(7, 1), -1);
    char out[10] = {};
    // The two failed seeks left the position at 3, so 7 of the 10 bytes remain although 100 were
    // asked for.
    EXPECT_EQ(src.Read(out, 1, 100), 7);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(src.Read(out, 1, 1), 0);
    src.Seek(0, 0);
    // The result counts bytes, not items: two whole 4-byte items fit into 10 bytes, which gives 8.
    EXPECT_EQ(src.Read(out, 4, 3), 8);  // whole items only
}

TEST(NumericHelpersTest, ComparisonsAndMatrices)
{
    // The tolerance is relative: 0.5 is far more than 0.01, but less than 1% of 100.
    EXPECT_TRUE(Vesk::NearlyEqual(100, 100.5f, 0.01f));
    EXPECT_FALSE(Vesk::NearlyEqual(1, 1.1f, 0.01f));
    EXPECT_TRUE(Vesk::NearlyEqual(0, 0, 0.001f));
    EXPECT_FLOAT_EQ(Vesk::Distance(0, 0, 3, 4), 5.0f);

    // Nine values of a 3x3 matrix, then the three of the translation.
    const float translate[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
    float inv[12];
    Vesk::InvertAffine(inv, translate);
    const float expected[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, -1, -2, -3};
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(inv[i], expected[i]) << i;

    const float scaled[12] = {2, 0, 0, 0, 4, 0, 0, 0, 8, 2, 4, 8};
    Vesk::InvertAffine(inv, scaled);
    // The inverse scales by 1/2, 1/4 and 1/8, and its translation is -2/2, -4/4 and -8/8.
    EXPECT_FLOAT_EQ(inv[0], 0.5f);
    EXPECT_FLOAT_EQ(inv[4], 0.25f);
    EXPECT_FLOAT_EQ(inv[9], -1.0f);
    EXPECT_FLOAT_EQ(inv[11], -1.0f);
    // The second row is twice the first, so there is no inverse; the values checked are those of
    // the identity.
    const float singular[12] = {1, 2, 3, 2, 4, 6, 0, 0, 1, 5, 5, 5};
    Vesk::InvertAffine(inv, singular);
    EXPECT_FLOAT_EQ(inv[0], 1.0f);
    EXPECT_FLOAT_EQ(inv[9], 0.0f);

    float a[16] = {1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float b[16] = {1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float out[16];
    Vesk::MultiplyMatrix4(out, a, b);  // b x a
    EXPECT_FLOAT_EQ(out[1], 2.0f);
    EXPECT_FLOAT_EQ(out[4], 3.0f);
    // Row 1 of b times column 1 of a: 3*2 + 1*1 = 7. The product in the other order would give 1
    // here.
    EXPECT_FLOAT_EQ(out[5], 7.0f);
    Vesk::MultiplyMatrix4(a, a, b);  // aliasing the output
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a[i], out[i]);
}

}  // namespace
