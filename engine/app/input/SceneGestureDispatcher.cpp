/*
 * Picks the component a gesture belongs to by searching the game's scenes from the top, and later
 * delivers events through the owner scene recorded on that component during the search.
 */
#include "engine/app/input/SceneGestureDispatcher.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/app/EngineServices.h"

namespace Vesk {

namespace {
bool TakesGestures(const BaseScene* scene) { return scene && !scene->IsInputBlocked() && !scene->IsPaused(); }
}  // namespace

GestureAccepter* SceneGestureDispatcher::FindGestureTarget(float x, float y, const char* typeName)
{
    if (!m_game || DebugWantsMouse()) return nullptr;
    // Testing before the decrement suits the unsigned counter: three scenes give 2, 1, 0, and none
    // gives no pass.
    for (uint32_t n = m_game->GetSceneCount(); n-- > 0;) {
        BaseScene* scene = m_game->GetScene(n);
        if (!TakesGestures(scene)) continue;
        GestureAccepter* hit = scene->FindComponentAt(x, y, typeName);
        if (!hit) continue;
        // A refusal ends the search without OnGestureMissed, since something was hit.
        if (!hit->AcceptsGesture(typeName, x, y)) return nullptr;
        hit->SetOwnerScene(scene);
        return hit;
    }
    for (uint32_t n = m_game->GetSceneCount(); n-- > 0;) {
        RefPtr<BaseScene> scene = m_game->GetScene(n);
        if (TakesGestures(scene)) scene->OnGestureMissed(x, y, typeName);
    }
    return nullptr;
}

bool SceneGestureDispatcher::DispatchGestureEvent(GestureAccepter* target, GestureEvent* event)
{
    if (!target) return false;
    // The reference holds the scene while OnEvent runs.
    RefPtr<BaseScene> scene = target->GetOwnerScene();
    if (!TakesGestures(scene)) return false;
    return scene->OnEvent(target, event);
}

}  // namespace Vesk
