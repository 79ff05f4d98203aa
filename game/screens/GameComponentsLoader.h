#pragma once
// The game's description loader: every framework component class, and the
// game's own ("ZOVLabel", the game's bitmap-font label). The game's
// classes are registered once by the code that defines them (the game's
// widgets register their label); each factory made afterwards has them.
#include "framework/ui/loader/ComponentFactory.h"
#include "framework/ui/loader/ComponentsLoader.h"

namespace Zov {

inline constexpr char kGameLabelClassName[] = "ZOVLabel";

// Adds a game class to every game factory made from now on.
void RegisterGameComponentClass(const char* className, Duv::ComponentFactory::Creator creator,
                                Duv::ComponentUpdaterFactory::Creator setter);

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
