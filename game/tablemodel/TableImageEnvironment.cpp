/*
 * Answers a player image's questions about the table by reading a TableModel, turning the player
 * into a seat first when tokens are asked for; with no table set, counts are 0 and tactics null.
 */
#include "game/tablemodel/TableImageEnvironment.h"

#include "game/tablemodel/TableModel.h"

namespace Zov {

int TableImageEnvironment::GetTableYellowTokenCount(const Player* player) const
{
    if (!m_table || !player) return 0;
    int seat = -1;
    for (int i = 0; i < GetPlayerCount() && seat < 0; ++i) {
        if (GetPlayerAt(i) == player) seat = i;
    }
    if (seat < 0) seat = m_table->SeatOf(player);
    if (seat < 0 || seat >= m_table->GetPlayerCount()) return 0;
    return m_table->GetTokenBanks(seat).GetYellowTokenCount();
}

int TableImageEnvironment::GetCommonTacticCount() const
{
    return m_table ? (int)m_table->GetTactics(-1).size() : 0;
}

const MilitaryCardDefinition* TableImageEnvironment::GetCommonTactic(int index, bool* improved) const
{
    // Cleared before the early returns, so a caller that passes the pointer gets a definite value
    // even for a bad index.
    if (improved) *improved = false;
    if (!m_table) return nullptr;
    const auto& list = m_table->GetTactics(-1);
    if (index < 0 || index >= (int)list.size()) return nullptr;
    if (improved) *improved = list[index]->IsImproved();
    return list[index]->GetMilitary();
}

}  // namespace Zov
