#pragma once
// One step of a movement made of several: what changed on the component
// animates, and the next step starts when that animation ends.
#include <functional>

#include "framework/ui/core/Component.h"

namespace Zov {

// Animates what changed on the component, all properties with the easing;
// next runs when that animation ends, or at once when nothing animates
// (nothing changed, or a saved game is being replayed).
inline void AnimateThen(Duv::Component* c, float duration, int32_t easing, std::function<void()> next)
{
    c->StopAnimations();
    c->SetPendingCallbacks(nullptr, next, nullptr);
    c->AnimateChanges(duration, easing, false);
    if (c->IsAnimating()) return;
    c->SetPendingCallbacks(nullptr, nullptr, nullptr);
    if (next) next();
}

}  // namespace Zov
