// The tactics laid out on the table: the cards a player played since his
// last turn wait on his side; at the start of his next turn they join the
// common tactics that every player may adopt, or merge into a common card of
// the same definition. Merged and doubled cards are discarded into the
// session's list of discarded cards.
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

// From this rules version only cards that are both plain merge.
constexpr int kRulesImprovedTacticsStayApart = 286;

}  // namespace

int GameSession::MakeTacticCommon(Player* player)
{
    const int seat = player ? player->GetSeatIndex() : -1;
    if (!m_table || seat < 0 || seat >= m_table->GetPlayerCount()) return 0;
    std::vector<CardInstanceRef>& waiting = m_table->GetTactics(seat);
    if (waiting.empty() || !waiting.back()) return 0;
    CardInstanceRef card = m_table->RemoveTactic(seat, waiting.back().Get());

    CardInstance* common = nullptr;
    for (const CardInstanceRef& c : GetCommonTactics()) {
        if (!c || c->GetMilitary() != card->GetMilitary()) continue;
        if (IsRulesVersionAtLeast(kRulesImprovedTacticsStayApart) && (c->IsImproved() || card->IsImproved())) continue;
        common = c.Get();
        break;
    }
    if (!common) {
        m_table->LayOutTactic(-1, card.Get());
        return 0;
    }

    if (GetFollowedTactic(player) == card.Get()) SetFollowedTactic(player, common);
    int result = 1;
    if (common->IsImproved()) {
        result = 2;
        // Only a player who follows the common card gains its improvement.
        if (GetFollowedTactic(player) == common && player->GetImage()) {
            player->GetImage()->tacticImproved = true;
            player->RefreshView();
        }
    } else if (card->IsImproved()) {
        result = 3;
        common->SetImproved(true);
        for (int s = 0; s < m_table->GetPlayerCount(); ++s) {
            Player* follower = GetPlayerAt(s);
            if (!follower || GetFollowedTactic(follower) != common || !follower->GetImage()) continue;
            follower->GetImage()->tacticImproved = true;
            follower->RefreshView();
        }
    }
    DiscardCard(card.Get());
    return result;
}

int GameSession::AddCommonTactic(CardInstance* card)
{
    if (!card || !m_table) return 0;
    CardInstanceRef kept(card);
    for (Player* player : GetPlayers()) player->RemoveUnseenMilitaryCard(card->GetMilitary());
    for (const CardInstanceRef& c : GetCommonTactics()) {
        if (!c || c->GetMilitary() != card->GetMilitary()) continue;
        if (IsRulesVersionAtLeast(kRulesImprovedTacticsStayApart) && c->IsImproved()) continue;
        DiscardCard(card);
        return c->IsImproved() ? 2 : 1;
    }
    card->SetLocation(LocationBoard);
    m_table->LayOutTactic(-1, card);
    return 0;
}

bool GameSession::HasMatchingCommonTactic(const CardInstance* card)
{
    if (!card) return false;
    for (const CardInstanceRef& c : GetCommonTactics())
        if (c && c->GetMilitary() == card->GetMilitary() && c->IsImproved() == card->IsImproved()) return true;
    return false;
}

void GameSession::DiscardCard(CardInstance* card)
{
    if (!card) return;
    card->SetLocation(LocationSession);
    m_discardedCards.emplace_back(card);
}

void GameSession::TakeBackDiscardedCard(CardInstance* card)
{
    for (auto it = m_discardedCards.begin(); it != m_discardedCards.end(); ++it) {
        if (it->Get() != card) continue;
        m_discardedCards.erase(it);
        return;
    }
}

void GameSession::RemoveCommonTactic(CardInstance* card)
{
    if (m_table && card) m_table->RemoveTactic(-1, card);
}

CardInstanceRef GameSession::TakeBackWaitingTactic(Player* player)
{
    const int seat = player ? player->GetSeatIndex() : -1;
    if (!m_table || seat < 0 || seat >= m_table->GetPlayerCount()) return CardInstanceRef();
    std::vector<CardInstanceRef>& waiting = m_table->GetTactics(seat);
    if (waiting.empty()) return CardInstanceRef();
    return m_table->RemoveTactic(seat, waiting.back().Get());
}

}  // namespace Zov
