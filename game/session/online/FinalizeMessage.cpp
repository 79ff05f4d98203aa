#include "game/session/online/FinalizeMessage.h"

namespace Zov {

const char kZovFinalizeGameSessionMessageTypeName[] = "ZOV_ZovFinalizeGameSessionMessage";
const char kZovFinalizeGameSessionMessageOtherName[] = "ZOV_ZOVFinalizeGameSessionMessage";

void ZovPlayerStat::FromConfig(const Vesk::Config* config)
{
    Vesk::PlayerStat::FromConfig(config);
    if (!config || !config->IsMapping()) return;
    m_score = config->GetInt("score", 0);
    m_finalAge = config->GetInt("finalAge", 4);
}

Vesk::RefPtr<Vesk::Config> ZovPlayerStat::ToConfig() const
{
    Vesk::RefPtr<Vesk::Config> map = Vesk::PlayerStat::ToConfig();
    map->Set("score", new Vesk::ConfigScalar(int(m_score)));
    map->Set("finalAge", new Vesk::ConfigScalar(int(m_finalAge)));
    return map;
}

ZovFinalizeGameSessionMessage::~ZovFinalizeGameSessionMessage() = default;

Vesk::RefPtr<Vesk::PlayerStat> ZovFinalizeGameSessionMessage::CreatePlayerStat() const
{
    return Vesk::RefPtr<Vesk::PlayerStat>(new ZovPlayerStat());
}

}  // namespace Zov
