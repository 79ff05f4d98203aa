#pragma once
// The card-row refill pushed over the start of a turn (and after the actions
// granted by INTERNATIONAL_AGREEMENT): the first positions leave the row, the
// rest shift left, the gaps are dealt from the civil deck, and when that deck
// runs out the next age begins (or the end of the game is triggered). Pops
// itself when done.
#include "game/session/states/BaseState.h"

namespace Zov {

class GameSession::ReplenishCards : public GameSession::BaseState {
public:
    enum : int32_t { kStepRemove = 0, kStepShift = 1, kStepRefill = 2, kStepNewAge = 3, kStepEndCheck = 4 };
    // From this rules version a partial refill keeps the first cards.
    static constexpr int kPartialRefillVersion = 224;

    ReplenishCards(GameSession* session, bool fullReplenish);

    void OnEnter() override;
    void Step(float dt) override;

    bool IsFullReplenish() const { return m_fullReplenish; }

private:
    int32_t FirstStep() const;

    bool m_fullReplenish;
};

}  // namespace Zov
