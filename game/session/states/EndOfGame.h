#pragma once
// The end of the game: the final impact events, the ranking, the results and
// the game-over log. Installed by replacement after the final round or when a
// resignation leaves the game over.
#include "game/session/states/BaseState.h"

namespace Zov {

extern const char kEndOfGameTypeName[];

class GameSession::EndOfGame : public GameSession::BaseState {
public:
    explicit EndOfGame(GameSession* session);
    ~EndOfGame() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kEndOfGameTypeName; }
    void OnEnter() override;
    bool AcceptsEvents() override { return m_acceptsEvents; }
    void Step(float dt) override;

protected:
    // One step of the end of the game; false when none is left.
    virtual bool RunEndStep(int step) { return false; }

    bool m_acceptsEvents = false;
};

}  // namespace Zov
