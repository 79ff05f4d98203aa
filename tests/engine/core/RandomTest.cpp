/*
 * Verifies the random generator against precomputed states and float bit patterns, so that a seed
 * gives the same sequence on every build. Each draw advances the state and derives the float from
 * it, while the seed is kept separately and does not move. Further tests cover rounding at the top
 * of the range, saving and restoring the state through a binary stream, and reseeding.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/core/Serialization.h"

namespace {

// Comparing bits catches a difference in the last place that a tolerant float comparison would let
// through. memcpy avoids the undefined behaviour of a pointer cast.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// The state after one step and the bits of the float returned by that step.
struct Draw {
    uint32_t state;
    uint32_t floatBits;
};

// Computed independently (Python: state = (1103515245*state + 12345) % 2**31,
// value = float32(float32(state) * 2**-31)).
struct SeedTable {
    uint32_t seed;
    Draw draws[6];
};

// For seed 1 the first state is 1103515245 + 12345 = 1103527590, and dividing by 2^31 gives about
// 0.5139. Seed 0 does not get stuck, because the added 12345 moves it on.
const SeedTable kTables[] = {
    {1u, {{1103527590u, 0x3F038CFDu}, {377401575u, 0x3E33F587u}, {662824084u, 0x3E9E0792u},
          {1147902781u, 0x3F08D736u}, {2035015474u, 0x3F7297BEu}, {368800899u, 0x3E2FDBA4u}}},
    {0u, {{12345u, 0x36C0E400u}, {1406932606u, 0x3F27B82Du}, {654583775u, 0x3E9C109Fu},
          {1449466924u, 0x3F2CCA38u}, {229283573u, 0x3DDAA96Fu}, {1109335178u, 0x3F043E39u}}},
    {123456789u, {{231794730u, 0x3DDD0E83u}, {1126946331u, 0x3F0657ACu}, {1757975480u, 0x3F519127u},
                  {850994577u, 0x3ECAE496u}, {1634557174u, 0x3F42DABAu}, {707246327u, 0x3EA89EE4u}}},
    // A seed at the top of 32 bits: the multiply must wrap in 32-bit arithmetic.
    {4294967295u, {{1043980748u, 0x3EF8E787u}, {288979989u, 0x3E09CBE1u}, {646343466u, 0x3E9A19ADu},
                   {1751031067u, 0x3F50BD3Au}, {571035320u, 0x3E88253Bu}, {1849869457u, 0x3F5C8589u}}},
};

TEST(RandomTest, SequenceMatchesTheFormulaBitForBit)
{
    for (const SeedTable& t : kTables) {
        Vesk::Random r(t.seed);
        EXPECT_EQ(r.GetSeed(), t.seed);
        for (const Draw& d : t.draws) {
            const float f = r.NextFloat();
            EXPECT_EQ(r.GetState(), d.state) << "seed " << t.seed;
            EXPECT_EQ(Bits(f), d.floatBits) << "seed " << t.seed << " state " << d.state;
        }
        EXPECT_EQ(r.GetSeed(), t.seed);
    }
}

TEST(RandomTest, RoundingAtTheTopOfTheRange)
{
    // Predecessors of 2^31-64 and 2^31-65 under the formula.
    Vesk::Random top(1308413251u);
    // The result can be exactly 1.0, so code that scales it to an index has to allow for that.
    // Floats just below 2^31 are 128 apart; 2^31-64 lies halfway and rounds up to 2^31.
    EXPECT_EQ(top.NextFloat(), 1.0f);
    EXPECT_EQ(top.GetState(), 2147483584u);

    Vesk::Random below(1598218718u);
    const float f = below.NextFloat();
    // One less than the halfway point rounds down to 2^31-128, giving the largest float below 1.
    EXPECT_EQ(below.GetState(), 2147483583u);
    EXPECT_EQ(Bits(f), Bits(0.99999994f));
    EXPECT_LT(f, 1.0f);
}

TEST(RandomTest, SerializedStateContinuesTheSequenceAndKeepsTheSeed)
{
    Vesk::Random a(42);
    for (int i = 0; i < 5; ++i) a.NextFloat();

    std::stringstream stream;
    Vesk::BinFormatter<std::stringstream> formatter(stream);
    Vesk::SerializationContext out(&formatter, true);
    ASSERT_EQ(a.Serialize(out), 0);
    // Four bytes hold the state alone. The seed is not stored, which is why b still reports 7
    // after loading.
    EXPECT_EQ(stream.str().size(), 4u);

    Vesk::Random b(7);
    Vesk::SerializationContext in(&formatter, false);
    formatter.RewindRead();
    ASSERT_EQ(b.Serialize(in), 0);
    EXPECT_EQ(b.GetState(), a.GetState());
    EXPECT_EQ(b.GetSeed(), 7u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Bits(a.NextFloat()), Bits(b.NextFloat()));

    // A short stream leaves the generator as it was.
    std::stringstream shortStream(std::string("\x01\x02", 2));
    Vesk::BinFormatter<std::stringstream> shortFormatter(shortStream);
    Vesk::SerializationContext shortIn(&shortFormatter, false);
    const uint32_t before = b.GetState();
    // 1 reports failure: two bytes cannot fill the four-byte state.
    EXPECT_EQ(b.Serialize(shortIn), 1);
    EXPECT_EQ(b.GetState(), before);
}

TEST(RandomTest, SetSeedRestartsTheSequence)
{
    Vesk::Random r(99);
    // Moves the state away from the seed, so that SetSeed has something to reset.
    r.NextFloat();
    r.SetSeed(1);
    EXPECT_EQ(r.GetState(), 1u);
    EXPECT_EQ(r.GetSeed(), 1u);
    EXPECT_EQ(Bits(r.NextFloat()), 0x3F038CFDu);
}

}  // namespace
