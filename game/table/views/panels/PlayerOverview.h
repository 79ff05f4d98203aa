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
    void BuildPacts(const PlayerImage& image);
    // Cards of the current and the previous age in the civil and military hands.
    void BuildAgeCards(int age, int civilPrevious, int civilCurrent, int militaryPrevious, int militaryCurrent,
                       float width);
    void BuildAgeCards(const PlayerImage& image, int age, float width);
    void Layout(float happinessWidth, float actionsWidth, float wondersWidth, float ageWidth = 0,
                float pactsWidth = 0);
    // The nation ratings of the player, shown right of the columns.
    void SetRatings(Duv::Area* ratings) { m_ratings = ratings; }
    static void ExtendColumn(Duv::Area* column, float width);
    static Duv::Area* MakeDivider();

    Duv::Area* GetActions() const { return m_actions; }
    Duv::Area* GetHappiness() const { return m_happiness; }
    Duv::Area* GetWonders() const { return m_wonders; }
    Duv::Area* GetColonies() const { return m_colonies; }
    Duv::Area* GetPacts() const { return m_pacts; }
    Duv::Area* GetAgeCards() const { return m_ageCards; }
    Duv::Area* GetRatings() const { return m_ratings; }

private:
    Vesk::RefPtr<Duv::Area> m_actions, m_happiness, m_wonders, m_colonies, m_pacts, m_ageCards, m_ratings;
};

}  // namespace Zov
