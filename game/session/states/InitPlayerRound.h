#pragma once
// The state that opens every turn: a new round when the turn player is the
// start player (or the end of the game after the final round), the card-row
// refill from round 2, the trace of the card row, the turn player's waiting
// tactics, the per-turn resets, the end-of-game countdown, the start-of-turn
// leader effects and the war he declared, then the politics and actions state.
#include "game/session/states/BaseState.h"

namespace Zov {

class GameSession::InitPlayerRound : public GameSession::BaseState {
public:
    // Steps in the order they run: 0, 3, 2, (1), 4, 5.
    enum : int32_t { kStepNewRound = 0, kStepTactics = 1, kStepTrace = 2, kStepCardRow = 3, kStepResets = 4,
                     kStepHandOver = 5 };

    InitPlayerRound(GameSession* session, bool noNewRound);
    ~InitPlayerRound() override;

    // Entering keeps the step counter and the delay.
    void OnEnter() override {}
    void Step(float dt) override;

    bool IsNewRound() const { return m_newRound; }
    bool GetNoNewRound() const { return m_noNewRound; }

protected:
    void RunNewRound();
    void RunCardRow();
    void RunTrace();
    void RunTactics();
    void RunResets();
    void RunHandOver();
    // The end-of-game countdown of a new round.
    void AdvanceCountdown();

    // The rules of the steps.
    // HESKU_VORLU keeps the tactic cards he played: the trace says so.
    void TraceKeptTactics();
    // A tactic card played since the player's last turn waits to become common.
    virtual bool HasWaitingTacticsToShow();
    // Newest first, each waiting card joins or merges into the common tactics.
    virtual void MakeWaitingTacticsCommon();
    // The turn player's once-per-turn marks.
    virtual void ResetTurnMarks();
    // FENDROSK's token of the turn.
    virtual void ApplyLeaderEffects();
    virtual void ResolveDeclaredWar() {}

    bool m_newRound = false;
    bool m_zoomOpened = false;
    bool m_noNewRound = false;
};

}  // namespace Zov
