#include "game/session/online/FinalizeMessage.h"

namespace Zov {

const char kZovFinalizeGameSessionMessageTypeName[] = "ZOV_ZOVFinalizeGameSessionMessage";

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

Vesk::RefPtr<Vesk::Config> ZovFinalizeGameSessionMessage::WriteToConfig() const
{
    Vesk::RefPtr<Vesk::Config> map(new Vesk::ConfigMapping());
    Vesk::RefPtr<Vesk::Config> list(new Vesk::ConfigSequence());
    for (const auto& stat : stats)
        if (stat) list->Append(stat->ToConfig().Get());
    map->Set("stats", list.Get());
    map->Set("sessionID", new Vesk::ConfigScalar(int(sessionId)));
    return map;
}

void ZovFinalizeGameSessionMessage::ReadFromConfig(const Vesk::Config* config)
{
    if (!config || !config->IsMapping()) return;
    if (config->HasSequence("stats")) {
        for (const auto& item : config->GetItemsOf("stats")) {
            Vesk::RefPtr<Vesk::PlayerStat> stat = CreatePlayerStat();
            stat->FromConfig(item.Get());
            stats.push_back(stat);
        }
    }
    if (config->Has("sessionID")) sessionId = config->GetInt("sessionID", sessionId);
}

Vesk::RefPtr<Vesk::PlayerStat> ZovFinalizeGameSessionMessage::CreatePlayerStat() const
{
    return Vesk::RefPtr<Vesk::PlayerStat>(new ZovPlayerStat());
}

}  // namespace Zov
