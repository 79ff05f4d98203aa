#pragma once
#include <cstdint>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"

namespace Vesk {

// Orders info messages within a session: the game event they follow, then
// their place after it.
struct InfoMessageId {
    int32_t gameEventId = 0;
    int32_t order = 0;

    void Advance(int32_t eventId);
    bool IsNotAfter(const InfoMessageId& other) const;
    RefPtr<Config> ToConfig() const;
    // A missing key leaves its field.
    void FromConfig(const Config* mapping);
};

}  // namespace Vesk
