#pragma once
// Pushed over the politics and actions state when an event or territory card
// is played: it reveals the next current event and evaluates it for every
// player (a territory that someone can colonise pushes the colonisation
// auction), then pops itself. Game events that arrive meanwhile are dropped.
#include <vector>

#include "game/session/states/BaseState.h"
#include "game/table/model/CardInstance.h"

namespace Zov {

extern const char kEventEvaluationTypeName[];

class GameSession::EventEvaluation : public GameSession::BaseState {
public:
    enum : int32_t { kStepReveal = 0, kStepEvaluate = 1, kStepFinish = 2 };

    // The played event is only what triggered the evaluation; it is not kept.
    EventEvaluation(GameSession* session, Vesk::RefPtr<BaseGameEvent> played, bool skipReward);
    ~EventEvaluation() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kEventEvaluationTypeName; }
    // Entering changes nothing: the step counter starts at 0 on construction.
    void OnEnter() override {}
    void Step(float dt) override;
    void HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override {}

    CardInstance* GetEventCard() const { return m_card.Get(); }
    bool SkipsReward() const { return m_skipReward; }
    const std::vector<Player*>& GetPostponedPlayers() const { return m_postponed; }

protected:
    // The revealed card is a territory and someone can take part in its auction.
    virtual bool CanBeColonised(CardInstance* card);
    // The event's rules for every player.
    virtual void EvaluateEvent(CardInstance* card) {}

private:
    std::vector<Player*> m_postponed;
    bool m_skipReward;
    bool m_dialogShown = false;
    CardInstanceRef m_card;
};

}  // namespace Zov
