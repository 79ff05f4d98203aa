// An event card's order to raise or reduce one player's population. The
// change happens at once and its lines go straight into the game log; under
// the rule that resolves events before each player's turn it is queued as
// the player's question instead and settled when he comes to play.
#include <algorithm>

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/GameSession.h"

namespace Zov {

namespace {

// From this rules version a gained worker also brings the leader's bonus.
constexpr int kRulesPopulationGainBonus = 283;

Vesk::String CardName(const MilitaryCardDefinition* card)
{
    return card ? card->GetColoredName() : Vesk::String("");
}

void Queue(Player& player, int type, const MilitaryCardDefinition* card, const char* traceKey)
{
    UnresolvedActionRef question(new UnresolvedAction(type, card, Vesk::String(traceKey ? traceKey : "")));
    player.AddUnresolvedAction(question.Get(), false);
}

}  // namespace

void GameSession::GainPopulationFromEvent(Player* player, const MilitaryCardDefinition* card, bool writeLog,
                                          const char* traceKey)
{
    if (!player || !player->GetImage()) return;
    GameLog& log = GetGameLog();
    const GameTextArgs args = GameTextArgs().P(player).S(CardName(card));
    if (m_eventsBeforeTurn) {
        Queue(*player, UnresolvedAction::GainPopulation, card, traceKey);
        if (writeLog) log.AddLine(FormatGameText("log-event-gain-population-postponed", args));
    } else if (player->GetImage()->yellowBank >= 1) {
        player->RaisePopulation(1);
        if (traceKey) {
            GetTrace().SetActorPlayer(player);
            GetTrace().Add(traceKey, {player->GetCardPlacement(card), 1});
        }
        if (writeLog) log.AddLine(FormatGameText("log-event-gain-population", args));
        if (IsRulesVersionAtLeast(kRulesPopulationGainBonus)) {
            TransactionRef record(new Transaction());
            player->GetImage()->AddToseldaBonus(*record, true);
            player->ApplyTransaction(record.Get());
        }
    } else if (writeLog) {
        log.AddLine(FormatGameText("log-event-gain-population-cannot", args));
        if (traceKey) {
            GetTrace().SetActorPlayer(player);
            GetTrace().Add(traceKey, {player->GetCardPlacement(card), 0});
        }
    }
    player->RefreshView();
}

void GameSession::LosePopulationFromEvent(Player* player, int n, const MilitaryCardDefinition* card,
                                          bool writeLog, const char* traceKey)
{
    if (!player || !player->GetImage()) return;
    const int taken = m_eventsBeforeTurn ? 0 : std::clamp(player->GetImage()->freeWorkers, 0, std::max(n, 0));
    if (taken > 0) {
        player->RaisePopulation(-taken);
        if (writeLog) {
            GetGameLog().AddLine(taken == 1 ? FormatGameText("log-event-lose-population-free", GameTextArgs().P(player))
                                            : FormatGameText("log-event-lose-population-free-n",
                                                             GameTextArgs().P(player).N(taken)));
            for (int i = 0; traceKey && i < taken; ++i) {
                GetTrace().SetActorPlayer(player);
                GetTrace().Add(traceKey, {player->GetCardPlacement(card), 0});
            }
        }
    }
    for (int i = taken; i < n; ++i) Queue(*player, UnresolvedAction::LosePopulation, card, traceKey);
    player->RefreshView();
}

}  // namespace Zov
