#include "engine/core/Random.h"

#include "engine/core/Serialization.h"
#include "platform/s3eTimer.h"

namespace Vesk {

Random::Random()
{
    Reseed();
}

Random::Random(uint32_t seed) : m_state(seed), m_seed(seed) {}

Random::~Random() = default;

int Random::Serialize(SerializationContext& context)
{
    int error = 0;
    context.formatter->SerializeUInt(error, &m_state, context.writing);
    return error;
}

void Random::Reseed()
{
    SetSeed(static_cast<uint32_t>(s3eTimerGetMs()));
}

void Random::SetSeed(uint32_t value)
{
    m_state = value;
    m_seed = value;
}

float Random::NextFloat()
{
    m_state = (1103515245u * m_state + 12345u) & 0x7FFFFFFFu;
    // The state is exact as a double; the double rounds to the nearest
    // float (ties to even), then the scale by 2^-31 is exact.
    const float f = static_cast<float>(static_cast<double>(m_state));
    return f * (1.0f / 2147483648.0f);
}

}  // namespace Vesk
