/*
 * Finds the accepter for a gesture and hands it events. A search asks the dispatchers in list
 * order and stores the winner in the gesture and its dispatcher in the winner. Delivery goes back
 * through that stored dispatcher.
 */
#include "engine/app/input/Gesture.h"

#include "engine/app/scene/BaseScene.h"

namespace Vesk {

GestureEvent::~GestureEvent() = default;

GestureAccepter::GestureAccepter() = default;
GestureAccepter::~GestureAccepter() = default;

void GestureAccepter::AcceptGesture(const char* typeName, bool remove)
{
    // The sets compare addresses, so an entry is removed only by the same constant that added it,
    // not by equal text.
    if (remove) m_accepted.erase(typeName);
    else m_accepted.insert(typeName);
}

void GestureAccepter::BlockGesture(const char* typeName, bool remove)
{
    if (remove) m_blocked.erase(typeName);
    else m_blocked.insert(typeName);
}

BaseScene* GestureAccepter::GetOwnerScene() const { return m_ownerScene.Get(); }

void GestureAccepter::SetOwnerScene(BaseScene* scene) { m_ownerScene = scene; }

Gesture::~Gesture() = default;

bool Gesture::TargetsScene(BaseScene* scene) const
{
    GestureAccepter* target = m_target.Get();
    return target && target->GetOwnerScene() == scene;
}

GestureAccepter* Gesture::FindTarget(float x, float y, const char* family, const GestureDispatchers& dispatchers)
{
    for (GestureDispatcher* dispatcher : dispatchers) {
        if (!dispatcher) continue;
        if (GestureAccepter* target = dispatcher->FindGestureTarget(x, y, family)) {
            target->SetDispatcher(dispatcher);
            m_target = target;
            return target;
        }
    }
    // A failed search also drops the target of an earlier one.
    m_target.Reset();
    return nullptr;
}

bool Gesture::Deliver(GestureAccepter* target, GestureEvent& event)
{
    // A null target, such as one already destroyed, ends here as not handled.
    if (!HasDispatcher(target)) return false;
    return target->GetDispatcher()->DispatchGestureEvent(target, &event);
}

}  // namespace Vesk
