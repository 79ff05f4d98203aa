#pragma once
// One row of the players overview: a strip 150 high summing up a player's
// position (pacts, actions, happiness with the workers covering discontent
// and the colonies, the wonders). The overview passes the widest width of
// each column over all players so the rows line up.
#include "engine/core/RefCount.h"
#include "framework/ui/core/Area.h"

namespace Zov {

class MyCard;
class PlayerArea;
class PlayerImage;

class PlayerOverview : public Duv::Area {
public:
    PlayerOverview();
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "PlayerOverview"; }

    void BuildActions(int civilActions, int militaryActions);
    void BuildActions(const PlayerImage& image);
    void BuildColonies(int colonies);
    void BuildHappiness(int happiness, int required, int freeWorkers, int colonies);
    void BuildHappiness(const PlayerImage& image);
    // The completed wonders, then the wonder in progress.
    void BuildWonders(const PlayerArea& board);
    void BuildWonderCount(int count);
    void Layout(float happinessWidth, float actionsWidth, float wondersWidth);
    static void ExtendColumn(Duv::Area* column, float width);
    static Duv::Area* MakeDivider();

    Duv::Area* GetActions() const { return m_actions; }
    Duv::Area* GetHappiness() const { return m_happiness; }
    Duv::Area* GetWonders() const { return m_wonders; }
    Duv::Area* GetColonies() const { return m_colonies; }

private:
    Vesk::RefPtr<Duv::Area> m_actions, m_happiness, m_wonders, m_colonies;
};

}  // namespace Zov
