#pragma once
// The seeded generator behind every draw that a replay must repeat (card
// shuffles, seat order). Its sequence, rounding included, is part of the
// saved-game format: never change the formula.
#include <cstdint>

namespace Vesk {

struct SerializationContext;

class Random {
public:
    // state := seed := the low 32 bits of the platform's millisecond timer.
    Random();
    explicit Random(uint32_t seed);
    virtual ~Random();

    // Only the state goes on the stream; the seed stays as it is.
    virtual int Serialize(SerializationContext& context);

    // Seeds again from the millisecond timer.
    void Reseed();
    // state := seed := value (what loading a saved game does).
    void SetSeed(uint32_t value);
    // Next draw in [0, 1]; the states 2^31-64 .. 2^31-1 give exactly 1.0.
    float NextFloat();

    uint32_t GetState() const { return m_state; }
    uint32_t GetSeed() const { return m_seed; }

private:
    uint32_t m_state;
    uint32_t m_seed;
};

}  // namespace Vesk
