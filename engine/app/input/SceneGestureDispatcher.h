#pragma once
// A gesture dispatcher over a game's scene stack: targets are searched from
// the top scene down, and events are delivered to the target's scene.
#include "engine/app/input/Gesture.h"

namespace Vesk {

class BaseGame;

class SceneGestureDispatcher : public GestureDispatcher {
public:
    explicit SceneGestureDispatcher(BaseGame* game) : m_game(game) {}

    // Skips input-blocked and paused scenes; in the first scene that answers
    // an accepter, that accepter is the target if it accepts the family, and
    // otherwise nothing is (a blocking component shields what lies beneath).
    // When no scene answers, every eligible scene hears OnGestureMissed.
    // Nothing while the debug interface wants the mouse.
    GestureAccepter* FindGestureTarget(float x, float y, const char* typeName) override;
    // False when the target's scene is gone, input-blocked or paused.
    bool DispatchGestureEvent(GestureAccepter* target, GestureEvent* event) override;

private:
    BaseGame* m_game;
};

}  // namespace Vesk
