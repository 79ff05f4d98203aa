#pragma once
// Turns a numeric type id back into an empty event of the right class before
// its fields are read. Each level (engine, framework, game) registers its own
// ids after its base's; the first creator registered for an id wins.
#include <cstdint>
#include <map>

#include "engine/core/RefCount.h"
#include "engine/session/Event.h"

namespace Vesk {

// A new event with reference count 0; the caller takes the first reference.
using EventCreator = BaseEvent* (*)();

class BaseEventFactory : public RefCount {
public:
    BaseEventFactory() = default;
    virtual ~BaseEventFactory();
    // Called once by the owner after construction; derived factories call
    // their base's first.
    virtual void RegisterCreators();
    // Null when no creator is registered for the id.
    virtual BaseEvent* CreateEvent(int32_t typeId);

    // Keeps an existing creator for the id.
    void RegisterCreator(int32_t typeId, EventCreator creator);

    template <class T>
    static BaseEvent* Create() { return new T(); }

private:
    std::map<int32_t, EventCreator> m_creators;
};

}  // namespace Vesk
