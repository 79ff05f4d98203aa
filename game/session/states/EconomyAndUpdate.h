#pragma once
// The end of a turn: production and upkeep of the player whose turn ends in
// timed steps (leaders' culture, uprising, corruption, food with famine,
// resources, science, culture, the military cards, the restored actions),
// a hand-over wait in a hot-seat game, then the next player in seat order
// becomes the turn player and a new start of a turn replaces this state.
// Game events are dropped; a tap on the table cuts the current delay.
#include "game/session/states/BaseState.h"

namespace Zov {

extern const char kEconomyAndUpdateTypeName[];

class GameSession::EconomyAndUpdate : public GameSession::BaseState {
public:
    // The steps in the order they run: 0, 1, 2, 3, (4), 5, 6, 7, (8), 9, (10), 11.
    enum : int32_t {
        kStepLeaderCulture = 0,
        kStepUprising = 1,
        kStepCorruption = 2,
        kStepFood = 3,
        kStepConsumption = 4,
        kStepResources = 5,
        kStepScience = 6,
        kStepCulture = 7,
        kStepMilitaryCards = 8,
        kStepRestore = 9,
        kStepWait = 10,
        kStepHandOver = 11,
    };

    explicit EconomyAndUpdate(GameSession* session);
    ~EconomyAndUpdate() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kEconomyAndUpdateTypeName; }
    void OnEnter() override;
    void Step(float dt) override;
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override {}
    void RefreshView(int reason) override;
    bool OnTableTap(Duv::Component* component, const Vesk::GestureEvent& gesture) override;

    // The opponent's end-of-turn lines framed on his table area.
    void ShowTurnSummary(Player* player);

    bool IsWaitingForTap() const { return m_waiting; }
    int GetFoodProduction() const { return m_foodProduction; }
    int GetFoodProduced() const { return m_foodProduced; }
    int GetFoodConsumed() const { return m_foodConsumed; }
    int GetFamine() const { return m_famine; }
    int GetResourceProduction() const { return m_resourceProduction; }
    int GetResourcesProduced() const { return m_resourcesProduced; }

protected:
    // Runs the step; false when the state was replaced.
    bool RunStep(int step);
    void RunLeaderCulture();
    void RunUprising();
    void RunCorruption();
    void RunFood();
    void RunConsumption();
    void RunResources();
    void RunScience();
    void RunCulture();
    void RunMilitaryCards();
    void RunRestore();
    void RunHandOver();

private:
    Player* Turn() const;
    PlayerImage* Board() const;
    bool IsLocalTurn() const;
    // x ms when the turn player is this machine's, else y.
    void Wait(int localMs, int otherMs);
    void Hint(const char* key);
    // The game log's lines and indent.
    void Log(const Vesk::String& line);
    void LogIndented(const Vesk::String& line);
    void Trace(const char* key, std::initializer_list<TraceArg> values);
    // A store's line: the turn player, the new total and the signed change.
    void LogStore(const char* key, int total, int change);
    // The blue bank could not hold what the board produces.
    void LogShortage(const char* key, int production, int produced);
    // Case (a) of the hand-over wait: a hot-seat player hands the device on.
    bool IsHotSeatHandOver() const;

    int m_foodProduction = 0;
    int m_foodProduced = 0;
    int m_foodConsumption = 0;
    int m_foodConsumed = 0;
    int m_famine = 0;
    int m_resourceProduction = 0;
    int m_resourcesProduced = 0;
    bool m_waiting = false;
    Vesk::String m_hintPrefix;
    // An opponent's turn presented as one summary: the log's first line of it.
    bool m_summary = false;
    int m_summaryFrom = 0;
    bool m_summaryShown = false;
};

}  // namespace Zov
