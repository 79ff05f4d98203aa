// The rewards a scenario's seats get when a wonder leaves the game unbuilt
// (dropping out of the card row, or lost unfinished at the end of an age).
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/session/GameSession.h"

namespace Zov {

namespace {

void AddBonusStrength(Player& player, int amount)
{
    player.SetScenarioStrengthBonus(player.GetScenarioStrengthBonus() + amount);
}

// The plain rewards: the seat's own gain of one kind.
struct PlainReward {
    const char* setting;
    const char* logKey;
    void (*give)(Player& player, int amount);
};

const PlainReward kPlainRewards[] = {
    {"wonderDiscCult", "log-wdisc-cult", [](Player& p, int n) { p.AddCulturePoints(n); }},
    {"wonderDiscSci", "log-wdisc-sci", [](Player& p, int n) { p.AddSciencePoints(n); }},
    {"wonderDiscFood", "log-wdisc-food", [](Player& p, int n) { p.ChangeFood(n); }},
    {"wonderDiscRes", "log-wdisc-res", [](Player& p, int n) { p.ChangeResources(n); }},
    {"wonderDiscStr", "log-wdisc-str", AddBonusStrength},
};

// The seat the "steal" rewards take from. It must be the same on every client
// and in every replay, so it never depends on the local seat: the first seat of the
// set-up record that a person plays, else the first seat at the table.
Player* FindRewardSource(const SessionConfig* record, const std::vector<Player*>& seated)
{
    if (record)
        for (const ConfigPlayerRef& seat : record->players) {
            if (!seat || seat->IsComputer()) continue;
            for (Player* player : seated)
                if (player->GetSetup() == seat.Get()) return player;
        }
    return seated.empty() ? nullptr : seated.front();
}

}  // namespace

void GameSession::ApplyWonderDiscounts(const CardDefinition* wonder)
{
    if (!wonder || !m_config || m_config->scenario.IsEmpty() || wonder->GetAge() < 1) return;
    Player* source = FindRewardSource(m_config.Get(), GetSeatedPlayers());
    if (!source || !source->GetImage()) return;
    GameLog& log = GetGameLog();
    const Vesk::String name = wonder->GetColoredName();
    bool rewarded = false;
    for (Player* player : GetSeatedPlayers()) {
        if (!player->GetImage()) continue;
        for (const PlainReward& reward : kPlainRewards) {
            if (!player->HasStartSetting(reward.setting)) continue;
            const int amount = player->GetStartSetting(reward.setting);
            reward.give(*player, amount);
            rewarded = true;
            log.AddLine(FormatGameText(reward.logKey, GameTextArgs().P(player).N(amount).S(name)));
        }
        if (player->HasStartSetting("wonderDiscStealStr")) {
            const int amount = player->GetStartSetting("wonderDiscStealStr");
            AddBonusStrength(*player, amount);
            AddBonusStrength(*source, -amount);
            rewarded = true;
            log.AddLine(FormatGameText("log-wdisc-steal-str", GameTextArgs().P(player).P(source).N(amount).S(name)));
        }
        if (player->HasStartSetting("wonderDiscStealSci")) {
            // Both amounts are taken as the source holds them before this transfer.
            const PlayerImage& from = *source->GetImage();
            const int science = std::min(player->GetStartSetting("wonderDiscStealSci"), from.science);
            const int culture = std::min(player->GetStartSetting("wonderDiscStealCult"), from.culture);
            player->AddSciencePoints(science);
            player->AddCulturePoints(culture);
            source->AddSciencePoints(-science);
            source->AddCulturePoints(-culture);
            rewarded = true;
            log.AddLine(FormatGameText("log-wdisc-steal-sc",
                                       GameTextArgs().P(player).P(source).N(science).N(culture).S(name)));
        }
    }
    if (!rewarded) return;
    log.AddLine(Vesk::String(""));
    for (Player* player : GetSeatedPlayers()) player->RefreshView();
}

}  // namespace Zov
