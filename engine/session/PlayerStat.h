#pragma once
// One player's result record of a finished online game; the game's own
// statistics record derives from it and adds its keys.
#include <cstdint>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class PlayerStat : public RefCount {
public:
    PlayerStat() = default;
    virtual ~PlayerStat();
    // Reads "userID", "login" and "avatar" from a mapping, each only when present.
    virtual void FromConfig(const Config* config);
    virtual RefPtr<Config> ToConfig() const;

    int32_t m_userId = 0;
    String m_login;
    String m_avatar;
};

}  // namespace Vesk
