#pragma once
// The game's description loader: every framework component class, and the
// game's own ("ZOVLabel", the game's bitmap-font label). The game object
// registers the game's classes at start-up (RegisterGameComponentClasses);
// each factory made afterwards has them.
#include "framework/ui/loader/ComponentFactory.h"
#include "framework/ui/loader/ComponentsLoader.h"

namespace Zov {

inline constexpr char kGameLabelClassName[] = "ZOVLabel";

// Adds a game class to every game factory made from now on.
void RegisterGameComponentClass(const char* className, Duv::ComponentFactory::Creator creator,
                                Duv::ComponentUpdaterFactory::Creator setter);
// The game's own classes (its label); the game object calls it at start-up.
void RegisterGameComponentClasses();

class ComponentFactory : public Duv::ComponentFactory {
public:
    ComponentFactory();
};

class ComponentUpdaterFactory : public Duv::ComponentUpdaterFactory {
public:
    ComponentUpdaterFactory();
};

class ComponentUpdater : public Duv::ComponentUpdater {
public:
    Duv::ComponentUpdaterFactory* CreateUpdaterFactory() override;
};

class ComponentsLoader : public Duv::ComponentsLoader {
public:
    Duv::ComponentsLoader* Clone() const override;
    Duv::ComponentFactory* CreateComponentFactory() override;
    Duv::ComponentUpdater* CreateComponentUpdater() override;
};

}  // namespace Zov
