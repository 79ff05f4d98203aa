#pragma once
// The civil face's layers by name, shared by its two source files.
#include <map>
#include <string>

#include "engine/core/RefCount.h"
#include "framework/ui/core/Component.h"

namespace Duv {
class Area;
}

namespace Zov {

class CardDefinition;

struct CivilCard::Layers {
    std::map<std::string, Vesk::RefPtr<Duv::Component>> parts;

    Duv::Component* Get(const char* name) const
    {
        auto it = parts.find(name);
        return it == parts.end() ? nullptr : it->second.Get();
    }
    void Set(const char* name, Duv::Component* part)
    {
        Vesk::RefPtr<Duv::Component>& slot = parts[name];
        if (slot && slot != part) slot->RemoveFromParent();
        slot = part;
    }
    // Removed from the face and released.
    void Release(const char* name)
    {
        auto it = parts.find(name);
        if (it == parts.end()) return;
        if (it->second) it->second->RemoveFromParent();
        parts.erase(it);
    }
};

// The building cost panel (unscaled 210 x 132, scaled 0.415).
Duv::Area* MakeBuildingCostPanel(const CardDefinition& definition, int printed, int shown);

}  // namespace Zov
