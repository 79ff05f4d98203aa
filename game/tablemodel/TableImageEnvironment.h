#pragma once
// The part of a player image's environment that lives on the table: the
// yellow tokens shown in a player's bank and the common tactics laid out for
// every player. The session's environment derives from this and answers the
// rest (rules version, options, players, texts).
#include "game/rules/image/PlayerImageEnvironment.h"

namespace Zov {

class TableModel;

class TableImageEnvironment : public PlayerImageEnvironment {
public:
    explicit TableImageEnvironment(TableModel* table = nullptr) : m_table(table) {}

    void SetTable(TableModel* table) { m_table = table; }
    TableModel* GetTable() const { return m_table; }

    // The player's seat is found among GetPlayerAt's players, else among the
    // images the table knows.
    int GetTableYellowTokenCount(const Player* player) const override;
    int GetCommonTacticCount() const override;
    const MilitaryCardDefinition* GetCommonTactic(int index, bool* improved) const override;

private:
    TableModel* m_table;
};

}  // namespace Zov
