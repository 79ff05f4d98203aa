#pragma once
// The end-of-game result message an online game sends to the game server:
// the session id and one result record per player. It travels as the data
// tree of a configuration message, so its form is this tree.
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/net/AccountMessages.h"
#include "engine/session/PlayerStat.h"

namespace Zov {

// "ZOV_ZovFinalizeGameSessionMessage", the name it is sent under.
extern const char kZovFinalizeGameSessionMessageTypeName[];
// "ZOV_ZOVFinalizeGameSessionMessage": some peers spell the name so; read as
// the same message.
extern const char kZovFinalizeGameSessionMessageOtherName[];

// One player's result: the engine's record with the score and the age in
// which the player finished (4: the game was played to its end).
class ZovPlayerStat : public Vesk::PlayerStat {
public:
    void FromConfig(const Vesk::Config* config) override;
    Vesk::RefPtr<Vesk::Config> ToConfig() const override;

    int32_t m_score = 0;
    int32_t m_finalAge = 4;
};

class ZovFinalizeGameSessionMessage : public Vesk::FinalizeGameSessionMessage {
public:
    VESK_MESSAGE_TYPE(kZovFinalizeGameSessionMessageTypeName, Vesk::FinalizeGameSessionMessage)
    ~ZovFinalizeGameSessionMessage() override;
    Vesk::RefPtr<Vesk::PlayerStat> CreatePlayerStat() const override;
};

}  // namespace Zov
