#pragma once
// The end of a turn: production and upkeep of the player whose turn ends in
// timed steps, then the next player in seat order becomes the turn player
// and a new start of a turn replaces this state. Game events are dropped.
#include "game/session/states/BaseState.h"

namespace Zov {

extern const char kEconomyAndUpdateTypeName[];

class GameSession::EconomyAndUpdate : public GameSession::BaseState {
public:
    explicit EconomyAndUpdate(GameSession* session);
    ~EconomyAndUpdate() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kEconomyAndUpdateTypeName; }
    void OnEnter() override;
    void Step(float dt) override;
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override {}

protected:
    // One step of production and upkeep; false when none is left.
    virtual bool RunUpkeepStep(int step) { return false; }

private:
    Vesk::String m_text;
};

}  // namespace Zov
