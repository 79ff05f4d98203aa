#include "game/session/online/FinalizeMessage.h"

namespace Zov {

const char kZovFinalizeGameSessionMessageTypeName[] = "ZOV_ZovFinalizeGameSessionMessage";
const char kZovFinalizeGameSessionMessageOtherName[] = "ZOV_ZOVFinalizeGameSessionMessage";

void ZovPlayerStat::FromConfig(const Vesk::Config* config)
{
    Vesk::PlayerStat::FromConfig(config);
    if (!config || !config->IsMapping()) return;
    // A key the record lacks keeps the field as it was.
    m_score = config->GetInt("score", m_score);
    m_finalAge = config->GetInt("finalAge", m_finalAge);
}

Vesk::RefPtr<Vesk::Config> ZovPlayerStat::ToConfig() const
{
    Vesk::RefPtr<Vesk::Config> map = Vesk::PlayerStat::ToConfig();
    // The engine's keys come first and are not overwritten.
    if (!map->Has("score")) map->Set("score", new Vesk::ConfigScalar(int(m_score)));
    if (!map->Has("finalAge")) map->Set("finalAge", new Vesk::ConfigScalar(int(m_finalAge)));
    return map;
}

ZovFinalizeGameSessionMessage::~ZovFinalizeGameSessionMessage() = default;

Vesk::RefPtr<Vesk::PlayerStat> ZovFinalizeGameSessionMessage::CreatePlayerStat() const
{
    return Vesk::RefPtr<Vesk::PlayerStat>(new ZovPlayerStat());
}

}  // namespace Zov
