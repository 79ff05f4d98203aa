// Stand-ins for routines of the start of a turn that the rest of the turn's
// rules call: the player order and rankings, the population changes ordered
// by events, the common tactics, and the start of the actions phase with its
// castle sacrifice and war resolution. Each keeps its documented behaviour as
// far as the callers need it; the whole file goes when the start of a turn
// lands with its own files.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/rules/session/events/EventCardRules.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/model/TableModel.h"

namespace Zov {

namespace {

// From this rules version the population gain carries the leader's bonus.
constexpr int kRulesPopulationGainBonus = 283;
// From this rules version an improved common tactic is not merged into.
constexpr int kRulesImprovedTacticsApart = 286;

int Strength(const Player* player, bool withBonus)
{
    const PlayerImage* board = player ? player->GetImage() : nullptr;
    if (!board) return 0;
    return board->strength + (withBonus ? GetLeaderEventBonus(board) : 0);
}

int Culture(const Player* player) { return player && player->GetImage() ? player->GetImage()->culture : 0; }

Vesk::String ColoredName(const MilitaryCardDefinition* card)
{
    return card ? card->GetColoredName() : Vesk::String("");
}

}  // namespace

// --- player order and rankings ---------------------------------------------------------------------

void GameSession::GetPlayersInTurnOrder(std::vector<Player*>& out) const
{
    const std::vector<Player*> seated = GetSeatedPlayers();
    Player* turn = GetTurnPlayer();
    auto start = std::find(seated.begin(), seated.end(), turn);
    if (start == seated.end()) start = seated.begin();
    for (size_t i = 0; i < seated.size(); ++i)
        out.push_back(seated[(size_t(start - seated.begin()) + i) % seated.size()]);
}

Player* GameSession::PickByTurnOrder(Player* p, Player* q) const
{
    Player* turn = GetTurnPlayer();
    if (!turn) return nullptr;
    if (p == turn) return p;
    if (q == turn) return q;
    for (Player* s = GetNextPlayer(turn); s && s != turn; s = GetNextPlayer(s)) {
        if (s == p) return p;
        if (s == q) return q;
    }
    return nullptr;
}

Player* GameSession::PickStronger(Player* p, Player* q, bool withBonus) const
{
    const int a = Strength(p, withBonus), b = Strength(q, withBonus);
    if (a != b) return a > b ? p : q;
    return PickByTurnOrder(p, q);
}

Player* GameSession::PickHigherCulture(Player* p, Player* q) const
{
    const int a = Culture(p), b = Culture(q);
    if (a != b) return a > b ? p : q;
    return PickByTurnOrder(p, q);
}

void GameSession::SortPlayersByStrength(std::vector<Player*>& out, bool withBonus) const
{
    out = GetSeatedPlayers();
    std::sort(out.begin(), out.end(),
              [&](Player* p, Player* q) { return p != q && PickStronger(p, q, withBonus) == q; });
}

void GameSession::SortPlayersByCulture(std::vector<Player*>& out) const
{
    out = GetSeatedPlayers();
    std::sort(out.begin(), out.end(), [&](Player* p, Player* q) { return p != q && PickHigherCulture(p, q) == q; });
}

void GameSession::GetHappiestPlayers(std::vector<Player*>& out) const
{
    int highest = -1;
    for (Player* player : GetSeatedPlayers()) {
        const int happiness = player->GetImage() ? player->GetImage()->happiness : 0;
        if (happiness < highest) continue;
        if (happiness > highest) out.clear();
        highest = happiness;
        out.push_back(player);
    }
}

Player* GameSession::GetLeaderHolder() const
{
    for (Player* player : GetSeatedPlayers())
        if (player->GetImage() && player->GetImage()->HasLeader(CardIds::BELVAMOR)) return player;
    return nullptr;
}

// --- population changes ordered by events -------------------------------------------------------------

void GameSession::GainPopulation(Player* player, const MilitaryCardDefinition* card, bool writeLog,
                                 const char* traceKey)
{
    PlayerImage* board = player ? player->GetImage() : nullptr;
    if (!board) return;
    const Vesk::String key(traceKey ? traceKey : "");
    auto trace = [&](int value) {
        if (!traceKey) return;
        m_trace->SetActorPlayer(player);
        Vesk::RefPtr<TraceLine> line = m_trace->MakeLine(traceKey, std::vector<int>{player->GetCardPlacement(card), value});
        m_trace->Append(line.Get());
    };
    if (AreEventsResolvedBeforeTurn()) {
        UnresolvedActionRef question(new UnresolvedAction(UnresolvedAction::GainPopulation, card, key));
        player->AddUnresolvedAction(question.Get(), false);
        if (writeLog)
            m_gameLog.AddLine(FormatGameText("log-event-gain-population-postponed",
                                             GameTextArgs().P(player).S(ColoredName(card))));
    } else if (board->yellowBank >= 1) {
        player->RaisePopulation(1);
        trace(1);
        if (writeLog)
            m_gameLog.AddLine(
                FormatGameText("log-event-gain-population", GameTextArgs().P(player).S(ColoredName(card))));
        if (IsRulesVersionAtLeast(kRulesPopulationGainBonus)) {
            TransactionRef record(new Transaction());
            board->AddToseldaBonus(*record, true);
            if (!record->IsEmpty()) player->ApplyTransaction(record.Get());
        }
    } else if (writeLog) {
        m_gameLog.AddLine(
            FormatGameText("log-event-gain-population-cannot", GameTextArgs().P(player).S(ColoredName(card))));
        trace(0);
    }
    player->RefreshView();
}

void GameSession::LosePopulation(Player* player, int n, const MilitaryCardDefinition* card, bool writeLog,
                                 const char* traceKey)
{
    PlayerImage* board = player ? player->GetImage() : nullptr;
    if (!board) return;
    const int taken = AreEventsResolvedBeforeTurn() ? 0 : std::min(n, board->freeWorkers);
    if (taken > 0) {
        player->RaisePopulation(-taken);
        if (writeLog) {
            if (taken == 1)
                m_gameLog.AddLine(FormatGameText("log-event-lose-population-free", GameTextArgs().P(player)));
            else
                m_gameLog.AddLine(
                    FormatGameText("log-event-lose-population-free-n", GameTextArgs().P(player).N(taken)));
            for (int i = 0; traceKey && i < taken; ++i) {
                m_trace->SetActorPlayer(player);
                Vesk::RefPtr<TraceLine> line =
                    m_trace->MakeLine(traceKey, std::vector<int>{player->GetCardPlacement(card), 0});
                m_trace->Append(line.Get());
            }
        }
    }
    for (int i = taken; i < n; ++i) {
        UnresolvedActionRef question(
            new UnresolvedAction(UnresolvedAction::LosePopulation, card, Vesk::String(traceKey ? traceKey : "")));
        player->AddUnresolvedAction(question.Get(), false);
    }
    player->RefreshView();
}

// --- common tactics -----------------------------------------------------------------------------------

int GameSession::AddCommonTactic(CardInstance* card)
{
    if (!card) return 0;
    ForgetCardForOthers(nullptr, card->GetMilitary());
    for (const CardInstanceRef& common : GetCommonTactics()) {
        if (!common || common->GetMilitary() != card->GetMilitary()) continue;
        if (IsRulesVersionAtLeast(kRulesImprovedTacticsApart) && common->IsImproved()) continue;
        DiscardCard(card);
        return common->IsImproved() ? 2 : 1;
    }
    card->SetLocation(LocationBoard);
    if (m_table) m_table->LayOutTactic(-1, card);
    return 0;
}

void GameSession::DiscardCard(CardInstance* card)
{
    if (!card) return;
    card->SetLocation(LocationSession);
    m_discardedCards.emplace_back(card);
}

// --- the start of the actions phase --------------------------------------------------------------------

void GameSession::PoliticsAndActions::BeginActionsPhase(Player* player, Transaction& record, PlayerImage* board,
                                                        bool deferHeader)
{
    if (deferHeader)
        SetTurnStartPhase(Actions);
    else
        record.AddPhaseHeader(Actions, true);
}

void GameSession::PoliticsAndActions::StartHimejiSacrifice()
{
    Player* turn = GetGameSession().GetTurnPlayer();
    SetPendingQuestion(turn && turn->GetImage() ? turn->GetImage()->FindOwnWar() : nullptr);
    SetPhase(HimejiSacrifice, false, false);
}

void GameSession::PoliticsAndActions::StartWarResolution()
{
    Player* turn = GetGameSession().GetTurnPlayer();
    UnresolvedAction* war = turn && turn->GetImage() ? turn->GetImage()->FindOwnWar() : nullptr;
    SetPendingQuestion(war);
    SetPhase(WarResolution, false, false);
    if (war) SetDecidingPlayer(war->amount2 > war->amount1 ? war->target : war->owner);
}

}  // namespace Zov
