/*
 * Converts a player's result record to and from a config mapping, using the same three keys both
 * ways.
 */
#include "engine/session/PlayerStat.h"

namespace Vesk {

PlayerStat::~PlayerStat() = default;

void PlayerStat::FromConfig(const Config* config)
{
    if (!config || !config->IsMapping()) return;
    // An absent key keeps the field's earlier value, so a partial mapping updates the record
    // instead of resetting it.
    if (config->Has("userID")) m_userId = config->GetInt("userID", m_userId);
    if (config->Has("login")) m_login = config->GetString("login", "");
    if (config->Has("avatar")) m_avatar = config->GetString("avatar", "");
}

RefPtr<Config> PlayerStat::ToConfig() const
{
    RefPtr<Config> map(new ConfigMapping());
    map->Set("userID", new ConfigScalar(static_cast<int>(m_userId)));
    map->Set("login", new ConfigScalar(String(m_login.CStr())));
    map->Set("avatar", new ConfigScalar(String(m_avatar.CStr())));
    return map;
}

}  // namespace Vesk
